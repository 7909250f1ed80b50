// The millisecond clock of the audio engine's timing: monotonic (steady
// clock), wrapping at 2^32 ms like the platform's.
#pragma once

#include "platform/dsound/DSoundTypes.h"

namespace dsound {

DWORD timeGetTime();

} // namespace dsound
