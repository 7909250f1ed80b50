// A found object's pulse ends and the inventory panel answers: an adventure
// object opens the inventory tab, where its cell waits hidden until the
// object lands in it; the last object of a scene whose adventure task is
// still open turns the panel to the inventory tab.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/content/GameScalers.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/InventoryFixture.h"

namespace {

class FoundObjectInventoryTest : public inventorytest::InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        DefineImage("object_key", 1, 20, 20);
        DefineImage("gui_key", 1, inventorytest::kPanelSlotW, inventorytest::kPanelSlotH);
        script->locationId = 5001;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = 5001;
    }
    HOGItem* AddObject(const wchar_t* image) {
        script->sceneItems.push_back(std::make_unique<HOGItem>());
        HOGItem* item = script->sceneItems.back().get();
        item->SetAnimByName(image, 0, 0);
        item->image = image;
        item->toFind = true;
        script->sceneNode->AddChild(item);
        return item;
    }
    // The pulse's last scaler on object `index`.
    void Pulse(int index) {
        script->sceneItems[size_t(index)]->AddModifier(new MyScaler(500, 1, 1.25, 1.25, 1, index, {}, script.get()),
                                                       static_cast<TimeShift*>(nullptr));
    }
    // The level's adventure object "object_key", whose cell shows "gui_key".
    void MakeKeyRecord() {
        script->adventureItems.push_back(std::make_unique<AdvItemRecord>());
        AdvItemRecord& key = *script->adventureItems.back();
        key.id = 50;
        key.item = L"object_key";
        key.guiImage = L"gui_key";
        script->advItemNames.push_back(L"object_key");
    }
};

TEST_F(FoundObjectInventoryTest, AnAdventureObjectOpensTheInventoryTabAndLandsInItsWaitingCell) {
    struct Case {
        int carried;       // entries in hand before the find
        bool cellWaits;    // the first cell stays hidden until the landing
        int top;           // the strip's first entry after the find
    };
    const Case cases[] = {{0, true, 0}, {2, true, 0}, {3, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.carried << " carried");
        TearDown();
        SetUp();
        MakeKeyRecord();
        Carry(c.carried);
        script->inventoryTab = 1;
        script->previousInventoryTab = 1;
        HOGItem* key = AddObject(L"object_key");
        Enter(State::kSearchScene);
        Pulse(0);
        Run(520);
        ASSERT_EQ(CountModifiers<AdvMoveTo>(key), 1);
        // The panel shows the inventory tab, the new entry first.
        EXPECT_EQ(AnimOf(Tabs()[2]), L"tab_adv_btn_single");
        EXPECT_EQ(script->inventoryTop, c.top);
        if (c.cellWaits) {
            EXPECT_EQ(AnimOf(Slots()[0]), L"gui_key");
            EXPECT_FALSE(Slots()[0]->Item::IsVisible());
        }
        if (c.carried > 0) {
            EXPECT_TRUE(Slots()[1]->Item::IsVisible());
            EXPECT_EQ(AnimOf(Slots()[1]), c.cellWaits ? L"gui_0" : L"gui_1");
        }
        // The landing shows the waiting cell.
        Run(840);
        EXPECT_EQ(CountModifiers<AdvMoveTo>(key), 0);
        if (c.cellWaits) {
            EXPECT_TRUE(Slots()[0]->Item::IsVisible());
            EXPECT_EQ(Slots()[0]->GetAlpha(), 255);
        }
    }
}

TEST_F(FoundObjectInventoryTest, TheLastObjectOfASceneWithAnOpenTaskTurnsThePanelToTheInventory) {
    MakeKeyRecord();
    Carry(1);
    script->advTargetActive = true;
    script->advItemFinished = false;
    script->inventoryTab = 1;
    script->previousInventoryTab = 1;
    HOGItem* cup = AddObject(L"item_cup_x");
    Enter(State::kSearchScene);
    Pulse(0);
    Run(520);
    EXPECT_TRUE(cup->found);
    EXPECT_FALSE(script->levelComplete);
    EXPECT_EQ(AnimOf(Tabs()[2]), L"tab_adv_btn_single");
    EXPECT_TRUE(Slots()[0]->Item::IsVisible());
    EXPECT_EQ(AnimOf(Slots()[0]), L"gui_0");
}

}  // namespace
