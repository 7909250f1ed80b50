// The application script's loading threads: their results in the log, the
// menu-loaded flag handed over from a real loading thread, and a script
// destroyed while its thread still loads (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "framework/core/LoadingThread.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "tests/support/TestFonts.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Image.h"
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

TEST_F(AppScriptThreads, TheMenuDescriptionLoadsOnTheThreadWhileTheLoadingTextShows) {
  ASSERT_EQ(TTF_Init(), 0);
  SDL_Surface* page = casttest::Make32(16, 8);
  SDL_SaveBMP(page, (root / "back.bmp").string().c_str());
  SDL_FreeSurface(page);
  WriteFile("cfg/skin.cfg", "[theme]\nbackground=picture\n");
  WriteFile("cfg/menu.cfg", std::string("[background]\npicture=back.bmp\nfadetime=250\nvolumesound=v.ogg\n"
                                        "numstartbuttons=2\n[multiline]\nsplit=1\nend=.,\n[welcome]\nfont=") +
                                kxtest::kDejaVuSans + "\nfontsize=12\n");
  WriteFile("cfg/loading.cfg", std::string("[Init]\nText=Loading\nFont=") + kxtest::kDejaVuSans +
                                   "\nFontSize=12\nShow=1\n[State0]\nFadeTo=255\nFadeToTime=300\n");
  AnimationManager* main = fw->GetMainAnimationManager();
  {
    LoadingScript script(fw.get());
    script.slow = true;
    fw->SetScript(&script);
    main->DoIt();
    script.DoState(AppScript::State::kMenuLoading);
    ASSERT_NE(script.GetMenuThread(), nullptr);
    int frames = 0;
    for (int i = 0; i < 4000 && !script.MenuLoaded(); ++i) {
      script.ShowLoadingText();  // what state 8 does while it waits
      main->DoIt();
      ++frames;
      SDL_Delay(1);
    }
    ASSERT_TRUE(script.MenuLoaded());
    EXPECT_GT(frames, 0) << "the main thread ran frames meanwhile";
    EXPECT_TRUE(script.LoadingTextShown());
    script.EndLoadingText();
    ConfigFileMenu* menu = script.GetMenuConfig();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->fadeTime, 250);
    EXPECT_EQ(menu->startButtons.size(), 2u);
    ASSERT_NE(menu->GetBackgroundImage(), nullptr) << "the theme's key names the picture";
    EXPECT_EQ(menu->GetBackgroundImage()->GetW(), 16);
    EXPECT_NE(menu->welcomeFont, nullptr);
    EXPECT_EQ(AppScript::GetMultilineSplit(), 1);
    EXPECT_EQ(AppScript::GetMultilineEnd(), L".,");
    // A second load keeps what the first made.
    EXPECT_EQ(script.LoadMenuResources(false), 1);
    EXPECT_EQ(script.GetMenuConfig(), menu);
    script.WaitOnThreads();
    fw->SetScript(nullptr);
  }
  AppScript::SetMultiline(0, L"");
  fw.reset();
  TTF_Quit();
}

}  // namespace
}  // namespace appscriptthreads
