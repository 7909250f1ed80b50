/*
 * Plays the computer opponent on a silent board of its own, copied from the player's. Init sets up
 * that board, the skill and the timing. Each GetNextMove call then either resolves one wave of a
 * running cascade or, once the delay is over, starts a new move, and reports what it scored. The
 * board calls back for turned cells and specials, and those methods write into the caller's record
 * while _current points at it. While _resolving is set, no new move starts.
 */
#include "match3/opponents/JewelMoverAI.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/rules/JewelMoveRanking.h"
#include "match3/levels/JewelSkillLevels.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"

namespace {
const wchar_t* const kSection = L"ai";
using L = JewelGameLogic;

// Without settings the default is used; a fraction in the settings is cut off.
int SettingInt(ConfigFile* settings, const wchar_t* key, int def) {
  return settings ? static_cast<int>(static_cast<double>(settings->Value(kSection, key, double(def)))) : def;
}
}  // namespace

JewelMoverAI::JewelMoverAI(JewelGame* owner) : JewelMover(owner, L"JewelMoverAI") { Init(); }

JewelMoverAI::~JewelMoverAI() = default;

JewelBoardHost* JewelMoverAI::Host() const { return _owner ? _owner->GetScript() : nullptr; }

bool JewelMoverAI::PlayerBoardStopping() const { return _owner && (_owner->IsStopping() || _owner->IsStopped()); }

// Each early return leaves _initialised unset, and GetNextMove then never gives a move.
void JewelMoverAI::Init() {
  JewelGameLogic* player = _owner ? _owner->GetLogic() : nullptr;
  JewelBoardHost* host = Host();
  if (!player || !player->GetRoundRecord() || !host) return;

  // 1. A board of its own on the same round, starting as the player's.
  if (!_board) _board = std::make_unique<JewelGameLogic>(nullptr, nullptr, _owner->GetConfig(), false);
  _board->ResetScores();
  _board->SetQuestType(player->GetQuestType());
  _board->SetRoundScore(0);
  _board->SetSilent(true);
  const RoundRecord* round = _board->SetLevelAndRound(player->GetLevelNumber(), player->GetRoundNumber());
  if (!round || !_board->InitRound(round)) {
    _board.reset();
    return;
  }
  // The copy must follow InitRound, so that the player's layout replaces the one the round set up.
  _board->CopyBoardFrom(*player);
  // Listening starts only after the copy, so the setup steps above are not reported as play.
  _board->SetListener(this);
  _board->FindPossibleMoves(false);

  // 2. Targets, 3. skill, 4. timing.
  _targets = JewelTargetCells(round);
  JewelOpponentSource* source = _owner->GetOpponentSource();
  ReadSkillLevels(source ? source->GetOpponentRating() : 0);
  ConfigFile* settings = host->GetOpponentSettings();
  // The remainder keeps a setting of 0 or more within 0 to 100. With a speed of 2000 and 25
  // percent, the first move may come 500 early. _speed must have been read by ReadSkillLevels
  // before this.
  const int percent = SettingInt(settings, L"firstMoveSpeedPercentAdvantage", kDefaultAdvantagePercent) % 101;
  _firstMoveAdvantage = _speed * percent / 100;
  _extraDelay = 0;
  _cascadeInterval = SettingInt(settings, L"chainSpeed", kDefaultChainSpeedMs);
  _maxSpecials = SettingInt(settings, L"maxSpecials", kDefaultMaxSpecials);
  _initialised = true;
}

void JewelMoverAI::ReadSkillLevels(int rating) {
  const JewelSkillLevels levels = JewelSkillLevels::Read(Host() ? Host()->GetOpponentSettings() : nullptr, kSection, rating);
  _skill = levels.skill;
  _speed = levels.speed;
  _spread = levels.spread;
  _forceRate = levels.forceRate;
  _refine = levels.refine;
}

// Turns rationed gold on the board into free gold, the kind FreeGoldKind names once the bonus has
// begun.
void JewelMoverAI::PrepareBoard() {
  if (!_board) return;
  for (int c = 0; c < L::kColumns; ++c)
    for (int r = 0; r < L::kRows; ++r)
      if (_board->GetItem(c, r) == L::kRationedGold) _board->SetItem(c, r, L::kFreeGold);
}

bool JewelMoverAI::GetNextMove(MoveInfo& move, bool final) {
  // 1.
  if (!_initialised || !_board || !_owner || !Host()) return false;
  if (PlayerBoardStopping() && !final) return false;
  const unsigned t = static_cast<unsigned>(move.time);
  // 2.
  if (!_clockStarted) {
    _clockStarted = true;
    _lastMoveTime = t;
    return false;
  }
  // A clock that has gone back counts as no time passed; the unsigned difference would otherwise
  // be huge.
  const unsigned since = t >= _lastMoveTime ? t - _lastMoveTime : 0;
  // 3. (once the last move's cascade is over, so its waves are reported)
  if (!_bonusEntered && !_finished && !_resolving && _board->CountSpacesLeft() == 0) {
    // With no spaces left, an opponent game is over for this mover, while another mode goes on
    // into the bonus with its own cascade speed.
    if (Host()->GetGameMode() == JewelBoardHost::kGameModeOpponent) {
      _finished = true;
    } else {
      _bonusEntered = true;
      _board->SetBonusMode(true);
      _cascadeInterval = SettingInt(Host()->GetOpponentSettings(), L"bonusChainSpeed", kDefaultBonusChainSpeedMs);
      PrepareBoard();
    }
  }
  bool moved = false;
  if (!_finished) {
    // 4.
    _current = &move;
    _cellsTurned = 0;
    // 5.
    if (_resolving) {
      // Waves are spaced by the cascade interval, but a final call does not wait. When no wave is
      // left, ResolveOwnBoard clears _resolving and a new move can be chosen in this same call.
      if (!final && since < static_cast<unsigned>(_cascadeInterval)) {
        _current = nullptr;
        return false;
      }
      moved = ResolveOwnBoard();
    }
    // A final call finishes a running cascade but starts nothing new.
    if (!_resolving && !moved && !final) {
      // With a speed of 2000 and an extra delay of 300, a move is due after 2300. A first-move
      // advantage of 500 lets ChooseMove act from 1800, while a forced match still waits for the
      // full 2300. A force rate of 30 succeeds on draws 71 to 100.
      const long due = static_cast<long>(_extraDelay) + _speed;
      // 6.
      if (since >= due && _forceRate >= 1 && _forceRate <= 100 && Framework::RandInt(1, 100) > 100 - _forceRate)
        moved = ForceTargetMatch();
      // 7.
      if (!moved) {
        if (static_cast<long>(since) < due - _firstMoveAdvantage || !ChooseMove()) {
          _current = nullptr;
          return false;
        }
        moved = true;
      }
    }
    // 8.
    if (moved) {
      FinishMove(move, t);
      // An empty result is not reported, though FinishMove has already restarted the delay. The
      // first-move advantage lasts until a move with some content goes out.
      const bool empty = move.cells.empty() && move.points == 0 && move.goldGained == 0 && move.goldUsed == 0;
      if (!empty) _firstMoveAdvantage = 0;
      return !empty;
    }
    _current = nullptr;
  }
  // 9.
  if (final && !_finalAdded && !_resolving && _clockStarted) {
    _finalAdded = true;
    move.bonus = true;
    move.points = _bonusEntered ? _board->GetSilverPoints() * _specialsCounted : 0;
    _scoreMark += move.points;
    return true;
  }
  return false;
}

// The points are the growth of the round score since the last mark: from 500 to 620 gives 120.
void JewelMoverAI::FinishMove(MoveInfo& move, unsigned t) {
  move.points = _board->GetRoundScore() - _scoreMark;
  _scoreMark = _board->GetRoundScore();
  if (_bonusEntered && move.goldGained > 0) {
    // OnSpecialResolved raised both counts together, so the difference is the total before this
    // move. That total is then built up again from the board's own count.
    const int before = _specialsCounted - move.goldGained;
    const int counted = CountThirdMarks();
    _specialsCounted = before + counted;
    move.goldGained = counted;
    if (_specialsCounted > _maxSpecials) {
      // With a maximum of 20, 18 before and 4 counted, the total is held at 20 and the move
      // reports 2.
      _specialsCounted = _maxSpecials;
      move.goldGained = _maxSpecials - before;
    }
  }
  if (move.goldGained > 0) _board->ClearMatchLayers();
  _lastMoveTime = t;
  _extraDelay = Framework::RandInt(0, _spread);
  // The record belongs to the caller, so later callbacks must not write into it.
  _current = nullptr;
}

int JewelMoverAI::CountThirdMarks() const { return _board->GetFreeGoldCounted(); }

// False means no move was made; the delay is not restarted, so the next call tries again. The two
// lists are pairs by index, and the shorter one sets the limit.
bool JewelMoverAI::ChooseMove() {
  if (!_board) return false;
  _board->FindPossibleMoves(false);
  const auto& first = _board->GetFirstCells();
  const auto& second = _board->GetSecondCells();
  // Without a move only a free-gold charge can act.
  if (first.empty()) return ChooseSpecialMove();
  if (ChooseSpecialMove()) return true;
  const int n = static_cast<int>(std::min(first.size(), second.size()));
  const int index = _skill <= 1 ? Framework::RandInt(0, n - 1) : RankMoves();
  if (index < 0 || index >= n) return false;
  // These are copies, so they hold whatever the swap does to the lists.
  const FrPoint a = first[static_cast<size_t>(index)], b = second[static_cast<size_t>(index)];
  if (_board->TrySwap(a.x, a.y, b.x, b.y) <= 0) return false;
  _board->RemoveMatchedItems();
  _board->CollapseAndRefill();
  _board->ClearTransitionalSpaces();
  // The swap's own match is removed here; the waves that follow are left to later GetNextMove
  // calls.
  _resolving = true;
  return true;
}

int JewelMoverAI::FreeGoldKind() const { return _bonusEntered ? L::kFreeGold : L::kRationedGold; }

bool JewelMoverAI::CellIsTarget(const FrPoint& p) const {
  return std::find(_targets.begin(), _targets.end(), p) != _targets.end();
}

// Returns an index into the move lists, or -1 when there is no move. The random choice is used
// only if no move wins by gold, by an empty cell or by a target.
int JewelMoverAI::RankMoves() {
  if (!_board) return -1;
  const auto& first = _board->GetFirstCells();
  const auto& second = _board->GetSecondCells();
  const int n = static_cast<int>(std::min(first.size(), second.size()));
  // 1. The default.
  const int fallback = n == 0 ? -1 : n == 1 ? 0 : Framework::RandInt(0, n - 1);
  // 2. Free gold that lines up where it lands; 3. a move into an empty cell.
  const int goldOrEmpty = jewelranking::GoldOrEmptyMove(*_board, first, second, FreeGoldKind());
  if (goldOrEmpty >= 0) return goldOrEmpty;
  // 4. A move touching a target, targets in their order.
  for (const FrPoint& target : _targets)
    for (int i = 0; i < n; ++i)
      if (first[static_cast<size_t>(i)] == target || second[static_cast<size_t>(i)] == target) return i;
  return fallback;
}

bool JewelMoverAI::WouldLineUp(int kind, int column, int row, int fromColumn, int fromRow) {
  return _board && jewelranking::WouldLineUp(*_board, kind, column, row, fromColumn, fromRow);
}

bool JewelMoverAI::HasItem(int column, int row) const { return _board && _board->GetItem(column, row) > 0; }

// Removes the given cells as one match, whether ChooseSpecialMove passes a single cell or
// ForceTargetMatch passes three. Old marks are cleared first so that they do not score again. The
// callers make sure the board exists.
void JewelMoverAI::MatchCells(const std::vector<FrPoint>& cells) {
  _board->ClearMatchLayers();
  _board->ClearChangedFlags();
  for (const FrPoint& p : cells) _board->FlagCellMatched(p.x, p.y);
  _board->ScoreMatch(3, 0, false);
  _board->RemoveMatchedItems();
  _board->CollapseAndRefill();
  _board->ClearTransitionalSpaces();
  _resolving = true;
}

bool JewelMoverAI::ForceTargetMatch() {
  if (!_board || _targets.empty()) return false;
  const int n = static_cast<int>(_targets.size());
  // The last target is the choice if no draw succeeds. With 4 targets, each of the first three is
  // taken on a draw above 750, a quarter of the time, so the last is left with about 42 percent.
  FrPoint target = _targets.back();
  for (int i = 0; i < n - 1; ++i)
    if (Framework::RandInt(1, 1000) > 1000 - 1000 / n) {
      target = _targets[static_cast<size_t>(i)];
      break;
    }
  const int c = target.x, r = target.y;
  auto exists = [&](int cc, int rr) { return _board->IsInBoard(cc, rr) && _board->GetItem(cc, rr) != L::kNoCell; };
  std::vector<FrPoint> cells{target};
  // For a target in column 4 the pairs are 3 and 2, 5 and 6, then 3 and 5. The first pair that
  // exists wins, rows before columns; with none, the target is matched alone.
  const int rowPairs[3][2] = {{c - 1, c - 2}, {c + 1, c + 2}, {c - 1, c + 1}};
  const int columnPairs[3][2] = {{r - 1, r - 2}, {r + 1, r + 2}, {r - 1, r + 1}};
  bool paired = false;
  for (const auto& p : rowPairs)
    if (!paired && exists(p[0], r) && exists(p[1], r)) {
      cells.emplace_back(p[0], r);
      cells.emplace_back(p[1], r);
      paired = true;
    }
  for (const auto& p : columnPairs)
    if (!paired && exists(c, p[0]) && exists(c, p[1])) {
      cells.emplace_back(c, p[0]);
      cells.emplace_back(c, p[1]);
      paired = true;
    }
  // Checked before MatchCells, so a refusal leaves the board as it was.
  for (const FrPoint& p : cells)
    if (_board->GetItem(p.x, p.y) < 0) return false;
  MatchCells(cells);
  return true;
}

bool JewelMoverAI::ChooseSpecialMove() {
  if (!_board || !Host()) return false;
  JewelBoardHost* host = Host();
  const bool noMove = _board->GetFirstCells().empty();
  const int charges = host->GetFreeGoldCharges();
  if (!_bonusEntered && charges > 0) {
    // With moves available, a charge is spent only if there are enough for all the targets left
    // and the skill is above 0: 3 charges for 2 targets will do, 1 charge for 3 targets will not.
    if (!noMove && !(charges >= static_cast<int>(_targets.size()) && _skill > 0)) return false;
  } else if (!noMove) {
    return false;
  }
  FrPoint cell(-1, -1);
  if (_bonusEntered) {
    // The draws are limited, so a sparse board can end without a cell, and the method then returns
    // false.
    for (int i = 0; i < kBonusCellDraws && cell.x < 0; ++i) {
      const int c = Framework::RandInt(0, L::kColumns - 1), r = Framework::RandInt(0, kFreeGoldRows - 1);
      if (HasItem(c, r)) cell = FrPoint(c, r);
    }
  } else if (!_targets.empty()) {
    cell = _targets.front();
  } else {
    const int c = Framework::RandInt(0, L::kColumns - 1), r = Framework::RandInt(0, kFreeGoldRows - 1);
    if (HasItem(c, r)) cell = FrPoint(c, r);
  }
  if (cell.x < 0) return false;
  // A stuck board is helped even with no charge left; then nothing is deducted or recorded as
  // used.
  if (charges > 0) {
    host->SetFreeGoldCharges(charges - 1);
    if (_current) ++_current->goldUsed;
  }
  MatchCells({cell});
  return true;
}

bool JewelMoverAI::ResolveOwnBoard() {
  if (!_board) return false;
  if (_board->ResolveMatches() > 0) {
    // The marks are read before the steps below change the board, and the hold is raised before
    // the refill.
    bool leaving = false;
    for (int c = 0; c < L::kColumns && !leaving; ++c)
      for (int r = 0; r < L::kRows && !leaving; ++r) leaving = _board->GetMatchMark(1, c, r) == 2;
    _board->PromoteLeavingItems();
    if (leaving) _board->RaiseSpawnHold(JewelGameLogic::Hold::kSpecialsLeft);
    _board->RemoveMatchedItems();
    _board->CollapseAndRefill();
    _board->ClearTransitionalSpaces();
    return true;
  }
  _resolving = false;
  return false;
}

// A held cell is ignored. Any other leaves the target list, so ranking, forcing and charges turn
// to the targets that remain.
void JewelMoverAI::OnSpaceTurned(int column, int row, int, int, bool hold) {
  if (hold) return;
  if (_current) _current->cells.emplace_back(column, row);
  ++_cellsTurned;
  const FrPoint p(column, row);
  _targets.erase(std::remove(_targets.begin(), _targets.end(), p), _targets.end());
}

void JewelMoverAI::OnSpecialResolved() {
  if (_specialsCounted >= _maxSpecials) return;
  if (_current) ++_current->goldGained;
  ++_specialsCounted;
}

int JewelMoverAI::GetScore() {
  if (!_board) return _scoreMark;
  int result = _scoreMark;
  if (_owner && _owner->IsStopped()) {
    if (_bonusEntered && !_finalAdded) result += _board->GetSilverPoints() * _specialsCounted;
  } else {
    // While the player's board runs, the rest is estimated. With 30000 left, speed 2000 and spread
    // 1000, a move takes 2500, which leaves 12 moves. Five open spaces use 5 of them; at skill 4
    // the other 7 give 3 * (7 / 2) = 9 specials.
    const int timeLeft = std::max(0, Host() ? Host()->GetRoundTimeLeft() : 0);
    const int perMove = std::max(1, _spread / 2 + _speed);
    int moves = timeLeft / perMove;
    const int spaces = _board->CountSpacesLeft();
    const int goldMoves = std::min(spaces, moves);
    result += goldMoves * (_board->GetGoldPoints() + 1);
    moves -= goldMoves;
    const int each = 4 - _skill / 2;
    if (moves >= each) {
      const int specials = 3 * (moves / each);
      const int silver = _board->GetSilverPoints() + 1;
      result += specials >= _maxSpecials ? silver * _maxSpecials : specials * silver;
    }
  }
  // This is more than a getter: afterwards GetNextMove no longer gives its closing record.
  _finalAdded = true;
  return result;
}
