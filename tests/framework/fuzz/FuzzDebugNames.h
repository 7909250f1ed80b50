// Every log object takes the next of the log's ids and keeps its name in the
// slot of that id; the slot keeps its room when the object goes.  A target
// that makes log objects per input fills every slot once, at start, with a
// name longer than the code gives, so that afterwards an input allocates no
// more than it frees and libFuzzer does not run its leak check again after
// each input.
#pragma once

#include <string>

#include "framework/core/Debug.h"

namespace kxtest {

inline void FillDebugNameSlots() {
  for (int i = 0; i <= Debug::kMaxId; ++i) Debug slot(std::wstring(32, L'n'));
}

}  // namespace kxtest
