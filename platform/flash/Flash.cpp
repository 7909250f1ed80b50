// The player and communicator of the movie stand-in.
#include "platform/flash/Flash.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/flash/FlashMovie.h"
#include "platform/text/Utf8.h"
#include "platform/win32/Win32Time.h"

namespace flash {

namespace {

std::atomic<uint32_t (*)()> gClock{nullptr};
std::atomic<bool> gAbsent{false};
std::atomic<int> gRequests{0};

uint32_t NowMs() {
    uint32_t (*now)() = gClock.load(std::memory_order_acquire);
    return now ? now() : uint32_t(win32::ClockMs());
}

// Backslashes of the data's paths become slashes.
std::string ToFilePath(const wchar_t* path) {
    std::string out = kxtext::WideToUtf8(path ? std::wstring_view(path) : std::wstring_view());
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

class Player final : public MoviePlayer {
public:
    void Release() override { delete this; }

    // The movie is read into a local first, so a failed Open leaves the player as it was, an
    // earlier movie included. A successful one starts stopped at frame 0 and keeps the loop
    // setting and the background colour.
    bool Open(int, int width, int height, const wchar_t* path, int, FrameCallback callback,
              void* context) override {
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
        MovieInfo info;
        if (!ReadMovieInfo(ToFilePath(path), info)) return false;
        info_ = info;
        width_ = width;
        height_ = height;
        callback_ = callback;
        context_ = context;
        playing_ = false;
        frame_ = 0;
        decodedFrame_ = -1;
        opened_ = true;
        return true;
    }

    void Play() override {
        if (!opened_) return;
        Advance();
        if (frame_ >= info_.count - 1 && !loop_) frame_ = 0;  // played through: from the start
        // Time is counted afresh from the current frame, so a pause before Play adds nothing to
        // the movie.
        startMs_ = NowMs();
        startFrame_ = frame_;
        playing_ = true;
    }
    void Stop() override {
        // Fixes the frame reached by now; once playing_ is false, Advance no longer moves it.
        Advance();
        playing_ = false;
    }
    void Render() override {
        if (!opened_ || !callback_) return;
        Advance();
        // A frame is decoded once and reused until the frame number changes or a setter puts
        // decodedFrame_ back to -1.
        if (decodedFrame_ != frame_) {
            pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
            const std::string file = FrameFileName(info_, frame_);
            // A failed decode leaves the buffer at the size set above, so the fill covers the
            // whole picture.
            if (file.empty() || !DecodeFrame(file, width_, height_, pixels_)) FillBackground();
            decodedFrame_ = frame_;
        }
        callback_(pixels_.data(), width_, height_, 4, width_ * 4, context_);
    }
    void Rewind() override { Seek(0); }
    void StepForward() override {
        // Without this, a step during playback would start from the frame of the last check, not
        // the one reached by now. Seek stops a step at the last frame, even when looping.
        Advance();
        Seek(frame_ + 1);
    }
    void StepBackward() override {
        Advance();
        Seek(frame_ - 1);
    }
    void GotoFrame(int frame) override { Seek(frame); }
    void GetBackgroundColor(int* red, int* green, int* blue) override {
        if (red) *red = red_;
        if (green) *green = green_;
        if (blue) *blue = blue_;
    }
    int GetCurrentFrame() override {
        Advance();
        return frame_;
    }
    bool GetLoop() override { return loop_; }
    int GetFrameCount() override { return opened_ ? info_.count : 0; }
    bool IsPlaying() override {
        Advance();
        return playing_;
    }
    void SetLoop(int loop) override { loop_ = loop != 0; }
    void SetBackgroundColor(int red, int green, int blue) override {
        // Keeps the low 8 bits: 256 becomes 0 and -1 becomes 255.
        red_ = red & 0xff;
        green_ = green & 0xff;
        blue_ = blue & 0xff;
        // The stored picture may be the old background, so it has to be made again.
        decodedFrame_ = -1;
    }
    void SetQuality(int quality) override { quality_ = quality; }
    void Resize(int width, int height) override {
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
        width_ = width;
        height_ = height;
        // Makes Render rebuild pixels_ before it passes the new size to the callback.
        decodedFrame_ = -1;
    }

private:
    ~Player() override = default;

    // Moves the current frame on by the time played; at the last frame a
    // movie that does not loop stops there.
    void Advance() {
        if (!playing_) return;
        // Unsigned subtraction stays right when the clock wraps between the two readings.
        const uint32_t elapsed = NowMs() - startMs_;
        // Counted from the fixed start instead of added up call by call, so rounding doesn't build
        // up: start frame 10 at rate 25 after 410 ms gives 10 + 10 = 20. The product needs 64
        // bits, as elapsed can fill 32.
        const int64_t frame = int64_t(startFrame_) + int64_t(elapsed) * info_.rate / 1000;
        if (frame < info_.count) {
            frame_ = int(frame);
        } else if (loop_) {
            // With a count of 50, frame 53 becomes frame 3.
            frame_ = int(frame % info_.count);
        } else {
            frame_ = info_.count - 1;
            playing_ = false;
        }
    }
    void Seek(int frame) {
        if (!opened_) return;
        // Clamps to 0 .. count - 1. Restarting the clock from the new frame lets a playing movie
        // go on from there; a stopped one stays stopped.
        frame_ = frame < 0 ? 0 : (frame >= info_.count ? info_.count - 1 : frame);
        startFrame_ = frame_;
        startMs_ = NowMs();
    }
    void FillBackground() {
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
            pixels_[i] = uint8_t(blue_);
            pixels_[i + 1] = uint8_t(green_);
            pixels_[i + 2] = uint8_t(red_);
            pixels_[i + 3] = 255;
        }
    }

    MovieInfo info_;
    bool opened_ = false;
    int width_ = 0;
    int height_ = 0;
    FrameCallback callback_ = nullptr;
    void* context_ = nullptr;
    bool playing_ = false;
    bool loop_ = false;
    int frame_ = 0;
    int startFrame_ = 0;
    uint32_t startMs_ = 0;
    // The frame held in pixels_; -1 matches none, as frames start at 0.
    int decodedFrame_ = -1;
    std::vector<uint8_t> pixels_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int quality_ = 0;
};

class Communicator final : public FlashCommunicator {
public:
    MoviePlayer* CreatePlayer() override { return new Player; }
    int GetVersion() override { return 101; }
    bool IsReady() override { return true; }
};

}  // namespace

void SetClock(uint32_t (*now)()) { gClock.store(now, std::memory_order_release); }
void SetAbsent(bool absent) { gAbsent.store(absent, std::memory_order_release); }
int GetCommunicatorRequests() { return gRequests.load(std::memory_order_acquire); }

}  // namespace flash

extern "C" flash::FlashCommunicator* CreateFlashCommunicator(int version) {
    // Counted before the checks, so refused requests are included.
    flash::gRequests.fetch_add(1, std::memory_order_acq_rel);
    if (version != 101 || flash::gAbsent.load(std::memory_order_acquire)) return nullptr;
    static flash::Communicator communicator;  // lives as long as the process
    return &communicator;
}
