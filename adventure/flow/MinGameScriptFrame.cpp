// The game-flow object's frame: a state change ends the frame, then the web
// page's time-out, the clock's flip digits, the search scene's and the
// board's per-frame rules and, last, the delayed request (entered the frame
// after it fires).  Main thread only.
#include <algorithm>
#include <cwchar>

#include "adventure/app/KX3WrapperItem.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/NameEntryMessage.h"
#include "adventure/flow/PlayTime.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/ResAnim.h"
#include "scene/Scaler.h"
#include "shell/ApplicationWin32.h"

namespace {

constexpr int kDigitRollStepMs = 67;
// The whole seconds from which the clock ticks.
constexpr int kTickFromSeconds = 15;
// The limits of the four digit strips and the cel each starts over at.
constexpr int kDigitLimit[4] = {55, 50, 55, 50};
constexpr int kDigitRestart[4] = {25, 0, 25, 0};
// The out-of-time banners: a search scene's, and a board's.
constexpr const wchar_t* kOutOfTimeBanner = L"KX_text_out_of_time";
constexpr const wchar_t* kBoardOutOfTimeBanner = L"KX_text_out_of_time_board";
// Where each banner's middle stands.
constexpr ts::Point kOutOfTimeMiddle(300, 475);
constexpr ts::Point kBoardOutOfTimeMiddle(400, 300);

// Milliseconds of one play of the actor's animation (0 without one).
int FrameTimeOf(const Actor* actor) { return PlayOnceDuration(actor); }

void MoveActor(Actor* actor, int duration, const ts::Point& to) {
    if (actor) actor->AddModifier(new MoveTo(duration, std::wstring(), to), static_cast<TimeShift*>(nullptr));
}
void FadeActor(Actor* actor, int duration, int alpha, const wchar_t* shift = nullptr) {
    if (!actor) return;
    if (shift)
        actor->AddModifier(new Fader(duration, std::wstring(), alpha, 1, 1), shift);
    else
        actor->AddModifier(new Fader(duration, std::wstring(), alpha, 1, 1), static_cast<TimeShift*>(nullptr));
}
void ScaleActor(Actor* actor, int duration, double scale) {
    if (actor)
        actor->AddModifier(new Scaler(duration, std::wstring(), 1, scale, scale, 1), static_cast<TimeShift*>(nullptr));
}
void AnimateOnce(Actor* actor) {
    if (actor && actor->GetAnim())
        actor->AddModifier(new Cycler(FrameTimeOf(actor), std::wstring(), 1, 1, std::wstring()),
                           static_cast<TimeShift*>(nullptr));
}
Actor* AsActor(const ItemLink& link) { return dynamic_cast<Actor*>(link.Get()); }

// The pause menu and the screens it opens over the paused game.
bool IsPauseMenuState(int state) {
    return state == State::kPauseMenu || state == State::kOptionsFromPause || state == State::kHelpFromPause;
}

}  // namespace

void MinGameScript::Update() {
    ReleaseReplacedWebListener();
    // A cue or child handler may delete the script during the children's
    // update: the watch sees it and nothing of it is touched after.
    bool gone = false;
    bool* outerFlag = destroyedFlag_;
    destroyedFlag_ = &gone;
    Item::Update();
    if (gone) {
        if (outerFlag) *outerFlag = true;
        return;
    }
    destroyedFlag_ = outerFlag;

    // A requested state is entered now and ends the frame; lastFrameTime
    // keeps its value so the next frame's elapsed time covers the change.
    if (changePending_) {
        currentState_ = nextState_;
        changePending_ = false;
        EnterState();
        return;
    }
    ShowPendingNotice();

    const int now = DelayClock();
    RetryHeldSaves(now);
    UpdateBoardNotice(now);
    UpdateNameEntryRuleNote(*this, now);
    if (GetHtmlActor() && !surveyPageLoaded_) {
        pageLoadTimeLeft -= now - pageLoadLastTime;
        if (pageLoadTimeLeft <= 0) {
            surveyPageLoaded_ = true;
            pageLoaded_ = false;
        }
        pageLoadLastTime = now;
    }

    if (hudReady == 15) {
        UpdateItemNameLabel();
        UpdateDigitRoll(now - lastFrameTime);
    }

    const int state = currentState_;
    // Paused because the window lost the focus, the game holds its picture:
    // the pause screen's mist and leaves move for nobody, and the window is
    // drawn again only when it is uncovered or has the focus back.
    if (ts::ApplicationWin32* app = ts::ApplicationWin32::GetExisting())
        app->GetDisplayDX().SetHeldInBackground(pausedByDeactivation && IsPauseMenuState(state));
    UpdateSearchSceneEffects(now);
    if (state == State::kScrollingScreen) UpdateScrollingScene(now);
    UpdateMapJournalTally(now);
    if (state == State::kSearchScene || state == State::kBoardPlay) {
        UpdateSceneFrame(now);
    } else if (state == State::kScrollingScreen || (state >= State::kMap && state <= State::kSunstoneSequenceEnd)) {
        lastFrameTime = now;
    }
    // State::kJournal stores the time only while its page timer runs,
    // State::kScoreTally never; the other states keep the old value.

    // The paused screen's delayed requests (the board's reports among
    // them) wait while the pause menu, or the options or help opened from
    // it, stands over it: entered now they would take the pause menu's
    // clicks away.  They come due once the screen runs again.
    if (delayDeadline_ > 0 && IsPauseMenuState(state)) delayDeadline_ += now - delayTestClock;
    delayTestClock = now;
    if (delayDeadline_ > 0 && now >= delayDeadline_) {
        delayDeadline_ = 0;
        SetState(delayedState_, 0);
        delayedState_ = -1;
    }
}

void MinGameScript::UpdateSceneFrame(int now) {
    const int elapsed = now - lastFrameTime;
    if (!loseShown && !pausedByDeactivation && !logoAnimating) {
        UpdateAdventureItemCues(elapsed);
        if (inventoryScrolling) {
            UpdateInventoryScroll(elapsed);
        } else if (pieceFromAdvItem) {
            if (pieceStep > 0) UpdatePieceSequence(elapsed);
        } else if (pieceStep > 0) {
            UpdatePieceSequence(elapsed);
        } else if (advFoundStep > 0) {
            UpdateInventoryReveal(elapsed);
        } else {
            // The tips, the adventure object's glitter and the dragonfly
            // come with the scene's effects.
            UpdateSceneItemNameLabel();
            UpdateLevelClock(elapsed);
        }
    }
    lastFrameTime = now;
}

// The two cues of the adventure item carry its sequences on: the item's
// arrival in the inventory (its fade's end, after a short delay) starts the
// reveal with the "found an adventure item" tip, and the end of the target's
// animation starts the shard's flight from the target.  Each sequence's end
// gives the scene back to the player.
void MinGameScript::UpdateAdventureItemCues(int elapsed) {
    if (advItemArrived) {
        advItemArrivalDelay -= elapsed;
        if (advItemArrivalDelay <= 0) {
            advItemArrived = 0;
            advItemArrivalDelay = 0;
            advFoundStep = 1;
            advFoundTimer = 1;
        }
    }
    if (advItemTimerRunning && pieceStep <= 0) {
        advItemTimerRunning = false;
        advItemTimerElapsed = 0;
        pieceFromAdvItem = true;
        pieceStep = 1;
        pieceTimer = 1;
    }
}

void MinGameScript::UpdateLevelClock(int frameMs) {
    const int elapsed = playtime::OfFrame(frameMs);
    const int state = currentState_;
    if (freezeActive) {
        if (freezeTimeRemaining > 0) {
            freezeTimeRemaining -= elapsed;
        } else {
            SendGameSound("Reverse_Freezing");
            freezeTimeRemaining = 0;
            StartClockMelt();
            if (freezeButton) freezeButton->SetEnabled(false);
        }
    } else if ((state == State::kSearchScene && !levelComplete && !tipVisible) ||
               (state == State::kBoardPlay && !exitDialogOpen)) {
        timeLeft -= elapsed;
    }

    if (state == State::kBoardPlay && !boardOutcomeA && timeLeft <= 0) {
        timeLeft = 0;
        // The board is asked once to leave at its next turn; its answer
        // (carried out, or refused because the board is already won) lets
        // the clock run out or ends play.
        if (!boardOutcomeB) {
            boardOutcomeB = true;
            if (KX3WrapperItem* host = GetBoardHost()) host->SendLeaveOnTimeout();
        }
    }

    secondsLeft = timeLeft / 1000;
    if (secondsLeft <= kTickFromSeconds && secondsLeft != lastTickSecond) {
        lastTickSecond = secondsLeft;
        SendGameSound("Clock_Ticking");
    }

    if (timeLeft < -1000 && !loseShown) RunOutOfTime();

    if (timeLeft / 1000 != clockLastSecond && timeLeft % 1000 <= 268 && timeLeft >= 0) {
        clockLastSecond = timeLeft / 1000;
        const int seconds = timeLeft / 1000 % 60;
        wchar_t text[32];
        std::swprintf(text, sizeof text / sizeof text[0], L"%d%d%d%d", timeLeft / 600000, timeLeft / 60000 % 10,
                      seconds / 10, seconds % 10);
        clockText2 = text;
        for (size_t i = 0; i < 4; ++i) {
            const wchar_t was = i < clockText1.size() ? clockText1[i] : L'\0';
            const wchar_t is = i < clockText2.size() ? clockText2[i] : L'\0';
            if (was != is) clockDigitRolling[i] = true;
        }
        clockRollTimer = kDigitRollStepMs;
        clockText1 = clockText2;
    }
}

void MinGameScript::UpdateDigitRoll(int elapsed) {
    clockRollTimer -= elapsed;
    if (clockRollTimer > 0) return;
    clockRollTimer = kDigitRollStepMs;
    Actor* digits[4] = {clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get()};
    const int s = timeLeft / 1000;
    const int values[4] = {(s / 60) / 10, (s / 60) % 10, (s % 60) / 10, ((s + 1) % 60) % 10};
    for (int i = 0; i < 4; ++i) {
        if (!clockDigitRolling[i] || !digits[i]) continue;
        const int next = digits[i]->GetCel() + 1;
        if (next >= kDigitLimit[i]) {
            clockDigitRolling[i] = false;
            digits[i]->SetCel(kDigitRestart[i]);
            continue;
        }
        digits[i]->SetCel(next);
        if (next % 5 == 0) {
            clockDigitRolling[i] = false;
            digits[i]->SetCel(5 * (10 - values[i]));
        }
    }
}

void MinGameScript::RunOutOfTime() {
    SendGameSound("Lose_Sting");
    timeLeft = -1000;
    loseShown = true;
    outOfTime = true;
    if (!outOfTimeText) {
        outOfTimeText = std::make_unique<Actor>();
        outOfTimeText->SetPriority(15000);
    }
    // A board's banner also says what comes next: the board is dealt again
    // (its points go back); a search scene's says only that time is up.
    outOfTimeText->SetAnimByName(currentState_ == State::kBoardPlay ? kBoardOutOfTimeBanner : kOutOfTimeBanner, -1,
                                 -1);
    // A search scene's banner stands low in the scene; a board's in the
    // middle of the screen, over the board it speaks of, whichever way the
    // round lays its board out.
    const ts::Point middle = currentState_ == State::kBoardPlay ? kBoardOutOfTimeMiddle : kOutOfTimeMiddle;
    outOfTimeText->SetPosition(
        ts::Point(middle.x - outOfTimeText->GetWidth() / 2, middle.y - outOfTimeText->GetHeight() / 2));
    Actor* banner = outOfTimeText.get();
    if (sceneNode && banner->GetParent() != sceneNode.get()) sceneNode->AddChild(banner);
    banner->SetAlpha(0);
    banner->AddModifier(new Fader(400, std::wstring(), 255, 1, 1), L"accelerate");
    banner->SetScale(0.2);
    banner->AddModifier(new Scaler(1000, std::wstring(), 1, 1.0, 1.0, 1), L"overshoot");
    for (Actor* coin : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
        if (!coin) continue;
        coin->StopModifiers();
        coin->SetVisible(false);
    }
    advFoundStep = -1;
    advFoundTimer = -1;
    selectedMapLocation = -1;
    if (currentState_ == State::kBoardPlay) {
        // The board's last reports (its leaving) are not heard: the
        // restart sends it again.
        if (KX3WrapperItem* host = GetBoardHost()) host->closing = true;
        exitDialogOpen = false;
        for (Item* item : {static_cast<Item*>(exitDialog.get()), static_cast<Item*>(exitYesButton.get()),
                           static_cast<Item*>(exitNoButton.get()), static_cast<Item*>(exitDialogText.get())}) {
            if (!item) continue;
            item->SetVisible(false);
            item->SetEnabled(false);
        }
        SetState(State::kBoardTimeOutRestart, 3500);
    } else {
        SetState(State::kSceneTimeOut, 2500);
    }
}

void MinGameScript::UpdatePieceSequence(int elapsed) {
    pieceTimer -= elapsed;
    if (pieceTimer <= 0) {
        pieceStep += 1;
        pieceTimer = -1;
    }
    if (pieceStep < 2 || pieceStep > 18 || pieceStep % 2 != 0) return;

    Actor* fly = AsActor(pieceFlyActor);
    Actor* glow = AsActor(pieceGlowActor);
    Actor* source = pieceFromAdvItem ? nullptr : PieceSource();
    const bool fromScene = !pieceFromAdvItem;
    switch (pieceStep) {
    case 2:
        if (fromScene && source) {
            MoveActor(source, 2010, ts::Point(360, 160));
            ScaleActor(source, 2010, 1.5);
            source->SetPriority(31000);
        }
        if (fly) {
            fly->SetVisible(true);
            fly->SetAlpha(0);
            if (fromScene)
                fly->SetPosition(source ? source->GetPosition() + ts::Point(5, 87) : ts::Point(5, 87));
            else
                fly->SetPosition(pieceStartPoint + pieceStartOffset);
            MoveActor(fly, 2010, ts::Point(420, 231));
            FadeActor(fly, 200, 255);
            AnimateOnce(fly);
        }
        SendGameSound("Fly_to");
        // A shard scores nothing: the note says so while it flies.
        ShowPieceNote();
        pieceTimer = FrameTimeOf(fly) - 804;
        break;
    case 4:
        SendGameSound("Stop Sfx");
        SendGameSound("Hint_Used");
        if (glow) {
            glow->SetVisible(true);
            glow->SetAlpha(0);
            glow->SetPosition(ts::Point(300 - glow->GetWidth() / 2, 475 - glow->GetHeight() / 2));
            FadeActor(glow, 500, 255);
        }
        pieceTimer = 268;
        break;
    case 6:
        AnimateOnce(glow);
        pieceTimer = 536;
        break;
    case 8:
        if (fromScene) MoveActor(source, 938, ts::Point(500, -200));
        inventoryTab = 0;
        ShowInventory();
        pieceTimer = 1072;
        break;
    case 10:
        FadeActor(glow, 350, 0);
        if (!fromScene) SendGameSound("Stop Sfx");
        pieceTimer = 400;
        break;
    case 12:
        if (!fromScene) SendGameSound("Fly_to");
        MoveActor(fly, 1200, ts::Point(20, 270));
        ScaleActor(fly, 1200, 0.6);
        pieceTimer = 1190;
        break;
    case 14:
        FadeActor(fly, 800, 0, L"accelerate");
        if (glow) {
            FadeActor(glow, 150, 255);
            glow->SetCel(0);
            glow->SetScale(0.5);
            glow->SetPosition(ts::Point(-155, 110));
        }
        if (fromScene && source) {
            source->SetCel(0);
            source->SetVisible(false);
            source->SetScale(1.0);
        }
        pieceTimer = 450;
        break;
    case 16:
        FadeActor(glow, 150, 0);
        numShards = numShards + 1 > shardsTotal ? shardsTotal : numShards + 1;
        ShowShardsTab();
        pieceTimer = 550;
        break;
    case 18:
        if (fly) fly->SetScale(1.0);
        if (glow) glow->SetScale(1.0);
        HidePieceNote();
        pieceStep = -1;
        if (fromScene) {
            for (auto& record : levelItems)
                if (record && record->locationId == locationId) record->dragonFlyFound = true;
        } else {
            pieceFromAdvItem = false;
            advItemFinished = true;
        }
        sceneInputLocked = false;
        TestSceneEnd(true);
        ShowInventory();
        return;
    default:
        break;
    }
    pieceStep += 1;
}

void MinGameScript::UpdateInventoryReveal(int elapsed) {
    if (advTipShowing) return;
    advFoundTimer -= elapsed;
    if (advFoundTimer <= 0) {
        advFoundStep += 1;
        advFoundTimer = -1;
    }
    if (advFoundStep == 2) {
        if (toolTipsEnabled && advTips && !advTips->flags[0] && !advTips->tips.empty()) {
            advTips->flags[0] = true;
            advTipShowing = true;
            LayoutToolTip(advTips->tips[0]);
            ShowToolTip(true, true, true, true, true, true);
            advFoundTimer = 1;
        } else {
            inventoryTab = IsAnythingLeftToFind() ? 1 : 2;
            ShowInventory();
            advFoundTimer = 200;
        }
        advFoundStep += 1;
    } else if (advFoundStep == 4) {
        advFoundTimer = -1;
        advFoundStep = -1;
        sceneInputLocked = false;
        TestSceneEnd(false);
    }
}

// ---- The inventory bar and the item-name label -------------------------------

namespace {

// Position of an actor centred on (75, y).
ts::Point SlotPlace(const Actor* actor, int y) {
    return actor ? ts::Point(75 - actor->GetWidth() / 2, y - actor->GetHeight() / 2) : ts::Point(75, y);
}

void FadeScaleMove(Actor* actor, int alpha, double scale, const ts::Point& to) {
    FadeActor(actor, 100, alpha);
    ScaleActor(actor, 100, scale);
    MoveActor(actor, 100, to);
}

}  // namespace

void MinGameScript::UpdateInventoryScroll(int elapsed) {
    inventoryScrollTimer -= elapsed;
    if (inventoryScrollTimer <= 0) {
        inventoryScrollTimer = 110;
        if (inventoryArrowUp && inventoryArrowUp->IsVisible())
            ScrollInventoryOneEntry();
        else
            inventoryScrolling = false;
    }
    const bool upShown = inventoryArrowUp && inventoryArrowUp->IsVisible();
    const bool downShown = inventoryArrowDown && inventoryArrowDown->IsVisible();
    if (!upShown && !downShown) inventoryScrolling = false;
}

void MinGameScript::ScrollInventoryOneEntry() {
    Actor* top = inventorySlot1.get();
    Actor* middle = inventorySlot2.get();
    Actor* bottom = inventorySlot3.get();
    Actor* spare = inventorySlotSpare.get();
    for (Actor* slot : {top, middle, bottom, spare})
        if (slot) slot->StopModifiers();
    inventoryTop -= 1;

    if (spare && bottom) {
        spare->SetAnim(bottom->GetAnim(), -1, -1);
        spare->SetPosition(bottom->GetPosition());
        spare->SetVisible(true);
        spare->SetAlpha(255);
        spare->SetScale(1.0);
        FadeScaleMove(spare, 0, 0.1, SlotPlace(spare, 395));
    }
    if (bottom && middle) {
        bottom->SetAnim(middle->GetAnim(), -1, -1);
        bottom->SetPosition(middle->GetPosition());
        MoveActor(bottom, 100, SlotPlace(bottom, 365));
    }
    if (middle && top) {
        middle->SetAnim(top->GetAnim(), -1, -1);
        middle->SetPosition(top->GetPosition());
        MoveActor(middle, 100, SlotPlace(middle, 325));
    }
    if (top) {
        if (inventoryTop >= 0 && size_t(inventoryTop) < inventory.size() && inventory[size_t(inventoryTop)])
            top->SetAnimByName(inventory[size_t(inventoryTop)]->guiImage, -1, -1);
        top->SetPosition(SlotPlace(top, 255));
        top->SetScale(0.1);
        top->SetAlpha(0);
        FadeScaleMove(top, 255, 1.0, SlotPlace(top, 285));
    }

    if (inventoryArrowUp) inventoryArrowUp->SetVisible(inventoryTop >= 1);
    if (inventoryTop < 1 && inventoryRestorePending) {
        inventoryRestorePending = false;
        if (top) {
            top->StopModifiers();
            top->SetScale(1.0);
            top->SetPosition(SlotPlace(top, 285));
            top->SetAlpha(255);
            top->SetVisible(false);
        }
    }
    if (inventoryArrowDown)
        inventoryArrowDown->SetVisible(size_t(inventoryTop < 0 ? 0 : inventoryTop) + 3 < inventory.size());
}

void MinGameScript::HideItemNameLabel() {
    if (!itemNameLabel) return;
    itemNameLabel->SetPosition(ts::Point(-400, -400));
    itemNameLabel->SetText(L"");
}

void MinGameScript::PlaceItemNameLabel(bool onlyWithTopSlotShown) {
    const ts::Point pointer = ts::GetMousePos();
    const Actor* slots[3] = {inventorySlot1.get(), inventorySlot2.get(), inventorySlot3.get()};
    for (int k = 0; k < 3; ++k) {
        if (!IsActorOpaqueAt(slots[k], pointer)) continue;
        const bool hasEntry = inventoryTop + k >= 0 && size_t(inventoryTop + k) < inventory.size();
        const bool topShown = slots[0] && slots[0]->IsVisible();
        if (hasEntry && (!onlyWithTopSlotShown || topShown) && slots[k]->GetAnim()) {
            itemNameLabel->SetPosition(ts::Point(pointer.x - 20, pointer.y - 20));
            itemNameLabel->SetText(slots[k]->GetAnim()->GetId());
        } else {
            HideItemNameLabel();
        }
        return;
    }
    HideItemNameLabel();
}

void MinGameScript::UpdateItemNameLabel() {
    if (!itemNameLabel) return;
    const int state = currentState_;
    if (state == State::kMap || state == State::kScrollingScreen) {
        if (inventoryTab == 2)
            PlaceItemNameLabel(false);
        else
            HideItemNameLabel();
    } else if (state != State::kSearchScene || inventoryTab != 2) {
        HideItemNameLabel();
    }
}

void MinGameScript::UpdateSceneItemNameLabel() {
    if (!itemNameLabel) return;
    if (inventoryTab != 2 || holdingObject)
        HideItemNameLabel();
    else
        PlaceItemNameLabel(true);
}
