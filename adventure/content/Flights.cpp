/*
 * Moves collected items, carousel panels, the dragonfly and the tooltip panel across the screen
 * and tells the game-flow object when they arrive. The flights that leave a trail pass their
 * target's position to the owner in Step, before the base moves the target, so the burst lies
 * where the item stood. Done does the game's part first and calls the base last, because the
 * base's Done deletes the mover and its members cannot be read afterwards. Without an owner the
 * flights still move and end, but report nothing.
 */
#include "adventure/content/Flights.h"

#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/OwnedPtr.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"

namespace {

// Where a score token's or a coin's burst leaves the flying item.
const ts::Point kCoinBurstOffset(-20, -70);
// Added to the target's position: a token at (300, 200) bursts at (280, 150), while a coin there
// bursts at (280, 130).
const ts::Point kScoreBurstOffset(-20, -50);

// The arrival line of a found scrolling-screen item lies this far right of
// the aim; the dragonfly booms this far left of it.
constexpr int kFoundLineOffset = 50;
constexpr int kBoomLineOffset = 160;
// Moves an aim out of reach so that its line is never crossed again.
const ts::Point kAimOutOfReach(4000, 0);
// The dragonfly leaves a burst every this many pixels of travel.
constexpr int kDragonflyBurstSpacing = 25;
// No more dragonfly bursts once the boom went off.
constexpr int kDragonflyBurstsOver = 6000;

ts::Point Plus(const ts::Point& a, const ts::Point& b) { return ts::Point(a.x + b.x, a.y + b.y); }

}  // namespace

// ---- AdvMoveTo -----------------------------------------------------------

AdvMoveTo::AdvMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const std::wstring& itemName)
    : MoveTo(duration, std::wstring(), destination), owner_(owner), itemName_(itemName) {}

// Looks the slot up by item name on arrival, so a slot that is not found is skipped while the
// flying item still fades out.
void AdvMoveTo::Done() {
    if (owner_) {
        if (Actor* slot = owner_->FindInventorySlotOf(itemName_)) {
            // Modifiers stop first; one still running on the slot could change the visibility or
            // alpha set next.
            slot->StopModifiers();
            slot->SetVisible(true);
            slot->SetAlpha(255);
        }
        // The fader goes on while this mover still has its target, before the base ends the move.
        if (Item* target = GetTarget())
            target->AddModifier(new AdvFader(100, owner_), static_cast<TimeShift*>(nullptr));
    }
    MoveTo::Done();
}

// ---- SSSMoveTo -----------------------------------------------------------

SSSMoveTo::SSSMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, SSSItem* item, int distance,
                     bool phase)
    : MoveTo(duration, std::wstring(), destination),
      owner_(owner),
      item_(item),
      distance_(distance),
      slideDuration_(duration),
      phase_(phase) {}

// Keeps the carousel going by adding the next slide before this one ends. With home x 400 and
// distance 800, a panel that came home slides on to -400; at that end it jumps to 1200 and slides
// back to 400. Both slides cover the same distance in the same time, so panels keep an even speed.
// Home is read from the item at each end. Without an item the chain stops.
void SSSMoveTo::Done() {
    if (item_) {
        const ts::Point home = item_->homePoint;
        if (phase_) {
            item_->AddModifier(new SSSMoveTo(slideDuration_, owner_, ts::Point(home.x - distance_, home.y), item_,
                                             distance_, false),
                               static_cast<TimeShift*>(nullptr));
        } else {
            // The jump to the right end comes before the new slide, which is given only its
            // destination.
            item_->SetPosition(ts::Point(home.x + distance_, home.y));
            item_->AddModifier(new SSSMoveTo(slideDuration_, owner_, home, item_, distance_, true),
                               static_cast<TimeShift*>(nullptr));
            // A found object keeps its place in the band but is not shown
            // again when the band goes round.
            if (!item_->flags[SSSItem::kFoundFlag] && !item_->flags[SSSItem::kCollectedFlag])
                item_->SetVisible(true);
        }
    }
    MoveTo::Done();
}

// ---- GameFlight ----------------------------------------------------------

GameFlight::GameFlight(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim)
    : MoveTo(duration, std::wstring(), destination), owner_(owner), aim_(aim) {}

ts::Point GameFlight::TargetPosition() const {
    Item* target = GetTarget();
    return target ? target->GetPosition() : ts::Point(0, 0);
}

// ---- coins ---------------------------------------------------------------

MyCoinMoveTo::MyCoinMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim,
                           int slot)
    : GameFlight(duration, owner, destination, aim), slot_(slot) {}

void MyCoinMoveTo::Step(double t, double curved) {
    if (owner_) owner_->BurstCoinParticle2(Plus(TargetPosition(), kCoinBurstOffset));
    MoveTo::Step(t, curved);
}

void MyCoinMoveTo::Done() {
    // Reported before the base call, while GetTarget still gives the coin that landed.
    if (owner_) owner_->OnSceneCoinArrived(slot_, GetTarget());
    MoveTo::Done();
}

MyKXCoinMoveTo::MyKXCoinMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim,
                               int slot)
    : GameFlight(duration, owner, destination, aim), slot_(slot) {}

void MyKXCoinMoveTo::Step(double t, double curved) {
    if (owner_) owner_->BurstCoinParticle2(Plus(TargetPosition(), kCoinBurstOffset));
    MoveTo::Step(t, curved);
}

void MyKXCoinMoveTo::Done() {
    if (owner_) owner_->OnBoardCoinArrived(slot_, GetTarget());
    MoveTo::Done();
}

// ---- jewels --------------------------------------------------------------

MyJewelMoveTo::MyJewelMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim)
    : GameFlight(duration, owner, destination, aim) {}

// Reached after a normal arrival as well, where credited_ is already set and nothing is booked
// twice. Once the owner's effectsClosed is set, a flight cut short books nothing.
MyJewelMoveTo::~MyJewelMoveTo() {
    // Cut short (the target's modifiers stopped, or the target deleted):
    // the jewel still counts, without the pulse.
    if (!credited_ && owner_ && !owner_->effectsClosed) {
        credited_ = true;
        owner_->BookJewel();
    }
}

void MyJewelMoveTo::Step(double t, double curved) {
    if (owner_) owner_->BurstJewelParticle(TargetPosition());
    MoveTo::Step(t, curved);
}

void MyJewelMoveTo::Done() {
    // Must be set before the base's Done, which deletes this mover: the destructor would otherwise
    // book the same jewel again.
    credited_ = true;
    if (owner_) {
        owner_->BookJewel();
        // The pulse point is worked out before the jewel leaves the scene node. A jewel at (100,
        // 80) gives a pulse at (70, 40).
        owner_->StartJewelPulse(Plus(TargetPosition(), ts::Point(-30, -40)));
        owner_->RemoveFromSceneNode(GetTarget());
    }
    MoveTo::Done();
}

MyUpgradeJewelMoveTo::MyUpgradeJewelMoveTo(int duration, MinGameScript* owner, const ts::Point& destination,
                                           const ts::Point& aim)
    : GameFlight(duration, owner, destination, aim) {}

void MyUpgradeJewelMoveTo::Step(double t, double curved) {
    if (owner_) owner_->BurstJewelParticle(TargetPosition());
    MoveTo::Step(t, curved);
}

// Refreshes the counter instead of booking. This class has no booking destructor, so an upgrade
// flight that is cut short adds no jewel.
void MyUpgradeJewelMoveTo::Done() {
    if (owner_) {
        owner_->StartJewelPulse(Plus(TargetPosition(), ts::Point(-30, -40)));
        owner_->UpdateJewelCounter();
        owner_->RemoveFromSceneNode(GetTarget());
    }
    MoveTo::Done();
}

// ---- score ---------------------------------------------------------------

MyScoreMoveTo::MyScoreMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim,
                             int amount, bool endsTally, bool fromPurse)
    : GameFlight(duration, owner, destination, aim), amount_(amount), endsTally_(endsTally), fromPurse_(fromPurse) {}

void MyScoreMoveTo::Step(double t, double curved) {
    if (owner_) owner_->BurstCoinParticle2(Plus(TargetPosition(), kScoreBurstOffset));
    MoveTo::Step(t, curved);
}

void MyScoreMoveTo::Done() {
    // The owner gets the amount, both flags and the token itself, so the whole booking is done
    // there while the target is still attached.
    if (owner_) owner_->OnScoreArrived(amount_, endsTally_, GetTarget(), fromPurse_);
    MoveTo::Done();
}

// ---- scrolling-screen find -----------------------------------------------

MySSMoveTo::MySSMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim)
    : GameFlight(duration, owner, destination, aim) {}

// Watches a leftward flight. With aim x 300 the line is at 350: at 350 the item flies on, at 349
// the find is reported and the flight ends early, without a further base step. The position tested
// is the one from before this frame's move.
void MySSMoveTo::Step(double t, double curved) {
    if (!owner_) {
        MoveTo::Step(t, curved);
        return;
    }
    owner_->BurstJewelParticle(TargetPosition());
    if (TargetPosition().x >= aim_.x + kFoundLineOffset) {
        MoveTo::Step(t, curved);
        return;
    }
    aim_ = kAimOutOfReach;
    owner_->OnScrollingItemFound(GetTarget());
    // Nothing may follow this call that reads a member.
    MoveTo::Done();  // deletes this mover
}

// ---- dragonfly -----------------------------------------------------------

MyMoveTo::MyMoveTo(int duration, MinGameScript* owner, const ts::Point& destination, const ts::Point& aim)
    : GameFlight(duration, owner, destination, aim) {}

// Reads the position once, before the move, for both the burst and the boom test. burstX_ is the x
// that must be passed for the next burst: it starts at -100, so a dragonfly at x 10 bursts at once
// and sets it to 35, and the next burst comes at 36 or beyond.
void MyMoveTo::Step(double t, double curved) {
    const ts::Point position = TargetPosition();
    if (owner_ && burstX_ < position.x) {
        burstX_ = position.x + kDragonflyBurstSpacing;
        owner_->BurstCoinParticle(position);
    }
    // With aim x 900 the line is at 740: the first frame that finds the dragonfly at 741 or more
    // sets off the boom at x 810.
    if (owner_ && position.x > aim_.x - kBoomLineOffset) {
        // Replaces the value the burst test above may just have set, which ends the trail.
        burstX_ = kDragonflyBurstsOver;
        owner_->StartDragonflyBoom(ts::Point(aim_.x - 90, aim_.y - 55));
        // Moves the line to 3840, so the following frames do not set off the boom again; the
        // boom's point is taken from the old aim first.
        aim_ = kAimOutOfReach;
        SendGameSound("Stop Sfx");
        SendGameSound("dragonfly_boom");
    }
    MoveTo::Step(t, curved);
}

// ---- tooltip -------------------------------------------------------------

ToolTipMoveTo::ToolTipMoveTo(int duration, MinGameScript* owner, const ts::Point& destination)
    : MoveTo(duration, std::wstring(), destination), owner_(owner) {}

void ToolTipMoveTo::Done() {
    // Cleared before the base call, since owner_ is gone once the mover is deleted.
    if (owner_) owner_->tipSuppressed = false;
    MoveTo::Done();
}
