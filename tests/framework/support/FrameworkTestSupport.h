// Helpers of the engine-object tests: a Framework whose screen manager the
// test supplies, managers that record their frame steps, and a folder of
// the test's own holding its settings files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/EngineRandom.h"
#include "framework/core/Framework.h"
#include "framework/core/Script.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/support/ConfigFolder.h"

namespace fwtest {

using Log = std::vector<std::string>;

// A manager that notes its steps and the keys it is offered.
class RecordingManager : public AnimationManager {
 public:
  RecordingManager(Framework* fw, const std::string& name, Log* log, bool ownClock = false)
      : AnimationManager(fw, nullptr, false, ownClock), name(name), log(log) {}
  void DoIt() override {
    AnimationManager::DoIt();
    log->push_back(name + ".DoIt");
    if (onDoIt) onDoIt();
  }
  void Render() override {
    AnimationManager::Render();
    log->push_back(name + ".Render");
  }
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override {
    log->push_back(name + ".KeyDown(" + std::to_string(key) + ")");
    return false;
  }
  bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode) override {
    log->push_back(name + ".KeyUp(" + std::to_string(key) + ")");
    return false;
  }
  bool MouseMove(int x, int y) override {
    log->push_back(name + ".MouseMove(" + std::to_string(x) + "," + std::to_string(y) + ")");
    return true;
  }
  bool MouseDown(int x, int y, int button) override {
    log->push_back(name + ".MouseDown(" + std::to_string(x) + "," + std::to_string(y) + "," +
                   std::to_string(button) + ")");
    return true;
  }
  void MouseWarped(int x, int y) override {
    log->push_back(name + ".MouseWarped(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }

  std::string name;
  Log* log;
  std::function<void()> onDoIt;
};

// A Framework whose screen manager is the test's.
class TestFramework : public Framework {
 public:
  using Framework::SetCursor;
  using Framework::SetMainAnimationManager;
  // Only what Application's start makes: the debug set-up and the pads.
  void StartPads() { Application::OnInit(0, nullptr); }
};

// A secondary manager shown by a member of `shownIn`.
struct SubScene {
  SubScene(Framework* fw, const std::string& name, Log* log, Cast* shownIn)
      : manager(fw, name, log), cast(&manager), member(new CastMemberAnimationManager(&manager)) {
    manager.SetCurrentCast(&cast);
    manager.AnimationManager::DoIt();  // the cast becomes current
    log->clear();
    member->SetCast(shownIn);
  }
  ~SubScene() {
    if (member) delete member;  // out of the cast that shows it, before its manager goes
  }
  SubScene(const SubScene&) = delete;
  SubScene& operator=(const SubScene&) = delete;
  RecordingManager manager;
  Cast cast;
  CastMemberAnimationManager* member;  // owned by the cast that shows it
};

// Settings files of the test's own in a fresh working folder, with a user
// data folder of its own beside them (the written and scrambled copies of
// one test's settings would stand in for another's); the engine examines
// fixed arguments, never the test program's command line.
class FrameworkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = kxtest::EnterConfigFolder("framework-object", std::string(info->test_suite_name()) + "-" + info->name(),
                                     saved);
    if (const char* home = std::getenv("XDG_DATA_HOME")) savedDataHome = home;
    std::filesystem::create_directories(root / "data-home");
    ::setenv("XDG_DATA_HOME", (root / "data-home").c_str(), 1);
    Framework::UseArguments({L"game"}, false);
  }
  void TearDown() override {
    // As the hosted shut-down does once the object is gone: the sound and
    // channel globals go, so no engine object outlives the test.
    Framework::ExitChecks();
    Framework::UseProcessCommandLine();
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved);
    if (savedDataHome.empty()) {
      ::unsetenv("XDG_DATA_HOME");
    } else {
      ::setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    }
    enginetest::UseSdl12DummyDrivers();
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }

  std::filesystem::path root;
  std::filesystem::path saved;
  std::string savedDataHome;
};

}  // namespace fwtest
