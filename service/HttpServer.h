// HttpServer: the service's listening socket on 127.0.0.1 and its
// connections, one thread each (at most ServiceLimits::kMaxConnections;
// more are answered 503 at once).  A connection reads one request within
// its deadline, has the router answer it, writes the answer, and closes.
// A peer that sends too much, too slowly or nothing whole gets the error
// status the router gives; a peer that leaves is let go.
//
// Start and Stop run on one thread (the program's main thread); the
// connection threads touch only their own socket and the router.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServiceRouter;

class HttpServer {
 public:
  // `timeoutMs` bounds each connection's reading and its writing.
  HttpServer(ServiceRouter& router, int timeoutMs) : _router(router), _timeoutMs(timeoutMs) {}
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on 127.0.0.1 at `port` (0: a free port); false and the reason
  // when it cannot.
  bool Start(int port, std::string& error);
  int Port() const { return _port; }
  // Stops accepting, lets the open connections end (each within its
  // deadline) and waits for them.
  void Stop();

 private:
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void AcceptLoop();
  void Serve(int fd, Connection* self);
  void Reap(bool all);

  ServiceRouter& _router;
  const int _timeoutMs;
  int _listenFd = -1;
  int _wakePipe[2] = {-1, -1};
  int _port = 0;
  std::thread _acceptThread;
  std::vector<std::unique_ptr<Connection>> _connections;  // the accept thread's
};
