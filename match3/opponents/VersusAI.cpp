/*
 * Plays one side of a shared board by offering a swap or spending a free-gold charge after a
 * delay. Init loads the targets and the skill, and ChooseMove refuses to act until it has
 * succeeded. The first ChooseMove call of a turn starts the clock; a call after the delay has the
 * rules model list the possible moves, tries UseFreeGold, then picks an index at random or through
 * RankMoves. The board's pending-move flag, set there, later tells OnSpaceTurned and
 * OnSpecialResolved whose cells and charges to count.
 */
#include "match3/opponents/VersusAI.h"

#include <algorithm>
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelMoveRanking.h"
#include "match3/levels/JewelSkillLevels.h"
#include "match3/board/JewelSpace.h"
#include "match3/levels/RoundRecord.h"

namespace {
const wchar_t* const kVersusSection = L"versus";
using L = JewelGameLogic;
}  // namespace

VersusAI::VersusAI(JewelBoardHost* script, JewelGame* board) : Debug(L"VersusAI"), _script(script), _board(board) {
  Init();
}

JewelGameLogic* VersusAI::Logic() const { return _board ? _board->GetLogic() : nullptr; }

int VersusAI::RoundRating(JewelBoardHost* script, JewelGame* board) {
  JewelGameLogic* logic = board ? board->GetLogic() : nullptr;
  JewelConfigFile* config = board ? board->GetConfig() : nullptr;
  if (!logic || !config) return kDefaultRating;
  wchar_t section[32], key[64];
  // Level 3, round 2 reads section "level3" and key "r2silverquest_versus_opp_rating" in quest
  // type 1; other quest types read the gold key.
  std::swprintf(section, 32, L"level%d", logic->GetLevelNumber());
  std::swprintf(key, 64, logic->GetQuestType() == 1 ? L"r%dsilverquest_versus_opp_rating" : L"r%dgoldquest_versus_opp_rating",
                logic->GetRoundNumber());
  return static_cast<int>(static_cast<double>(config->Value(section, key, double(kDefaultRating))));
}

void VersusAI::Init() {
  JewelGameLogic* logic = Logic();
  // Leaving here keeps _initialised false, so ChooseMove goes on returning false until a later
  // Init finds a round record.
  if (!_script || !logic || !logic->GetRoundRecord()) return;
  // 1. Targets (digit 9 first), 2. skill and the first thinking delay.
  _targets = JewelTargetCells(logic->GetRoundRecord());
  ReadSkillLevels(RoundRating(_script, _board));
  _extraDelay = Framework::RandInt(0, _spread);
  // 3.
  ConfigFile* settings = _script->GetOpponentSettings();
  _maxSpecials = settings ? static_cast<int>(static_cast<double>(settings->Value(kVersusSection, L"maxSpecials",
                                                                                 double(kDefaultMaxSpecials))))
                          : kDefaultMaxSpecials;
  _initialised = true;
}

void VersusAI::ReadSkillLevels(int rating) {
  const JewelSkillLevels levels =
      JewelSkillLevels::Read(_script ? _script->GetOpponentSettings() : nullptr, kVersusSection, rating);
  _skill = levels.skill;
  _speed = levels.speed;
  _spread = levels.spread;
  _forceRate = levels.forceRate;
  _refine = levels.refine;
}

bool VersusAI::ChooseMove() {
  // 1.
  _first = _second = FrPoint(-1, -1);
  JewelGameLogic* logic = Logic();
  if (!_initialised || !_script || !_board || !logic) return false;
  // 2. The thinking time, from the first call of the turn.
  const unsigned now = _script->GetGameTime();
  // Zero means that no turn is being timed, so the first call only takes the time and the delay
  // runs from there, not from the end of the previous turn.
  if (_turnStart == 0) {
    _turnStart = now;
    return false;
  }
  // The difference is unsigned; a clock that reads earlier than the start counts as no time passed
  // instead of a huge wait.
  const unsigned since = now >= _turnStart ? now - _turnStart : 0;
  // With a speed of 1000 and an extra delay of 400, calls return false until 1400 has passed.
  if (static_cast<long>(since) < static_cast<long>(_speed) + _extraDelay) return false;
  // 3.
  _board->SetMovePending(true);
  // 4. Without a move only a free-gold charge can act.
  logic->FindPossibleMoves(false);
  // The two lists are parallel: entry i of each makes one swap. Taking the shorter size keeps an
  // index valid in both.
  const int n = static_cast<int>(std::min(logic->GetFirstCells().size(), logic->GetSecondCells().size()));
  if (n == 0) {
    // When no charge is spent the clock is not reset, so the next call tries again without a new
    // delay.
    if (UseFreeGold()) EndTurn();
    return false;
  }
  if (_skill > JewelSkillLevels::kMaxSkill) return false;
  // 5.
  if (UseFreeGold()) {
    EndTurn();
    return false;
  }
  int index;
  if (_skill <= 1)
    index = Framework::RandInt(0, n - 1);
  else if (_skill == 2)
    index = Framework::RandInt(0, 2) != 0 ? RankMoves() : Framework::RandInt(0, n - 1);
  else
    index = RankMoves();
  // 6.
  if (index < 0 || index >= n) return false;
  _first = logic->GetFirstCells()[static_cast<size_t>(index)];
  _second = logic->GetSecondCells()[static_cast<size_t>(index)];
  EndTurn();
  return true;
}

// A turn that played, by a swap or by a spent charge: the next one thinks
// its own time again from its first call.
void VersusAI::EndTurn() {
  _extraDelay = Framework::RandInt(0, _spread);
  _turnStart = 0;
}

int VersusAI::SwapGain(int move) {
  JewelGameLogic* logic = Logic();
  if (!logic || move < 0) return 0;
  const auto& first = logic->GetFirstCells();
  const auto& second = logic->GetSecondCells();
  // A stale index gives 0 instead of reading past the lists, which FindPossibleMoves fills anew.
  if (static_cast<size_t>(move) >= first.size() || static_cast<size_t>(move) >= second.size()) return 0;
  const FrPoint a = first[static_cast<size_t>(move)], b = second[static_cast<size_t>(move)];
  return logic->SwapGain(a.x, a.y, b.x, b.y);
}

int VersusAI::FreeGoldKind() const { return _bonus ? L::kFreeGold : L::kRationedGold; }

int VersusAI::BestGain(bool targetsOnly) {
  JewelGameLogic* logic = Logic();
  const auto& first = logic->GetFirstCells();
  const auto& second = logic->GetSecondCells();
  const int n = static_cast<int>(std::min(first.size(), second.size()));
  int best = -1, bestGain = 0;
  for (int i = 0; i < n; ++i) {
    if (targetsOnly) {
      const FrPoint a = first[static_cast<size_t>(i)], b = second[static_cast<size_t>(i)];
      const bool touches = std::any_of(_targets.begin(), _targets.end(),
                                       [&](const FrPoint& t) { return t == a || t == b; });
      if (!touches) continue;
    }
    const int gain = SwapGain(i);
    // The first candidate is taken whatever its gain, so a list of moves that all gain 0 still
    // yields a move and not -1.
    if (best < 0 || gain > bestGain) {
      best = i;
      bestGain = gain;
    }
  }
  return best;
}

// The percent chance of the greedy choice: more as the board fills with
// gold (fewer than ten spaces left), less while it has none.
int VersusAI::GreedPercent() {
  JewelGameLogic* logic = Logic();
  const int spaces = logic->CountSpacesLeft();
  // With 4 spaces left b is 6; with 10 or more it is 0.
  const int b = spaces <= kGreedySpaces - 1 ? kGreedySpaces - spaces : 0;
  const int noGold = logic->CountGoldSpaces() == 0 ? 50 : 0;
  switch (_skill) {
    case 0:
      return 0;
    case 1:
      // With 4 spaces left and some gold this gives 5 * 6 + 10 = 40. With no gold it gives -10,
      // which is below every draw in RankMoves and so rules the greedy choice out.
      return 5 * b + 10 - noGold;
    case 2:
      return 5 * b + 30 - noGold;
    case 3:
      return 2 * b + 60 - noGold;
    case 4:
      return b + 90 - noGold;
    default:
      return 100;
  }
}

int VersusAI::RankMoves() {
  JewelGameLogic* logic = Logic();
  if (!logic) return -1;
  const auto& first = logic->GetFirstCells();
  const auto& second = logic->GetSecondCells();
  const int n = static_cast<int>(std::min(first.size(), second.size()));
  // 1. The default.
  const int fallback = n == 0 ? -1 : n == 1 ? 0 : Framework::RandInt(0, n - 1);
  if (n == 0) return fallback;
  // 2. Free gold that lines up where it lands; 3. a move into an empty cell.
  const int goldOrEmpty = jewelranking::GoldOrEmptyMove(*logic, first, second, FreeGoldKind());
  if (goldOrEmpty >= 0) return goldOrEmpty;
  // 4. Greedy over every move, or the best move through a target.
  const int greed = GreedPercent();
  // A draw up to greed looks at every move: 72 means draws 1 to 72, and 100 means all of them.
  // Higher draws look only at moves touching a target, and give -1 when there is none, which the
  // fallback then covers.
  const int chosen = greed < Framework::RandInt(1, 100) ? BestGain(true) : BestGain(false);
  // 5.
  return chosen >= 0 ? chosen : fallback;
}

bool VersusAI::WouldLineUp(int kind, int column, int row, int fromColumn, int fromRow) {
  JewelGameLogic* logic = Logic();
  return logic && jewelranking::WouldLineUp(*logic, kind, column, row, fromColumn, fromRow);
}

bool VersusAI::HasItem(int column, int row) const {
  JewelGameLogic* logic = Logic();
  return logic && logic->GetItem(column, row) > 0;
}

bool VersusAI::UseFreeGold() {
  JewelGameLogic* logic = Logic();
  if (!logic || !_script || !_board) return false;
  // Two counts must both allow it: the charges earned here and those the script holds. Both go
  // down together below.
  if (_charges <= 0 || _script->GetFreeGoldCharges() <= 0) return false;
  const bool noMove = logic->GetFirstCells().empty();
  // With moves on the board a charge is saved until there are enough for all remaining targets,
  // for example 3 charges for 3 targets. With no move left, one charge is enough. The test reads
  // the model's move list, so FindPossibleMoves must have run first.
  if (!(noMove || (!_bonus && _skill > 0 && _charges >= static_cast<int>(_targets.size())))) return false;
  // The cell; (-1, -1) is no cell, so every cell of the board, (0, 0)
  // too, can take the charge, and no charge is spent without one.
  FrPoint cell(-1, -1);
  if (_bonus) {
    // The loop ends at the first drawn cell that holds an item; if all the draws miss, the charge
    // is kept and the method returns false.
    for (int i = 0; i < kBonusCellDraws && cell.x < 0; ++i) {
      const int c = Framework::RandInt(0, L::kColumns - 1), r = Framework::RandInt(0, kFreeGoldRows - 1);
      if (HasItem(c, r)) cell = FrPoint(c, r);
    }
  } else if (!_targets.empty() && HasItem(_targets.front().x, _targets.front().y)) {
    cell = _targets.front();
  } else {
    const int c = Framework::RandInt(0, L::kColumns - 1), r = Framework::RandInt(0, kFreeGoldRows - 1);
    if (HasItem(c, r)) cell = FrPoint(c, r);
  }
  if (cell.x < 0) return false;
  --_charges;
  _script->UseFreeGoldCharge();
  _script->PlaySound(L"AU_FREE_GOLD_AWARDED");
  JewelSpace* space = _board->GetSpace(cell.x, cell.y);
  if (space) space->PlayFreeGoldEffect();
  // With a sprite in the view, the item is matched and scored like a normal match. Without one,
  // the space itself is turned to gold and its points awarded, unless it is a trap, a catcher or a
  // goal lock.
  if (_board->GetItemSprite(cell.x, cell.y)) {
    logic->MatchCellAndScore(cell.x, cell.y);
    _board->AnimateMatchedCells();
    const FrPoint origin = _board->GetOrigin();
    const int half = JewelGame::kCellSize / 2;
    // The row is subtracted because rows count upwards while y grows downwards; half a cell moves
    // the point from the corner to the middle.
    _script->SetVersusEffect(origin.x + JewelGame::kCellSize * cell.x + half,
                             origin.y - JewelGame::kCellSize * cell.y + half);
  } else {
    const int value = logic->GetSpace(cell.x, cell.y);
    if (value != L::kTrap && value != L::kCatcher && value != L::kGoalLock) {
      logic->SetSpace(cell.x, cell.y, L::kGold);
      logic->MarkCellChanged(cell.x, cell.y);
      _board->OnSpaceTurned(cell.x, cell.y, 0, 0, false);
      _board->SettleBoard();
      logic->AwardGoldSpacePoints(cell.x, cell.y);
    }
  }
  // The turn passes on here, while the clock is left to ChooseMove, which calls EndTurn when this
  // returns true.
  _board->SwitchTurn();
  return true;
}

void VersusAI::OnSpaceTurned(int column, int row, int, int, bool hold) {
  if (hold) return;
  // ChooseMove sets the pending flag before it acts, so a cell turned while it is set belongs to
  // the rival and any other to the player.
  const bool rival = _board && _board->IsMovePending();
  int& count = rival ? _rivalGold : _playerGold;
  ++count;
  if (_script) _script->ShowGoldCount(rival, count);
  const FrPoint p(column, row);
  // Either side's cell removes the target. The next one moves to the front, where UseFreeGold
  // aims, and the shorter list lowers the number of charges it waits for.
  _targets.erase(std::remove(_targets.begin(), _targets.end(), p), _targets.end());
}

void VersusAI::OnSpecialResolved() {
  if (_board && _board->IsMovePending()) ++_charges;
}
