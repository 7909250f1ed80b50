// The shared click steps of the in-game screens: the tooltip's dismissal,
// the inventory panel's tabs and list, picking up an inventory entry and
// the tooltip's two buttons.  The click handler gates them by state; none
// of them stops the click.  Main thread only.
#include "adventure/content/GameCyclers.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"

namespace {

// The coin flights follow the closed coin tooltip after this long.
constexpr int kSharedAfterExitTipDelayMs = 250;
// The inventory reveal goes on this long after its tip closes.
constexpr int kSharedRevealResumeMs = 800;

}  // namespace

void MinGameScript::ClickDismissToolTip(int /*clickId*/) {
    if (!tutorialTipBusy || tipSuppressed) return;
    // A click on the check box keeps the tip open; the box's own click
    // toggles the option.
    if (toolTipPart6 && toolTipPart6->IsOpaqueAt(ts::GetMousePos())) return;
    tipVisible = false;
    tutorialTipBusy = false;
    glitterTipShown = false;
    HideToolTip();
    if (!advTipShowing) return;
    advFoundTimer = kSharedRevealResumeMs;
    advFoundStep += 1;
    inventoryTab = TabAfterAdventureTip();
    ShowInventory();
    advTipShowing = false;
}

int MinGameScript::TabAfterAdventureTip() const {
    // The tip says to click the object in the inventory, then where it
    // belongs: while its target waits in this scene, the inventory stays
    // shown (a find brings the list back, as ever).
    if (advTargetActive && !advItemFinished) return 2;
    return IsAnythingLeftToFind() ? 1 : 0;
}

void MinGameScript::ClickInventoryPanel(int clickId) {
    if (clickId >= ClickId::kInventoryTab0 && clickId <= ClickId::kInventoryTab2) {
        inventoryTab = clickId - ClickId::kInventoryTab0;
        ShowInventory();
    } else if (clickId == ClickId::kInventoryDown) {
        // Signed: with fewer than three entries there is nothing below.
        if (!holdingObject && long(inventoryTop) + 3 < long(inventory.size())) ScrollInventoryStep(true);
    } else if (clickId == ClickId::kInventoryUp) {
        if (!holdingObject && inventoryTop >= 1) ScrollInventoryStep(false);
    }
}

void MinGameScript::ClickInventoryEntry(int clickId) {
    if (clickId < ClickId::kInventorySlot1 || clickId > ClickId::kInventorySlot3) return;
    const int k = clickId - ClickId::kInventorySlot1;
    const long i = long(inventoryTop) + k;
    if (i >= 0 && size_t(i) < inventory.size() && inventory[size_t(i)]) {
        const AdvItemRecord& entry = *inventory[size_t(i)];
        if (holdingObject && heldObjectId == entry.id) {
            holdingObject = false;
            if (heldObjectActor) heldObjectActor->SetVisible(false);
            heldObjectId = -1;
        } else {
            // Picked up, or swapped for the object already held: it shows
            // under the pointer at once, not first where it was last left.
            holdingObject = true;
            heldObjectId = entry.id;
            if (heldObjectActor) {
                heldObjectActor->SetAnimByName(entry.cursorImage, -1, -1);
                heldObjectActor->SetVisible(true);
                MoveHeldObject(ts::GetMousePos());
            }
        }
    }
    cursor.SetVisible(!holdingObject);
    if (holdingObject) {
        Actor* slots[3] = {inventorySlot1.get(), inventorySlot2.get(), inventorySlot3.get()};
        if (slots[k]) slots[k]->SetVisible(false);
        cursor.SetAlpha(0);
    } else {
        cursor.SetAlpha(255);
    }
}

void MinGameScript::ClickToolTipButtons(int clickId) {
    if (clickId == ClickId::kToolTipDone) {
        tipVisible = false;
        tutorialTipBusy = false;
        HideToolTip();
        if (GetState() == State::kCoinToolTip) {
            SetState(State::kCoinFlights, kSharedAfterExitTipDelayMs);
            return;
        }
        for (bool* pending : {&coinAnimPendingA, &coinAnimPendingB}) {
            if (!*pending) continue;
            *pending = false;
            Actor* coins[3] = {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()};
            for (int c = 0; c < 3; ++c)
                if (coins[c])
                    coins[c]->AddModifier(
                        new myCoinAnimCycler(PlayOnceDuration(coins[c]), std::wstring(), 1, this, c == 2 ? 1 : 0),
                        static_cast<TimeShift*>(nullptr));
        }
        if (advTipShowing) RevealAdventureItemAfterTip();
    } else if (clickId == ClickId::kToolTipCheckBox) {
        toolTipsEnabled = !toolTipsEnabled;
        const auto* current = dynamic_cast<const TextBlock*>(playerDialogItem1.get());
        if (current && !current->GetText().empty())
            for (const std::unique_ptr<PlayerProfile>& profile : profiles)
                if (profile && profile->name == playerName) profile->toolTipsOn = toolTipsEnabled;
        if (toolTipPart6) toolTipPart6->SetAnimByName(toolTipsEnabled ? L"checkBoxEmpty" : L"checkBox", -1, -1);
    }
}
