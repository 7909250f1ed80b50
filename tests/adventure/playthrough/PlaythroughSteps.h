// The steps of a playthrough on the real loop: each waits, within a bound
// of frames, until its screen is there and has settled, then acts once
// (with input events only).  A step that does not come within its bound
// fails the run by its name and leaves the last picture as a PNG in the
// run's output folder; with a shots folder every step's screen is written
// there too, numbered in order.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "adventure/flow/MinGameScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "scene/Actor.h"
#include "scene/TypeIds.h"
#include "shell/ApplicationWin32.h"
#include "tests/support/FrontBuffer.h"

namespace playthrough {

struct Play {
    const char* name;
    int frameBound;  // frames the step may wait for its screen
    std::function<bool(MinGameScript&)> ready;
    std::function<void(MinGameScript&)> act;
    // A repeated step: it acts each time it is ready (the bound counts from
    // the last act) and is over once `until` holds; without one it acts once.
    std::function<bool(MinGameScript&)> until = nullptr;
};

// The picture last shown, written as a PNG; false when it cannot be.
inline bool WriteShownPicture(const std::filesystem::path& file) {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    if (picture.size() != 800u * 600u) return false;
    for (uint32_t& p : picture) p |= 0xff000000u;  // the front buffer's alpha is not the picture's
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

// A fade still runs on a large picture of the screen (a cover between two
// screens, a backdrop, a dialog's dim): a quarter of the screen or more,
// shown, with a fade that has not yet reached its end.  Until it has, the
// screen is not the one a person reads, however long the loop has taken.
inline bool LargeFadeRunning(const Item* item) {
    if (!item || !item->IsVisible()) return false;
    if (auto* actor = dynamic_cast<const Actor*>(item); actor && actor->GetSurface()) {
        const ts::Rect r = actor->GetScreenRect();
        if (long(r.width) * r.height >= 800L * 600L / 4 && actor->FindModifier(kTypeFader)) return true;
    }
    for (const Item* child : item->GetChildren())
        if (LargeFadeRunning(child)) return true;
    return false;
}

class Runner {
public:
    // Frames and real time a step's screen must hold still before the step
    // acts: the loop runs far faster than a display's rate, and the
    // screens' fades run in real time.
    static constexpr int kSettleFrames = 12;
    static constexpr std::chrono::milliseconds kSettleTime{200};

    Runner(std::filesystem::path outputFolder, const char* shotsFolder)
        : outputFolder_(std::move(outputFolder)), shotsFolder_(shotsFolder ? shotsFolder : "") {}

    void Add(Play step) { steps_.push_back(std::move(step)); }

    // Called with each step's screen as it is ready, before the step acts.
    // A first look (lastLook false) that answers true asks for a second
    // look once the screen has held still for kRecheckTime more: a fade
    // still running on a busy machine is not yet the screen a person reads.
    std::function<bool(MinGameScript&, const char*, bool lastLook)> onScreen;
    static constexpr std::chrono::milliseconds kRecheckTime{700};

    void Frame(MinGameScript& s) {
        ++totalFrames_;
        if (statesSeen.empty() || statesSeen.back() != s.GetState()) statesSeen.push_back(s.GetState());
        if (Done() || failed_) return;
        Play& step = steps_[index_];
        if (step.until && step.until(s)) {
            Next(step.name);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (waited_ == 0) waitingSince_ = now;
        // The step's screen counts as there once the game has ended its
        // fades: a shot taken mid-fade would depend on the machine's speed.
        if (!step.ready(s) || LargeFadeRunning(&s)) {
            settle_ = 0;
            // The bound counts the frames without the step's screen; it is
            // never shorter than those frames at a display's 60 a second,
            // however fast the loop runs.
            if (++waited_ > step.frameBound && now - waitingSince_ > FramesAt60(step.frameBound)) Fail(s);
            return;
        }
        if (settle_++ == 0) readySince_ = now;
        if (settle_ < kSettleFrames || now - readySince_ < (secondLook_ ? kRecheckTime : kSettleTime)) return;
        settle_ = 0;
        waited_ = 0;
        if (onScreen && !secondLook_ && onScreen(s, step.name, false)) {
            secondLook_ = true;
            return;
        }
        if (onScreen) onScreen(s, step.name, true);
        secondLook_ = false;
        if (!step.until) Next(step.name);
        step.act(s);
        if (::testing::Test::HasFatalFailure()) Fail(s);
    }

    bool Done() const { return index_ >= steps_.size(); }
    bool Failed() const { return failed_; }
    int TotalFrames() const { return totalFrames_; }
    std::string Where() const {
        return std::string("stopped at step ") + std::to_string(index_ + 1) + " \"" +
               (Done() ? "" : steps_[index_].name) + "\"; states " + ::testing::PrintToString(statesSeen) +
               "; last picture " + lastPicture_.string();
    }

    std::vector<int> statesSeen;

private:
    // The step is over: its screen is written to the shots folder.
    void Next(const char* name) {
        if (!shotsFolder_.empty()) WriteShownPicture(shotsFolder_ / FileName(index_, name));
        settle_ = 0;
        secondLook_ = false;
        waited_ = 0;
        ++index_;
    }

    static std::chrono::milliseconds FramesAt60(int frames) { return std::chrono::milliseconds(frames * 1000 / 60); }

    static std::string FileName(size_t index, const char* name) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", index + 1);
        std::string file = number;
        for (const char* c = name; *c; ++c) file += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
        return file + ".png";
    }

    void Fail(MinGameScript&) {
        failed_ = true;
        lastPicture_ = outputFolder_ / ("failed-" + FileName(index_, Done() ? "" : steps_[index_].name));
        WriteShownPicture(lastPicture_);
        ADD_FAILURE() << Where();
        ts::ApplicationWin32::GetInstance()->PostQuit();
    }

    std::vector<Play> steps_;
    std::filesystem::path outputFolder_;
    std::filesystem::path shotsFolder_;
    std::filesystem::path lastPicture_;
    size_t index_ = 0;
    int waited_ = 0;
    int settle_ = 0;
    bool secondLook_ = false;
    std::chrono::steady_clock::time_point readySince_;
    std::chrono::steady_clock::time_point waitingSince_;
    int totalFrames_ = 0;
    bool failed_ = false;
};

}  // namespace playthrough
