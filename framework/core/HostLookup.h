// HostLookup: the name lookup of a web request, bounded by a time-out.
// getaddrinfo itself has none, so on a dead network it may block for as
// long as the system's resolver tries; the lookup therefore runs on a
// detached thread of its own and the request stops waiting for it when the
// time-out passes (the thread then frees its answer itself when it ends).
// So neither a request nor the quit that waits for it hangs.
//
// Called on the web request's thread; the resolver may be replaced (tests
// put in a slow one), by one thread while no lookup starts.
#pragma once

#include <netdb.h>
#include <netinet/in.h>

#include <string>

class HostLookup {
 public:
  using Resolver = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** found);

  enum class Result { kFound, kFailed, kTimedOut };

  // The first IPv4 address of `host` into `address` (its port left 0).
  // `numeric`: the host is a dotted address, looked up without the network.
  static Result Resolve(const std::string& host, bool numeric, int timeoutMs, sockaddr_in& address);

  // Null restores getaddrinfo.
  static void SetResolver(Resolver resolver);
};
