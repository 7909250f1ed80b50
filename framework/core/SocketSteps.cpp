/*
 * Every wait happens in poll, with the socket calls made once it reports the socket ready.
 * ConnectWithin comes first because it makes the socket non-blocking. SendAll and ReceiveAll work
 * out the time left anew each round, so partial transfers and interrupting signals do not restart
 * their allowance.
 */
#include "framework/core/SocketSteps.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

SocketSteps::Handle::~Handle() {
  if (fd >= 0) ::close(fd);
}

int SocketSteps::RemainingMs(uint32_t deadline) {
  uint32_t now = SDL_GetTicks();
  // The signed difference stays right when the tick counter wraps: a deadline of 5 at tick
  // 0xFFFFFFFB leaves 10 ms.
  return static_cast<int32_t>(deadline - now) > 0 ? static_cast<int>(deadline - now) : 0;
}

bool SocketSteps::ConnectWithin(int fd, const sockaddr* address, socklen_t length, int timeoutMs) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (::connect(fd, address, length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd p{fd, POLLOUT, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int error = 0;
  socklen_t size = sizeof error;
  // A refused connection makes the socket writable too, so only SO_ERROR tells success from
  // failure.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0 || error != 0) return false;
  return true;
}

bool SocketSteps::SendAll(int fd, const std::string& bytes, uint32_t deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which by default ends the
    // process.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

SocketSteps::End SocketSteps::ReceiveAll(int fd, uint32_t deadline, size_t limit, std::string& reply) {
  std::vector<char> buffer(limit > 65536 ? 65536 : (limit == 0 ? 1 : limit));
  while (reply.size() < limit) {
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return End::kTimedOut;
    if (ready < 0) return End::kError;
    // The limit counts what reply held on entry: with 90 bytes there and a limit of 100, at most
    // 10 are read.
    const size_t room = limit - reply.size();
    ssize_t n = ::recv(fd, buffer.data(), room < buffer.size() ? room : buffer.size(), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return End::kError;
    if (n == 0) return End::kClosed;
    reply.append(buffer.data(), static_cast<size_t>(n));
  }
  return End::kFull;
}
