// Presses in the hidden-object scene: the open tooltip's dismissal (every
// press of every state starts with it), then, in the scene itself, the
// dragonfly with the jewel-board piece, the hidden logo and the search of
// the picture's items topmost first.  A find books its kind's effects and
// may complete the scene; a decoy's press is an incorrect click, and every
// third costs 30 seconds.  No branch consumes the press.
//
// Pixel tests read the images' own (CPU-side) pixels through the actors'
// hit test.
#include <algorithm>
#include <initializer_list>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameScalers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/content/ObjectShape.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "shell/InputEvent.h"

namespace {

// A tooltip screen: closing its tooltip leads on to State::kCoinFlights.
constexpr int kHogAfterTipScreenDelayMs = 250;
// The event's pointer position.
constexpr int kHogPointField = 8;

// A press lies on the fading tooltip when its panel or arrow is this opaque.
constexpr int kHogTipHitAlpha = 240;
// An object takes a press above this alpha.
constexpr int kHogItemHitAlpha = 60;
// The picture (the panel at the left and the frame take no search).
constexpr int kHogPictureLeft = 153;
constexpr int kHogPictureRight = 794;
constexpr int kHogPictureTop = 6;
constexpr int kHogPictureBottom = 594;

constexpr int kHogSparklePriority = 3800;
constexpr int kHogSparkleMs = 1200;
constexpr int kHogFlightPriority = 39000;
constexpr int kHogFlightMs = 1200;
constexpr int kHogFoundPriority = 10000;
constexpr int kHogFoundPulseMs = 500;
constexpr int kHogLogoPulseMs = 1500;
constexpr int kHogJewelFadeMs = 200;
constexpr int kHogCoinScore = 100;
constexpr int kHogItemScore = 500;
// The purse has three slots; coins past the sixth fly nowhere.
constexpr int kHogMaxFlyingCoins = 6;
const ts::Point kHogCoinSlots[3] = {{24, 159}, {65, 159}, {105, 159}};
const ts::Point kHogJewelCounter(110, 435);

// The dragonfly's piece sequence: its first step's wait.
constexpr int kHogPieceFirstStepMs = 536;
// The adventure-item reveal that waits on an open tooltip.
constexpr int kHogAdvRevealMs = 800;

// Incorrect clicks: every third costs this much clock or freeze time.
constexpr int kHogClicksPerPenalty = 3;
constexpr int kHogPenaltyMs = 30000;
constexpr int kHogPenaltyEffectPriority = 15000;
const ts::Point kHogPenaltyEffectAt(-80, -97);
constexpr int kHogPenaltyEffectMs = 1200;

// The search tip set's records of the jewel and coin tips, and the flags
// that remember them.
constexpr size_t kHogJewelTip = 1;
constexpr size_t kHogCoinTip = 3;
constexpr int kPressCoinsTipFlag = 0;
constexpr int kHogJewelTipFlag = 1;

// The coin and jewel tips' panel lies strictly inside this area.
constexpr int kHogTipAreaLeft = 160;
constexpr int kHogTipAreaRight = 790;
constexpr int kHogTipAreaTop = 10;
constexpr int kHogTipAreaBottom = 590;
// The placement's spiral grows by 1.1 every other step and has no end of
// its own; past this many steps its last point is kept (the steps are then
// still far from overflowing an int).
constexpr int kHogTipPlacementSteps = 200;

Actor* HogAsActor(Item* item) { return item && item->IsA(kTypeActor) ? static_cast<Actor*>(item) : nullptr; }

bool HogIsVisible(const Item* item) { return item && item->IsVisible(); }

// Plays the actor's animation once (cel count x 67 ms), with a play-once
// cycler of the game that ends the effect.
template <class EndingCycler>
void HogPlayEffect(MinGameScript& script, Actor* effect, int duration) {
    effect->AddModifier(new EndingCycler(duration, &script, ts::Point(0, 0)), static_cast<TimeShift*>(nullptr));
}

}  // namespace

bool MinGameScript::DismissToolTipOnPress(InputEvent& event) {
    if (!tutorialTipBusy || tipSuppressed) return false;
    const ts::Point at = event.GetPoint(kHogPointField);
    // The check box's own click toggles the option; the tooltip stays.
    if (toolTipPart6 && toolTipPart6->IsOpaqueAt(at)) return false;

    tipVisible = false;
    tutorialTipBusy = false;
    glitterTipShown = false;
    HideToolTip();
    if (GetState() == State::kCoinToolTip) {
        SetState(State::kCoinFlights, kHogAfterTipScreenDelayMs);
    } else {
        for (bool* pending : {&coinAnimPendingA, &coinAnimPendingB}) {
            if (!*pending) continue;
            *pending = false;
            Actor* parts[3] = {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()};
            for (int i = 0; i < 3; ++i)
                if (parts[i])
                    parts[i]->AddModifier(
                        new myCoinAnimCycler(PlayOnceDuration(parts[i]), std::wstring(), 1, this, i == 2 ? 1 : 0),
                        static_cast<TimeShift*>(nullptr));
        }
        if (advTipShowing) RevealAdventureItemAfterTip();
    }
    const bool onBack = toolTipBack && toolTipBack->GetAlphaAt(at) > kHogTipHitAlpha;
    const bool onArrow = toolTipPart2 && toolTipPart2->GetAlphaAt(at) > kHogTipHitAlpha;
    return onBack || onArrow;
}

void MinGameScript::RevealAdventureItemAfterTip() {
    advFoundTimer = kHogAdvRevealMs;
    advFoundStep += 1;
    // The inventory while the object's target waits in the scene (the tip
    // told the player to click it there), else the list.
    inventoryTab = advTargetActive && !advItemFinished ? 2 : 1;
    ShowInventory();
    advTipShowing = false;
}

bool MinGameScript::IsFindFlightRunning() const {
    // The finds' sequences that lock the scene play on by themselves, so the
    // player goes on finding meanwhile: the adventure object's flight into
    // the inventory and its reveal there, the target's answer to the object
    // laid on it and the piece that flies from it, and the dragonfly's
    // piece.  A tip that stands over the scene (the reveal's) and an object
    // held on the pointer take the press instead.
    if (!sceneInputLocked || holdingObject || advTipShowing || tutorialTipBusy) return false;
    if (pieceStep > 0 || advFoundStep > 0 || advItemArrived || advItemTimerRunning || advItemFinished) return true;
    for (const std::unique_ptr<HOGItem>& item : sceneItems)
        if (item && item->collected &&
            std::find(advItemNames.begin(), advItemNames.end(), item->image) != advItemNames.end())
            return true;
    return false;
}

void MinGameScript::HandleHogPress(InputEvent& event) {
    if (GetState() != State::kSearchScene) return;
    if (loseShown || levelComplete || levelCompleteShown || logoAnimating) return;
    // While a found object flies to the panel the player goes on finding
    // the listed objects; misses cost nothing then, and nothing else takes
    // the press.
    if (sceneInputLocked) {
        if (!IsFindFlightRunning()) return;
        bool decoy = false;
        const int index = FindPressedSceneItem(event.GetPoint(kHogPointField), &decoy);
        if (index < 0 || decoy) return;
        const HOGItem& item = *sceneItems[size_t(index)];
        // Listed objects only: a coin's or a jewel's first find has a tip
        // of its own, which waits for the sequence.
        if (item.isCoin || item.isJewel) return;
        if (std::find(advItemNames.begin(), advItemNames.end(), item.image) != advItemNames.end()) return;
        OnSceneItemFound(index);
        return;
    }
    if (holdingObject) {
        PressWithHeldObject(event);
        return;
    }
    PressAdventureTarget(event);

    const ts::Point at = event.GetPoint(kHogPointField);
    bool taken = false;

    Actor* dragonfly = HogAsActor(pieceSourceActor.Get());
    // The dragonfly takes a press on its picture, in the holes its outline
    // closes and just beside it, as a listed object does.
    if (HogIsVisible(dragonfly) && pieceStep < 0 &&
        (dragonfly->IsOpaqueAt(at) || ShapeCellAt(*dragonfly, at) != ObjectShape::kOutside)) {
        SendGameSound("Item_Discovered");
        SendGameSound("Dragonfly_Flying");
        pieceStep = 1;
        pieceFromAdvItem = false;
        pieceTimer = kHogPieceFirstStepMs;
        sceneInputLocked = true;
        dragonfly->StopModifiers();
        dragonfly->AddModifier(new Cycler(PlayOnceDuration(dragonfly), std::wstring()),
                               static_cast<TimeShift*>(nullptr));
        itemsLeft -= 1;
        CrossOffDragonflyLine(L"djb");
        taken = true;
    }

    Actor* logo = logoItem.get();
    if (HogIsVisible(logo) && logo->IsOpaqueAt(at)) {
        logoAnimating = true;
        const ts::Point p = logo->GetPosition();
        Actor* sparkle = AddEffectActor(L"item_sparkle", kHogSparklePriority,
                                        ts::Point(p.x + logo->GetWidth() / 2 - 90, p.y + logo->GetHeight() / 2 - 108));
        HogPlayEffect<myMarketingCycler>(*this, sparkle, kHogSparkleMs);
        SendGameSound("Item_Discovered");
        logo->AddModifier(new MyMarketingLogoScaler(kHogLogoPulseMs, 1, 1.25, 1.25, 1, MakeFoundPulseSteps(), this),
                          static_cast<TimeShift*>(nullptr));
        taken = true;
    }
    if (taken) return;

    bool decoy = false;
    const int index = FindPressedSceneItem(at, &decoy);
    if (index < 0) return;
    if (decoy)
        OnIncorrectClick();
    else
        OnSceneItemFound(index);
}

int MinGameScript::FindPressedSceneItem(const ts::Point& at, bool* decoy) const {
    if (decoy) *decoy = false;
    if (at.x < kHogPictureLeft || at.x > kHogPictureRight || at.y < kHogPictureTop || at.y > kHogPictureBottom)
        return -1;
    // Whether a listed object (a coin, a jewel) may be found by this press.
    auto findable = [this](const HOGItem& item) {
        if (!item.toFind || item.found || item.collected) return false;
        // Only what the list shows can be found; coins and jewels need no line.
        if (item.isCoin || item.isJewel) return true;
        for (const std::unique_ptr<MyTextBlock>& line : searchListLines)
            if (line && line->GetText() == item.name) return true;
        return false;
    };
    // Topmost first: a decoy's solid pixel catches the press; an object
    // takes it on a solid pixel and in a hole that its solid pixels close
    // (a key's bow is the key's, not the picture's behind it).
    for (size_t i = sceneItems.size(); i-- > 0;) {
        const HOGItem* item = sceneItems[i].get();
        if (!item) continue;
        if (!item->toFind) {
            if (!item->IsVisible() || !item->isBlocking) continue;
            if (item->GetAlphaAt(at) <= kHogItemHitAlpha) continue;
            if (decoy) *decoy = true;
            return int(i);
        }
        if (!findable(*item)) continue;
        if (item->GetAlphaAt(at) > kHogItemHitAlpha || ShapeCellAt(*item, at) == ObjectShape::kHole) return int(i);
    }
    // Nothing there: a press just beside an object, within its margin,
    // still finds it (thin parts such as a key's shaft).
    for (size_t i = sceneItems.size(); i-- > 0;) {
        const HOGItem* item = sceneItems[i].get();
        if (item && findable(*item) && ShapeCellAt(*item, at) == ObjectShape::kMargin) return int(i);
    }
    return -1;
}

void MinGameScript::OnSceneItemFound(int index) {
    if (index < 0 || size_t(index) >= sceneItems.size() || !sceneItems[size_t(index)]) return;
    HOGItem& item = *sceneItems[size_t(index)];
    const bool plain = !item.isCoin && !item.isJewel;

    if (toolTipsEnabled && !tutorialTipBusy && hogTips && hogTips->index == 0 && plain) hogTips->index = 1;
    wrongClicks = 0;
    if (tutorialTipBusy && tutorialTipShown && !tipSuppressed && tipItem.Get() == &item) {
        tutorialTipShown = false;
        tipItem.Set(nullptr);
        tipVisible = false;
        tutorialTipBusy = false;
        HideToolTip();
        if (advTipShowing) RevealAdventureItemAfterTip();
    }

    const ts::Point sparkleAt(item.position.x + item.centre.x - 90, item.position.y + item.centre.y - 108);
    if (item.isCoin) {
        if (!tutorialTipBusy && toolTipsEnabled && hogTips && !hogTips->flags[kPressCoinsTipFlag] && !tipSuppressed &&
            hogTips->tips.size() > kHogCoinTip) {
            ShowFindTip(hogTips->tips[kHogCoinTip], item);
            hogTips->flags[kPressCoinsTipFlag] = true;
        }
        HogPlayEffect<myCycler>(*this, AddEffectActor(L"coin_sparkle", kHogSparklePriority, sparkleAt), kHogSparkleMs);
        searchScreenScore += kHogCoinScore;
        AddScore(kHogCoinScore);
        coins = std::max(coins, 0) + 1;
        if (coins <= kHogMaxFlyingCoins) {
            const int slot = (coins - 1) % 3 + 1;
            const ts::Point to = kHogCoinSlots[slot - 1];
            Actor* coin = AddEffectActor(L"options_sliderIndicator", kHogFlightPriority, item.position);
            coin->AddModifier(new MyCoinMoveTo(kHogFlightMs, this, to, to, slot), static_cast<TimeShift*>(nullptr));
            SendGameSound("Fly_to");
        }
        SendGameSound("Coin_earned");
    } else if (item.isJewel) {
        if (toolTipsEnabled && hogTips && !hogTips->flags[kHogJewelTipFlag] && hogTips->tips.size() > kHogJewelTip) {
            ShowFindTip(hogTips->tips[kHogJewelTip], item);
            hogTips->flags[kHogJewelTipFlag] = true;
        }
        HogPlayEffect<myCycler>(*this, AddEffectActor(L"jewel_sparkle", kHogSparklePriority, sparkleAt), kHogSparkleMs);
        Actor* jewel = AddEffectActor(L"jewel_particle", kHogFlightPriority, item.position);
        jewel->AddModifier(new MyJewelMoveTo(kHogFlightMs, this, kHogJewelCounter, kHogJewelCounter),
                           static_cast<TimeShift*>(nullptr));
        SendGameSound("Fly_to");
        SendGameSound("Jewel_Earned");
    } else {
        HogPlayEffect<myCycler>(*this, AddEffectActor(L"item_sparkle", kHogSparklePriority, sparkleAt), kHogSparkleMs);
        searchScreenScore += kHogItemScore;
        AddScore(kHogItemScore);
        itemsLeft -= 1;
        SendGameSound("Item_Discovered");
        SendGameSound("Item_crossed_off_list");
        if (inventoryTab == 2) {
            inventoryTab = 1;
            ShowInventory();
        }
    }

    // The common tail.
    if (item.isJewel) item.found = true;
    if (item.isCoin) {
        item.SetVisible(false);
        item.collected = true;
        item.found = true;
    } else if (item.isJewel) {
        item.AddModifier(new Fader(kHogJewelFadeMs, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
        item.collected = true;
        item.found = true;
    } else {
        // The pulse's end marks the item found and carries the find on.
        item.collected = true;
        item.SetPriority(kHogFoundPriority);
        item.AddModifier(new MyScaler(kHogFoundPulseMs, 1, 1.25, 1.25, 1, index, MakeFoundPulseSteps(), this),
                         static_cast<TimeShift*>(nullptr));
    }
    if (std::find(advItemNames.begin(), advItemNames.end(), item.image) != advItemNames.end()) sceneInputLocked = true;
    CrossOffSearchListLine(index);

    if (IsSearchDone()) {
        levelCompleteShown = true;
        if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:disableButtons", L"");
        RefreshHintButton(true);
        ShowInventory();
    }
}

bool MinGameScript::IsSearchDone() const {
    for (const std::unique_ptr<HOGItem>& item : sceneItems)
        if (item && item->toFind && !item->isCoin && !item->isJewel && !item->found && !item->collected) return false;
    if (IsPieceOpen()) return false;
    return !advTargetActive || advItemFinished;
}

void MinGameScript::OnIncorrectClick() {
    if (tutorialTipBusy) return;
    SendGameSound("Incorrect_Click");
    if (!tipSuppressed) wrongClicks += 1;
    if (wrongClicks < kHogClicksPerPenalty) return;

    timePenaltyTaken = true;
    SendGameSound("Time_Loss");
    if (freezeActive) {
        // A frozen clock loses freeze time only; running out of it thaws.
        if (freezeTimeRemaining > 0) {
            freezeTimeRemaining -= kHogPenaltyMs;
            if (freezeTimeRemaining < 0) {
                freezeTimeRemaining = 0;
                SendGameSound("Reverse_Freezing");
                StartClockMelt();
                if (freezeButton) freezeButton->SetEnabled(false);
            }
        }
    } else {
        timeLeft = std::max(0, timeLeft - kHogPenaltyMs);
        ShowClockTime();
    }
    Actor* effect = AddEffectActor(L"timer_sfx", kHogPenaltyEffectPriority, kHogPenaltyEffectAt);
    HogPlayEffect<myCycler>(*this, effect, kHogPenaltyEffectMs);
    timeLossEffect.Set(effect);
    wrongClicks = 0;

    if (timerTip && !timerTip->shown && !tutorialTipBusy && toolTipsEnabled && !tipSuppressed) {
        tipVisible = true;
        timerTip->shown = true;
        LayoutToolTip(*timerTip);
        ShowToolTip(true, true, true, true, true, true);
    }
}

MinGameScript::TipPlace MinGameScript::FindTipPlace(const ts::Point& start, int backWidth, int backHeight,
                                                    const ts::Point& itemAt, int itemWidth, int itemHeight) {
    const auto acceptable = [&](const ts::Point& p) {
        return kHogTipAreaLeft < p.x && p.x + backWidth < kHogTipAreaRight && kHogTipAreaTop < p.y &&
               p.y + backHeight < kHogTipAreaBottom &&
               !RectanglesOverlap(p.x, p.y, backWidth, backHeight, itemAt.x, itemAt.y, itemWidth, itemHeight);
    };
    TipPlace place{start, true, 0};
    float stepX = 1.0f;
    float stepY = 1.0f;
    bool toggle = false;
    while (!acceptable(place.at)) {
        if (place.steps >= kHogTipPlacementSteps) {
            place.fits = false;
            break;
        }
        place.at = ts::Point(int(float(place.at.x) + stepX), int(float(place.at.y) + stepY));
        if (toggle)
            stepX *= -1.1f;
        else
            stepY *= -1.1f;
        toggle = !toggle;
        ++place.steps;
    }
    return place;
}

void MinGameScript::ShowFindTip(const ToolTipRecord& tip, const HOGItem& item) {
    LayoutToolTip(tip);
    Actor* back = toolTipBack.get();
    if (!back) return;
    const int w = back->GetWidth();
    const int h = back->GetHeight();
    const ts::Point start(item.position.x - w / 2, item.position.y - h / 2);
    back->SetPosition(start);
    const ts::Point p = FindTipPlace(start, w, h, item.position, item.GetWidth(), item.GetHeight()).at;
    back->SetPosition(p);
    if (toolTipPart5) toolTipPart5->SetPosition(p + ts::Point(178, 86));
    if (toolTipPart3) toolTipPart3->SetPosition(p + ts::Point(12, 10));
    if (toolTipPart6) toolTipPart6->SetPosition(p + ts::Point(85, 91));
    if (toolTipPart4) toolTipPart4->SetPosition(p + ts::Point(12, 92));
    if (toolTipPart2) toolTipPart2->SetVisible(false);
    ShowToolTip(true, false, true, true, true, true);
}
