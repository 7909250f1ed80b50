// The engine's log in a fuzz target: damaged input by the thousand a second
// would each write its error line to the terminal (tens of megabytes a
// minute), so a target turns the echo off once, in LLVMFuzzerInitialize.  A
// crash's report still comes from the sanitizer.
#pragma once

#include "framework/core/Debug.h"

namespace kxtest {

inline void QuietEngineLog() { Debug::SetErrorEcho(false); }

}  // namespace kxtest
