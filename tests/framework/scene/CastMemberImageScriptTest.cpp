// Animation scripts of sprites: start settings, defines, states, the
// commands of a state, sound cues, state loops and the script's sheet.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/NativePath.h"
#include "tests/framework/support/ImageTestSupport.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/framework/support/TestSupport.h"

namespace scripttest {

// Notes the script's end cues and cue points, and broadcasts sent to it.
class ScriptLog : public CueListener {
 public:
  // Keeps the cue kind beside the value because a script's end is told as kind 13 with the
  // script's Number.
  void Cue(CastMember*, int cue, int value) override { ends.push_back({cue, value}); }
  // Cue points arrive with kind 13 too, so the kind is checked here and the value alone is kept.
  void CuePoint(CastMember*, int cue, int value) override {
    EXPECT_EQ(cue, 13);
    points.push_back(value);
  }
  std::vector<std::pair<int, int>> ends;
  std::vector<int> points;
};

// A sibling that records what is broadcast to it.
class Listener : public CastMember {
 public:
  using CastMember::OnBroadcast;
  // The arguments after the message are ignored. Without the using line above, this override would
  // hide the base class's other OnBroadcast overloads.
  void OnBroadcast(CastMember*, const std::wstring& message, va_list) override { heard.push_back(message); }
  std::vector<std::wstring> heard;
};

// Gives each test a frame clock, a cast, a 32-bit default format and helpers that turn script text
// into a sprite. The usual path is Sprite, then StartAnimation, then frames that enter the states,
// then a look at the sprite and at log. The clock runs on through a test, so loops over cases
// count from now_.
class ScriptTest : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    // The format has no alpha mask, so a sheet has per-pixel alpha only if its script asks for it.
    format_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    Canvas::SetDefaultPixelFormat(format_->format);
  }
  void TearDown() override {
    sprites_.clear();
    scripts_.clear();
    // The copies reading made in the user's folder of this test's files.
    std::filesystem::remove_all(NativePath::Narrow(File::GetWriteFolder()) + dir.path());
    // The default is cleared before the surface that holds the format is freed, or it could point
    // at freed memory in the next test.
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format_);
    MemberClockFixture::TearDown();
  }
  // The fixture owns the script and hands out a plain pointer. It stays valid when the vector
  // grows, because the owners move and the scripts do not.
  ConfigFile* Script(const std::string& text) {
    scripts_.push_back(std::make_unique<ConfigFile>(L"anim.cfg", text, nullptr, false, false));
    return scripts_.back().get();
  }
  // A scripted sprite in the cast over the given script, not started.
  CastMemberImage* Sprite(const std::string& text) {
    // The empty path means the sprite opens no script of its own and reads the one passed in; log
    // gets its cues.
    auto* s = new CastMemberImage(L"", Script(text), &log, nullptr);
    s->SetCast(cast.get());
    return s;
  }
  // Inside the fixture the plain name File means this method. File::GetWriteFolder() still reaches
  // the class, since lookup of a name before :: skips functions.
  std::wstring File(const std::string& name) const { return NativePath::FromUtf8(dir.path() + "/" + name); }

  ScriptLog log;
  kxtest::TempDir dir;
  std::vector<std::unique_ptr<ConfigFile>> scripts_;
  std::vector<std::unique_ptr<CastMemberImage>> sprites_;
  SDL_Surface* format_ = nullptr;
};

TEST_F(ScriptTest, ANumberedStartTakesItsMissingKeysFromInit) {
  CastMemberImage* s = Sprite("[Init]\nMove=5,6\nAlpha=100\nPriority=4\nName=Base\n[Init2]\nMove=50,60\n");
  // Start 2 reads Init2 first and falls back to Init key by key, so Move comes from Init2 and the
  // other three values from Init.
  s->StartAnimation(2, true);
  EXPECT_EQ(s->GetX(), 50);
  EXPECT_EQ(s->GetY(), 60);
  EXPECT_EQ(s->GetAlpha(), 100);
  EXPECT_EQ(s->GetPriority(), 4);
  EXPECT_EQ(s->GetPrevPri(), 4) << "the start priority is the previous one too";
  EXPECT_EQ(s->GetName(), L"Base");
}

TEST_F(ScriptTest, StartPositionsAddTheOffsetToMoveWithAbsentCoordinatesAsZero) {
  // An absent Move counts as -999 on both axes, and MoveRel is added to that: -999 + 10 = -989. In
  // the last case the sums stop at INT_MAX and INT_MIN, which the member's short keeps as -1 and
  // 0.
  struct Case {
    const char* init;
    int x, y;
  } cases[] = {
      {"", -999, -999},
      {"MoveRel=10,20\n", -989, -979},
      {"Move=100,50\nMoveRel=10,20\n", 110, 70},
      {"Move=100,50\n", 100, 50},
      // Sums past the int's ends stay at them (the member keeps a short of it).
      {"Move=2147483647,-2147483647\nMoveRel=1,-5\n", static_cast<short>(INT_MAX), static_cast<short>(INT_MIN)},
  };
  for (const Case& c : cases) {
    CastMemberImage* s = Sprite(std::string("[Init]\nShow=1\n") + c.init);
    s->StartAnimation(0, true);
    EXPECT_EQ(s->GetX(), c.x) << c.init;
    EXPECT_EQ(s->GetY(), c.y) << c.init;
  }
}

TEST_F(ScriptTest, AStatesRelativeMovesStayAtTheIntsEnds) {
  // The member keeps a short of the sum: past INT_MAX it would wrap to 199.
  struct Case {
    const char* start;
    const char* state;
    int x, y;
  } cases[] = {
      {"10,200", "MoveRel=1,2\n", 11, 202},
      {"10,200", "MoveRel=1,2147483647\n", 11, static_cast<short>(INT_MAX)},
      {"-10,200", "MoveRel=-2147483647,-5\n", static_cast<short>(INT_MIN), 195},
      {"10,200", "MoveToRel=1,2147483647\nMoveToTime=10\n", 11, static_cast<short>(INT_MAX)},
  };
  for (const Case& c : cases) {
    CastMemberImage* s =
        Sprite(std::string("[Init]\nShow=1\nMove=") + c.start + "\n[State1]\n" + c.state);
    s->StartAnimation(0, true);
    s->DoState(1);
    // MoveToRel takes 10 ms, so its result is there only after some frames; the plain MoveRel
    // cases were done as soon as DoState returned.
    FramesUntil(now_ + 100);
    EXPECT_EQ(s->GetX(), c.x) << c.state;
    EXPECT_EQ(s->GetY(), c.y) << c.state;
  }
}

TEST_F(ScriptTest, AStatesMoveToAcrossTheWholeIntRangeEndsAtItsTarget) {
  // From -999 to INT_MAX the distance is past int: a move, short or long,
  // ends at its target (kept as a short) without its sums overflowing.
  const char* states[] = {
      "MoveTo=2147483647,-2147483647\nMoveToTime=10\n",
      "MoveTo=2147483647,-2147483647\nMoveToTime=1000\n",
  };
  for (const char* state : states) {
    CastMemberImage* s = Sprite(std::string("[Init]\nShow=1\nMove=-999,200\n[State1]\n") + state);
    s->StartAnimation(0, true);
    s->DoState(1);
    FramesUntil(now_ + 100);
    // As shorts the targets are -1 and 1. The move given 1000 ms is expected there after 100 ms as
    // well.
    EXPECT_EQ(s->GetX(), static_cast<short>(INT_MAX)) << state;
    EXPECT_EQ(s->GetY(), static_cast<short>(-INT_MAX)) << state;
  }
}

TEST_F(ScriptTest, OnlyOneKeepsPerPixelAlphaAndZeroDropsTheColourKey) {
  imgtest::WriteFramesBmp(dir.path() + "/sheet.bmp", 32, 8, 8, 8);
  // ImagePerPixel counts only as exactly 1; 2 is ignored. For ImageTransparency, 2 drops the
  // colour key just as 0 does, and a per-pixel sheet has no key either.
  struct Case {
    const char* keys;
    bool perPixel, keyed;
  } cases[] = {
      {"ImagePerPixel=2\nImageTransparency=0\n", false, false},
      {"ImagePerPixel=1\n", true, false},
      {"", false, true},
      {"ImageTransparency=2\n", false, false},
  };
  for (const Case& c : cases) {
    CastMemberImage* s = Sprite("[Init]\nImageFile=" + dir.path() + "/sheet.bmp\nImageFrames=4\n" + c.keys);
    s->StartAnimation(0, true);
    ASSERT_NE(s->GetScriptSheet(), nullptr) << c.keys;
    EXPECT_TRUE(s->HasImage());
    EXPECT_EQ(s->GetScriptSheet()->IsPerPixelFormat(), c.perPixel) << c.keys;
    EXPECT_EQ(s->GetScriptSheet()->HasTransparency(), c.keyed) << c.keys;
    // The sheet is 32 wide with frames of 8, which gives the 4 frames the script names.
    EXPECT_EQ(s->GetNumFrames(), 4) << c.keys;
  }
}

TEST_F(ScriptTest, TheSheetOfAnImageFileIsReleasedOnRestartAndDeletion) {
  // Run under AddressSanitizer, a lost sheet is a leak and a double
  // release a use after free.
  imgtest::WriteFramesBmp(dir.path() + "/sheet.bmp", 16, 8, 8, 8);
  CastMemberImage* s = Sprite("[Init]\nImageFile=" + dir.path() + "/sheet.bmp\nImageFrames=2\nFrame=1\n");
  s->StartAnimation(0, true);
  ImageResource* first = s->GetScriptSheet();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(s->GetFrame(), 1);
  s->StartAnimation(0, true);
  // The new sheet may be given the released one's address, so comparing it with first would prove
  // nothing. The frame from Init is applied again on a restart.
  EXPECT_NE(s->GetScriptSheet(), nullptr);
  EXPECT_EQ(s->GetFrame(), 1);
  FramesUntil(50);
  // A registry key in place of the file: the sheet goes once it is not shown.
  s->StartNewAnimation(Script("[Init]\nImage=not-registered\n"), &log, 0);
  // The script's own sheet is gone although HasImage stays true: naming an image is enough for
  // that, even when the key is not registered.
  EXPECT_EQ(s->GetScriptSheet(), nullptr);
  EXPECT_TRUE(s->HasImage());
  FramesUntil(80);
  delete s;
}

TEST_F(ScriptTest, AScriptWithoutImageIsATextSpriteThatSkipsImageCommands) {
  CastMemberImage* s = Sprite("[Init]\nText=Hello\nFrame=2\n[State0]\nFrame=3\nCycle=2\nCuePoint=7\n");
  s->StartAnimation(0, false);
  EXPECT_FALSE(s->HasImage());
  FramesUntil(20);
  // The cue point still runs, so the state was carried out; just Frame and Cycle were passed over,
  // both in Init and in State0.
  EXPECT_EQ(log.points, std::vector<int>{7});
  EXPECT_EQ(s->GetFrame(), 0);
}

// A value written >>name is looked up among the defines when it is read. State 3 sets speed before
// its Alpha is read, so Alpha becomes 5, while state 2 still saw 1.
TEST_F(ScriptTest, AStateThatSetsADefineIsSeenByItsOwnValues) {
  CastMemberImage* s = Sprite(
      "[Defines]\nspeed=1\n[Init]\nAlpha=>>speed\n[State0]\nChangeNextState=1\n[State1]\nChangeNextState=1\n"
      "[State2]\nAlpha=>>speed\nChangeNextState=1\n[State3]\nspeed=5\nAlpha=>>speed\n");
  s->StartAnimation(0, false);
  EXPECT_EQ(s->GetAlpha(), 1);
  // States 0, 1 and 2 are entered at 10, 20 and 30, as each asks for the next after 1 ms and the
  // frames are 10 ms apart.
  FramesUntil(30);
  EXPECT_EQ(s->GetStateSection(), L"State2");
  EXPECT_EQ(s->GetAlpha(), 1);
  FramesUntil(60);
  EXPECT_EQ(s->GetStateSection(), L"State3");
  EXPECT_EQ(s->GetAlpha(), 5);
  EXPECT_FALSE(s->AnimConfig()->IsChanged()) << "run-time values are not the file's";
}

// Values a state gives to defines live in memory only: the script file is
// neither marked changed nor written into the user's folder, so the next
// run reads the range the file gives, not the value chosen this time.
TEST_F(ScriptTest, DefinesSetByStatesStayInMemoryAndTheFileIsNeverRewritten) {
  const std::string text = "[Defines]\nspeed=1\n[Init]\nspeed=[[2/9]]\nAlpha=>>speed\n[State0]\nspeed=7\nAlpha=>>speed\n";
  kxtest::WriteFileBytes(dir.path() + "/fx.cfg", text);
  // The user's folder mirrors the full path of the file. The scrambled copy has the same name with
  // an e added, so both names are checked at the end.
  const std::string userCopy = NativePath::Narrow(File::GetWriteFolder() + File("fx.cfg"));
  auto* s = new CastMemberImage(File("fx.cfg"), nullptr, &log, nullptr);
  s->SetCast(cast.get());
  // Reading made the file's scrambled copy in the user's folder; nothing else is written there.
  const std::string scrambled = testsupport::ReadAll(userCopy + "e");
  s->StartAnimation(0, false);
  // Init's own speed overrides the define's 1 with a number picked from 2 to 9, so the test can
  // check just the range.
  EXPECT_GE(s->GetAlpha(), 2);
  EXPECT_LE(s->GetAlpha(), 9);
  FramesUntil(20);
  EXPECT_EQ(s->GetAlpha(), 7);
  EXPECT_FALSE(s->AnimConfig()->IsChanged());
  delete s;  // deletes the script it opened
  EXPECT_FALSE(std::filesystem::exists(userCopy)) << userCopy;
  EXPECT_EQ(testsupport::ReadAll(userCopy + "e"), scrambled);
  EXPECT_EQ(testsupport::ReadAll(dir.path() + "/fx.cfg"), text);
  // A fresh read of the file gives the define as written, neither the picked number nor the 7 set
  // by state 0.
  ConfigFile again(File("fx.cfg"));
  EXPECT_EQ(again.Value(L"Defines", L"speed", L"").Text(), L"1");
}

TEST_F(ScriptTest, StopDuringAPendingRequestEndsAndTheRequestNeverRuns) {
  CastMemberImage* s = Sprite("[Init]\nNumber=42\n[State0]\nChangeNextState=500\n[State1]\nCuePoint=1\n");
  s->StartAnimation(0, false);
  FramesUntil(100);
  EXPECT_EQ(s->GetState(), 1);  // requested, not yet entered
  // State 1 was due at about 510. Stopping cancels it and refuses new requests, and the end is
  // reported at the next frame as kind 13 with the script's Number, 42.
  s->StopAnimation();
  s->ChangeState(1, 1);  // locked out until the end runs
  Frame(110);
  EXPECT_EQ(log.ends, (std::vector<std::pair<int, int>>{{13, 42}}));
  // Running on to 800 passes the old due time, so a request that had survived would show up as a
  // cue point.
  FramesUntil(800);
  EXPECT_TRUE(log.points.empty());
}

TEST_F(ScriptTest, DoneBesideChangeStateEndsTheScript) {
  CastMemberImage* s = Sprite("[Init]\n[State0]\nChangeState=5,10\nDone=0\n[State5]\nCuePoint=5\n");
  s->StartAnimation(0, false);
  FramesUntil(100);
  // Done ends the script although its value is 0 and although a state change stands before it. The
  // end is reported once and state 5 never runs.
  EXPECT_EQ(log.ends.size(), 1u);
  EXPECT_TRUE(log.points.empty());
}

TEST_F(ScriptTest, StatesFromOneThousandChangeNothingAndNoScriptIgnoresStates) {
  CastMemberImage* s = Sprite("[Init]\n[State1000]\nAlpha=3\nDone=1\n");
  s->StartAnimation(0, true);
  const std::wstring section = s->GetStateSection();
  // Called directly, state 1000 is refused before its section is read: the section name, the alpha
  // and the end cue all stay as they were.
  s->DoState(1000);
  EXPECT_EQ(s->GetStateSection(), section);
  EXPECT_EQ(s->GetAlpha(), 255);
  FramesUntil(30);
  EXPECT_TRUE(log.ends.empty());
  // A sprite made without a script has no states to read, so even a number below 1000 does
  // nothing.
  CastMemberImage plain(cast.get(), nullptr, 0, 0, 1, false);
  plain.DoState(999);
  EXPECT_TRUE(log.ends.empty());
}

// A script's state number may be the largest int: the state after it is
// that state again (which never runs), not a negative state that would.
TEST_F(ScriptTest, TheStateAfterTheLargestStateNumberIsItself) {
  // Adding 1 to INT_MAX would wrap to this negative number. Its section sets an alpha and a cue
  // point that would give a wrapped state away.
  const std::string wrapped = "[State-2147483648]\nAlpha=3\nCuePoint=9\n";
  struct Case {
    const char* name;
    std::string script;
    // The event that asks for the state after the current one, done in a different way in each
    // case.
    std::function<void(CastMemberImage*)> moveOn;
  } cases[] = {
      {"a cue", "[Init]\n[State0]\nCuePoint=0\n" + wrapped, [](CastMemberImage* s) { s->Cue(nullptr, 1, 0); }},
      {"a sound's end", "[Init]\n[State0]\nCuePoint=0\n" + wrapped,
       [](CastMemberImage* s) { s->Cue(nullptr, 11, std::wstring()); }},
      {"ChangeNextState", "[Init]\n[State0]\nCuePoint=0\n[State5]\nChangeNextState=1\n" + wrapped,
       [](CastMemberImage* s) { s->DoState(5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.points.clear();
    CastMemberImage* s = Sprite(c.script);
    s->StartAnimation(0, false);
    FramesUntil(now_ + 20);
    // The largest state is entered as a number but runs no commands, as it is above 999. It serves
    // just as the point to move on from.
    s->ChangeState(INT_MAX);
    FramesUntil(now_ + 20);
    // In the last case DoState(5) runs the commands of state 5 while the current state stays
    // INT_MAX. The next state is counted from the current one, so it is not 6.
    c.moveOn(s);
    EXPECT_EQ(s->GetState(), INT_MAX);
    FramesUntil(now_ + 40);
    EXPECT_EQ(s->GetAlpha(), 255);
    EXPECT_EQ(log.points, std::vector<int>{0});
    // The sprite is taken out of the cast before it is deleted, so the next pass starts with a
    // cast that does not refer to it.
    s->SetCast(nullptr);
    delete s;
  }
}

TEST_F(ScriptTest, RemoveAndDeleteOnDoneTakeTheSpriteOutOfItsCast) {
  CastMemberImage* s = Sprite("[Init]\nRemoveOnDone=1\n[State0]\nDone=1\n");
  s->StartAnimation(0, false);
  FramesUntil(30);
  EXPECT_EQ(s->GetCast(), nullptr);
  EXPECT_EQ(log.ends.size(), 1u);
  // RemoveOnDone only takes the sprite out of its cast and leaves it alive, so the test has to
  // delete it.
  delete s;
  CastMemberImage* d = Sprite("[Init]\nDeleteOnDone=1\n[State0]\nDone=1\n");
  EXPECT_TRUE(d->GetDeleteOnRemovedFromCast());
  d->StartAnimation(0, false);
  // After these frames d is a dangling pointer, so the check that follows looks at the log and not
  // at the sprite.
  FramesUntil(60);  // the cast deletes it (AddressSanitizer sees a double delete otherwise)
  EXPECT_EQ(log.ends.size(), 2u);
}

// One state's commands, run once, then a check on the sprite.
struct CommandCase {
  // The label that a failure message shows.
  const char* what;
  // The text that goes under the State0 heading. It may open further sections itself, which is how
  // a case adds the states its cue or change leads to.
  const char* state0;
  // Called once after 300 ms of frames, with the sprite still alive and the log holding this
  // case's cues alone.
  std::function<void(CastMemberImage*, ScriptLog&)> check;
};

TEST_F(ScriptTest, CommandEdgeCases) {
  imgtest::WriteFramesBmp(dir.path() + "/sheet.bmp", 32, 8, 8, 8);
  const std::string image = "ImageFile=" + dir.path() + "/sheet.bmp\nImageFrames=4\n";
  // Where two keys compete the winner is not always the first written: ChangeState wins although
  // it comes after ChangeNextState. Rotations come out negated, so 30 relative to 10 gives -(10 +
  // 30) = -40. PushState=3,5 puts 5 on top, so the first pop enters 5 and the second 3.
  const CommandCase cases[] = {
      {"ChangeNextState 0 moves on at the next update", "ChangeNextState=0\n[State1]\nCuePoint=1\n",
       [](CastMemberImage*, ScriptLog& l) { EXPECT_EQ(l.points, std::vector<int>{1}); }},
      {"Done 0 still ends", "Done=0\n", [](CastMemberImage*, ScriptLog& l) { EXPECT_EQ(l.ends.size(), 1u); }},
      {"Show 0 hides", "Show=0\n", [](CastMemberImage* s, ScriptLog&) { EXPECT_FALSE(s->IsVisible()); }},
      {"Hide 0 does nothing", "Hide=0\n", [](CastMemberImage* s, ScriptLog&) { EXPECT_TRUE(s->IsVisible()); }},
      {"Scale beats ScaleX", "Scale=2\nScaleX=3\n",
       [](CastMemberImage* s, ScriptLog&) {
         // Scale sets both axes, and the ScaleX beside it has no effect at all, not even on x.
         EXPECT_FLOAT_EQ(s->GetScaleX(), 2);
         EXPECT_FLOAT_EQ(s->GetScaleY(), 2);
       }},
      {"ScaleY alone keeps x", "ScaleY=3\n",
       [](CastMemberImage* s, ScriptLog&) {
         EXPECT_FLOAT_EQ(s->GetScaleX(), 1);
         EXPECT_FLOAT_EQ(s->GetScaleY(), 3);
       }},
      {"ScaleTo with ScaleToY", "ScaleTo=2\nScaleToY=1\nScaleToTime=100\n",
       [](CastMemberImage* s, ScriptLog&) {
         // ScaleTo gives the target for x, and the more exact ScaleToY replaces it for y.
         EXPECT_FLOAT_EQ(s->GetScaleX(), 2);
         EXPECT_FLOAT_EQ(s->GetScaleY(), 1);
       }},
      {"ScaleTo alone scales both", "ScaleTo=2\nScaleToTime=100\n",
       [](CastMemberImage* s, ScriptLog&) {
         EXPECT_FLOAT_EQ(s->GetScaleX(), 2);
         EXPECT_FLOAT_EQ(s->GetScaleY(), 2);
       }},
      // RotateTo takes its angle the other way round from SetRotation.
      {"RotateTo beats RotateToRel", "Rotation=10\nRotateTo=90\nRotateToRel=30\nRotateToTime=100\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_FLOAT_EQ(s->GetRotation(), -90); }},
      {"RotateToRel from the rotation", "Rotation=10\nRotateToRel=30\nRotateToTime=100\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_FLOAT_EQ(s->GetRotation(), -40); }},
      {"Blink 0 does nothing", "Blink=0\nBlinkCue=1\nBlinkTimeOn=10\n[State1]\nCuePoint=1\n",
       [](CastMemberImage* s, ScriptLog& l) {
         // A count of 0 starts no blink, so there is no end to cue either and state 1 is never
         // entered.
         EXPECT_TRUE(s->IsVisible());
         EXPECT_TRUE(l.points.empty());
       }},
      {"CycleStopFrame past the end stops on the last frame",
       "Cycle=1\nCycleStopFrame=99\nCycleTime=100\nCycleCue=1\n[State1]\nCuePoint=1\n",
       [](CastMemberImage* s, ScriptLog& l) {
         // The sheet has frames 0 to 3, so 99 is held at 3. The cycle still counts as finished,
         // and its cue moves the sprite on to state 1.
         EXPECT_EQ(s->GetFrame(), 3);
         EXPECT_EQ(l.points, std::vector<int>{1});
       }},
      {"PushState 3,5 then pop goes to 5 first", "PushState=3,5\nPopChangeState=10\n[State5]\nCuePoint=5\nPopChangeState=10\n[State3]\nCuePoint=3\n",
       [](CastMemberImage*, ScriptLog& l) { EXPECT_EQ(l.points, (std::vector<int>{5, 3})); }},
      {"ChangeState beats ChangeNextState", "ChangeNextState=1\nChangeState=4,1\n[State1]\nCuePoint=1\n[State4]\nCuePoint=4\n",
       [](CastMemberImage*, ScriptLog& l) { EXPECT_EQ(l.points, std::vector<int>{4}); }},
      {"MoveTo with one coordinate does nothing", "Move=5,5\nMoveTo=100\nMoveToTime=10\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_EQ(s->GetX(), 5); }},
      {"MoveToRel arrives and cues", "Move=5,5\nMoveToRel=10,20\nMoveToTime=50\nMoveToCue=1\n[State1]\nCuePoint=1\n",
       [](CastMemberImage* s, ScriptLog& l) {
         // The target is the position after Move in the same state: 5 + 10 and 5 + 20. Arriving
         // sends the cue that leads to state 1.
         EXPECT_EQ(s->GetX(), 15);
         EXPECT_EQ(s->GetY(), 25);
         EXPECT_EQ(l.points, std::vector<int>{1});
       }},
      {"FadeTo below fades out and cues", "FadeTo=0\nFadeToTime=50\nFadeToCue=1\n[State1]\nCuePoint=1\n",
       [](CastMemberImage* s, ScriptLog& l) {
         // The alpha starts at 255, so a target of 0 makes this a fade out; reaching it sends the
         // cue that leads to state 1.
         EXPECT_EQ(s->GetAlpha(), 0);
         EXPECT_EQ(l.points, std::vector<int>{1});
       }},
      {"Priority", "Priority=-3\n", [](CastMemberImage* s, ScriptLog&) { EXPECT_EQ(s->GetPriority(), -3); }},
      {"Frame with only Row keeps the column", "Frame=2\n[State1]\nRow=0\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_EQ(s->GetFrame(), 2); }},
      {"FrameSequence and NextSequenceFrame", "FrameSequence=3,1\nNextSequenceFrame=1\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_EQ(s->GetFrame(), 1); }},
      {"a FrameSequence beginning with a space removes it", "FrameSequence=3,1\nChangeNextState=1\n[State1]\nFrameSequence= 2\n",
       [](CastMemberImage* s, ScriptLog&) { EXPECT_EQ(s->GetFrameSequence(), nullptr); }},
  };
  for (const CommandCase& c : cases) {
    // The log belongs to the fixture and is shared by the cases, so the notes of the case before
    // are cleared first.
    log.ends.clear();
    log.points.clear();
    CastMemberImage* s = Sprite("[Init]\nMove=0,0\n" + image + "[State0]\n" + c.state0);
    s->StartAnimation(0, false);
    // The longest timed command among the cases takes 100 ms, so 300 ms also leaves room for the
    // states that follow it.
    FramesUntil(now_ + 300);
    SCOPED_TRACE(c.what);
    c.check(s, log);
    s->SetCast(nullptr);
    delete s;
  }
}

TEST_F(ScriptTest, BroadcastSendsEachPartLeftToRight) {
  auto* sibling = Place<Listener>(0, 0);
  // The message is split at the bar and each part is sent as a broadcast of its own to the other
  // members of the cast.
  CastMemberImage* s = Sprite("[Init]\n[State0]\nBroadcast=open|close\n");
  s->StartAnimation(0, false);
  FramesUntil(20);
  EXPECT_EQ(sibling->heard, (std::vector<std::wstring>{L"open", L"close"}));
}

TEST_F(ScriptTest, LoopStateRunsTheStateItsCountThenMovesOn) {
  // State 1 is entered three times, as LoopCounter says, and the counter is then back at 0. The
  // state after it, 2, follows by itself without a change command in the script.
  CastMemberImage* s = Sprite(
      "[Init]\n[State0]\nLoopState=1,10\nLoopCounter=3\nLoopTime=50\n[State1]\nCuePoint=1\n[State2]\nCuePoint=2\n");
  s->StartAnimation(0, false);
  FramesUntil(300);
  EXPECT_EQ(log.points, (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(s->GetLoopStateCounter(), 0);
}

TEST_F(ScriptTest, SoundCueStateWinsAndASoundCueWhileItIsPendingIsIgnored) {
  CastMemberImage* s = Sprite(
      "[Init]\nTrace=1\n[State0]\nSoundPlay=click\nSoundCueState=7\nSoundCue=1\n"
      "[State1]\nSoundPlay=click\nSoundCue=1\n[State7]\nCuePoint=7\n");
  s->StartAnimation(0, false);
  FramesUntil(20);
  // Both keys stand in state 0, but the cue state is the one kept; SoundCue=1 would otherwise have
  // led to state 1.
  EXPECT_EQ(s->GetSoundCueState(), 7);
  // State 1 runs while the state-7 cue is pending: its cue is dropped.
  s->ChangeState(1);
  FramesUntil(40);
  EXPECT_EQ(s->GetSoundCueState(), 7);
  // The sound's end: the pending cue state, counter cleared.
  s->Cue(nullptr, 11, std::wstring(L"click"));
  // Kind 11 is the end of a sound. The state changes at once, but its commands run at a later
  // frame, which is why cue point 7 is looked for after more frames.
  EXPECT_EQ(s->GetState(), 7);
  EXPECT_EQ(s->GetSoundCueState(), CastMemberImage::kAbsent);
  FramesUntil(60);
  EXPECT_EQ(log.points, std::vector<int>{7});
  // Without a cue state the end moves to the next state; other cues are ignored.
  s->Cue(nullptr, 4, std::wstring());
  EXPECT_EQ(s->GetState(), 7);
  // No cue state is left, so the end of a sound moves on by one, from 7 to 8, though the script
  // has no section for 8.
  s->Cue(nullptr, 11, std::wstring());
  EXPECT_EQ(s->GetState(), 8);
}

// Trace lines and the ignored-cue notice, read back from the log.
class ScriptTraceTest : public ScriptTest {
 protected:
  // A debug file that is already open is closed first and the test vendor is set before the path
  // is asked for, so the log is written to the folder the test reads.
  void SetUp() override {
    ScriptTest::SetUp();
    Debug::CloseDebugFile();
    testsupport::UseTestVendor();
    logPath_ = testsupport::AppDataPath(L"debug.txt");
    Debug::AllowDebugDotText(true);
    // The object ends with this method while the traces are written later, so the switch it turns
    // on is not tied to its lifetime.
    Debug on;
    on.DebugOn(true);
  }
  // Closes the log and turns it off again before the base fixture is taken down, so later tests
  // write no trace.
  void TearDown() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    ScriptTest::TearDown();
  }
  // Lines may still sit in a buffer, so they are flushed before the file is read back.
  std::string Log() {
    Debug::DebugFlush();
    return testsupport::ReadAll(logPath_);
  }
  std::string logPath_;
};

TEST_F(ScriptTraceTest, TracedReadsAndTheIgnoredSoundCueNoticeAreLogged) {
  CastMemberImage* s = Sprite(
      "[Init]\nTrace=1\nName=Probe\nNumber=3\nMove=4,5\n[State0]\nSoundPlay=click\nSoundCueState=7\n"
      "ChangeNextState=1\n[State1]\nSoundPlay=click\nSoundCue=1\n");
  s->StartAnimation(0, false);
  FramesUntil(40);
  // This local hides the fixture's cue log of the same name; from here on log is the text of the
  // debug file.
  const std::string log = Log();
  // The searched text includes the padding that right-aligns the number, the section and the
  // setting, so a changed column width fails here too.
  EXPECT_NE(log.find("ANIMATION TRACE: Name:Probe, Number:      3, Section:    Init, Setting:           Move, "
                     "Value:4, 5"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("ANIMATION TRACE: Name:Probe, Number:      3, NOTICE: A SoundCue was ignored because there is "
                     "a pending SoundCueState in effect."),
            std::string::npos);
  // Absent integers are not traced.
  EXPECT_EQ(log.find("Setting:           Hide"), std::string::npos);
}

TEST_F(ScriptTest, HandedScriptsAreNeverDeletedAndTheOwnOneSurvivesThem) {
  kxtest::WriteFileBytes(dir.path() + "/own.cfg", "[Init]\nAlpha=77\n[State0]\nCuePoint=1\n");
  auto* s = new CastMemberImage(File("own.cfg"), nullptr, &log, nullptr);
  s->SetCast(cast.get());
  s->StartAnimation(0, false);
  EXPECT_EQ(s->GetAlpha(), 77);
  ConfigFile* other = Script("[Init]\nAlpha=12\n[State0]\nCuePoint=2\n");
  // The switch comes before the first frame, so state 0 of the sprite's own script never runs and
  // its cue point 1 is missing from the notes below.
  s->StartNewAnimation(other, &log, 0);
  EXPECT_EQ(s->GetAlpha(), 12);
  // AnimConfig gives the script in use, which is now the one handed in and not the one the sprite
  // opened.
  ConfigFile* own = s->AnimConfig();
  EXPECT_EQ(own, other);
  FramesUntil(20);
  // State 0 of the same script is asked for again after 1 ms, which gives the second cue point 2.
  s->ContinueAnimation(other, &log, 0, 1);
  FramesUntil(40);
  EXPECT_EQ(log.points, (std::vector<int>{2, 2}));
  delete s;  // deletes its own script only; `other` stays the fixture's
  // Reading a value after the sprite is gone would be a use after free if the sprite had deleted
  // the script it was handed.
  EXPECT_TRUE(other->ValueExists(L"Init", L"Alpha"));
}

}  // namespace scripttest
