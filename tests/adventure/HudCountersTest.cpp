// The heads-up display's counters: grouped numbers, the jewel counter's
// place, the coin icons and the labels of each screen.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Digits are grouped from the right, so 1234567 splits into 1, 234 and 567 with the separator text
// between them. Groups appear from 1000 upwards: 999 and 0 stay plain, and a negative number is
// written without separators however long it is. An empty separator leaves the digits unbroken.
TEST_F(AdventureTest, FormatNumberGroupsThreeDigitsWithTheSeparatorAsText) {
    struct {
        const wchar_t* separator;
        int n;
        const wchar_t* text;
    } cases[] = {
        {L",", 999, L"999"},
        {L",", 1000, L"1,000"},
        {L",", 1234567, L"1,234,567"},
        {L",", 1000000, L"1,000,000"},
        {L",", 999999, L"999,999"},
        {L",", 0, L"0"},
        {L",", -5, L"-5"},
        {L",", -1234567, L"-1234567"},
        {L"", 1234567, L"1234567"},
        {L".", 20005, L"20.005"},
        // Data never becomes a format: these are shown as they are.
        {L"%s%n", 1234567, L"1%s%n234%s%n567"},
        {L"%d", 1000, L"1%d000"},
    };
    for (const auto& c : cases) {
        // FormatNumber reads the separator from guiString20 at each call, so a new case needs no
        // other set-up than this assignment.
        script->guiString20 = c.separator;
        EXPECT_EQ(script->FormatNumber(c.n), c.text) << c.n << " with '" << c.separator << "'";
    }
}

TEST_F(AdventureTest, ScoreDisplayShowsTheGroupedTotal) {
    script->totalScore = 1500;
    script->guiString20 = L",";
    script->CreateScoreDisplay();
    ASSERT_NE(script->scoreDisplay, nullptr);
    // The display is made with the plain number although the separator is already set. Grouping
    // arrives with the first AddScore, which rewrites the label.
    EXPECT_EQ(script->scoreDisplay->GetText(), L"1500");
    EXPECT_EQ(script->scoreDisplay->GetParent(), script->sceneNode.get());
    EXPECT_EQ(script->scoreDisplay->GetPosition(), ts::Point(5, 476));
    EXPECT_EQ(script->scoreDisplay->GetPriority(), 6000);
    // AddScore raises both totals by the same amount: the level's from 0 to 250 and the game's
    // from 1500 to 1750. The label follows the game's total.
    script->AddScore(250);
    EXPECT_EQ(script->levelScore, 250);
    EXPECT_EQ(script->totalScore, 1750);
    EXPECT_EQ(script->scoreDisplay->GetText(), L"1,750");
}

// The move is one pixel: x is 94 at 99 jewels and 93 at 100, while y stays at 428.
TEST_F(AdventureTest, JewelCounterMovesLeftFromAHundredJewels) {
    script->jewels = 99;
    script->CreateJewelCounter();
    ASSERT_NE(script->jewelCounter, nullptr);
    EXPECT_EQ(script->jewelCounter->GetText(), L"99");
    EXPECT_EQ(script->jewelCounter->GetPosition(), ts::Point(94, 428));
    // A whole ink outline round the gold: the count reads on light art too.
    EXPECT_EQ(script->jewelCounter->GetOutlineColor(), ts::Color(43, 42, 51, 255));
    script->jewels = 100;
    // UpdateJewelCounter has to place the label as well as write it, because the number of digits
    // can change between two updates.
    script->UpdateJewelCounter();
    EXPECT_EQ(script->jewelCounter->GetText(), L"100");
    EXPECT_EQ(script->jewelCounter->GetPosition(), ts::Point(93, 428));
}

// ShowCoinIcons only switches icons on. With 0 coins the second icon, visible before, stays
// visible; 1 coin shows the first icon, and 2 or 3 coins show both. Code that spends coins can't
// rely on it to hide one.
TEST_F(AdventureTest, CoinIconsShowForTheCoinsHeldAndHideNothing) {
    script->coinIcon1 = std::make_unique<Actor>();
    script->coinIcon2 = std::make_unique<Actor>();
    struct {
        int coins;
        bool before1, before2, after1, after2;
    } cases[] = {{0, false, true, false, true}, {1, false, false, true, false}, {2, false, false, true, true},
                 {3, true, false, true, true}};
    for (const auto& c : cases) {
        // Both icons serve every case and ShowCoinIcons hides nothing, so each case must set its
        // own starting state or it would inherit the last one's.
        script->coinIcon1->SetVisible(c.before1);
        script->coinIcon2->SetVisible(c.before2);
        script->coins = c.coins;
        script->ShowCoinIcons();
        EXPECT_EQ(script->coinIcon1->IsVisible(), c.after1) << c.coins;
        EXPECT_EQ(script->coinIcon2->IsVisible(), c.after2) << c.coins;
    }
}

TEST_F(AdventureTest, ItemsLeftAndScrollingFoundTexts) {
    script->UpdateScrollingFoundText();  // no label yet: nothing to write
    script->inventoryText2 = std::make_unique<TextBlock>();
    script->itemsLeft = 7;
    script->UpdateItemsLeftText();
    EXPECT_EQ(script->inventoryText2->GetText(), L"7");
    // The label that takes the "found/to find" text is counterText4, and it has to exist before
    // the update or nothing is written.
    script->CreateScrollingLabels();
    script->scrollingFound = 3;
    script->scrollingToFind = 12;
    script->UpdateScrollingFoundText();
    EXPECT_EQ(script->counterText4->GetText(), L"3/12");
}

// The three create functions run one after another on the same script with no clean-up between
// them, so the second and third must replace the labels of the one before.
TEST_F(AdventureTest, EachScreenRemakesItsFourLabels) {
    struct Look {
        ts::Point position;
        ts::Color color;
    };
    struct {
        // A pointer to member function lets one loop run all three functions against the same
        // checks.
        void (MinGameScript::*create)();
        Look one, two, four;
    } cases[] = {
        {&MinGameScript::CreateScrollingLabels, {{45, 235}, {70, 70, 70, 255}}, {{51, 390}, {0, 0, 0, 255}},
         {{51, 400}, {0, 0, 0, 255}}},
        {&MinGameScript::CreateSceneLabels, {{45, 235}, {70, 70, 70, 255}}, {{42, 233}, {0, 0, 255, 255}},
         {{120, 400}, {70, 70, 70, 255}}},
        {&MinGameScript::CreateBoardLabels, {{45, 235}, {70, 70, 70, 255}}, {{42, 233}, {0, 0, 255, 255}},
         {{120, 400}, {70, 70, 70, 255}}},
    };
    for (const auto& c : cases) {
        (script.get()->*c.create)();
        const std::pair<TextBlock*, Look> shown[] = {
            {script->counterText1.get(), c.one}, {script->counterText2.get(), c.two}, {script->counterText4.get(), c.four}};
        for (const auto& [label, look] : shown) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetPosition(), look.position);
            // The qualified call reads the colour through Actor itself, whatever the label's own
            // class declares under that name.
            EXPECT_EQ(label->Actor::GetColor(), look.color);
            EXPECT_EQ(label->GetPriority(), 7500);
            EXPECT_EQ(label->GetSpacing(), -1);
            EXPECT_TRUE(label->IsVisible());
            EXPECT_EQ(label->GetParent(), script->sceneNode.get());
        }
        // The third label is created hidden on all three screens, so it is left out of the loop
        // above, which expects visible labels.
        ASSERT_NE(script->counterText3, nullptr);
        EXPECT_FALSE(script->counterText3->IsVisible());
        // Exactly four labels live under the node: the old ones were deleted.
        int labels = 0;
        // Each text block under the node adds one. If a create function left the old labels
        // behind, the second round would count 8.
        for (Item* child : script->sceneNode->GetChildren()) labels += child->IsA(kTypeTextBlock);
        EXPECT_EQ(labels, 4);
    }
}

TEST_F(AdventureTest, BoardLabelsShowTheGameInterface) {
    script->CreateScoreDisplay();
    script->CreateJewelCounter();
    script->freezeButton = std::make_unique<MyButton>();
    script->clockDigit3 = std::make_unique<Actor>();
    // The four pointers have different types, so each is cast to Item*; a braced list in a
    // range-for needs one element type.
    for (Item* item : {static_cast<Item*>(script->scoreDisplay.get()), static_cast<Item*>(script->jewelCounter.get()),
                       static_cast<Item*>(script->freezeButton.get()), static_cast<Item*>(script->clockDigit3.get())}) {
        // Everything starts hidden and disabled, so whatever is on afterwards was switched on by
        // CreateBoardLabels.
        item->SetVisible(false);
        item->SetEnabled(false);
    }
    script->CreateBoardLabels();
    EXPECT_TRUE(script->scoreDisplay->IsVisible());
    EXPECT_TRUE(script->jewelCounter->IsVisible());
    EXPECT_TRUE(script->freezeButton->IsVisible());
    EXPECT_TRUE(script->freezeButton->IsEnabled());
    EXPECT_TRUE(script->clockDigit3->IsEnabled());
    EXPECT_FALSE(script->scoreDisplay->IsEnabled());  // shown only
}

TEST_F(AdventureTest, NewGameResetsTheUpgrades) {
    // The starting values differ from the expected ones, so a reset that skipped one of these
    // three would show.
    script->hintsLevel = 5;
    script->freezeTimeLevel = 3;
    script->hints = 7;
    script->ResetUpgrades();
    // Hints do not fall to zero like the other upgrades: their level returns to 2, with a capacity
    // of 2 and 1 hint in hand.
    EXPECT_EQ(script->hintsLevel, 2);
    EXPECT_EQ(script->jewelBoardLevel + script->jewelSenseLevel + script->dragonflyLevel + script->freezeTimeLevel, 0);
    EXPECT_EQ(script->hintCapacity, 2);
    EXPECT_EQ(script->hints, 1);
}

TEST_F(AdventureTest, UpgradeShopItemsLeaveTheirParents) {
    // The shop is only the parent; the upgrades keep ownership of the items through their
    // unique_ptrs.
    Item shop;
    for (auto& upgrade : script->upgrades) {
        upgrade.shopItemA = std::make_unique<Item>();
        upgrade.shopItemB = std::make_unique<Item>();
        shop.AddChild(upgrade.shopItemA.get());
        shop.AddChild(upgrade.shopItemB.get());
    }
    // One upgrade now lacks its second item, so DetachUpgradeItems must pass over a null pointer.
    // The destroyed item must also be gone from the shop's children for the list to come out
    // empty.
    script->upgrades[2].shopItemB.reset();
    script->DetachUpgradeItems();
    EXPECT_TRUE(shop.GetChildren().empty());
    EXPECT_EQ(script->upgrades[0].shopItemA->GetParent(), nullptr);
}

}  // namespace
