// The score tally's values and the upgrade shop: the tally's script
// variables, the finished count, the shop's price lists and text blocks, its
// texts and purchase switches, and the purchases with their jewel flight and
// awards.  The screens' layouts are the scripts' ("scoreScript.xml",
// "upgradeScript.xml"); these feed them.  Main thread.
#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/XmlWalk.h"
#include "adventure/SaveChecks.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ResourceManager.h"

namespace {

constexpr const wchar_t* kShopScript = L"xml/scripts/upgradeScript.xml";
constexpr const wchar_t* kShopButtonsScript = L"xml/scripts/upgradeScript.xml:updatePurchaseButtonsScript";
constexpr const wchar_t* kTallyScript = L"xml/scripts/scoreScript.xml:updateScore";
// An upgrade has at most this many levels; attributes past it are ignored.
constexpr int kMaxUpgradeLevels = savecheck::kMaxUpgradeLevel;
constexpr int kShopTextPriority = 6000;
// The shop's texts stand on its parchment panel: ink, whole, as every text
// on parchment.  Their fonts are the shadowed ones; the shadow is drawn in
// the panel's own parchment, so the glyphs keep their edge and no dark rim
// smears them (a half-transparent brown inside a black rim read at about
// 2.3 against the panel).
const ts::Color kShopTextColor(43, 42, 51, 255);
const ts::Color kShopShadowColor(232, 216, 176, 255);
const ts::Color kShopActorColor(0, 0, 0, 255);

struct ShopRow {
    const wchar_t* costElement;   // child of "upgradeCosts"
    const wchar_t* purchaseVariable;
    ts::Point levelTextAt;
    ts::Point priceTextAt;
    ts::Point jewelStart;         // where a bought level's jewel flies from
    int masterAward;
};

// In UpgradeIndex order: hints, jewel board, jewel sense, dragonfly, freeze time.
// On the screen the rows stand kShopRowPitch apart, top to bottom: freeze
// time, jewel board, hints, dragonfly, jewel sense (upgradeScript.xml places
// each row's name, line and button on the same rows).
const ShopRow kShopRows[MinGameScript::kUpgradeCount] = {
    {L"hints", L"_UPGRADE_HINTS_PURCHASE_", {385, 275}, {355, 314}, {683, 298},
     MinGameScript::kAwardMasterOfIntuition},
    {L"jewelboard", L"_UPGRADE_JEWEL_BOARD_PURCHASE_", {385, 203}, {355, 242}, {683, 226},
     MinGameScript::kAwardMasterOfTheJewelBoard},
    {L"jewelsense", L"_UPGRADE_JEWEL_SENSE_PURCHASE_", {385, 419}, {355, 458}, {683, 442},
     MinGameScript::kAwardMasterOfJewelSense},
    {L"dragonfly", L"_UPGRADE_DRAGONFLY_PURCHASE_", {385, 347}, {355, 386}, {683, 370},
     MinGameScript::kAwardMasterOfTheDragonfly},
    {L"freezetime", L"_UPGRADE_FREEZE_TIME_PURCHASE_", {385, 131}, {355, 170}, {683, 154},
     MinGameScript::kAwardMasterOfTime},
};

const ts::Point kJewelCounterAim(110, 435);
constexpr int kJewelFlightMs = 1200;
constexpr int kJewelFlightPriority = 39000;
constexpr int kLeaveFadeMs = 600;

void SetTallyVariable(const wchar_t* name, const std::wstring& value) {
    if (gResourceManager) gResourceManager->SetString(name, value);
}

std::unique_ptr<TextBlock> MakeShopText(const wchar_t* font, const ts::Point& box, const std::wstring& text,
                                        const ts::Point& at) {
    auto block = std::make_unique<TextBlock>();
    block->SetFontByName(font);
    // The text colour draws, its alpha scaled by the actor colour's alpha;
    // the shadowed font's outline lies around it in the shadow colour.
    // (Drawing the actor colour, black, over a black outline made blobs.)
    ts::Color ink = kShopTextColor;
    ink.a = uint8_t(int(kShopTextColor.a) * kShopActorColor.a / 255);
    block->SetColor(ink);
    block->SetOutlineColor(kShopShadowColor);
    block->SetAlign(2);
    block->SetSize(box);
    block->SetText(text);
    block->SetPriority(kShopTextPriority);
    block->SetPosition(at);
    return block;
}

void SetShopText(TextBlock* block, const std::wstring& text) {
    if (block) block->SetText(text);
}

}  // namespace

// ---- The score tally -------------------------------------------------------

void MinGameScript::UpdateScoreTally() {
    SetTallyVariable(L"_SEARCH_SCREEN_SCORE_", FormatNumber(searchScreenTally));
    SetTallyVariable(L"_JEWEL_BOARD_SCORE_", FormatNumber(jewelBoardTally));
    SetTallyVariable(L"_SCROLLING_SCREEN_SCORE_", FormatNumber(scrollingScreenTally));
    SetTallyVariable(L"_TIME_REMAINING_SCORE_", FormatNumber(timeRemainingTally));
    SetTallyVariable(L"_FREEZE_TIME_REMAINING_", FormatNumber(freezeTimeRemainingTally));
    SetTallyVariable(L"_HINTS_REMAINING_", FormatNumber(hintsRemainingTally));
    SetTallyVariable(L"_TOTAL_SCORE_", FormatNumber(totalTally));
    SetTallyVariable(L"_SCORE_EXIT_BUTTON_", scoreExitButtonText);
    // The title: the level complete, or its board skipped.
    SetTallyVariable(L"_SCORE_LEVEL_COMPLETE_", BoardSkipped() ? L"false" : L"true");
    SetTallyVariable(L"_SCORE_BOARD_SKIPPED_", BoardSkipped() ? L"true" : L"false");
    scoreScriptItem.RunScript(kTallyScript, L"");
    // The bonuses join the score beside the tally as they are counted: the
    // side panel leaves out the time, freeze and hint points still to count
    // (already in totalScore), and shows the total once the count is done.
    if (scoreDisplay) {
        const int64_t still = int64_t(timeRemainingScore) + freezeTimeRemainingScore + hintsRemainingScore;
        const int64_t shown = std::clamp<int64_t>(int64_t(totalScore) - still, INT32_MIN, INT32_MAX);
        scoreDisplay->SetAlign(2);
        scoreDisplay->SetText(FormatNumber(int(shown)));
    }
}

void MinGameScript::FinishScoreTally() {
    for (const TallyPair& pair : TallyPairs()) {
        *pair.shown += *pair.remaining;
        *pair.remaining = 0;
    }
    UpdateScoreTally();
    SetState(State::kLeaveTally, 0);
}

// ---- The upgrade shop ------------------------------------------------------

int& MinGameScript::UpgradeLevel(int upgrade) {
    switch (upgrade) {
    case kJewelBoardUpgrade: return jewelBoardLevel;
    case kJewelSenseUpgrade: return jewelSenseLevel;
    case kDragonflyUpgrade: return dragonflyLevel;
    case kFreezeTimeUpgrade: return freezeTimeLevel;
    default: return hintsLevel;
    }
}

bool MinGameScript::ReadUpgradePriceLists(std::array<std::vector<int>, kUpgradeCount>& lists) {
    for (std::vector<int>& list : lists) list.clear();
    XmlData* document = gResourceManager ? gResourceManager->GetXml(kShopScript) : nullptr;
    if (!document || !document->IsValid()) return false;
    ForEachChildElement(*document, [&lists](const std::wstring& blockName, XmlData& block) {
        if (blockName != L"upgradeCosts") return;
        ForEachChildElement(block, [&lists](const std::wstring& name, XmlData& e) {
            for (int k = 0; k < kUpgradeCount; ++k) {
                if (name != kShopRows[k].costElement) continue;
                std::vector<int>& list = lists[size_t(k)];
                for (int level = 1; level <= kMaxUpgradeLevels; ++level) {
                    wchar_t attribute[16];
                    std::swprintf(attribute, std::size(attribute), L"level%d", level);
                    const int price = IntAttribute(e, attribute, -1);
                    if (price <= 0) break;
                    list.push_back(price);
                }
            }
        });
    });
    return true;
}

std::array<int, MinGameScript::kUpgradeCount> MinGameScript::UpgradeTopLevels() {
    std::array<std::vector<int>, kUpgradeCount> lists;
    std::array<int, kUpgradeCount> tops;
    const bool known = ReadUpgradePriceLists(lists);
    for (int k = 0; k < kUpgradeCount; ++k)
        tops[size_t(k)] = known ? int(lists[size_t(k)].size()) : savecheck::kMaxUpgradeLevel;
    return tops;
}

void MinGameScript::BuildUpgradeShop() {
    std::array<std::vector<int>, kUpgradeCount> lists;
    ReadUpgradePriceLists(lists);
    for (int k = 0; k < kUpgradeCount; ++k) upgrades[size_t(k)].priceList = std::move(lists[size_t(k)]);

    for (int k = 0; k < kUpgradeCount; ++k) {
        Upgrade& upgrade = upgrades[size_t(k)];
        const int level = UpgradeLevel(k);
        upgrade.maxLevel = int(upgrade.priceList.size());
        upgrade.price = level >= 0 && level < upgrade.maxLevel ? upgrade.priceList[size_t(level)] : 0;
    }

    // A visit builds new blocks: the previous visit's go first (deleting a
    // block takes it out of its parent).
    for (Upgrade& upgrade : upgrades) {
        upgrade.levelText = nullptr;
        upgrade.priceText = nullptr;
        upgrade.shopItemA.reset();
        upgrade.shopItemB.reset();
    }
    for (int k = 0; k < kUpgradeCount; ++k) {
        Upgrade& upgrade = upgrades[size_t(k)];
        wchar_t text[32];
        std::swprintf(text, std::size(text), L"%d/%d", UpgradeLevel(k), upgrade.maxLevel);
        auto block = MakeShopText(L"WayfarerFontWShadow", ts::Point(240, 50), text, kShopRows[k].levelTextAt);
        upgrade.levelText = block.get();
        if (sceneNode) sceneNode->AddChild(block.get());
        upgrade.shopItemA = std::move(block);
    }
    for (int k = 0; k < kUpgradeCount; ++k) {
        Upgrade& upgrade = upgrades[size_t(k)];
        auto block = MakeShopText(L"fntBankGbtm14UG", ts::Point(300, 20), std::to_wstring(upgrade.price),
                                  kShopRows[k].priceTextAt);
        upgrade.priceText = block.get();
        if (sceneNode) sceneNode->AddChild(block.get());
        upgrade.shopItemB = std::move(block);
    }
}

void MinGameScript::UpdatePurchaseButtons() {
    // The shop shows no side panel, so no hint row: the next screen that
    // shows the panel lays the row out for the hints bought here.
    for (int k = 0; k < kUpgradeCount; ++k) {
        const Upgrade& upgrade = upgrades[size_t(k)];
        if (upgrade.price <= 0) {
            // At the top the level text keeps what it showed.
            SetShopText(upgrade.priceText, guiString12);
            continue;
        }
        const int level = UpgradeLevel(k);
        std::wstring text;
        switch (k) {
        case kHintsUpgrade: text = upgradeText1 + std::to_wstring(level + 1) + upgradeText2; break;
        case kJewelBoardUpgrade: text = upgradeText3 + std::to_wstring((level + 1) * 5) + upgradeText4; break;
        case kJewelSenseUpgrade: text = upgradeText5; break;
        case kDragonflyUpgrade: text = upgradeText6; break;
        default: text = upgradeText7 + std::to_wstring(level + 1) + (level + 1 == 1 ? upgradeText9 : upgradeText8);
        }
        SetShopText(upgrade.levelText, text);
        SetShopText(upgrade.priceText, upgradeText10 + std::to_wstring(upgrade.price) + upgradeText11);
    }

    for (int k = 0; k < kUpgradeCount; ++k) {
        const Upgrade& upgrade = upgrades[size_t(k)];
        const bool available = UpgradeLevel(k) < upgrade.maxLevel && jewels >= upgrade.price;
        SetTallyVariable(kShopRows[k].purchaseVariable, available ? L"true" : L"false");
    }
    // The jewels there are to spend, under the shop's heading.
    SetTallyVariable(L"_UPGRADE_JEWELS_", std::to_wstring(jewels));
    upgradeScriptItem.RunScript(kShopButtonsScript, L"");
    // Awards a purchase earned are reported at once.
    ReportAwards();
}

void MinGameScript::BuyUpgrade(int upgradeIndex) {
    if (upgradeIndex < 0 || upgradeIndex >= kUpgradeCount) return;
    Upgrade& upgrade = upgrades[size_t(upgradeIndex)];
    int& level = UpgradeLevel(upgradeIndex);
    const bool isHints = upgradeIndex == kHintsUpgrade;
    // The price list is indexed by the level: a level below its start (only
    // a damaged file could give one) counts as none bought.
    if (level < 0) {
        level = 0;
        upgrade.price = upgrade.priceList.empty() ? 0 : upgrade.priceList[0];
    }
    upgrade.maxLevel = std::min(upgrade.maxLevel, int(upgrade.priceList.size()));

    if (level >= upgrade.maxLevel) {
        level = upgrade.maxLevel;
        if (isHints) {
            hintCapacity = upgrade.maxLevel;
            hints = std::max(0, upgrade.maxLevel - 1);
        }
        UpdatePurchaseButtons();
        return;
    }
    if (jewels < upgrade.price) {
        SendGameSound("Not_enough_jewels");
        UpdatePurchaseButtons();
        return;
    }

    if (awards[kAwardWindowShopper] == 0) awards[kAwardWindowShopper] = 1;
    jewels -= upgrade.price;
    level += 1;
    if (isHints) {
        hintCapacity = level;
        hints = std::max(0, level - 1);
    }
    const bool reachedTop = level >= upgrade.maxLevel;
    if (reachedTop) {
        int& master = awards[size_t(kShopRows[upgradeIndex].masterAward)];
        if (master == 0) master = 1;
    }
    SendGameSound("Buy_power_up");
    SendGameSound("Spending_jewels");
    upgrade.price = reachedTop || level >= int(upgrade.priceList.size()) ? -1 : upgrade.priceList[size_t(level)];

    Actor* jewel = AddEffectActor(L"jewel_particle", kJewelFlightPriority, kShopRows[upgradeIndex].jewelStart);
    jewel->AddModifier(new MyUpgradeJewelMoveTo(kJewelFlightMs, this, kJewelCounterAim, kJewelCounterAim),
                       static_cast<TimeShift*>(nullptr));
    SendGameSound("Fly_to");

    // Every upgrade at its top level, whichever visit topped it: a fresh shop
    // gives a topped upgrade the price 0, not -1, so the levels are compared.
    if (reachedTop && awards[kAwardMasterPurchaser] == 0) {
        bool allAtTop = true;
        for (int k = 0; k < kUpgradeCount; ++k)
            allAtTop = allAtTop && UpgradeLevel(k) >= upgrades[size_t(k)].maxLevel;
        if (allAtTop) awards[kAwardMasterPurchaser] = 1;
    }
    UpdatePurchaseButtons();
    SaveAfterPurchase();
}

void MinGameScript::LeaveUpgradeShop() {
    if (blackOverlay) {
        blackOverlay->SetVisible(true);
        blackOverlay->SetAlpha(0);
        blackOverlay->AddModifier(new Fader(kLeaveFadeMs, std::wstring(), 255, 1, 1),
                                  static_cast<TimeShift*>(nullptr));
    }
    SetState(State::kLeaveShop, kLeaveFadeMs);
}
