/*
 * Sends a JSON POST over a borrowed httplib client and turns any outcome but a 200 reply with a
 * "data" object into a BackendCallError. Post takes a client from the idle list or builds one, and
 * gives it back only once a reply has arrived, so a client whose exchange failed is destroyed when
 * Post unwinds. The mutex guards the idle list and is not held during a request, so concurrent
 * calls run side by side on separate clients.
 */
#include "backend/client/HttpTransport.h"

#include <httplib.h>

#include "backend/ErrorCode.h"
#include "backend/Protocol.h"
#include "backend/client/BackendError.h"

namespace backend {

namespace {

// Idle connections are dropped well before the server's keep-alive timeout closes them.
constexpr auto kIdleLimit = std::chrono::seconds(1);
// Limits the clients kept for reuse, not the calls in flight: a client given back when eight are
// already idle is destroyed.
constexpr std::size_t kMaxIdle = 8;

[[noreturn]] void Throw(ErrorCode code, std::string message, int status = 0, std::string statusText = {}) {
  throw BackendCallError(BackendError{static_cast<int>(code), std::string(ErrorName(code)), std::move(message), status,
                                      std::move(statusText), nullptr});
}

// Picks the errors that arise while the connection is being set up, before the request is sent, so
// the backend cannot have acted on it. Other errors, such as a read timeout, become NoReply, after
// which the call may or may not have been carried out.
bool BeforeSending(httplib::Error error) {
  return error == httplib::Error::Connection || error == httplib::Error::ConnectionTimeout ||
         error == httplib::Error::BindIPAddress || error == httplib::Error::SSLConnection ||
         error == httplib::Error::SSLLoadingCerts || error == httplib::Error::SSLServerVerification;
}

[[noreturn]] void ThrowReplyError(const httplib::Response& res) {
  // With exceptions off, bad JSON gives a discarded value. That is not an object, so it ends in
  // the InvalidReply branch below along with an error record that has no integer code.
  const auto body = nlohmann::ordered_json::parse(res.body, nullptr, false);
  const auto error = body.is_object() ? body.find("error") : body.end();
  if (!body.is_object() || error == body.end() || !error->is_object() || !error->contains("code") ||
      !(*error)["code"].is_number_integer()) {
    Throw(ErrorCode::InvalidReply, "the backend answered HTTP " + std::to_string(res.status) + " without an error record",
          res.status, res.reason);
  }
  throw BackendCallError(BackendError{(*error)["code"].get<int>(), error->value("name", ""),
                                      error->value("message", ""), res.status, res.reason,
                                      nlohmann::json(error->value("details", nlohmann::ordered_json()))});
}

}  // namespace

HttpTransport::HttpTransport(TransportOptions options) : options_(std::move(options)) {}

HttpTransport::~HttpTransport() = default;

std::unique_ptr<httplib::Client> HttpTransport::Take() {
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // Clients are appended as they come back, so the last one is the freshest. Once it has been
    // idle for a second or longer, the older ones fail the same test and the loop empties the
    // list.
    while (!idle_.empty()) {
      Idle idle = std::move(idle_.back());
      idle_.pop_back();
      if (now - idle.since < kIdleLimit) return std::move(idle.client);
    }
  }
  auto client = std::make_unique<httplib::Client>(options_.baseUrl);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(options_.connectTimeout);
  client->set_read_timeout(options_.requestTimeout);
  client->set_write_timeout(options_.requestTimeout);
  return client;
}

void HttpTransport::CloseIdle() {
  std::lock_guard lock(mutex_);
  idle_.clear();
}

void HttpTransport::Give(std::unique_ptr<httplib::Client> client) {
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back({std::move(client), std::chrono::steady_clock::now()});
}

nlohmann::ordered_json HttpTransport::Post(std::string_view path, const nlohmann::ordered_json& body,
                                           const std::string& titleId, const std::string& ticket) {
  auto client = Take();
  if (!client->is_valid()) Throw(ErrorCode::ConnectionFailed, "the backend address is not valid");
  httplib::Headers headers = {{protocol::kTitleHeader, titleId}};
  if (!ticket.empty()) headers.emplace(protocol::kTicketHeader, ticket);
  // The replace handler writes U+FFFD for invalid UTF-8; the default one would make dump throw.
  const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const auto res = client->Post(std::string(path), headers, text, protocol::kJson);
  if (!res) {
    const auto error = res.error();
    if (BeforeSending(error)) Throw(ErrorCode::ConnectionFailed, "cannot reach the backend: " + httplib::to_string(error));
    Throw(ErrorCode::NoReply, "no reply from the backend: " + httplib::to_string(error));
  }
  const httplib::Response response = *res;
  // An error status also returns the client, since a whole reply was read and the connection can
  // serve again.
  Give(std::move(client));
  if (response.status != 200) ThrowReplyError(response);
  auto reply = nlohmann::ordered_json::parse(response.body, nullptr, false);
  if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) {
    Throw(ErrorCode::InvalidReply, "the backend's reply is not readable", response.status, response.reason);
  }
  return std::move(reply["data"]);
}

}  // namespace backend
