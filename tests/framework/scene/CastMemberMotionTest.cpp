// Cast member motion: the easing curves and their tables, timed, curved and
// speed moves with their completion, flights, scaling, rotation and skew,
// driven frame by frame through the cast.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/Application.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/EasingCurves.h"
#include "tests/framework/support/MemberClockSupport.h"

namespace {

using membertest::CueLog;
using membertest::CueNote;

// Checks easing and motion against values worked out by hand, first on the curve tables alone and
// then on members moved by the frame clock. The curve tests read tables through Easing::TableFor
// and feed them to GetTimeTransformValue, whose result is the share of the way covered at a share
// of the time. The member tests start a motion, run frames at chosen times and read the position,
// scale or angle back. Frame times matter throughout: some motions report their end in the frame
// that reaches the target and others one frame later, and a flight treats a long gap between
// frames differently from a short one.
constexpr double kCurveSixDecimals = 0.5e-6 + 1e-12;

double CurveEntry(int curve, int i) {
  int length = 0;
  const double* table = Easing::TableFor(curve, &length);
  EXPECT_NE(table, nullptr) << "curve " << curve;
  // NAN makes the comparisons that follow fail without reading through a null pointer. The index
  // is not checked and must be 0 to 100; the length is no bound for it, as curve 6 reports 50 but
  // has entries up to 100.
  return table ? table[i] : NAN;
}

TEST(EasingCurvesTest, TablesFollowTheirFormulasAndListedPoints) {
  // The tables hold six decimals, so a formula may differ by half a unit in the sixth place, plus
  // a little for binary rounding. At 39 this gives (2 − log10 22) / 2 = 0.328789, where the
  // straight part begins.
  for (int i = 0; i <= 39; ++i) EXPECT_NEAR(CurveEntry(3, i), (2 - std::log10(100 - 2 * i)) / 2, kCurveSixDecimals) << i;
  for (int i = 39; i <= 61; ++i) {
    EXPECT_NEAR(CurveEntry(3, i), 0.328789 + (0.690106 - 0.328789) * (i - 39) / 22.0, kCurveSixDecimals) << i;
  }
  // The straight part meets this formula at 61, where log10(24) / 2 = 0.690106.
  for (int i = 62; i <= 97; ++i) EXPECT_NEAR(CurveEntry(3, i), std::log10(2 * i - 98) / 2, kCurveSixDecimals) << i;
  // The last entries leave the formula, which would give 0.995613 at 98 and already 1 at 99, so
  // they are compared as listed.
  EXPECT_DOUBLE_EQ(CurveEntry(3, 98), 0.993613);
  EXPECT_DOUBLE_EQ(CurveEntry(3, 99), 0.997613);
  EXPECT_DOUBLE_EQ(CurveEntry(3, 100), 1.0);

  const std::vector<double> settle = {1.1,  1.033333, 0.966667, 0.9,  0.96, 1.01, 1.06,  1.02, 0.98,
                                      0.94, 0.97,     1.0,      1.03, 1.01, 0.99, 0.97, 0.985, 1.0};
  for (int curve : {4, 5}) {
    for (int i = 0; i <= 82; ++i) {
      EXPECT_NEAR(CurveEntry(curve, i), (2 - std::log10(100 - 1.2 * i)) / 2, kCurveSixDecimals) << curve << ":" << i;
    }
    // The list starts at entry 83: settle[0] is 1.1 and settle[17] is the final 1.0 at entry 100.
    // Curves 4 and 5 share these values and differ in the length they report.
    for (int i = 83; i <= 100; ++i) EXPECT_DOUBLE_EQ(CurveEntry(curve, i), settle[i - 83]) << curve << ":" << i;
  }
  EXPECT_NEAR(CurveEntry(4, 82), 0.897940, kCurveSixDecimals);

  // The formula must stop at 49, since at 50 it would take the logarithm of 0.
  for (int i = 0; i <= 49; ++i) EXPECT_NEAR(CurveEntry(6, i), (2 - std::log10(100 - 2 * i)) / 2, kCurveSixDecimals) << i;
  const std::vector<std::pair<int, double>> corners = {{50, 1.0},  {54, 1.1},  {62, 0.9},  {66, 1.0},
                                                       {70, 1.08}, {78, 0.92}, {82, 1.0},  {86, 1.06},
                                                       {93, 0.955}, {96, 1.0}, {98, 1.02}, {100, 1.0}};
  // Entries between two corners lie on a straight line, so 52 is 1.05, half-way from 1.0 at 50 to
  // 1.1 at 54. Inner corners are checked from both sides.
  for (size_t k = 0; k + 1 < corners.size(); ++k) {
    const auto [x0, y0] = corners[k];
    const auto [x1, y1] = corners[k + 1];
    for (int i = x0; i <= x1; ++i) {
      EXPECT_NEAR(CurveEntry(6, i), y0 + (y1 - y0) * (i - x0) / (x1 - x0), kCurveSixDecimals) << i;
    }
  }

  EXPECT_DOUBLE_EQ(CurveEntry(7, 0), 0.0);
  // The second entry is a listed value; the formula used from 2 on would give about 0.048 here.
  EXPECT_DOUBLE_EQ(CurveEntry(7, 1), 0.1);
  for (int i = 2; i <= 8; ++i) EXPECT_NEAR(CurveEntry(7, i), std::log10(1.25 * i) / 2, kCurveSixDecimals) << i;
  // Both formulas give log10(10) / 2 = 0.5 at entry 8, so the curve has no jump there.
  for (int i = 8; i <= 82; ++i) EXPECT_NEAR(CurveEntry(7, i), std::log10(2 * i - 6) / 2, kCurveSixDecimals) << i;
  EXPECT_DOUBLE_EQ(CurveEntry(7, 53), 1.0);
  EXPECT_DOUBLE_EQ(CurveEntry(7, 82), 1.099329);
  // The way back from the peak reuses earlier entries, first two at a time: 83 reads 80 and 93
  // reads 60. From there it goes one at a time, 94 reading 59, until 100 reads 53, which is
  // exactly 1.0.
  for (int i = 83; i <= 93; ++i) EXPECT_DOUBLE_EQ(CurveEntry(7, i), CurveEntry(7, 246 - 2 * i)) << i;
  for (int i = 93; i <= 100; ++i) EXPECT_DOUBLE_EQ(CurveEntry(7, i), CurveEntry(7, 153 - i)) << i;
}

TEST(EasingCurvesTest, LengthsAndCurvesWithoutTables) {
  struct Case {
    int curve;
    bool table;
    int length;
  };
  for (const Case& c : {Case{0, false, 100}, Case{1, false, 100}, Case{2, false, 100}, Case{3, true, 100},
                        Case{4, true, 90}, Case{5, true, 83}, Case{6, true, 50}, Case{7, true, 90},
                        Case{8, false, 100}, Case{1000, false, 100}, Case{42, false, 100}}) {
    // Starting at −1 shows that the length is written even when no table is returned; such curves
    // report 100.
    int length = -1;
    EXPECT_EQ(Easing::TableFor(c.curve, &length) != nullptr, c.table) << c.curve;
    EXPECT_EQ(length, c.length) << c.curve;
  }
}

TEST(EasingCurvesTest, CurvesAnswerTheirFormulas) {
  int length6 = 0, length3 = 0;
  const double* t6 = Easing::TableFor(6, &length6);
  const double* t3 = Easing::TableFor(3, &length3);
  // Where the slow part of curve 8 hands over to the straight one, at 60 %. At 80 % the straight
  // part is half-way from this value to 1.
  const double c8 = 2 - std::log10(40.0);
  struct Case {
    double t;
    int curve;
    const double* table;
    double overshoot;
    int length;
    double want;
  };
  const Case cases[] = {
      {0.37, 0, nullptr, 1, 100, 0.37},                                  // linear
      {1.5, 3, t3, 1, 100, 1.5},                                         // past the end: t itself
      {0.5, 1, nullptr, 1, 100, (2 - std::log10(50.0)) / 2},             // slow start
      {0.995, 1, nullptr, 1, 100, 1.0},                                  // clamped from 99 % on
      {0.0, 1, nullptr, 1, 100, (2 - std::log10(99.0)) / 2},             // the first percent reads 1 %
      {0.004, 2, nullptr, 1, 100, 0.0},                                  // fast start at 1 %
      {0.25, 2, nullptr, 1, 100, std::log10(25.0) / 2},                  // fast start
      {0.3, 8, nullptr, 1, 100, 2 - std::log10(70.0)},                   // slow part
      {0.8, 8, nullptr, 1, 100, c8 + (1 - c8) * 0.5},                    // straight part
      {0.405, 3, t3, 1, 100, t3[40] + 0.5 * (t3[41] - t3[40])},          // interpolated
      {0.54, 6, t6, 1, 50, 1.1},                                         // overshoot kept
      {0.54, 6, t6, 0, 50, 1.0},                                         // overshoot flattened
      {0.54, 6, t6, 2, 50, 1.2},                                         // overshoot doubled
      {0.48, 6, t6, 0, 50, t6[48]},                                      // before the overshoot region
      {0.3, 1000, nullptr, 1, 100, 0.3},                                 // the caller's table is null
      {0.3, 42, nullptr, 1, 100, 0.3},                                   // an unknown curve
  };
  for (const Case& c : cases) {
    // Overshoot scales only the distance from 1: the entry 1.1 becomes 1 + 0.1 × 2 = 1.2 with
    // factor 2 and 1.0 with factor 0. The tolerance can be tighter than for the tables because the
    // expected values use the table entries themselves.
    EXPECT_NEAR(CastMember::GetTimeTransformValue(c.t, c.curve, c.table, c.overshoot, c.length), c.want, 1e-9)
        << "t " << c.t << " curve " << c.curve << " overshoot " << c.overshoot;
  }
}

class CastMemberMotionTest : public membertest::MemberClockFixture {};

struct SteppedMember : CastMember {
  void OnMove(int x, int y, bool stepped) override {
    // Only positions set by a step of a motion are kept; placing the member by hand adds nothing.
    if (stepped) moves.push_back({x, y});
  }
  std::vector<std::pair<int, int>> moves;
};

struct ArrivalReceiver : Receiver {
  void ReceiverMoveEnded(CastMember* m) override { ++ended; }
  int ended = 0;
};

TEST_F(CastMemberMotionTest, LinearMoveReachesItsTargetAndCompletesOneFrameLater) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  ArrivalReceiver receiver;
  m->SetCueListener(&cues);
  m->SetReceiver(&receiver);
  m->SetMoveCue();
  m->MoveTo(100, 0, 1000, false, 0.0f);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_TRUE(m->PreventInput()) << "a moving member refuses input";
  Frame(500);
  EXPECT_EQ(m->GetX(), 50);
  EXPECT_DOUBLE_EQ(m->GetMoveToPercentageDone(), 0.5);
  Frame(1000);
  // The target is reached at 1000, but the move counts as running until the next frame. The cue
  // and the receiver's call come only then, so neither may be expected together with the last
  // position.
  EXPECT_EQ(m->GetX(), 100);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_TRUE(cues.notes.empty());
  EXPECT_EQ(receiver.ended, 0);
  Frame(1010);
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 1, 0, 1010}}));
  EXPECT_EQ(receiver.ended, 1);
  m->MoveTo(0, 0, 100, false, 0.0f);
  // The second move runs from 1010 to 1110 and has ended by 1200, so a move cue that was still set
  // would have been counted again.
  FramesUntil(1200);
  EXPECT_EQ(cues.Count(1), 1) << "the move cue is spent by the first end";
}

TEST_F(CastMemberMotionTest, MoveBySpeedStepsAlongTheLine) {
  SteppedMember* m = Place<SteppedMember>(0, 0);
  // Here the duration is 0 and the speed of 10 pixels a frame rules. The last step is cut to 5, so
  // that the member lands on 25 and does not run on to 30.
  m->MoveTo(25, 0, 0, true, 10.0f);
  Frame(10);
  Frame(20);
  Frame(30);
  EXPECT_EQ(m->moves, (std::vector<std::pair<int, int>>{{10, 0}, {20, 0}, {25, 0}}));
  EXPECT_TRUE(m->IsMoving());
  Frame(40);
  EXPECT_FALSE(m->IsMoving());
}

TEST_F(CastMemberMotionTest, BounceCurveOvershootsOrRestsOnTheTarget) {
  struct Case {
    float overshoot;
    std::vector<std::pair<unsigned, int>> at;  // time, x
  };
  // Over 1000 pixels in 1000 ms a table entry reads directly as a position: 1.1 at 54 % gives 1100
  // at 540 ms. With overshoot 0 the member is already on its target at 490 ms, where the table
  // itself holds only 0.849.
  const Case cases[] = {
      {1.0f, {{500, 1000}, {540, 1100}, {620, 900}, {700, 1080}, {990, 1010}, {1000, 1000}}},
      {0.0f, {{480, 698}, {490, 1000}, {540, 1000}, {620, 1000}, {700, 1000}}},
  };
  for (const Case& c : cases) {
    // The clock runs on from the case before, so the listed times count from this start.
    const unsigned t0 = now_;
    CastMember* m = Place(0, 0);
    m->MoveTo(1000, 0, 1000, Easing::kBounce, c.overshoot);
    for (const auto& [t, x] : c.at) {
      Frame(t0 + t);
      EXPECT_NEAR(m->GetX(), x, 1) << "overshoot " << c.overshoot << " at " << t;
    }
    cast->SafeDelete(m);
    cast->EndAnimationCycle();
  }
}

TEST_F(CastMemberMotionTest, ZeroDurationAndCallerTablesAreSafe) {
  CastMember* m = Place(10, 10);
  m->MoveTo(40, 50, 0, false, 0.0f);
  // The share done must not be worked out by dividing by a duration of 0. The position itself
  // still changes only with the next frame, and the move ends with the one after.
  EXPECT_DOUBLE_EQ(m->GetMoveToPercentageDone(), 1.0) << "a move without duration is done";
  Frame(10);
  EXPECT_EQ(m->GetX(), 40);
  EXPECT_EQ(m->GetY(), 50);
  Frame(20);
  EXPECT_FALSE(m->IsMoving());

  // The cast selects the overload that takes a table, since a bare nullptr does not say which
  // pointer type is meant.
  m->MoveTo(140, 50, 1000, static_cast<double*>(nullptr), 1.0f, 100);
  Frame(520);
  EXPECT_EQ(m->GetX(), 90) << "a null table moves linearly";
  Frame(1520);
  // The move began at 20, so 1500 of its 1000 ms have passed. The share goes beyond 1, but the
  // position stays on the target.
  EXPECT_DOUBLE_EQ(m->GetMoveToPercentageDone(), 1.5) << "not clamped past the duration";
  EXPECT_EQ(m->GetX(), 140);
}

TEST_F(CastMemberMotionTest, FlightDeceleratesAndRestartsAtWholeSpeed) {
  CastMember* m = Place(100, 300);
  m->SetVelocity(200, 0, false, 0, 100);
  // Run in short frames, because a flight does not count a very long gap between two frames in
  // full.
  FramesUntil(500);
  EXPECT_EQ(m->GetX(), 187) << "trunc(100 + 100) - 12.5";
  EXPECT_EQ(m->GetY(), 300);
  FramesUntil(1000);
  EXPECT_FLOAT_EQ(m->GetVelX(), 200) << "still the first flight at 1000 ms";
  // 100 + 200 × 1 − 100 × 1² / 2 = 250; the speed has by now fallen to exactly 100, which does not
  // yet restart the flight.
  EXPECT_EQ(m->GetX(), 250);
  Frame(1010);
  EXPECT_FLOAT_EQ(m->GetVelX(), 99) << "restarted below 100 px/s";
  EXPECT_FLOAT_EQ(m->GetCurVelX(), 99) << "no deceleration any more";
  const int x0 = m->GetX(), y0 = m->GetY();
  // The restarted flight is measured from 1010: in half a second 99 px/s gives 49.5, cut to 49,
  // and gravity now pulls the member down although the first flight had none.
  FramesUntil(1510);
  EXPECT_EQ(m->GetX(), x0 + 49);
  EXPECT_EQ(m->GetY(), y0 + 75) << "the system gravity: 600 × 0.5² / 2";
  EXPECT_TRUE(m->IsMoving());
}

TEST_F(CastMemberMotionTest, FlightStallCountsFiftyMillisecondsAndOutranksMoves) {
  CastMember* m = Place(100, 100);
  m->SetVelocity(100, 0, false, 0, 0);
  Frame(100);
  // A gap of 100 ms is counted whole, 10 pixels at 100 px/s. The gap of 1000 ms that follows
  // counts as 50 ms and adds only 5.
  EXPECT_EQ(m->GetX(), 110);
  Frame(1100);  // a stall of 1000 ms
  EXPECT_EQ(m->GetX(), 115);
  m->MoveTo(0, 0, 100, false, 0.0f);
  Frame(1200);
  EXPECT_GT(m->GetX(), 115) << "the flight goes on in place of the move";
  m->ResetVelocity();
  // Ending the flight ends the move as well; the member does not set off for 0, 0 afterwards.
  EXPECT_FALSE(m->IsMoving());
  const int rest = m->GetX();
  Frame(1300);
  EXPECT_EQ(m->GetX(), rest);

  cast->PauseVelocity();
  m->SetVelocity(100, 0, false, 0, 0);
  Frame(1400);
  EXPECT_EQ(m->GetX(), rest) << "velocities paused";
}

TEST_F(CastMemberMotionTest, MovesAndFlightsEndOutsideTheirBounds) {
  CastMember* m = Place(0, 0);
  m->MoveTo(6000, 0, 1000, false, 0.0f);
  Frame(500);
  EXPECT_EQ(m->GetX(), 3000);
  Frame(900);  // 5400: past the bounds, so the move ends on its target
  // The jump to 6000 happens although that target is itself out of bounds: leaving them cuts the
  // move short but does not change where it ends.
  EXPECT_EQ(m->GetX(), 6000);
  Frame(910);
  EXPECT_FALSE(m->IsMoving());

  m->Move(100, 100, false);
  m->SetVelocity(0, 20000, false, 0, 0);
  Frame(1000);
  // The flight starts at 910, so 90 ms at 20000 px/s add 1800 to the starting 100.
  EXPECT_EQ(m->GetY(), 1900);
  Frame(1100);  // 3900
  Frame(1200);  // 5900: outside, the flight ends where it was last placed
  EXPECT_EQ(m->GetY(), 3900);
  EXPECT_TRUE(m->IsMoving());
  Frame(1210);
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(m->GetY(), 3900);
}

TEST_F(CastMemberMotionTest, ScaleFactorsAreClamped) {
  CastMember* m = Place(0, 0);
  struct Case {
    float sx, sy, wantX, wantY;
  };
  // A second factor of 0 means the same as the first, so 20, 0 gives 10 on both axes and not 10
  // and 0.1. Other factors are held between 0.1 and 10.
  for (const Case& c : {Case{20, 0, 10, 10}, Case{0.05f, 3, 0.1f, 3}, Case{2, 0.01f, 2, 0.1f}, Case{1, 1, 1, 1}}) {
    m->SetScale(c.sx, c.sy);
    EXPECT_FLOAT_EQ(m->GetScaleX(), c.wantX) << c.sx << ", " << c.sy;
    EXPECT_FLOAT_EQ(m->GetScaleY(), c.wantY) << c.sx << ", " << c.sy;
  }
  EXPECT_TRUE(m->ScaleIsFullSize());
}

TEST_F(CastMemberMotionTest, TimedScalingsEndWithCueFourAndWaitWhileHidden) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  m->ScaleTo(3.0f, 0, &cues, 0.0f);
  Frame(10);
  EXPECT_FLOAT_EQ(m->GetScaleX(), 3.0f);
  EXPECT_FLOAT_EQ(m->GetScaleY(), 3.0f);
  EXPECT_FALSE(m->IsScaling());
  // A scaling sends its cue in the frame that reaches the end value, unlike a move, which needs
  // one more frame.
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 4, 0, 10}}));

  m->ScaleTo(1.0f, 1000, &cues, 2.0f);  // from 3, 3 to 1, 2
  Frame(510);
  // Half of the 1000 ms has passed since the start at 10, so x is half-way from 3 to 1 and y
  // half-way from 3 to 2.
  EXPECT_FLOAT_EQ(m->GetScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(m->GetScaleY(), 2.5f);
  m->Hide();
  Frame(1200);
  EXPECT_FLOAT_EQ(m->GetScaleX(), 2.0f) << "no step while hidden";
  EXPECT_TRUE(m->IsScaling());
  m->Show();
  // The time ran out at 1010 while the member was hidden, so the first frame after showing it goes
  // straight to the end, and the cue carries that frame's time.
  Frame(1210);
  EXPECT_FLOAT_EQ(m->GetScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(m->GetScaleY(), 2.0f);
  EXPECT_EQ(cues.Count(4), 2);
  EXPECT_EQ(cues.notes.back().at, 1210u);
}

TEST_F(CastMemberMotionTest, RotateToEndsAtTheNegatedAngle) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  m->RotateTo(90, 1000, &cues);
  // The sign is turned when the rotation starts, so the angle runs from 0 down to −90. SetRotation
  // keeps the sign it is given, so the same 90 means different final angles in the two calls.
  EXPECT_FLOAT_EQ(m->GetRotatingIncrement(), -1.0f);
  Frame(500);
  EXPECT_FLOAT_EQ(m->GetRotation(), -45.0f);
  EXPECT_TRUE(m->IsRotating());
  EXPECT_FALSE(m->ScaleIsFullSize());
  Frame(1000);
  EXPECT_FLOAT_EQ(m->GetRotation(), -90.0f);
  EXPECT_FALSE(m->IsRotating());
  EXPECT_EQ(cues.notes, (std::vector<CueNote>{{m, 5, 0, 1000}}));
  m->SetRotation(90);
  EXPECT_FLOAT_EQ(m->GetRotation(), 90.0f);
}

TEST_F(CastMemberMotionTest, EndlessRotationStopsAtZeroWhenAsked) {
  CastMember* m = Place(0, 0);
  CueLog cues;
  m->SetCueListener(&cues);
  m->Rotate(10, 50);
  FramesUntil(300, 50);
  EXPECT_FLOAT_EQ(m->GetRotation(), 60.0f);
  m->StopRotating(true);
  std::vector<float> seen;
  // From 60 it takes 30 steps of 10 to reach 360 and one more to stop at 0; the limit of 40 keeps
  // a rotation that never stops from hanging the test.
  for (int i = 0; i < 40 && m->IsRotating(); ++i) {
    FramesUntil(now_ + 50, 50);
    seen.push_back(m->GetRotation());
  }
  EXPECT_FALSE(m->IsRotating());
  EXPECT_FLOAT_EQ(m->GetRotation(), 0.0f);
  // The line below reads the last entry but one, and with fewer than two entries its unsigned
  // index would wrap.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 360.0f) << "the last angle before it came within 10 of 0";
  // A listener is set, so the empty list shows that an endless rotation stops without a cue.
  EXPECT_TRUE(cues.notes.empty());

  m->Rotate(500, 10);
  // The increment is held to one full turn a step.
  EXPECT_FLOAT_EQ(m->GetRotatingIncrement(), 360.0f);
  m->StopRotating(false);
  EXPECT_FALSE(m->IsRotating());
}

TEST_F(CastMemberMotionTest, AClockBeforeTheMoveStartKeepsTheMemberAtItsStart) {
  CastMember* m = Place(10, 10);
  FramesUntil(100);
  m->MoveTo(110, 10, 1000, false, 0.0f);
  // Taken in unsigned arithmetic, 50 − 100 would wrap to a huge elapsed time and finish the move
  // at once, so a time before the start has to count as none.
  m->Animate(50);  // a clock that ran backwards
  EXPECT_EQ(m->GetX(), 10);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_DOUBLE_EQ(m->GetMoveToPercentageDone(), 0.0);
  m->Animate(600);
  EXPECT_EQ(m->GetX(), 60) << "the move goes on from its start";
}

// Counts the scaled pictures it is asked for; a sprite's frame change is
// marked by hand.
struct PicturedMember : CastMember {
  ~PicturedMember() override = default;
  // Only the scale decides the size here; what the tests look at is how often a picture is asked
  // for, not what it shows.
  SDL_Surface* CreateScaledSurface(float, float sx, float sy, bool) override {
    ++made;
    return casttest::Make32(static_cast<int>(GetW() * sx), static_cast<int>(GetH() * sy));
  }
  int GetScaledWidth() override { return static_cast<int>(GetW() * GetScaleX()); }
  int GetScaledHeight() override { return static_cast<int>(GetH() * GetScaleY()); }
  // Sets the base's own flag, the one that asks for a new picture at the next frame.
  void FrameChanged() { _frameChangedSinceScale = true; }
  bool HasScaledSurface() const { return _scaledSurface != nullptr; }
  int made = 0;
};

TEST_F(CastMemberMotionTest, ScaledPicturesAreMadeOnlyWhenSomethingChanged) {
  auto* m = Place<PicturedMember>(0, 0, 10, 10);
  m->SetScale(2, 0);
  // The picture is made within SetScale, before any frame has run.
  EXPECT_EQ(m->made, 1);
  FramesUntil(50);
  EXPECT_EQ(m->made, 1) << "no rebuild per frame";
  m->FrameChanged();
  Frame(60);
  EXPECT_EQ(m->made, 2) << "a changed frame is scaled anew";
  Frame(70);
  // One rebuild uses up the changed mark; if it stayed set, each frame would make a new picture.
  EXPECT_EQ(m->made, 2);
  m->SetScale(1, 1);
  EXPECT_FALSE(m->HasScaledSurface()) << "a member at full size has none";
  EXPECT_EQ(m->made, 2);
  // A rotated member needs a picture even at scale 1, because it no longer counts as full size.
  m->SetRotation(30);
  EXPECT_TRUE(m->HasScaledSurface());
  EXPECT_EQ(m->made, 3);
}

TEST_F(CastMemberMotionTest, SkewOutsideItsRangeIsIgnored) {
  CastMember* m = Place(0, 0);
  m->SetSkew(40, false);
  EXPECT_EQ(m->GetSkew(), 40);
  EXPECT_FALSE(m->SkewTowardTop());
  for (double bad : {150.0, -1.0, 100.5}) {
    m->SetSkew(bad, true);
    EXPECT_EQ(m->GetSkew(), 40) << bad;
    // The refused calls pass true for the direction, so this shows that a bad value drops the
    // whole call and not just the number.
    EXPECT_FALSE(m->SkewTowardTop()) << bad;
  }
}

TEST_F(CastMemberMotionTest, DropShadowNeedsAnOffsetAndTheApplicationSwitch) {
  CastMember* m = Place(0, 0);
  // The switch belongs to the whole application, so its old value is put back at the end and does
  // not leak into other tests. The checks are EXPECT and not ASSERT, so a failed one still reaches
  // that last line.
  const bool was = Application::DropShadowsAllowed();
  Application::AllowDropShadows(true);
  EXPECT_FALSE(m->ShowDropShadow());
  m->SetDropShadow(3, 4, Color(0, 0, 0), 100);
  EXPECT_TRUE(m->ShowDropShadow());
  Application::AllowDropShadows(false);
  EXPECT_FALSE(m->ShowDropShadow());
  Application::AllowDropShadows(was);
}

}  // namespace
