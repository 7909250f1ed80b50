// Test seam: a clock driven by hand in place of the SDL audio device, so that
// code filling a secondary buffer can be checked byte for byte.
//
// While the manual clock is on, DirectSoundCreate8 opens no SDL device; the
// play cursors of that device's buffers move only when AdvanceManualClock
// plays output by hand, through the same mixing the audio callback uses.
#pragma once

#include "platform/dsound/DSoundTypes.h"

#include <cstddef>
#include <cstdint>

namespace dsound {

class DSoundDevice;

// Applies to devices created afterwards.
void SetManualClock(bool on);
bool IsManualClock();

// Plays `bytes` bytes (whole frames; a partial frame is left silent) of every
// device created under the manual clock: writes the mixed output to `out`
// (which may be null when only the cursors should move) and advances the
// play cursors of the playing buffers.
void AdvanceManualClock(std::uint8_t* out, std::size_t bytes);

// How many times a buffer of a manual device has been asked for its play
// cursor.  A writer that reads the cursor on a thread of its own before each
// fill has, once this count has risen by two after AdvanceManualClock, filled
// everything that was played: the first read saw the new cursor and the
// second began after that fill was done.
std::uint64_t ManualCursorReads();

// Used by the buffers of manual devices.
void NoteManualCursorRead();

// Used by the device: manual devices register while they exist.
void RegisterManualDevice(DSoundDevice* device);
void UnregisterManualDevice(DSoundDevice* device);

} // namespace dsound
