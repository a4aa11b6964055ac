#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "backend/server/ConnectionLimits.h"

namespace backend::server {

// The HTTP server with its own connection loop: every read and write has a time-out, a request
// must arrive whole within its time-out, each address holds a bounded number of connections, and
// Stop() ends idle and slow connections at once (a request already being handled still finishes).
class ConnectionServer : public httplib::Server {
 public:
  ConnectionServer(ConnectionLimits limits, int readyWorkers);
  ~ConnectionServer() override;

  // After binding: lets connections that arrive at once wait to be accepted instead of having
  // their first packet dropped (and resent a second later). httplib's own queue holds five.
  void WidenListenQueue();

  // Ends every connection's waiting, then the accept loop; returns once the workers are done.
  void StopServing();

  // Called by a handler: the connection closes after this reply (its request was not read whole).
  static void CloseAfterReply();

  int openConnections() const;

 private:
  class Pool;
  class Connection;

  bool process_and_close_socket(socket_t sock) override;
  // Admits the connection or refuses it (its address holds too many, or the server stops).
  bool Admit(const std::string& address);
  void Release(const std::string& address);

  const ConnectionLimits limits_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, int> perAddress_;
  int open_ = 0;
};

}  // namespace backend::server
