// The click handler: which block answers each state, which shared steps a
// click passes, and the base handling that every click reaches.
#include <gtest/gtest.h>

#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/EvtHandler.h"
#include "scene/SceneEvents.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using Block = MinGameScript::ClickBlock;

// Each step has its own bit, so one number can hold a set of them: kStep1 | kStep2 is 1 + 2 = 3.
// The table below compares whole masks, so a step that runs when it should not fails a row just as
// a missing one does.
constexpr unsigned kStep1 = 1u, kStep2 = 2u, kStep3 = 4u, kStep4 = 8u;

// ClickBlockFor is a static function of the state number alone, so no script is built here. The
// last rows, among them 0 and -1, pin the fallback: a state that belongs to no block must give
// kNone and not slip into a neighbouring block.
TEST(ClickDispatch, EachListedStateHasItsOneBlockAndOtherStatesNone) {
    const struct {
        int state;
        Block block;
    } cases[] = {
        {State::kOptionsFromPause, Block::kMenus},
        {State::kOptionsFromMenu, Block::kMenus},
        {State::kExitQuestion, Block::kMenus},
        {State::kPlayerList, Block::kMenus},
        {State::kNameEntry, Block::kMenus},
        {State::kDeletePlayerQuestion, Block::kMenus},
        {State::kHighScores, Block::kMenus},
        {State::kHelpFromPause, Block::kMenus},
        {State::kHelpFromMenu, Block::kMenus},
        {State::kMainMenu, Block::kMenus},
        {State::kCredits, Block::kMenus},
        {State::kUpgradeShop, Block::kShopTally},
        {State::kScoreTally, Block::kShopTally},
        {State::kBoardPlay, Block::kMapBoardPause},
        {State::kMap, Block::kMapBoardPause},
        {State::kJournal, Block::kMapBoardPause},
        {State::kPauseMenu, Block::kMapBoardPause},
        {State::kSearchScene, Block::kSearchScene},
        {State::kScrollingResult, Block::kSearchScene},
        {State::kScrollingScreen, Block::kSearchScene},
        {0, Block::kNone},
        {State::kOpening, Block::kNone},
        {State::kLeavePlayerList, Block::kNone},
        {State::kCoinToolTip, Block::kNone},
        {State::kCoinFlights, Block::kNone},
        {State::kLoadLevel, Block::kNone},
        {-1, Block::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(MinGameScript::ClickBlockFor(c.state), c.block);
    }
}

// Neighbouring rows mostly differ in one input, which shows the gate of each step. Step 1 depends
// on the state only. Step 2 needs a panel id, a state with the panel, and a scene neither locked
// nor over. Step 3 needs an entry id in the search scene with something left in play. Step 4 looks
// at the id alone, so it passes even in a menu.
TEST(ClickDispatch, TheSharedStepsRunOnlyUnderTheirGates) {
    const struct {
        const char* what;
        int state, clickId;
        // The same order as the last three arguments of ClickSharedSteps. All are bool, so a
        // swapped pair would still compile.
        bool locked, over, inPlay;
        unsigned steps;
    } cases[] = {
        {"a map button dismisses the tooltip", State::kMap, ClickId::kMapMainMenu, false, false, false, kStep1},
        {"a tally button dismisses it too", State::kScoreTally, ClickId::kFinishTally, false, false, false, kStep1},
        {"menus have no tooltip step", State::kMainMenu, ClickId::kPlay, false, false, false, 0},
        {"a tab on the map", State::kMap, ClickId::kInventoryTab0, false, false, false, kStep1 | kStep2},
        {"the list on the journal", State::kJournal, ClickId::kInventoryUp, false, false, false, kStep1 | kStep2},
        {"a tab in the scrolling scene", State::kScrollingScreen, ClickId::kInventoryTab2, false, false, false,
         kStep1 | kStep2},
        {"a tab in the search scene", State::kSearchScene, ClickId::kInventoryTab1, false, false, false,
         kStep1 | kStep2},
        {"a tab while an animation holds the scene", State::kSearchScene, ClickId::kInventoryTab1, true, false, false,
         kStep1},
        {"a tab once the scene is over", State::kSearchScene, ClickId::kInventoryTab1, false, true, false, kStep1},
        {"no panel on the board", State::kBoardPlay, ClickId::kInventoryTab0, false, false, false, kStep1},
        {"an entry while the scene is in play", State::kSearchScene, ClickId::kInventorySlot2, false, false, true,
         kStep1 | kStep3},
        {"an entry once nothing is left to play", State::kSearchScene, ClickId::kInventorySlot2, false, false, false,
         kStep1},
        {"an entry while locked: step 3 has no lock gate", State::kSearchScene, ClickId::kInventorySlot3, true, true,
         true, kStep1 | kStep3},
        {"no entries on the map", State::kMap, ClickId::kInventorySlot1, false, false, true, kStep1},
        {"the done button anywhere", State::kMainMenu, ClickId::kToolTipDone, false, false, false, kStep4},
        {"the check box in a tooltip screen", State::kCoinToolTip, ClickId::kToolTipCheckBox, false, false, false,
         kStep4},
        {"the check box in the scene", State::kSearchScene, ClickId::kToolTipCheckBox, true, true, false,
         kStep1 | kStep4},
        {"an unknown id in a menu", State::kMainMenu, 2200, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MinGameScript::ClickSharedSteps(c.state, c.clickId, c.locked, c.over, c.inPlay), c.steps);
    }
}

// Records what reaches the script's own handlers and answers `answer`.
struct ClickCatcher : EvtHandler {
    // Points to the fixture's vector and is not owned. It has to be set before the first click
    // arrives, since HandleEvent writes through it without a check.
    std::vector<int>* seen = nullptr;
    bool answer = true;
    bool HandleEvent(InputEvent& e) override {
        // Other event types are answered too but leave no entry, so the list holds click ids only.
        // The id that Click stores in w1 is the value expected back here.
        if (e.GetType() == kEventClick || e.GetType() == kEventButtonDoubleClick) seen->push_back(e.GetInt(17));
        return answer;
    }
};

class ClickBaseHandlingTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        auto* catcher = new ClickCatcher;
        catcher->seen = &seen;
        script->AddHandler(catcher);
    }
    // Puts the script into the state, runs one Update so that the click meets that state, then
    // sends the event. The result is the script's own answer to the event, and `kind` lets a test
    // send a double click by the same path.
    bool Click(int state, int clickId, int kind = kEventClick) {
        script->SetState(state, 0);
        script->Update();
        InputEvent e;
        e.type = kind;
        e.w1 = clickId;
        return script->HandleEvent(e);
    }
    std::vector<int> seen;
};

TEST_F(ClickBaseHandlingTest, EveryClickReachesTheBaseHandlingWhateverTheStateKnows) {
    const struct {
        int state, clickId;
    } clicks[] = {
        {State::kSearchScene, ClickId::kInventoryTab1},
        {State::kSearchScene, ClickId::kHint},
        {State::kSearchScene, 2300},
        {State::kMainMenu, ClickId::kPlay},
        {State::kMainMenu, ClickId::kToolTipDone},
        {State::kCoinToolTip, ClickId::kToolTipDone},
        {State::kPauseMenu, ClickId::kPauseResume},
        {State::kOpening, ClickId::kHint},
    };
    std::vector<int> expected;
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.clickId);
        // Set anew for each click, so no row depends on what the state change before it left in
        // the flag.
        script->sceneInputLocked = true;  // step 2 is skipped for the tab
        EXPECT_TRUE(Click(c.state, c.clickId));
        expected.push_back(c.clickId);
    }
    // Compared once after the loop, in order and in number: a click that was swallowed or
    // delivered twice shows here, outside the trace of its row.
    EXPECT_EQ(seen, expected);
}

TEST_F(ClickBaseHandlingTest, ADoubleClickOnAPlayerRowChoosesItAndStillReachesTheBaseHandling) {
    // With the list scrolled down by one, the clicked row has to find its text in slot 1.
    script->playerListTop = 1;
    script->playerSlots[1] = std::make_unique<TextBlock>();
    // The slot's text carries the link markup with the row's click id, 2073, yet the name taken
    // from it must be the bare "Ann".
    script->playerSlots[1]->SetText(L"{click=2073}Ann{/click}");
    EXPECT_TRUE(Click(State::kPlayerList, ClickId::kPlayerLine2, kEventButtonDoubleClick));
    EXPECT_EQ(script->playerName, L"Ann");
    EXPECT_EQ(script->GetNextState(), State::kLeavePlayerList);
    EXPECT_EQ(seen, std::vector<int>{2073});
}

}  // namespace
