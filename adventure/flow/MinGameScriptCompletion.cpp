// The search scene's end: the test both sequences run when they finish, the
// fate of a found item whose pulse has ended, and the one level-complete
// sequence both paths share.  Main thread only.
#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/FrameworkGameItem.h"
#include "scene/Scaler.h"

namespace {

// The board host's library (KX3WrapperItem's).
const wchar_t* const kBoardLibraryName = L"KestrelCross3.dll";
// The middle of the scene's picture (x 153 to 794, y 6 to 594).
constexpr int kBannerCentreX = 473;
constexpr int kBannerCentreY = 300;

}  // namespace

bool MinGameScript::IsPieceOpen() const {
    for (const auto& record : levelItems)
        if (record && record->locationId == locationId && record->hasDragonFly && !record->dragonFlyFound)
            return true;
    return false;
}

bool MinGameScript::IsAnythingLeftToFind() const {
    for (const auto& item : sceneItems)
        if (item && item->toFind && !item->isCoin && !item->isJewel && !item->found) return true;
    return false;
}

void MinGameScript::TestSceneEnd(bool setsTab) {
    const bool pieceOpen = IsPieceOpen();
    const bool allFound = !IsAnythingLeftToFind();
    if (setsTab) inventoryTab = allFound ? 2 : 1;
    // The click on the last find already marks the search done (it ends the
    // scene's clicks); when that find was the adventure object, this test is
    // what completes the scene, so only a completion already run stops it.
    if (!allFound || levelComplete || pieceOpen) return;
    if (advTargetActive && !advItemFinished) return;
    inventoryTab = 0;
    CompleteSearchScene();
}

void MinGameScript::OnFoundItemShrunk(int itemIndex) {
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= sceneItems.size() || !sceneItems[itemIndex]) return;
    HOGItem& item = *sceneItems[itemIndex];
    bool adventureObject = false;
    for (const std::wstring& name : advItemNames) adventureObject = adventureObject || name == item.image;

    if (adventureObject) {
        item.SetPriority(10000);
        item.SetScale(1.0);
        item.found = true;
        inventoryTab = 2;
        ShowInventory();
        inventoryScrolling = true;
        inventoryScrollTimer = 110;
        // Into the first inventory cell.
        item.AddModifier(new AdvMoveTo(800, this,
                                       ts::Point(75 - item.GetWidth() / 2, 285 - item.GetHeight() / 2), item.image),
                         static_cast<TimeShift*>(nullptr));
        advItemFound = true;
        if (currentLevel >= 1 && static_cast<size_t>(currentLevel) <= levels.size() && levels[currentLevel - 1]) {
            for (auto& record : levelItems) {
                if (!record) continue;
                for (const LevelRecord& location : levels[currentLevel - 1]->locations)
                    if (IsLocationName(location.name, record->locationId) && location.advItem == item.image)
                        record->advItemFound = true;
            }
        }
        for (auto& record : adventureItems)
            if (record && record->item == item.image) inventory.push_back(record.get());
        // The newest entry goes to the front; an empty inventory has none.
        if (!inventory.empty()) {
            AdvItemRecord* last = inventory.back();
            inventory.pop_back();
            inventory.insert(inventory.begin(), last);
        }
        // The strip shows the new entry; its cell waits hidden for the
        // object to land in it.
        if (inventory.size() > 3) {
            inventoryTop += 1;
            ShowInventory();
            inventoryRestorePending = true;
        } else {
            ShowInventory();
            if (inventorySlot1) inventorySlot1->SetVisible(false);
        }
        return;
    }

    item.found = true;
    item.SetVisible(false);
    if (IsPieceOpen() || IsAnythingLeftToFind() || levelComplete) return;
    if (advTargetActive && !advItemFinished) {
        RefreshHintButton(false);
        inventoryTab = 2;
        ShowInventory();
        return;
    }
    CompleteSearchScene();
}

void MinGameScript::CompleteSearchScene() {
    if (levelCompleteText && sceneNode && levelCompleteText->IsDescendantOf(sceneNode.get())) return;
    SendGameSound("Stop Music");
    levelCompleteShown = true;
    levelComplete = true;
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:disableButtons", L"");
    RefreshHintButton(true);
    ShowInventory();
    StartClockMelt();

    levelCompleteText = std::make_unique<Actor>();
    Actor* banner = levelCompleteText.get();
    banner->SetAnimByName(L"KX_text_complete", -1, -1);
    banner->SetPriority(15000);
    // Centred over the scene's picture, clear of the side panel.
    banner->SetPosition(ts::Point(kBannerCentreX - banner->GetWidth() / 2, kBannerCentreY - banner->GetHeight() / 2));
    if (sceneNode) sceneNode->AddChild(banner);
    banner->SetAlpha(0);
    banner->AddModifier(new Fader(400, std::wstring(), 255, 1, 1), L"accelerate");
    banner->SetScale(0.2);
    banner->AddModifier(new Scaler(1000, std::wstring(), 1, 1.0, 1.0, 1), L"overshoot");

    SendGameSound("Win_Sting_1");
    SetState(State::kSceneJudgement, 4000);
    // The level's board follows this scene: its library opens meanwhile.
    if (!boardHost && IsLevelComplete())
        boardLibraryOpener.Start(FrameworkGameItem::LibraryPath(FrameworkGameItem::ExecutableFolder(), kBoardLibraryName));

    for (bool* pending : {&coinAnimPendingA, &coinAnimPendingB}) {
        if (!*pending) continue;
        *pending = false;
        Actor* parts[3] = {coinAnim1.get(), coinAnim2.get(), coinAnim3.get()};
        for (int i = 0; i < 3; ++i)
            if (parts[i])
                parts[i]->AddModifier(new myCoinAnimCycler(PlayOnceDuration(parts[i]), std::wstring(), 1, this, i == 2),
                                      static_cast<TimeShift*>(nullptr));
    }
    tipVisible = false;
    tutorialTipBusy = false;
    HideToolTip();
}
