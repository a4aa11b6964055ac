#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Client;
}

namespace backend {

struct TransportOptions {
  std::string baseUrl;  // "http://127.0.0.1:PORT"
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds requestTimeout{15000};  // for the reply, once connected
};

// Blocking POSTs of the backend protocol, safe from any thread. Connections are kept alive and
// reused for a short while. A call answers the reply's "data" object or throws BackendCallError:
// the server's error record, or ConnectionFailed / NoReply / InvalidReply. Never retries.
class HttpTransport {
 public:
  explicit HttpTransport(TransportOptions options);
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  nlohmann::ordered_json Post(std::string_view path, const nlohmann::ordered_json& body, const std::string& titleId,
                              const std::string& ticket);
  // Closes the connections kept for reuse (a server that stops need not wait for them).
  void CloseIdle();

 private:
  struct Idle {
    std::unique_ptr<httplib::Client> client;
    std::chrono::steady_clock::time_point since;
  };

  std::unique_ptr<httplib::Client> Take();
  void Give(std::unique_ptr<httplib::Client> client);

  TransportOptions options_;
  std::mutex mutex_;
  std::vector<Idle> idle_;
};

}  // namespace backend
