// The adventure tests' fixture: a MinGameScript under the main root item on
// the hand-driven scene clock, with a resource manager over a private data
// folder (memory textures on a null display).  Settings scripts, images and
// fonts are written into the folder by the tests that need them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adventure/flow/MinGameScript.h"
#include "scene/CursorActor.h"
#include "scene/ResFont.h"
#include "scene/XmlData.h"
#include "shell/ApplicationWin32.h"
#include "tests/scene/ActorTestSupport.h"
#include "tests/support/TestFonts.h"

namespace adventuretest {

// The game's pointer never touches the system cursor in the tests.
inline void IgnoreCursorVisibility(bool) {}

class AdventureTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        ts::ApplicationWin32::GetInstance();
        CursorActor::SetCursorVisibility(&IgnoreCursorVisibility);
        script = std::make_unique<MinGameScript>();
        root->AddChild(script.get());
    }
    void TearDown() override {
        script.reset();
        CursorActor::SetCursorVisibility(nullptr);
        ActorSceneTest::TearDown();
    }

    // Adds resource definitions (the children of a list element).
    void Define(const std::string& entries) {
        XmlData list;
        ASSERT_TRUE(list.Parse("<resources>" + entries + "</resources>", L"")) << entries;
        manager->LoadDefinitions(list, nullptr);
    }
    // An image resource of `cels` cels of width x height pixels, alpha 200.
    void DefineImage(const std::string& id, int cels = 1, int width = 8, int height = 8) {
        Write("img/" + id + ".png", restest::MakePng(width * cels, height));
        Define("<image id='" + id + "' file='img/" + id + ".png' cels='" + std::to_string(cels) + "'/>");
    }
    // Font resources of these ids, built from DejaVu Sans; false (and the
    // test skipped by the caller) when the TrueType file is missing.
    bool DefineFonts(std::initializer_list<const char*> ids, int size = 12) {
        if (!std::filesystem::exists(kxtest::kDejaVuSans)) return false;
        const std::filesystem::path sans = dataFolder() / "Sans.ttf";
        if (!std::filesystem::exists(sans)) std::filesystem::copy_file(kxtest::kDejaVuSans, sans);
        std::string entries;
        for (const char* id : ids)
            entries += std::string("<font id='") + id + "' file='Sans.ttf' size='" + std::to_string(size) + "'/>";
        Define(entries);
        return true;
    }
    // A settings script at the data-relative path (e.g. "xml/scripts/guiScript.xml").
    void WriteScript(const std::string& path, const std::string& xml) { Write(path, xml); }

    // The private data folder (the main root item is `root`).
    std::filesystem::path dataFolder() const { return restest::ResourceTest::root.path(); }

    std::unique_ptr<MinGameScript> script;
};

}  // namespace adventuretest
