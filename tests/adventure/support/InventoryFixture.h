// The inventory tests' fixture: the effects fixture with the panel's tab
// buttons, strip slots, arrows, list lines and counter texts on the scene
// node, their images defined, and adventure objects to carry.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/MyButton.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResAnim.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace inventorytest {

using effectstest::EffectsTest;

// Slot images of the fixture's adventure objects (20 x 10 pixels).
constexpr int kPanelSlotW = 20;
// The size given to the gui_ images in SetUp; the cursor_ images are 12 x 12 instead, so the two
// can be told apart by size.
constexpr int kPanelSlotH = 10;

class InventoryTest : public EffectsTest {
protected:
    // The base setup runs first because the code below already uses the script and its scene node.
    // Images are defined before the buttons that take them by name.
    void SetUp() override {
        EffectsTest::SetUp();
        for (const char* id : {"tab_jb_btn", "tab_items_btn", "tab_adv_btn", "tab_jb_btn_single",
                               "tab_items_btn_single", "tab_adv_btn_single", "arrow_up", "arrow_down"})
            DefineImage(id, 4);
        for (int i = 1; i <= 6; ++i) DefineImage("shard_outline_" + std::to_string(i));
        // The digit is the number of pieces in a jewel and the letter picks one of them: 1 + 2 + 3
        // + 4 + 5 + 6 makes 21 names. The single piece of 1 has no letter.
        for (const char* id : {"jbShard_1", "jbShard_2a", "jbShard_2b", "jbShard_3a", "jbShard_3b", "jbShard_3c",
                               "jbShard_4a", "jbShard_4b", "jbShard_4c", "jbShard_4d", "jbShard_5a", "jbShard_5b",
                               "jbShard_5c", "jbShard_5d", "jbShard_5e", "jbShard_6a", "jbShard_6b", "jbShard_6c",
                               "jbShard_6d", "jbShard_6e", "jbShard_6f"})
            DefineImage(id);
        // Indexes 0 to 4 match the names Carry builds, so Carry(5) is the largest call whose
        // images are all defined here.
        for (int i = 0; i < 5; ++i) {
            DefineImage("gui_" + std::to_string(i), 1, kPanelSlotW, kPanelSlotH);
            DefineImage("cursor_" + std::to_string(i), 1, 12, 12);
        }
        // The script's field owns the button and the scene node is handed only the raw pointer, so
        // resetting a field while the node still lists the button would leave that pointer
        // dangling.
        auto button = [&](std::unique_ptr<MyButton>& field, const wchar_t* anim) {
            field = std::make_unique<MyButton>();
            field->SetAnimByName(anim, -1, -1);
            script->sceneNode->AddChild(field.get());
        };
        button(script->tabShardsButton, L"tab_jb_btn");
        button(script->tabItemsButton, L"tab_items_btn");
        button(script->tabAdventureButton, L"tab_adv_btn");
        button(script->inventoryArrowUp, L"arrow_up");
        button(script->inventoryArrowDown, L"arrow_down");
        // The slots get no animation here, unlike the buttons.
        for (std::unique_ptr<Actor>* slot : {&script->inventorySlot1, &script->inventorySlot2,
                                             &script->inventorySlot3, &script->inventorySlotSpare}) {
            *slot = std::make_unique<Actor>();
            script->sceneNode->AddChild(slot->get());
        }
        for (int i = 0; i < 3; ++i) {
            script->searchListLines.push_back(std::make_unique<MyTextBlock>());
            script->sceneNode->AddChild(script->searchListLines.back().get());
        }
        for (std::unique_ptr<TextBlock>* text : {&script->inventoryText1, &script->inventoryText2,
                                                 &script->counterText1, &script->counterText2,
                                                 &script->counterText3, &script->counterText4}) {
            *text = std::make_unique<TextBlock>();
            script->sceneNode->AddChild(text->get());
        }
    }

    // n adventure objects carried, ids 10, 11, ...
    void Carry(int n) {
        // The inventory holds raw pointers into records, so it is emptied before the records are
        // destroyed.
        script->inventory.clear();
        records.clear();
        for (int i = 0; i < n; ++i) {
            auto record = std::make_unique<AdvItemRecord>();
            // Carry(3) gives ids 10, 11 and 12 with images gui_0, gui_1 and gui_2; Carry(0) just
            // empties the inventory.
            record->id = 10 + i;
            record->guiImage = L"gui_" + std::to_wstring(i);
            record->cursorImage = L"cursor_" + std::to_wstring(i);
            record->item = L"object_" + std::to_wstring(i);
            script->inventory.push_back(record.get());
            // Moving the unique_ptr does not move the record itself, so the pointer stored in the
            // inventory a line earlier stays valid.
            records.push_back(std::move(record));
        }
    }

    // A null actor and an actor without an animation both give an empty string, so tests can
    // compare without checking first.
    static std::wstring AnimOf(const Actor* actor) {
        return actor && actor->GetAnim() ? actor->GetAnim()->GetId() : std::wstring();
    }

    std::array<MyButton*, 3> Tabs() const {
        return {script->tabShardsButton.get(), script->tabItemsButton.get(), script->tabAdventureButton.get()};
    }
    // The spare slot is left out, though SetUp creates it as well.
    std::array<Actor*, 3> Slots() const {
        return {script->inventorySlot1.get(), script->inventorySlot2.get(), script->inventorySlot3.get()};
    }

    // Owns what the script's inventory points to; the next Carry destroys these records, so
    // pointers kept from an earlier call go stale.
    std::vector<std::unique_ptr<AdvItemRecord>> records;
};

}  // namespace inventorytest
