// JewelScript: which board a tournament game plays and with which seed,
// and which quests a location offers.
#include <cstdio>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

namespace {

// Picks the board and seed of a tournament game and decides which quest a round offers.
// ChooseTournamentBoard settles the board from the player's experience, has RandomiseSeed set
// _tournamentSeed, then passes the round to the logic and the seed to the framework. The quest
// questions build on one another: IsGoldQuestRound asks GetQuestTypeToPlay, which asks
// IsQuestAvailable.
constexpr int kTutorialBoards = 10;     // experience 0 to 9 plays boards 1 to 10 in order
constexpr int kUnplayedWindowEnd = 110;  // the unplayed boards are offered up to this experience
constexpr int kHundredthGame = 100;
constexpr int kSeedsPerBoard = 100;      // board b's seeds are b * 100 to b * 100 + 99
constexpr int kGoldQuest = 2, kSilverQuest = 1, kRegionQuest = 3;

std::wstring BoardKey(const wchar_t* format, int n) {
  wchar_t text[32];
  std::swprintf(text, 32, format, n);
  return text;
}

}  // namespace

void JewelScript::ChooseTournamentBoard() {
  if (!_levels) LoadGameResources(false);
  const int level = _levels ? _levels->tournamentLevel : 0;
  const int numRounds =
      _levels ? static_cast<int>(static_cast<double>(_levels->Value(BoardKey(L"level%d", level), L"numrounds", 0.0))) : 0;
  const int experience = GetExperience(false);
  int board = 0;
  bool chosen = false;
  if (experience >= 0 && experience < kTutorialBoards) {
    board = experience + 1;
    chosen = true;
  } else if (experience >= kHundredthGame - numRounds && experience <= kUnplayedWindowEnd) {
    int completed = 0;
    for (int r = 1; r <= numRounds; ++r) completed += IsQuestCompleted(level, r, kGoldQuest) ? 1 : 0;
    // True once the games left before the hundredth are no more than the boards still without
    // gold. With 20 rounds, experience 85 and 5 completed, 85 - 5 + 20 = 100 picks an unplayed
    // board; with 6 completed the sum is 99 and the board is drawn at random.
    if (completed < numRounds && experience - completed + numRounds >= kHundredthGame) {
      for (int r = numRounds; r >= 1 && !chosen; --r) {
        if (!IsQuestCompleted(level, r, kGoldQuest)) {
          board = r;
          chosen = true;
        }
      }
    }
  }
  if (!chosen) board = Framework::RandInt(1, numRounds > 0 ? numRounds : 1);
  // A level of fewer rounds than the first ten games would play keeps the
  // board among its own rounds.
  if (board > numRounds) board = numRounds;
  // Has to follow the cap above: with no rounds the cap gives 0, which this lifts to 1.
  if (board < 1) board = 1;
  RandomiseSeed(board);
  _tournamentBoard = board;
  if (_logic) {
    _logic->SetQuestType(kGoldQuest);
    _logic->SetLevelAndRound(level, board);
  }
  Framework::SetSeed(static_cast<unsigned>(_tournamentSeed));
  if (_tournamentSeed < kSeedsPerBoard) DebugVar2(-1, L"Seed is OUT OF RANGE.  Value: %d", _tournamentSeed);
}

void JewelScript::RandomiseSeed(int board) {
  const int first = board * kSeedsPerBoard, last = first + kSeedsPerBoard - 1;
  const std::wstring key = BoardKey(L"seed%d", board);
  // -1 stands for no stored seed. Without a player file it is the result on each call, so the seed
  // is then drawn afresh every time.
  int seed = PlayerFile() ? static_cast<int>(static_cast<double>(PlayerFile()->Value(L"seed", key, -1.0))) : -1;
  if (seed == -1) {
    seed = Framework::RandInt(first, last);
  } else {
    // Board 3 has seeds 300 to 399: a stored 350 becomes 351, and 399 wraps round to 300.
    ++seed;
    if (seed > last) seed = first;
  }
  if (PlayerFile()) {
    PlayerFile()->Write(L"seed", key, seed);
    PlayerFile()->Flush();
  }
  _tournamentSeed = seed;
}

bool JewelScript::IsQuestAvailable(int level, int round, int questType) {
  if (_allUnlocked) return true;
  if (level == 1 && round == 1 && questType == kSilverQuest) return true;
  if (level == 1 && questType == kSilverQuest && round > 1) {
    // Silver round 3 of level 1 opens its later rounds as well; until it is done, round 4 and up
    // stay shut.
    if (IsQuestCompleted(1, 3, kSilverQuest)) return true;
    if (round == 2) return IsQuestCompleted(1, 1, kSilverQuest);
    if (round == 3) return IsQuestCompleted(1, 2, kSilverQuest);
    return false;
  }
  if (!IsRegionPlayable(level, questType) || !HasRequiredJewels(level, round)) return false;
  const int finalLevel = _levels ? _levels->finalLevel : 0;
  if (level == finalLevel && round > 1) return IsQuestCompleted(level, round - 1, questType);
  return true;
}

int JewelScript::GetQuestTypeToPlay(int level, int round) {
  // The round already set in the logic keeps its quest type, whatever has been completed since.
  if (_logic && _logic->GetLevelNumber() == level && _logic->GetRoundNumber() == round) return _logic->GetQuestType();
  if (IsQuestAvailable(level, round, kGoldQuest)) {
    const int finalLevel = _levels ? _levels->finalLevel : 0;
    if (finalLevel > 0 && level >= finalLevel) return kGoldQuest;
    // The region quest belongs to the whole level, so it is looked up under round 0.
    if (IsQuestCompleted(level, round, kSilverQuest) && IsQuestCompleted(level, 0, kRegionQuest)) return kGoldQuest;
  }
  return kSilverQuest;
}

bool JewelScript::IsGoldQuestRound(int level, int round) { return GetQuestTypeToPlay(level, round) == kGoldQuest; }
