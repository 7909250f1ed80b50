// The keys on the hosted versus board of the sample game folder (level 1,
// round 2, the player against a rival in turns), pushed as the host pushes
// them: an arrow shows the ring, the arrows walk it, Return picks the jewel
// under it on the player's turn (the host hears the pick), Escape drops it
// (the host hears that too); with the host's wand out, Return spends it on
// the cell under the ring as the host's press there does.  KX_HOSTED_KEYS_SHOT=<prefix> writes
// <prefix>ring.png and <prefix>pick.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "match3/board/JewelGame.h"
#include "match3/board/JewelKeyCursor.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/flow/HostedSampleBoardSupport.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace hostedsample {
namespace {

class HostedBoardKeys : public HostedSampleBoard {
 protected:
  static void PushKey(SDLKey key) {
    for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      FrameworkGame_SDL_PushEvent(&e);
    }
  }
  void Key(SDLKey key) {
    PushKey(key);
    RunUntil([] { return false; }, 3, 20);
  }
  void Shot(const char* name) {
    const char* prefix = std::getenv("KX_HOSTED_KEYS_SHOT");
    if (!prefix) return;
    std::vector<uint32_t> picture(800 * 600);
    if (FrameworkGame_BlitDisplaySurface(picture.data(), 800, 600, 800 * 4))
      WritePicture(picture, (std::string(prefix) + name + ".png").c_str());
  }
};

TEST_F(HostedBoardKeys, TheVersusBoardIsWalkedAndPickedByKeys) {
  // Tips off: a tip's balloon is closed by a click beside the board, and a
  // pointer's move hides the key ring (the key cursor's own tests).
  ASSERT_NO_FATAL_FAILURE(Start());
  PushUser(kHostUserShowTips, 0, 0);
  PushUser(kHostUserPlayBoard, 1, 2);
  ASSERT_TRUE(RunUntil([&] { return Count(kHostEventPlayStarts) > 0; }, 3000)) << "states: " << trace;
  JewelGame* view = Script()->GetBoardView();
  ASSERT_TRUE(RunUntil([&] { return view->IsPlayerMoveAllowed() && !Script()->GetOpenPopupHint(); }, 1500, 20))
      << "the player's turn: " << trace;
  Key(SDLK_UP);
  JewelKeyCursor* cursor = view->GetKeyCursor();
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(cursor->IsShown());
  const int column = cursor->GetColumn(), row = cursor->GetRow();
  Key(SDLK_LEFT);
  EXPECT_EQ(cursor->GetColumn(), column - 1);
  EXPECT_EQ(cursor->GetRow(), row);
  Shot("ring");
  const size_t held = Count(kHostEventPickHeld);
  Key(SDLK_RETURN);
  ASSERT_NE(Script()->GetMarkerSpace(), nullptr) << trace;
  EXPECT_EQ(Script()->GetMarkerSpace(), view->GetSpace(column - 1, row));
  EXPECT_EQ(Count(kHostEventPickHeld), held + 1);
  Shot("pick");
  const size_t dropped = Count(kHostEventPickDropped);
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Script()->GetMarkerSpace(), nullptr);
  EXPECT_EQ(Count(kHostEventPickDropped), dropped + 1);

  // The host's hint button takes the wand out; Return turns the cell.
  PushUser(kHostUserFreeGoldButton, 0, 0);
  RunUntil([] { return false; }, 3, 20);
  ASSERT_EQ(Script()->GetFreeGoldMode(), JewelScript::kCursorWand);
  Key(SDLK_RETURN);
  EXPECT_EQ(Count(kHostEventFreeGoldApplied), 1u);
  EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), 0u);
  EXPECT_EQ(Script()->GetLogic()->GetSpace(column - 1, row), 2) << "the cell under the ring turned gold";
  EXPECT_EQ(Script()->GetMarkerSpace(), nullptr) << "the wand's press picks nothing";
}

}  // namespace
}  // namespace hostedsample

#endif  // KX_SAMPLE_GAME_DIR
