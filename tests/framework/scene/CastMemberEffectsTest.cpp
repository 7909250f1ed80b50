// Cast member blinking, fades, the time cue, the state script and the shift
// of their timers after a pause, driven frame by frame through the cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/scene/CastMember.h"
#include "tests/framework/support/MemberClockSupport.h"

namespace {

using membertest::CueLog;
using membertest::CueNote;

// Drives cast members through blinks, fades, cues, state changes and pauses by running frames at
// chosen clock times, then compares what the member shows and reports. An expected time is that of
// the first frame at or after the moment something falls due. A CueNote reads member, cue kind,
// value and time; kind 3 is a finished blink, 6 a finished fade and 2 a time cue.
class CastMemberEffectsTest : public membertest::MemberClockFixture {};

struct ScriptedMember : CastMember {
  // Records each entry into a state with its time and does nothing else, so the tests can compare
  // the order and timing of requests exactly.
  void DoState(int state) override { entered.push_back({state, GetCurTime()}); }
  std::vector<std::pair<int, unsigned>> entered;  // state, time
};

TEST_F(CastMemberEffectsTest, BlinkTwiceFollowsItsTimelineAndCuesAtTheEnd) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  m->SetCueListener(&cues);
  m->SetBlinkCue();
  m->Blink(2);
  // Frames every 10 ms: the start state and the first off phase wait one
  // frame each, then 100 ms off, on, off, and shown for good.
  std::string seen;
  // The 40 frames read shown at 10, hidden 20 to 110, shown 120 to 210, hidden 220 to 310 and
  // shown from 320, which is also the time of the cue.
  for (unsigned t = 10; t <= 400; t += 10) {
    Frame(t);
    seen += m->IsVisible() ? 'V' : '-';
  }
  const std::string want = std::string("V") + std::string(10, '-') + std::string(10, 'V') +
                           std::string(10, '-') + std::string(9, 'V');
  EXPECT_EQ(seen, want);
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 3, 0, 320}}));
}

TEST_F(CastMemberEffectsTest, StopBlinkingWhileHiddenShowsOrKeepsHidden) {
  struct Case {
    bool withState;  // StopBlinking(0) in place of StopBlinking()
    bool visibleAfter;
    int cues;
  };
  for (const Case& c : {Case{false, true, 1}, Case{true, false, 0}}) {
    CastMember* m = Place(0, 0);
    CueLog cues;
    m->SetCueListener(&cues);
    m->SetBlinkCue();
    const unsigned t0 = now_;
    m->Blink(3);
    // The off phase starts at the second frame, t0 + 20, so the member is hidden here and stays so
    // for 100 ms whichever form of StopBlinking is called.
    FramesUntil(t0 + 50);
    ASSERT_FALSE(m->IsVisible());
    if (c.withState) {
      m->StopBlinking(0);
    } else {
      m->StopBlinking();
    }
    FramesUntil(t0 + 110);
    EXPECT_FALSE(m->IsVisible()) << "the off phase runs out first";
    FramesUntil(t0 + 600);
    EXPECT_EQ(m->IsVisible(), c.visibleAfter) << "StopBlinking(" << (c.withState ? "0" : "") << ")";
    EXPECT_EQ(cues.Count(3), c.cues);
    // The member was given the address of cues, a local of this pass, so it is taken out before
    // the scope closes.
    cast->SafeDelete(m);
    cast->EndAnimationCycle();
  }
}

TEST_F(CastMemberEffectsTest, FadeEdgeCases) {
  CueLog cues;
  CastMember* m = Place(0, 0);

  m->SetAlpha(0);
  m->FadeIn(255, 0, &cues);
  Frame(10);
  EXPECT_EQ(m->GetAlpha(), 255) << "0 ms counts as 1";
  EXPECT_FALSE(m->Fading());
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 6, 0, 10}}));

  m->SetAlpha(200);
  m->FadeIn(200, 500, &cues);
  Frame(20);
  EXPECT_EQ(cues.Count(6), 2) << "already at the target";

  m->SetAlpha(200);
  m->FadeIn(100, 100, &cues);  // the wrong side: rises and never meets it
  FramesUntil(400);
  EXPECT_EQ(m->GetAlpha(), 255);
  EXPECT_TRUE(m->FadingIn());
  // With no target left to meet, the fade stays active at 255 until it is stopped by hand, and
  // stopping it sends no cue.
  m->FadeStop();
  EXPECT_FALSE(m->Fading());
  EXPECT_EQ(cues.Count(6), 2);

  m->Hide();
  m->FadeOut(0, 100, &cues);
  EXPECT_FALSE(m->Fading()) << "a hidden member does not fade";
  m->SetAlpha(10);
  m->SetAlpha(300);
  EXPECT_EQ(m->GetAlpha(), 255);
  m->SetAlpha(-5);
  EXPECT_EQ(m->GetAlpha(), 255) << "a negative alpha changes nothing";

  m->FadeShow(255, 100, &cues);
  EXPECT_TRUE(m->IsVisible());
  EXPECT_EQ(m->GetAlpha(), 0);
  EXPECT_TRUE(m->FadingIn());
  // The fade runs from 400 to 500, so half way gives 255 * 50 / 100 = 127, rounded down.
  FramesUntil(450);
  EXPECT_EQ(m->GetAlpha(), 127);
  FramesUntil(500);
  EXPECT_EQ(m->GetAlpha(), 255);
  EXPECT_EQ(cues.Count(6), 3);
}

TEST_F(CastMemberEffectsTest, FadeHideFallsToZeroThenHides) {
  CueLog cues;
  CastMember* m = Place(0, 0);
  m->FadeHide(500, &cues);
  EXPECT_TRUE(m->FadingOut());
  FramesUntil(250);
  // Half of 255 is cut to 127 and taken from 255, which leaves 128; a rising fade shows 127 at the
  // same point.
  EXPECT_EQ(m->GetAlpha(), 128);
  EXPECT_TRUE(m->IsVisible());
  FramesUntil(490);
  EXPECT_TRUE(m->IsVisible());
  EXPECT_TRUE(cues.notes.empty());
  FramesUntil(500);
  EXPECT_EQ(m->GetAlpha(), 0);
  EXPECT_FALSE(m->IsVisible());
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 6, 0, 500}}));
  m->FadeHide(100, &cues);
  EXPECT_FALSE(m->Fading()) << "only a visible member fades out to hide";
}

TEST_F(CastMemberEffectsTest, AStateRequestReplacesThePendingOne) {
  auto* m = Place<ScriptedMember>(0, 0);
  Frame(10);
  EXPECT_EQ(m->entered, (std::vector<std::pair<int, unsigned>>{{0, 10}})) << "state 0 at the first frame";
  m->ChangeState(5, 100);
  EXPECT_EQ(m->GetState(), 5) << "reported at once";
  FramesUntil(60);
  // State 5 was due at 110. This request, made at 60, is due at 70 and takes its place, so 5 is
  // never entered although GetState had reported it.
  m->ChangeState(6, 10);
  FramesUntil(300);
  EXPECT_EQ(m->entered, (std::vector<std::pair<int, unsigned>>{{0, 10}, {6, 70}}));
  EXPECT_EQ(m->GetNextState(), -1);
}

TEST_F(CastMemberEffectsTest, ALockedRequestIsDroppedUntilAStateIsEntered) {
  auto* m = Place<ScriptedMember>(0, 0);
  Frame(10);
  m->ChangeState(2, 50);
  // The lock drops the request for 3 but keeps the pending 2, whose entry at 60 (10 + 50) lifts
  // it; the request for 4 made at 100 is then met at the next frame.
  m->ChangeStateLock(true);
  m->ChangeState(3);
  EXPECT_EQ(m->GetState(), 2);
  FramesUntil(100);
  m->ChangeState(4);
  FramesUntil(120);
  EXPECT_EQ(m->entered, (std::vector<std::pair<int, unsigned>>{{0, 10}, {2, 60}, {4, 110}}));
}

TEST_F(CastMemberEffectsTest, ResetScriptEntersStateZeroAgain) {
  auto* m = Place<ScriptedMember>(0, 0);
  Frame(10);
  FramesUntil(50);
  m->ResetScript();
  Frame(60);
  EXPECT_EQ(m->entered, (std::vector<std::pair<int, unsigned>>{{0, 10}, {0, 60}}));
  // Counted from now, 60, the same state is entered again at 90.
  m->SameState(30);
  FramesUntil(100);
  EXPECT_EQ(m->entered.back(), (std::pair<int, unsigned>{0, 90}));
}

TEST_F(CastMemberEffectsTest, TimeCueWaitsForItsListener) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  m->SetTimeCue(100, 7);
  FramesUntil(200);
  m->SetCueListener(&cues);
  // The cue fell due at 100 with nobody to tell; it is kept and sent at the first frame that finds
  // a listener.
  Frame(210);
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 2, 7, 210}}));
  m->SetTimeCue(50);
  m->CancelAllCues();
  FramesUntil(400);
  EXPECT_EQ(cues.notes.size(), 1u);
}

TEST_F(CastMemberEffectsTest, APauseShiftsARunningFade) {
  CueLog cues;
  CastMember* m = Place(0, 0);
  m->FadeOut(0, 1000, &cues);
  FramesUntil(400);
  EXPECT_EQ(m->GetAlpha(), 153);
  // A pause of the scene: the member stands still, and its times move on by
  // the pause when it ends.
  manager->PauseMode(true, false);
  FramesUntil(5400, 100);
  EXPECT_EQ(m->GetAlpha(), 153);
  // The pause lasted from 400 to 5400, so the fade's end moves from 1000 to 6000. At 5500 it has
  // run 500 ms: 255 - 127 = 128.
  manager->PauseMode(false, false);
  FramesUntil(5500);
  EXPECT_EQ(m->GetAlpha(), 128) << "on from 400 ms of the fade";
  FramesUntil(5990);
  EXPECT_TRUE(m->Fading());
  FramesUntil(6000);
  EXPECT_FALSE(m->Fading());
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 6, 0, 6000}}));

  m->SetPauseable(false);
  m->FadeIn(255, 1000, &cues);
  // Had the shift been taken, the fade from 0 would not have begun by 6500; 127 shows it still
  // counts from 6000.
  m->AdjustPauseTimes(5000);
  FramesUntil(6500);
  EXPECT_EQ(m->GetAlpha(), 127) << "a member that is not pauseable keeps its times";
}

}  // namespace
