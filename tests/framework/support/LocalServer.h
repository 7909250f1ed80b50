// A one-request HTTP server on 127.0.0.1 for the web-request tests.
#pragma once

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace webtest {

// Accepts one connection, reads the request through its empty line, sends
// the reply (unless silent) and closes.  A held server keeps the request
// waiting after reading it, until Release (or its end).
class LocalServer {
 public:
  explicit LocalServer(std::string reply, bool silent = false, bool held = false)
      : reply_(std::move(reply)), silent_(silent), held_(held) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalServer() {
    done_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  // A held server answers from now on.
  void Release() { released_ = true; }
  std::string request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  void Serve() {
    pollfd p{fd_, POLLIN, 0};
    while (!done_ && ::poll(&p, 1, 10) == 0) {
    }
    if (done_) return;
    int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buffer[512];
    while (request_.find("\r\n\r\n") == std::string::npos) {
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 2000) <= 0) break;
      ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<size_t>(n));
    }
    while (held_ && !released_ && !done_) SDL_Delay(2);
    if (silent_) {
      while (!done_) SDL_Delay(2);
    } else {
      ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    ::close(c);
  }

  std::string reply_;
  bool silent_;
  bool held_;
  std::atomic<bool> released_{false};
  int fd_ = -1;
  int port_ = 0;
  std::string request_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace webtest
