// The hosted jewel game on a copy of the sample game folder, driven as the
// adventure drives it: the host's user events, mouse events a frame at a
// time, a clock stepped by the test, and every host event noted.
#pragma once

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
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/scene/Cast.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelMarker.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelSpace.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/match3/flow/HostedJewelSupport.h"
#include "tests/match3/flow/HostedSampleGame.h"
#include "tests/match3/SampleGameFolder.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {

namespace fs = std::filesystem;
using hostedjewel::Events;

class HostedSampleBoard : public HostedSampleGame {
 protected:
  void PushMouse(int type, int x, int y) {
    SDL_Event e{};
    e.type = static_cast<Uint8>(type);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Uint16>(x);
      e.motion.y = static_cast<Uint16>(y);
      e.motion.state = pressed ? SDL_BUTTON(1) : 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<Uint16>(x);
      e.button.y = static_cast<Uint16>(y);
      pressed = type == SDL_MOUSEBUTTONDOWN;
    }
    FrameworkGame_SDL_PushEvent(&e);
  }
  // A swap of neighbours that makes a run of three, found on the board
  // model's items.
  bool FindSwap(int& c1, int& r1, int& c2, int& r2) const {
    JewelGameLogic* logic = Script()->GetLogic();
    auto item = [&](int c, int r) { return logic->GetItem(c, r); };
    for (int r = 0; r < JewelGameLogic::kRows; ++r)
      for (int c = 0; c < JewelGameLogic::kColumns; ++c)
        for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const int c2x = c + dc, r2x = r + dr;
          if (item(c, r) <= 0 || item(c2x, r2x) <= 0 || item(c, r) == item(c2x, r2x)) continue;
          int grid[JewelGameLogic::kColumns][JewelGameLogic::kRows];
          for (int x = 0; x < JewelGameLogic::kColumns; ++x)
            for (int y = 0; y < JewelGameLogic::kRows; ++y) grid[x][y] = item(x, y);
          std::swap(grid[c][r], grid[c2x][r2x]);
          auto run = [&](int x0, int y0) {
            const int k = grid[x0][y0];
            auto same = [&](int x, int y) {
              return x >= 0 && x < JewelGameLogic::kColumns && y >= 0 && y < JewelGameLogic::kRows && grid[x][y] == k;
            };
            int across = 1, up = 1;
            for (int x = x0 - 1; same(x, y0); --x) ++across;
            for (int x = x0 + 1; same(x, y0); ++x) ++across;
            for (int y = y0 - 1; same(x0, y); --y) ++up;
            for (int y = y0 + 1; same(x0, y); ++y) ++up;
            return across >= 3 || up >= 3;
          };
          if (run(c, r) || run(c2x, r2x)) {
            c1 = c, r1 = r, c2 = c2x, r2 = r2x;
            return true;
          }
        }
    return false;
  }
  // Drags the item of one cell onto its neighbour, a step a frame.
  void Drag(int c1, int r1, int c2, int r2) {
    JewelGame* view = Script()->GetBoardView();
    const int x1 = view->GetSpace(c1, r1)->GetX() + 20, y1 = view->GetSpace(c1, r1)->GetY() + 20;
    const int x2 = view->GetSpace(c2, r2)->GetX() + 20, y2 = view->GetSpace(c2, r2)->GetY() + 20;
    const int steps[][3] = {{SDL_MOUSEMOTION, x1, y1},
                            {SDL_MOUSEBUTTONDOWN, x1, y1},
                            {SDL_MOUSEMOTION, (x1 + x2) / 2, (y1 + y2) / 2},
                            {SDL_MOUSEMOTION, x2, y2},
                            {SDL_MOUSEBUTTONUP, x2, y2},
                            {SDL_MOUSEMOTION, 40, 560}};
    for (const auto& step : steps) {
      PushMouse(step[0], step[1], step[2]);
      RunUntil([] { return false; }, 4);
    }
  }
  // Level 1's first board (6 by 4 cells), in play, won by swaps of the
  // mouse: each swap found on the model's items and dragged, until the
  // board reports itself complete.
  void WinByMoves(int& moves) {
    JewelGameLogic* logic = Script()->GetLogic();
    auto full = [&] {
      for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 4; ++r)
          if (logic->GetItem(c, r) <= 0) return false;
      return true;
    };
    moves = 0;
    for (; moves < 80 && Count(kHostEventBoardComplete) == 0; ++moves) {
      ASSERT_TRUE(RunUntil(
          [&] {
            return Count(kHostEventBoardComplete) > 0 ||
                   (State() == JewelState::kTurnPoll && full() && Script()->GetBoardView()->IsPlayerMoveAllowed());
          },
          500, 40))
          << "move " << moves << " states: " << trace;
      if (Count(kHostEventBoardComplete) > 0) break;
      RunUntil([] { return false; }, 10, 40);
      int c1, r1, c2, r2;
      ASSERT_TRUE(FindSwap(c1, r1, c2, r2)) << "move " << moves;
      trace += "| ";
      JewelGame* v = Script()->GetBoardView();
      // The last swap left no space marked.
      EXPECT_EQ(Script()->GetMarkerSpace(), nullptr) << "move " << moves;
      Drag(c1, r1, c2, r2);
      if (State() == JewelState::kTurnPoll && v->IsPlayerMoveAllowed()) {
        // Nothing taken: a click off the board first (a popup hint takes one).
        PushMouse(SDL_MOUSEBUTTONDOWN, 40, 560);
        PushMouse(SDL_MOUSEBUTTONUP, 40, 560);
        RunUntil([] { return false; }, 20, 40);
        Drag(c1, r1, c2, r2);
      }
      ASSERT_FALSE(State() == JewelState::kTurnPoll && v->IsPlayerMoveAllowed())
          << "move " << moves << " (" << c1 << "," << r1 << ")-(" << c2 << "," << r2 << ") took no swap; marker "
          << (Script()->GetMarker() ? Script()->GetMarker()->GetMode() : -1) << ", marked "
          << (Script()->GetMarkerSpace() == v->GetSpace(c1, r1)   ? "the first cell"
              : Script()->GetMarkerSpace() == v->GetSpace(c2, r2) ? "the second cell"
              : Script()->GetMarkerSpace()                        ? "another cell"
                                                                  : "none")
          << ", kinds " << logic->GetItem(c1, r1) << "," << logic->GetItem(c2, r2) << ", states " << trace;
    }
  }
  // The plug-in started with the test's event tap, waiting for its first
  // board (the empty board's event heard).
  void Start() {
    ASSERT_TRUE(FrameworkGame_Startup());
    ASSERT_TRUE(FrameworkGame_SetSendHostEventCallback(&callbacks, &hostedjewel::NoteEvent));
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 0; }, 400, 50)) << trace;
  }
  // Level 1's rounds 1 to `rounds` in turn, as the adventure asks for them:
  // each asked for when the game waits for its host, `ready` awaited, `look`
  // run on it, and the board left for the next.
  void EachRoundOfLevelOne(int rounds, const std::function<bool()>& ready, const std::function<void(int)>& look) {
    for (int round = 1; round <= rounds; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      const size_t gone = Count(kHostEventBoardGone);
      ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > 0 && State() == JewelState::kWaitForHost; },
                           400, 50))
          << trace;
      PushUser(kHostUserPlayBoard, 1, round);
      ASSERT_TRUE(RunUntil(ready, 3000)) << trace;
      ASSERT_NO_FATAL_FAILURE(look(round));
      PushUser(kHostUserAbort, 0, 0);
      ASSERT_TRUE(RunUntil([&] { return Count(kHostEventBoardGone) > gone; }, 3000)) << trace;
    }
  }
  // Started, and the board of (level, round) played up to its start of play.
  void StartAndPlay(int level, int round) {
    ASSERT_NO_FATAL_FAILURE(Start());
    PushUser(kHostUserPlayBoard, level, round);
    ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << "states: " << trace;
  }
  // Frames of `ms` each until `done`, noting each state the game enters.
  // A tutorial hint's balloon is read for a second and closed by a click
  // beside the board, as a player closes it (any click does).
  bool RunUntil(const std::function<bool()>& done, int limit, unsigned ms = 10) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      enginetest::Now() += ms;
      FrameworkGame_DoIt(0);
      const int s = State();
      if (s != lastState) {
        trace += std::to_string(s) + "@" + std::to_string(enginetest::Now()) + " ";
        lastState = s;
      }
      ReadAndCloseHint();
    }
    return done();
  }
  void ReadAndCloseHint() {
    const int hint = Script() ? Script()->GetOpenPopupHint() : 0;
    if (hint == 0 || pressed) {
      hintSince = 0;
      return;
    }
    if (hintSince == 0) hintSince = enginetest::Now();
    if (enginetest::Now() - hintSince < 1000) return;
    trace += "hint" + std::to_string(hint) + " ";
    hintsClosed.push_back(hint);
    // Where the balloon stood once it had settled.
    if (CastMember* popup = Script()->GetPopupHint())
      hintAreas.push_back({hint, popup->GetX(), popup->GetY(), popup->GetW(), popup->GetH()});
    // KX_HOSTED_HINT_SHOT=<prefix> writes <prefix><hint>.png of each balloon.
    if (const char* shot = std::getenv("KX_HOSTED_HINT_SHOT")) {
      std::vector<uint32_t> picture(800 * 600);
      if (FrameworkGame_BlitDisplaySurface(picture.data(), 800, 600, 800 * 4))
        WritePicture(picture, (std::string(shot) + std::to_string(hint) + ".png").c_str());
    }
    hintSince = 0;
    PushMouse(SDL_MOUSEBUTTONDOWN, 40, 560);
    PushMouse(SDL_MOUSEBUTTONUP, 40, 560);
  }

  // The centre colour of the first cel of a kind's item sheet (0xRRGGBB).
  static uint32_t FirstCelCentre(int kind) {
    std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/img/jewel/item" + std::to_string(kind) + ".png",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ImagingPicture sheet;
    if (!ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sheet, nullptr))
      return 0;
    const std::uint8_t* p = &sheet.pixels[size_t(20) * sheet.Pitch() + size_t(20) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  static int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
    return d;
  }
  static void WritePicture(std::vector<uint32_t> picture, const char* file) {
    for (uint32_t& p : picture) p |= 0xff000000u;
    std::vector<std::uint8_t> png;
    if (!ImagingEncodePng(reinterpret_cast<const std::uint8_t*>(picture.data()), 800, 600, 800 * 4, png, nullptr))
      return;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }

  std::string trace;
  int lastState = -1;
  bool pressed = false;
  unsigned hintSince = 0;
  std::vector<int> hintsClosed;
  struct HintArea {
    int hint, x, y, w, h;
  };
  std::vector<HintArea> hintAreas;
};

}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
