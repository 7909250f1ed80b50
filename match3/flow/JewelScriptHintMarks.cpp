// JewelScript: the marks of a spent hint.  A hint spent on the board (its
// own free-gold button, or the host's hint, which reaches it as the host's
// free-gold button) shows a swap that makes a match: its two items shine
// until the player moves or a few seconds pass.  The items are kept as the
// move hint's are, and are only touched while the board still holds them
// (a matched item leaves the board and is freed).
#include "framework/core/GameTime.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScript.h"
#include "match3/rules/JewelGameLogic.h"

namespace {

// The items' animation of a hint: their shine, run long.
constexpr int kHintShine = 2;

}  // namespace

bool JewelScript::MarkHintSwap() {
  if (!_logic || !_board) return false;
  ReleaseHintedItems();
  JewelItem* a = nullptr;
  JewelItem* b = nullptr;
  // The board's list of swaps as it stands now.
  if (!_logic->FindPossibleMoves(false) || !PickHintedPair(a, b) || !b) return false;
  PlayRoundSound(L"AU_HINT");
  for (JewelItem* item : {a, b}) item->StartRemoval(kHintShine, true);
  _hintedItems[0] = a;
  _hintedItems[1] = b;
  const unsigned now = GetGameTime() ? static_cast<unsigned>(GetGameTime()->Time()) : 0;
  // 0 stands for no marks: a mark made at time 0 still ends.
  _hintMarksUntil = now + kHintMarkMs > 0 ? now + kHintMarkMs : 1;
  return true;
}

void JewelScript::ReleaseHintedItems() {
  _hintMarksUntil = 0;
  JewelItem* const kept[2] = {_hintedItems[0], _hintedItems[1]};
  _hintedItems[0] = _hintedItems[1] = nullptr;
  if ((!kept[0] && !kept[1]) || !_board) return;
  for (int c = 0; c < JewelGameLogic::kColumns; ++c) {
    for (int r = 0; r < JewelGameLogic::kRows; ++r) {
      JewelItem* item = _board->GetItemSprite(c, r);
      if (item && (item == kept[0] || item == kept[1])) item->ResetCountdown();
    }
  }
}

void JewelScript::UpdateHintMarks() {
  if (_hintMarksUntil == 0) return;
  const unsigned now = GetGameTime() ? static_cast<unsigned>(GetGameTime()->Time()) : 0;
  if (static_cast<int>(now - _hintMarksUntil) >= 0) ReleaseHintedItems();
}
