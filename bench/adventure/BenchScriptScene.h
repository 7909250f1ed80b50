// The common start of the adventure benchmarks: a private data folder, a
// resource manager over memory surfaces, and a game-flow object under a main
// root item, with the scene clock read from the benchmark's own function.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "bench/adventure/BenchMemoryDisplay.h"
#include "scene/CursorActor.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"

namespace benchsupport {

class ScriptScene {
public:
    // The folder is "/tmp/<prefix>-XXXXXX"; `now` is the scene clock.
    ScriptScene(const std::string& prefix, int (*now)()) {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        folder = ::mkdtemp(pattern.data()) ? pattern : "/tmp";
        fileSystem.SetDataRoot(ts::ToWide(folder));
        ts::SetActiveFileSystem(&fileSystem);
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
        gScreenWidth = 800;
        gScreenHeight = 600;
        SetSceneTimeSource(now);
        ts::ApplicationWin32::GetInstance();
        CursorActor::SetCursorVisibility(&IgnoreCursor);
        root = std::make_unique<RootItem>();
        gRootItem = root.get();
        root->SetPaused(false);
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
    }
    ScriptScene(const ScriptScene&) = delete;
    ScriptScene& operator=(const ScriptScene&) = delete;
    ~ScriptScene() {
        script.reset();
        root.reset();
        gRootItem = nullptr;
        SetSceneTimeSource(nullptr);
        gResourceManager = nullptr;
        manager.reset();
        std::error_code ec;
        if (folder != "/tmp") std::filesystem::remove_all(folder, ec);
    }

    // Resource definitions ("<res>...</res>") for files in the folder.
    void Define(const std::string& list) {
        XmlData xml;
        xml.Parse(list, L"");
        manager->LoadDefinitions(xml, nullptr);
    }

    std::string folder;
    ts::FileSystemWin32 fileSystem;
    MemoryDisplay display;
    ts::ImageLoaderDX loader;
    std::unique_ptr<ResourceManager> manager;
    std::unique_ptr<RootItem> root;
    std::unique_ptr<MinGameScript> script;

private:
    static void IgnoreCursor(bool) {}
};

}  // namespace benchsupport
