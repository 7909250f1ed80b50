// Entering the search scenes and the scrolling screen's result: the chains
// that leave the map (State::kMapToSearchScene -> State::kMapToSearchSceneStop
// -> State::kMapToSearchSceneTeardown -> State::kSearchScene for a
// hidden-object scene, State::kMapToScrolling -> State::kMapToScrollingStop ->
// State::kMapToScrollingTeardown -> State::kScrollingScreen for a scrolling
// screen), the scrolling screen's result (State::kScrollingResult) and its
// ways out (State::kScrollingToJournal to State::kScrollingDone,
// State::kScrollingRelease), and the steps every change of screen shares: the
// black cover's fades, the ambient stop and the map's release.  The scene
// starts themselves are in MinGameScriptSceneStart.cpp and
// MinGameScriptScrollingStart.cpp, the result and the releases in
// MinGameScriptScrollingResult.cpp.
#include <memory>
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

namespace {

// Every change of screen fades the cover over this time.
constexpr int kSceneCoverFadeMs = 600;

// Detaches the item from whatever holds it, then stops its modifiers.
void SceneDetachAndStop(Item* item) {
    if (!item) return;
    if (Item* parent = item->GetParent()) parent->RemoveChild(item);
    item->StopModifiers();
}

void SceneReleaseList(std::vector<std::unique_ptr<Actor>>& list) {
    for (std::unique_ptr<Actor>& entry : list) SceneDetachAndStop(entry.get());
    list.clear();
}

}  // namespace

void MinGameScript::FadeCoverIn() {
    Actor* cover = blackOverlay.get();
    if (!cover) return;
    cover->SetVisible(true);
    cover->SetAlpha(0);
    cover->AddModifier(new Fader(kSceneCoverFadeMs, std::wstring(), 255, 1, 1), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::FadeCoverOut() {
    if (Actor* cover = blackOverlay.get())
        cover->AddModifier(new Fader(kSceneCoverFadeMs, std::wstring(), 0, 1, 1), static_cast<TimeShift*>(nullptr));
}

void MinGameScript::StopAmbientSounds() {
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
}

void MinGameScript::ReleaseMapItems() {
    // The three lights, then the frame, the gears, the overlay and the map
    // itself, then the sunstone glows and the locations' six lists.
    for (std::unique_ptr<Actor>* part : {&mapItem5, &mapItem6, &mapItem7}) {
        if (Item* light = part->get()) {
            if (Item* parent = light->GetParent()) parent->RemoveChild(light);
        }
        part->reset();
    }
    for (std::unique_ptr<Actor>* part : {&mapFrame, &mapGears, &mapOverlay, &mapActor}) {
        SceneDetachAndStop(part->get());
        part->reset();
    }
    SceneReleaseList(mapRevealItems);
    DeleteMapLocations();
}

void MinGameScript::TearDownMap(bool revealAndAmbient) {
    HideMapSlots();
    // The map reopens where it was left.
    if (mapActor) storedPosition = mapActor->GetPosition();
    if (revealAndAmbient) {
        if (Item* reveal = mapReveal.get()) {
            if (Item* parent = reveal->GetParent()) parent->RemoveChild(reveal);
        }
        StopAmbientSounds();
    }
    ReleaseMapItems();
    RemoveScreen(mapScriptItem);
}

std::wstring MinGameScript::FormatFirstNumber(const std::wstring& text, int value) {
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos) return text;
    std::wstring out = text.substr(0, at);
    out += std::to_wstring(value);
    out += text.substr(at + 2);
    return out;
}

void MinGameScript::SendLocationSound(const wchar_t* logLabel, const std::wstring& name) {
    ts::DebugStream() << logLabel << name;
    // The whole name, however long: the sound layer cuts what it cannot take.
    const std::string narrow = ts::ToNarrow(name);
    SendGameSound(narrow.c_str());
}

void MinGameScript::EnterSearchSceneState(int state) {
    switch (state) {
        // Leaving the map for a hidden-object scene.
        case State::kMapToSearchScene:
            FadeCoverIn();
            SetState(State::kMapToSearchSceneStop, kSceneCoverFadeMs);
            break;
        case State::kMapToSearchSceneStop:
            StopAmbientSounds();
            HideGuiButtons();
            SetState(State::kMapToSearchSceneTeardown, 0);
            break;
        case State::kMapToSearchSceneTeardown:
            TearDownMap(true);
            eagleEyeBlocked = false;
            onTargetBlocked = false;
            SetState(State::kSearchScene, kSceneCoverFadeMs);
            break;
        case State::kSearchScene:
            StartHogScene();
            break;

        // Leaving the map for a scrolling screen.
        case State::kMapToScrolling:
            FadeCoverIn();
            SetState(State::kMapToScrollingStop, kSceneCoverFadeMs);
            break;
        case State::kMapToScrollingStop:
            StopAmbientSounds();
            HideGuiButtons();
            SetState(State::kMapToScrollingTeardown, 0);
            break;
        case State::kMapToScrollingTeardown:
            TearDownMap(true);
            SetState(State::kScrollingScreen, 0);
            break;
        case State::kScrollingScreen:
            StartScrollingScreen();
            break;

        // The scrolling screen's result and its ways out.
        case State::kScrollingResult:
            ShowScrollingResult();
            break;
        case State::kScrollingToJournal:
            StopAmbientSounds();
            FadeCoverIn();
            SetState(State::kScrollingToJournalTeardown, kSceneCoverFadeMs);
            break;
        case State::kScrollingToJournalTeardown:
            TearDownScrollingScreen(true);
            FadeCoverOut();
            SetState(State::kJournal, 50);
            break;
        case State::kScrollingToMap:
            StopAmbientSounds();
            FadeCoverIn();
            SetState(State::kScrollingToMapTeardown, kSceneCoverFadeMs);
            break;
        case State::kScrollingToMapTeardown:
            TearDownScrollingScreen(true);
            FadeCoverOut();
            SetState(State::kMap, 50);
            break;
        case State::kScrollingRetry:
            // The retry: the cover is already opaque.
            TearDownScrollingScreen(false);
            SetState(State::kScrollingScreen, 50);
            break;
        case State::kScrollingDone:
            FadeCoverIn();
            SetState(State::kScrollingRelease, kSceneCoverFadeMs);
            break;
        case State::kScrollingRelease:
            ReleaseScrollingScreen();
            break;
        default:
            break;
    }
}
