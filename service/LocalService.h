// LocalService: the local tournament and web service as one object: the
// data folder and its store, the router and the listening server.  The
// program makes one, starts it, waits for its end signal and stops it;
// the tests make theirs the same way.
#pragma once

#include <memory>
#include <string>

#include "service/ServiceLimits.h"

class HttpServer;
class ServiceRouter;
class ServiceStore;

class LocalService {
 public:
  struct Options {
    std::string dataFolder;
    std::string portFile;  // empty: none written
    int port = 0;          // 0: a free port
    int connectionTimeoutMs = ServiceLimits::kConnectionTimeoutMs;
  };

  LocalService();
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // Opens the store, listens and writes the port file; false and the
  // reason when any step fails (nothing is left listening then).
  bool Start(const Options& options, std::string& error);
  void Stop();
  int Port() const;
  ServiceStore* Store() { return _store.get(); }

 private:
  std::unique_ptr<ServiceStore> _store;
  std::unique_ptr<ServiceRouter> _router;
  std::unique_ptr<HttpServer> _server;
};
