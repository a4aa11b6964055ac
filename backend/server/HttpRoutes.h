#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

#include "backend/server/AccountApi.h"
#include "backend/server/ContentApi.h"
#include "backend/server/EventApi.h"
#include "backend/server/FieldReader.h"
#include "backend/server/PageApi.h"
#include "backend/server/PurchaseApi.h"
#include "backend/server/ScriptApi.h"
#include "backend/server/ServerState.h"

namespace httplib {
class Server;
class ContentReader;
}

namespace backend::server {

// The HTTP face of the server: each client call a POST of a JSON object answered with the
// envelope of backend/Protocol.h, and the plain GET pages. Nothing a client sends is logged.
class HttpRoutes {
 public:
  explicit HttpRoutes(ServerState& state);

  void Install(httplib::Server& http);

  // A client call's reply as its route gives it, from the title and ticket headers and the body;
  // Install first. A path that is no client call is 404.
  struct Reply {
    int status = 0;
    std::string body;
  };
  Reply Respond(const std::string& path, const std::string& titleId, const std::string& ticket,
                const std::string& body) const;

 private:
  using Call = std::function<nlohmann::ordered_json(const std::string& ticket, const FieldReader& body)>;
  void Client(httplib::Server& http, const char* path, Call call);
  // The whole body, chunked or not; TooLarge as soon as it passes the limit. `status` is the
  // reply status the reader left (413 for a stated length over the limit).
  static std::string ReadBody(const httplib::ContentReader& content, const int& status);
  struct TooLarge {};

  std::map<std::string, Call, std::less<>> calls_;

  ServerState& state_;
  AccountApi accounts_;
  ScriptApi scripts_;
  ContentApi content_;
  PurchaseApi purchases_;
  EventApi events_;
  PageApi pages_;
};

}  // namespace backend::server
