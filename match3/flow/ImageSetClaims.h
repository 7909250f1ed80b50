// The claims on one family of the game script's image sets, shared by the
// main thread and the loading threads.  The whole rule lives here:
//
//   requested  a loading thread has been asked for the family's set.  While
//              it stands, a background load asks nothing more (the thread
//              will come); a load on the calling thread goes ahead.
//   loading    one thread holds the family's load.  It is claimed with an
//              exchange, so the main thread and a loading thread never load
//              one family at once, and no release touches the family while
//              it is held.
//   loaded     the set in the registry: its number, -1 none, 1 for a family
//              of one set.  Only the holder of the load writes it, or a
//              release when no load is held.
//
// A state that waits for a set polls Loaded() (the set it wants) or
// IsPending() (some load still to come); neither ever blocks.  Every field is
// an atomic: a loading thread writes them.
#pragma once

#include <atomic>

struct ImageSetClaims {
  static constexpr int kNone = -1;
  static constexpr int kSingleSet = 1;

  std::atomic<int> loaded{kNone};
  std::atomic<bool> loading{false};
  std::atomic<bool> requested{false};

  int Loaded() const { return loaded.load(std::memory_order_acquire); }
  // A load is held or a loading thread was asked: more is to come.
  bool IsPending() const { return IsLoading() || IsRequested(); }
  bool IsLoading() const { return loading.load(std::memory_order_acquire); }
  bool IsRequested() const { return requested.load(std::memory_order_acquire); }
  // Nothing for the caller to do: another thread holds the load, or (for a
  // background load) a thread has already been asked.
  bool IsBusy(bool background) const { return IsLoading() || (background && IsRequested()); }

  void MarkRequested() { requested.store(true, std::memory_order_release); }
  void DropRequest() { requested.store(false, std::memory_order_release); }

  // Claims the family's load for this thread: false when another holds it.
  bool Claim() { return !loading.exchange(true, std::memory_order_acq_rel); }
  // The claim of a set that is not yet `wanted`: false, holding nothing,
  // when another thread holds the load or has just loaded that very set.
  bool ClaimUnloaded(int wanted) {
    if (!Claim()) return false;
    if (Loaded() != wanted) return true;
    Finish();
    return false;
  }
  // Ends a held load; `number` is the set now loaded.
  void Finish(int number) {
    loaded.store(number, std::memory_order_release);
    Finish();
  }
  // Ends a held load that changed no loaded number of this record.
  void Finish() { loading.store(false, std::memory_order_release); }
  // The loaded set taken for its release (and forgotten): kNone while a
  // load is held, or when none is loaded.
  int TakeForRelease() {
    if (IsLoading()) return kNone;
    return loaded.exchange(kNone, std::memory_order_acq_rel);
  }
};
