// The movie stand-in's player on its own: the timeline on a hand-driven
// clock, looping, playing again after the end, and the frame callback.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/flash/Flash.h"
#include "tests/support/TempDir.h"

namespace {

// The player's clock in milliseconds, moved by hand so that no result depends on real time.
uint32_t gNow = 0;
uint32_t Now() { return gNow; }

struct Frames {
    int calls = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;
    uint32_t firstPixel = 0;
};

// context is the pointer handed to Open. The first pixel is put together lowest byte first, so the
// bytes 30 20 10 FF (B, G, R, A) read as 0xFF102030.
void OnFrame(const uint8_t* pixels, int width, int height, int bytesPerPixel, int pitch, void* context) {
    auto* frames = static_cast<Frames*>(context);
    ++frames->calls;
    frames->width = width;
    frames->height = height;
    frames->pitch = pitch;
    frames->firstPixel = uint32_t(pixels[0]) | uint32_t(pixels[1]) << 8 | uint32_t(pixels[2]) << 16 |
                         uint32_t(pixels[3]) << 24;
    EXPECT_EQ(bytesPerPixel, 4);
}

class FlashPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // With a start other than zero, frames must be counted from Play(): counted from zero,
        // 5000 ms would already be 20 frames.
        gNow = 5000;
        flash::SetClock(&Now);
        // Four frames a second make 250 ms a frame and 2000 ms for all eight. Only the sidecar is
        // written, neither the movie nor a frame file.
        std::ofstream(dir / "m.swf.cfg") << "rate=4\ncount=8\nframes=none%d.png\n";
        communicator = CreateFlashCommunicator(101);
        ASSERT_NE(communicator, nullptr);
        player = communicator->CreatePlayer();
        const std::string narrow = dir / "m.swf";
        const std::wstring path(narrow.begin(), narrow.end());
        ASSERT_TRUE(player->Open(0, 16, 8, path.c_str(), 0, &OnFrame, &frames));
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when player may still be null.
        if (player) player->Release();
        // The clock outlives the fixture; without this, later tests would go on reading gNow.
        flash::SetClock(nullptr);
    }

    kxtest::TempDir dir;
    flash::FlashCommunicator* communicator = nullptr;
    flash::MoviePlayer* player = nullptr;
    Frames frames;
};

TEST_F(FlashPlayer, FramesFollowTheRateAndTheMovieStopsOnItsLastFrame) {
    EXPECT_EQ(player->GetFrameCount(), 8);
    player->Play();
    // 249 ms is the last moment of frame 0, and one more millisecond starts frame 1.
    gNow += 249;
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    gNow += 1;
    EXPECT_EQ(player->GetCurrentFrame(), 1);
    // 1999 / 250 gives frame 7, the last one. At 2000 the division would give 8, so the player has
    // to stop and hold frame 7.
    gNow = 5000 + 1999;
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentFrame(), 7);
    gNow = 5000 + 2000;
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentFrame(), 7);
    // Played again after the end: from the start.
    player->Play();
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(FlashPlayer, ALoopingMoviePlaysOn) {
    player->SetLoop(1);
    EXPECT_TRUE(player->GetLoop());
    player->Play();
    // 2750 ms are 11 frames, and 11 modulo 8 leaves frame 3 of the second pass.
    gNow += 2000 + 250 * 3;
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->GetCurrentFrame(), 3);
}

TEST_F(FlashPlayer, MissingFrameFilesShowTheBackgroundAtTheShownSize) {
    player->SetBackgroundColor(0x10, 0x20, 0x30);
    player->Render();
    EXPECT_EQ(frames.calls, 1);
    EXPECT_EQ(frames.width, 16);
    // 16 pixels of 4 bytes, with no padding at the row's end.
    EXPECT_EQ(frames.pitch, 64);
    EXPECT_EQ(frames.firstPixel, 0xFF102030u);
    player->Resize(0, 4);  // refused
    player->Resize(6, 4);
    player->Render();
    EXPECT_EQ(frames.width, 6);
    EXPECT_EQ(frames.height, 4);
    int r = 0, g = 0, b = 0;
    player->GetBackgroundColor(&r, &g, &b);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(b, 0x30);
}

TEST(FlashLibrary, OnlyVersion101AndNotWhileAbsent) {
    EXPECT_EQ(CreateFlashCommunicator(100), nullptr);
    flash::SetAbsent(true);
    EXPECT_EQ(CreateFlashCommunicator(101), nullptr);
    // Absence is global state; left set, it would deny later tests their communicator.
    flash::SetAbsent(false);
    EXPECT_NE(CreateFlashCommunicator(101), nullptr);
    EXPECT_TRUE(CreateFlashCommunicator(101)->IsReady());
}

TEST(FlashLibrary, APlayerOpensNothingThatDoesNotExist) {
    flash::MoviePlayer* player = CreateFlashCommunicator(101)->CreatePlayer();
    EXPECT_FALSE(player->Open(0, 10, 10, L"/no/such/movie.swf", 0, nullptr, nullptr));
    kxtest::TempDir dir;
    // An empty file with no sidecar is enough to open. The same path is refused first for its zero
    // width, which shows that the size is checked too.
    std::ofstream(dir / "m.swf") << "";
    const std::string path = dir / "m.swf";
    const std::wstring wide(path.begin(), path.end());
    EXPECT_FALSE(player->Open(0, 0, 10, wide.c_str(), 0, nullptr, nullptr));
    EXPECT_TRUE(player->Open(0, 10, 10, wide.c_str(), 0, nullptr, nullptr));
    player->Render();  // no callback: nothing
    player->Release();
}

}  // namespace
