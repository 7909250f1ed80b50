// JewelGame: one settling pass.  AnimateMatchedCells starts the animation of
// every matched cell and counts it; each animation reports its end through
// OnItemSettled; when all have ended the pass waits for the marked cells and
// the awards, lets the model empty the matched cells, and settles the board:
// collapse and refill, the sprites dropped and refilled, the script's next
// wave (state 138).
#include <cstdlib>

#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"

using L = JewelGameLogic;

namespace {
bool IsFreeGoldKind(int kind) { return kind == L::kGoalGold || kind == L::kFreeGold || kind == L::kRationedGold; }

// The sound of a special item leaving through the bottom (none: null).
const wchar_t* OffBottomSound(int kind) {
  switch (kind) {
    case L::kUnswappable:
      return L"AU_UNSWAPPABLE_FALLS";
    case L::kDelicate:
      return L"AU_DELICATE_FALLS";
    case L::kUnmatchable:
      return L"AU_UNMATCHABLE_FALLS";
    case L::kWarming:
      return L"AU_WARMING_JEWEL_EXPLODES";
    case L::kGoalGold:
    case L::kFreeGold:
    case L::kRationedGold:
      return L"AU_FREE_GOLD_OFF_BOTTOM";
    default:
      return nullptr;
  }
}
}  // namespace

void JewelGame::PlayItemSound() { PlaySound(L"AU_MATCH"); }

int JewelGame::AnimateMatchedCells() {
  if (!_logic) return 0;
  // 1. the round's last gold
  if (_logic->CountSpacesLeft() == 0 && !_lastGoldSoundPlayed && _script) {
    _script->SetRestartAllowed(false);
    if (!_script->IsTournamentMode()) {
      _script->FadeOutMusic(kLastGoldFadeMs);
      _script->SetCurrentMusic(0);
      PlaySound(L"AU_LASTGOLD");
      _lastGoldSoundPlayed = true;
    }
  }
  // 2.
  _removalsStarted = _removalsFinished = 0;
  bool monkey = false;
  int goldSequence = 0;
  int lastSpecial = 0;
  const FrPoint origin = _logic->GetFreeGoldCell();
  // 3. every matched cell, rows from the bottom
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      const int mark = _logic->GetMatchMark(1, c, r);
      if (mark < 1) continue;
      JewelSpace* space = _spaces[c][r];
      if (!space) continue;
      JewelItem* item = space->GetItem();
      const int kind = item ? item->GetKind() : 0;
      const int value = _logic->GetSpace(c, r);
      const int revert = space->GetChangedValue();
      int code = 0;
      bool leaves = false;
      if (space->GetChangeFlag(2)) {
        if (item) item->SetRevealed(true);
        code = 10;
      } else if (space->GetChangeFlag(3)) {
        if (item) item->SetReburied(true);
        code = 11;
      } else if (space->GetChangeFlag(0)) {
        if (item) item->SetIcedFirst(true);
        code = 20;
      } else if (space->GetChangeFlag(1)) {
        if (item) item->SetIcedSecond(true);
        code = 21;
      } else if (revert >= 1 && revert <= 3) {
        code = 5 + revert;
        _logic->RaiseSpawnHold(L::Hold::kMonkeyOrCrowShown);
        if (kind == L::kMonkey) monkey = true;
        lastSpecial = code;
        leaves = true;
      } else if (_logic->GetMatchMark(2, c, r) == 2) {
        PlaySound(L"AU_MONKEY_FALL");
        code = 30;
        lastSpecial = 30;
        _logic->RaiseSpawnHold(L::Hold::kMonkeyLeft);
        leaves = true;
      } else if (mark == 2) {
        if (const wchar_t* sound = OffBottomSound(kind)) PlaySound(sound);
        code = 40;
        lastSpecial = 40;
        _logic->SetFirstMatchMark(c, r, 1);
        _logic->RaiseSpawnHold(L::Hold::kSpecialsLeft);
        leaves = true;
      } else if (item && (value >= 0 || value == L::kIceMelted || value == L::kBuriedFreed)) {
        if (IsFreeGoldKind(kind)) {
          if (origin.x == -1) {
            ++goldSequence;
            code = 50 + goldSequence;
            if (goldSequence == 3 && kind != L::kGoalGold) PlaySound(L"AU_FREE_GOLD_MATCHED");
          } else {
            code = 51 + std::abs(origin.x - c) + std::abs(origin.y - r);
          }
        } else {
          if (kind == L::kMonkey || kind == L::kCrow) _logic->RaiseSpawnHold(L::Hold::kMonkeyOrCrowShown);
          code = 1;
        }
        leaves = true;
      }
      // A rule that started nothing (a buried or iced cell without flags, or
      // no item) counts nothing and keeps the sprite.
      if (code != 0 && item) {
        ++_removalsStarted;
        if (leaves) {
          space->SetItem(nullptr);
          _items[c][r] = nullptr;
        }
        item->StartRemoval(code, false);
      }
      space->ClearChangeFlags();
      space->SetChangedValue(0);
    }
  // 4. one direct-match sound after the scan
  if (lastSpecial >= 6 && lastSpecial <= 8)
    PlaySound(monkey ? L"AU_MONKEY_MATCHED_DIRECTLY" : L"AU_CROW_MATCHED_DIRECTLY");
  return _removalsStarted;
}

void JewelGame::OnItemSettled(JewelItem* item) {
  // 1.
  ++_removalsFinished;
  if (_removalsFinished != _removalsStarted) return;
  // 2. the marked cells' unlock
  if (_markedPending) {
    _removalsStarted += AnimateMarkedSpaces();
    if (_logic && _logic->CountGoalLocks() == 0) _goalLocksGone = true;
    if (_removalsFinished != _removalsStarted) return;
  }
  if (!_script || !_logic) {
    SettleBoard();
    return;
  }
  // 3., 4.
  _script->CheckOpponentMoveMatches();
  if (_script->GetAwardsWaiting() > 0) {
    _removalsStarted += StartAwardSequence(1);
    if (_removalsFinished != _removalsStarted) return;
  }
  // 5.
  _logic->RemoveMatchedItems();
  // 6., 7. the last goal lock or thick ice frees every gold or warming item
  if (_goalLocksGone) {
    _goalLocksGone = false;
    if (_script->MatchAllItemsOfKind(L::kGoalGold) > 0) return;
  }
  if (_thickIceGone) {
    _thickIceGone = false;
    if (_script->MatchAllItemsOfKind(L::kWarming) > 0) return;
  }
  // 8. the first round's tutorial hints
  if (item && _logic->IsTutorialRound() &&
      _script->AreHintsOn()) {
    // The pass waits for a hint's close only when the hint shows: one the
    // script refuses would hold the board for good.
    if (!_script->WasHintShown(2)) {
      if (_script->ShowPopupHint(2, item->GetX(), item->GetY(), 0)) return;
    } else if (!_script->WasHintShown(4) && _logic->CountSpacesLeft() == 0) {
      if (_script->ShowPopupHint(4, item->GetX(), item->GetY(), 0)) return;
    }
  }
  // 9.
  SettleBoard();
}

void JewelGame::SettleBoard() {
  if (_stopped) {
    DebugVar2(0, L"JewelGame::SettleBoard while stopped");
    return;
  }
  ++_settleCount;
  if (_logic) _logic->CollapseAndRefill();
  DropItemSprites();
  RefillItemSprites();
  if (_logic) _logic->ClearTransitionalSpaces();
  if (_script) _script->ChangeState(JewelBoardHost::kStateWaveCheck);
}

int JewelGame::AnimateMarkedSpaces() {
  int started = 0;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      JewelSpace* space = _spaces[c][r];
      if (!space || !space->IsGoalLockMarked()) continue;
      space->UnlockGoalLock();
      ++started;
    }
  _markedPending = false;
  return started;
}

int JewelGame::StartAwardSequence(int kind) { return _script ? _script->RunAwardSequence(kind) : 0; }
