// The library from start-up to sound: a packed container with an Ogg sample
// and a project whose loop box plays it, started through the exported
// functions; what the output device plays must hold the sound after the
// event, fall silent on "Pause" and resume on "Unpause".
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "OutputTestSupport.h"
#include "audio/OutputSystem.h"
#include "audio/VelaAPI.h"

namespace {

using namespace std::chrono_literals;
using namespace Whorl;

constexpr size_t kFrameBytes = 4;
constexpr size_t kRingBytes = 32768;  // output runs this far ahead of what is heard
constexpr size_t kMs = 44100 * kFrameBytes / 1000;  // bytes per millisecond, about

// Root mean square of the 16-bit samples in [from, to) bytes of the stream.
double Rms(const std::vector<uint8_t>& pcm, size_t from, size_t to) {
    to = std::min(to, pcm.size());
    from -= from % kFrameBytes;
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i + 1 < to; i += 2, ++n) {
        const auto s = static_cast<int16_t>(pcm[i] | (pcm[i + 1] << 8));
        sum += double(s) * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// The audible level of the test tone (8000 amplitude sines: RMS about 5600).
constexpr double kAudible = 2000.0;

// Manual clock: the output is played by hand, 20 ms at a time, and after
// each block the library's own timer thread is given the time to fill it
// again, however slowly that thread runs.
class ManualOutput {
public:
    std::vector<uint8_t> heard;
    void Play(std::chrono::milliseconds span) {
        for (auto t = 0ms; t < span; t += 20ms) {
            std::vector<uint8_t> block = audiotest::ManualClock::Play(3528);
            heard.insert(heard.end(), block.begin(), block.end());
            ASSERT_TRUE(audiotest::ManualClock::WaitForRefill()) << "the output's timer does not run";
        }
    }
};

TEST(OutputEndToEnd, EventIsHeardOneBufferLaterOnTheManualClock) {
    audiotest::ManualClock clock;
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 0.3);
    VelaInit(folder.Path().c_str(), nullptr);
    ASSERT_TRUE(VelaIsInitialised());
    ManualOutput out;
    out.Play(200ms);
    const size_t event = out.heard.size();
    VelaEvent("Hit");
    out.Play(800ms);
    VelaShutdown();
    // Silence until the event's block comes round, then the 300 ms tone,
    // then silence again.
    const size_t start = event + kRingBytes;
    EXPECT_EQ(Rms(out.heard, 0, start - 10 * kMs), 0.0);
    EXPECT_GT(Rms(out.heard, start + 20 * kMs, start + 250 * kMs), kAudible);
    EXPECT_EQ(Rms(out.heard, start + 400 * kMs, out.heard.size()), 0.0);
}

// SDL's disk driver writes what the device plays to a file, in real time.
class DiskOutput {
public:
    explicit DiskOutput(const std::string& path)
        : m_path(path), m_driver("SDL_AUDIODRIVER", "disk"), m_file("SDL_DISKAUDIOFILE", path.c_str()) {}
    size_t Written() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(m_path, ec);
        return ec ? 0 : static_cast<size_t>(n);
    }
    std::vector<uint8_t> Read() const {
        std::ifstream in(m_path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
    audiotest::ScopedEnv m_driver;
    audiotest::ScopedEnv m_file;
};

TEST(OutputEndToEnd, DiskDevicePlaysTheEventAndPauseSilencesIt) {
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 1.5);
    DiskOutput disk(folder.File("played.raw"));
    VelaInit(folder.Path().c_str(), nullptr);
    ASSERT_TRUE(VelaIsInitialised());
    std::this_thread::sleep_for(150ms);
    const size_t event = disk.Written();
    VelaEvent("Hit");
    std::this_thread::sleep_for(500ms);
    const size_t pause = disk.Written();
    VelaEvent("Pause");
    std::this_thread::sleep_for(400ms);
    const size_t resume = disk.Written();
    VelaEvent("Unpause");
    std::this_thread::sleep_for(400ms);
    VelaShutdown();
    const std::vector<uint8_t> played = disk.Read();
    ASSERT_GT(played.size(), resume + 300 * kMs);
    ASSERT_GT(resume, pause + 200 * kMs);
    // The tone starts one buffer length after the event (give or take a
    // device block and a tick).
    const size_t start = event + kRingBytes;
    EXPECT_EQ(Rms(played, 0, start - 40 * kMs), 0.0);
    EXPECT_GT(Rms(played, start + 40 * kMs, pause), kAudible);
    // Paused: the device plays silence.
    EXPECT_EQ(Rms(played, pause + 40 * kMs, resume - 10 * kMs), 0.0);
    // Resumed: the rest of the tone, from where it stopped.
    EXPECT_GT(Rms(played, resume + 40 * kMs, resume + 300 * kMs), kAudible);
}

}  // namespace
