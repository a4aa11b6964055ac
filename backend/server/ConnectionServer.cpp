/*
 * Puts its own worker pool, stream and request loop under httplib's server. Each accepted socket
 * becomes a job in Pool; the job runs process_and_close_socket, which counts the connection
 * against its address, serves its requests one after another through a Connection, and closes it.
 * Connection waits for its socket in short slices and looks at the server's stopping_ flag between
 * them, so StopServing need not sit out the time-outs. The connection counts are guarded by the
 * server's mutex_, the job queue by the pool's own.
 */
#include "backend/server/ConnectionServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>

namespace backend::server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSlice = std::chrono::milliseconds(100);  // how soon a waiting connection sees a stop

// One per worker: a handler runs on the thread that serves its connection, so it can mark that
// connection without being given it.
thread_local bool closeAfterReply = false;

std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  // Still empty for an address that is neither IPv4 nor IPv6.
  return text;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// Serves both getpeername and getsockname. When the query fails, `ip` and `port` keep the values
// the caller gave them.
void Describe(int (*query)(int, sockaddr*, socklen_t*), int sock, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  ip = AddressText(address);
  port = PortOf(address);
}

}  // namespace

// Workers made on demand: a connection never waits for another to finish while the bound allows.
class ConnectionServer::Pool : public httplib::TaskQueue {
 public:
  Pool(int minWorkers, int maxWorkers) : max_(static_cast<std::size_t>(std::max(1, maxWorkers))) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < minWorkers && threads_.size() < max_; ++i) threads_.emplace_back([this] { Work(); });
  }

  void enqueue(std::function<void()> fn) override {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(fn));
    // idle_ is compared with the queue length, not with zero, because a worker that was notified
    // counts as idle until it gets the lock. If two jobs arrive before the one idle worker wakes,
    // idle_ is 1 and the queue holds 2, so a second worker starts. At the bound the job waits in
    // the queue.
    if (idle_ < jobs_.size() && threads_.size() < max_) threads_.emplace_back([this] { Work(); });
    ready_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      shutdown_ = true;
    }
    ready_.notify_all();
    // Joined without the lock, which the workers need in order to finish.
    for (auto& thread : threads_) thread.join();  // no enqueue comes after shutdown
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      ready_.wait(lock, [this] { return shutdown_ || !jobs_.empty(); });
      --idle_;
      // Waking to an empty queue means shutdown; jobs queued before it are still run first.
      if (jobs_.empty()) return;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      // The lock is released while the job runs, or only one connection could be served at a time.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const std::size_t max_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool shutdown_ = false;
};

// One accepted socket as httplib reads and writes it: buffered reads, each read or write waiting at
// most the read time-out (a request's reads also only until its deadline), none once the server
// stops.
class ConnectionServer::Connection : public httplib::Stream {
 public:
  Connection(int sock, const ConnectionLimits& limits, const std::atomic<bool>& stopping)
      : sock_(sock), limits_(limits), stopping_(stopping) {}

  // Waits for the next request's first bytes (at most the idle time-out) and starts its deadline.
  bool NextRequest() {
    // No request has begun yet, so the last one's deadline must not cut the idle wait short.
    requestDeadline_ = Clock::time_point::max();
    // Bytes left in the buffer already belong to the next request, sent without waiting for a
    // reply, so there is nothing to wait for.
    if (begin_ == end_ && !Wait(POLLIN, Clock::now() + limits_.idleTimeout)) return false;
    requestDeadline_ = Clock::now() + limits_.requestTimeout;
    return true;
  }

  bool is_readable() const override { return begin_ != end_ || Wait(POLLIN, ReadDeadline()); }
  bool is_writable() const override { return Wait(POLLOUT, Clock::now() + limits_.readTimeout); }

  // May return fewer bytes than asked for, whatever the buffer holds. A closed connection, a
  // time-out and an error all come back as -1.
  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_ && !Fill()) return -1;
    const std::size_t n = std::min(size, end_ - begin_);
    std::copy_n(buffer_ + begin_, n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      // MSG_DONTWAIT leaves the waiting to Wait, which knows the time-out and the stop;
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE. Part
      // of the data may be sent, and the count says how much.
      const ssize_t n = ::send(sock_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Wait(POLLOUT, Clock::now() + limits_.readTimeout)) return -1;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Describe(::getpeername, sock_, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Describe(::getsockname, sock_, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // The nearer limit wins. With the defaults, a read that starts 8 seconds into a request may wait
  // 2 seconds, not 5, so a client that sends a byte now and then cannot stretch its request beyond
  // 10.
  Clock::time_point ReadDeadline() const { return std::min(Clock::now() + limits_.readTimeout, requestDeadline_); }

  bool Fill() {
    // Called only when the buffer is used up, so starting over loses nothing.
    begin_ = end_ = 0;
    for (;;) {
      const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, MSG_DONTWAIT);
      if (n > 0) {
        end_ = static_cast<std::size_t>(n);
        return true;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if ((errno != EAGAIN && errno != EWOULDBLOCK) || !Wait(POLLIN, ReadDeadline())) return false;
    }
  }

  // True once the socket is ready for `events`; false at the deadline, on a stop, or on an error.
  bool Wait(short events, Clock::time_point deadline) const {
    for (;;) {
      if (stopping_) return false;
      const auto now = Clock::now();
      if (now >= deadline) return false;
      const auto slice = std::min<Clock::duration>(deadline - now, kSlice);
      pollfd fd{sock_, events, 0};
      // Rounded up, since a rest of 0.4 ms would otherwise become a time-out of 0 and the loop
      // would spin until the deadline.
      const int ready = ::poll(&fd, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
      // poll also reports a hang-up or a socket error this way; the recv or send that follows then
      // finds out.
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  int sock_;
  const ConnectionLimits& limits_;
  const std::atomic<bool>& stopping_;
  Clock::time_point requestDeadline_ = Clock::time_point::max();
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

ConnectionServer::ConnectionServer(ConnectionLimits limits, int readyWorkers) : limits_(limits) {
  // httplib calls this when it starts listening, and owns and deletes the pool it gets.
  new_task_queue = [this, readyWorkers] { return new Pool(readyWorkers, limits_.maxWorkers); };
}

ConnectionServer::~ConnectionServer() = default;

// Calling listen again on a listening socket only changes the length of its queue.
void ConnectionServer::WidenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }

void ConnectionServer::StopServing() {
  // Set before stop(), so that waiting workers give up while the accept loop ends and joins them.
  stopping_ = true;
  stop();
}

void ConnectionServer::CloseAfterReply() { closeAfterReply = true; }

int ConnectionServer::openConnections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

// Each true must be matched by one Release, or the address loses a place for good. With the
// default of 64, an address that holds 64 connections is refused the next one.
bool ConnectionServer::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  int& count = perAddress_[address];
  if (count >= limits_.maxConnectionsPerAddress) return false;
  ++count;
  ++open_;
  return true;
}

void ConnectionServer::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  // Dropping the entry at zero keeps the map from growing with each address ever seen.
  if (--perAddress_[address] <= 0) perAddress_.erase(address);
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
  std::string address;
  int port = -1;
  // If the peer cannot be read, the address stays empty, and such connections share one count.
  Describe(::getpeername, sock, address, port);
  bool ok = false;
  // A refused connection is closed below without any reply.
  if (Admit(address)) {
    const int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Connection connection(sock, limits_, stopping_);
    for (int left = limits_.maxRequestsPerConnection; left > 0 && connection.NextRequest(); --left) {
      bool closed = false;
      // Cleared for each request, as the flag may still be set from an earlier connection on this
      // worker.
      closeAfterReply = false;
      // For the last request allowed, left is 1, which tells httplib to announce the close in its
      // reply.
      ok = process_request(connection, left == 1, closed, nullptr);
      if (!ok || closed || closeAfterReply) break;
    }
    Release(address);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace backend::server
