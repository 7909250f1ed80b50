// The hidden-object scene's start (State::kSearchScene): the location's items,
// the dragonfly on its shard, the adventure target, the logo, the heads-up
// display and the panel's tab, the items' first animation steps and the
// scene's mist or flashlight.  The state stays current while the scene is
// played.
#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "adventure/content/GameScalers.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Cycler.h"
#include "scene/ResAnim.h"
#include "shell/DebugStream.h"
#include "shell/Random.h"

namespace {

constexpr int kHogStartLogoPriority = 14000;
// The adventure target is revealed this long after the scene opens.
constexpr int kHogStartTargetRevealMs = 5000;
// The dragonfly's wing beat over its first five cels.
constexpr int kHogStartDragonflyMs = 335;
constexpr int kHogStartDragonflyLoops = 9999999;
// The mist: 70 to 80 particles drifting through their 72 cels.
constexpr int kHogStartFogMin = 70;
constexpr int kHogStartFogMax = 80;
constexpr int kHogStartFogLastCel = 71;
constexpr int kHogStartFogCycleMs = 4824;
constexpr int kHogStartFogLoops = 999999;
constexpr int kHogStartEffectPriority = 2500;
// The flashlight's picture is placed this far up and left of the pointer.
constexpr int kHogStartFlashlightDx = 675;
constexpr int kHogStartFlashlightDy = 650;

Actor* HogStartActor(const ItemLink& link) { return dynamic_cast<Actor*>(link.Get()); }

void HogStartShow(Item* item, bool shown) {
    if (item) item->SetVisible(shown);
}

// Listed, not a coin, not a jewel, not found.
bool IsFindable(const HOGItem& item) { return item.toFind && !item.isCoin && !item.isJewel && !item.found; }

// The frame count of the item's animation (its two cell counts multiplied).
int HogStartFrameCount(const Actor& actor) {
    const ResAnim* anim = actor.GetAnim();
    return anim ? anim->GetCels() * std::max(anim->GetLoops(), 1) : 0;
}

}  // namespace

void MinGameScript::StartSceneItemAnimations() {
    for (size_t i = 0; i < sceneItems.size(); ++i) {
        HOGItem* item = sceneItems[i].get();
        if (!item || item->anims.empty()) continue;
        item->animIndex = 0;
        const ItemAnimRecord* step = item->anims.front();
        if (!step) continue;
        const int index = static_cast<int>(i);
        const int duration = step->speed * HogStartFrameCount(*item);
        int cycleType = 0;
        std::wstring frames;
        if (step->type == L"FORWARD" || step->type == L"FORWARD_STOP") cycleType = 1;
        if (step->type == L"BACKWARD" || step->type == L"BACKWARD_STOP") cycleType = 2;
        if (step->type == L"FORWARD_STOP" || step->type == L"BACKWARD_STOP") {
            wchar_t range[48];
            std::swprintf(range, sizeof range / sizeof range[0], L"%d:%d", item->GetCel(), step->frame);
            frames = range;
        }
        if (step->type == L"DELAY") {
            animCueDelays.push_back(AnimCueDelay{step->time, index, 0});
            continue;
        }
        if (cycleType == 0) continue;  // a step type this game does not know starts nothing
        item->AddModifier(new FrzAnimCycler(duration, cycleType, step->loops, index, this, frames),
                          static_cast<TimeShift*>(nullptr));
    }
}

void MinGameScript::StartSceneEffect(const std::wstring& word) {
    sceneEffectActive = fogActive = flashlightActive = false;
    // What an earlier scene left of its effect goes first.
    for (std::unique_ptr<Actor>& particle : fogParticles)
        if (particle) particle->StopModifiers();
    fogParticles.clear();
    if (word == L"mist") {
        sceneEffectActive = fogActive = true;
        const int count = ts::RandomRange(kHogStartFogMin, kHogStartFogMax);
        for (int n = 0; n < count; ++n) {
            auto particle = std::make_unique<Actor>();
            if (sceneNode) sceneNode->AddChild(particle.get());
            particle->SetAnimByName(L"fog_particle", -1, -1);
            const int y = ts::RandomRange(-100, 700);
            const int x = ts::RandomRange(-100, 900);
            particle->SetPosition(ts::Point(x, y));
            particle->SetPriority(kHogStartEffectPriority);
            const int cel = ts::RandomRange(0, kHogStartFogLastCel);
            particle->SetCel(cel);
            wchar_t frames[48];
            std::swprintf(frames, sizeof frames / sizeof frames[0], L"%d:%d,0:%d", std::max(cel, 1),
                          kHogStartFogLastCel, std::max(cel - 1, 0));
            particle->AddModifier(new Cycler(kHogStartFogCycleMs, std::wstring(), 1, kHogStartFogLoops, frames),
                                  static_cast<TimeShift*>(nullptr));
            fogParticles.push_back(std::move(particle));
        }
    } else if (word == L"flashlight") {
        sceneEffectActive = flashlightActive = true;
        flashlightOverlay = std::make_unique<Actor>();
        if (sceneNode) sceneNode->AddChild(flashlightOverlay.get());
        flashlightOverlay->SetAnimByName(L"flashlight_overlay", -1, -1);
        flashlightOverlay->SetAlpha(255);
        // The cursor stands where the mouse last was.
        const ts::Point pointer = cursor.GetPosition();
        flashlightOverlay->SetPosition(
            ts::Point(pointer.x - kHogStartFlashlightDx, pointer.y - kHogStartFlashlightDy));
        flashlightOverlay->SetPriority(kHogStartEffectPriority);
    }
}

void MinGameScript::ShowSearchSceneHud() {
    for (Item* part : {static_cast<Item*>(inventoryBack.get()), static_cast<Item*>(tabItemsButton.get()),
                       static_cast<Item*>(tabAdventureButton.get()), static_cast<Item*>(tabShardsButton.get()),
                       static_cast<Item*>(freezeButton.get()), static_cast<Item*>(scoreDisplay.get()),
                       static_cast<Item*>(jewelCounter.get()), static_cast<Item*>(clockBack.get()),
                       static_cast<Item*>(clockFront.get()), static_cast<Item*>(clockDigit1.get()),
                       static_cast<Item*>(clockDigit2.get()), static_cast<Item*>(clockDigit3.get()),
                       static_cast<Item*>(clockDigit4.get())})
        HogStartShow(part, true);
}

void MinGameScript::StartHogScene() {
    // 1. to 4. The scene's locks, the adventure item's glitter and cues.
    levelCompleteShown = false;
    levelComplete = false;
    HideInventoryTabs();
    advGlitterCount = advItemNumParticles;
    advGlitterPauseLeft = advItemDelayTime;
    animCueDelays.clear();
    SetWebPageShown(false);
    advTargetActive = false;
    // An object still on the pointer when the last scene was left without
    // a press (the cheat key that ends it) is back in the panel: the cursor
    // shows again and the first press searches the picture.
    holdingObject = false;
    HogStartShow(heldObjectActor.get(), false);
    cursor.SetVisible(true);
    cursor.SetAlpha(255);

    // 5., 6. The object the level's target needs is already in hand.
    advItemFound = std::any_of(inventory.begin(), inventory.end(),
                               [this](const AdvItemRecord* record) { return record && record->id == requiredObjectId; });
    RefreshHintButton(true);

    // 7. The dragonfly's glow, the dragonfly and its shard.
    for (Item* piece : {pieceGlowActor.Get(), pieceSourceActor.Get(), pieceFlyActor.Get()})
        if (piece && sceneNode) sceneNode->AddChild(piece);

    // 8. The logo only while the promotion runs and has not been found.
    if (Actor* logo = logoItem.get()) {
        logo->SetVisible(false);
        logo->SetEnabled(false);
        if (logoLocationId == locationId && !marketingDisabled && IsMarketingActive() && !marketingHasBeenFound &&
            IsPageLoaded()) {
            if (sceneNode) sceneNode->AddChild(logo);
            logo->SetPriority(kHogStartLogoPriority);
            logo->SetVisible(true);
            logo->SetEnabled(true);
        }
    }

    // 9., 10. The interface.
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:mapScreenGUI", L"");
    CreateSceneLabels();
    ShowSearchSceneHud();
    if (freezeButton) freezeButton->SetEnabled(freezeTimeLevel >= 1 && freezeTimeRemaining > 0);
    ShowCoinIcons();

    // sceneItems becomes the items of this location: the level's items of
    // the other locations wait in offSceneItems and come back when their
    // location is played; parked items no record lists any more (left from
    // an earlier build) are deleted.
    {
        std::unordered_set<const HOGItem*> here, elsewhere;
        std::vector<HOGItem*> hereInOrder;
        for (const std::unique_ptr<LevelItemsRecord>& record : levelItems) {
            if (!record) continue;
            for (HOGItem* item : record->items) {
                if (record->locationId == locationId) {
                    if (here.insert(item).second) hereInOrder.push_back(item);
                } else {
                    elsewhere.insert(item);
                }
            }
        }
        std::vector<std::unique_ptr<HOGItem>> kept, parked;
        for (std::unique_ptr<HOGItem>& item : sceneItems) {
            if (!item) continue;
            if (elsewhere.count(item.get()) && !here.count(item.get()))
                parked.push_back(std::move(item));
            else
                kept.push_back(std::move(item));
        }
        std::vector<std::unique_ptr<HOGItem>> waiting;
        waiting.swap(offSceneItems);
        for (HOGItem* wanted : hereInOrder) {
            auto it = std::find_if(waiting.begin(), waiting.end(),
                                   [wanted](const std::unique_ptr<HOGItem>& item) { return item.get() == wanted; });
            if (it != waiting.end()) kept.push_back(std::move(*it));
        }
        for (std::unique_ptr<HOGItem>& item : waiting) {
            if (!item) continue;
            if (elsewhere.count(item.get()))
                parked.push_back(std::move(item));
            else
                item->StopModifiers();  // deleted with `waiting`
        }
        // A parked item is not part of this scene, wherever it was left.
        for (std::unique_ptr<HOGItem>& item : parked)
            if (sceneNode && item->GetParent() == sceneNode.get()) sceneNode->RemoveChild(item.get());
        sceneItems.swap(kept);
        offSceneItems.swap(parked);
    }

    // 11. The location's records.
    bool dragonflyPending = false;
    std::wstring effectWord;
    const LevelEntry* level = currentLevel >= 1 && static_cast<size_t>(currentLevel) <= levels.size()
                                  ? levels[size_t(currentLevel - 1)].get()
                                  : nullptr;
    for (const std::unique_ptr<LevelItemsRecord>& recordPtr : levelItems) {
        if (!recordPtr || recordPtr->locationId != locationId) continue;
        const LevelItemsRecord& record = *recordPtr;
        dragonflyPending = record.hasDragonFly && !record.dragonFlyFound;
        SendLocationSound(L"Music: ", record.music);
        SendLocationSound(L"Environmental: ", record.environment);
        effectWord = record.isObscured;

        // The dragonfly sits on the shard of the level's set.
        if (dragonflyPending && level) {
            for (HOGItem* item : record.items) {
                if (!item || !item->isBoardPiece) continue;
                for (const LevelRecord& entry : level->locations) {
                    if (!IsLocationName(entry.name, record.locationId)) continue;
                    if (item->boardPieceSet != entry.set || item->collected) continue;
                    Actor* dragonfly = HogStartActor(pieceSourceActor);
                    if (!dragonfly) continue;
                    if (item->image != L"NA") dragonfly->SetAnimByName(item->image, -1, -1);
                    dragonfly->SetPosition(item->position);
                    dragonfly->SetCel(0);
                    dragonfly->SetVisible(true);
                    dragonfly->AddModifier(new Cycler(kHogStartDragonflyMs, std::wstring(), 1,
                                                      kHogStartDragonflyLoops, L"0:4"),
                                           static_cast<TimeShift*>(nullptr));
                    dragonfly->SetPriority(item->GetPriority());
                }
            }
        }

        // The adventure target, once its object is in hand; every item on
        // the scene node (those hidden at the start stay hidden).
        for (HOGItem* item : record.items) {
            if (!item) continue;
            if (advItemFound && !advItemFinished && item->image == advTargetName) {
                item->SetCel(0);
                advTargetActive = true;
                advRevealCountdown = kHogStartTargetRevealMs;
                advGlitterPoint = item->position;
                advDropPoint = item->position + advTargetPos;
            }
            if (sceneNode) sceneNode->AddChild(item);
        }
    }

    // 12. Play may begin.
    sceneInputLocked = false;
    sceneStartTime = GetParent() ? GetParent()->GetTime() : GetTime();
    BuildSearchList();

    // 13., 14. The tab to open, or nothing to do here at all.
    const int findable = static_cast<int>(std::count_if(
        sceneItems.begin(), sceneItems.end(), [](const std::unique_ptr<HOGItem>& item) { return item && IsFindable(*item); }));
    if (findable == 0) eagleEyeBlocked = onTargetBlocked = true;
    if (itemsLeft > 0 || (!advItemFinished && !advTargetName.empty()) || dragonflyPending) {
        if (findable >= 1) {
            inventoryTab = 1;
        } else if (dragonflyPending) {
            inventoryTab = 0;
        } else {
            RefreshHintButton(false);
            inventoryTab = 2;
        }
        ShowInventory();
    } else if (findable == 0) {
        ts::DebugStream() << L"Error - no items on this search screen - transferring back to map";
        SetState(State::kSceneJudgement, 0);
    }

    // 15. Every item's first animation step.
    StartSceneItemAnimations();

    // 16. A banner left by an earlier scene goes; then the scene's effect.
    if (levelCompleteText) {
        if (Item* parent = levelCompleteText->GetParent()) parent->RemoveChild(levelCompleteText.get());
        levelCompleteText->StopModifiers();
        levelCompleteText.reset();
    }
    StartSceneEffect(effectWord);

    // 17. The scene shows.
    RefreshHintButton(true);
    FadeCoverOut();
    if (sceneNode) sceneNode->RunScript(L"xml/scripts/guiScript.xml:refreshJournalMapButtonsBothActive", L"");
}
