// The sample game's big-text animation file on the engine's own sprite
// script: every big text the round shows runs from its first state through
// the drop, the hold and the fade to the cue point that tells the game
// script it is over (a state the engine never runs would hold the round at
// its "ready" text for good).  The round's end text as the board draws it,
// with the big texts' long drop shadow: the shadow reads as one shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/framework/support/MemberClockSupport.h"

namespace bigtextanimation {

class PointLog : public CueListener {
 public:
  void Cue(CastMember*, int, int) override {}
  void CuePoint(CastMember*, int, int value) override { points.push_back(value); }
  std::vector<int> points;
};

class SampleBigTexts : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    format_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas::SetDefaultPixelFormat(format_->format);
    const std::string path = std::string(KX_TEST_DATA_DIR) + "/../../../content/loose/cfg/animations/bigtextbounce.cfg";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bounce_ = std::make_unique<ConfigFile>(L"bigtextbounce.cfg", bytes, nullptr, false, false);
  }
  void TearDown() override {
    bounce_.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format_);
    MemberClockFixture::TearDown();
  }
  std::unique_ptr<ConfigFile> bounce_;
  SDL_Surface* format_ = nullptr;
};

TEST_F(SampleBigTexts, EveryRoundTextEndsInItsTextsCuePoint) {
  using S = JewelScript;
  for (int state : {S::kBigNoMoreMoves, S::kBigReady, S::kBigGo, S::kBigTimesUp, S::kBigComplete, S::kBigBonusMode,
                    S::kBigGoAgain, S::kBigFirstWins, S::kBigSecondWins, S::kBigThirdWins, S::kBigJewelAwarded,
                    S::kBigTrophyAwarded, S::kBigYouWin, S::kBigYouWinOpponent, S::kBigTie, S::kBigFirstTo,
                    S::kBigFirstToLeaves}) {
    PointLog log;
    auto* text = new CastMemberImage(L"", bounce_.get(), &log, nullptr);
    text->SetCast(cast.get());
    text->ContinueAnimation(bounce_.get(), &log, state, 1);
    FramesUntil(now_ + 5000);
    // A computer opponent's "You win" plays its own state and still ends as
    // the player's win text.
    const int cue = state == S::kBigYouWinOpponent ? S::kBigYouWin : state;
    EXPECT_EQ(log.points, std::vector<int>{cue}) << "big text state " << state << " stopped in state "
                                                   << text->GetState();
    text->SetCast(nullptr);
    delete text;
  }
}

#ifdef KX_SAMPLE_GAME_DIR
// The board draws a big text's drop shadow from the picture's own outline,
// a few pixels right of and below it.  Where the shadow stands out of the
// picture it must be one piece, the shadow of one shape: a word whose
// strokes are thinner than that offset shows its shadow as a second, dark
// copy of the word beside it, which a player takes for a ghost left behind.
TEST(SampleEndText, TheCompleteTextsShadowStandsOutAsOnePiece) {
  constexpr int kOffset = 4;
  std::ifstream in(std::string(KX_SAMPLE_GAME_DIR) + "/img/jewel/bigtext_complete.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ImagingPicture picture;
  ASSERT_TRUE(ImagingDecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), picture, nullptr));
  const int w = picture.width + kOffset, h = picture.height + kOffset;
  const auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
           picture.pixels[size_t(y) * picture.Pitch() + size_t(x) * 4 + 3] >= 128;
  };
  // The shadow's pixels that the picture leaves uncovered.
  std::vector<char> shown(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shown[size_t(y) * size_t(w) + size_t(x)] = solid(x - kOffset, y - kOffset) && !solid(x, y);
  // Its pieces (4-connected), leaving out specks of a few pixels that the
  // edges' smoothing makes.
  constexpr int kSpeck = 20;
  int pieces = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!shown[size_t(start)]) continue;
    int size = 0;
    stack.assign(1, start);
    shown[size_t(start)] = 0;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++size;
      const int x = at % w, y = at / w;
      for (const int next : {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1, y + 1 < h ? at + w : -1})
        if (next >= 0 && shown[size_t(next)]) {
          shown[size_t(next)] = 0;
          stack.push_back(next);
        }
    }
    pieces += size >= kSpeck;
  }
  EXPECT_EQ(pieces, 1) << "pieces of the shadow that stand out of the picture";
}
#endif  // KX_SAMPLE_GAME_DIR

}  // namespace bigtextanimation
