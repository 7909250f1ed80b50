// The engine's messages reach the person: a damaged container found at
// start-up is shown in a box (once, with the engine's text) on the thread
// that started the library, and the game's other sounds still play; a
// message raised on another thread waits for that thread's next call.
//
// The box itself is SDL's: this test binary links SDL_ShowSimpleMessageBox
// wrapped (see CMakeLists.txt), so every box asked for is recorded here and
// fails at once, as it does without a display, and the line on stderr
// follows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "OutputTestSupport.h"
#include "audio/EngineMessage.h"
#include "audio/VelaAPI.h"

namespace {

struct tAskedBox {
    std::string caption;
    std::string text;
    std::thread::id thread;
};
std::mutex g_boxesLock;
std::vector<tAskedBox> g_boxes;

}  // namespace

extern "C" int __wrap_SDL_ShowSimpleMessageBox(Uint32, const char* title, const char* message, SDL_Window*) {
    std::lock_guard<std::mutex> guard(g_boxesLock);
    g_boxes.push_back({title ? title : "", message ? message : "", std::this_thread::get_id()});
    return -1;  // as without a display: the engine falls back on stderr
}

namespace {

using namespace std::chrono_literals;

std::vector<tAskedBox> TakeBoxes() {
    std::lock_guard<std::mutex> guard(g_boxesLock);
    std::vector<tAskedBox> boxes;
    boxes.swap(g_boxes);
    return boxes;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

double Rms(const std::vector<uint8_t>& pcm) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2, ++n) {
        const auto s = static_cast<int16_t>(pcm[i] | (pcm[i + 1] << 8));
        sum += double(s) * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// A display the engine believes it can show a box on.
class WithDisplay {
public:
    WithDisplay() : driver_("SDL_VIDEODRIVER", ""), display_("DISPLAY", ":kx-test") { TakeBoxes(); }

private:
    audiotest::ScopedEnv driver_;
    audiotest::ScopedEnv display_;
};

TEST(EngineMessageBox, ADamagedContainerIsToldOnceInABoxAndTheOtherSoundsPlay) {
    audiotest::ManualClock clock;
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 0.3);
    // Cut short inside its header: no directory can be read.
    folder.Write("Effects.VEL", std::string("VELF\x01\x00\x00", 7));
    const std::string told = "Error: VEL File appears to be corrupt:\n" + folder.File("Effects.VEL");

    WithDisplay display;
    testing::internal::CaptureStderr();
    VelaInit(folder.Path().c_str(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Whorl::VelaIsInitialised());
    const std::vector<tAskedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << err;
    EXPECT_EQ(boxes[0].caption, "Whorl Framework Message");
    EXPECT_EQ(boxes[0].text, told);
    EXPECT_EQ(boxes[0].thread, std::this_thread::get_id()) << "shown on the thread that started the library";
    EXPECT_EQ(Count(err, "Whorl Framework Message: " + told + "\n"), 1u) << err;

    // The intact container's sound plays, and nothing is told again.
    testing::internal::CaptureStderr();
    VelaEvent("Hit");
    std::vector<uint8_t> heard;
    for (int block = 0; block < 20; ++block) {
        std::vector<uint8_t> b = audiotest::ManualClock::Play(3528);
        heard.insert(heard.end(), b.begin(), b.end());
        ASSERT_TRUE(audiotest::ManualClock::WaitForRefill());
    }
    VelaEvent("Hit");
    VelaShutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("Whorl Framework Message"), std::string::npos);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_GT(Rms(heard), 1000.0);
}

// A message of another thread (the output thread decoding a stream) is not
// shown there: the starting thread's next call shows it, outside the lock.
TEST(EngineMessageBox, AMessageOfAnotherThreadWaitsForTheStartingThread) {
    audiotest::ManualClock clock;
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 0.1);
    WithDisplay display;
    VelaInit(folder.Path().c_str(), nullptr);
    ASSERT_TRUE(Whorl::VelaIsInitialised());
    ASSERT_TRUE(TakeBoxes().empty());

    testing::internal::CaptureStderr();
    std::thread other([] { Whorl::ShowEngineMessage("%s", "Not a Vorbis File (OV_ENOTVORBIS)\n"); });
    other.join();
    EXPECT_TRUE(TakeBoxes().empty()) << "no box on another thread";
    const std::string before = testing::internal::GetCapturedStderr();
    EXPECT_EQ(before.find("OV_ENOTVORBIS"), std::string::npos) << before;

    testing::internal::CaptureStderr();
    VelaEvent("No Such Sound");
    const std::string after = testing::internal::GetCapturedStderr();
    const std::vector<tAskedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Not a Vorbis File (OV_ENOTVORBIS)\n");
    EXPECT_EQ(boxes[0].thread, std::this_thread::get_id());
    EXPECT_EQ(Count(after, "Whorl Framework Message: Not a Vorbis File (OV_ENOTVORBIS)\n"), 1u) << after;
    VelaShutdown();
}

// A flood of messages from another thread (every stream of a damaged
// project failing in turn) keeps only the first 8 for the boxes, each text
// once, in order.
TEST(EngineMessageBox, AFloodFromAnotherThreadKeepsTheFirstMessages) {
    audiotest::ManualClock clock;
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 0.1);
    WithDisplay display;
    VelaInit(folder.Path().c_str(), nullptr);
    ASSERT_TRUE(Whorl::VelaIsInitialised());
    std::thread other([] {
        for (int i = 0; i < 100; ++i) {
            Whorl::ShowEngineMessage("stream %d cannot be decoded", i);
            Whorl::ShowEngineMessage("Multiply-defined symbol\n");
        }
    });
    other.join();
    testing::internal::CaptureStderr();
    VelaEvent("Hit");
    VelaEvent("Hit");
    testing::internal::GetCapturedStderr();
    const std::vector<tAskedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_EQ(boxes[0].text, "stream 0 cannot be decoded");
    EXPECT_EQ(boxes[1].text, "Multiply-defined symbol\n");
    for (size_t i = 2; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i].text, "stream " + std::to_string(i - 1) + " cannot be decoded");
    VelaShutdown();
}

// Without a display, or on a headless video driver, no box is asked for:
// the line on stderr is all, and nothing waits for a person.
TEST(EngineMessageBox, NoBoxIsAskedForWithoutADisplay) {
    struct Case {
        const char* driver;
        const char* display;
    } cases[] = {{"offscreen", ":kx-test"}, {"dummy", ":kx-test"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " / " + c.display);
        audiotest::ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        audiotest::ScopedEnv display("DISPLAY", c.display);
        audiotest::ScopedEnv wayland("WAYLAND_DISPLAY", "");
        TakeBoxes();
        testing::internal::CaptureStderr();
        Whorl::ShowEngineMessage("Multiply-defined symbol\n");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(err, "Whorl Framework Message: Multiply-defined symbol\n");
    }
}

}  // namespace
