// The clicks of the search scenes: the hidden-object scene's buttons (state
// 156: menu, map, journal, hint, freeze time, held object), the scrolling
// scene's result dialog (155: OK, retry) and the scrolling scene itself
// (154: journal, map, menu and the start dialog's start).
#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"

namespace {

constexpr int kSearchSceneState = 156;
constexpr int kScrollingResultState = 155;
constexpr int kScrollingPlayState = 154;

constexpr int kClickJournal = 2009;
constexpr int kClickMenu = 2010;
constexpr int kClickHint = 2012;
constexpr int kClickStart = 2022;
constexpr int kClickOk = 2030;
constexpr int kClickFreeze = 2050;
constexpr int kClickMap = 2088;
constexpr int kClickHeldObject = 2089;
constexpr int kClickRetry = 2107;

constexpr int kPauseState = 212;
constexpr int kSceneToMapState = 176;
constexpr int kSceneToJournalState = 179;
constexpr int kScrollingToJournalState = 158;
constexpr int kScrollingToMapState = 162;
constexpr int kScrollingDoneState = 163;
constexpr int kScrollingRetryState = 161;
constexpr int kScrollingRetryDelayMs = 600;

constexpr int kDialogTitleFadeMs = 500;
constexpr int kDialogPartFadeMs = 200;
constexpr int kBlackFadeMs = 600;
// The jewels of a scrolling scene fly from the dialog to the jewel counter.
constexpr int kJewelTokenPriority = 39000;
constexpr int kJewelTokenMs = 600;
constexpr int kAllFoundCount = 20;
constexpr ts::Point kJewelTokenFromAllFound{380, 420};
constexpr ts::Point kJewelTokenFrom{320, 420};
constexpr ts::Point kJewelTokenTo{69, 435};

void FadeOut(Item* item, int ms) {
    if (item) item->AddModifier(new Fader(ms, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
}

void SetShown(Item* item, bool shown) {
    if (item) item->SetVisible(shown);
}

// The scrolling scene's start or result dialog closes: its buttons off,
// its parts faded out.
void CloseScrollingDialog(MinGameScript& game) {
    if (Item* ok = game.dialogItem6.Get()) ok->SetEnabled(false);
    if (Item* retry = game.dialogRetryButton.Get()) retry->SetEnabled(false);
    FadeOut(game.dialogItem3.Get(), kDialogTitleFadeMs);
    for (Item* part : {game.dialogItem1.Get(), game.dialogItem2.Get(), game.dialogItem4.Get(), game.dialogItem6.Get(),
                       game.dialogRetryButton.Get()})
        FadeOut(part, kDialogPartFadeMs);
}

}  // namespace

void MinGameScript::ClickSearchSceneBlock(int state, int clickId) {
    if (state == kSearchSceneState) {
        if (!IsSceneInPlay() || sceneInputLocked || logoAnimating) return;
        switch (clickId) {
            case kClickMenu:
                for (const std::unique_ptr<Item>& flight : flights) {
                    if (!flight) continue;
                    flight->StopModifiers();
                    flight->SetVisible(false);
                    if (sceneNode && flight->GetParent() == sceneNode.get()) sceneNode->RemoveChild(flight.get());
                }
                SettleSceneCoins();
                stateBeforePause = kSearchSceneState;
                SetState(kPauseState, 0);
                break;
            case kClickMap:
            case kClickJournal:
                SettleSceneCoins();
                selectedMapLocation = -1;
                StartClockMelt();
                SetState(clickId == kClickMap ? kSceneToMapState : kSceneToJournalState, 0);
                break;
            case kClickHint: {
                if (levelCompleteShown || levelComplete) break;
                bool hintable = false;
                for (const std::unique_ptr<HOGItem>& item : sceneItems) {
                    if (item && item->toFind && !item->isCoin && !item->isJewel && !item->collected && !item->found) {
                        hintable = true;
                        break;
                    }
                }
                for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
                    if (record && record->locationId == locationId && record->hasDragonFly && !record->dragonFlyFound)
                        hintable = true;
                }
                if (!hintable) break;
                UseHint();
                hints -= 1;
                RefreshHintButton(true);
                break;
            }
            case kClickFreeze:
                ToggleFreezeTime();
                break;
            case kClickHeldObject:
                holdingObject = !holdingObject;
                SetShown(heldObjectActor.get(), holdingObject);
                cursor.SetVisible(!holdingObject);
                cursor.SetAlpha(holdingObject ? 0 : 255);
                break;
            default:
                break;
        }
        return;
    }

    if (state == kScrollingResultState) {
        if (clickId != kClickOk && clickId != kClickRetry) return;
        CloseScrollingDialog(*this);
        if (clickId == kClickRetry) {
            if (Actor* black = blackOverlay.get()) {
                black->SetVisible(true);
                black->SetAlpha(0);
                black->AddModifier(new Fader(kBlackFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
            }
            SetState(kScrollingRetryState, kScrollingRetryDelayMs);
            return;
        }
        if (scrollingFound < 1) {
            SetState(kScrollingDoneState, 0);
            return;
        }
        scrollDialogOpen = false;
        auto* token = new Actor;
        if (sceneNode) sceneNode->AddChild(token);
        token->SetPriority(kJewelTokenPriority);
        token->SetPosition(scrollingFound == kAllFoundCount ? kJewelTokenFromAllFound : kJewelTokenFrom);
        token->AddModifier(new MySSMoveTo(kJewelTokenMs, this, kJewelTokenTo, kJewelTokenTo),
                           static_cast<TimeShift*>(nullptr));
        SendGameSound("Fly_to");
        AppendFlight(token);
        return;
    }

    if (state == kScrollingPlayState) {
        switch (clickId) {
            case kClickJournal:
                arrivedFromScrolling = false;
                SetState(kScrollingToJournalState, 0);
                break;
            case kClickMap:
                arrivedFromScrolling = false;
                SetState(kScrollingToMapState, 0);
                break;
            case kClickMenu:
                scrollingScreenScriptItem.SetClockPaused(true);
                stateBeforePause = kScrollingPlayState;
                SetState(kPauseState, 0);
                break;
            case kClickStart:
                CloseScrollingDialog(*this);
                scrollDialogOpen = false;
                StartScrollingLayers();
                loseShown = false;
                break;
            default:
                break;
        }
    }
}

void MinGameScript::SettleSceneCoins() {
    for (Actor* coin : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
        if (!coin) continue;
        coin->StopModifiers();
        coin->SetVisible(false);
    }
    if (coins >= 3) {
        if (awards[kAwardYoureSpecial] == 0) awards[kAwardYoureSpecial] = 1;
        coins -= 3;
        hints += 1;
        RefreshHintButton(true);
        SetShown(coinIcon1.get(), false);
        SetShown(coinIcon2.get(), false);
    } else if (coins == 2) {
        SetShown(coinIcon1.get(), true);
        SetShown(coinIcon2.get(), true);
    } else if (coins == 1) {
        SetShown(coinIcon1.get(), true);
        SetShown(coinIcon2.get(), false);
    }
}

void MinGameScript::ToggleFreezeTime() {
    if (freezeTimeRemaining <= 0) return;
    if (!freezeActive) {
        // Freezing: the switch, the clock and the frame bars ice over.
        StartClockFreeze();
    } else {
        // Thawing: the melt of the three overlays.
        SendGameSound("Reverse_Freezing");
        StartClockMelt();
    }
}
