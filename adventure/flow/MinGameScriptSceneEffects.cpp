// The living parts of the search scene, run once per frame: the scripted
// animations of the scene's objects (their delay cues), the tutorial tips
// in turn, the glitter over the adventure target, the dragonfly that now
// and then flies over a hidden coin, the jewel sense near the pointer and
// the jewel board's free-gold sparkles.  Times are milliseconds of the
// parent's clock.  Main thread only.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/GameScalers.h"
#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/MoveTo.h"
#include "scene/ResAnim.h"
#include "shell/ApplicationWin32.h"
#include "shell/DebugStream.h"
#include "shell/Random.h"

namespace {

// A random draw of a scene item gives up after this many redraws.
constexpr int kFxMaxRedraws = 100000;
// A tip that found nothing to point at, or did not fit, comes back after this.
constexpr int kFxTipRetryMs = 15000;
// hogTips' records and flags: the jewel and coin tips, "done" flags.
constexpr int kFxJewelTip = 1;
constexpr int kFxListTip = 2;
constexpr int kFxCoinTip = 3;
constexpr int kFxCoinsTipFlag = 0;
constexpr int kFxJewelTipFlag = 1;
// advTips: the target tip and its two flags.
constexpr size_t kFxTargetTip = 2;
constexpr int kFxTargetTipFlag = 1;
constexpr int kFxSparkleTipFlag = 2;
constexpr int kFxGlitterPriority = 14500;
constexpr int kFxDragonflyPeriodMs = 30000;
constexpr int kFxDragonflyFlightMs = 3800;
constexpr int kFxDragonflyReach = 1000;
const ts::Point kFxNoTarget(-666, -666);
constexpr int kFxSenseReach = 75;
constexpr int kFxSenseFar = 2000;
constexpr int kFxSparklePriority = 6000;
constexpr int kFxSparkleMs = 1350;
constexpr int kFxSparkleGapMs = 15;
// The board's sparkles: offsets drawn in 0..80 whose sum lies in 30..130,
// then moved back by 40.
constexpr int kFxBoardDrawMax = 80;
constexpr int kFxBoardSumMin = 30;
constexpr int kFxBoardSumMax = 130;
constexpr int kFxBoardShift = 40;
constexpr int kFxBoardMaxDraws = 10000;

int FxCels(const Actor* actor) {
    const ResAnim* anim = actor ? actor->GetAnim() : nullptr;
    return anim ? anim->GetCels() : 0;
}

// Carries out one animation command of a scene object; a "DELAY" queues a
// new cue, an unknown word starts nothing.
void FxStartCommand(MinGameScript& script, HOGItem& item, int itemIndex, const ItemAnimRecord& command) {
    const int duration = command.speed * FxCels(&item);
    wchar_t stop[48];
    std::swprintf(stop, sizeof stop / sizeof stop[0], L"%d:%d", item.GetCel(), command.frame);
    int cycleType = 0;
    std::wstring frames;
    if (command.type == L"FORWARD") {
        cycleType = 1;
    } else if (command.type == L"BACKWARD") {
        cycleType = 2;
    } else if (command.type == L"FORWARD_STOP") {
        cycleType = 1;
        frames = stop;
    } else if (command.type == L"BACKWARD_STOP") {
        cycleType = 2;
        frames = stop;
    } else if (command.type == L"DELAY") {
        script.animCueDelays.push_back(MinGameScript::AnimCueDelay{command.time, itemIndex, 0});
        return;
    } else {
        return;
    }
    item.AddModifier(new FrzAnimCycler(duration, cycleType, command.loops, itemIndex, &script, frames),
                     static_cast<TimeShift*>(nullptr));
}

// A random scene item that passes the test, drawn until one does, at most
// kFxMaxRedraws redraws; the number of redraws goes to the log.  An empty
// list has nothing to draw from.
template <class Test>
HOGItem* FxDrawItem(const std::vector<std::unique_ptr<HOGItem>>& items, Test test) {
    int redraws = 0;
    HOGItem* chosen = nullptr;
    if (!items.empty()) {
        const int last = int(std::min<size_t>(items.size(), size_t(1) << 30)) - 1;
        while (redraws <= kFxMaxRedraws) {
            HOGItem* candidate = items[size_t(ts::RandomRange(0, last))].get();
            if (candidate && test(*candidate)) {
                chosen = candidate;
                break;
            }
            ++redraws;
        }
    }
    ts::DebugStream() << L"stopsInfiniteLoopsInt: " << redraws;
    return chosen;
}

}  // namespace

void MinGameScript::UpdateSearchSceneEffects(int now) {
    const int state = GetState();
    if (state != State::kSearchScene && state != State::kBoardPlay) return;
    const int elapsed = now - lastFrameTime;
    if (state == State::kSearchScene) UpdateAnimCues(elapsed);
    // The scene's frame rules run only while the scene is neither lost nor
    // paused; its running rules only while no sequence plays.
    const bool running = !loseShown && !pausedByDeactivation && !logoAnimating;
    if (running && state == State::kBoardPlay && boardHintBusy) UpdateBoardSparkles(now);
    const bool sequence = inventoryScrolling || pieceFromAdvItem || pieceStep > 0 || advFoundStep > 0;
    if (running && !sequence) {
        if (state == State::kSearchScene) UpdateTutorialTips(elapsed);
        if (state == State::kSearchScene) UpdateSpotlightTip(elapsed);
        UpdateAdventureGlitter(now, elapsed);
        UpdateDragonfly(elapsed);
    }
    if (state == State::kSearchScene) UpdateJewelSense(now);
}

void MinGameScript::UpdateAnimCues(int elapsed) {
    // A cue that reached 0 fires in a later frame; cues appended by a fired
    // "DELAY" are visited in the same pass.
    for (size_t i = 0; i < animCueDelays.size();) {
        AnimCueDelay& cue = animCueDelays[i];
        if (cue.delay > 0) {
            cue.delay = std::max(cue.delay - elapsed, 0);
            ++i;
            continue;
        }
        if (cue.delay < 0) {
            ++i;
            continue;
        }
        const int index = cue.itemIndex;
        animCueDelays.erase(animCueDelays.begin() + long(i));
        HOGItem* item =
            index >= 0 && size_t(index) < sceneItems.size() ? sceneItems[size_t(index)].get() : nullptr;
        // A cue on an object without commands (or gone) has nothing to play.
        if (!item || item->anims.empty()) continue;
        item->animIndex = int((size_t(std::max(item->animIndex, 0)) + 1) % item->anims.size());
        item->StopModifiers();
        if (const ItemAnimRecord* command = item->anims[size_t(item->animIndex)])
            FxStartCommand(*this, *item, index, *command);
    }
}

void MinGameScript::UpdateTutorialTips(int elapsed) {
    if (tutorialTipBusy || tipSuppressed || !toolTipsEnabled || levelComplete || !hogTips) return;
    std::vector<ToolTipRecord>& tips = hogTips->tips;
    int& tipIndex = hogTips->index;
    if (tipIndex < 0 || size_t(tipIndex) >= tips.size()) return;
    if (!tips[size_t(tipIndex)].delayed) {
        tipIndex += 1;
        return;
    }
    if ((tipIndex == kFxJewelTip && hogTips->flags[kFxJewelTipFlag]) ||
        (tipIndex == kFxCoinTip && hogTips->flags[kFxCoinsTipFlag])) {
        tipIndex += 1;
        if (size_t(tipIndex) >= tips.size()) return;
    }
    ToolTipRecord& tip = tips[size_t(tipIndex)];
    tip.delayLeft -= elapsed;
    if (tip.delayLeft > 0) return;
    tipVisible = true;
    tip.delayLeft = 0;

    HOGItem* item = nullptr;
    switch (tipIndex) {
    case 0:
        item = FxDrawItem(sceneItems, [](const HOGItem& i) {
            return i.toFind && !i.isCoin && !i.isJewel && !i.collected;
        });
        break;
    case kFxJewelTip:
        item = FxDrawItem(sceneItems, [](const HOGItem& i) { return i.toFind && i.isJewel && !i.found; });
        if (item) hogTips->flags[kFxJewelTipFlag] = true;
        break;
    case kFxListTip:
        LayoutToolTip(tip);
        ShowToolTip(true, true, true, true, true, true);
        tipIndex += 1;
        return;
    case kFxCoinTip:
        item = FxDrawItem(sceneItems, [](const HOGItem& i) { return i.toFind && i.isCoin && !i.found; });
        if (item) hogTips->flags[kFxCoinsTipFlag] = true;
        break;
    default:
        tipIndex += 1;
        return;
    }
    if (!item) {
        tipVisible = false;
        tip.delayLeft = kFxTipRetryMs;
        return;
    }
    tipItem.Set(item);
    tutorialTipShown = true;
    LayoutToolTip(tip);
    const ts::Point at = item->GetPosition();
    if (!FitToolTip(ts::Point(at.x + item->GetWidth() / 2, at.y + item->GetHeight() / 2))) {
        tutorialTipShown = false;
        tipVisible = false;
        tutorialTipBusy = false;
        for (Actor* part : ToolTipWidgets())
            if (part) part->SetVisible(false);
        tip.delayLeft = kFxTipRetryMs;
        return;
    }
    ShowToolTip(true, true, true, true, true, true);
    tipIndex += 1;
}

void MinGameScript::UpdateSpotlightTip(int elapsed) {
    // A scene lit only around the pointer looks, on arrival, like a fade
    // that never ended: its tip says what the light is, once a game.
    if (!flashlightActive || !spotlightTip || spotlightTip->shown || !toolTipsEnabled) return;
    if (tutorialTipBusy || tipSuppressed || levelComplete || levelCompleteShown) return;
    spotlightTip->delayLeft -= std::max(elapsed, 0);
    if (spotlightTip->delayLeft > 0) return;
    spotlightTip->delayLeft = 0;
    spotlightTip->shown = true;
    tipVisible = true;
    LayoutToolTip(*spotlightTip);
    // It tells of the whole scene, so it points at nothing.
    if (toolTipPart2) toolTipPart2->SetVisible(false);
    ShowToolTip(true, false, true, true, true, true);
}

void MinGameScript::UpdateAdventureGlitter(int now, int elapsed) {
    if (!advTargetActive || advItemFinished || sceneInputLocked) return;
    if (advTips && !advTips->flags[kFxSparkleTipFlag] && toolTipsEnabled) {
        if (advGlitterTipDelay > 0) advGlitterTipDelay -= elapsed;
        if (advGlitterTipDelay <= 0) {
            advTips->flags[kFxTargetTipFlag] = true;
            glitterTipShown = true;
            advTips->flags[kFxSparkleTipFlag] = true;
            if (advTips->tips.size() > kFxTargetTip) {
                LayoutToolTip(advTips->tips[kFxTargetTip]);
                FitToolTip(advGlitterPoint);
                ShowToolTip(true, true, true, true, true, true);
            }
        }
    }

    if (advGlitterPauseLeft > 0) {
        advGlitterPauseLeft -= elapsed;
        return;
    }
    // An interval below 1 ms from the settings counts as 1 ms.
    const int tick = now / std::max(advItemSpawnDelay, 1);
    if (tick == advGlitterTick) return;
    advGlitterCount -= 1;
    if (advGlitterCount < 0 && !glitterTipShown) {
        advGlitterCount = advItemNumParticles;
        advGlitterPauseLeft = advItemDelayTime;
        return;
    }
    advGlitterTick = tick;
    Actor* particle = AddEffectActor(L"coin_particle", kFxGlitterPriority, advGlitterPoint);
    if (!particle) return;
    const int spread = ts::RandomRange(advItemRandMinDistance, advItemRandMaxDistance);
    particle->AddModifier(new MyFader(advItemFadeTime, this, 1), L"decelerate");
    const int a = ts::RandomRange(-spread, spread);
    const int b = ts::RandomRange(-spread, spread);
    particle->AddModifier(
        new MoveTo(advItemParticleFlyTime, std::wstring(), ts::Point(advGlitterPoint.x + a, advGlitterPoint.y + b)),
        L"decelerate");
}

void MinGameScript::UpdateDragonfly(int elapsed) {
    if (tipVisible || levelComplete || levelCompleteShown || dragonflyLevel <= 0) return;
    dragonflyTimer -= elapsed;
    if (dragonflyTimer > 0) return;
    dragonflyTimer = kFxDragonflyPeriodMs;
    if (ts::RandomRange(0, 3) != 0) return;

    dragonflyTarget = kFxNoTarget;
    int w = 0;
    int h = 0;
    const auto hiddenCoin = [](const HOGItem& i) { return i.toFind && i.isCoin && !i.found; };
    const bool anyCoin = std::any_of(sceneItems.begin(), sceneItems.end(),
                                     [&](const std::unique_ptr<HOGItem>& i) { return i && hiddenCoin(*i); });
    if (anyCoin) {
        if (HOGItem* coin = FxDrawItem(sceneItems, hiddenCoin)) {
            dragonflyTarget = coin->GetPosition();
            w = coin->GetWidth();
            h = coin->GetHeight();
        }
    }
    if (dragonflyTarget == kFxNoTarget) {
        ts::DebugStream() << L"No Coins for Dragon Fly :(";
        return;
    }
    ts::DebugStream() << L"Dragon Fly!";
    SendGameSound("Dragonfly_Flying");
    Actor* fly = dragonfly.get();
    if (!fly) return;
    if (sceneNode && fly->GetParent() != sceneNode.get()) sceneNode->AddChild(fly);
    const int x = dragonflyTarget.x;
    const int y = dragonflyTarget.y;
    const int d = fly->GetHeight();
    fly->SetPosition(ts::Point(x - kFxDragonflyReach, y + h / 2 - d / 2 - 10));
    fly->AddModifier(new MyMoveTo(kFxDragonflyFlightMs, this, ts::Point(x + kFxDragonflyReach, y + h / 2 - d / 2),
                                  ts::Point(x + w / 2, y + h / 2)),
                     static_cast<TimeShift*>(nullptr));
    fly->AddModifier(new Cycler(kFxDragonflyFlightMs, std::wstring()), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::EmitSenseSparkle(const ts::Point& at) {
    senseSparkles.push_back(std::make_unique<Sparkle>());
    Sparkle* sparkle = senseSparkles.back().get();
    if (sceneNode) sceneNode->AddChild(sparkle);
    sparkle->SetPriority(kFxSparklePriority);
    sparkle->SetAnimByName(L"jsparticle", -1, -1);
    sparkle->SetPosition(at);
    sparkle->AddModifier(new SparkleCycler(kFxSparkleMs, sparkle, this), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::UpdateJewelSense(int now) {
    if (levelComplete) return;
    const ts::Point p = ts::GetMousePos();
    senseActive = false;
    if (jewelSenseLevel > 0) {
        senseBest = kFxSenseFar;
        for (const std::unique_ptr<HOGItem>& item : sceneItems) {
            if (!item || !item->toFind || !item->isJewel || item->found) continue;
            const ts::Point at = item->GetPosition();
            if (!IsNear(at.x, at.y, p.x, p.y, kFxSenseReach, kFxSenseReach)) continue;
            senseCloser = false;
            senseDistance = std::max(std::abs(p.x - at.x), std::abs(p.y - at.y));
            if (senseDistance < senseBest) {
                senseBest = senseDistance;
                senseCloser = true;
                senseActive = true;
                sensePointer = p;
                senseItemPos = at;
            }
        }
    }
    if (!senseActive) {
        senseEmitState = 1;
        senseNextTime = 0;
        return;
    }
    if (senseEmitState == 1) {
        if (now > senseNextTime) senseEmitState = 0;
        return;
    }
    senseRangeX = std::abs(sensePointer.x - senseItemPos.x) + 1;
    senseRangeY = std::abs(sensePointer.y - senseItemPos.y) + 1;
    senseRangeX = senseRangeY = std::max(senseRangeX, senseRangeY);
    const int a = ts::RandomRange(-senseRangeX, senseRangeX);
    const int b = ts::RandomRange(-senseRangeY, senseRangeY);
    EmitSenseSparkle(ts::Point(sensePointer.x + a, sensePointer.y + b));
    senseNextTime = now + kFxSparkleGapMs;
    senseEmitState = 1;
}

void MinGameScript::UpdateBoardSparkles(int now) {
    if (senseEmitState == 1) {
        if (now > senseNextTime) senseEmitState = 0;
        return;
    }
    for (int draws = 0; draws < kFxBoardMaxDraws; ++draws) {
        const int sum = senseRangeX + senseRangeY;
        if (sum >= kFxBoardSumMin && sum <= kFxBoardSumMax) break;
        senseRangeX = ts::RandomRange(0, kFxBoardDrawMax);
        senseRangeY = ts::RandomRange(0, kFxBoardDrawMax);
    }
    senseRangeX -= kFxBoardShift;
    senseRangeY -= kFxBoardShift;
    EmitSenseSparkle(ts::Point(sensePointer.x + senseRangeX, sensePointer.y + senseRangeY));
    senseNextTime = now + kFxSparkleGapMs;
    senseEmitState = 1;
}
