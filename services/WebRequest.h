#pragma once

#include <chrono>
#include <string>

#include "engine/core/Task.h"

namespace services {

// The answer of a web GET: the HTTP status and body, or a network error (status 0).
struct WebResponse {
  int status = 0;
  std::string body;
  std::string error;  // what failed when no reply arrived

  bool networkError() const { return status == 0; }
  bool httpError() const { return status >= 400; }
  bool ok() const { return status >= 200 && status < 400; }
};

// A plain HTTP GET, run on a worker thread; the task never fails (errors are in the response)
// and code awaiting it resumes on the main thread.
class WebRequest {
 public:
  static engine::Task<WebResponse> Get(std::string url,
                                       std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
};

}  // namespace services
