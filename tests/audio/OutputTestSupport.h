// Helpers of the sound output tests: a reader that counts what it is asked
// for, a scoped environment variable and the manual output clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/Reader.h"

namespace audiotest {

// Produces the byte pattern (position & 0xFF) ^ 0x5A of an endless stream,
// at most `limit` bytes per read when a limit is set.  Records each request.
class PatternReader : public Whorl::cIReader {
public:
    int32_t Open() override { return Whorl::kOk; }
    int32_t Close() override { return Whorl::kOk; }
    int32_t Read(void* buffer, uint32_t count, uint32_t* got) override;
    static uint8_t ByteAt(uint64_t position) { return static_cast<uint8_t>((position & 0xFF) ^ 0x5A); }

    std::optional<uint32_t> limit;
    std::vector<uint32_t> requests;
    uint64_t position = 0;
};

class TempFolder;

// Writes "Game.VEL" into the folder: the project "Game.xml" whose loop box
// "Hit" plays the sample resource "Hit Sample" ("sfx/hit.ogg", a stereo tone
// of amplitude 8000, `seconds` long), streamed or preloaded.
void WriteToneGame(const TempFolder& folder, double seconds, bool stream = false);

// Sets an environment variable for the scope, restoring the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Turns the manual output clock on for the scope.
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    // Plays `bytes` bytes of every manual device and returns them.
    static std::vector<uint8_t> Play(size_t bytes);
    // Waits until the output's own timer has filled what was played: two
    // play-cursor reads after the call.  False when that takes longer than
    // `limit` (the timer is not running).
    static bool WaitForRefill(std::chrono::milliseconds limit = std::chrono::seconds(10));
};

}  // namespace audiotest
