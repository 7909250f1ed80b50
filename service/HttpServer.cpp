/*
 * Accepts loopback connections on one thread and serves each on a thread of its own. The accept
 * loop alone touches the connection list: it adds an entry for a peer it serves, and Reap joins
 * and removes those whose Serve has set `done`. Serve reads until the parser gives a verdict,
 * sends the router's answer and closes the socket. Stop wakes the accept loop through a pipe;
 * joining that thread also waits for the connection threads, so the router must live until Stop
 * returns.
 */
#include "service/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "service/HttpReply.h"
#include "service/HttpRequest.h"
#include "service/ServiceLimits.h"
#include "service/ServiceRouter.h"

namespace {

constexpr int kListenBacklog = 64;
// After the answer, what the peer still sends (the line end after its
// counted body) is read and dropped for this long, so that closing does
// not reset the connection before the peer has read the answer.
constexpr int kDrainMs = 1000;
constexpr size_t kDrainBytes = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A passed deadline gives 0, because poll takes a negative time-out as waiting without end.
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for `events` on fd until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, MsLeft(deadline));
    // A hang-up or socket error also counts as ready; the recv or send that follows reports it.
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
    // default ends the whole process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(int port, std::string& error) {
  if (port < 0 || port > 65535) {
    error = "the port must be from 0 to 65535";
    return false;
  }
  _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (_listenFd < 0) {
    error = std::string("no socket: ") + std::strerror(errno);
    return false;
  }
  const int on = 1;
  ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(_listenFd, kListenBacklog) != 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    CloseFd(_listenFd);
    return false;
  }
  socklen_t length = sizeof address;
  ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
  // Read back from the socket, since with port 0 the system picks the number.
  _port = ntohs(address.sin_port);
  if (::pipe2(_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    CloseFd(_listenFd);
    return false;
  }
  ::fcntl(_listenFd, F_SETFL, ::fcntl(_listenFd, F_GETFL) | O_NONBLOCK);
  _acceptThread = std::thread([this] { AcceptLoop(); });
  return true;
}

void HttpServer::Stop() {
  // Without an accept thread there is nothing to wake or join, so the destructor may call this
  // again after an explicit Stop.
  if (!_acceptThread.joinable()) {
    CloseFd(_listenFd);
    return;
  }
  const char wake = 1;
  [[maybe_unused]] const ssize_t n = ::write(_wakePipe[1], &wake, 1);
  // The join comes before the closing: the loop still polls these descriptors, and a closed number
  // could be reused by another open.
  _acceptThread.join();
  CloseFd(_listenFd);
  CloseFd(_wakePipe[0]);
  CloseFd(_wakePipe[1]);
}

void HttpServer::Reap(bool all) {
  for (auto it = _connections.begin(); it != _connections.end();) {
    if (all || (*it)->done.load(std::memory_order_acquire)) {
      (*it)->thread.join();
      it = _connections.erase(it);
    } else {
      ++it;
    }
  }
}

void HttpServer::AcceptLoop() {
  for (;;) {
    pollfd p[2] = {{_listenFd, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
    const int n = ::poll(p, 2, 500);
    // Runs at least about every 500 ms, so finished threads are joined even when no peer comes,
    // and before the limit is checked below.
    Reap(false);
    if (n < 0 && errno != EINTR) break;
    if (p[1].revents) break;
    if (n <= 0 || !(p[0].revents & POLLIN)) continue;
    // The listening socket does not block, so if the peer has gone since poll, this fails at once
    // instead of holding the loop where the wake byte cannot reach it.
    int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) continue;
    if (_connections.size() >= static_cast<size_t>(ServiceLimits::kMaxConnections)) {
      // The accept thread itself writes this answer, so the short deadline limits how long one
      // peer holds up the others.
      const auto deadline = Clock::now() + std::chrono::milliseconds(100);
      WriteAll(fd, HttpReply::Compose(HttpReply::kUnavailable, "The service is busy.\r\n"), deadline);
      CloseFd(fd);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    // This pointer stays good when the unique_ptr moves into the list, since the Connection itself
    // does not move.
    Connection* self = connection.get();
    try {
      connection->thread = std::thread([this, fd, self] { Serve(fd, self); });
    } catch (const std::system_error&) {
      // No thread to be had: this peer is let go, the service goes on.
      CloseFd(fd);
      continue;
    }
    _connections.push_back(std::move(connection));
  }
  Reap(true);
}

void HttpServer::Serve(int fd, Connection* self) {
  // One deadline covers the whole reading, so a peer sending a byte at a time does not extend it.
  const auto deadline = Clock::now() + std::chrono::milliseconds(_timeoutMs);
  std::string received;
  HttpRequest request;
  HttpRequest::Parse parse = HttpRequest::Parse::kIncomplete;
  bool timedOut = false;
  bool peerLeft = false;
  char chunk[kReadChunk];
  while (parse == HttpRequest::Parse::kIncomplete) {
    if (!WaitFor(fd, POLLIN, deadline)) {
      timedOut = true;
      break;
    }
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      peerLeft = true;
      break;
    }
    received.append(chunk, static_cast<size_t>(n));
    parse = HttpRequest::Read(received, request);
  }

  std::string answer;
  if (timedOut) {
    answer = HttpReply::Compose(HttpReply::kRequestTimeout, "The request did not come in time.\r\n");
  } else if (!(peerLeft && received.empty())) {
    // A peer that left after part of a request still reaches the router, with kIncomplete; one
    // that sent nothing gets no answer.
    answer = _router.Answer(request, parse, ServiceClock::Now());
  }
  if (!answer.empty()) {
    const auto writeDeadline = Clock::now() + std::chrono::milliseconds(_timeoutMs);
    if (WriteAll(fd, answer, writeDeadline)) {
      ::shutdown(fd, SHUT_WR);
      const auto drainDeadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
      size_t drained = 0;
      while (drained < kDrainBytes && WaitFor(fd, POLLIN, drainDeadline)) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        drained += static_cast<size_t>(n);
      }
    }
  }
  ::close(fd);
  // Must be the last use of `self`. The release pairs with the acquire in Reap, which then joins a
  // thread that is about to end.
  self->done.store(true, std::memory_order_release);
}
