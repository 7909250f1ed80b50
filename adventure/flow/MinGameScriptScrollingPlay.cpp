// The scrolling search scene's frame (State::kScrollingScreen): the clock and
// its ticking, the characters' voice lines, running out into the result
// dialog, and the timed copies of the layers' objects that enter from the
// right.  While a ride runs the HUD's clock shows the ride's own time, the
// time that runs out; the level's clock comes back when the ride ends.
#include <climits>

#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/PlayTime.h"
#include "adventure/flow/RideClock.h"
#include "scene/MoveTo.h"
#include "shell/TextUtils.h"

namespace {

// The whole seconds from which the scrolling clock ticks.
constexpr int kScrollingTickFromSeconds = 15;

bool IsInPlay(const SSSItem* item) {
    return item && !item->flags[SSSItem::kFoundFlag] && !item->flags[SSSItem::kCollectedFlag];
}

// A copy of a layer's first item, taking its values and its look.
std::unique_ptr<SSSItem> CopyScrollingItem(const SSSItem& source) {
    auto copy = std::make_unique<SSSItem>();
    copy->flags[SSSItem::kFoundFlag] = false;
    copy->flags[SSSItem::kCollectedFlag] = false;
    copy->flags[SSSItem::kInPlayFlag] = true;
    copy->flags[SSSItem::kBlockingFlag] = source.flags[SSSItem::kBlockingFlag];
    for (int i = 0; i < 3; ++i) {
        copy->texts[i] = source.texts[i];
        copy->moreTexts[i] = source.moreTexts[i];
    }
    copy->homePoint = source.homePoint;
    copy->secondPoint = source.secondPoint;
    copy->SetPriority(source.GetPriority());
    copy->SetAnimByName(copy->texts[SSSItem::kAnimNameText], -1, -1);
    copy->SetPosition(copy->homePoint);
    copy->SetIsOnIgnoresTrans(false);
    return copy;
}

}  // namespace

void MinGameScript::UpdateScrollingScene(int now) {
    if (loseShown || pausedByDeactivation || scrollingTimeLeft == -1) {
        lastFrameTime = now;
        return;
    }
    // The ride's clock counts play time, as the level's does.
    const int elapsed = playtime::OfFrame(now - lastFrameTime);
    scrollingTimeLeft -= elapsed;
    scrollingElapsed += elapsed;
    voiceClock += elapsed;

    RideClock::Show(*this);

    scrollingSecondsLeft = scrollingTimeLeft / 1000;
    if (scrollingSecondsLeft <= kScrollingTickFromSeconds && scrollingSecondsLeft != scrollingTickSecond) {
        scrollingTickSecond = scrollingSecondsLeft;
        SendGameSound("Clock_Ticking");
    }

    if (voiceClock >= voiceDue) {
        // Event names are 8-bit; the conversion takes the whole name.
        const std::string line = ts::ToNarrow(voiceLineEvent);
        SendGameSound(line.c_str());
        ScheduleVoiceLine();
    }

    if (scrollingTimeLeft <= 0) {
        SendGameSound("Stop Music");
        SendGameSound("Stop Environments");
        SendGameSound("Stop Sfx");
        SendGameSound("Lose_Sting");
        scrollingTimeLeft = 0;
        SetState(State::kScrollingResult, 0);
    } else {
        for (ScrollingLayerState* layer : scrollingLayers) {
            if (layer) SpawnScrollingCopies(*layer);
        }
    }
    lastFrameTime = now;
}

void MinGameScript::SpawnScrollingCopies(ScrollingLayerState& layer) {
    const int times = static_cast<int>(layer.spawnTimes.size());
    if (times == 0 || layer.nextSpawnIndex < 0 || layer.nextSpawnIndex >= times) return;
    if (layer.spawnTimes[size_t(layer.nextSpawnIndex)] >= scrollingElapsed) return;
    layer.nextSpawnIndex += 1;
    if (layer.nextSpawnIndex >= times) layer.nextSpawnIndex = -1;

    if (layer.spawnedCopies.size() < layer.itemPairs.size()) layer.spawnedCopies.resize(layer.itemPairs.size());
    for (size_t j = 0; j < layer.itemPairs.size(); ++j) {
        const SSSItem* first = layer.itemPairs[j].first.get();
        if (!IsInPlay(first)) continue;
        std::unique_ptr<SSSItem> copy = CopyScrollingItem(*first);
        scrollingScreenScriptItem.AddChild(copy.get());
        layer.spawnedCopies[j].push_back(std::move(copy));
    }

    for (const std::vector<std::unique_ptr<SSSItem>>& copies : layer.spawnedCopies) {
        for (const std::unique_ptr<SSSItem>& copy : copies) {
            if (!copy) continue;
            const ts::Point from = copy->GetPosition();
            const ts::Point to(from.x + layer.scrollDistance, from.y);
            copy->AddModifier(new MoveTo(layer.scrollTime, std::wstring(), to), static_cast<TimeShift*>(nullptr));
        }
    }
}
