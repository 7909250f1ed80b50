// The clicks of the search scenes: the hidden-object scene's buttons (state
// State::kSearchScene: menu, map, journal, hint, freeze time, held object),
// the scrolling scene's result dialog (State::kScrollingResult: OK, retry) and
// the scrolling scene itself (State::kScrollingScreen: journal, map, menu and
// the start dialog's start).
#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"

namespace {

// This equals kBlackFadeMs, so State::kScrollingRetry is entered as the black overlay reaches full
// opacity. Shorten it alone and the state changes while the old ride still shows through.
constexpr int kScrollingRetryDelayMs = 600;

constexpr int kDialogTitleFadeMs = 500;
constexpr int kDialogPartFadeMs = 200;
constexpr int kBlackFadeMs = 600;
// The jewels of a scrolling scene fly from the dialog to the jewel counter.
constexpr int kJewelTokenPriority = 39000;
constexpr int kJewelTokenMs = 600;
// The count of finds at which the jewel token starts further right: 20 found starts it at x 380, 7
// found at x 320, both at y 420.
constexpr int kAllFoundCount = 20;
constexpr ts::Point kJewelTokenFromAllFound{380, 420};
constexpr ts::Point kJewelTokenFrom{320, 420};
constexpr ts::Point kJewelTokenTo{69, 435};

// Fades to alpha 0 and skips a null item, so callers can pass dialog parts that may not exist. The
// cast names the TimeShift overload, as AddModifier also takes a curve name such as L"accelerate".
void FadeOut(Item* item, int ms) {
    if (item) item->AddModifier(new Fader(ms, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
}

void SetShown(Item* item, bool shown) {
    if (item) item->SetVisible(shown);
}

// The scrolling scene's start or result dialog closes: its buttons off,
// its parts faded out.
void CloseScrollingDialog(MinGameScript& game) {
    // The buttons are disabled before the fades start, because they stay on screen for another 200
    // ms. dialogItem6 is both the OK button and one of the faded parts.
    if (Item* ok = game.dialogItem6.Get()) ok->SetEnabled(false);
    if (Item* retry = game.dialogRetryButton.Get()) retry->SetEnabled(false);
    // The dim goes at once: the ride behind is played on.
    if (Item* dim = game.dialogDim.Get()) dim->SetVisible(false);
    FadeOut(game.dialogItem3.Get(), kDialogTitleFadeMs);
    for (Item* part : {game.dialogItem1.Get(), game.dialogItem2.Get(), game.dialogItem4.Get(), game.dialogItem6.Get(),
                       game.dialogRetryButton.Get()})
        FadeOut(part, kDialogPartFadeMs);
}

}  // namespace

void MinGameScript::ClickSearchSceneBlock(int state, int clickId) {
    if (state == State::kSearchScene) {
        if (!IsSceneInPlay() || sceneInputLocked || logoAnimating) return;
        switch (clickId) {
            case ClickId::kMenu:
                // Flights under way are stopped, hidden and detached, but their entries stay in
                // the vector, so the loop never changes the container it walks.
                for (const std::unique_ptr<Item>& flight : flights) {
                    if (!flight) continue;
                    flight->StopModifiers();
                    flight->SetVisible(false);
                    if (sceneNode && flight->GetParent() == sceneNode.get()) sceneNode->RemoveChild(flight.get());
                }
                // Must come before the pause: it cuts the coin animations short and brings the
                // hint count and the coin icons up to date with coins.
                SettleSceneCoins();
                stateBeforePause = State::kSearchScene;
                SetState(State::kPauseMenu, 0);
                break;
            case ClickId::kMap:
            case ClickId::kJournal:
                SettleSceneCoins();
                selectedMapLocation = -1;
                StartClockMelt();
                // The map click goes through the same judgement state that CompleteSearchScene
                // sets after a win, while the journal has a state of its own.
                SetState(clickId == ClickId::kMap ? State::kSceneJudgement : State::kSceneToJournal, 0);
                break;
            case ClickId::kHint: {
                if (levelCompleteShown || levelComplete) break;
                bool hintable = false;
                // A hint needs a target: an item still to find that is no coin or jewel and is
                // neither collected nor found, or this location's open dragonfly piece. With every
                // item collected but the piece open, a hint still works.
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
                // Leaving here, before UseHint and the decrement, means a click with nothing to
                // point at costs no hint.
                if (!hintable) break;
                UseHint();
                hints -= 1;
                RefreshHintButton(true);
                break;
            }
            case ClickId::kFreezeClock:
                ToggleFreezeTime();
                break;
            case ClickId::kHeldObject:
                // Only the showing of the object is toggled. heldObjectId keeps its value, unlike
                // in ClickInventoryEntry, where putting the object down sets it to -1. Pointer and
                // held object are never both shown.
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

    if (state == State::kScrollingResult) {
        if (clickId != ClickId::kScrollingOk && clickId != ClickId::kScrollingRetry) return;
        CloseScrollingDialog(*this);
        if (clickId == ClickId::kScrollingRetry) {
            if (Actor* black = blackOverlay.get()) {
                black->SetVisible(true);
                // Starts from transparent, so that the fader has the whole way to 255 to run.
                black->SetAlpha(0);
                black->AddModifier(new Fader(kBlackFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
            }
            SetState(State::kScrollingRetry, kScrollingRetryDelayMs);
            return;
        }
        // Without a find there is no jewel to fly, so the scene is done at once. Otherwise no
        // state is set here, and the token's move is given the script instead.
        if (scrollingFound < 1) {
            SetState(State::kScrollingDone, 0);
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
        // The token was made with a bare new, and this call hands it over; nothing else here keeps
        // or deletes it.
        AppendFlight(token);
        return;
    }

    if (state == State::kScrollingScreen) {
        switch (clickId) {
            case ClickId::kJournal:
                arrivedFromScrolling = false;
                SetState(State::kScrollingToJournal, 0);
                break;
            case ClickId::kMap:
                arrivedFromScrolling = false;
                SetState(State::kScrollingToMap, 0);
                break;
            case ClickId::kMenu:
                // The ride runs on its own clock, which has to stop or the ride would go on behind
                // the pause menu. OnDeactivate pauses it the same way.
                scrollingScreenScriptItem.SetClockPaused(true);
                stateBeforePause = State::kScrollingScreen;
                SetState(State::kPauseMenu, 0);
                break;
            case ClickId::kScrollingStart:
                CloseScrollingDialog(*this);
                scrollDialogOpen = false;
                StartScrollingLayers();
                // This flag is shared with the board, where OnDeactivate reads it as play having
                // ended, so a new ride starts with it cleared.
                loseShown = false;
                break;
            default:
                break;
        }
    }
}

// Ends the coin animations by hand and settles what they were showing. Three coins buy one hint:
// coins 3 and hints 2 become coins 0 and hints 3, with both icons hidden. Two coins show both
// icons, one coin shows the first, and zero leaves the icons untouched. OnDeactivate repeats these
// steps inline, so change both together.
void MinGameScript::SettleSceneCoins() {
    for (Actor* coin : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
        if (!coin) continue;
        coin->StopModifiers();
        coin->SetVisible(false);
    }
    if (coins >= 3) {
        // Only a 0 is raised to 1, so an award that already holds another value is not
        // overwritten.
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
    // With no freeze time left the click does nothing, whichever way the switch stands.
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
