/*
 * Runs a blocking name lookup on a detached thread and waits for it only up to a limit. Both sides
 * share one reference-counted record, and its mutex settles who frees the address list: the caller
 * if the answer came in time, the lookup thread if the caller had already given up.
 */
#include "framework/core/HostLookup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::atomic<HostLookup::Resolver> gResolver{nullptr};

// What the lookup thread and the waiting request share; whichever of the
// two lets go last frees it.
struct Pending {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool abandoned = false;  // the request stopped waiting: the thread frees the answer
  int error = EAI_FAIL;
  addrinfo* found = nullptr;
};

}  // namespace

void HostLookup::SetResolver(Resolver resolver) { gResolver.store(resolver, std::memory_order_release); }

HostLookup::Result HostLookup::Resolve(const std::string& host, bool numeric, int timeoutMs, sockaddr_in& address) {
  if (host.empty()) return Result::kFailed;
  Resolver resolver = gResolver.load(std::memory_order_acquire);
  if (!resolver) resolver = &::getaddrinfo;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (numeric) hints.ai_flags = AI_NUMERICHOST;

  auto pending = std::make_shared<Pending>();
  try {
    // Captured by value, since the thread may outlive this call and its arguments.
    std::thread([pending, host, hints, resolver] {
      addrinfo* found = nullptr;
      const int error = resolver(host.c_str(), nullptr, &hints, &found);
      std::lock_guard<std::mutex> lock(pending->mutex);
      if (pending->abandoned) {
        if (error == 0 && found) ::freeaddrinfo(found);
      } else {
        pending->error = error;
        pending->found = found;
      }
      pending->done = true;
      pending->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return Result::kFailed;  // no thread to look it up on
  }

  std::unique_lock<std::mutex> lock(pending->mutex);
  // The predicate covers spurious wake-ups and an answer that arrives before the wait begins; a
  // zero or negative time-out waits 1 ms.
  if (!pending->finished.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 1)),
                                  [&] { return pending->done; })) {
    // The mutex is held again here, so the thread either sees this flag or has already set done;
    // no answer falls between the two.
    pending->abandoned = true;
    return Result::kTimedOut;
  }
  addrinfo* found = pending->found;
  pending->found = nullptr;
  lock.unlock();
  if (pending->error != 0 || !found) {
    if (found) ::freeaddrinfo(found);
    return Result::kFailed;
  }
  address = sockaddr_in{};
  std::memcpy(&address, found->ai_addr, std::min<size_t>(sizeof address, found->ai_addrlen));
  ::freeaddrinfo(found);
  address.sin_family = AF_INET;
  return Result::kFound;
}
