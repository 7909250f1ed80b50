// Start-up and shut-down of the output: the renderer and its timer thread
// across VelaInit and VelaShutdown, and a process that exits while the
// output still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "AudioTestSupport.h"
#include "OutputTestSupport.h"
#include "audio/OutputSystem.h"
#include "audio/VelWriter.h"
#include "audio/VelaAPI.h"
#include "audio/WhorlSoundSystem.h"

namespace {

using namespace std::chrono_literals;
using namespace Whorl;

void WriteEmptyProject(const audiotest::TempFolder& folder) {
    ASSERT_TRUE(WriteVelContainer(folder.File("Game.VEL"), {{"Game.xml", "<Project></Project>"}}, false, nullptr));
}

TEST(OutputLifecycle, ShutdownStopsTheTimerAndASecondStartRestartsIt) {
    audiotest::ManualClock clock;
    audiotest::TempFolder folder;
    WriteEmptyProject(folder);
    for (int round = 0; round < 3; ++round) {
        VelaInit(folder.Path().c_str(), nullptr);
        ASSERT_TRUE(VelaIsInitialised());
        cWhorlDirectSoundSystem* output = cWhorlDirectSoundSystem::Get();
        ASSERT_NE(output, nullptr);
        EXPECT_TRUE(output->TimerRunning());
        // Events while ticks run, and the reserved names.
        for (int i = 0; i < 5; ++i) {
            audiotest::ManualClock::Play(3528);
            VelaEvent(i % 2 ? "Pause" : "Unpause");
            std::this_thread::sleep_for(5ms);
        }
        VelaShutdown();
        EXPECT_FALSE(VelaIsInitialised());
        EXPECT_EQ(cWhorlDirectSoundSystem::Get(), nullptr);
        EXPECT_EQ(cWhorlSoundSystem::Get(), nullptr);
    }
}

TEST(OutputLifecycle, StartWithoutDeviceKeepsTheOutputSystemWithoutTimer) {
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "kx-no-output-device");
    audiotest::TempFolder folder;
    WriteEmptyProject(folder);
    VelaInit(folder.Path().c_str(), nullptr);
    EXPECT_FALSE(VelaIsInitialised());
    cWhorlDirectSoundSystem* output = cWhorlDirectSoundSystem::Get();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Device(), nullptr);
    EXPECT_FALSE(output->TimerRunning());
    EXPECT_EQ(cWhorlDirectSoundSystem::Init(nullptr), 1);
    VelaShutdown();
    EXPECT_EQ(cWhorlDirectSoundSystem::Get(), nullptr);
}

// Exiting without VelaShutdown while the timer thread renders a streamed
// sound: the exit must neither crash nor hang in the library's static
// destruction.  A few exits, as a tick overlaps the exit only sometimes.
TEST(OutputLifecycleDeathTest, ExitWithoutShutdownEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    audiotest::TempFolder folder;
    audiotest::WriteToneGame(folder, 2.0, true);
    const std::string path = folder.Path();
    for (int delayMs : {0, 7, 23, 41}) {
        EXPECT_EXIT(
            {
                alarm(20);  // a hang at exit ends the child by a signal, failing the test
                audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
                VelaInit(path.c_str(), nullptr);
                if (!VelaIsInitialised()) std::_Exit(3);
                VelaEvent("Hit");
                std::this_thread::sleep_for(std::chrono::milliseconds(30 + delayMs));
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << "exit " << delayMs << " ms into the ticks";
    }
}

}  // namespace
