// Entering a hidden-object scene's outcomes and the ways out of it: the
// judgement, the coin tooltip and flights, the release of the scene, the
// time-out and the level restart, the road to the jewel board, and the
// screen changes between the map, the journal and the main menu.
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"

namespace {

// The states that call FadeCoverIn hand this to SetState with the next state, so it has to stay
// equal to the 600 ms that FadeCoverIn gives its own fader. A shorter time would bring the
// teardown on while the scene still shows through the cover.
constexpr int kSceneOutcomeFadeMs = 600;

// Null is accepted, so callers can pass a member's get() unchecked. The single versions below let
// a caller disable a whole group before it hides any of it.
void OutcomeStateHideDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

void OutcomeStateHide(Item* item) {
    if (item) item->SetVisible(false);
}

void OutcomeStateDisable(Item* item) {
    if (item) item->SetEnabled(false);
}

}  // namespace

// Enters one step of a way out: the case does its work and names the follower through SetState, or
// leaves that to the method it calls. States without a case here are ignored.
void MinGameScript::EnterSceneOutcomeState(int state) {
    switch (state) {
    case State::kSearchSceneStop:
        StopAmbientSounds();
        HideGuiButtons();
        selectedMapLocation = -1;
        SetState(State::kSceneJudgement, kSceneOutcomeFadeMs);
        break;
    case State::kSceneJudgement:
        JudgeSearchScene();
        break;
    case State::kCoinToolTip:
        OfferCoinToolTip();
        break;
    case State::kCoinFlights:
        FlySceneCoins();
        break;
    case State::kSceneTeardown:
        TearDownSearchScene();
        ClearSearchList();
        // The branch is taken after the scene and its list are gone, so both followers start
        // without them.
        SetState(IsLevelComplete() ? State::kEnterBoard : State::kMap, 0);
        break;
    case State::kSceneToJournal:
        // Fading and releasing are two states because the scene must stay in place until the cover
        // hides it.
        FadeCoverIn();
        SetState(State::kSceneToJournalTeardown, kSceneOutcomeFadeMs);
        break;
    case State::kSceneToJournalTeardown:
        TearDownSearchScene();
        ClearSearchList();
        selectedMapLocation = -1;
        SetState(State::kJournal, 0);
        break;
    case State::kSceneTimeOut:
        advFoundStep = -1;
        advFoundTimer = -1;
        // The coins are stopped as well as hidden, so that an unfinished flight does not run on
        // under the fade. The actors stay owned by their members.
        for (Actor* coin : {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()}) {
            if (!coin) continue;
            coin->StopModifiers();
            coin->SetVisible(false);
        }
        FadeCoverIn();
        SetState(State::kSceneTimeOutTeardown, kSceneOutcomeFadeMs);
        break;
    case State::kSceneTimeOutTeardown:
        TearDownSearchScene();
        ClearSearchList();
        SetState(State::kLevelRestart, 50);
        break;
    case State::kLevelRestart:
        RestartLevel();
        break;
    // Unlike the journal and time-out ways, this one starts the fade and releases the scene in the
    // same step; the fade time goes to kEnterBoard instead.
    case State::kSearchSceneToBoard:
        OutcomeStateDisable(freezeButton.get());
        if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsBothActive", L"");
        selectedMapLocation = -1;
        FadeCoverIn();
        TearDownSearchScene();
        ClearSearchList();
        // A second fader joins the first.
        if (blackOverlay)
            blackOverlay->AddModifier(new Fader(kSceneOutcomeFadeMs, std::wstring(), 255, 1, 1),
                                      static_cast<TimeShift*>(nullptr));
        SetState(State::kEnterBoard, kSceneOutcomeFadeMs);
        break;
    case State::kMapToMainMenu:
        StopAmbientSounds();
        HideGuiButtons();
        // TearDownMap is not called on this way, so storedPosition keeps its earlier value.
        HideMapSlots();
        HideInventoryTabs();
        // The map's items only: its reveal actor and screen stay.
        ReleaseMapItems();
        SetState(State::kMainMenuFromMap, 100);
        break;
    case State::kLeaveJournalForMap: {
        HideGuiButtons();
        StopAmbientSounds();
        // Borrowed pointers, listed once because two passes use them: everything is disabled
        // first, then hidden. Nothing is released here.
        Item* hudParts[] = {inventoryBack.get(), freezeButton.get(), clockBack.get(), clockFront.get(),
                            clockDigit1.get(), clockDigit2.get(), clockDigit3.get(), clockDigit4.get(),
                            coinIcon1.get(), coinIcon2.get()};
        for (const std::unique_ptr<Item>& item : journalOwned) OutcomeStateDisable(item.get());
        for (Item* item : hudParts) OutcomeStateDisable(item);
        for (std::unique_ptr<MyButton>& button : hintButtons) OutcomeStateHideDisable(button.get());
        for (const std::unique_ptr<Item>& item : journalOwned) OutcomeStateHide(item.get());
        for (Item* item : hudParts) OutcomeStateHide(item);
        for (Item* tab : {static_cast<Item*>(tabShardsButton.get()), static_cast<Item*>(tabItemsButton.get()),
                          static_cast<Item*>(tabAdventureButton.get())})
            OutcomeStateHide(tab);
        SetState(State::kMap, kSceneOutcomeFadeMs);
        break;
    }
    case State::kMapToJournal:
        FadeCoverIn();
        SetState(State::kMapToJournalStop, kSceneOutcomeFadeMs);
        break;
    case State::kMapToJournalStop:
        StopAmbientSounds();
        HideGuiButtons();
        SetState(State::kMapToJournalTeardown, 0);
        break;
    case State::kMapToJournalTeardown:
        // The map's teardown without the reveal actor and the ambient stop.
        TearDownMap(false);
        SetState(State::kJournal, kSceneOutcomeFadeMs);
        break;
    case State::kMenuToCredits:
        RemoveScreen(mainMenuScriptItem);
        SetState(State::kCredits, kSceneOutcomeFadeMs);
        break;
    // Runs before kMenuToCredits, although its case stands after it.
    case State::kMenuCreditsWait:
        SetState(State::kMenuToCredits, kSceneOutcomeFadeMs);
        break;
    default:
        break;
    }
}
