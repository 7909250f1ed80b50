// The one handler of button clicks.  A click first passes the shared steps
// of the in-game screens (tooltip, inventory panel, held object), each under
// its own state gate and none of them stopping the click, and then reaches
// exactly one block: that of the first state of the list below that is
// current.  The event goes on to the base handling afterwards, whatever
// happened here (HandleEvent does that for every path).
#include <array>

#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"

namespace {

// The click id of a posted click.
constexpr int kClickIdField = 17;

// Which block answers a state.
enum class ClickBlock { kMenus, kShopTally, kMapBoardPause, kSearchScene };

struct ClickBlockOfState {
    int state;
    ClickBlock block;
};

// Tested in this order; the first current state runs its block.
constexpr std::array<ClickBlockOfState, 20> kClickBlockOrder = {{
    {122, ClickBlock::kMenus},         {124, ClickBlock::kMenus},
    {133, ClickBlock::kMenus},         {111, ClickBlock::kMenus},
    {113, ClickBlock::kMenus},         {116, ClickBlock::kMenus},
    {127, ClickBlock::kMenus},         {131, ClickBlock::kMenus},
    {129, ClickBlock::kMenus},         {105, ClickBlock::kMenus},
    {205, ClickBlock::kShopTally},     {186, ClickBlock::kMapBoardPause},
    {136, ClickBlock::kMapBoardPause}, {164, ClickBlock::kMapBoardPause},
    {212, ClickBlock::kMapBoardPause}, {156, ClickBlock::kSearchScene},
    {155, ClickBlock::kSearchScene},   {154, ClickBlock::kSearchScene},
    {168, ClickBlock::kMenus},         {170, ClickBlock::kShopTally},
}};

bool ClickStateIn(int state, std::initializer_list<int> states) {
    for (int each : states)
        if (each == state) return true;
    return false;
}

}  // namespace

void MinGameScript::HandleClick(InputEvent& event) {
    const int clickId = event.GetInt(kClickIdField);

    // 1. The open tooltip goes with any click of the in-game screens.
    if (ClickStateIn(GetState(), {136, 154, 156, 164, 170, 186})) ClickDismissToolTip(clickId);

    // 2. The inventory's tabs and list; in the search scene not while an
    //    animation holds the scene or the scene is over.
    if (clickId >= 2098 && clickId <= 2102) {
        const int state = GetState();
        if (ClickStateIn(state, {136, 154, 164}) || (state == 156 && !sceneInputLocked && !levelCompleteShown))
            ClickInventoryPanel(clickId);
    }

    // 3. Picking up or dropping an inventory entry, while the scene is in
    //    play.
    if (clickId >= 2103 && clickId <= 2105 && GetState() == 156 && IsSceneInPlay()) ClickInventoryEntry(clickId);

    // 4. The tooltip's done button and check box, in every state.
    if (clickId == 2056 || clickId == 2057) ClickToolTipButtons(clickId);

    // 5. The block of the current state; states not listed have none.
    const int state = GetState();
    for (const ClickBlockOfState& entry : kClickBlockOrder) {
        if (entry.state != state) continue;
        switch (entry.block) {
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
        }
        break;
    }
}
