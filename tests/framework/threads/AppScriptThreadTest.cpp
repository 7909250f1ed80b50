// The application script's loading threads: their results in the log, the
// menu-loaded flag handed over from a real loading thread, and a script
// destroyed while its thread still loads (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/LoadingThread.h"
#include "framework/dialogs/AppScript.h"
#include "framework/scene/AnimationManager.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace appscriptthreads {
namespace {

class GameLoader : public fwtest::TestFramework {
 public:
  int LoadGameResources(bool) override { return result; }
  int result = 0;
};

class LoadingScript : public AppScript {
 public:
  explicit LoadingScript(Framework* fw) : AppScript(fw, nullptr) { SetLogLevel(10); }
  // The thread runs this class's loading: it ends before this part goes.
  ~LoadingScript() override { WaitOnThreads(); }
  int LoadMenuResources(bool threaded) override {
    if (slow) SDL_Delay(30);
    loaded = 42;  // written before the flag
    return AppScript::LoadMenuResources(threaded);
  }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }
  int loaded = 0;
  bool slow = false;
  std::vector<std::wstring> log;
};

class AppScriptThreads : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // The results go to the log, which must be open.
    Debug::AllowDebugDotText(true);
    Debug on;
    on.DebugOn(true);
    WriteFile("game.cfg", "[game]\nallowloadingthread=1\n");
    fw = std::make_unique<GameLoader>();
    fw->SetMainAnimationManager(new AnimationManager(fw.get(), casttest::Make32(40, 30), false, true));
  }
  void TearDown() override {
    fw.reset();
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    FrameworkFixture::TearDown();
  }
  std::unique_ptr<GameLoader> fw;
};

struct ResultCase {
  int result;
  const wchar_t* line;  // null: none
};

TEST_F(AppScriptThreads, AFinishedGameThreadIsLoggedAndDeleted) {
  for (const ResultCase& c : {ResultCase{0, nullptr}, ResultCase{-2, L"GAME failed to load some resources: -2"},
                              ResultCase{5, L"GAME loaded resources: 5"}}) {
    fw->result = c.result;
    LoadingScript script(fw.get());
    script.DoState(AppScript::State::kGameLoading);
    ASSERT_NE(script.GetGameThread(), nullptr);
    for (int i = 0; i < 2000 && script.GetGameThread(); ++i) {
      SDL_Delay(1);
      script.DoScript(0);
    }
    EXPECT_EQ(script.GetGameThread(), nullptr) << c.result;
    bool found = false;
    for (const auto& line : script.log) {
      if (line.find(L"resources") != std::wstring::npos) {
        found = true;
        EXPECT_NE(c.line, nullptr) << "no line for 0";
        if (c.line) EXPECT_NE(line.find(c.line), std::wstring::npos);
      }
    }
    EXPECT_EQ(found, c.line != nullptr) << c.result;
  }
}

TEST_F(AppScriptThreads, TheMenuLoadedFlagHandsOverFromTheLoadingThread) {
  LoadingScript script(fw.get());
  fw->SetScript(&script);
  script.DoState(AppScript::State::kMenuLoading);
  ASSERT_NE(script.GetMenuThread(), nullptr);
  for (int i = 0; i < 2000 && !script.MenuLoaded(); ++i) SDL_Delay(1);
  ASSERT_TRUE(script.MenuLoaded());
  EXPECT_EQ(script.loaded, 42) << "what the thread loaded is in place once the flag is seen";
  script.WaitOnThreads();
  EXPECT_EQ(script.GetMenuThread(), nullptr) << "no pointer is kept to a deleted thread";
  fw->SetScript(nullptr);
}

TEST_F(AppScriptThreads, AScriptDestroyedWhileItsThreadLoadsWaitsForIt) {
  auto script = std::make_unique<LoadingScript>(fw.get());
  script->slow = true;
  fw->SetScript(script.get());
  script->DoState(AppScript::State::kMenuLoading);
  ASSERT_NE(script->GetMenuThread(), nullptr);
  script.reset();  // the thread still writes into the script
  fw->SetScript(nullptr);
}

}  // namespace
}  // namespace appscriptthreads
