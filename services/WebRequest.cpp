/*
 * Runs a blocking HTTP GET away from the main thread and turns each failure it detects into a
 * response with an error text and status 0.
 */
#include "services/WebRequest.h"

#include <httplib.h>

#include "engine/core/MainThreadQueue.h"

namespace services {

namespace {

// "http://host:port/path?query" split into the origin and the rest.
bool SplitUrl(const std::string& url, std::string& origin, std::string& target) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const auto slash = url.find('/', scheme + 3);
  origin = url.substr(0, slash);
  target = slash == std::string::npos ? "/" : url.substr(slash);
  return !origin.empty();
}

WebResponse Fetch(const std::string& url, std::chrono::milliseconds timeout) {
  WebResponse response;
  std::string origin, target;
  if (!SplitUrl(url, origin, target)) {
    response.error = "not a web address";
    return response;
  }
  httplib::Client client(origin);
  if (!client.is_valid()) {
    response.error = "not a web address";
    return response;
  }
  // The limits apply separately to connecting and to reading, so a request can take longer than
  // timeout in total.
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  const auto result = client.Get(target);
  if (!result) {
    response.error = httplib::to_string(result.error());
    return response;
  }
  response.status = result->status;
  response.body = result->body;
  return response;
}

}  // namespace

engine::Task<WebResponse> WebRequest::Get(std::string url, std::chrono::milliseconds timeout) {
  // The lambda owns the url because Get's parameter is gone once Get returns.
  auto work = [url = std::move(url), timeout] { return Fetch(url, timeout); };
  return engine::MainThreadQueue::Run(work);
}

}  // namespace services
