// The state-entry dispatch: each state of 100 to 216 belongs to one topic
// file's entry function; the waiting states have no entry actions.
#include "adventure/flow/MinGameScript.h"

namespace {

enum class StateOwner { kNone, kMenus, kOptions, kMovies, kJournalTallyShop, kMap, kBoard, kSearchScene, kSceneOutcome };

StateOwner OwnerOfState(int state) {
    switch (state) {
    // Waiting states: other code requests them and waits.
    case 103: case 104: case 109: case 121: case 188: case 207:
        return StateOwner::kNone;
    case 106: case 168: case 169: case 197: case 210: case 211:
        return StateOwner::kMovies;
    case 120: case 212:
        return StateOwner::kOptions;
    case 164: case 165: case 166: case 167: case 170: case 171: case 172: case 205: case 206:
        return StateOwner::kJournalTallyShop;
    case 208: case 209:
        return StateOwner::kMap;
    case 184: case 185: case 186:
        return StateOwner::kBoard;
    case 149: case 150: case 152: case 153: case 154: case 155: case 156:
    case 173: case 174: case 198:
        return StateOwner::kSearchScene;
    case 151: case 157: case 187:
        return StateOwner::kSceneOutcome;
    default:
        break;
    }
    if ((state >= 100 && state <= 119) || (state >= 213 && state <= 216)) return StateOwner::kMenus;
    if (state >= 122 && state <= 135) return StateOwner::kOptions;
    if (state >= 136 && state <= 148) return StateOwner::kMap;
    if (state >= 158 && state <= 163) return StateOwner::kSearchScene;
    if (state >= 175 && state <= 183) return StateOwner::kSceneOutcome;
    if (state >= 189 && state <= 196) return StateOwner::kBoard;
    if (state >= 199 && state <= 204) return StateOwner::kSceneOutcome;
    return StateOwner::kNone;
}

}  // namespace

void MinGameScript::EnterState() {
    const int state = GetState();
    if (state < 100 || state > 216) return;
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
}
