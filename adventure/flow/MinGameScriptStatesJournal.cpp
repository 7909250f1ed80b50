// Entering the journal, the score tally and the upgrade shop, and the short
// states that fade to black and leave them.  The journal's opening lives in
// MinGameScriptJournalSpread.cpp, the next level and the end of the game in
// MinGameScriptEndOfGame.cpp.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/ResAnim.h"

namespace {

constexpr int kBetweenFadeMs = 600;
constexpr int kTallyScreenPriority = 1000;
constexpr int kShopScreenPriority = 100;
// The tally: its first wait in ticks and its counting ticks per sound.
constexpr int kTallyFirstPause = 120;
constexpr int kTallyTicksPerSound = 4;
// A tally line counts up in this many steps; with nothing to count the
// step is this.
constexpr int kTallyStepsPerLine = 50;
constexpr int kTallyIdleStep = 20;
// Points per hint, per second of the clock, per second of freeze time.
constexpr int64_t kPointsPerHint = 500;
constexpr int64_t kPointsPerFreezeSecond = 3;
// The score awards: above these totals.
constexpr int kAwardScore1 = 250000;
constexpr int kAwardScore2 = 700000;
constexpr int kAwardScore3 = 10000000;
// The shop's icons.
constexpr int kShopIconPriority = 6000;
constexpr int kShopIconCelMs = 67;
constexpr int kShopIconLoops = 999999;

const wchar_t* const kShowControlsNowScript = L"xml/scripts/guiScript.xml:showAllMainControlsNowScript";
const wchar_t* const kDisableButtonsScript = L"xml/scripts/guiScript.xml:disableButtons";
const wchar_t* const kMapGuiScript = L"xml/scripts/guiScript.xml:mapScreenGUI";

// Clamps a score sum into an int.
int ScoreClamp(int64_t value) {
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void BetweenHideDisable(Item* item) {
    if (!item) return;
    item->SetEnabled(false);
    item->SetVisible(false);
}

}  // namespace

int MinGameScript::TallyTimeSeconds() const {
    // A board the player left pays nothing for the time it had left.
    if (BoardSkipped()) return 0;
    const int seconds = timeLeft / 1000;
    if (timeLeft <= 0) return seconds;
    // The seconds the clock shows: its digits turn a little after each
    // whole second, so they may stand one above timeLeft / 1000.
    if (clockText1.size() == 4 && std::all_of(clockText1.begin(), clockText1.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        const int shown = ((clockText1[0] - L'0') * 10 + (clockText1[1] - L'0')) * 60 +
                          (clockText1[2] - L'0') * 10 + (clockText1[3] - L'0');
        if (shown == seconds || shown == seconds + 1) return shown;
    }
    return seconds;
}

int MinGameScript::FirstTallyStep(int searchScore, int boardScoreNow, int timeBonus) {
    const int step = searchScore / kTallyStepsPerLine;
    if (step >= 1) return step;
    const int other = boardScoreNow > 0 ? boardScoreNow : timeBonus > 0 ? timeBonus : 0;
    if (other <= 0) return kTallyIdleStep;
    return std::max(1, other / kTallyStepsPerLine);
}

namespace {

// Step 1 of the tally and the shop: they are screens of their own between
// levels, so the search scene's side panel (the inventory paper, its tabs
// and shards, the clock and its switch, the hints, the score and the
// jewels) goes with its buttons; the inventory opens at its first tab next
// time.
void HideSidePanel(MinGameScript& s) {
    s.HideGuiButtons();
    s.HideInventoryTabs();
    s.inventoryTab = 0;
}

void RunControlScripts(MinGameScript& s) {
    if (!s.sceneNode) return;
    s.sceneNode->RunScript(kShowControlsNowScript, L"");
    s.sceneNode->RunScript(kDisableButtonsScript, L"");
}

void EarnScoreAward(int& award) {
    if (award == 0) award = 1;
}

}  // namespace

void MinGameScript::StartScoreTally() {
    // 1. The controls.
    HideSidePanel(*this);
    scoreExitButtonText = L"false";
    RunControlScripts(*this);
    if (freezeButton) freezeButton->SetEnabled(false);
    BetweenHideDisable(boardSkipButton.get());

    // 2. The tally's screen.
    FadeCoverOut();
    ShowScreen(scoreScriptItem, kTallyScreenPriority, L"xml/scripts/scoreScript.xml:bootScoreScript");
    scoreScriptItem.RunScript(L"xml/scripts/scoreScript.xml:showAllMainControlsScript", L"");

    // 3. The counting's clock.
    tallyKey = GetParent() ? GetParent()->GetTime() : GetTime();
    tallyPause = kTallyFirstPause;

    // 4. to 6. The bonuses and the totals, from the raw values.  A skipped
    // board ends a level that earns no bonus of its own.
    const bool skipped = BoardSkipped();
    const int64_t hintPoints = skipped ? 0 : kPointsPerHint * hints;
    const int64_t timePoints = TallyTimeSeconds();
    const int64_t freezePoints = skipped ? 0 : kPointsPerFreezeSecond * int64_t(freezeTimeRemaining) / 1000;
    timeRemainingScore = timeLeft > 0 ? int(timePoints) : 0;
    freezeTimeRemainingScore = freezeTimeRemaining > 0 ? ScoreClamp(freezePoints) : 0;
    hintsRemainingScore = ScoreClamp(hintPoints);
    totalScore = ScoreClamp(int64_t(totalScore) + hintPoints + timePoints + freezePoints);
    totalScoreToCount = ScoreClamp(int64_t(totalScoreToCount) + searchScreenScore + hintPoints + timePoints +
                                   freezePoints + boardScore);

    // 7. Nothing is shown yet.
    for (const TallyPair& pair : TallyPairs()) *pair.shown = 0;

    // 8. The first step.
    tallyStep = FirstTallyStep(searchScreenScore, boardScore, timeRemainingScore);

    // 9. The score awards.
    if (totalScore > kAwardScore1) EarnScoreAward(awards[kAwardEarn250000]);
    if (totalScore > kAwardScore2) EarnScoreAward(awards[kAwardEarn700000]);
    if (totalScore > kAwardScore3) EarnScoreAward(awards[kAwardEarn100000000]);
    ReportAwards();

    // 10.
    tallyTicks = kTallyTicksPerSound;
    UpdateScoreDisplay();
    UpdateScoreTally();
}

void MinGameScript::OpenUpgradeShop() {
    HideSidePanel(*this);
    RunControlScripts(*this);
    FadeCoverOut();

    ShowScreen(upgradeScriptItem, kShopScreenPriority, L"xml/scripts/upgradeScript.xml:bootupgradeScript");
    BuildUpgradeShop();

    // The five icons, in upgrade order, each looping its animation.
    struct ShopIcon {
        const wchar_t* animation;
        ts::Point at;
    };
    static constexpr ShopIcon kShopIcons[kUpgradeCount] = {
        {L"hints", {209, 276}},        {L"jewel_board", {209, 204}}, {L"jewel_sense", {209, 420}},
        {L"dragonfly", {209, 348}},    {L"freeze", {209, 132}},
    };
    for (int k = 0; k < kUpgradeCount; ++k) {
        std::unique_ptr<Actor>& icon = upgradeIcons[size_t(k)];
        if (icon) {
            if (Item* parent = icon->GetParent()) parent->RemoveChild(icon.get());
            icon->StopModifiers();
        }
        icon = std::make_unique<Actor>();
        if (sceneNode) sceneNode->AddChild(icon.get());
        icon->SetAnimByName(kShopIcons[k].animation, -1, -1);
        icon->SetPosition(kShopIcons[k].at);
        icon->SetPriority(kShopIconPriority);
        const int cels = icon->GetAnim() ? icon->GetAnim()->GetCels() : 0;
        icon->AddModifier(new Cycler(cels * kShopIconCelMs, std::wstring(), 1, kShopIconLoops, std::wstring()),
                          static_cast<TimeShift*>(nullptr));
    }

    UpdatePurchaseButtons();
    if (freezeButton) freezeButton->SetEnabled(false);
}

void MinGameScript::EnterJournalTallyShopState(int state) {
    // The journal's items and the side controls that leave with it.
    auto leaveJournal = [this](bool withTabs) {
        StopAmbientSounds();
        std::vector<Item*> parts;
        for (const std::unique_ptr<Item>& item : journalOwned) parts.push_back(item.get());
        for (Item* item : {static_cast<Item*>(inventoryBack.get()), static_cast<Item*>(freezeButton.get()),
                           static_cast<Item*>(clockBack.get()), static_cast<Item*>(clockFront.get()),
                           static_cast<Item*>(clockDigit1.get()), static_cast<Item*>(clockDigit2.get()),
                           static_cast<Item*>(clockDigit3.get()), static_cast<Item*>(clockDigit4.get()),
                           static_cast<Item*>(coinIcon1.get()), static_cast<Item*>(coinIcon2.get())})
            parts.push_back(item);
        for (const std::unique_ptr<MyTextBlock>& line : searchListLines) parts.push_back(line.get());
        if (withTabs)
            for (Item* tab : {static_cast<Item*>(tabShardsButton.get()), static_cast<Item*>(tabItemsButton.get()),
                              static_cast<Item*>(tabAdventureButton.get())})
                parts.push_back(tab);
        for (Item* part : parts) BetweenHideDisable(part);
    };
    switch (state) {
    case State::kJournal:
        OpenJournalAtLevel();
        break;
    case State::kJournalToMap:
        FadeCoverIn();
        SetState(State::kJournalToMapTeardown, kBetweenFadeMs);
        break;
    case State::kJournalToMapTeardown:
        leaveJournal(false);
        SetState(State::kLeaveJournalForMap, 0);
        break;
    case State::kJournalToMainMenu:
        leaveJournal(true);
        SetState(State::kMainMenuFromJournal, kBetweenFadeMs);
        break;
    case State::kScoreTally:
        StartScoreTally();
        break;
    case State::kLeaveTally:
        FadeCoverIn();
        SetState(State::kAfterTally, kBetweenFadeMs);
        break;
    case State::kAfterTally:
        GoOnAfterTally();
        break;
    case State::kUpgradeShop:
        OpenUpgradeShop();
        break;
    case State::kLeaveShop:
        GoOnAfterShop();
        break;
    default:
        break;
    }
}
