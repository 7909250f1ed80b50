/*
 * Counts references atomically and deletes the object when the count reaches zero.
 */
#include "platform/d3d8/Unknown8.h"

ULONG Unknown8::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG Unknown8::Release() {
  ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}
