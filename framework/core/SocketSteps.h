// SocketSteps: the bounded steps of a client's request over a TCP socket,
// shared by the web requests and the tournament's: a non-blocking connect
// within a time-out, sending all bytes and reading the whole reply before a
// deadline (SDL ticks).  No step waits past its bound, so a thread that
// runs a request always ends.
#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>

class SocketSteps {
 public:
  // A socket that closes itself.
  struct Handle {
    int fd = -1;
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();
  };

  // How a reading ended.
  enum class End { kClosed, kError, kFull, kTimedOut };

  // Milliseconds left until `deadline`, 0 once it passed.
  static int RemainingMs(uint32_t deadline);
  // True when connected within `timeoutMs` (the socket is left non-blocking).
  static bool ConnectWithin(int fd, const sockaddr* address, socklen_t length, int timeoutMs);
  // True when every byte went before the deadline.
  static bool SendAll(int fd, const std::string& bytes, uint32_t deadline);
  // Appends to `reply` until the peer closes, an error, `limit` bytes in
  // all or the deadline; tells which.
  static End ReceiveAll(int fd, uint32_t deadline, size_t limit, std::string& reply);
};
