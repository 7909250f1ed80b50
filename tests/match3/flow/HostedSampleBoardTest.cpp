// The hosted jewel game on the sample game folder: level 1's first board,
// asked for as the adventure asks, runs from the host's start through its
// own set-up, fades, big texts and cues to the start of play, with nothing
// stood in, and its picture shows the board over the level's room.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/Rectangle.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelMarker.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelSpace.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/flow/HostedJewelSupport.h"
#include "tests/match3/SampleGameFolder.h"
#include "tests/match3/flow/HostedSampleBoardSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {


TEST_F(HostedSampleBoard, LevelOnesFirstBoardReachesPlayOnItsOwnCues) {
  ASSERT_NO_FATAL_FAILURE(Start());
  static const wchar_t* name = L"Ann";
  PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name), 0);
  PushUser(kHostUserPlayBoard, 1, 1);
  PushUser(kHostUserVolumes, 0, 0);
  PushUser(kHostUserUpgradeLevel, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << "states: " << trace;
  EXPECT_EQ(Events().front().event, kHostEventBoardGone);
  EXPECT_EQ(Count(kHostEventSecondOutcome), 0u) << "the board was not given up";
  EXPECT_EQ(Script()->GetLogic()->GetLevelNumber(), 1);
  // The board takes moves now: the round polls for the player's turn.
  EXPECT_EQ(State(), JewelState::kTurnPoll) << "states: " << trace;
  // The ready text gone, the presented picture shows every cell's item:
  // its centre has the colour of the centre of its kind's first cel, over
  // the level's room.
  // The first idle seconds bring the move hint's balloon: read and closed.
  RunUntil([] { return false; }, 200);
  EXPECT_TRUE(RunUntil([&] { return !hintsClosed.empty() && !Script()->GetPopupHint(); }, 600))
      << "the move hint showed and went; states " << trace;
  std::vector<uint32_t> picture(800 * 600);
  ASSERT_TRUE(FrameworkGame_BlitDisplaySurface(picture.data(), 800, 600, 800 * 4));
  if (const char* shot = std::getenv("KX_HOSTED_SHOT")) WritePicture(picture, shot);
  JewelGameLogic* logic = Script()->GetLogic();
  JewelGame* view = Script()->GetBoardView();
  ASSERT_NE(view, nullptr);
  int cells = 0;
  std::set<int> kinds;
  for (int c = 0; c < JewelGameLogic::kColumns; ++c)
    for (int r = 0; r < JewelGameLogic::kRows; ++r) {
      const int kind = logic->GetItem(c, r);
      JewelSpace* space = view->GetSpace(c, r);
      if (kind <= 0 || !space) continue;
      ++cells;
      kinds.insert(kind);
      const uint32_t want = FirstCelCentre(kind);
      const uint32_t got = picture[size_t(space->GetY() + 20) * 800 + size_t(space->GetX() + 20)];
      EXPECT_LE(Distance(got, want), 40) << "cell " << c << "," << r << " of kind " << kind << std::hex << ": "
                                         << got << " for " << want;
    }
  EXPECT_EQ(cells, 24) << "level 1's first board is 6 by 4 cells";
  EXPECT_EQ(kinds, (std::set<int>{2, 3, 4})) << "three common kinds";
  // The room behind the board: no black corner.
  EXPECT_NE(picture[10 * 800 + 10] & 0xffffffu, 0u);
  EXPECT_NE(picture[590 * 800 + 790] & 0xffffffu, 0u);
}

// Each board the adventure hosts (level 1's rounds) keeps its cells clear
// of the free-gold label, with a gap between.
// Board after board (started, played to the start of play, left), the
// heap stays where it was: what a board makes goes with it.
TEST_F(HostedSampleBoard, TheHeapIsFlatFromBoardToBoard) {
  ASSERT_NO_FATAL_FAILURE(Start());
  constexpr int kBoards = 6;
  std::vector<size_t> heap;
  std::vector<size_t> members;
  for (int board = 0; board < kBoards; ++board) {
    const size_t gone = Count(kHostEventBoardGone);
    const size_t started = Count(kHostEventPlayStarts);
    PushUser(kHostUserPlayBoard, 1, 1);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > started; }, 3000)) << trace;
    PushUser(kHostUserAbort, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, 3000)) << trace;
    RunUntil([] { return false; }, 20);
    heap.push_back(mallinfo2().uordblks);
    Cast* cast = Script()->GetGameCast();
    members.push_back(cast ? cast->MemberCount() : 0);
  }
  // The first boards fill the caches of pictures and sounds; from the third
  // on nothing more is kept.
  for (int board = 3; board < kBoards; ++board) {
    EXPECT_LT(heap[board], heap[2] + size_t(64) * 1024) << "board " << board;
    EXPECT_EQ(members[board], members[2]) << "board " << board;
  }
}

TEST_F(HostedSampleBoard, NoCellOfAHostedRoundTouchesTheFreeGoldLabel) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EachRoundOfLevelOne(
      3, [&] { return Script()->GetBoardView() && Script()->GetSpecialLabel(); },
      [&](int) {
        RunUntil([] { return false; }, 50);
        CastMemberImage* label = Script()->GetSpecialLabel();
        const int lx = label->GetX(), ly = label->GetY(), lw = label->GetW(), lh = label->GetH();
        ASSERT_GT(lw, 0);
        JewelGame* view = Script()->GetBoardView();
        JewelGameLogic* logic = Script()->GetLogic();
        int cells = 0;
        for (int c = 0; c < JewelGameLogic::kColumns; ++c)
          for (int r = 0; r < JewelGameLogic::kRows; ++r) {
            JewelSpace* space = view->GetSpace(c, r);
            if (!space || logic->GetItem(c, r) < 0) continue;
            ++cells;
            const int x = space->GetX(), y = space->GetY(), w = space->GetW(), h = space->GetH();
            const bool apart = x + w + 2 <= lx || lx + lw + 2 <= x || y + h + 2 <= ly || ly + lh + 2 <= y;
            EXPECT_TRUE(apart) << "cell " << c << "," << r << " at " << x << "," << y << " " << w << "x" << h
                               << " and the label at " << lx << "," << ly << " " << lw << "x" << lh;
          }
        EXPECT_GT(cells, 0);
      });
}

// Each of the adventure's boards stands on its own hall, not on the map of
// the stand-alone game's world that level 1 shows there: the room picture
// behind the board is the round's, pixel for pixel, shown from the copy a
// loading thread made ahead of the set-up.
TEST_F(HostedSampleBoard, EachHostedRoundStandsOnItsOwnHall) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const ImageResource* ahead = nullptr;
  EachRoundOfLevelOne(
      3,
      [&] {
        if (const ImageResource* made = Script()->GetPreparedRoomBackground()) ahead = made;
        return Script()->GetBoardView() && Script()->GetGameCast()->GetBackground();
      },
      [&](int round) {
        Image* shown = Script()->GetGameCast()->GetBackground();
        ASSERT_NE(ahead, nullptr) << "the set-up asked a loading thread for the hall";
        EXPECT_EQ(shown->GetImageResource(), ahead) << "the hall made ahead is shown, not made again in a frame";
        ahead = nullptr;
        Image hall(L"IMG_HOSTEDROOM_" + std::to_wstring(round), false);
        Image map(L"IMG_MAP_1", false);
        ASSERT_GT(hall.GetW(), 0);
        ASSERT_GT(map.GetW(), 0);
        Canvas* a = shown->GetCanvas();
        Canvas* b = hall.GetCanvas();
        Canvas* m = map.GetCanvas();
        ASSERT_TRUE(a && b && m);
        int sameAsHall = 0, sameAsMap = 0, probes = 0;
        // A grid of points over the top band, which the board does not cover.
        for (int y = 4; y < 120; y += 9)
          for (int x = 4; x < std::min(a->GetW(), b->GetW()); x += 37) {
            ++probes;
            if (a->GetPixel(x, y) == b->GetPixel(x, y)) ++sameAsHall;
            if (a->GetPixel(x, y) == m->GetPixel(x, y)) ++sameAsMap;
          }
        EXPECT_EQ(sameAsHall, probes) << "the room behind the board is the round's hall";
        EXPECT_LT(sameAsMap, probes / 2) << "not the stand-alone game's map";
      });
}

// The wand's trail on the sample board: each sparkle twinkles and goes, so
// the cast does not grow while the wand is held.
TEST_F(HostedSampleBoard, TheWandsSparklesGoAgain) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  ASSERT_TRUE(RunUntil([&] { return !Script()->GetPopupHint(); }, 600));
  Cast* cast = Script()->GetCast();
  ASSERT_NE(cast, nullptr);
  const size_t before = cast->GetCastMembers().size();
  Script()->SetFreeGoldMode(JewelScript::kCursorWand);
  RunUntil([] { return false; }, 50);  // half a second: about a dozen sparkles
  const size_t during = cast->GetCastMembers().size();
  EXPECT_GT(during, before) << "the wand trails sparkles";
  RunUntil([] { return false; }, 150);
  EXPECT_LE(cast->GetCastMembers().size(), during + 2) << "old sparkles went as new ones came";
  Script()->SetFreeGoldMode(JewelScript::kCursorArrow);
  RunUntil([] { return false; }, 100);
  EXPECT_LE(cast->GetCastMembers().size(), before + 1) << "the trail is gone with the wand";
}

// A move made with the mouse on the board: the run is taken, the cells it
// covered turn, the items above fall and new ones fill the board, and the
// round waits for the next move.
TEST_F(HostedSampleBoard, AMoveByTheMouseSettlesAndTheBoardWaitsForTheNext) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  RunUntil([] { return false; }, 100);
  ASSERT_TRUE(RunUntil([&] { return !Script()->GetPopupHint(); }, 600)) << "a hint's balloon closed";
  int c1, r1, c2, r2;
  ASSERT_TRUE(FindSwap(c1, r1, c2, r2));
  const size_t coinsBefore = Count(kHostEventCoins);
  trace += "| ";
  Drag(c1, r1, c2, r2);
  JewelGameLogic* logic = Script()->GetLogic();
  auto full = [&] {
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 4; ++r)
        if (logic->GetItem(c, r) <= 0) return false;
    return true;
  };
  // Frames 40 ms apart, as a host that draws its own screen too runs them.
  EXPECT_TRUE(RunUntil([&] { return Count(kHostEventCoins) > coinsBefore; }, 300, 40)) << "states: " << trace;
  EXPECT_TRUE(RunUntil([&] { return State() == JewelState::kTurnPoll && full(); }, 500, 40)) << "states: " << trace;
}

// The board played by the mouse to its end: every move settles, the board
// falls out, and the host hears the empty board, play, the coins (and each
// pick held and dropped), the board complete, the won outcome and the board
// gone, in that order.
TEST_F(HostedSampleBoard, LevelOnesFirstBoardIsWonByMovesOfTheMouse) {
  ASSERT_NO_FATAL_FAILURE(StartAndPlay(1, 1));
  int moves = 0;
  ASSERT_NO_FATAL_FAILURE(WinByMoves(moves));
  JewelGameLogic* logic = Script()->GetLogic();
  EXPECT_NE(std::find(hintsClosed.begin(), hintsClosed.end(), 2), hintsClosed.end())
      << "the first settling's hint stood over the board until it was closed; states " << trace;
  JewelGame* view = Script()->GetBoardView();
  EXPECT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 1; }, 3000, 40))
      << moves << " moves, states: " << trace << " allowed " << (view && view->IsPlayerMoveAllowed()) << " marker "
      << (Script()->GetMarker() ? Script()->GetMarker()->GetMode() : -1) << " busy " << (view ? view->CountBusySpaces() : -1)
      << " pad " << (view && view->GetPadCursor()) << " coins " << Count(kHostEventCoins) << " left " << logic->CountSpacesLeft();
  std::vector<int> order;
  for (const auto& e : Events())
    if (e.event != kHostEventCoins && e.event != kHostEventCounterChanged && e.event != kHostEventCoinPosition &&
        e.event != kHostEventPickHeld && e.event != kHostEventPickDropped)
      order.push_back(e.event);
  EXPECT_EQ(order, (std::vector<int>{kHostEventBoardGone, kHostEventPlayStarts, kHostEventBoardComplete,
                                     kHostEventFirstOutcome, kHostEventBoardGone}))
      << "no lost deal, no leave; states: " << trace;
  const auto firstCoin = std::find_if(Events().begin(), Events().end(), [](const auto& e) { return e.event == kHostEventCoins; });
  const auto complete =
      std::find_if(Events().begin(), Events().end(), [](const auto& e) { return e.event == kHostEventBoardComplete; });
  EXPECT_LT(firstCoin, complete) << "the coins come in play, before the board is complete";
}

// Every kind a sample round deals that stays on the board until a run of it
// is matched may stand on the board at least as often as its run is long:
// a kind held below its run length can never be matched, and once it sinks
// onto a cell not yet finished, that cell, and the board, can never be won.
TEST(SampleBoardKinds, EveryKindThatOnlyAMatchTakesAwayCanMakeItsRun) {
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/cfg/jewel.cfg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  JewelConfigFile config(L"cfg/jewel.cfg", bytes);
  using L = JewelGameLogic;
  // Kinds that leave the board at the bottom of their column, or that are
  // never meant to be matched.
  const std::set<int> leaveOrNeverMatch{L::kGoalGold,  L::kMonkey,    L::kFreeGold,    L::kRationedGold,
                                        L::kWarming,   L::kAddSpace,  L::kDelicate,    L::kUnswappable,
                                        L::kUnmatchable, L::kRemoveSpace};
  std::vector<std::string> stranded;
  int rounds = 0;
  for (int level = 1; level <= config.numLevels; ++level) {
    const JewelLevelRecord* record = config.GetLevel(level);
    ASSERT_NE(record, nullptr) << "level " << level;
    for (const auto& round : record->rounds) {
      ++rounds;
      for (int k = 1; k <= RoundRecord::kSlots; ++k) {
        const ItemSlot& slot = *round->GetSlot(k);
        if (slot.type < 2 || slot.freq == 0 || leaveOrNeverMatch.count(slot.type)) continue;
        for (const auto& [quest, dealt, questMax] : {std::tuple{1, slot.inSilverQuest, slot.maxInSilverQuest},
                                                     std::tuple{2, slot.inGoldQuest, slot.maxInGoldQuest}}) {
          const int limit = questMax != 0 ? questMax : slot.max;
          if (dealt && limit < slot.minNumInSequence)
            stranded.push_back("level " + std::to_string(level) + " round " + std::to_string(round->number) +
                               " kind " + std::to_string(slot.type) + " quest " + std::to_string(quest) + ": at most " +
                               std::to_string(limit) + " on the board, runs of " +
                               std::to_string(slot.minNumInSequence));
        }
      }
    }
  }
  EXPECT_GT(rounds, 0);
  EXPECT_EQ(stranded, std::vector<std::string>{});
}

// A buried cell shows its cover: a round that buries a jewel under one
// layer names a cover picture for every kind it deals ("buried%d"), and one
// that buries under two layers the common one ("buried0"); without it the
// cell looks bare and nothing tells the player why its column stops.
TEST(SampleBoardKinds, EveryKindARoundMayBuryShowsItsCover) {
  const std::string folder = KX_SAMPLE_GAME_DIR;
  std::ifstream in(folder + "/cfg/jewel.cfg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  JewelConfigFile config(L"cfg/jewel.cfg", bytes);
  std::vector<std::string> bare;
  int buriedRounds = 0;
  // The "buried%d" keys of section "spacesitems", as the file has them.
  std::map<int, std::string> covers;
  {
    std::istringstream lines(bytes);
    std::string line, section;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') section = line;
      int kind = -1, used = 0;
      if (section == "[spacesitems]" && std::sscanf(line.c_str(), "buried%d=%n", &kind, &used) == 1 && used > 0)
        covers[kind] = line.substr(size_t(used));
    }
  }
  const auto cover = [&](int kind) {
    const auto file = covers.find(kind);
    return file != covers.end() && !file->second.empty() &&
           std::filesystem::is_regular_file(folder + "/" + file->second);
  };
  for (int level = 1; level <= config.numLevels; ++level) {
    const JewelLevelRecord* record = config.GetLevel(level);
    ASSERT_NE(record, nullptr) << "level " << level;
    for (const auto& round : record->rounds) {
      bool one = false, two = false;
      for (const std::wstring& row : round->bRows)
        for (const wchar_t ch : row) {
          one = one || (ch >= L'1' && ch <= L'3');
          two = two || (ch >= L'4' && ch <= L'6');
        }
      if (!one && !two) continue;
      ++buriedRounds;
      const std::string where = "level " + std::to_string(level) + " round " + std::to_string(round->number);
      if (two && !cover(0)) bare.push_back(where + ": two layers");
      for (int k = 1; one && k <= RoundRecord::kSlots; ++k) {
        const ItemSlot& slot = *round->GetSlot(k);
        if (slot.type < 2 || slot.freq == 0 || (!slot.inSilverQuest && !slot.inGoldQuest)) continue;
        if (!cover(slot.type)) bare.push_back(where + ": kind " + std::to_string(slot.type));
      }
    }
  }
  EXPECT_GT(buriedRounds, 0);
  EXPECT_EQ(bare, std::vector<std::string>{});
}

// A cell turned silver or gold is a solid tile: nothing of the room behind
// the board shows through it, on any cel of its sheet (the tile's rounded
// corners may stay clear).
TEST(SampleBoardCells, TurnedCellsAreSolidTiles) {
  for (const char* name : {"goldspaceimg", "silverspaceimg"}) {
    std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/img/jewel/" + name + ".png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ImagingPicture sheet;
    ASSERT_TRUE(ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sheet, nullptr))
        << name;
    constexpr int kCell = 40, kCorner = 8;
    ASSERT_EQ(sheet.height, kCell) << name;
    int seeThrough = 0;
    for (int y = kCorner; y < kCell - kCorner; ++y)
      for (int x = 0; x < sheet.width; ++x) {
        const int inCel = x % kCell;
        if (inCel < kCorner || inCel >= kCell - kCorner) continue;
        seeThrough += sheet.pixels[size_t(y) * sheet.Pitch() + size_t(x) * 4 + 3] < 255;
      }
    EXPECT_EQ(seeThrough, 0) << name << ": pixels of its tiles that let the room show through";
  }
}

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
