// The inventory panel: which tabs each screen offers, the title and the
// fades of a tab change, the strip of three slots with its arrows and its
// carousel, and the shards tab.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"
#include "tests/adventure/support/InventoryFixture.h"

namespace {

using InventoryPanelTest = inventorytest::InventoryTest;
using inventorytest::kPanelSlotW;
using inventorytest::kPanelSlotH;

// One row is a screen together with what the player carries there. The offered flags say which
// tabs the screen has, whichever is selected; the selected one is taken out in the check.
struct TabCase {
    int state;
    int carried;
    bool levelCompleteShown;
    bool offered[3];  // shards, items, inventory
};

TEST_F(InventoryPanelTest, EachScreenOffersItsTabsAndTheSelectedOneIsNeverClickable) {
    // On the map, in the journal and in a search scene the inventory tab depends on carrying at
    // least one item. The scrolling screen does not offer it even with one carried, and a search
    // scene loses all its tabs once the level-complete display is up.
    const TabCase cases[] = {
        {State::kMap, 0, false, {true, false, false}}, {State::kMap, 1, false, {true, false, true}},
        {State::kJournal, 0, false, {true, false, false}}, {State::kJournal, 2, false, {true, false, true}},
        {State::kScrollingScreen, 1, false, {true, true, false}},  {State::kSearchScene, 0, false, {true, true, false}},
        {State::kSearchScene, 1, false, {true, true, true}},   {State::kSearchScene, 1, true, {false, false, false}},
        {State::kScoreTally, 1, false, {false, false, false}},
    };
    const wchar_t* singles[3] = {L"tab_jb_btn_single", L"tab_items_btn_single", L"tab_adv_btn_single"};
    const wchar_t* plain[3] = {L"tab_jb_btn", L"tab_items_btn", L"tab_adv_btn"};
    const wchar_t* titles[3] = {L"Jewel Board Shards:", L"Item List", L"Inventory"};
    for (const TabCase& c : cases) {
        // The script is shared by all rows, so state, carried items and the level-complete flag
        // are all set again for each.
        Enter(c.state);
        Carry(c.carried);
        script->levelCompleteShown = c.levelCompleteShown;
        for (int tab = 0; tab < 3; ++tab) {
            SCOPED_TRACE(::testing::Message() << "state " << c.state << " carried " << c.carried << " complete "
                                              << c.levelCompleteShown << " tab " << tab);
            script->inventoryTab = tab;
            script->ShowInventory();
            for (int i = 0; i < 3; ++i) {
                // In a search scene with one item carried and tab 1 selected, buttons 0 and 2 are
                // enabled and button 1 is not, though its tab is offered.
                EXPECT_EQ(Tabs()[i]->IsEnabled(), c.offered[i] && i != tab) << "button " << i;
                // The selected button lies above its neighbours, 7110 against 7090, and wears the
                // "single" picture.
                EXPECT_EQ(Tabs()[i]->GetPriority(), i == tab ? 7110 : 7090) << "button " << i;
                EXPECT_EQ(AnimOf(Tabs()[i]), i == tab ? singles[i] : plain[i]) << "button " << i;
            }
            // The rows without any tabs find the title made by earlier rows, and its text still
            // follows inventoryTab there.
            ASSERT_TRUE(script->inventoryTitle);
            EXPECT_EQ(script->inventoryTitle->GetText(), titles[tab]);
            EXPECT_EQ(script->inventoryTitle->GetPosition(), ts::Point(-325, 220));
        }
    }
}

TEST_F(InventoryPanelTest, TheTitleIsMadeOnceCentredTightInBlackInkOverThePanel) {
    Enter(State::kMap);
    script->inventoryTab = 0;
    script->ShowInventory();
    ASSERT_TRUE(script->inventoryTitle);
    // The raw pointer is kept so that the second ShowInventory can be shown to reuse the same
    // object instead of making another.
    TextBlock* title = script->inventoryTitle.get();
    EXPECT_EQ(title->GetAlign(), 2);
    EXPECT_EQ(title->GetSpacing(), -1);
    EXPECT_EQ(title->GetPriority(), 8000);
    EXPECT_EQ(title->GetParent(), script->sceneNode.get());
    const ts::Color ink = title->Actor::GetColor();
    // A zero sum means that red, green and blue are all zero; alpha is left out.
    EXPECT_EQ(int(ink.r) + int(ink.g) + int(ink.b), 0);

    script->inventoryTab = 2;
    script->ShowInventory();
    EXPECT_EQ(script->inventoryTitle.get(), title);
    EXPECT_EQ(title->GetSpacing(), -1);
}

TEST_F(InventoryPanelTest, AScreenWithoutTabsShowsTheListAloneAndLeavesTheCountersAsTheyWere) {
    Enter(State::kScoreTally);
    Carry(2);
    // These start values separate hiding from leaving alone: the inventory text and slot are on
    // and must go off, while the counter is off and must not be switched on.
    script->counterText2->SetVisible(false);
    script->inventoryText1->SetVisible(true);
    script->inventorySlot1->SetVisible(true);
    script->inventoryTab = 1;
    script->ShowInventory();
    // No title yet: the list-only layout does not make one.
    EXPECT_FALSE(script->inventoryTitle);
    for (const auto& line : script->searchListLines) EXPECT_TRUE(line->Item::IsVisible());
    EXPECT_FALSE(script->inventoryText1->Item::IsVisible());
    EXPECT_FALSE(script->inventorySlot1->Item::IsVisible());
    EXPECT_FALSE(script->counterText2->Item::IsVisible());
}

TEST_F(InventoryPanelTest, ReshowingATabFadesNothingAndAChangeFadesTheNewItemsInOver200ms) {
    Enter(State::kSearchScene);
    Carry(2);
    script->inventoryTab = 1;
    script->ShowInventory();  // 0 -> 1: the list fades in
    MyTextBlock* line = script->searchListLines[0].get();
    // The check is fatal because the next line uses the fader it finds.
    ASSERT_EQ(CountModifiers<Fader>(line), 1);
    EXPECT_EQ(FindModifierOf<Fader>(line)->GetDuration(), 200);
    // The new items are transparent from the moment the tab changes, before any frame has run, so
    // they never flash at full strength.
    EXPECT_EQ(line->GetAlpha(), 0);
    Run(220);  // the fader's clock starts with its first frame
    EXPECT_EQ(line->GetAlpha(), 255);
    // A finished fader takes itself off its item, which is why none is left to count.
    EXPECT_EQ(CountModifiers<Fader>(line), 0);

    // Fades depend on the tab differing from the one last shown, so a refresh of the same tab
    // leaves the alpha at 255.
    script->ShowInventory();  // the same tab again
    EXPECT_EQ(CountModifiers<Fader>(line), 0);
    EXPECT_EQ(CountModifiers<Fader>(script->inventoryTitle.get()), 0);
    EXPECT_EQ(line->GetAlpha(), 255);

    script->inventoryTab = 2;
    script->ShowInventory();
    // The outgoing tab's items vanish at once; only the incoming ones fade.
    EXPECT_FALSE(line->Item::IsVisible());
    Actor* slot = script->inventorySlot1.get();
    EXPECT_TRUE(slot->Item::IsVisible());
    ASSERT_EQ(CountModifiers<Fader>(slot), 1);
    EXPECT_EQ(slot->GetAlpha(), 0);
    // The title fades with the items, since a change of tab changes its words too.
    EXPECT_EQ(CountModifiers<Fader>(script->inventoryTitle.get()), 1);
    // The two runs make 220 ms, past the 200 ms of the fade. The stop at 120 catches the slot part
    // way, which a jump straight to full alpha would fail.
    Run(120);
    EXPECT_GT(slot->GetAlpha(), 0);
    EXPECT_LT(slot->GetAlpha(), 255);
    Run(100);
    EXPECT_EQ(slot->GetAlpha(), 255);
}

// The top field is the index of the first entry in view, counted from 0. An arrow is expected only
// where entries lie beyond the strip on its side.
struct StripCase {
    int carried;
    int top;
    int firstEntry;   // shown by slot 1
    int slotsShown;
    bool up, down;
};

TEST_F(InventoryPanelTest, TheStripShowsThreeEntriesFromTheTopWithTheArrowsThatCanScroll) {
    Enter(State::kSearchScene);
    // With 5 entries and top 1 the slots show entries 1, 2 and 3; entry 0 lies above and entry 4
    // below, so both arrows show. With 4 entries and top 1 nothing is left below, so only the up
    // arrow does.
    const StripCase cases[] = {
        {4, 0, 0, 3, false, true}, {4, 1, 1, 3, true, false}, {3, 0, 0, 3, false, false},
        {2, 0, 0, 2, false, false}, {5, 1, 1, 3, true, true},
    };
    // These are the vertical centres of the slots, 40 apart. A slot is positioned by its corner,
    // hence the half width and half height taken off below.
    const int rows[3] = {285, 325, 365};
    for (const StripCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.carried << " entries, top " << c.top);
        Carry(c.carried);
        script->inventoryTop = c.top;
        script->inventoryTab = 2;
        // The spare slot is switched on first, so that finding it hidden proves ShowInventory hid
        // it.
        script->inventorySlotSpare->SetVisible(true);
        script->ShowInventory();
        for (int k = 0; k < 3; ++k) {
            Actor* slot = Slots()[k];
            EXPECT_EQ(slot->Item::IsVisible(), k < c.slotsShown) << "slot " << k;
            if (k >= c.slotsShown) continue;
            EXPECT_EQ(AnimOf(slot), L"gui_" + std::to_wstring(c.firstEntry + k));
            EXPECT_EQ(slot->GetPosition(), ts::Point(75 - kPanelSlotW / 2, rows[k] - kPanelSlotH / 2));
        }
        EXPECT_FALSE(script->inventorySlotSpare->Item::IsVisible());
        EXPECT_EQ(script->inventoryArrowUp->Item::IsVisible(), c.up);
        EXPECT_EQ(script->inventoryArrowDown->Item::IsVisible(), c.down);
        // Leaving for the shards tab must clear the whole strip, and it makes the next case's
        // return to tab 2 a real change of tab.
        script->inventoryTab = 0;
        script->ShowInventory();
        for (Actor* slot : Slots()) EXPECT_FALSE(slot->Item::IsVisible());
        EXPECT_FALSE(script->inventoryArrowDown->Item::IsVisible());
    }
}

TEST_F(InventoryPanelTest, ShardsShowTheOutlineOfTheBoardAndThePiecesCollected) {
    script->CreateShardActors();
    ASSERT_TRUE(script->shardOutline);
    ASSERT_TRUE(script->shard1);
    EXPECT_EQ(script->shard1->GetClickID(), ClickId::kShardBoard);
    EXPECT_FALSE(script->shardOutline->Item::IsVisible());
    // The set at index 3 is the one for a board of five shards; ShowShardsTab picks it below when
    // shardsTotal is 5.
    EXPECT_EQ(script->shardSegments[3].size(), 5u);
    EXPECT_EQ(script->shardSegments[3][4]->GetPosition(), ts::Point(64, 282));
    // The whole display stands on the panel's shards tab, under its title:
    // the panel (paper_bg) lies at (0, 213) at the left edge, 146 wide.
    EXPECT_EQ(script->shardOutline->GetPosition(), ts::Point(25, 245));
    EXPECT_EQ(script->shard1->GetPosition(), ts::Point(20, 242));
    for (const auto& actor : script->shardActors) {
        const ts::Point at = actor->GetPosition();
        EXPECT_TRUE(at.x >= 0 && at.x < 100 && at.y > 225 && at.y < 300) << at.x << "," << at.y;
    }

    // Three of five shards are held: the outline carries the total in its name, and the first
    // three pieces show while the last two stay hidden.
    script->shardsTotal = 5;
    script->numShards = 3;
    script->ShowShardsTab();
    EXPECT_TRUE(script->shardOutline->Item::IsVisible());
    EXPECT_EQ(AnimOf(script->shardOutline), L"shard_outline_5");
    EXPECT_FALSE(script->shard1->Item::IsVisible());
    const std::vector<Actor*>& pieces = script->shardSegments[3];
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->Item::IsVisible(), i < 3) << i;
        // Pieces are lettered from a, so index 0 is "jbShard_5a" and index 4 "jbShard_5e". The
        // cast turns the sum back into a character that can be appended to the string.
        EXPECT_EQ(AnimOf(pieces[i]), std::wstring(L"jbShard_5") + wchar_t(L'a' + i));
    }
    for (Actor* other : script->shardSegments[4]) EXPECT_FALSE(other->Item::IsVisible());

    // With all five held, the loose pieces give way to shard1, which becomes visible and enabled,
    // and the outline changes to "shard_outline_1".
    script->numShards = 5;
    script->ShowShardsTab();
    EXPECT_EQ(AnimOf(script->shardOutline), L"shard_outline_1");
    EXPECT_TRUE(script->shard1->Item::IsVisible());
    EXPECT_TRUE(script->shard1->IsEnabled());
    for (Actor* piece : pieces) EXPECT_FALSE(piece->Item::IsVisible());

    // The panel on another tab hides the shards again.
    Enter(State::kSearchScene);
    script->inventoryTab = 1;
    script->ShowInventory();
    EXPECT_FALSE(script->shardOutline->Item::IsVisible());
    EXPECT_FALSE(script->shard1->Item::IsVisible());
}

}  // namespace
