// The round's states on the hosted game: a level description of the test's
// own (ordinary, one-row, item-less and opponent rounds, and a tournament
// level), a player file in the test's folder, and single states run by
// hand so each one's next state and delay can be read.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelStates.h"
#include "match3/opponents/VersusAI.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace roundtest {

// A rival whose cell counts the test sets.
class CountedRival : public VersusAI {
 public:
  explicit CountedRival(JewelGame* board) : VersusAI(nullptr, board) {}
  int GetRivalGoldCount() override { return rival; }
  int GetPlayerGoldCount() override { return player; }
  int rival = 0, player = 0;
};


// Level 1: round 1 three rows with gold-quest keys, round 2 one row, round
// 3 without item kinds.  Level 2: an opponent game.  Level 3: the
// tournament level of `tournamentRounds` rounds.
inline std::string LevelDescription(int tournamentRounds) {
  std::string s =
      "[game]\nnumlevels=3\nmaxroundsperlevel=12\nfinallevel=0\nbonuslevel=0\ntournamentlevel=3\n"
      "winonfirstmove=0\nspacedim=40,40\nmaxmultiple=10\nsilverpoints=25\ngoldpoints=50\n"
      "winbonuspoints=100,5000\nwinbonusincrement=10\n";
  const std::string kinds = "item1type=2\n@item2type=3\n@item3type=4\n@item4type=5\n@item5type=6\n";
  auto round = [&](int r, const std::string& rows, bool items) {
    std::string out;
    const std::string p = "r" + std::to_string(r);
    out += p + "imgkey_back=img_back_" + std::to_string(r) + "\n";
    out += p + "offset=100,400\n" + p + "rowoffset=6,6\n" + p + "goal=1\n";
    out += p + "gqoffset=200,410\n" + p + "gqrowoffset=8,8\n" + p + "imgkey_gqback=img_gqback\n";
    out += rows;
    if (items) {
      std::string k = kinds;
      for (size_t at; (at = k.find('@')) != std::string::npos;) k.replace(at, 1, p);
      out += p + k;
    } else {
      out += p + "item1type=0\n";
    }
    return out;
  };
  const std::string full = "3333333333333";
  auto rowsOf = [&](int r, int n) {
    std::string out;
    const char* hex = "0123456789a";
    for (int i = 0; i < n; ++i) out += "r" + std::to_string(r) + "row" + hex[i] + "=" + full + "\n";
    return out;
  };
  s += "\n[level1]\nimg=img_map\nmusic=\nnumrounds=3\n";
  s += round(1, rowsOf(1, 3), true) + round(2, rowsOf(2, 1), true) + round(3, rowsOf(3, 3), false);
  s += "\n[level2]\nimg=img_map\nmusic=\nnumrounds=1\n" + round(1, rowsOf(1, 3), true) + "r1gamemode=5\n";
  s += "\n[level3]\nimg=img_map\nmusic=\nnumrounds=" + std::to_string(tournamentRounds) + "\n";
  for (int r = 1; r <= tournamentRounds; ++r) s += round(r, rowsOf(r, 3), true);
  return s;
}

class RoundFixture : public hostedjewel::HostedJewelFixture {
 protected:
  static constexpr int kNoChange = -12345;

  void SetUp() override {
    HostedJewelFixture::SetUp();
    WriteFile("cfg/jewel.cfg", LevelDescription(tournamentRounds));
    // The fixture's settings with the hints on, as a player has them.
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);  // as the host's start of a board does
    Events().clear();
  }
  void TearDown() override {
    HostedJewelFixture::TearDown();
  }
  static std::vector<hostedjewel::HostEvent>& Events() { return hostedjewel::Events(); }

  // The player file: the test's text in the test's folder, under a name
  // new to the process (a written file leaves twins in the user data
  // folder, which a later read of the same name would take).
  void UsePlayerFile(const std::string& text) {
    static int files = 0;
    const std::string name = "roundplayer" + std::to_string(++files) + ".cfg";
    WriteFile(name, text);
    Script()->SetPlayerFile(std::make_unique<ConfigFile>(std::wstring(name.begin(), name.end()), false, true));
    // The round's set-up reloads the cached tournament values when it opens the file.
    Script()->GetExperience(true);
  }
  // Puts `lines` into `text` right after `after` (a level file's edit).
  static void Insert(std::string& text, const std::string& after, const std::string& lines) {
    const size_t at = text.find(after);
    ASSERT_NE(at, std::string::npos) << after;
    text.insert(at + after.size(), lines);
  }
  // A plain picture of the size in the test's folder.
  void Picture(const std::string& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0x806040);
    SDL_SaveBMP(s, (root / file).string().c_str());
    SDL_FreeSurface(s);
  }
  JewelGameLogic* Logic() { return Script()->GetLogic(); }
  // Selects the board as the host's start does, without running a state.
  void Board(int level, int round, int questType = 1) {
    Logic()->SetQuestType(questType);
    Logic()->SetLevelAndRound(level, round);
  }
  // Runs `state` on its own; next and delay are what it asked for
  // (delay 0 and kNoChange when it asked for nothing).
  void Step(int state) {
    Script()->SetState(state);
    Script()->ChangeState(kNoChange, 0);
    Script()->DoState(state);
    next = Script()->GetNextState();
    delay = Script()->GetPendingDelay();
  }
  // Runs the states from `from` in order, as the clock would, until one
  // asks for `until` or for nothing.
  void RunSetUp(int from, int until) {
    for (int state = from, guard = 0; guard < 64; ++guard) {
      Step(state);
      if (next == kNoChange || next == until) return;
      state = next;
    }
  }

  // The board of (level, round) set up as far as its items: every
  // set-up state run, the fades' cues stood in for.
  void SetUpToItems(int level, int round, int questType = 1) {
    Board(level, round, questType);
    RunSetUp(JewelState::kPlayerState, JewelState::kGameModeBranch);
    RunSetUp(JewelState::kGameModeBranch, JewelState::kBakeBoard);
    RunSetUp(JewelState::kBakeBoard, JewelState::kRoundOpening);
  }

  int tournamentRounds = 12;
  int next = kNoChange;
  int delay = 0;
};

}  // namespace roundtest
