// The game script's event handlers in a test of their own: the engine with
// a main animation manager on the test's clock (its fades cue the script),
// and a script whose operations of other areas note their calls, so a test
// sees what a cue, click or answer asked for, in order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberCursor.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/flow/JewelScript.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace jewelevents {

using Calls = std::vector<std::wstring>;

// The engine, noting the host events the game sends.
class EventsFramework : public fwtest::TestFramework {
 public:
  // Keeps the event's number and drops both pointers, so a test can check which events were sent
  // and in what order, but not what they carried.
  void SendKXN2HostEvent(int event, void*, void*) override { hostEvents.push_back(event); }
  std::vector<int> hostEvents;
};

// A pointer whose kind the test sets, noting its loops.
class TestCursor : public CastMemberCursor {
 public:
  TestCursor() : CastMemberCursor(nullptr, nullptr, {}, nullptr, {}, nullptr, {}, 0, 0, 0, 1, 1, 1) {}
  int GetCursor() override { return kind; }
  // Notes the speed and the repeat count as one text, so Loop(50, 3, 0, 0) leaves "50,3". The last
  // two arguments are dropped and the base's Loop is not called.
  void Loop(int speed, int times, int, int) override {
    loops.push_back(std::to_wstring(speed) + L"," + std::to_wstring(times));
  }
  int kind = 1;
  Calls loops;
};

// The script under test. Most overrides note their call in place of the real operation, so
// handlers run through the inherited code while their requests end up in `calls`. The using
// declarations further down open the base's state, so a test can set it up and read it directly.
class EventsScript : public JewelScript {
 public:
  using JewelScript::JewelScript;
  // This body runs before JewelScript's destructor, which therefore finds _board null whatever a
  // test had put there.
  ~EventsScript() override { _board = nullptr; }

  // The state machine as the test places it: in `state`, nothing pending.
  void Place(int state) {
    // The fields are written directly, without going through a state change, so DoState is not
    // called and `entered` gains nothing.
    _state = state;
    _nextState = -1;
    Script::_delay = 0;
  }
  // Needs both a next state and a delay above 0. After Place(5) it is false, and a next state of 7
  // with a delay of 0 also reads as not pending.
  bool ChangePending() const { return _nextState != -1 && Script::_delay > 0; }
  int PendingDelay() const { return Script::_delay; }
  int PendingState() const { return _nextState; }
  // Records the state without running its work, so a state change in a test has no further effects
  // of its own.
  void DoState(int state) override { entered.push_back(state); }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }

  // Operations of other areas: noted.
  void ResumeFromDim(bool focus) override { Note(L"ResumeFromDim"); }
  void OnDimmed() override { Note(L"OnDimmed"); }
  void OnUndimmed() override { Note(L"OnUndimmed"); }
  void PauseWithDim(bool, bool) override { Note(L"PauseWithDim"); }
  void ShowMessageBox(const std::wstring& section, int id, DialogListener* listener, int buttons, int x, int y,
                      bool keep) override {
    // These hold for each message box the handlers open: the script itself is the listener, the
    // position is -1,-1 and nothing is kept. They are expectations, not assertions, so a mismatch
    // fails the test but the call is still noted. The note puts the id first: section L"Quit", id
    // 12 and buttons 2 give "ShowMessageBox(12,Quit,2)".
    EXPECT_EQ(listener, this);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_FALSE(keep);
    Note(L"ShowMessageBox(" + std::to_wstring(id) + L"," + section + L"," + std::to_wstring(buttons) + L")");
  }
  void ReportLevelStart() override { Note(L"ReportLevelStart"); }
  void ReportLevelEnd(int outcome) override { Note(L"ReportLevelEnd(" + std::to_wstring(outcome) + L")"); }
  void UpdateFreeGoldButton(bool) override { Note(L"UpdateFreeGoldButton"); }
  // The round's grant: a charge when the round holds free gold.
  bool roundFreeGold = true;
  void GrantRoundFreeGold() override {
    Note(L"GrantRoundFreeGold");
    // Adds straight to the counter, with no cap and no limit per frame: two calls in one frame
    // give two charges, where the hosted round gives one.
    if (roundFreeGold) ++_freeGoldCharges;
  }
  void SetRestartAllowed(bool on) override { Note(on ? L"SetRestartAllowed(1)" : L"SetRestartAllowed(0)"); }
  void ConvertBonusModeItems() override { Note(L"ConvertBonusModeItems"); }
  void PlayRoomMusic() override { Note(L"PlayRoomMusic"); }
  void ShowBigText(int kind) override { Note(L"ShowBigText(" + std::to_wstring(kind) + L")"); }
  void SetFreeGoldMode(int mode) override {
    // The one override here that also runs the base, so the mode really changes. The note follows
    // it, and so comes after anything the base call itself notes.
    JewelScript::SetFreeGoldMode(mode);
    Note(L"SetFreeGoldMode(" + std::to_wstring(mode) + L")");
  }
  void WriteSavedGameInfo() override { Note(L"WriteSavedGameInfo"); }
  void DisposeDialogs() override { Note(L"DisposeDialogs"); }
  void ShowOptions() override { Note(L"ShowOptions"); }
  void FadeOutOverlays() override { Note(L"FadeOutOverlays"); }
  void ShowRoomMenuDialog() override { Note(L"ShowRoomMenuDialog"); }
  void ShowJewelPage(int id) override { Note(L"ShowJewelPage(" + std::to_wstring(id) + L")"); }
  void ShowArtifactPage(int id) override { Note(L"ShowArtifactPage(" + std::to_wstring(id) + L")"); }
  void ShowTrophyPage(int id) override { Note(L"ShowTrophyPage(" + std::to_wstring(id) + L")"); }
  // Reports success for any set, so callers go on as if the images had loaded.
  bool LoadBrochureImages(int set, bool) override {
    Note(L"LoadBrochureImages(" + std::to_wstring(set) + L")");
    return true;
  }
  void SetMuseumInputEnabled(bool on) override { Note(on ? L"MuseumInput(1)" : L"MuseumInput(0)"); }
  void SetTournamentRoomInputEnabled(bool on) override { Note(on ? L"RoomInput(1)" : L"RoomInput(0)"); }
  void ShowMapLocationCard() override { Note(L"ShowMapLocationCard"); }
  void UpdateTournamentRating() override { Note(L"UpdateTournamentRating"); }
  void SendOffRivalReactions() override { Note(L"SendOffRivalReactions"); }
  void OpenContestQuestionDialog(int id, int) override { Note(L"Contest(" + std::to_wstring(id) + L")"); }
  void OnContestDialogButton(int dialog, int, int) override {
    Note(L"ContestDialog(" + std::to_wstring(dialog) + L")");
  }
  void OnContestDialogValue(int dialog, int, int, bool) override {
    Note(L"ContestValue(" + std::to_wstring(dialog) + L")");
  }
  void CloseContestDialog(int dialog) override { Note(L"ContestClosed(" + std::to_wstring(dialog) + L")"); }
  // The request is noted even when `hasDoor` is false; that flag decides only the answer the
  // caller gets.
  bool OpenEntrywayDoor(bool, bool callBack) override {
    Note(callBack ? L"OpenDoor(callback)" : L"OpenDoor");
    return hasDoor;
  }
  bool PassToRoomDialog(int id) override {
    Note(L"RoomDialog(" + std::to_wstring(id) + L")");
    return true;
  }
  // A plain query, left out of `calls` so that asking does not disturb the noted order.
  bool IsRoomDialogShown() override { return roomDialogShown; }
  bool OpenStatisticsDialog() override {
    Note(L"OpenStatisticsDialog");
    return true;
  }
  bool OpenRegistrationDialog() override {
    Note(L"OpenRegistrationDialog");
    return true;
  }
  void ShowWinCelebration() override { Note(L"ShowWinCelebration"); }
  void SetContestButtonEnabled(bool on) override { Note(on ? L"ContestButton(1)" : L"ContestButton(0)"); }
  void BlockWinBanner(bool blocked) override { Note(blocked ? L"BlockWinBanner(1)" : L"BlockWinBanner(0)"); }
  void SetEntrywayDoorClickable(bool on) override { Note(on ? L"DoorClickable(1)" : L"DoorClickable(0)"); }
  void ShowPlayAsDialog(int) override { Note(L"ShowPlayAsDialog"); }
  void OnTournamentMessageButton(int b) override { Note(L"TournamentMessage(" + std::to_wstring(b) + L")"); }

  // Compares the whole text, arguments included: after ShowBigText(3), L"ShowBigText(3)" is found
  // but L"ShowBigText" is not.
  bool Called(const std::wstring& call) const {
    for (const auto& c : calls) {
      if (c == call) return true;
    }
    return false;
  }
  // The position of the call in the notes, or -1.
  int IndexOf(const std::wstring& call) const {
    // Finds the first match when a call was noted more than once. A missing call's -1 sorts before
    // any real position, so check that both calls exist before comparing their order.
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i] == call) return static_cast<int>(i);
    }
    return -1;
  }

  using JewelScript::DoRoomState;
  using JewelScript::_awardMembers;
  using JewelScript::_jewelSprite;
  using JewelScript::_shineSprite;
  using JewelScript::_effectSprite;
  using JewelScript::_jewelShown;
  using JewelScript::_bigTextMember;
  using JewelScript::_bigTextShowing;
  using JewelScript::_celebrationMinimum;
  using JewelScript::_celebrationDue;
  using JewelScript::_celebrationReplay;
  using JewelScript::_menuButton;
  using JewelScript::_museumMenuButton;
  using JewelScript::_awardEffects;
  using JewelScript::_awardShown;
  using JewelScript::_trophyMembers;
  using JewelScript::_trophyCounters;
  using JewelScript::_trophyEffects;
  using JewelScript::_roomMembers;
  using JewelScript::_dimming;
  using JewelScript::_fadeStarted;
  using JewelScript::_fallingCount;
  using JewelScript::_freeGoldCharges;
  using JewelScript::_landedCount;
  using JewelScript::_allRowsSent;
  using JewelScript::_levels;
  using JewelScript::_logic;
  using JewelScript::_moveMade;
  using JewelScript::_musicState;
  using JewelScript::_pausedText;
  using JewelScript::_openPopupHint;
  using JewelScript::_bigTextWaiting;
  using JewelScript::_roundInProgress;
  using JewelScript::_settings;
  using JewelScript::_titleShowing;
  using JewelScript::_undimming;

  // SetUp empties `entered` but not this list, which grows until a test clears it.
  Calls calls;
  Calls log;  // the script's own log lines
  std::vector<int> entered;
  bool hasDoor = true;
  bool roomDialogShown = false;

 private:
  void Note(const std::wstring& call) { calls.push_back(call); }
};

class EventsFixture : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // The clock is replaced before the engine is built, so the manager and script start on the
    // test's time.
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    AnimatedAppScript::SetDelay([](unsigned) {});  // the clean-up's waits: none
    // The default pixel format belongs to this surface, so the surface is kept until TearDown has
    // reset the default.
    format = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);
    WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowloadingthread=0\n");
    WriteFile("cfg/animations/titlescreen.cfg", "[Defines]\nTITLE_DONE_CUE=77\n");
    WriteFile("cfg/animations/wincelebration.cfg", "[Defines]\nNEWSPAPER_CUEPOINT=88\n");
    fw = std::make_unique<EventsFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(200, 150), false, true);
    fw->SetMainAnimationManager(main);
    // The script runs on the manager's game time, so the manager has to exist first.
    script = std::make_unique<EventsScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
    Step();
    script->entered.clear();  // the first frame's start-up state
  }
  void TearDown() override {
    // The script goes first because it was built on the framework and the manager's game time.
    // `main` is a raw pointer handed to the framework, and must not be used once `fw` is reset.
    script.reset();
    fw.reset();
    AnimatedAppScript::SetDelay(nullptr);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  // One frame of 10 ms: the manager's step (fades, the script's clock).
  void Step() {
    // Time moves before the manager's step, so that step sees the 10 ms as passed.
    enginetest::Now() += 10;
    main->DoIt();
    main->Render();  // the frame's end: removed members go
  }
  void Run(int ms) {
    // Rounds up to whole frames: Run(25) steps at t = 0, 10 and 20, which is 30 ms, and Run(0)
    // does nothing.
    for (int t = 0; t < ms; t += 10) Step();
  }
  // A pointer the framework owns, of the given kind.
  TestCursor* UseCursor(int kind) {
    auto* cursor = new TestCursor();
    cursor->kind = kind;
    // The framework takes the cursor over here; the returned pointer is for changing `kind` and
    // reading `loops`, not for deleting.
    fw->SetCursor(cursor);
    return cursor;
  }

  SDL_Surface* format = nullptr;
  std::unique_ptr<EventsFramework> fw;
  AnimationManager* main = nullptr;
  std::unique_ptr<EventsScript> script;
};

}  // namespace jewelevents
