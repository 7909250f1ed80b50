// What the end of a hidden-object scene does with the scene and the level:
// the level-complete test, the scene's release, the judgement and its
// awards, the coin tooltip, the coins turned into points, and the level
// restart after a time-out.  Main thread only.
#include <algorithm>
#include <memory>

#include "adventure/app/HtmlActor.h"
#include "adventure/content/Flights.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

namespace {

constexpr int kOutcomeCoverFadeMs = 600;
// The coin flights of a won scene: at most three coins, 25 points each,
// from the coin meter's slots to the score in 1200 ms.
constexpr int kOutcomeMaxCoinFlights = 3;
constexpr int kOutcomeCoinPoints = 25;
constexpr int kOutcomeCoinFlightMs = 1200;
constexpr int kOutcomeCoinPriority = 39000;
constexpr ts::Point kOutcomeCoinStarts[kOutcomeMaxCoinFlights] = {{24, 159}, {65, 159}, {105, 159}};
constexpr ts::Point kOutcomeScorePoint{35, 460};
// The coin tooltip: tip 2 of the interface's set, its shown mark flag 2.
constexpr size_t kOutcomeCoinTipIndex = 2;
constexpr int kOutcomeCoinTipFlag = 2;
// The level restart: the shards of a level, the interface's settle count.
constexpr int kOutcomeShardsPerLevel = 6;
constexpr int kOutcomeHudSettleFrames = 15;
constexpr int kOutcomeFreezeMsPerLevel = 60000;

void OutcomeHideDisable(Item* item) {
    if (!item) return;
    item->SetVisible(false);
    item->SetEnabled(false);
}

void OutcomeDetachFrom(Item* parent, Item* item) {
    if (parent && item && item->GetParent() == parent) parent->RemoveChild(item);
}

}  // namespace

bool MinGameScript::IsLevelComplete() const {
    if (itemsLeft > 0) return false;
    if (!advItemFinished && !advTargetName.empty()) return false;
    for (const std::unique_ptr<LevelItemsRecord>& record : levelItems)
        if (record && record->hasDragonFly && !record->dragonFlyFound) return false;
    return true;
}

void MinGameScript::TearDownSearchScene() {
    Item* node = sceneNode.get();
    // 1. The dragonfly, its glow and the shard.
    if (Item* dragonflyItem = pieceSourceActor.Get()) dragonflyItem->SetVisible(false);
    OutcomeDetachFrom(node, pieceGlowActor.Get());
    OutcomeDetachFrom(node, pieceSourceActor.Get());
    OutcomeDetachFrom(node, pieceFlyActor.Get());
    HidePieceNote();
    // 2. and 3. The promotion logo and the response page.
    OutcomeHideDisable(logoItem.get());
    OutcomeHideDisable(GetHtmlActor());
    // A page hidden here is off screen: the next screens take presses again.
    SetWebPageShown(false);
    // 4. Ambient stop.
    StopAmbientSounds();
    // 5. The pointer effect.
    if (sceneEffectActive) {
        if (fogActive) {
            for (std::unique_ptr<Actor>& particle : fogParticles) {
                if (!particle) continue;
                OutcomeDetachFrom(node, particle.get());
                particle->StopModifiers();
            }
            fogParticles.clear();
        } else if (flashlightActive && flashlightOverlay) {
            OutcomeDetachFrom(node, flashlightOverlay.get());
            flashlightOverlay->StopModifiers();
            flashlightOverlay.reset();
        }
    }
    // 6. The out-of-time banner stays for the next time-out.
    if (outOfTimeText && node && outOfTimeText->IsDescendantOf(node)) node->RemoveChild(outOfTimeText.get());
    // 7. The completion banner, released by every way out of the scene (the
    // next scene's start would otherwise forget it on the screen).
    if (levelCompleteText) {
        if (Item* parent = levelCompleteText->GetParent()) parent->RemoveChild(levelCompleteText.get());
        levelCompleteText->StopModifiers();
        levelCompleteText.reset();
    }
    // 8. The interface's buttons, then the scene's transient actors.
    HideGuiButtons();
    for (std::unique_ptr<Item>& flight : flights)
        if (flight) flight->StopModifiers();
    {
        std::vector<std::unique_ptr<Item>> leaving;
        leaving.swap(flights);
    }
    // 9. Pending animation cues.
    animCueDelays.clear();
    // 10. The scene's items leave the screen; those not found are reset for
    // the next visit.  The list owns them for the whole level, so it stays.
    for (std::unique_ptr<HOGItem>& item : sceneItems) {
        if (!item) continue;
        if (!item->found) {
            item->SetScale(1.0);
            item->SetAlpha(255);
            item->collected = false;
        }
        item->StopModifiers();
        if (Item* parent = item->GetParent()) parent->RemoveChild(item.get());
    }
}

void MinGameScript::JudgeSearchScene() {
    // A hint used or a time penalty taken in the level blocks its award as
    // a scene that started with nothing to find does.
    if (levelCompleteShown) {
        if (awards[kAwardTheJourneyBegins] == 0) awards[kAwardTheJourneyBegins] = 1;
        if (awards[kAwardEagleEye] == 0 && !eagleEyeBlocked && !hintUsed) awards[kAwardEagleEye] = 1;
        if (awards[kAwardOnTarget] == 0 && !onTargetBlocked && !timePenaltyTaken) awards[kAwardOnTarget] = 1;
    }
    if (IsLevelComplete()) {
        SetState(State::kCoinToolTip, 0);
        return;
    }
    FadeCoverIn();
    SetState(State::kSceneTeardown, kOutcomeCoverFadeMs);
}

void MinGameScript::OfferCoinToolTip() {
    ToolTipSet* set = guiTips.get();
    const bool tipExists = set && set->tips.size() > kOutcomeCoinTipIndex;
    if (coins > 0 && tipExists && !set->flags[kOutcomeCoinTipFlag] && toolTipsEnabled) {
        set->flags[kOutcomeCoinTipFlag] = true;
        LayoutToolTip(set->tips[kOutcomeCoinTipIndex]);
        ShowToolTip(true, true, true, true, true, true);
        tipVisible = true;
        // The tooltip's done button (ClickId::kToolTipDone) requests
        // State::kCoinFlights.
        return;
    }
    SetState(State::kCoinFlights, 50);
}

void MinGameScript::FlySceneCoins() {
    const int c = coins;
    if (c < 1) {
        FadeCoverIn();
        SetState(State::kSceneTeardown, kOutcomeCoverFadeMs);
        return;
    }
    for (Actor* icon : {coinIcon1.get(), coinIcon2.get()})
        if (icon) icon->SetVisible(false);
    coins = 0;
    // The flight with the last-flight flag fades the cover in through the
    // script's interface item.
    if (!GetGuiItem()) SetGuiItem(blackOverlay.get());
    const int flying = std::min(c, kOutcomeMaxCoinFlights);
    for (int k = 0; k < flying; ++k) {
        auto coin = std::make_unique<Actor>();
        if (sceneNode) sceneNode->AddChild(coin.get());
        coin->SetAnimByName(L"options_sliderIndicator", -1, -1);
        coin->SetPriority(kOutcomeCoinPriority);
        coin->SetPosition(kOutcomeCoinStarts[k]);
        coin->AddModifier(new MyScoreMoveTo(kOutcomeCoinFlightMs, this, kOutcomeScorePoint, kOutcomeScorePoint,
                                            kOutcomeCoinPoints, k == 0),
                          static_cast<TimeShift*>(nullptr));
        SendGameSound("Fly_to");
        flights.push_back(std::move(coin));
    }
}

void MinGameScript::RebuildFoundAdvItemsForLevelStart() {
    // What the current level gave goes too: the rebuilt scenes offer those
    // items again.
    inventory.clear();
    const size_t before = currentLevel > 1 ? size_t(currentLevel - 1) : 0;
    const size_t levelCount = std::min(before, levels.size());
    auto listed = [this](int id) {
        return std::any_of(inventory.begin(), inventory.end(),
                           [id](const AdvItemRecord* r) { return r && r->id == id; });
    };
    for (size_t i = 0; i < levelCount; ++i) {
        if (!levels[i]) continue;
        for (const LevelRecord& entry : levels[i]->locations) {
            if (entry.advItem.empty()) continue;
            for (const std::unique_ptr<AdvItemRecord>& record : adventureItems)
                if (record && record->item == entry.advItem && !listed(record->id)) inventory.push_back(record.get());
        }
    }
    for (size_t i = 0; i < levelCount; ++i) {
        if (!levels[i]) continue;
        for (const LevelRecord& entry : levels[i]->locations) {
            auto used = std::find_if(inventory.begin(), inventory.end(), [&entry](const AdvItemRecord* r) {
                return r && r->id == entry.advTargetId;
            });
            if (used != inventory.end()) inventory.erase(used);
        }
    }
}

void MinGameScript::RestartLevel() {
    // 1. The adventure items as they stood when the level began.
    RebuildFoundAdvItemsForLevelStart();
    // 2. The current location's items built afresh.
    StopAmbientSounds();
    BuildLocationScene(false);
    // 3. What the level gave is taken back.
    jewels -= levelJewels;
    levelJewels = 0;
    coins = 0;
    totalScore -= levelScore;
    levelScore = 0;
    searchScreenScore = 0;
    boardScore = 0;
    UpdateJewelCounter();
    UpdateScoreDisplay();
    // 4. The scene's locks and the level's counters.
    sceneInputLocked = false;
    loseShown = false;
    outOfTime = false;
    shardsFound = 0;
    shardsTotal = kOutcomeShardsPerLevel;
    freezeTimeRemaining = freezeTimeLevel * kOutcomeFreezeMsPerLevel;
    freezeActive = false;
    hudReady = kOutcomeHudSettleFrames;
    // 5. The clock shows the time left.
    ShowClockTime();
    // 6. and 7.
    hints = hintCapacity - 1;
    SetState(State::kJournal, 50);
}
