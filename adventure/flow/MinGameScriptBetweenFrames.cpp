// The frame rules of the screens between search scenes: the world map's
// locations light up under the pointer, its press marker drops and its
// tips show once the map waits for the player's choice, the
// journal turns on by itself, and the score tally counts its amounts up
// with sound.  Times are milliseconds of the script's clock.  Main thread.
#include <algorithm>

#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"

namespace {

constexpr int kMapPressHoldMs = 200;
constexpr int kLitCel = 2;
constexpr int kChosenCel = 1;
const ts::Color kLabelLit(232, 228, 205, 255);
const ts::Color kLabelUnlit(88, 79, 38, 255);

// The tally's pause ticks after a pair is done, before the level total, and
// the pause that stops it when everything is counted.
constexpr int kTallyPairPause = 100;
constexpr int kTallyTotalPause = 2;
constexpr int kTallyDonePause = 999999;
// A bonus pair counts in about this many ticks.
constexpr int kTallyTicksPerPair = 50;
constexpr int kTallySoundEvery = 4;
constexpr int kTallyTotalPair = MinGameScript::kTallyPairCount - 1;

template <class T>
T* MapEntry(const std::vector<std::unique_ptr<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void MinGameScript::UpdateMapJournalTally(int now) {
    const int state = GetState();
    if (state >= State::kMap && state <= State::kSunstoneSequenceEnd) {
        UpdateMapTips(now - lastFrameTime);
        UpdateMapHover(now);
    }
    else if (state == State::kJournal)
        UpdateJournalTurnTimer(now);
    else if (state == State::kScoreTally)
        UpdateTallyCount(now);
}

void MinGameScript::UpdateMapHover(int now) {
    if (!promoPopupOpen) {
        const ts::Point pointer = ts::GetMousePos();
        for (size_t i = 0; i < mapSpokes.size(); ++i) {
            SpokeNode* spoke = mapSpokes[i].get();
            const MapLocItem* location = MapEntry(mapLocItems, i);
            MapItem* icon = MapEntry(mapItems, i);
            // The chosen location (its icon at cel 1) keeps its look.
            if (!spoke || !spoke->IsVisible() || !location || !location->shown || spoke->value == 0 || !icon ||
                icon->GetCel() == kChosenCel)
                continue;
            const bool lit = spoke->IsOpaqueAt(pointer) || icon->IsOpaqueAt(pointer);
            spoke->SetCel(lit ? kLitCel : 0);
            icon->SetCel(lit ? kLitCel : 0);
            if (MapShardLeft* marker = MapEntry(mapShardsLeft, i))
                marker->SetAnimByName(lit ? L"map_wrench_mo" : L"map_wrench", -1, -1);
            if (MapCluesLeftText* label = MapEntry(mapCluesLeft, i)) label->SetColor(lit ? kLabelLit : kLabelUnlit);
        }
    }
    if (mapPressed) {
        mapPressTimer += now - lastFrameTime;
        if (mapPressTimer > kMapPressHoldMs) mapPressed = false;
    }
    lastFrameTime = now;
}

// The map's tips, in file order, each once in a game (the save keeps the
// index): a tip counts its delay down while the map itself waits for a
// choice (no sequence running, no pop-up, no other tip up), then shows
// where the file places it.  A press on the map puts it away.
void MinGameScript::UpdateMapTips(int elapsed) {
    if (GetState() != State::kMap || !mapReady || skipRunningSequence || promoPopupOpen) return;
    if (!toolTipsEnabled || tutorialTipBusy || tipSuppressed || !mapTips) return;
    std::vector<ToolTipRecord>& tips = mapTips->tips;
    int& tipIndex = mapTips->index;
    if (tipIndex < 0 || size_t(tipIndex) >= tips.size()) return;
    ToolTipRecord& tip = tips[size_t(tipIndex)];
    tip.delayLeft -= std::max(elapsed, 0);
    if (tip.delayLeft > 0) return;
    tip.delayLeft = 0;
    LayoutToolTip(tip);
    ShowToolTip(true, true, true, true, true, true);
    tipIndex += 1;
}

void MinGameScript::UpdateJournalTurnTimer(int now) {
    if (journalTurnTimer < 0) return;
    journalTurnTimer -= now - lastFrameTime;
    if (journalTurnTimer <= 0) {
        journalTurnTimer = -100;
        TurnJournalPageForward();
    }
    lastFrameTime = now;
}

std::array<MinGameScript::TallyPair, MinGameScript::kTallyPairCount> MinGameScript::TallyPairs() {
    return {{{&searchScreenScore, &searchScreenTally},
             {&boardScore, &jewelBoardTally},
             {&scrollingScreenScore, &scrollingScreenTally},
             {&timeRemainingScore, &timeRemainingTally},
             {&freezeTimeRemainingScore, &freezeTimeRemainingTally},
             {&hintsRemainingScore, &hintsRemainingTally},
             {&totalScoreToCount, &totalTally}}};
}

// lastFrameTime is left alone in the tally.
void MinGameScript::UpdateTallyCount(int now) {
    if (tallyPause > 0) {
        // The first pause tick waits for the quarter second to change, the
        // following ones come once a frame.
        if (now / 250 != tallyKey) {
            tallyPause -= 1;
            tallyKey = now / 2;
        }
        return;
    }
    if (now / 2 != tallyKey) {
        tallyKey = now / 2;
        const std::array<TallyPair, kTallyPairCount> pairs = TallyPairs();
        int counting = -1;
        for (int i = 0; i < kTallyPairCount && counting < 0; ++i)
            if (*pairs[size_t(i)].remaining > 0) counting = i;
        // A tally with nothing to count (every line 0, as after a skipped
        // board that paid nothing) is done at once: its way on shows.
        if (counting < 0) scoreExitButtonText = L"true";
        if (counting >= 0) {
            int& remaining = *pairs[size_t(counting)].remaining;
            int& shown = *pairs[size_t(counting)].shown;
            if (remaining > tallyStep) {
                remaining -= tallyStep;
                shown += tallyStep;
                tallyTicks -= 1;
            } else {
                shown += remaining;
                remaining = 0;
                tallyPause = kTallyPairPause;
                tallyKey = now / 250;
                if (counting == 0) SendGameSound("Score_tally");
                int next = -1;
                for (int i = 1; i < kTallyTotalPair && next < 0; ++i)
                    if (*pairs[size_t(i)].remaining > 0) next = i;
                if (next >= 0) {
                    tallyStep = std::max(1, *pairs[size_t(next)].remaining / kTallyTicksPerPair);
                } else {
                    // A total below 50 would give a step of 0 and never end.
                    tallyStep = std::max(1, *pairs[size_t(kTallyTotalPair)].remaining / kTallyTicksPerPair);
                    tallyPause = kTallyTotalPause;
                }
                if (counting == kTallyTotalPair) {
                    scoreExitButtonText = L"true";
                    tallyStep = 1;
                    tallyPause = kTallyDonePause;
                }
                SendGameSound("Coin_earned");
            }
        }
    }
    if (tallyTicks <= 0) {
        SendGameSound("Score_tally");
        tallyTicks = kTallySoundEvery;
    }
    UpdateScoreTally();
}
