// Entering the search scenes and the scrolling screen's result: the chains
// that leave the map (149 -> 150 -> 173 -> 156 for a hidden-object scene,
// 152 -> 153 -> 174 -> 154 for a scrolling screen), the scrolling screen's
// result (155) and its ways out (158 to 163, 198), and the steps every
// change of screen shares: the black cover's fades, the ambient stop and the
// map's release.  The scene starts themselves are in
// MinGameScriptSceneStart.cpp and MinGameScriptScrollingStart.cpp, the
// result and the releases in MinGameScriptScrollingResult.cpp.
#include <memory>
#include <string>

#include "adventure/content/GameSound.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

namespace {

// Every change of screen fades the cover over this time.
constexpr int kSceneCoverFadeMs = 600;
constexpr int kSceneMapState = 136;
constexpr int kSceneJournalState = 164;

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
        case 149:
            FadeCoverIn();
            SetState(150, kSceneCoverFadeMs);
            break;
        case 150:
            StopAmbientSounds();
            HideGuiButtons();
            SetState(173, 0);
            break;
        case 173:
            TearDownMap(true);
            eagleEyeBlocked = false;
            onTargetBlocked = false;
            SetState(156, kSceneCoverFadeMs);
            break;
        case 156:
            StartHogScene();
            break;

        // Leaving the map for a scrolling screen.
        case 152:
            FadeCoverIn();
            SetState(153, kSceneCoverFadeMs);
            break;
        case 153:
            StopAmbientSounds();
            HideGuiButtons();
            SetState(174, 0);
            break;
        case 174:
            TearDownMap(true);
            SetState(154, 0);
            break;
        case 154:
            StartScrollingScreen();
            break;

        // The scrolling screen's result and its ways out.
        case 155:
            ShowScrollingResult();
            break;
        case 158:
            StopAmbientSounds();
            FadeCoverIn();
            SetState(159, kSceneCoverFadeMs);
            break;
        case 159:
            TearDownScrollingScreen(true);
            FadeCoverOut();
            SetState(kSceneJournalState, 50);
            break;
        case 162:
            StopAmbientSounds();
            FadeCoverIn();
            SetState(160, kSceneCoverFadeMs);
            break;
        case 160:
            TearDownScrollingScreen(true);
            FadeCoverOut();
            SetState(kSceneMapState, 50);
            break;
        case 161:
            // The retry: the cover is already opaque.
            TearDownScrollingScreen(false);
            SetState(154, 50);
            break;
        case 163:
            FadeCoverIn();
            SetState(198, kSceneCoverFadeMs);
            break;
        case 198:
            ReleaseScrollingScreen();
            break;
        default:
            break;
    }
}
