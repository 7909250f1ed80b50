// The start-up's main loading run on the built sample game folder: each
// resource group and the persistent screens' build, timed on their own and
// reported as shares of the half-second start-to-menu goal.  Images decode
// into memory surfaces (no GPU), as on the loading thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/content/GameFactories.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ImageLoader.h"
#include "bench/adventure/BenchMemoryDisplay.h"
#include "scene/CursorActor.h"
#include "scene/ItemFactory.h"
#include "scene/ModifierFactory.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoaderDX.h"
#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"

namespace {

namespace fs = std::filesystem;

// The goal the shares are measured against: start to the main menu.
constexpr double kStartupGoalSeconds = 0.5;

// Scene time stands still for the whole run: nothing here changes this value, so a query through
// StartupBenchNow returns 1000.
int gStartupBenchNow = 1000;
int StartupBenchNow() { return gStartupBenchNow; }
void StartupBenchCursor(bool) {}

// The built game folder: build/game beside build/bench.
fs::path StartupGameFolder() {
    // Two parent steps climb from the executable to the build folder: build/bench/x gives
    // build/bench, then build, and "game" is appended. If the link can't be read, the error code
    // keeps it from throwing and the result is an empty path.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path().parent_path() / "game";
}

// The game's data mounted as the program mounts it, the factories, a main
// root item and a game-flow object without a game object.
struct StartupWorld {
    // The active file system, factories, manager and root are published through globals before the
    // script object is created. Only one world can therefore exist at a time. A failed mount
    // doesn't stop construction; the caller has to check mounted.
    StartupWorld() {
        const fs::path folder = StartupGameFolder();
        fileSystem.SetDataRoot(ts::ToWide(folder.string() + "/"));
        char pattern[] = "/tmp/kx-startupbench-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array. If it fails, userFolder stays empty, no user root is set and the destructor
        // removes nothing.
        if (::mkdtemp(pattern)) {
            userFolder = pattern;
            fileSystem.SetUserRoot(ts::ToWide(userFolder + "/").c_str());
        }
        mounted = fs::exists(folder / "data.zip") &&
                  fileSystem.MountArchive(ts::ShellSettings::Get().ArchivePassword().c_str(), L"data.zip");
        ts::SetActiveFileSystem(&fileSystem);
        gItemFactory = &itemFactory;
        gModifierFactory = &modifierFactory;
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
        gScreenWidth = 800;
        gScreenHeight = 600;
        SetSceneTimeSource(&StartupBenchNow);
        ts::ApplicationWin32::GetInstance();
        CursorActor::SetCursorVisibility(&StartupBenchCursor);
        root = std::make_unique<RootItem>();
        gRootItem = root.get();
        root->SetPaused(false);
        // These two definition files load during untimed setup, so their cost appears in none of
        // the shares.
        manager->LoadDefinitionsFile(L"xml/Resources.xml:appResources");
        manager->LoadDefinitionsFile(L"xml/scripts/openingScript.xml:openingResources");
        script = std::make_unique<MinGameScript>();
        // The root gets a raw pointer while the unique_ptr keeps ownership, which is why the
        // destructor releases the script while the root still exists.
        root->AddChild(script.get());
    }
    ~StartupWorld() {
        // Teardown runs against construction order: script, root, then manager. The root and
        // manager globals are cleared only after their objects are gone, and the file system is
        // deactivated before its member is destroyed.
        script.reset();
        root.reset();
        gRootItem = nullptr;
        manager.reset();
        gResourceManager = nullptr;
        gItemFactory = nullptr;
        gModifierFactory = nullptr;
        SetSceneTimeSource(nullptr);
        CursorActor::SetCursorVisibility(nullptr);
        ts::SetActiveFileSystem(nullptr);
        std::error_code ec;
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        if (!userFolder.empty()) fs::remove_all(userFolder, ec);
    }

    std::string userFolder;
    ts::FileSystemWin32 fileSystem;
    benchsupport::MemoryDisplay display;
    ts::ImageLoaderDX loader;
    MinGameItemFactory itemFactory;
    MinGameModifierFactory modifierFactory;
    std::unique_ptr<ResourceManager> manager;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<MinGameScript> script;
    bool mounted = false;
};

// A short counter name for a group: "mainmenu", "hog07 tajMahalGardens", ...
std::string StartupGroupName(const MinGameScript::LoadingGroup& group, size_t index) {
    std::string address = ts::ToNarrow(group.address);
    const size_t slash = address.rfind('/');
    // Takes the text between the last slash and the next dot:
    // "xml/scripts/openingScript.xml:openingResources" gives "openingScript", which the next step
    // shortens to "opening".
    std::string file = address.substr(slash + 1, address.find('.', slash) - slash - 1);
    if (file.size() > 6 && file.compare(file.size() - 6, 6, "Script") == 0) file.resize(file.size() - 6);
    char prefix[16];
    // The zero-padded index keeps counters in group order when sorted by name, and keeps names
    // distinct when two groups come from the same file.
    std::snprintf(prefix, sizeof prefix, "g%02zu ", index);
    return prefix + file;
}

// Each iteration builds a fresh world, so no group finds definitions left in the manager by an
// earlier iteration.
void BM_MainLoadingRun(benchmark::State& state) {
    const auto& groups = MinGameScript::MainLoadingGroups();
    std::vector<double> groupSeconds(groups.size(), 0.0);
    double buildSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<StartupWorld>();
        if (!world->mounted) {
            state.SkipWithError("the sample game folder (build/game/data.zip) is not built");
            return;
        }
        state.ResumeTiming();
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            world->manager->LoadDefinitionsFile(groups[i].address);
            // Seconds add up over the iterations and are divided by the run count after the loop.
            groupSeconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const auto start = std::chrono::steady_clock::now();
        world->script->BuildStartupScreens();
        buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Released explicitly so that teardown falls in paused time instead of at the end of the
        // loop body.
        world.reset();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    double allGroups = 0.0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // For example, 0.25 s summed over 5 runs is 0.05 s a run, a share of 0.1 of the goal.
        const double share = groupSeconds[i] / runs / kStartupGoalSeconds;
        allGroups += share;
        state.counters[StartupGroupName(groups[i], i)] = share;
    }
    state.counters["groups share"] = allGroups;
    state.counters["build share"] = buildSeconds / runs / kStartupGoalSeconds;
    state.counters["run share"] = allGroups + buildSeconds / runs / kStartupGoalSeconds;
}
// The count is fixed because every iteration repeats the whole load, and setup outside the timer
// adds to the wait.
BENCHMARK(BM_MainLoadingRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
