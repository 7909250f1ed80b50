// The state-entry dispatch: each state of State::kFirst to State::kLast belongs
// to one topic file's entry function; the waiting states have no entry
// actions.
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "scene/KeyFocus.h"
#include "adventure/flow/MinGameScript.h"

namespace {

enum class StateOwner { kNone, kMenus, kOptions, kMovies, kJournalTallyShop, kMap, kBoard, kSearchScene, kSceneOutcome };

StateOwner OwnerOfState(int state) {
    switch (state) {
    // Waiting states: other code requests them and waits.
    case State::kLoadingWaitDone:
    case State::kOpeningScriptDone:
    case State::kIdleAfterMenuBoot:
    case State::kIdleAfterCredits:
    case State::kBoardCompleteWait:
    case State::kIdleAfterShop:
        return StateOwner::kNone;
    case State::kClosingMovie:
    case State::kCredits:
    case State::kLeaveCredits:
    case State::kResponsePage:
    case State::kOpeningMovie:
    case State::kAfterOpeningMovie:
        return StateOwner::kMovies;
    case State::kCreditsClosed:
    case State::kPauseMenu:
        return StateOwner::kOptions;
    case State::kJournal:
    case State::kJournalToMap:
    case State::kJournalToMapTeardown:
    case State::kJournalToMainMenu:
    case State::kScoreTally:
    case State::kLeaveTally:
    case State::kAfterTally:
    case State::kUpgradeShop:
    case State::kLeaveShop:
        return StateOwner::kJournalTallyShop;
    case State::kLevelReady:
    case State::kLevelChange:
        return StateOwner::kMap;
    case State::kEnterBoard:
    case State::kBoardAttempt:
    case State::kBoardPlay:
        return StateOwner::kBoard;
    case State::kMapToSearchScene:
    case State::kMapToSearchSceneStop:
    case State::kMapToScrolling:
    case State::kMapToScrollingStop:
    case State::kScrollingScreen:
    case State::kScrollingResult:
    case State::kSearchScene:
    case State::kMapToSearchSceneTeardown:
    case State::kMapToScrollingTeardown:
    case State::kScrollingRelease:
        return StateOwner::kSearchScene;
    case State::kMapToMainMenu:
    case State::kSearchSceneStop:
    case State::kCoinFlights:
        return StateOwner::kSceneOutcome;
    default:
        break;
    }
    if ((state >= State::kOpening && state <= State::kMainMenuFromJournal) ||
        (state >= State::kQuitBoardToMenu && state <= State::kLoadLevel))
        return StateOwner::kMenus;
    if (state >= State::kOptionsFromPause && state <= State::kExitDeclined) return StateOwner::kOptions;
    if (state >= State::kMap && state <= State::kIntroEnd) return StateOwner::kMap;
    if (state >= State::kScrollingToJournal && state <= State::kScrollingDone) return StateOwner::kSearchScene;
    if (state >= State::kSearchSceneToBoard && state <= State::kLevelRestart) return StateOwner::kSceneOutcome;
    if (state >= State::kRevealStart && state <= State::kBoardTimeOutRestart) return StateOwner::kBoard;
    if (state >= State::kLeaveJournalForMap && state <= State::kMenuCreditsWait) return StateOwner::kSceneOutcome;
    return StateOwner::kNone;
}

}  // namespace

void MinGameScript::EnterState() {
    const int state = GetState();
    ++stateEntries;
    // A new screen, or a new step of one: the keyboard focus starts again
    // from its first button.
    keyanswers::TheKeyFocus().Clear();
    if (state < State::kOpening || state > State::kLoadLevel) return;
    // Each deal of the board starts here: what the purse and the hints hold
    // now is what a deal dealt again gives back to.
    if (state == State::kBoardAttempt) BeginBoardDeal();
    // A resumed board that is not dealt (it could not start) tells nothing
    // later.
    if (state != State::kEnterBoard && state != State::kBoardAttempt) resumedBoardStartsOver = false;
    SaveAtStep(state, false);
    switch (OwnerOfState(state)) {
    case StateOwner::kNone: break;
    case StateOwner::kMenus: EnterMenuState(state); break;
    case StateOwner::kOptions: EnterOptionsState(state); break;
    case StateOwner::kMovies: EnterMovieState(state); break;
    case StateOwner::kJournalTallyShop: EnterJournalTallyShopState(state); break;
    case StateOwner::kMap: EnterMapState(state); break;
    case StateOwner::kBoard: EnterBoardState(state); break;
    case StateOwner::kSearchScene: EnterSearchSceneState(state); break;
    case StateOwner::kSceneOutcome: EnterSceneOutcomeState(state); break;
    }
    SaveAtStep(state, true);
}
