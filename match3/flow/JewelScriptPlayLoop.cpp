// JewelScript: the round's play, states 135 to 153.
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
using S = JewelState;
}  // namespace

bool JewelScript::DoPlayStep(int state) {
  switch (state) {
    case S::kRivalSetUp:
    case S::kPlayerAvatarSetUp:
      // Reached only when no versus set-up took the state: the round goes
      // on to its board picture.
      ChangeState(S::kBoardImage);
      return true;
    default:
      return false;
  }
}

void JewelScript::OnBonusCounterReady(int) {}
void JewelScript::OnBonusPointsCounted(int) {}
