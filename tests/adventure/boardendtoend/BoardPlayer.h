// A player of the hosted jewel board on the real loop, by input only: the
// pointer parked off the board, the presented picture (read every other
// frame while it moves) taken once it has stood still for a few frames,
// the swap that turns the most cells still to turn
// (BoardReader::FindBestSwap) dragged from one cell to its neighbour a
// step at a time (the plug-in folds the motions of one frame into the last,
// so each step waits for a frame of its own); a drag after which nothing
// changed, or a board that stands still but cannot be read whole, gets a
// click beside the board first (a popup hint takes one and closes), and a
// swap that changed nothing is not tried again on the same board.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "shell/Point.h"
#include "shell/Rect.h"
#include "tests/adventure/boardendtoend/BoardReader.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/FrontBuffer.h"

namespace boarde2e {

class BoardPlayer {
public:
    static constexpr int kStillFrames = 6;
    static constexpr int kFirstStills = 4;
    static constexpr std::chrono::milliseconds kStepTime{40};
    // Still pictures with a run standing on them waited out before the
    // board is played as it reads (a run read where the board has none).
    static constexpr int kRunWaits = 8;

    explicit BoardPlayer(const BoardReader& reader) : reader_(reader) {}

    void Frame() {
        const auto now = e2etest::GameClock::now();
        if (!pending_.empty()) {
            if (now - lastStep_ < kStepTime) return;
            pending_.front()();
            pending_.erase(pending_.begin());
            lastStep_ = now;
            still_ = 0;
            return;
        }
        if (!parked_) {
            Park();
            return;
        }
        // A board in motion is read every other frame: a still picture is
        // still counted from its first read on, a frame later at most.
        if (skipRead_) {
            skipRead_ = false;
            return;
        }
        kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture_);
        if (picture_.size() != 800u * 600u) return;
        const Grid grid = reader_.Read(picture_);
        if (still_ == 0 || !(grid == last_)) {
            skipRead_ = still_ != 0;
            last_ = grid;
            still_ = 1;
            return;
        }
        if (++still_ < kStillFrames) return;
        still_ = 0;
        seen_ = grid;
        // The dealt board read whole within its first few still pictures (a
        // hint's balloon may stand over the first, until a click closes it).
        ++stills_;
        if (firstStill_ < 0 && BoardReader::Complete(grid)) firstStill_ = 1;
        if (firstStill_ < 0 && stills_ >= kFirstStills) firstStill_ = 0;
        if (!BoardReader::Complete(grid)) {
            // Something stands over the board (a hint's balloon): a click
            // beside the board closes it, as a player's does.
            ++unreadStills_;
            Queue([this] { e2etest::ClickAt(ts::Point(parkX_, parkY_)); });
            return;
        }
        if (BoardReader::HasRun(grid) && runWaits_ < kRunWaits) {
            // A run still stands: the board is about to take it away and
            // refill; a person waits for the board to settle.
            ++runWaits_;
            return;
        }
        runWaits_ = 0;
        ++reads_;
        // The round's goal locks: seen closed, and later holding a jewel.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!reader_.LockCell(c, r)) continue;
                if (grid.lock[c][r]) lockClosed_[c][r] = true;
                else if (lockClosed_[c][r] && grid.cell[c][r] >= 0) lockOpened_[c][r] = true;
            }
        // Held: the board is read at rest, and no swap is made on it.
        if (held_) return;
        if (dragged_ && grid == beforeDrag_) {
            // Nothing changed: a click first (a popup may hold the board),
            // and that swap is not taken again on this board.
            ++retries_;
            Queue([this] { e2etest::ClickAt(ts::Point(parkX_, parkY_)); });
            tried_.push_back(lastSwap_);
            // A try at a covered jewel that matched nothing: the jewel is
            // not of that kind.
            Grid t = beforeDrag_;
            std::swap(t.cell[lastSwap_.c1][lastSwap_.r1], t.cell[lastSwap_.c2][lastSwap_.r2]);
            int coverCell = -1, coverKind = -1;
            if (BoardReader::LinesUpWithACover(beforeDrag_, t, lastSwap_, misses_, coverCell, coverKind))
                misses_[coverCell].push_back(coverKind);
        } else {
            tried_.clear();
        }
        // A cover gone (its jewel freed) forgets its misses.
        for (auto m = misses_.begin(); m != misses_.end();)
            m = grid.cell[m->first / kRows][m->first % kRows] == kBlocked ? std::next(m) : misses_.erase(m);
        Swap swap;
        if (!BoardReader::FindBestSwap(grid, swap, tried_, misses_)) {
            tried_.clear();
            return;
        }
        lastSwap_ = swap;
        beforeDrag_ = grid;
        dragged_ = true;
        ++drags_;
        const int x1 = reader_.CentreX(swap.c1), y1 = reader_.CentreY(swap.r1);
        const int x2 = reader_.CentreX(swap.c2), y2 = reader_.CentreY(swap.r2);
        Queue([=] { e2etest::PushMouse(SDL_MOUSEMOTION, x1, y1); });
        Queue([=] { e2etest::PushMouse(SDL_MOUSEBUTTONDOWN, x1, y1); });
        Queue([=] { e2etest::PushMouse(SDL_MOUSEMOTION, (x1 + x2) / 2, (y1 + y2) / 2); });
        Queue([=] { e2etest::PushMouse(SDL_MOUSEMOTION, x2, y2); });
        Queue([=] { e2etest::PushMouse(SDL_MOUSEBUTTONUP, x2, y2); });
        Queue([this] { e2etest::PushMouse(SDL_MOUSEMOTION, parkX_, parkY_); });
    }

    // Off the board, inside the hosted picture.
    void Park() {
        int left, top, right, bottom;
        reader_.Bounds(left, top, right, bottom);
        parkX_ = std::max(10, left - 60);
        parkY_ = std::min(590, bottom + 60);
        e2etest::PushMouse(SDL_MOUSEMOTION, parkX_, parkY_);
        parked_ = true;
    }
    void Reset() {
        parked_ = false;
        dragged_ = false;
        still_ = 0;
        skipRead_ = false;
        pending_.clear();
        tried_.clear();
        misses_.clear();
    }

    // A held player finishes the drag it has begun, closes hints and reads
    // the board, but makes no new swap; Reads() then counts the still
    // pictures of the board at rest.
    void SetHeld(bool held) { held_ = held; }

    int Drags() const { return drags_; }
    // A drag's pointer steps are still to be pushed.
    bool Busy() const { return !pending_.empty(); }
    int Reads() const { return reads_; }
    // The round's goal locks read closed on a board at rest, and of those
    // the ones read later with a jewel in their cell (opened).
    int LocksSeenClosed() const { return CountOf(lockClosed_); }
    int LocksSeenOpened() const { return CountOf(lockOpened_); }
    int Retries() const { return retries_; }
    int UnreadStills() const { return unreadStills_; }
    // Whether one of the board's first still pictures was read whole, every
    // cell one of the round's kinds (-1: not decided yet).
    int FirstStillComplete() const { return firstStill_; }
    const Grid& LastSeen() const { return seen_; }

private:
    void Queue(std::function<void()> step) { pending_.push_back(std::move(step)); }
    static int CountOf(const bool (&cells)[kColumns][kRows]) {
        int n = 0;
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) n += cells[c][r];
        return n;
    }

    const BoardReader& reader_;
    // The picture read each frame, kept: reading into it fills no new memory.
    std::vector<uint32_t> picture_;
    std::vector<std::function<void()>> pending_;
    e2etest::GameClock::time_point lastStep_{};
    Grid last_{}, seen_{}, beforeDrag_{};
    Swap lastSwap_{};
    std::vector<Swap> tried_;
    CoverMisses misses_;
    int still_ = 0, runWaits_ = 0, stills_ = 0, drags_ = 0, reads_ = 0, retries_ = 0, unreadStills_ = 0, firstStill_ = -1;
    int parkX_ = 0, parkY_ = 0;
    bool parked_ = false, dragged_ = false, held_ = false, skipRead_ = false;
    bool lockClosed_[kColumns][kRows] = {}, lockOpened_[kColumns][kRows] = {};
};

// The middle of the widest part of `button` that `cover` leaves free: a
// column band left or right of it, or a row band above or below it.
bool UncoveredPoint(const ts::Rect& button, const ts::Rect& cover, ts::Point& at) {
    const int left = button.x, top = button.y, right = button.x + button.width, bottom = button.y + button.height;
    const int cl = cover.x, ct = cover.y, cr = cover.x + cover.width, cb = cover.y + cover.height;
    if (cover.width <= 0 || cover.height <= 0 || cr <= left || cl >= right || cb <= top || ct >= bottom) {
        at = ts::Point(left + button.width / 2, top + button.height / 2);
        return button.width > 0 && button.height > 0;
    }
    struct Band {
        int x0, y0, x1, y1;
    };
    const Band bands[] = {{left, top, std::min(right, cl), bottom},
                          {std::max(left, cr), top, right, bottom},
                          {left, top, right, std::min(bottom, ct)},
                          {left, std::max(top, cb), right, bottom}};
    int best = 0;
    for (const Band& b : bands) {
        const int area = std::max(0, b.x1 - b.x0) * std::max(0, b.y1 - b.y0);
        if (area > best && b.x1 - b.x0 >= 4 && b.y1 - b.y0 >= 4) {
            best = area;
            at = ts::Point((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        }
    }
    return best > 0;
}

// A click on the board's skip button where a person sees it: the menu
// button stands over part of it.
inline void ClickSkipButton(MinGameScript& s) {
    const Item* skip = e2etest::FindButton(&s, ClickId::kBoardSkip);
    ASSERT_NE(skip, nullptr) << "no skip button";
    const Item* menu = e2etest::FindButton(&s, ClickId::kMenu);
    ts::Point at;
    ASSERT_TRUE(UncoveredPoint(skip->GetScreenRect(), menu ? menu->GetScreenRect() : ts::Rect(0, 0, 0, 0), at))
        << "the skip button is hidden under the menu button";
    e2etest::ClickAt(at);
}

// The question on leaving the board, read whole: its yes button takes
// clicks and its text and buttons have faded all the way in.  (An answer
// given while they still fade in leaves the text on the screens after it.)
inline bool LeaveQuestionShown(MinGameScript& s) {
    if (!e2etest::FindButton(&s, ClickId::kLeaveBoardYes)) return false;
    for (const Actor* part : {static_cast<const Actor*>(s.exitYesButton.get()),
                              static_cast<const Actor*>(s.exitDialogText.get())})
        if (!part || part->GetAlpha() < 255) return false;
    return true;
}

}  // namespace boarde2e
