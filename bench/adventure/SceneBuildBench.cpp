// The location scene build of a level of six locations with 120 objects
// each (state 183 runs it on the main thread): the time of one build, with
// the release of the previous build's images and their loading again, to
// set against a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/flow/MinGameScript.h"
#include "scene/CursorActor.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageData.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/Random.h"
#include "shell/TextUtils.h"
#include "bench/adventure/BenchScriptScene.h"

namespace {

// This sizes the name table below as well: raising it without adding names leaves null pointers at
// the table's end, which MakeLevel would assign as location names.
constexpr int kBuildLocations = 6;
// At 20 pictures per location, 120 objects use each picture six times, so a build asks for the
// same image id repeatedly.
constexpr int kObjectsPerLocation = 120;
// Objects share images: 20 pictures per location.
constexpr int kImagesPerLocation = 20;
constexpr double kBuildFrameSeconds = 0.0167;
const wchar_t* const kBuildLocationNames[kBuildLocations] = {L"tajMahalGardens", L"monkeyRuinsCity",
                                                             L"shangriLaValley", L"angkorWatExt",
                                                             L"angkorWatInt",    L"phuket"};

// Nothing here advances this value, so the scene's clock stands at 1000 through every build.
int gBuildNow = 1000;
int BuildNow() { return gBuildNow; }

// The picture number picks the prefix, so objects sharing a picture share the whole id. Object 24
// in location 1 gives picture 4 and "jewel_1_4". Pictures 4, 10 and 16 are jewels and 5, 11 and 17
// coins, so a location holds 18 of each among its 120 objects, enough for the set's two and two.
std::wstring ImageId(int location, int object) {
    const wchar_t* kinds[] = {L"item_", L"item_", L"item_", L"prop_", L"jewel_", L"coin_"};
    const int picture = object % kImagesPerLocation;
    return std::wstring(kinds[picture % 6]) + std::to_wstring(location) + L"_" + std::to_wstring(picture);
}

struct BuildScene : benchsupport::ScriptScene {
    BuildScene() : ScriptScene("kx-scenebench", &BuildNow) {
        benchsupport::WritePng(folder + "/pic.png", 32);
        std::string list = "<res>";
        for (int l = 0; l < kBuildLocations; ++l)
            for (int p = 0; p < kImagesPerLocation; ++p)
                list += "<image id='" + ts::ToNarrow(ImageId(l, p)) + "' file='pic.png'/>";
        list += "</res>";
        Define(list);
        MakeLevel();
        // The fixed seed starts the random sequence at the same point in each run, which keeps
        // runs comparable.
        ts::SeedRandom(42);
    }
    // One level of six locations, each screen with 120 objects and a set
    // asking for 10 objects, 2 jewels and 2 coins.
    void MakeLevel() {
        script->levels.push_back(std::make_unique<LevelEntry>());
        LevelEntry& level = *script->levels.back();
        level.time = 600;
        for (int l = 0; l < kBuildLocations; ++l) {
            LevelRecord location;
            location.name = kBuildLocationNames[l];
            location.set = 1;
            // The record is copied in here, so its fields must be set before this line.
            level.locations.push_back(location);
            script->hogScreens.push_back(std::make_unique<HogScreenRecord>());
            HogScreenRecord& screen = *script->hogScreens.back();
            screen.locationId = 5001 + l;
            for (int o = 0; o < kObjectsPerLocation; ++o) {
                screen.items.push_back(std::make_unique<HogItemRecord>());
                HogItemRecord& item = *screen.items.back();
                // Ids restart at 1000 on each screen, so they are unique only within a location.
                item.id = 1000 + o;
                item.image = item.name = ImageId(l, o);
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                item.isJewel = item.image.rfind(L"jewel_", 0) == 0;
                item.isCoin = item.image.rfind(L"coin_", 0) == 0;
                item.type = item.isJewel ? L"jewel" : item.isCoin ? L"coin" : L"object";
                item.position = ts::Point(o * 6, l * 90);
            }
            screen.searchSets.push_back(std::make_unique<SearchSetRecord>());
            SearchSetRecord& set = *screen.searchSets.back();
            set.numToFind = 10;
            set.numToFindJewels = 2;
            set.numToFindCoins = 2;
            for (int p = 0; p < kImagesPerLocation; ++p) {
                set.searches.push_back(std::make_unique<SearchEntryRecord>());
                set.searches.back()->id = ImageId(l, p);
                set.searches.back()->perma = p == 0 ? 1 : 0;
            }
        }
        script->currentLevel = 1;
    }
};

// One build: the teardown of the last one, 720 objects and the draws.
void BM_BuildLocationScene(benchmark::State& state) {
    BuildScene scene;
    // This untimed build gives the first timed one a previous scene to release, like those after
    // it.
    scene.script->BuildLocationScene(false);
    for (auto _ : state) scene.script->BuildLocationScene(false);
    // The inverted rate yields time per build divided by the frame: 8.35 ms would show as 0.5.
    state.counters["frame_share"] = benchmark::Counter(
        kBuildFrameSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildLocationScene)->Unit(benchmark::kMillisecond);

}  // namespace
