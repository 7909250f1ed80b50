// The sample game's big-text animation file on the engine's own sprite
// script: every big text the round shows runs from its first state through
// the drop, the hold and the fade to the cue point that tells the game
// script it is over (a state the engine never runs would hold the round at
// its "ready" text for good).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"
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

TEST_F(SampleBigTexts, EveryRoundTextEndsInItsOwnCuePoint) {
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
    EXPECT_EQ(log.points, std::vector<int>{state}) << "big text state " << state << " stopped in state "
                                                   << text->GetState();
    text->SetCast(nullptr);
    delete text;
  }
}

}  // namespace bigtextanimation
