// The game's play-once cyclers: each shows its target actor's animation
// once, like a plain Cycler, and differs only in its end, which books the
// effect on the game-flow object (hides or removes the target, changes a
// counter, shows a tooltip, starts the next cycler of the coin award).  All
// are made with an empty cue.
//
// Depends on the scene's Cycler and on MinGameScript.  Main thread only.
#pragma once

#include <string>

#include "scene/Cycler.h"
#include "shell/Point.h"

class MinGameScript;
class Sparkle;

// One jewel-sense sparkle; its end takes the sparkle out of the owner's
// sparkle list and off the scene, and queues it for deletion.
class SparkleCycler : public Cycler {
public:
    SparkleCycler(int duration, Sparkle* sparkle, MinGameScript* owner);
    void Done() override;

    Sparkle* GetSparkle() const { return sparkle_; }

private:
    Sparkle* sparkle_;
    MinGameScript* owner_;
};

// The marketing logo's animation: its end shows and enables the web-view
// item (when there is one), which marks the page as on screen, and takes
// the target off the scene node.
class myMarketingCycler : public Cycler {
public:
    // The point is not used.
    myMarketingCycler(int duration, MinGameScript* owner, const ts::Point& point);
    void Done() override;

private:
    MinGameScript* owner_;
};

// Plays an effect once and takes the target off the scene node.
class myCycler : public Cycler {
public:
    // The point is not used.
    myCycler(int duration, MinGameScript* owner, const ts::Point& point);
    void Done() override;

private:
    MinGameScript* owner_;
};

// A coin pulse of the coin meter: hides its target at the end.
class myCoinCycler : public Cycler {
public:
    myCoinCycler(int duration, int cycleType, MinGameScript* owner);
    void Done() override;

private:
    MinGameScript* owner_;
};

// A coin part's animation: hides the part; the last one (gives-hint) pays the
// hint in State::kPauseMenu, State::kSearchScene and State::kBoardPlay, or 500
// points in three score flights when the hint store is full.
class myCoinAnimCycler : public Cycler {
public:
    myCoinAnimCycler(int duration, const std::wstring& frames, int loops, MinGameScript* owner, int givesHint);
    void Done() override;

    bool GivesHint() const { return givesHint_; }

private:
    MinGameScript* owner_;
    bool givesHint_;
};

// The short still before a coin part's animation; the last one decides
// whether a tooltip comes first or the part animations start.
class myCoinDelayCycler : public Cycler {
public:
    myCoinDelayCycler(int duration, int cycleType, MinGameScript* owner, const std::wstring& frames, bool last);
    void Done() override;

    bool IsLast() const { return last_; }

private:
    MinGameScript* owner_;
    bool last_;
};

// The journal's page-turn animation, one loop; its end lays the new spread
// out on the game-flow object's journal.
class myJournalPageCycler : public Cycler {
public:
    myJournalPageCycler(int duration, int cycleType, MinGameScript* owner);
    void Done() override;

private:
    MinGameScript* owner_;
};

// The map screen's reveal: hides the target, then places the map.
class mapRevealCycler : public Cycler {
public:
    mapRevealCycler(int duration, MinGameScript* owner);
    void Done() override;

private:
    MinGameScript* owner_;
};

// The adventure item's animation in a search scene: its end starts the
// adventure-item timer.
class AdvCycler : public Cycler {
public:
    AdvCycler(int duration, MinGameScript* owner);
    void Done() override;

private:
    MinGameScript* owner_;
};

// The duration of a play-once animation of the actor: its cel count times
// 67 ms (0 without an animation).
int PlayOnceDuration(const class Actor* actor);
