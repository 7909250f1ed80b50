/*
 * Lets the output tests run without sound hardware: it packs a small tone project, serves readers
 * a predictable byte pattern and drives the device clock by hand. The environment and clock
 * helpers act in their constructors and undo it in their destructors, so a test must keep them
 * alive while the output runs.
 */
#include "OutputTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "audio/VelWriter.h"
#include "platform/dsound/DSoundManualClock.h"

namespace audiotest {

namespace {
// The audio suite runs without a sound output device unless a test asks
// for one (the manual clock, or a ScopedEnv naming an SDL driver), so the
// engine's start-up takes its device-less path in every other test.
const bool kNoOutputDeviceByDefault = [] {
    // Runs during static initialisation and overwrites a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "kx-no-output-device", 1);
    return true;
}();
}  // namespace

void WriteToneGame(const TempFolder& folder, double seconds, bool stream) {
    const std::string ogg =
        EncodeVorbis(StereoSines(static_cast<size_t>(44100 * seconds), 8000.0), 2, 44100, 0.4f);
    // The loop box finds its sample by name, and the Url must equal the container entry written
    // below.
    const std::string xml =
        "<Project>"
        "<Patch><PropertySet><Name>Hit Sample</Name><PlayerType>SampleResource</PlayerType>"
        "<Url>sfx/hit.ogg</Url></PropertySet></Patch>"
        "<Patch><PropertySet><Name>Hit</Name><PlayerType>LoopBox</PlayerType>"
        "<ResourceName>Hit Sample</ResourceName><Stream>" +
        std::string(stream ? "true" : "false") +
        "</Stream></PropertySet></Patch>"
        "</Project>";
    if (!Whorl::WriteVelContainer(folder.File("Game.VEL"), {{"Game.xml", xml}, {"sfx/hit.ogg", ogg}}, false, nullptr))
        std::abort();
}

int32_t PatternReader::Read(void* buffer, uint32_t count, uint32_t* got) {
    requests.push_back(count);
    // With a limit of 100, a request for 3528 bytes yields 100, moves position by 100 and leaves
    // the rest of the buffer untouched.
    const uint32_t n = limit ? std::min(count, *limit) : count;
    auto* out = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < n; ++i) out[i] = ByteAt(position + i);
    position += n;
    *got = n;
    return Whorl::kOk;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    (void)kNoOutputDeviceByDefault;
    // Copied before setenv can invalidate the pointer; m_old stays empty if the variable was
    // unset, so the destructor removes it.
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value, 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

ManualClock::ManualClock() { dsound::SetManualClock(true); }
ManualClock::~ManualClock() { dsound::SetManualClock(false); }

std::vector<uint8_t> ManualClock::Play(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    dsound::AdvanceManualClock(out.data(), bytes);
    return out;
}

bool ManualClock::WaitForRefill(std::chrono::milliseconds limit) {
    const std::uint64_t from = dsound::ManualCursorReads();
    const auto until = std::chrono::steady_clock::now() + limit;
    // One read shows only that a tick has looked at the cursor; waiting for a second gives that
    // tick time to fill.
    while (dsound::ManualCursorReads() < from + 2) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace audiotest
