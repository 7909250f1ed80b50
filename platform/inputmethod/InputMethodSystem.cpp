// The absent input-method editor.
#include "platform/inputmethod/InputMethodSystem.h"

#include <atomic>

namespace kxime {
namespace {
// Relaxed order is enough for all three values: each stands alone and none signals that other data
// is ready.
std::atomic<int> gOpenStatusCalls{0};
std::atomic<int> gCancelCalls{0};
std::atomic<bool> gAvailable{false};
}  // namespace

bool Available() { return gAvailable.load(std::memory_order_relaxed); }

void SetAvailable(bool available) { gAvailable.store(available, std::memory_order_relaxed); }

// The argument is ignored, so opening and closing add to the same count.
void SetOpenStatus(bool) { gOpenStatusCalls.fetch_add(1, std::memory_order_relaxed); }

// Counts the request even while Available() is false.
void CancelComposition() { gCancelCalls.fetch_add(1, std::memory_order_relaxed); }

int OpenStatusCalls() { return gOpenStatusCalls.load(std::memory_order_relaxed); }

int CancelCalls() { return gCancelCalls.load(std::memory_order_relaxed); }

}  // namespace kxime
