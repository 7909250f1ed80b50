// The device over real SDL2 audio drivers: the disk driver records what the
// audio callback plays, a driver that does not exist means "no device".
#include "platform/dsound/DirectSound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace dsound;

constexpr DWORD kSize = 32768;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value)
    {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        setenv(name, value, 1);
    }
    ~EnvGuard()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

IDirectSoundBuffer* MakeBuffer(IDirectSound8* ds)
{
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    DSBUFFERDESC d{sizeof(DSBUFFERDESC), DSBCAPS_LOCSOFTWARE, kSize, 0, &f, {}};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    return b;
}

std::uint8_t PatternByte(std::size_t p)
{
    return static_cast<std::uint8_t>(p * 7 + 3);
}

TEST(DSoundSdl, NoDeviceWhenSdlAudioCannotOpen)
{
    EnvGuard env;
    env.Set("SDL_AUDIODRIVER", "nonexistent");
    IDirectSound8* ds = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed attempt leaves SDL audio shut";
}

TEST(DSoundSdl, CallbackMovesThePlayCursorOnlyWhilePlaying)
{
    EnvGuard env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    IDirectSoundBuffer* b = MakeBuffer(ds);
    ASSERT_NE(b, nullptr);
    DWORD play = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 0u) << "a buffer that never played does not move";

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (play == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    }
    EXPECT_NE(play, 0u) << "the audio callback advances the cursor";
    EXPECT_EQ(play % 4, 0u) << "the cursor moves by whole frames";

    ASSERT_EQ(b->Stop(), DS_OK);
    DWORD stopped = 0, later = 0;
    ASSERT_EQ(b->GetCurrentPosition(&stopped, nullptr), DS_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(b->GetCurrentPosition(&later, nullptr), DS_OK);
    EXPECT_EQ(later, stopped);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the last release shuts SDL audio";
}

TEST(DSoundSdl, DiskDriverRecordsTheLockedDataInOrder)
{
    const std::string path = std::string(KX_TEST_BINARY_DIR) + "/disk-audio.raw";
    std::filesystem::remove(path);
    EnvGuard env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", path.c_str());
    env.Set("SDL_DISKAUDIODELAY", "1"); // ms between callbacks: much faster than real time

    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    IDirectSoundBuffer* b = MakeBuffer(ds);
    ASSERT_NE(b, nullptr);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Two locks fill the ring; the second wraps and writes the start again.
    ASSERT_EQ(b->Lock(0, 20000, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, 20000u);
    for (DWORD i = 0; i < n1; ++i)
        static_cast<std::uint8_t*>(p1)[i] = PatternByte(i);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    ASSERT_EQ(b->Lock(20000, kSize, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, kSize - 20000);
    ASSERT_EQ(n2, 20000u);
    for (DWORD i = 0; i < n1; ++i)
        static_cast<std::uint8_t*>(p1)[i] = PatternByte(20000 + i);
    for (DWORD i = 0; i < n2; ++i)
        static_cast<std::uint8_t*>(p2)[i] = PatternByte(i);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    // The device writes silence from its opening; on a slow machine that can
    // already be laps' worth, so the laps are counted from Play on.
    std::error_code ec;
    const std::uintmax_t beforePlay = std::filesystem::file_size(path, ec);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Wait until the file holds more than two laps of the ring.
    const std::uintmax_t want = (ec ? 0 : beforePlay) + 3 * kSize + 65536;
    ec.clear();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::filesystem::file_size(path, ec) < want && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u); // closes the file

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(data.size(), want);
    // Silence until Play, then the ring from position 0, lap after lap.
    std::size_t start = 0;
    while (start < data.size() && data[start] == 0)
        ++start;
    ASSERT_EQ(start % 4, 0u);
    ASSERT_GE(data.size() - start, 2 * std::size_t{kSize});
    for (std::size_t i = 0; i < 2 * std::size_t{kSize}; ++i)
        ASSERT_EQ(data[start + i], PatternByte(i % kSize)) << "at " << i;
    std::filesystem::remove(path);
}

} // namespace
