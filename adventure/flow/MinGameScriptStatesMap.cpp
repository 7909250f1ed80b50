// Entering the world map, its sequences and the level change: State::kMap
// builds the map (MinGameScriptMapScreen.cpp); State::kSunstoneFlies to
// State::kIntroEnd, State::kLevelReady and State::kLevelChange are the timed
// sequences and the level change (MinGameScriptMapSequences.cpp).
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterMapState(int state) {
    if (state == State::kMap) EnterMapScreen();
    else EnterMapSequenceState(state);
}
