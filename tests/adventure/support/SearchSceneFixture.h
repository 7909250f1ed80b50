// The search-scene state tests' fixture: the map fixture (so a real map can
// be built and released) with a black cover, the dragonfly's three actors,
// a level of its own (location "tajMahalGardens", set 2, scrolling time 90
// seconds) and helpers that build a location's hidden-object items (owned
// by the script, as the scene build leaves them) and its scrolling layers.
// States are entered through the script's own dispatch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/content/ScrollingLayerState.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "tests/adventure/support/MapFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace adventuretest {

class SearchSceneTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        DefineImage("blackImage", 1, 8, 8);
        DefineImage("djb_dragonfly", 8, 10, 10);
        DefineImage("djb_piece", 1, 12, 12);
        DefineImage("fog_particle", 72, 4, 4);
        DefineImage("flashlight_overlay", 1, 20, 20);
        DefineImage("item_sparkle", 8, 4, 4);
        DefineImage("SSSDialog", 1, 40, 40);
        DefineImage("SSSDialog2", 1, 50, 50);
        DefineImage("BtnOK", 4, 30, 10);
        DefineImage("BtnRetry", 4, 40, 10);
        DefineImage("ss_picture", 1, 20, 30);
        DefineImage("thing", 4, 20, 20);
        script->blackOverlay = std::make_unique<Actor>();
        script->blackOverlay->SetAnimByName(L"blackImage", -1, -1);
        script->sceneNode->AddChild(script->blackOverlay.get());
        script->blackOverlay2 = std::make_unique<Actor>();
        script->startupPieceGlow = std::make_unique<Actor>();
        script->startupPieceSource = std::make_unique<Actor>();
        script->startupPieceSource->SetAnimByName(L"djb_dragonfly", -1, -1);
        script->startupPieceSource->SetVisible(false);
        script->startupPieceFly = std::make_unique<Actor>();
        script->pieceGlowActor.Set(script->startupPieceGlow.get());
        script->pieceSourceActor.Set(script->startupPieceSource.get());
        script->pieceFlyActor.Set(script->startupPieceFly.get());

        auto level = std::make_unique<LevelEntry>();
        level->time = 600;
        level->scrollingTime = 90;
        LevelRecord taj;
        taj.name = L"tajMahalGardens";
        taj.set = 2;
        level->locations.push_back(taj);
        script->levels.push_back(std::move(level));
        script->currentLevel = 1;
        script->locationId = kTaj;
        script->itemsLeft = 0;
    }

    void TearDown() override {
        // The layers' items go before the screen that may still hold them.
        layers.clear();
        MapTest::TearDown();
    }

    // Makes the state current and runs its entry through the dispatch.
    void EnterScene(int state) {
        script->MakeStateCurrentWithoutEntry(state);
        script->EnterState();
    }

    // The location's record (made on first use).
    LevelItemsRecord& Record(int locationId = kTaj) {
        for (auto& record : script->levelItems)
            if (record->locationId == locationId) return *record;
        script->levelItems.push_back(std::make_unique<LevelItemsRecord>());
        script->levelItems.back()->locationId = locationId;
        return *script->levelItems.back();
    }
    // A hidden-object item of the location, owned by the script.
    HOGItem& SceneItem(const std::wstring& image, bool toFind, int locationId = kTaj) {
        auto item = std::make_unique<HOGItem>();
        item->image = image;
        item->name = image;
        item->toFind = toFind;
        HOGItem& made = *item;
        Record(locationId).items.push_back(item.get());
        script->sceneItems.push_back(std::move(item));
        return made;
    }

    // A scrolling layer of the location (owned by the fixture): one pair per
    // x of `xs`, each item `width` pixels wide; `timed` gives it
    // appearance times.
    ScrollingLayerState& Layer(const std::vector<int>& xs, int width, bool timed) {
        DefineImage("w" + std::to_string(width), 1, width, 10);
        layers.push_back(std::make_unique<ScrollingLayerState>());
        ScrollingLayerState& layer = *layers.back();
        if (timed) layer.spawnTimes = {100, 5000};
        layer.speedMin = layer.speedMax = 1.0f;
        for (int x : xs) {
            auto first = std::make_unique<SSSItem>();
            first->SetAnimByName(L"w" + std::to_wstring(width), -1, -1);
            first->SetPosition(ts::Point(x, 100));
            first->homePoint = ts::Point(x, 100);
            std::unique_ptr<SSSItem> second;
            if (!timed) {
                second = std::make_unique<SSSItem>();
                second->SetAnimByName(L"w" + std::to_wstring(width), -1, -1);
                second->SetPosition(ts::Point(x, 100));
                second->homePoint = ts::Point(x, 100);
            }
            layer.itemPairs.emplace_back(std::move(first), std::move(second));
        }
        Record().scrollingLayers.push_back(&layer);
        return layer;
    }

    // The first modifier of type T on the item, or null.
    template <class T>
    static T* First(const Item* item) {
        return ModifierOf<T>(item);
    }
    // The last modifier of type T on the item, or null.
    template <class T>
    static T* Last(const Item* item) {
        T* last = nullptr;
        if (!item) return nullptr;
        for (Modifier* modifier : item->GetModifiers())
            if (auto* found = dynamic_cast<T*>(modifier)) last = found;
        return last;
    }
    bool Sent(const std::string& name) const {
        for (const SoundEventRecord& event : sounds.events())
            if (event.name == name) return true;
        return false;
    }

    SoundRecorder sounds;
    std::vector<std::unique_ptr<ScrollingLayerState>> layers;
};

}  // namespace adventuretest
