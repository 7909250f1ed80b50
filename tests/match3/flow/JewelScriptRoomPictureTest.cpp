// The room picture behind a board, copied ahead on a loading thread while
// the round sets up: the frame that shows the room takes the copy over
// rather than reading and converting the picture itself, and a copy made
// of another level's picture is never shown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/core/ImageResources.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptRoundSupport.h"

namespace roompicture {

using S = JewelState;

class RoomPicture : public roundtest::RoundFixture {
 protected:
  void SetUp() override {
    hostedjewel::HostedJewelFixture::SetUp();
    std::string levels = roundtest::LevelDescription(tournamentRounds);
    Insert(levels, "[level2]\nimg=img_map", "2");
    WriteFile("cfg/jewel.cfg", levels);
    Room("room1.bmp", 0);
    Room("room2.bmp", 128);
    WriteFile("cfg/images.cfg", "[images]\nimg_map=room1.bmp,1,1\nimg_map2=room2.bmp,1,1\n");
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=1\nshowhints=0\n");
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    Script()->SetAllUnlocked(true);
    // The test's own image list as the registry (the process may keep the
    // list an earlier test's game read).
    savedRegistry = ImageResources::_self;
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
  }
  void TearDown() override {
    // The loading threads end before the registry they read goes.
    if (Script()) Script()->StopLoadingThreads();
    registry.reset();
    ImageResources::_self = savedRegistry;
    RoundFixture::TearDown();
  }
  // A room picture of its own: red across, green down, blue `blue`.
  void Room(const std::string& file, int blue) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 96, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) row[x] = SDL_MapRGB(s->format, x * 2, y * 3, blue);
    }
    SDL_SaveBMP(s, (root / file).string().c_str());
    SDL_FreeSurface(s);
  }
  // Waits (bounded, in 1 ms steps) for the loading thread's copy.
  bool CopyDone() {
    for (int i = 0; i < 5000 && Script()->IsRoomBackgroundBeingPrepared(); ++i) SDL_Delay(1);
    return !Script()->IsRoomBackgroundBeingPrepared();
  }
  // The round of level 1 set up to just before its board: the copy asked for.
  void StartLevelOne() {
    PushUser(kHostUserPlayBoard, 1, 1);
    Frame();
    Script()->ChangeState(S::kPlayerState);
    ASSERT_TRUE(RunUntil(S::kGameModeAndImages, 50));
  }
  std::unique_ptr<ImageResources> registry;
  ImageResources* savedRegistry = nullptr;
  static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
      for (int x = 0; x < a->w; ++x) {
        const Color p = Canvas::GetPixel(a, x, y), q = Canvas::GetPixel(b, x, y);
        if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
      }
    }
    return true;
  }
};

TEST_F(RoomPicture, TheRoundShowsTheCopyTheLoadingThreadMade) {
  ASSERT_NO_FATAL_FAILURE(StartLevelOne());
  ASSERT_TRUE(CopyDone());
  const ImageResource* made = Script()->GetPreparedRoomBackground();
  ASSERT_NE(made, nullptr) << "the set-up asked a loading thread for the copy";
  ASSERT_TRUE(RunUntil(S::kBoardViewFadeIn, 100));
  Cast* game = Script()->GetGameCast();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetBackground(), nullptr);
  EXPECT_EQ(game->GetBackground()->GetImageResource(), made) << "taken over, not made again";
  EXPECT_EQ(Script()->GetPreparedRoomBackground(), nullptr) << "a copy is taken over once";
  ImageResource* registry = ImageResources::Get(L"img_map");
  ASSERT_NE(registry, nullptr);
  EXPECT_TRUE(SamePixels(game->GetBackground()->GetImageResource()->GetSurface(), registry->GetSurface())) << "the copy is the level's picture";
}

TEST_F(RoomPicture, ACopyOfAnotherLevelsPictureIsDroppedAndThePictureMadeAnew) {
  ASSERT_NO_FATAL_FAILURE(StartLevelOne());
  ASSERT_TRUE(CopyDone());
  const ImageResource* made = Script()->GetPreparedRoomBackground();
  ASSERT_NE(made, nullptr);
  // The level changes before its room is shown: level 2 has a picture of its own.
  ASSERT_NE(Script()->GetLogic()->SetLevelAndRound(2, 1), nullptr);
  Script()->LoadRoomBackground(true);
  Cast* game = Script()->GetGameCast();
  ASSERT_NE(game->GetBackground(), nullptr);
  EXPECT_NE(game->GetBackground()->GetImageResource(), made);
  EXPECT_EQ(Script()->GetPreparedRoomBackground(), nullptr) << "the other level's copy went";
  ImageResource* registry = ImageResources::Get(L"img_map2");
  ASSERT_NE(registry, nullptr);
  EXPECT_TRUE(SamePixels(game->GetBackground()->GetImageResource()->GetSurface(), registry->GetSurface()));
}

TEST_F(RoomPicture, AskingAgainForTheSamePictureKeepsTheCopyMade) {
  ASSERT_NO_FATAL_FAILURE(StartLevelOne());
  ASSERT_TRUE(CopyDone());
  const ImageResource* made = Script()->GetPreparedRoomBackground();
  ASSERT_NE(made, nullptr);
  Script()->PrepareRoomBackground();
  EXPECT_FALSE(Script()->IsRoomBackgroundBeingPrepared()) << "no second thread for a copy already made";
  EXPECT_EQ(Script()->GetPreparedRoomBackground(), made);
}

}  // namespace roompicture
