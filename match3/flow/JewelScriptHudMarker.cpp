// The selection marker, the free-gold wand pointer, the board helpers
// that change items in bulk and the versus rival's swap.
#include <cstdint>

#include "framework/core/Channel.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberCursor.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/meta/FreeGoldButton.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "host/FrameworkGameAbi.h"

namespace {
constexpr int kWandRepeats = 9999999;
constexpr int kHumRepeats = 99999;
constexpr int kMinScoredRun = 3;
constexpr int kSilverQuest = 1;
// The tournament bonus mode: rationed gold (20) becomes free gold (19);
// an empty free-gold button shows its spent frame; the label blinks.
constexpr int kHudRationedGoldKind = 20, kHudFreeGoldKind = 19;
constexpr int kHudSpentChargesFrame = 3;
constexpr int kHudSilverLabelBlinks = 5;
}  // namespace

int JewelScript::PlayHudSound(const wchar_t* name, int loops) { return Sound::Play(name, loops, nullptr, 0, 0); }

void JewelScript::StopHudChannel(int channel) { Channel::StopChannel(channel); }

void JewelScript::SetFreeGoldMode(int mode) {
  CastMemberCursor* cursor = _framework ? _framework->GetCursor() : nullptr;
  const int current = cursor ? cursor->GetCursor() : _freeGoldMode;
  if (current == mode) return;
  if (mode == kCursorArrow) {
    if (_wandChannel >= 0) StopHudChannel(_wandChannel);
    _wandChannel = -1;
    if (_freeGoldOut) {
      if (_framework) _framework->SendKXN2HostEvent(kHostEventFreeGoldNotApplied, JewelEvents::kHostValueA, JewelEvents::kHostValueB);
      _freeGoldOut = false;
    }
  } else if (mode == kCursorWand) {
    _freeGoldOut = true;
    _wandChannel = PlayHudSound(L"AU_FREE_GOLD_WAND", kWandRepeats);
  }
  _freeGoldMode = mode;
  if (cursor) cursor->SetCursor(mode);
}

void JewelScript::SetMarkerSpace(JewelSpace* space) {
  if (_humChannel >= 0) StopHudChannel(_humChannel);
  _humChannel = -1;
  if (!_marker) return;
  const bool absent = space && (!_logic || _logic->GetItem(space->GetColumn(), space->GetRow()) ==
                                               JewelGameLogic::kNoCell);
  if (absent) {
    _marker->SetMode(0);
    _marker->MoveToSpace(nullptr);  // detached; the selected space stays
    return;
  }
  _marker->MoveToSpace(space);
  // No space leaves nothing selected: a swap judged or a space clicked again
  // must not leave its space marked, or the next press on it would only
  // unselect it and a drag from it would find no marked space.
  _selectedSpace = space;
  JewelSpace* on = _marker->GetSpace();
  JewelItem* item = on ? on->GetItem() : nullptr;
  if (!item) return;
  if (item->GetKind() == JewelGameLogic::kRemoveSpace)
    _humChannel = PlayHudSound(L"AU_REMOVE_DYNAMIC_SPACE_HUM", kHumRepeats);
  else if (item->GetKind() == JewelGameLogic::kAddSpace)
    _humChannel = PlayHudSound(L"AU_ADD_DYNAMIC_SPACE_HUM", kHumRepeats);
}

void JewelScript::ParkMarker() {
  if (_marker) _marker->Move(JewelMarker::kParkedAt, JewelMarker::kParkedAt, true);
}

void JewelScript::StopAndParkMarker() {
  if (_marker) _marker->Park();
}

int JewelScript::MatchAllItemsOfKind(int kind) {
  // Only a board set to the silver quest: the gold quest keeps its items.
  // The board's own quest type counts, not the final levels' override.
  if (!_logic || !_logic->GetRoundRecord() || _logic->GetOwnQuestType() != kSilverQuest) return 0;
  int count = 0;
  for (int c = 0; c < kGridColumns; ++c)
    for (int r = 0; r < kGridRows; ++r) {
      JewelItem* item = _board ? _board->GetItemSprite(c, r) : nullptr;
      if (!item || item->GetKind() != kind) continue;
      if (count == 0) {
        _logic->ClearMatchLayers();
        _logic->ClearChangedFlags();
      }
      _logic->FlagCellMatched(c, r);
      ++count;
    }
  if (count > 0) {
    _logic->ScoreMatch(count < kMinScoredRun ? kMinScoredRun : count, 0, false);
    if (_board) _board->PlayItemSound();
  }
  return count;
}

void JewelScript::ConvertBonusModeItems() {
  // 1. Rationed gold becomes free gold, sprite and model alike.
  if (_board && _logic) {
    Image* first = _levels ? _levels->itemImages[kHudFreeGoldKind] : nullptr;
    Image* second = _levels ? _levels->itemImages[kHudRationedGoldKind] : nullptr;
    for (int c = 0; c < kGridColumns; ++c)
      for (int r = 0; r < kGridRows; ++r) {
        JewelItem* item = _board->GetItemSprite(c, r);
        if (!item || item->GetKind() != kHudRationedGoldKind) continue;
        item->BecomeKind(kHudFreeGoldKind, first, second);
        _logic->SetItem(c, r, kHudFreeGoldKind);
      }
  }
  // 2.
  if (_freeGoldButton) {
    _freeGoldButton->RefreshImage();
    if (_freeGoldCharges <= 0) _freeGoldButton->SetFrame(kHudSpentChargesFrame, 0);
  }
  // 3.
  if (_specialLabel) {
    _specialLabel->SetImageResource(std::wstring(L"img_silverlabel"));
    _specialLabel->Blink(kHudSilverLabelBlinks);
  }
}

bool JewelScript::ExecuteRivalMove(int column1, int row1, int column2, int row2) {
  // 1.
  if (!_board) return false;
  // 2.
  JewelSpace* first = _board->GetSpace(column1, row1);
  JewelSpace* second = _board->GetSpace(column2, row2);
  if (!first || !second) return false;
  // 3. The player's marker on a third space holds the swap back, unless
  // the rival's turn has come.
  JewelSpace* marked = _marker ? _marker->GetSpace() : nullptr;
  if (marked && marked != first && marked != second && !(IsVersusRound() && _board->IsOpponentMoveAllowed())) {
    return false;
  }
  // 4. to 6. The board sends the items and judges the swap when they land.
  if (first->GetItem() || second->GetItem()) {
    _board->SetMovesAllowed(false);
    SetMarkerSpace(first);
  }
  second->StartRivalSwap(first);
  // 7.
  if (second->GetMovingCount() > 0) {
    ParkMarker();
  } else {
    _board->SetMovesAllowed(true);
  }
  return true;
}
