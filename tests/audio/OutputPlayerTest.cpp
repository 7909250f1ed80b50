// The output player's buffer arithmetic, on the manual output clock: what
// each tick reads, where it writes, and what is heard one lap later.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "OutputTestSupport.h"
#include "audio/OutputPlayer.h"
#include "audio/OutputSystem.h"

namespace {

using namespace Whorl;
using audiotest::ManualClock;
using audiotest::PatternReader;

constexpr uint32_t kTickBytes = 3528;  // 20 ms of output

class OutputPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        system = std::make_unique<cWhorlDirectSoundSystem>(nullptr);
        ASSERT_NE(system->Device(), nullptr);
        player = std::make_unique<cWhorlDirectSoundPlayer>(system.get());
        ASSERT_EQ(player->SetReader(&reader, nullptr), 0);
        ASSERT_EQ(player->Play(), 0);
    }
    void TearDown() override {
        player.reset();
        system.reset();
    }
    // Moves the play cursor and runs one tick.
    std::vector<uint8_t> AdvanceAndTick(uint32_t bytes) {
        std::vector<uint8_t> heard = ManualClock::Play(bytes);
        system->Update();
        return heard;
    }

    ManualClock clock;
    PatternReader reader;
    std::unique_ptr<cWhorlDirectSoundSystem> system;
    std::unique_ptr<cWhorlDirectSoundPlayer> player;
};

TEST_F(OutputPlayerTest, EachTickFillsWhatWasPlayedSinceTheLast) {
    struct Step {
        uint32_t advance;       // bytes played before the tick
        uint32_t read;          // bytes the tick asks the reader for (0: no read)
        uint32_t secondRead;    // the wrapped region's read, 0 when none
        uint32_t writeOffset;   // after the tick
    } steps[] = {
        {0, 0, 0, 0},                     // nothing played yet: nothing to fill
        {kTickBytes, kTickBytes, 0, kTickBytes},
        {kTickBytes, kTickBytes, 0, 2 * kTickBytes},
        {5 * kTickBytes, 5 * kTickBytes, 0, 7 * kTickBytes},  // a tick 100 ms late: 17640 bytes
        {4 * kTickBytes, 32768 - 7 * kTickBytes, 11 * kTickBytes - 32768, 11 * kTickBytes - 32768},  // wraps
        {0, 0, 0, 11 * kTickBytes - 32768},
    };
    for (const Step& s : steps) {
        reader.requests.clear();
        AdvanceAndTick(s.advance);
        std::vector<uint32_t> expected;
        if (s.read) expected.push_back(s.read);
        if (s.secondRead) expected.push_back(s.secondRead);
        EXPECT_EQ(reader.requests, expected) << "after advancing " << s.advance;
        EXPECT_EQ(player->WriteOffset(), s.writeOffset) << "after advancing " << s.advance;
    }
    EXPECT_EQ(5 * kTickBytes, 17640u);
}

TEST_F(OutputPlayerTest, OutputIsHeardOneBufferLengthLater) {
    // The first lap is the buffer's initial silence; from then on the heard
    // stream is the reader's stream, byte for byte, across several wraps.
    std::vector<uint8_t> heard;
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> block = AdvanceAndTick(kTickBytes);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    ASSERT_GT(heard.size(), 3u * kOutputBufferBytes);
    for (size_t i = 0; i < kOutputBufferBytes; ++i) ASSERT_EQ(heard[i], 0) << i;
    for (size_t i = kOutputBufferBytes; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], PatternReader::ByteAt(i - kOutputBufferBytes)) << i;
}

TEST_F(OutputPlayerTest, ShortReadsLeaveSilenceNotAnOlderLap) {
    // First lap: the whole buffer holds the pattern.
    for (int i = 0; i < 10; ++i) AdvanceAndTick(kTickBytes);
    ManualClock::Play(kOutputBufferBytes - 10 * kTickBytes % kOutputBufferBytes);
    system->Update();  // write offset back at 0, the ring full of pattern bytes
    ASSERT_EQ(player->WriteOffset(), 0u);
    // Now the reader gives only 100 bytes of each request.
    reader.limit = 100;
    const uint64_t before = reader.position;
    AdvanceAndTick(kTickBytes);
    // The bytes just written are heard one lap later: 100 reader bytes,
    // then silence where the previous lap's pattern was.
    ManualClock::Play(kOutputBufferBytes - kTickBytes);
    std::vector<uint8_t> lap = ManualClock::Play(kTickBytes);
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(lap[i], PatternReader::ByteAt(before + i)) << i;
    for (size_t i = 100; i < kTickBytes; ++i) ASSERT_EQ(lap[i], 0) << i;
}

TEST_F(OutputPlayerTest, PlayingTwiceListsThePlayerTwiceAndOnePauseRemovesBoth) {
    ASSERT_EQ(player->Play(), 0);  // the player is now in the update list twice
    reader.requests.clear();
    AdvanceAndTick(kTickBytes);
    // The second update of the pass found nothing more to fill.
    EXPECT_EQ(reader.requests, std::vector<uint32_t>{kTickBytes});
    ASSERT_EQ(player->Pause(), 0);
    EXPECT_FALSE(system->Updates().Contains(player.get()));
    // Paused: the buffer keeps its position and no tick reaches the player.
    const uint32_t offset = player->WriteOffset();
    reader.requests.clear();
    std::vector<uint8_t> heard = AdvanceAndTick(kTickBytes);
    EXPECT_TRUE(reader.requests.empty());
    EXPECT_EQ(player->WriteOffset(), offset);
    EXPECT_EQ(heard, std::vector<uint8_t>(kTickBytes, 0));
    dsound::DWORD cursor = 1;
    ASSERT_EQ(player->Buffer()->GetCurrentPosition(&cursor, nullptr), 0);
    EXPECT_EQ(cursor, kTickBytes);
    // Resumed: playing goes on from where it stopped.
    ASSERT_EQ(player->Play(), 0);
    AdvanceAndTick(kTickBytes);
    EXPECT_EQ(reader.requests, std::vector<uint32_t>{kTickBytes});
    EXPECT_EQ(player->WriteOffset(), 2 * kTickBytes);
}

// "Pause" and "Unpause" sent while a tick runs its pass (here from an entry
// updated in that pass, as another thread's events arrive there): the
// player is listed again after the pass and the next tick fills again.
TEST_F(OutputPlayerTest, PauseAndUnpauseDuringATickLeaveThePlayerPlaying) {
    struct PauseThenUnpause : cIUpdate {
        cWhorlDirectSoundPlayer* player = nullptr;
        bool done = false;
        int32_t Update() override {
            if (!done) {
                done = true;
                player->Pause();
                player->Play();
            }
            return 0;
        }
    } events;
    events.player = player.get();
    system->Updates().Add(&events);
    AdvanceAndTick(kTickBytes);
    EXPECT_TRUE(system->Updates().Contains(player.get()));
    reader.requests.clear();
    AdvanceAndTick(kTickBytes);
    EXPECT_EQ(reader.requests, std::vector<uint32_t>{kTickBytes});
    system->Updates().Remove(&events);
}

TEST_F(OutputPlayerTest, AFailedLockSkipsTheFillAndTheNextTickCatchesUp) {
    AdvanceAndTick(kTickBytes);
    void* p1 = nullptr;
    dsound::DWORD n1 = 0;
    ASSERT_EQ(player->Buffer()->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), 0);  // someone else's lock
    reader.requests.clear();
    ManualClock::Play(kTickBytes);
    EXPECT_NE(player->Update(), 0);
    EXPECT_TRUE(reader.requests.empty());
    EXPECT_EQ(player->WriteOffset(), kTickBytes);
    ASSERT_EQ(player->Buffer()->Unlock(p1, n1, nullptr, 0), 0);
    AdvanceAndTick(kTickBytes);
    EXPECT_EQ(reader.requests, std::vector<uint32_t>{2 * kTickBytes});
    EXPECT_EQ(player->WriteOffset(), 3 * kTickBytes);
}

TEST(OutputPlayerWithoutBuffer, CallsReportNoDevice) {
    PatternReader reader;
    cWhorlDirectSoundPlayer player(nullptr);
    EXPECT_EQ(player.Play(), kOutputNoDevice);
    EXPECT_EQ(player.Pause(), kOutputNoDevice);
    EXPECT_EQ(player.Update(), kOutputNoDevice);
    EXPECT_EQ(player.SetReader(&reader, nullptr), kOutputNoDevice);
    EXPECT_TRUE(reader.requests.empty());
}

TEST(OutputSystemDevice, NoDriverLeavesTheSystemWithoutDevice) {
    audiotest::ScopedEnv driver("SDL_AUDIODRIVER", "kx-no-output-device");
    cWhorlDirectSoundSystem system(nullptr);
    EXPECT_EQ(system.Device(), nullptr);
    EXPECT_EQ(system.CreatePrimaryBuffer(), kOutputNoDevice);
    cWhorlDirectSoundPlayer player(&system);
    PatternReader reader;
    EXPECT_EQ(player.SetReader(&reader, nullptr), kOutputNoDevice);
}

TEST(OutputSystemDevice, DeviceGetsPriorityLevelAndTheOutputFormat) {
    ManualClock clock;
    cWhorlDirectSoundSystem system(nullptr);
    ASSERT_NE(system.Device(), nullptr);
    EXPECT_EQ(system.CreatePrimaryBuffer(), 0);  // the priority level lets the format be set
    const dsound::WAVEFORMATEX f = OutputWaveFormat();
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.cbSize, 0);
}

}  // namespace
