// The score tally's values and button, the upgrade shop's price lists, texts,
// purchase switches and purchases, and the awards' report.
#include <gtest/gtest.h>

#include <algorithm>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/GameServices.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ItemLink.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "tests/adventure/support/AdventureFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::AdventureTest;

// Records every award report.
class RecordingGameServices : public GameServices {
public:
    // Id and value go to the same index of the two lists. The id is copied into a string, so the
    // record does not depend on how long the caller's pointer stays valid.
    void ReportAward(const char* awardId, int value) override {
        ids.push_back(awardId);
        values.push_back(value);
    }
    std::vector<std::string> ids;
    std::vector<int> values;
};

// Goes into each shop script written here. When the script runs, its Define copies two purchase
// switches and the jewel count into variables of its own, so a test can check what the buttons'
// script sees and not just what the shop wrote.
constexpr const char* kPurchaseScript =
    "<updatePurchaseButtonsScript><state>"
    "<Define seenHints='#_UPGRADE_HINTS_PURCHASE_' seenFreeze='#_UPGRADE_FREEZE_TIME_PURCHASE_'"
    " seenJewels='#_UPGRADE_JEWELS_'/>"
    "</state></updatePurchaseButtonsScript>";

// Each test writes a price file, sets levels and jewels on the script, builds the shop and then
// clicks or refreshes it. Levels have to be set before BuildUpgradeShop, which picks the current
// price from them; jewels may be set later, as they count only when the switches are refreshed or
// a purchase is tried.
class UpgradeShopTest : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        DefineImage("jewel_particle");
        DefineImage("black");
        // The two arrays go together by index, so an entry added to one needs its partner in the
        // other. The pieces all differ, which lets an expected string such as "Hold 3 hints" show
        // that the right fields were joined.
        const wchar_t* texts[] = {L"Hold ", L" hints", L"Board ", L" gold", L"Sense", L"Fly",
                                  L"Freeze ", L" seconds", L" second", L"Cost: ", L" jewels"};
        std::wstring* fields[] = {&script->upgradeText1, &script->upgradeText2, &script->upgradeText3,
                                  &script->upgradeText4, &script->upgradeText5, &script->upgradeText6,
                                  &script->upgradeText7, &script->upgradeText8, &script->upgradeText9,
                                  &script->upgradeText10, &script->upgradeText11};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = texts[i];
        script->guiString12 = L"Top";
        script->hintsLevel = 0;
        // The script item has to be in the scene for root->Update() to run the shop's script.
        script->sceneNode->AddChild(&script->upgradeScriptItem);
    }
    void TearDown() override {
        // A test points this at a recorder on its own stack, which is gone by the time TearDown
        // runs. It is cleared before the base teardown so that nothing there can call through it.
        script->GameAPI = nullptr;
        AdventureTest::TearDown();
    }
    // The shop's script with the children of "upgradeCosts".
    void Costs(const std::string& children) {
        // The hints element under "other" is a decoy: a lookup by name alone would find its 99
        // first, instead of the prices under "upgradeCosts".
        WriteScript("xml/scripts/upgradeScript.xml", "<upgradeScript><other><hints level1='99'/></other><upgradeCosts>" +
                                                         children + "</upgradeCosts>" + kPurchaseScript +
                                                         "</upgradeScript>");
    }
    // One level of each upgrade at a price of `price`.
    void OneLevelEach(int price) {
        // Builds the shop as well as writing the file, so a caller that wants other levels has to
        // set them first.
        const std::string p = std::to_string(price);
        Costs("<hints level1='" + p + "'/><jewelboard level1='" + p + "'/><jewelsense level1='" + p +
              "'/><dragonfly level1='" + p + "'/><freezetime level1='" + p + "'/>");
        script->BuildUpgradeShop();
    }
    // The fallback text tells a variable that was never set from one set to an empty string.
    std::wstring Var(const wchar_t* name) {
        std::wstring value;
        gResourceManager->GetString(value, name, L"(unset)");
        return value;
    }
    // The index is the upgrade's number, which is also its distance from ClickId::kBuyHints among
    // the buy buttons.
    MinGameScript::Upgrade& U(int k) { return script->upgrades[size_t(k)]; }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : sounds.events()) n += e.name == name;
        return n;
    }

    adventuretest::SoundRecorder sounds;
};

TEST_F(UpgradeShopTest, PriceListsEndAtTheFirstMissingOrNonPositiveLevel) {
    // Each list ends in its own way: hints at a zero, so the 9 behind it is dropped; dragonfly at
    // once, as level1 is missing; freezetime at a value that is no number; jewelsense has no
    // element at all. The unknown element has no effect.
    Costs("<hints level1='5' level2='0' level3='9'/><jewelboard level1='3' level2='4' level3='7'/>"
          "<dragonfly level2='5'/><freezetime level1='2' level2='x' level3='4'/><unknown level1='1'/>");
    // The level indexes the price list: at level 1 the jewel board costs the second entry, 4.
    // Freeze time at level 1 has used up its one entry, so its price is 0.
    script->jewelBoardLevel = 1;
    script->freezeTimeLevel = 1;
    script->BuildUpgradeShop();
    const struct {
        int upgrade;
        std::vector<int> list;
        int price;
        // The level and the maximum as BuildUpgradeShop writes them. UpdatePurchaseButtons later
        // puts a description in their place for an upgrade that can still be bought.
        const wchar_t* levelText;
    } cases[] = {
        {MinGameScript::kHintsUpgrade, {5}, 5, L"0/1"},
        {MinGameScript::kJewelBoardUpgrade, {3, 4, 7}, 4, L"1/3"},
        {MinGameScript::kJewelSenseUpgrade, {}, 0, L"0/0"},
        {MinGameScript::kDragonflyUpgrade, {}, 0, L"0/0"},
        {MinGameScript::kFreezeTimeUpgrade, {2}, 0, L"1/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgrade);
        EXPECT_EQ(U(c.upgrade).priceList, c.list);
        EXPECT_EQ(U(c.upgrade).maxLevel, int(c.list.size()));
        EXPECT_EQ(U(c.upgrade).price, c.price);
        ASSERT_NE(U(c.upgrade).levelText, nullptr);
        EXPECT_EQ(U(c.upgrade).levelText->GetText(), c.levelText);
        EXPECT_EQ(U(c.upgrade).priceText->GetText(), std::to_wstring(c.price));
        for (TextBlock* block : {U(c.upgrade).levelText, U(c.upgrade).priceText}) {
            EXPECT_EQ(block->GetParent(), script->sceneNode.get());
            EXPECT_EQ(block->GetPriority(), 6000);
            // Ink on the parchment panel, its shadow in the panel's colour.
            EXPECT_EQ(block->Actor::GetColor(), ts::Color(43, 42, 51, 255));
            EXPECT_EQ(block->GetOutlineColor(), ts::Color(232, 216, 176, 255));
        }
    }
    // The level text stands 30 px right of the price text and 39 px above it. The hints row lies
    // 144 px below this one and the jewel sense row 288 px.
    EXPECT_EQ(U(MinGameScript::kFreezeTimeUpgrade).levelText->GetPosition(), ts::Point(385, 131));
    EXPECT_EQ(U(MinGameScript::kFreezeTimeUpgrade).priceText->GetPosition(), ts::Point(355, 170));
    EXPECT_EQ(U(MinGameScript::kJewelSenseUpgrade).priceText->GetPosition(), ts::Point(355, 458));
    EXPECT_EQ(U(MinGameScript::kHintsUpgrade).levelText->GetPosition(), ts::Point(385, 275));
}

TEST_F(UpgradeShopTest, AFileWithoutPricesGivesEmptyListsAndNoPurchase) {
    WriteScript("xml/scripts/upgradeScript.xml", std::string("<upgradeScript>") + kPurchaseScript + "</upgradeScript>");
    // Plenty of jewels, so the false switches below come from the empty lists. Level 0 of 0 counts
    // as the top, and the price of 0 must not pass as one that can be paid.
    script->jewels = 1000;
    script->BuildUpgradeShop();
    script->UpdatePurchaseButtons();
    for (int k = 0; k < MinGameScript::kUpgradeCount; ++k) {
        EXPECT_EQ(U(k).maxLevel, 0);
        EXPECT_EQ(U(k).levelText->GetText(), L"0/0");
        // UpdatePurchaseButtons has replaced the "0" of the price with the top text, while the
        // level text keeps its "0/0".
        EXPECT_EQ(U(k).priceText->GetText(), L"Top");
    }
    EXPECT_EQ(Var(L"_UPGRADE_HINTS_PURCHASE_"), L"false");
    EXPECT_EQ(Var(L"_UPGRADE_JEWEL_SENSE_PURCHASE_"), L"false");
}

TEST_F(UpgradeShopTest, ASecondVisitDeletesTheFirstVisitsBlocks) {
    OneLevelEach(3);
    // An ItemLink gives null once its item is deleted, so the old blocks can be checked without
    // reading a dangling pointer.
    std::vector<ItemLink> first;
    for (const auto& u : script->upgrades) {
        first.emplace_back(u.levelText);
        first.emplace_back(u.priceText);
    }
    // Counted with one visit's blocks in the scene. The same number after the second build shows
    // that the old ones left the scene as the new ones came.
    const size_t children = script->sceneNode->GetChildren().size();
    script->BuildUpgradeShop();
    for (const ItemLink& link : first) EXPECT_EQ(link.Get(), nullptr);
    EXPECT_EQ(script->sceneNode->GetChildren().size(), children);
    // Detaching on leaving still finds the new blocks.
    script->DetachUpgradeItems();
    // Detaching only takes the blocks out of the scene; they still exist, so their parent can be
    // read here.
    for (const auto& u : script->upgrades) EXPECT_EQ(u.levelText->GetParent(), nullptr);
}

TEST_F(UpgradeShopTest, TextsAndPurchaseSwitches) {
    // Hints stand at level 2, so their price is the third entry, 6. Freeze time costs 6 at both of
    // the levels tried, which keeps its switch the same across the loop.
    Costs("<hints level1='1' level2='1' level3='6'/><jewelboard level1='4'/><jewelsense level1='5'/>"
          "<dragonfly level1='2'/><freezetime level1='6' level2='6'/>");
    script->hintsLevel = 2;
    script->jewels = 6;
    const struct {
        // The text names what the next level gives, the current level plus one. Level 0 therefore
        // reads "1 second", with the singular text, and level 1 reads "2 seconds".
        int freezeLevel;
        const wchar_t* freezeText;
    } cases[] = {{0, L"Freeze 1 second"}, {1, L"Freeze 2 seconds"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freezeLevel);
        script->freezeTimeLevel = c.freezeLevel;
        script->BuildUpgradeShop();
        script->UpdatePurchaseButtons();
        EXPECT_EQ(U(MinGameScript::kFreezeTimeUpgrade).levelText->GetText(), c.freezeText);
    }
    EXPECT_EQ(U(MinGameScript::kHintsUpgrade).levelText->GetText(), L"Hold 3 hints");
    EXPECT_EQ(U(MinGameScript::kHintsUpgrade).priceText->GetText(), L"Cost: 6 jewels");
    // The next jewel board level is worth 5 for each level: 5 at level 0 and, in the purchase test
    // below, 10 at level 1.
    EXPECT_EQ(U(MinGameScript::kJewelBoardUpgrade).levelText->GetText(), L"Board 5 gold");
    EXPECT_EQ(U(MinGameScript::kJewelSenseUpgrade).levelText->GetText(), L"Sense");
    EXPECT_EQ(U(MinGameScript::kDragonflyUpgrade).levelText->GetText(), L"Fly");
    // Exactly the price buys; one jewel short does not.
    EXPECT_EQ(Var(L"_UPGRADE_HINTS_PURCHASE_"), L"true");
    EXPECT_EQ(Var(L"_UPGRADE_FREEZE_TIME_PURCHASE_"), L"true");
    EXPECT_EQ(Var(L"_UPGRADE_JEWEL_BOARD_PURCHASE_"), L"true");
    script->jewels = 5;
    // A change in jewels needs only this call and no rebuild. With 5 left, hints at 6 are out of
    // reach while jewel sense at 5 can still be bought.
    script->UpdatePurchaseButtons();
    EXPECT_EQ(Var(L"_UPGRADE_HINTS_PURCHASE_"), L"false");
    EXPECT_EQ(Var(L"_UPGRADE_JEWEL_SENSE_PURCHASE_"), L"true");
    // The buttons' script reads the switches.
    gFakeNow += 20;
    // The fake clock has moved on 20 ms, and this update runs the script item in the scene. Both
    // values are false because both upgrades cost 6 and there are 5 jewels.
    root->Update();
    EXPECT_EQ(Var(L"seenHints"), L"false");
    EXPECT_EQ(Var(L"seenFreeze"), L"false");
    // The shop shows the jewels there are to spend.
    EXPECT_EQ(Var(L"seenJewels"), L"5");
}

TEST_F(UpgradeShopTest, AtTheTopThePriceTextIsTheTopTextAndTheLevelTextStays) {
    Costs("<dragonfly level1='2'/>");
    // One level in the list and one bought makes this the top, so 100 jewels do not turn the
    // switch on.
    script->dragonflyLevel = 1;
    script->jewels = 100;
    script->BuildUpgradeShop();
    script->UpdatePurchaseButtons();
    EXPECT_EQ(U(MinGameScript::kDragonflyUpgrade).levelText->GetText(), L"1/1");
    EXPECT_EQ(U(MinGameScript::kDragonflyUpgrade).priceText->GetText(), L"Top");
    EXPECT_EQ(Var(L"_UPGRADE_DRAGONFLY_PURCHASE_"), L"false");
}

TEST_F(UpgradeShopTest, BuyingWithExactlyThePriceLeavesNoJewelsAndAJewelFlies) {
    Costs("<jewelboard level1='3' level2='4'/>");
    // Built before the jewels are set: the click tests the jewels there are at that moment.
    script->BuildUpgradeShop();
    script->jewels = 3;
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyJewelBoard);
    EXPECT_EQ(script->jewels, 0);
    EXPECT_EQ(script->jewelBoardLevel, 1);
    // The price moves on to the second entry with the purchase itself, without another
    // BuildUpgradeShop.
    EXPECT_EQ(U(MinGameScript::kJewelBoardUpgrade).price, 4);
    // The first purchase of any size earns this award, while the master award waits for the top
    // level, here 2.
    EXPECT_EQ(script->awards[MinGameScript::kAwardWindowShopper], 1);
    EXPECT_EQ(script->awards[MinGameScript::kAwardMasterOfTheJewelBoard], 0);
    std::vector<std::string> names;
    for (const auto& e : sounds.events()) names.push_back(e.name);
    // The whole list is compared, so an extra sound or another order fails too.
    EXPECT_EQ(names, (std::vector<std::string>{"Buy_power_up", "Spending_jewels", "Fly_to"}));
    // One jewel flies for the purchase, although the price was three. The script's flights own it,
    // and the scene node is only its parent.
    ASSERT_EQ(script->flights.size(), 1u);
    auto* jewel = dynamic_cast<Actor*>(script->flights[0].get());
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(jewel->GetAnim()->GetId(), L"jewel_particle");
    EXPECT_EQ(jewel->GetPosition(), ts::Point(683, 226));
    EXPECT_EQ(jewel->GetPriority(), 39000);
    EXPECT_EQ(jewel->GetParent(), script->sceneNode.get());
    ASSERT_EQ(jewel->GetModifiers().size(), 1u);
    EXPECT_NE(dynamic_cast<MyUpgradeJewelMoveTo*>(jewel->GetModifiers()[0]), nullptr);
    // The level text now describes the next level; one jewel short.
    EXPECT_EQ(U(MinGameScript::kJewelBoardUpgrade).levelText->GetText(), L"Board 10 gold");
    EXPECT_EQ(Var(L"_UPGRADE_JEWEL_BOARD_PURCHASE_"), L"false");
    EXPECT_EQ(Var(L"_UPGRADE_JEWELS_"), L"0") << "the jewels left after the purchase";
}

TEST_F(UpgradeShopTest, TooFewJewelsBuyNothing) {
    Costs("<freezetime level1='3'/>");
    script->BuildUpgradeShop();
    // One short of the price of 3. The refusal is told by a sound alone: level, jewels, award and
    // flights stay as they were.
    script->jewels = 2;
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyFreezeTime);
    EXPECT_EQ(script->jewels, 2);
    EXPECT_EQ(script->freezeTimeLevel, 0);
    EXPECT_EQ(script->awards[MinGameScript::kAwardWindowShopper], 0);
    EXPECT_EQ(Count("Not_enough_jewels"), 1);
    EXPECT_TRUE(script->flights.empty());
}

TEST_F(UpgradeShopTest, AClickAtTheTopChangesNoJewelsAndRefillsTheHints) {
    Costs("<hints level1='1' level2='1' level3='1' level4='1'/><jewelsense level1='2'/>");
    // The list has four entries, so level 4 is the top. Hints are set well below the capacity to
    // make the refill visible.
    script->hintsLevel = 4;
    script->hintCapacity = 4;
    script->hints = 1;
    script->jewelSenseLevel = 1;
    script->jewels = 50;
    script->BuildUpgradeShop();
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints);
    EXPECT_EQ(script->jewels, 50);
    EXPECT_EQ(script->hintsLevel, 4);
    EXPECT_EQ(script->hintCapacity, 4);
    // The click at the top still refills the hints, from 1 to 3 with a capacity of 4. No jewels
    // are taken for it.
    EXPECT_EQ(script->hints, 3);
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyJewelSense);
    EXPECT_EQ(script->jewels, 50);
    EXPECT_EQ(script->jewelSenseLevel, 1);
    // A click at the top is neither a purchase nor a refusal, so not even "Not_enough_jewels" is
    // heard.
    EXPECT_TRUE(sounds.events().empty());
    EXPECT_TRUE(script->flights.empty());
}

TEST_F(UpgradeShopTest, BuyingAHintsLevelRaisesTheCapacity) {
    Costs("<hints level1='1' level2='1' level3='2' level4='2'/>");
    script->hintsLevel = 2;
    script->hintCapacity = 2;
    script->hints = 0;
    script->jewels = 10;
    script->BuildUpgradeShop();
    // Two levels are bought already, so the third entry is the price, and 10 - 2 leaves 8 jewels.
    EXPECT_EQ(U(MinGameScript::kHintsUpgrade).price, 2);
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints);
    EXPECT_EQ(script->hintsLevel, 3);
    // The capacity follows the level, and the purchase refills the hints as well: from 0 to 2 with
    // a capacity of 3.
    EXPECT_EQ(script->hintCapacity, 3);
    EXPECT_EQ(script->hints, 2);
    EXPECT_EQ(script->jewels, 8);
}

TEST_F(UpgradeShopTest, MasterAwardsAndThePurchaserAwardInAnyOrder) {
    // Indexed by upgrade number, so the entries have to stay in the order of the upgrades.
    const int masters[] = {MinGameScript::kAwardMasterOfIntuition, MinGameScript::kAwardMasterOfTheJewelBoard,
                           MinGameScript::kAwardMasterOfJewelSense, MinGameScript::kAwardMasterOfTheDragonfly,
                           MinGameScript::kAwardMasterOfTime};
    // Forwards, backwards and mixed, each ending on a different upgrade: the purchaser award must
    // depend on the set being complete and not on which one completes it.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        script->ClearAwards();
        // The levels go back to 0 before OneLevelEach builds the shop. Left at 1, each upgrade
        // would start at its top and none could be bought.
        for (int k = 0; k < MinGameScript::kUpgradeCount; ++k) script->UpgradeLevel(k) = 0;
        script->jewels = 100;
        OneLevelEach(1);
        for (size_t n = 0; n < order.size(); ++n) {
            script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints + order[n]);
            // Reaching the top in this visit marks the price -1. A later BuildUpgradeShop gives
            // the same upgrade a price of 0, so code that looks for topped upgrades has to accept
            // both.
            EXPECT_EQ(U(order[n]).price, -1);
            EXPECT_EQ(script->awards[size_t(masters[order[n]])], 1);
            EXPECT_EQ(script->awards[MinGameScript::kAwardMasterPurchaser], n + 1 == order.size() ? 1 : 0) << n;
        }
        EXPECT_EQ(script->jewels, 95);
        int earned = 0;
        // Counts awards that are earned but not reported. They stay at 1 because no game services
        // are set in this test.
        for (int award : script->awards) earned += award == 1;
        EXPECT_EQ(earned, 7);  // five masters, the purchaser and the window shopper
    }
}

// Upgrades topped on earlier visits come back at the price 0; the last one
// bought on a later visit still completes the set.
TEST_F(UpgradeShopTest, ThePurchaserAwardCountsUpgradesToppedOnEarlierVisits) {
    script->jewels = 100;
    OneLevelEach(1);
    // Buys the first four upgrades and leaves freeze time, the fifth, for the next visit.
    for (int k = 0; k < 4; ++k) script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints + k);
    EXPECT_EQ(script->awards[MinGameScript::kAwardMasterPurchaser], 0);
    script->BuildUpgradeShop();  // the next level's visit
    // The rebuild has turned the -1 into 0. The purchaser award must still count this upgrade as
    // complete.
    EXPECT_EQ(U(MinGameScript::kHintsUpgrade).price, 0);
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyFreezeTime);
    EXPECT_EQ(U(MinGameScript::kFreezeTimeUpgrade).price, -1);
    EXPECT_EQ(script->awards[MinGameScript::kAwardMasterPurchaser], 1);
}

TEST_F(UpgradeShopTest, EveryPurchaseKeepsTheWindowShopperAwardEarnedFromTheFirst) {
    OneLevelEach(1);
    script->jewels = 10;
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyDragonfly);
    EXPECT_EQ(script->awards[MinGameScript::kAwardWindowShopper], 1);
    // Awards go from 0 to 1 when earned and to 2 when reported. A later purchase that set this one
    // back to 1 would have it reported a second time.
    script->awards[MinGameScript::kAwardWindowShopper] = 2;  // reported
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyFreezeTime);
    EXPECT_EQ(script->awards[MinGameScript::kAwardWindowShopper], 2);
}

TEST_F(UpgradeShopTest, APurchasesAwardsAreReportedAtOnceInTableOrder) {
    RecordingGameServices services;
    script->GameAPI = &services;
    OneLevelEach(1);
    script->jewels = 1;
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints);
    // One purchase earns both awards, as the only hints level is also the top one. The click
    // reports them itself, so no call to ReportAwards is needed here.
    EXPECT_EQ(services.ids, (std::vector<std::string>{"awardwindowshopper", "awardmasterofintuition"}));
    EXPECT_EQ(services.values, (std::vector<int>{0, 0}));
    EXPECT_EQ(script->awards[MinGameScript::kAwardWindowShopper], 2);
    EXPECT_EQ(script->awards[MinGameScript::kAwardMasterOfIntuition], 2);
}

TEST_F(UpgradeShopTest, ClicksActOnlyInTheirState) {
    OneLevelEach(1);
    script->jewels = 10;
    // Three clicks that must do nothing: a buy button during the tally, the tally's button in the
    // shop, and an id that the shop does not handle.
    script->ClickShopTallyBlock(State::kScoreTally, ClickId::kBuyHints);
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kFinishTally);
    script->ClickShopTallyBlock(State::kUpgradeShop, 2021);
    EXPECT_EQ(script->jewels, 10);
    // -1 means that no next state is requested, so the tally's button did not end the shop.
    EXPECT_EQ(script->GetNextState(), -1);
    // The same buttons work in their own state, which shows that the clicks above were ignored
    // because of the state or the id and not for lack of jewels or prices.
    for (int k = 0; k < MinGameScript::kUpgradeCount; ++k) {
        script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints + k);
        EXPECT_EQ(script->UpgradeLevel(k), 1) << k;
    }
}

TEST_F(UpgradeShopTest, LeavingTheShopFadesTheCoverInAndEntersTheNextLevelAfter600Ms) {
    script->blackOverlay = std::make_unique<Actor>();
    script->blackOverlay->SetAnimByName(L"black", 0, 0);
    // Hidden at first, so the click has to show the cover as well as fade it. Its alpha is 0 right
    // after the click, so it comes in without a jump.
    script->blackOverlay->SetVisible(false);
    script->sceneNode->AddChild(script->blackOverlay.get());
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kShopContinue);
    EXPECT_TRUE(script->blackOverlay->Item::IsVisible());
    EXPECT_EQ(script->blackOverlay->GetAlpha(), 0);
    ASSERT_EQ(script->blackOverlay->GetModifiers().size(), 1u);
    EXPECT_NE(dynamic_cast<Fader*>(script->blackOverlay->GetModifiers()[0]), nullptr);
    EXPECT_EQ(script->GetDelayedState(), State::kLeaveShop);
    // The change of state is delayed and not requested at once, which leaves time for the fade.
    // The fake clock stands still during the test, so the deadline can be compared exactly.
    EXPECT_EQ(script->GetDelayDeadline(), gFakeNow + 600);
}

TEST_F(UpgradeShopTest, FinishingTheTallyCountsEveryPairAndRequests171) {
    // The seven scores still to be counted and, in the same order, the values shown for them. The
    // pairs match by index, with the total last.
    int* remaining[] = {&script->searchScreenScore, &script->boardScore, &script->scrollingScreenScore,
                        &script->timeRemainingScore, &script->freezeTimeRemainingScore,
                        &script->hintsRemainingScore, &script->totalScoreToCount};
    int* shown[] = {&script->searchScreenTally, &script->jewelBoardTally, &script->scrollingScreenTally,
                    &script->timeRemainingTally, &script->freezeTimeRemainingTally, &script->hintsRemainingTally,
                    &script->totalTally};
    for (int i = 0; i < 7; ++i) {
        *remaining[i] = 100 * (i + 1);
        *shown[i] = i;
    }
    script->guiString20 = L",";
    script->ClickShopTallyBlock(State::kScoreTally, ClickId::kFinishTally);
    // Each pair starts with its own amounts, so a mix-up shows. The total has 700 left and 6
    // shown, which must end as 0 and 706.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(*remaining[i], 0) << i;
        EXPECT_EQ(*shown[i], 100 * (i + 1) + i) << i;
    }
    EXPECT_EQ(script->GetNextState(), State::kLeaveTally);
    EXPECT_EQ(Var(L"_TOTAL_SCORE_"), L"706");
    EXPECT_EQ(Var(L"_SEARCH_SCREEN_SCORE_"), L"100");

    // Again, with everything counted: nothing added, 171 still requested.
    script->Update();
    script->ClickShopTallyBlock(State::kScoreTally, ClickId::kFinishTally);
    // The remaining scores are 0 by now, so a second finish adds nothing to the total.
    EXPECT_EQ(*shown[6], 706);
    EXPECT_EQ(script->GetNextState(), State::kLeaveTally);
}

TEST_F(UpgradeShopTest, TheTallysVariablesAreGroupedAndTheExitTextIsPlain) {
    script->guiString20 = L".";
    // Seven digits need the separator twice and the 1500 below needs it once, while the 0 stays a
    // bare "0".
    script->totalTally = 1234567;
    script->freezeTimeRemainingTally = 1500;
    script->scoreExitButtonText = L"true";
    script->UpdateScoreTally();
    EXPECT_EQ(Var(L"_TOTAL_SCORE_"), L"1.234.567");
    EXPECT_EQ(Var(L"_FREEZE_TIME_REMAINING_"), L"1.500");
    EXPECT_EQ(Var(L"_HINTS_REMAINING_"), L"0");
    EXPECT_EQ(Var(L"_SCORE_EXIT_BUTTON_"), L"true");
}

// ---- Awards ----------------------------------------------------------------

TEST_F(UpgradeShopTest, EarnedAwardsAreReportedOnceInTableOrder) {
    RecordingGameServices services;
    script->GameAPI = &services;
    // Set in another order than the table's, so the order of the reports below has to come from
    // the table.
    script->awards[MinGameScript::kAwardEarn100000000] = 1;
    script->awards[MinGameScript::kAwardYoureSpecial] = 1;
    script->awards[MinGameScript::kAwardBigMoney] = 1;
    // Already at 2, so it must be missing from the reports while the three awards at 1 are sent.
    script->awards[MinGameScript::kAwardCoinPurse] = 2;  // reported before
    script->ReportAwards();
    EXPECT_EQ(services.ids, (std::vector<std::string>{"awardyourespecial", "awardbigmoney", "awardearn100000000"}));
    // The first call moved the three awards to 2, so this one finds nothing to send.
    script->ReportAwards();
    EXPECT_EQ(services.ids.size(), 3u);
    for (int award : {MinGameScript::kAwardEarn100000000, MinGameScript::kAwardYoureSpecial,
                      MinGameScript::kAwardBigMoney, MinGameScript::kAwardCoinPurse})
        EXPECT_EQ(script->awards[size_t(award)], 2);
    EXPECT_EQ(script->awards[MinGameScript::kAwardOnTrack], 0);

    // Cleared, they can be earned and reported again.
    script->ClearAwards();
    // Clearing takes reported awards back to 0 as well; otherwise the one set next could not be
    // told from an old report.
    for (int award : script->awards) EXPECT_EQ(award, 0);
    script->awards[MinGameScript::kAwardBigMoney] = 1;
    script->ReportAwards();
    EXPECT_EQ(services.ids.back(), "awardbigmoney");
    EXPECT_EQ(services.ids.size(), 4u);
}

TEST_F(UpgradeShopTest, EveryAwardHasItsLowerCaseId) {
    RecordingGameServices services;
    script->GameAPI = &services;
    std::fill(script->awards.begin(), script->awards.end(), 1);
    script->ReportAwards();
    // An assertion that stops the test, because the loop below indexes the ids up to the award
    // count.
    ASSERT_EQ(services.ids.size(), size_t(MinGameScript::kAwardCount));
    for (int i = 0; i < MinGameScript::kAwardCount; ++i) {
        std::string expected = "award";
        // The id is "award" followed by the table's name in lower case, one character at a time up
        // to the terminating null. A new name has to survive the cast to char.
        for (const wchar_t* c = MinGameScript::kAwardNames[i]; *c; ++c) expected += char(std::tolower(int(*c)));
        EXPECT_EQ(services.ids[size_t(i)], expected);
    }
}

TEST_F(UpgradeShopTest, WithoutTheLibraryAwardsStayEarned) {
    // No game services are set, so the report has nowhere to go. The award stays at 1 and not 2,
    // which lets a later report still send it.
    script->awards[MinGameScript::kAwardLooseChange] = 1;
    script->ReportAwards();
    EXPECT_EQ(script->awards[MinGameScript::kAwardLooseChange], 1);
}

// A level below zero (only a damaged file could hold one) never indexes
// before the price list: it counts as no level bought.
TEST_F(UpgradeShopTest, ALevelBelowZeroBuysTheFirstLevel) {
    Costs("<hints level1='5' level2='10'/>");
    script->hintsLevel = -3;
    script->BuildUpgradeShop();
    script->jewels = 100;
    script->ClickShopTallyBlock(State::kUpgradeShop, ClickId::kBuyHints);
    // The purchase leads to level 1 and not to -2: the level counts as 0 before it is raised. The
    // first entry is paid, 100 - 5 = 95, and the second becomes the next price.
    EXPECT_EQ(script->hintsLevel, 1);
    EXPECT_EQ(script->jewels, 95);
    EXPECT_EQ(U(0).price, 10);
}

}  // namespace
