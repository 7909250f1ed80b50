// The collection dialogs' script on an owner of the test's own: the
// opening and closing animations it starts, the room given back, the wait
// while paused, the opening's cue point and the clicks it passes on.
#include "match3/meta/JewelDialogScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/GameTime.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/meta/ArtifactDialogScript.h"
#include "match3/meta/TrophyDialogScript.h"

namespace {

// A member that notes the animations it is asked to run.
class NotingMember : public CastMemberImage {
 public:
  // The cast on the null pointer settles which constructor is meant, the one taking an Image.
  NotingMember() : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 0, false) {}
  // Nothing is animated, so no cue point ever arrives by itself; the tests call CuePoint by hand
  // where they need one.
  void ContinueAnimation(ConfigFile* script, CueListener* listener, int state, int delay) override {
    runs.push_back({script, listener, state, delay});
  }
  struct Run {
    ConfigFile* script;
    CueListener* listener;
    int state, delay;
  };
  std::vector<Run> runs;
};

// Plays the dialog for the script: it hands out fixed answers and counts or lists the calls it
// gets, so a test can check both what was asked and in what order.
class Owner : public JewelDialogOwner {
 public:
  ConfigFile* GetAnimationSettings() override { return settings; }
  CastMemberImage* GetDialogMember() override { return &member; }
  bool IsDialogPaused() override { return paused; }
  void GiveRoomInputBack() override {
    ++roomBack;
    // Keeps the number of animations started so far, which later shows whether the room came back
    // before or after the closing one began.
    runsWhenRoomCameBack = member.runs.size();
  }
  void OnButton(int id) override { buttons.push_back(id); }

  // The address is never read through, since NotingMember only stores the pointer it is given.
  ConfigFile* settings = reinterpret_cast<ConfigFile*>(0x1000);  // only compared
  NotingMember member;
  bool paused = false;
  int roomBack = 0;
  size_t runsWhenRoomCameBack = 0;
  std::vector<int> buttons;
};

TEST(JewelDialogScript, HoldsItsOwnerAndGoesThroughAnyBase) {
  GameTime clock;
  Owner owner;
  // The dialog may release the script through any of its three parts.
  for (int base = 0; base < 3; ++base) {
    SCOPED_TRACE(base);
    // On the heap because each pass deletes it through a different base. That needs a virtual
    // destructor in all three, as a pointer to a later base need not be the address of the whole
    // object. Just one of the conditions below holds per pass, so the script is deleted once.
    auto* script = new JewelDialogScript(&owner, &clock);
    EXPECT_EQ(script->GetName(), L"JewelDialogScript");
    EXPECT_EQ(script->GetOwner(), &owner);
    if (base == 0) delete static_cast<Script*>(script);
    if (base == 1) delete static_cast<CueListener*>(script);
    if (base == 2) delete static_cast<ButtonListener*>(script);
  }
  EXPECT_EQ(ArtifactDialogScript(&owner, &clock).GetName(), L"ArtifactDialogScript");
  EXPECT_EQ(TrophyDialogScript(&owner, &clock).GetName(), L"TrophyDialogScript");
}

TEST(JewelDialogScript, OpeningAndClosingRunTheAppearAnimationAndTheCloseGivesTheRoomBackFirst) {
  GameTime clock;
  Owner owner;
  JewelDialogScript script(&owner, &clock);
  script.SetState(JewelDialogScript::kOpening);
  // DoState is called directly, so the state's work happens at once and the clock need not move.
  script.DoState(JewelDialogScript::kOpening);
  ASSERT_EQ(owner.member.runs.size(), 1u);
  EXPECT_EQ(owner.member.runs[0].script, owner.settings);
  // The script has several bases, so it is converted to the listener part before the pointers are
  // compared.
  EXPECT_EQ(owner.member.runs[0].listener, static_cast<CueListener*>(&script));
  EXPECT_EQ(owner.member.runs[0].state, 0);
  EXPECT_EQ(owner.member.runs[0].delay, 1);
  EXPECT_EQ(owner.roomBack, 0) << "opening leaves the room blocked";

  script.SetState(JewelDialogScript::kClosing);
  script.DoState(JewelDialogScript::kClosing);
  ASSERT_EQ(owner.member.runs.size(), 2u);
  EXPECT_EQ(owner.member.runs[1].state, 10);
  EXPECT_EQ(owner.roomBack, 1);
  // 1 counts the opening run alone; 2 would mean the closing animation had already been started.
  EXPECT_EQ(owner.runsWhenRoomCameBack, 1u) << "the room comes back before the close animation starts";

  // Open (3) and any other state start nothing.
  for (int state : {0, 1, 3, 5, 10}) script.DoState(state);
  EXPECT_EQ(owner.member.runs.size(), 2u);
  EXPECT_EQ(owner.roomBack, 1);
}

TEST(JewelDialogScript, WhilePausedAStateWaitsTenMillisecondsAndClicksAreIgnored) {
  GameTime clock;
  Owner owner;
  owner.paused = true;
  JewelDialogScript script(&owner, &clock);
  for (int state : {JewelDialogScript::kOpening, JewelDialogScript::kClosing}) {
    SCOPED_TRACE(state);
    script.SetState(state);
    script.DoState(state);
    // A paused state does no work but asks for itself again, so the opening or closing is put off
    // and not lost.
    EXPECT_EQ(script.GetNextState(), state) << "the same state again";
    EXPECT_TRUE(owner.member.runs.empty());
    EXPECT_EQ(owner.roomBack, 0);
  }
  script.ButtonClicked(2, 1);
  EXPECT_TRUE(owner.buttons.empty());
  // The click made during the pause is dropped, not kept for later: if it were, the list below
  // would hold 2 twice.
  owner.paused = false;
  script.ButtonClicked(2, 1);
  script.ButtonClicked(7, 0);
  EXPECT_EQ(owner.buttons, (std::vector<int>{2, 7})) << "every id goes on; the dialog sorts them";
}

TEST(JewelDialogScript, OnlyTheDialogsCuePointOneMarksItOpen) {
  GameTime clock;
  Owner owner;
  // Of the same class as the dialog's member, so only its identity can make the script refuse it.
  NotingMember other;
  struct Case {
    const char* name;
    int state;
    CastMember* member;
    int point;
    bool opens;
  } cases[] = {
      {"the dialog's cue point 1", JewelDialogScript::kOpening, &owner.member, 1, true},
      {"also from state 0", 0, &owner.member, 1, true},
      {"another cue point", JewelDialogScript::kOpening, &owner.member, 2, false},
      {"another member", JewelDialogScript::kOpening, &other, 1, false},
      {"no member", JewelDialogScript::kOpening, nullptr, 1, false},
      {"a state below 0", -5, &owner.member, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new script for each case, so a dialog opened by one case cannot make the next one pass.
    JewelDialogScript script(&owner, &clock);
    script.SetState(c.state);
    // Read after SetState, so a refused cue point is measured against whatever the script made of
    // that state, -5 included.
    const int before = script.GetNextState();
    script.CuePoint(c.member, 13, c.point);
    EXPECT_EQ(script.GetNextState(), c.opens ? JewelDialogScript::kOpen : before);
  }
}

}  // namespace
