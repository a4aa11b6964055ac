#pragma once

#include <chrono>

namespace backend::server {

// How long a connection may keep a worker, and how many one address may hold.
struct ConnectionLimits {
  std::chrono::milliseconds readTimeout{5000};      // one read or write that makes no progress
  std::chrono::milliseconds requestTimeout{10000};  // a whole request (line, headers, body) to arrive
  std::chrono::milliseconds idleTimeout{2000};      // waiting for a connection's next request
  int maxRequestsPerConnection = 1000;
  int maxConnectionsPerAddress = 64;  // more are closed at once
  int maxWorkers = 128;  // across addresses; made on demand
};

}  // namespace backend::server
