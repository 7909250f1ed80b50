// The clicks of the map, the journal, the jewel board and the pause menu
// (states 136, 164, 186 and 212).
#include "adventure/flow/MinGameScript.h"

void MinGameScript::ClickMapBoardPauseBlock(int /*state*/, int /*clickId*/) {}
