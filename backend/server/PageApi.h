#pragma once

#include <string>

#include "backend/server/ServerState.h"

namespace backend::server {

// The plain pages: the status page ("ok", or "um" in maintenance), the version page (the title
// data's "forceUpdate" record) and the token-info page of game-services ID tokens.
class PageApi {
 public:
  struct Page {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
  };

  explicit PageApi(ServerState& state) : state_(state) {}

  Page Status();
  Page Version();
  Page TokenInfo(const std::string& idToken);

 private:
  ServerState& state_;
};

}  // namespace backend::server
