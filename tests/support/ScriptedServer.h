// A small HTTP server on 127.0.0.1 for the network cases, on a port the
// system picks.  It takes connections in turn; each reads its request
// through the empty line and then as many body bytes as "Content-length"
// says, and is answered by the next step of the script: bytes sent at once
// or a byte at a time, after a delay, silence until the client goes, or a
// close without data.  Every wait is bounded, and the server ends with the
// object.
//
// Like the tournament server it deciphers each request's fields and checks
// a done request's "mv" against its record: one that fails is answered
// with the server's "err-badmove" in place of the script's bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TournamentForm.h"

namespace testsupport {

class ScriptedServer {
 public:
  struct Step {
    std::string reply;    // the bytes to answer with
    int delayMs = 0;      // before the first byte
    int trickleMs = 0;    // > 0: one byte every trickleMs
    bool silent = false;  // no answer; the connection stays open until the client closes it
  };

  explicit ScriptedServer(std::vector<Step> script) : script_(std::move(script)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0;
    socklen_t len = sizeof a;
    if (ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedServer() {
    done_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool ok() const { return ok_ && port_ != 0; }
  int port() const { return port_; }
  // The requests read so far, whole.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The requests' fields, deciphered, in the order they came.
  std::vector<TournamentForm> forms() {
    std::lock_guard<std::mutex> lock(mutex_);
    return forms_;
  }
  // Done requests whose mv did not match their record.
  int rejected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rejected_;
  }
  static constexpr const char* kBadMoveReply = "HTTP/1.1 200 OK\r\n\r\nerr-badmove\r\n";

  // Waits (at most `ms`) until `n` requests were read.
  bool WaitForRequests(size_t n, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (requests().size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  static constexpr int kRequestWaitMs = 3000;

  void Serve() {
    for (size_t next = 0; next < script_.size() && !done_;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      timeval bound{3, 0};  // a client that stops reading holds no send for long
      ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
      Answer(c, script_[next++]);
      ::close(c);
    }
  }

  // Reads until the client is quiet, closes, or the body is whole.
  std::string ReadRequest(int c) {
    std::string request;
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestWaitMs);
    while (!done_ && std::chrono::steady_clock::now() < end) {
      const size_t headers = request.find("\r\n\r\n");
      if (headers != std::string::npos && request.size() >= headers + 4 + BodyLength(request)) break;
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 10) <= 0) continue;
      ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    return request;
  }

  static size_t BodyLength(const std::string& request) {
    const size_t at = request.find("Content-length: ");
    if (at == std::string::npos) return 0;
    return static_cast<size_t>(std::strtoul(request.c_str() + at + 16, nullptr, 10));
  }

  bool Wait(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !done_;
  }

  void Answer(int c, const Step& script) {
    std::string request = ReadRequest(c);
    Step step = script;
    {
      const size_t headers = request.find("\r\n\r\n");
      std::string body = headers == std::string::npos ? std::string() : request.substr(headers + 4);
      if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.resize(body.size() - 2);
      TournamentForm form = TournamentForm::Read(body);
      std::lock_guard<std::mutex> lock(mutex_);
      if (form.Get(L"command") == L"done" && !form.IntegrityHolds()) {
        ++rejected_;
        step = Step{kBadMoveReply};
      }
      forms_.push_back(std::move(form));
      requests_.push_back(std::move(request));
    }
    if (!Wait(step.delayMs)) return;
    if (step.silent) {
      // Until the client gives up (its close reads as 0) or the server ends.
      char byte;
      while (!done_) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 10) > 0 && ::recv(c, &byte, 1, 0) <= 0) return;
      }
      return;
    }
    if (step.trickleMs > 0) {
      for (char byte : step.reply) {
        if (::send(c, &byte, 1, MSG_NOSIGNAL) != 1 || !Wait(step.trickleMs)) return;
      }
      return;
    }
    size_t sent = 0;
    while (sent < step.reply.size() && !done_) {
      ssize_t n = ::send(c, step.reply.data() + sent, step.reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  std::vector<Step> script_;
  std::atomic<bool> done_{false};
  bool ok_ = false;
  int fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<TournamentForm> forms_;
  int rejected_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
