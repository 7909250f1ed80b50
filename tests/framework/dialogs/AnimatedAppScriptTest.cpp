// The animated application script on a fake clock: the keyframe table from
// the section names, the frame clock and its totals, the skip keys, the
// splash-pending flag, the cleanup's waits and what the cleanup leaves.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "framework/scene/ScreenTransitionCrossFade.h"
#include "tests/framework/dialogs/AnimatedScriptSupport.h"

namespace animtest {
namespace {

using State = AnimatedAppScript::State;
using Change = std::tuple<int, int, std::wstring>;  // sprite, command, argument

// The script's table holds pointers, which would compare by address, so the changes are copied out
// as values. Their order within a frame is kept, and a frame with an empty list gets no entry.
std::map<int, std::vector<Change>> Table(const AnimatedAppScript& script) {
  std::map<int, std::vector<Change>> out;
  for (const auto& [frame, changes] : script.GetKeyframes()) {
    for (const KeyframeChange* c : changes) out[frame].emplace_back(c->sprite, c->command, c->argument);
  }
  return out;
}

using AnimatedAppScriptTest = AnimatedScriptFixture;

TEST_F(AnimatedAppScriptTest, SectionNamesGiveFrameAndSprite) {
  // A section name gives the frame and, after the dash, the sprite: "frame00012-00003" is frame
  // 12, sprite 3, and "frame7" means sprite 0. Inside it the key is the argument and the value is
  // the command number, so "50,3=7" is command 7 with "50,3". In the section for frame 2, hide and
  // show both carry command 0, so the later one wins. The two lines for frame 4 differ in command
  // and both stay.
  Make(Show(4, 100,
            "[frame00012-00003]\nfadein,800=0\n"
            "[frame7]\nshow=0\n"
            "[frame9-2]\nhide=0\n"
            "[frame00002-00001]\nhide=0\nshow=0\n"
            "[frame00004-00000]\n50,3=7\n77=1\n"));
  script->BeginAnimation(L"cfg/splashanim.cfg", false);
  ASSERT_TRUE(script->HasAnimation());
  const std::map<int, std::vector<Change>> expected = {
      {2, {{1, 0, L"show"}}},
      {4, {{0, 7, L"50,3"}, {0, 1, L"77"}}},
      {7, {{0, 0, L"show"}}},
      {9, {{2, 0, L"hide"}}},
      {12, {{3, 0, L"fadein,800"}}},
  };
  EXPECT_EQ(Table(*script), expected) << "a section listed once per key adds each change once";
  SpriteRunnerConfigFile* d = script->GetDescription();
  EXPECT_FALSE(d->ValueExists(L"frame00002-00001", L"hide")) << "the replaced line leaves the loaded description";
  EXPECT_TRUE(d->ValueExists(L"frame00002-00001", L"show"));
  EXPECT_EQ(script->GetImages().size(), 2u);
  // Only the loaded copy forgot it: nothing is written back, neither the
  // file nor a user copy that later reads would prefer.
  script.reset();
  SpriteRunnerConfigFile again(L"cfg/splashanim.cfg");
  EXPECT_TRUE(again.ValueExists(L"frame00002-00001", L"hide"));
}

TEST_F(AnimatedAppScriptTest, AddingAChangeTwiceKeepsOneAndADifferentArgumentReplacesIt) {
  Make(Show(4, 100));
  script->BeginAnimation(L"cfg/splashanim.cfg", false);
  // A change is identified by its frame, sprite and command. The second call is an exact repeat
  // and adds nothing. The last call finds command 1 of sprite 0 with another argument, so "100" is
  // taken out and "30" goes to the end of the list. That gives the order "4", sprite 1's "100",
  // "30".
  script->AddKeyframeChange(5, 1, L"100", 0);
  script->AddKeyframeChange(5, 1, L"100", 0);
  script->AddKeyframeChange(5, 2, L"4", 0);
  script->AddKeyframeChange(5, 1, L"100", 1);
  script->AddKeyframeChange(5, 1, L"30", 0);
  const std::map<int, std::vector<Change>> expected = {{5, {{0, 2, L"4"}, {1, 1, L"100"}, {0, 1, L"30"}}}};
  EXPECT_EQ(Table(*script), expected);
  script->DeleteKeyFrame(5);
  script->DeleteKeyFrame(6);  // none: nothing happens
  // Deleting a keyframe takes the frame itself out of the table, not just its changes.
  EXPECT_TRUE(script->GetKeyframes().empty());
}

TEST_F(AnimatedAppScriptTest, PausedLoadingWaitsAfterEachLineAndImage) {
  Make(Show(4, 100, "[frame00001-00000]\nshow=0\nhide=0\n[frame2]\n5=1\n"));
  // Both lines of the first section carry command 0, so hide replaces show and the show line
  // leaves the loaded description. That is why the section's second listing finds one line and not
  // two. With true as the last argument, each line read and each image loaded costs a wait of
  // kPauseMs.
  script->BeginAnimation(L"cfg/splashanim.cfg", true);
  // Three lines (the first section is listed twice; its repeat still reads
  // its one remaining line) and two images.
  EXPECT_EQ(Waits(), (std::vector<unsigned>(6, AnimatedAppScript::kPauseMs)));
}

struct TotalCase {
  int seconds, millis, total;
};

TEST_F(AnimatedAppScriptTest, FrameTotalIsWholeFramesASecondTimesSeconds) {
  // The total is 1000 / millis in whole numbers, times the seconds. At 300 ms that is 3 * 10 = 30,
  // although 33 frames would fit into ten seconds. At 1500 ms the division gives 0. Frame times of
  // 0 and -7 count as 1 ms, so two seconds hold 2000 frames.
  const TotalCase cases[] = {{60, 500, 120}, {10, 300, 30}, {5, 1500, 0}, {2, 0, 2000}, {2, -7, 2000}, {4, 100, 40}};
  for (const TotalCase& c : cases) {
    script.reset();
    Make(Show(c.seconds, c.millis));
    script->BeginAnimation(L"cfg/splashanim.cfg", false);
    EXPECT_EQ(script->TotalFrames(), c.total) << c.seconds << " s at " << c.millis << " ms";
  }
}

TEST_F(AnimatedAppScriptTest, SixtySecondsAtHalfSecondFramesApplyFramesOneTo119) {
  Start(Show(60, 500));
  // The limit lies above the 60 seconds the show itself takes. RunUntil gives a result of 0 or
  // more when the state was reached.
  ASSERT_GE(RunUntil(State::kAnimationEnd, 70000), 0);
  std::vector<int> frames;
  for (int f = 1; f < 120; ++f) frames.push_back(f);
  EXPECT_EQ(script->applied, frames);
  EXPECT_EQ(script->GetCurrentFrame(), 120);
  // State three is entered 120 times but applies only 119 frames. The last entry finds the total
  // reached, applies nothing and asks for the end after kLastFrameDelayMs.
  EXPECT_EQ(script->Count(State::kAnimationFrame), 120);
  EXPECT_EQ(script->TimeOf(State::kAnimationEnd) - script->TimeOf(State::kAnimationFrame),
            static_cast<unsigned>(AnimatedAppScript::kLastFrameDelayMs));
  // One frame every 500 ms from the first.
  const unsigned first = script->times[3];
  // The fourth recorded state change is the first entry into state three, after states 0, 1 and 2,
  // while TimeOf gives the last entry. Between 120 entries lie 119 gaps of 500 ms, 59500 ms in
  // all.
  EXPECT_EQ(script->TimeOf(State::kAnimationFrame) - first, 119u * 500u);
}

TEST_F(AnimatedAppScriptTest, FramesLongerThanASecondApplyNothing) {
  // At 1500 ms a second holds no whole frame, so the total is 0 and the first entry into state
  // three is already the last. The hide of frame 1 is never applied, and the end follows after 500
  // ms, not after a frame time.
  Start(Show(5, 1500, "[frame00001-00000]\nhide=0\n"));
  ASSERT_GE(RunUntil(State::kAnimationEnd), 0);
  EXPECT_TRUE(script->applied.empty());
  EXPECT_EQ(script->GetCurrentFrame(), 0);
  EXPECT_EQ(script->Count(State::kAnimationFrame), 1);
  EXPECT_EQ(script->TimeOf(State::kAnimationEnd) - script->TimeOf(State::kAnimationFrame), 500u);
}

TEST_F(AnimatedAppScriptTest, AZeroFrameTimeRunsAtOneMillisecond) {
  // One second at 1 ms gives 1000 frames, of which 1 to 999 are applied.
  Start(Show(1, 0));
  ASSERT_GE(RunUntil(State::kAnimationEnd, 20000), 0) << "a 0 ms request would never fall due";
  EXPECT_EQ(script->applied.size(), 999u);
  // The cleanup may have deleted the description by now, so null is accepted. If it is still
  // there, the corrected frame time must be stored in it.
  EXPECT_TRUE(script->GetDescription() == nullptr || script->GetDescription()->frameMillis == 1);
}

TEST_F(AnimatedAppScriptTest, WithoutAnimationStateFourFollowsFiftyMillisecondsAfterStateTwo) {
  // With no animations in the description state three is left out: state four comes straight after
  // state two. Only the first five states are compared, since the run may already have gone
  // further.
  Start("[main]\nseconds=4\n");
  ASSERT_GE(RunUntil(State::kNextSplashPage), 0);
  EXPECT_FALSE(script->HasAnimation());
  EXPECT_EQ((std::vector<int>(script->states.begin(), script->states.begin() + 5)),
            (std::vector<int>{0, 1, 2, 4, 6}));
  EXPECT_EQ(script->TimeOf(State::kAnimationEnd) - script->TimeOf(State::kMenuLoading), 50u);
  EXPECT_TRUE(script->GetSprites().empty());
  ASSERT_NE(script->GetBackgroundImage(), nullptr) << "made from the name \"0\"";
}

// A sub-script that notes each key released and claims to have handled it. KeyUp of the outer
// script still answers for itself: in the test of other keys it returns false although this one
// returned true.
class SubScript : public Script {
 public:
  SubScript() : Script(nullptr) {}
  bool KeyUp(SDLKey key, SDLMod, unsigned short, bool) override {
    keys.push_back(key);
    return true;
  }
  std::vector<int> keys;
};

TEST_F(AnimatedAppScriptTest, ASkipKeyInStateThreeEndsTheShow) {
  for (SDLKey key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_SPACE}) {
    script.reset();
    Make(Show(10, 100));
    SubScript sub;
    script->SetSubScript(&sub);
    script->ChangeState(State::kStart);
    ASSERT_GE(RunUntil(State::kAnimationFrame), 0);
    Run(200);
    EXPECT_TRUE(script->KeyUp(key, KMOD_NONE, 0, false)) << key;
    EXPECT_EQ(sub.keys, std::vector<int>{key});
    // The number of states so far is kept, so that the comparison below starts at the key press:
    // skip, end, then the next splash page.
    const size_t at = script->states.size();
    const unsigned pressed = enginetest::Now();
    ASSERT_GE(RunUntil(State::kNextSplashPage), 0);
    EXPECT_EQ((std::vector<int>(script->states.begin() + static_cast<long>(at), script->states.end())),
              (std::vector<int>{5, 4, 6}));
    EXPECT_EQ(script->TimeOf(State::kAnimationSkip) - pressed, 10u);
    // The sub-script lives on the stack of this pass, while the script lasts into the next one. It
    // has to be detached before it goes out of scope.
    script->SetSubScript(nullptr);
  }
}

TEST_F(AnimatedAppScriptTest, KeysOutsideStateThreeOrOtherKeysDoNothing) {
  Make(Show(10, 100));
  SubScript sub;
  script->SetSubScript(&sub);
  for (int state : {1, 2, 4}) {
    script->SetState(state);
    EXPECT_FALSE(script->KeyUp(SDLK_ESCAPE, KMOD_NONE, 27, false)) << state;
    EXPECT_EQ(script->GetState(), state);
  }
  script->SetState(State::kAnimationFrame);
  EXPECT_FALSE(script->KeyUp(SDLK_a, KMOD_NONE, 'a', true));
  // Three escapes outside state three and one "a" inside it make four. A key is passed on before
  // the script decides whether it means a skip.
  EXPECT_EQ(sub.keys.size(), 4u) << "the sub-script hears every key";
  Run(100);
  EXPECT_EQ(script->Count(State::kAnimationSkip), 0);
  script->SetSubScript(nullptr);
}

TEST_F(AnimatedAppScriptTest, StateFourMovesTheShellOnOnce) {
  Start(Show(1, 100));
  ASSERT_GE(RunUntil(State::kMenu), 0);
  EXPECT_EQ(script->Count(State::kNextSplashPage), 1);
  EXPECT_FALSE(AnimatedAppScript::SplashPending());
  // State four is entered a second time by hand. The pending flag was cleared the first time, so
  // the shell is not moved on again.
  script->ChangeState(State::kAnimationEnd);
  Run(100);
  EXPECT_EQ(script->Count(State::kAnimationEnd), 2);
  EXPECT_EQ(script->Count(State::kNextSplashPage), 1);
}

// ---- the cleanup --------------------------------------------------------------------

// The cast deletes removed members at the end of the next frame; a member
// it no longer holds nor waits to delete is gone.
void ExpectGone(Cast* cast, const std::vector<CastMember*>& members) {
  // The members may already be deleted. They serve here as addresses to look up and must not be
  // read through.
  for (CastMember* m : members) {
    EXPECT_FALSE(cast->Contains(m));
    EXPECT_FALSE(cast->RemovedMembersContains(m));
  }
}

TEST_F(AnimatedAppScriptTest, CleanUpLeavesNothingAndTheCastDrawsNoFreedImage) {
  Start(Show(10, 100, "[frame00001-00000]\n0,1,2=8\n"));
  ASSERT_GE(RunUntil(State::kAnimationFrame), 0);
  Run(300);
  Cast* cast = ScriptCast();
  // The pointers are copied because the cleanup empties the script's own list, and they are needed
  // afterwards to ask the cast about them.
  std::vector<CastMember*> sprites(script->GetSprites().begin(), script->GetSprites().end());
  ASSERT_EQ(sprites.size(), 2u);
  for (CastMember* s : sprites) EXPECT_TRUE(cast->Contains(s));
  EXPECT_EQ(cast->GetBackground(), script->GetBackgroundImage());
  // The argument 0 means no wait. The cast has to let go of the background as well, because the
  // script frees that image and a frame drawn later would still use it.
  script->CleanUpAnimation(0);
  EXPECT_TRUE(Waits().empty());
  EXPECT_EQ(cast->GetBackground(), nullptr);
  EXPECT_EQ(script->GetBackgroundImage(), nullptr);
  EXPECT_EQ(script->GetDescription(), nullptr);
  EXPECT_TRUE(script->GetSprites().empty());
  EXPECT_TRUE(script->GetImages().empty());
  EXPECT_TRUE(script->GetKeyframes().empty());
  EXPECT_TRUE(script->GetSoundCache().empty());
  Run(50);  // the frames after it draw and delete the sprites
  ExpectGone(cast, sprites);
}

TEST_F(AnimatedAppScriptTest, CleanUpDuringACrossFadeEndsItFirst) {
  // In the first pass the cross-fade has only been requested and no frame has run, so it is still
  // pending. In the second it has been drawing for 300 ms. The cleanup has to take it back from
  // both states.
  for (bool begun : {false, true}) {
    script.reset();
    Start(Show(10, 100));
    ASSERT_GE(RunUntil(State::kAnimationFrame), 0);
    Run(200);
    script->ProcessSpriteCommand(nullptr, AnimatedAppScript::Command::kCrossFade, L"bg2.bmp");
    ASSERT_EQ(script->GetCrossFades().size(), 1u);
    if (begun) Run(300);
    EXPECT_EQ(main->GetTransition(), static_cast<ScreenTransition*>(script->GetCrossFades()[0]));
    EXPECT_EQ(main->TransitionPending(), !begun);
    script->CleanUpAnimation(0);
    EXPECT_EQ(main->GetTransition(), nullptr) << begun;
    EXPECT_TRUE(script->GetCrossFades().empty());
    EXPECT_EQ(ScriptCast()->GetBackground(), nullptr);
    // A running fade lowers the master alpha. If it were ended without restoring 255, everything
    // drawn later would stay dimmed.
    EXPECT_EQ(main->GetMasterAlpha(), 255);
    Run(100);  // nothing draws a freed picture (AddressSanitizer)
  }
}

TEST_F(AnimatedAppScriptTest, ACrossFadeWithAnEmptyArgumentReturnsToTheDescriptionsBackground) {
  Start(Show(10, 100));
  ASSERT_GE(RunUntil(State::kAnimationFrame), 0);
  Run(200);
  // The two pictures are told apart by width: bg2.bmp is 30 wide and bg.bmp is 20. The plain
  // background command changes the picture at once and makes no transition.
  script->ProcessSpriteCommand(nullptr, AnimatedAppScript::Command::kBackground, L"bg2.bmp");
  ASSERT_NE(script->GetBackgroundImage(), nullptr);
  EXPECT_EQ(script->GetBackgroundImage()->GetW(), 30);
  EXPECT_EQ(ScriptCast()->GetBackground(), script->GetBackgroundImage());
  script->ProcessSpriteCommand(nullptr, AnimatedAppScript::Command::kCrossFade, L"");
  Image* target = script->GetBackgroundImage();
  EXPECT_EQ(target->GetW(), 20) << "bg.bmp, the description's";
  ASSERT_EQ(script->GetCrossFades().size(), 1u);
  Run(100);
  EXPECT_LT(main->GetMasterAlpha(), 255) << "the fade runs";
  EXPECT_EQ(ScriptCast()->GetBackground(), target);
  // After 1200 ms in all the fade is over. The script has then dropped the finished transition by
  // itself, while the target picture stays as the background.
  Run(1100);
  EXPECT_EQ(main->GetTransition(), nullptr);
  EXPECT_EQ(main->GetMasterAlpha(), 255);
  EXPECT_TRUE(script->GetCrossFades().empty()) << "deleted once ended";
  EXPECT_EQ(ScriptCast()->GetBackground(), target);
}

// The shell's fades after the show are refused while a transition runs: a
// cross-fade still running when the show ends would hold the splash.
TEST_F(AnimatedAppScriptTest, ASkipDuringACrossFadeStillReachesTheMenu) {
  Start(Show(10, 100));
  ASSERT_GE(RunUntil(State::kAnimationFrame), 0);
  Run(200);
  script->ProcessSpriteCommand(nullptr, AnimatedAppScript::Command::kCrossFade, L"bg2.bmp");
  Run(20);
  ASSERT_TRUE(script->KeyUp(SDLK_ESCAPE, KMOD_NONE, 27, false));
  // The fade was started only 20 ms before the key, so it is still running when the show ends.
  // Reaching the menu within the limit means that it was ended early.
  ASSERT_GE(RunUntil(State::kMenu, 5000), 0);
  Run(50);
  EXPECT_EQ(script->GetDescription(), nullptr);
}

TEST_F(AnimatedAppScriptTest, BypassBuildsTheSplashAndTheMenuRemovesIt) {
  // The second text goes into the configuration and turns the bypass on. The splash objects are
  // still built, but state three is never entered, so the pending flag stays set and it is the
  // menu that cleans up.
  Start(Show(10, 100, "[frame00001-00000]\nhide=0\n"), "splashbypass=1\n");
  ASSERT_GE(RunUntil(State::kNextSplashPage), 0);
  Cast* cast = ScriptCast();
  std::vector<CastMember*> sprites(script->GetSprites().begin(), script->GetSprites().end());
  EXPECT_EQ(sprites.size(), 2u);
  EXPECT_TRUE(AnimatedAppScript::SplashPending()) << "the clock never ran";
  ASSERT_GE(RunUntil(State::kMenu), 0);
  EXPECT_EQ(script->Count(State::kAnimationFrame), 0);
  EXPECT_EQ(script->GetDescription(), nullptr);
  EXPECT_EQ(Waits(), std::vector<unsigned>{AnimatedAppScript::kCleanupWaitMs}) << "the fade-out wait, no music";
  Run(50);
  ExpectGone(cast, sprites);
}

TEST_F(AnimatedAppScriptTest, TheDestructorWaitsExceptHosted) {
  for (bool hosted : {false, true}) {
    // The waits noted in the first pass would otherwise be counted in the second. The script is
    // built directly by CreateSplashObjects, without running any states, so the waits seen come
    // from the destructor.
    Waits().clear();
    script.reset();
    Make(Show(10, 100));
    script->CreateSplashObjects();
    ASSERT_EQ(script->GetSprites().size(), 2u);
    // The flag is set only around the destructor and taken back afterwards, so that the fixture's
    // own TearDown runs unhosted.
    fw->hosted = hosted;
    script.reset();
    EXPECT_EQ(Waits().empty(), hosted) << hosted;
    fw->hosted = false;
  }
}

}  // namespace
}  // namespace animtest
