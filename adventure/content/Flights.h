// The game's flights: MoveTo subclasses that carry coins, jewels, score
// tokens, the adventure item, scrolling-screen items, the dragonfly and the
// tooltip panel across the screen.  Most leave a burst of particles behind
// them on every frame of flight; their arrival is where the game books what
// was collected.  All are made with an empty cue; the owner is the
// game-flow object, never owned.
//
// Depends on the scene's MoveTo and on MinGameScript.  Main thread only.
#pragma once

#include <string>

#include "scene/MoveTo.h"
#include "shell/Point.h"

class MinGameScript;
class SSSItem;

// The adventure item flying to its inventory slot; the arrival shows the
// slot and fades the flying item out with an AdvFader.
class AdvMoveTo : public MoveTo {
public:
    AdvMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const std::wstring& itemName);
    void Done() override;

    const std::wstring& GetItemName() const { return itemName_; }

private:
    MinGameScript* owner_;
    std::wstring itemName_;
};

// One panel of a scrolling screen's carousel: at each end it starts the
// next slide (home and out to the left in turn), for ever.
class SSSMoveTo : public MoveTo {
public:
    // phase: the item slides home (set) or out to the left (clear).
    SSSMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, SSSItem* item, int distance,
              bool phase);
    void Done() override;

private:
    MinGameScript* owner_;
    SSSItem* item_;
    int distance_;
    int slideDuration_;
    bool phase_;
};

// The base of the flights that leave a burst on every frame: the aim point
// (a second point that only the arrival lines read) and the owner.
class GameFlight : public MoveTo {
public:
    GameFlight(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim);

    const ts::Point& GetAim() const { return aim_; }

protected:
    // The target's position, (0, 0) without a target.
    ts::Point TargetPosition() const;

    MinGameScript* owner_;
    ts::Point aim_;
};

// A coin collected in a search scene flying to the coin meter; slot 1 to 3.
class MyCoinMoveTo : public GameFlight {
public:
    MyCoinMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim, int slot);
    void Step(double t, double curved) override;
    void Done() override;

    int GetSlot() const { return slot_; }

private:
    int slot_;
};

// One of the three flights of a board coin, numbered 1 to 3.
class MyKXCoinMoveTo : public GameFlight {
public:
    MyKXCoinMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim, int slot);
    void Step(double t, double curved) override;
    void Done() override;

    int GetSlot() const { return slot_; }

private:
    int slot_;
};

// A jewel flying to the jewel counter.  Its arrival books the jewel; a
// flight deleted before it arrived books it in the destructor, so a jewel
// is booked exactly once.
class MyJewelMoveTo : public GameFlight {
public:
    MyJewelMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim);
    ~MyJewelMoveTo() override;
    void Step(double t, double curved) override;
    void Done() override;

    bool IsCredited() const { return credited_; }

private:
    bool credited_ = false;
};

// A jewel spent in the upgrade shop: the pulse and the counter, no booking.
class MyUpgradeJewelMoveTo : public GameFlight {
public:
    MyUpgradeJewelMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim);
    void Step(double t, double curved) override;
    void Done() override;
};

// A score token; its arrival adds the amount.  With endsTally the GUI item
// fades in and State::kSceneTeardown follows.  A token is a coin of the
// purse turned into points unless made with fromPurse false (a hint the
// full store turned into points): only a coin's landing on the board takes
// it from the coin counter.
class MyScoreMoveTo : public GameFlight {
public:
    MyScoreMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim, int amount,
                  bool endsTally, bool fromPurse = true);
    void Step(double t, double curved) override;
    void Done() override;

    int GetAmount() const { return amount_; }
    bool IsFromPurse() const { return fromPurse_; }

private:
    int amount_;
    bool endsTally_;
    bool fromPurse_;
};

// A found scrolling-screen item: it books the find once it crosses the
// arrival line (aim x + 50), inside its step.
class MySSMoveTo : public GameFlight {
public:
    MySSMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim);
    void Step(double t, double curved) override;
};

// The dragonfly: a burst every 25 px of rightward travel, and the boom once
// it passes aim x - 160.
class MyMoveTo : public GameFlight {
public:
    MyMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim);
    void Step(double t, double curved) override;

    int GetBurstX() const { return burstX_; }

private:
    int burstX_ = -100;
};

// The tooltip panel's pop-in; its end clears the pop-in-running flag.
class ToolTipMoveTo : public MoveTo {
public:
    ToolTipMoveTo(int duration, MinGameScript* owner, const ts::Point& destination);
    void Done() override;

private:
    MinGameScript* owner_;
};
