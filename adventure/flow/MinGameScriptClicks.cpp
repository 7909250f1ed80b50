// The one handler of button clicks.  A click first passes the shared steps
// of the in-game screens (tooltip, inventory panel, held object), each under
// its own state gate and none of them stopping the click, and then reaches
// exactly one block: that of the first state of the list below that is
// current.  The event goes on to the base handling afterwards, whatever
// happened here (HandleEvent does that for every path).
#include <array>
#include <initializer_list>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/KeyAnswers.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"

namespace {

// The click id of a posted click.
constexpr int kClickIdField = 17;

struct ClickBlockOfState {
    int state;
    MinGameScript::ClickBlock block;
};

using Block = MinGameScript::ClickBlock;
// Tested in this order; the first current state runs its block.
constexpr std::array<ClickBlockOfState, 20> kClickBlockOrder = {{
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
    {State::kUpgradeShop, Block::kShopTally},
    {State::kBoardPlay, Block::kMapBoardPause},
    {State::kMap, Block::kMapBoardPause},
    {State::kJournal, Block::kMapBoardPause},
    {State::kPauseMenu, Block::kMapBoardPause},
    {State::kSearchScene, Block::kSearchScene},
    {State::kScrollingResult, Block::kSearchScene},
    {State::kScrollingScreen, Block::kSearchScene},
    {State::kCredits, Block::kMenus},
    {State::kScoreTally, Block::kShopTally},
}};

bool ClickStateIn(int state, std::initializer_list<int> states) {
    for (int each : states)
        if (each == state) return true;
    return false;
}

constexpr unsigned kStepDismissToolTip = 1u << 0;
constexpr unsigned kStepInventoryPanel = 1u << 1;
constexpr unsigned kStepInventoryEntry = 1u << 2;
constexpr unsigned kStepToolTipButtons = 1u << 3;

}  // namespace

MinGameScript::ClickBlock MinGameScript::ClickBlockFor(int state) {
    for (const ClickBlockOfState& entry : kClickBlockOrder)
        if (entry.state == state) return entry.block;
    return ClickBlock::kNone;
}

unsigned MinGameScript::ClickSharedSteps(int state, int clickId, bool sceneLocked, bool sceneOver, bool sceneInPlay) {
    unsigned steps = 0;
    // 1. The open tooltip goes with any click of the in-game screens.
    if (ClickStateIn(state, {State::kMap, State::kScrollingScreen, State::kSearchScene, State::kJournal,
                             State::kScoreTally, State::kBoardPlay}))
        steps |= kStepDismissToolTip;
    // 2. The inventory's tabs and list; in the search scene not while an
    //    animation holds the scene or the scene is over.
    if (clickId >= ClickId::kInventoryTab0 && clickId <= ClickId::kInventoryUp &&
        (ClickStateIn(state, {State::kMap, State::kScrollingScreen, State::kJournal}) ||
         (state == State::kSearchScene && !sceneLocked && !sceneOver)))
        steps |= kStepInventoryPanel;
    // 3. Picking up or dropping an inventory entry, while the scene is in
    //    play.
    if (clickId >= ClickId::kInventorySlot1 && clickId <= ClickId::kInventorySlot3 && state == State::kSearchScene &&
        sceneInPlay)
        steps |= kStepInventoryEntry;
    // 4. The tooltip's done button and check box, in every state.
    if (clickId == ClickId::kToolTipDone || clickId == ClickId::kToolTipCheckBox) steps |= kStepToolTipButtons;
    return steps;
}

void MinGameScript::HandleClick(InputEvent& event) {
    const int clickId = event.GetInt(kClickIdField);
    // A closed tip fades out where it stood: its done button and check box
    // take clicks only while a tip is open, so a click on what lies under
    // them afterwards never changes the tips option or the state.
    const bool tipOpen = tutorialTipBusy;

    // A box that asks for an answer keeps the input: a click from behind it
    // (its key, or a press made for it) does nothing but close a tip.
    const bool behindBox = keyanswers::IsBehindBox(StandingBoxClicks(), clickId);

    // Each step reads the state afresh: an earlier one may have changed it.
    if (ClickSharedSteps(GetState(), clickId, false, false, false) & kStepDismissToolTip)
        ClickDismissToolTip(clickId);
    if (behindBox) return;
    if (ClickSharedSteps(GetState(), clickId, sceneInputLocked, levelCompleteShown, false) & kStepInventoryPanel)
        ClickInventoryPanel(clickId);
    if (clickId >= ClickId::kInventorySlot1 && clickId <= ClickId::kInventorySlot3 &&
        (ClickSharedSteps(GetState(), clickId, false, false, IsSceneInPlay()) & kStepInventoryEntry))
        ClickInventoryEntry(clickId);
    if (tipOpen && (ClickSharedSteps(GetState(), clickId, false, false, false) & kStepToolTipButtons))
        ClickToolTipButtons(clickId);

    // The block of the current state; states not listed have none.
    const int state = GetState();
    switch (ClickBlockFor(state)) {
        case ClickBlock::kMenus:
            ClickMenuBlock(state, clickId);
            break;
        case ClickBlock::kShopTally:
            ClickShopTallyBlock(state, clickId);
            break;
        case ClickBlock::kMapBoardPause:
            ClickMapBoardPauseBlock(state, clickId);
            break;
        case ClickBlock::kSearchScene:
            ClickSearchSceneBlock(state, clickId);
            break;
        case ClickBlock::kNone:
            break;
    }
}
