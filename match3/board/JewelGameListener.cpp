// JewelGame: how the board view answers the rules model (JewelLogicListener):
// points on cells, the cells' images, the script's counts, the sounds of
// special items, and the coin total that leaves for the main program.
#include <algorithm>

#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelSpace.h"

using L = JewelGameLogic;

namespace {
// The coins collected by the last report: the main program reads it through
// the pointer while the event is sent.
int gCoinTotal = 0;
}  // namespace

void JewelGame::PlaySound(const wchar_t* name) {
  if (_script) _script->PlaySound(name);
}

// Points gather on the cell until ReportCoinTotal collects them. If there is no cell sprite at the
// position they are dropped.
void JewelGame::AddPoints(int column, int row, int points) {
  if (JewelSpace* space = GetSpace(column, row)) space->AddPoints(points);
}

// The array is indexed by column, then row. A null array still resets the last-gold flag, which
// lets AnimateMatchedCells play that sound again for the new board.
void JewelGame::OnBoardRebuilt(const int (*items)[11]) {
  _lastGoldSoundPlayed = false;
  if (!items) return;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      const int kind = items[c][r];
      // Neither 0 nor kNoCell gets a sprite. The others are placed with inPlace false, so they
      // start above the screen.
      if (kind != 0 && kind != L::kNoCell) PlaceItem(c, r, kind, false);
    }
}

// Clears the points on the cells before new ones are added. A report of no matched cells leaves
// them alone.
void JewelGame::OnResetSpaceTotals(int matchedCells, int, int) {
  if (matchedCells <= 0) return;
  for (auto& column : _spaces)
    for (JewelSpace* space : column)
      if (space) space->SetPoints(0);
}

void JewelGame::OnScoreChanged(int score, int) {
  // The tournament score follows only when ShowScore returns true, but the coin report goes out in
  // either case.
  if (_script && _script->ShowScore(score)) _script->UpdateTournamentScore();
  ReportCoinTotal();
}

void JewelGame::OnSilverNumberBumped(int number) {
  if (!_script) return;
  // The change may be negative, and the count stops at zero: 2 and -3 give 0.
  const int now = std::max(0, _script->GetSilverNumber() + number);
  _script->SetSilverNumber(now);
  if (_script->ShowSilverNumber(now)) PlaySound(L"AU_SILVER_NUMBER_BUMPED");
}

void JewelGame::OnAddSecondCounterClamped(int count) {
  if (_script) _script->SetCellsAdded(std::max(0, _script->GetCellsAdded() + count));
}

void JewelGame::OnBuriedLayerCleared(int column, int row, int, int points, int value) {
  if (JewelSpace* space = GetSpace(column, row)) space->NoteBuriedLayerCleared(value);
  AddPoints(column, row, points);
}

void JewelGame::OnIceCracked(int column, int row, int, int points, bool iceBreak) {
  if (JewelSpace* space = GetSpace(column, row)) space->NoteIceCracked(iceBreak);
  AddPoints(column, row, points);
  // Only notes the fact. OnItemSettled acts on it once the running animations have ended, and then
  // matches the warming items.
  if (_logic && _logic->CountThickIce() == 0) _thickIceGone = true;
}

void JewelGame::OnSpaceTurnedSilver(int column, int row, int, int points) {
  if (JewelSpace* space = GetSpace(column, row)) space->TurnSilver();
  AddPoints(column, row, points);
}

// A held cell goes to state 3 and earns neither points nor an entry among the turned cells.
// Otherwise it goes to state 0 and gets both. A versus rival is told in either case, with the hold
// flag passed on.
void JewelGame::OnSpaceTurned(int column, int row, int item, int points, bool hold) {
  JewelSpace* space = GetSpace(column, row);
  if (hold) {
    if (space) space->ResetState(3);
  } else {
    if (_script) _script->AddTurnedCell(column, row);
    if (space) space->ResetState(0);
    AddPoints(column, row, points);
  }
  if (_script && _script->GetGameMode() == JewelBoardHost::kGameModeVersus && _script->HasVersusRival())
    _script->RivalSpaceTurned(column, row, item, points, hold);
}

void JewelGame::OnSpaceValueChanged(int column, int row, int, int points, int value) {
  JewelSpace* space = GetSpace(column, row);
  if (space) space->ResetToNormal();
  AddPoints(column, row, points);
  // Stored after the reset, for AnimateMatchedCells to read. Values 1 to 3 choose removal codes 6
  // to 8, so 2 gives 7, and the scan then sets the value back to 0.
  if (space) space->SetChangedValue(value);
}

void JewelGame::OnSpaceRefreshed(int column, int row) {
  JewelSpace* space = GetSpace(column, row);
  if (!space) return;
  // The image is replaced before the reset, so that the cell returns to normal with the plain
  // picture.
  if (_config) space->SetNormalImage(_config->normalSpaceImage);
  space->ResetToNormal();
}

void JewelGame::OnSpaceMarked(int column, int row) {
  JewelSpace* space = GetSpace(column, row);
  // A lock already opening is not opened again: its cue settles it once.
  if (!space) {
    // With no sprite there is no animation to wait for, so the model is unlocked directly.
    if (_logic) _logic->UnlockGoalLockAt(column, row);
    return;
  }
  if (space->IsGoalLockOpening()) return;
  // Tells OnItemSettled to start the unlock animations after the last matched item has ended. The
  // lock is therefore not opened here.
  _markedPending = true;
  space->SetGoalLockMarked(true);
}

// The spawn hold is raised only if a sprite is there to act; without one the model is left unheld.
void JewelGame::OnItemFlagged(int column, int row) {
  JewelItem* item = GetItemSprite(column, row);
  if (!item) return;
  item->SetActed(true);
  if (_logic) _logic->RaiseSpawnHold(L::Hold::kDelicateCaught);
}

void JewelGame::OnAddSpacePoints(int column, int row, int points) { AddPoints(column, row, points); }

void JewelGame::OnMatchedIndirectly(int kind) {
  // Any kind other than kMonkey gets the crow sound, so the caller should pass one of the two.
  PlaySound(kind == L::kMonkey ? L"AU_MONKEY_MATCHED_INDIRECTLY" : L"AU_CROW_MATCHED_INDIRECTLY");
}

void JewelGame::OnSpecialResolved() {
  if (!_script) return;
  _script->GrantRoundFreeGold();
  if (_script->GetGameMode() == JewelBoardHost::kGameModeVersus && _script->HasVersusRival()) _script->RivalFreeGold();
}

void JewelGame::OnUnswappableFalls() { PlaySound(L"AU_UNSWAPPABLE_FALLS"); }
void JewelGame::OnAddDynamicSpent() { PlaySound(L"AU_ADD_DYNAMIC_MATCHED"); }
void JewelGame::OnAddDynamicMatched() { PlaySound(L"AU_ADD_DYNAMIC_MATCHED"); }
void JewelGame::OnRemoveDynamicMatched() { PlaySound(L"AU_REMOVE_DYNAMIC_MATCHED"); }
// A nonzero argument means the item broke after being caught; zero plays the falling sound.
void JewelGame::OnDelicateBreaks(int caught) { PlaySound(caught ? L"AU_DELICATE_BREAK" : L"AU_DELICATE_FALLS"); }
void JewelGame::OnDelicateCaught() { PlaySound(L"AU_DELICATE_CAUGHT"); }
void JewelGame::OnAddTimeMatched() { PlaySound(L"AU_ADD_TIME_MATCHED"); }
void JewelGame::OnExclusiveMatched() { PlaySound(L"AU_EXCLUSIVE_MATCHED"); }
void JewelGame::OnUnmatchableMatched() { PlaySound(L"AU_UNMATCHABLE_MATCHED"); }

// Adds up the points waiting on the cells and shows a popup for each nonzero one. Cells with 10
// and 20 report 30.
void JewelGame::ReportCoinTotal() {
  gCoinTotal = 0;
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      JewelSpace* space = _spaces[c][r];
      if (!space || space->GetPoints() == 0) continue;
      space->ShowPointsPopup();
      gCoinTotal += space->GetPoints();
      // Cleared as soon as it is counted, so a second report does not pay the same points again.
      // This happens even when there is no script to send the total to.
      space->SetPoints(0);
    }
  if (!_script) return;
  // The rival's move on a versus board scores for the rival alone: its
  // points show on the board but are no coins of the player's.  The report
  // still goes out, with nothing in it.
  if (_movePending && _script->GetGameMode() == JewelBoardHost::kGameModeVersus && _script->HasVersusRival())
    gCoinTotal = 0;
  // A plain number carried in a pointer argument, not an address: the receiver must not
  // dereference it.
  intptr_t second = JewelBoardHost::kCoinsSecondValue;
  _script->SendHostEvent(kHostEventCoins, &gCoinTotal, reinterpret_cast<void*>(second));
}
