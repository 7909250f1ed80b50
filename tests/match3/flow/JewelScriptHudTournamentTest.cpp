// The tournament message's settings tried up to 20 times, and the answers
// to the tournament dialogs' buttons.
#include <gtest/gtest.h>

#include <vector>

#include "tests/match3/flow/JewelScriptHudSupport.h"

namespace {

// Drives a script built by the fixture's Make() and reads back its counters. One test counts how
// often the messages are opened, the other sends button ids to three dialog handlers and compares
// next state, fades and music state.
class HudTournament : public hudtest::HudFixture {};

TEST_F(HudTournament, AMissingControlsSectionIsTriedTwentyTimesAndAFoundOneIsKept) {
  Make();
  script->messages = "[other]\ncontrols=1\n";
  script->ShowTournamentMessage(L"welcome", 135);
  EXPECT_EQ(script->messageOpens, 20);
  // Zeroed so that the next count covers the found section alone, without the twenty failed tries.
  script->messageOpens = 0;
  script->ShowTournamentMessage(L"other", 135);
  EXPECT_EQ(script->messageOpens, 1);
  script->ShowTournamentMessage(L"other", 150);
  EXPECT_EQ(script->messageOpens, 1) << "the settings are kept once found";
}

TEST_F(HudTournament, EachButtonLeavesStartsAgainOrDoesNothing) {
  struct Case {
    int dialog;  // 0 message, 1 results, 2 connection error
    int button;
    int nextState;  // -1: unchanged
    std::vector<int> fades;
  };
  const std::vector<Case> cases = {
      {0, 143, -1, {1000}}, {0, 149, 118, {}}, {0, 146, -1, {}},   {1, 146, -1, {2000}}, {1, 147, 163, {3000}},
      {1, 143, -1, {}},     {2, 143, -1, {1000}}, {2, 149, 188, {}}, {2, 147, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog * 1000 + c.button);
    // A new script for each case, so that no fade or state is carried over.
    script.reset();
    Make();
    script->SetMusicState(6);
    const int before = script->GetNextState();
    if (c.dialog == 0) script->OnTournamentMessageButton(c.button);
    if (c.dialog == 1) script->OnResultsButton(c.button);
    if (c.dialog == 2) script->OnConnectErrorButton(c.button);
    EXPECT_EQ(script->GetNextState(), c.nextState < 0 ? before : c.nextState);
    EXPECT_EQ(script->musicFades, c.fades);
    // Button 149 of dialog 0 moves to state 118 without a fade, so the 6 set above must survive.
    EXPECT_EQ(script->GetMusicState(), c.fades.empty() ? 6 : 0);
  }
}

}  // namespace
