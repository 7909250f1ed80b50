// The movie-player library's interface as the main program uses it: one
// communicator per process, made by CreateFlashCommunicator, which makes
// movie players.  Operations keep the library's slot order.
//
// Our player plays a movie "x.swf" as the PNG frames listed by the sidecar
// "x.swf.cfg" beside it:
//     rate=<frames per second>
//     frames=<printf pattern of the frame files, relative to the sidecar, one %d,
//             which counts from 1>
//     count=<number of frames>
// scaled to the size given to Open, then stops on its last frame.  Without a
// sidecar the movie is one second of the background colour.  Frames reach
// the caller through the frame callback during Render, in bytes B, G, R, A.
//
// Depends on libpng only.  Main thread.
#pragma once

#include <cstdint>

namespace flash {

// pixels, width, height, bytes per pixel, pitch in bytes, context.
using FrameCallback = void (*)(const uint8_t* pixels, int width, int height, int bytesPerPixel, int pitch,
                               void* context);

// Limits of what a sidecar may ask for: longer or faster movies come from
// damaged files, not from real ones.
constexpr int kMaxFrames = 10000;
constexpr int kMaxRate = 240;
constexpr int kMaxSide = 4096;

class MoviePlayer {
public:
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // 0: destroys the player.
    virtual void Release() = 0;
    // 1: opens the movie at `path` to be shown at width x height.  False when
    // neither the movie nor its sidecar exists or the size is not usable.
    virtual bool Open(int reserved, int width, int height, const wchar_t* path, int reserved2,
                      FrameCallback callback, void* context) = 0;
    virtual void Play() = 0;           // 2
    virtual void Stop() = 0;           // 3
    // 4: hands the current frame to the frame callback.
    virtual void Render() = 0;
    virtual void Rewind() = 0;         // 5
    virtual void StepForward() = 0;    // 6
    virtual void StepBackward() = 0;   // 7
    virtual void GotoFrame(int frame) = 0;  // 8
    virtual void GetBackgroundColor(int* red, int* green, int* blue) = 0;  // 9
    virtual int GetCurrentFrame() = 0;     // 10
    virtual bool GetLoop() = 0;            // 11: plays again from the start at the end
    virtual int GetFrameCount() = 0;       // 12
    virtual bool IsPlaying() = 0;          // 13
    virtual void SetLoop(int loop) = 0;    // 14
    virtual void SetBackgroundColor(int red, int green, int blue) = 0;  // 15
    virtual void SetQuality(int quality) = 0;  // 16: kept, not used
    virtual void Resize(int width, int height) = 0;  // 17

protected:
    MoviePlayer() = default;
    virtual ~MoviePlayer() = default;
};

class FlashCommunicator {
public:
    FlashCommunicator(const FlashCommunicator&) = delete;
    FlashCommunicator& operator=(const FlashCommunicator&) = delete;

    // 0: a new player, released by its Release.
    virtual MoviePlayer* CreatePlayer() = 0;
    // 1: not used by the main program.
    virtual int GetVersion() = 0;
    // 2: whether movies can be played (always, here).
    virtual bool IsReady() = 0;

protected:
    FlashCommunicator() = default;
    virtual ~FlashCommunicator() = default;
};

// ---- test controls of the stand-in ----------------------------------
// The millisecond clock players measure playback on; null restores the
// program's clock (win32::ClockMs).
void SetClock(uint32_t (*now)());
// While set, CreateFlashCommunicator answers null, as without the library.
void SetAbsent(bool absent);
// How often CreateFlashCommunicator was called.
int GetCommunicatorRequests();

}  // namespace flash

// The library's one export.  `version` must be 101; the communicator lives
// as long as the process.
extern "C" flash::FlashCommunicator* CreateFlashCommunicator(int version);
