// The application script's threads: the loading threads' results in the
// log, the menu-loaded flag handed over from a real loading thread, a script
// destroyed while its thread still loads, the menu description loaded on
// the thread while the loading text shows, and the version request of a
// multiplayer game answered by a local server (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "framework/core/Application.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "tests/support/TestFonts.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Image.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LocalServer.h"

namespace appscriptthreads {
namespace {

// Runs the application script's loading on real threads and checks what the main thread sees of
// it. The first group of tests polls a script until its thread has finished or its loaded flag is
// set, then reads what the thread left behind. The second group steps a multiplayer game frame by
// frame on a fake clock while a local server holds, answers or ignores its version request.
// Loading and requests run in real time, so those tests mix frames on the fake clock with short
// real sleeps. Scripts are destroyed before the framework they were built on.
class GameLoader : public fwtest::TestFramework {
 public:
  int LoadGameResources(bool) override { return result; }
  int result = 0;
};

// Replaces the menu loading with one that can be slowed and that leaves a known value, and catches
// the debug lines in a list.
class LoadingScript : public AppScript {
 public:
  explicit LoadingScript(Framework* fw) : AppScript(fw, nullptr) { SetLogLevel(10); }
  // The thread runs this class's loading: it ends before this part goes.
  ~LoadingScript() override { WaitOnThreads(); }
  int LoadMenuResources(bool threaded) override {
    // The delay leaves the main thread time to destroy the script or draw frames while loading is
    // still under way.
    if (slow) SDL_Delay(30);
    loaded = 42;  // written before the flag
    return AppScript::LoadMenuResources(threaded);
  }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }
  // A plain int on purpose of the check: the flag alone orders the thread's write before the main
  // thread's read.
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
    // The settings are on disk before the framework is made, and they turn the loading threads on.
    WriteFile("game.cfg", "[game]\nallowloadingthread=1\n");
    fw = std::make_unique<GameLoader>();
    fw->SetMainAnimationManager(new AnimationManager(fw.get(), casttest::Make32(40, 30), false, true));
  }
  void TearDown() override {
    // The framework goes while the log is still open, and before the base fixture's ExitChecks,
    // which belongs after the object's end.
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
    // Set before the thread starts, so the thread can read it without a lock.
    fw->result = c.result;
    LoadingScript script(fw.get());
    script.DoState(AppScript::State::kGameLoading);
    ASSERT_NE(script.GetGameThread(), nullptr);
    // DoScript notices the finished thread, logs its result and deletes it, so a null pointer is
    // the sign that the log can be read. The loop gives up after 2000 tries of at least 1 ms each.
    for (int i = 0; i < 2000 && script.GetGameThread(); ++i) {
      SDL_Delay(1);
      script.DoScript(0);
    }
    EXPECT_EQ(script.GetGameThread(), nullptr) << c.result;
    bool found = false;
    for (const auto& line : script.log) {
      // The search word is common to the failure and success lines, so for result 0 a line of
      // either kind is caught as an error.
      if (line.find(L"resources") != std::wstring::npos) {
        found = true;
        EXPECT_NE(c.line, nullptr) << "no line for 0";
        if (c.line) {
          EXPECT_NE(line.find(c.line), std::wstring::npos);
        }
      }
    }
    // Checks both directions: 5 must have produced a line and 0 must not have.
    EXPECT_EQ(found, c.line != nullptr) << c.result;
  }
}

TEST_F(AppScriptThreads, TheMenuLoadedFlagHandsOverFromTheLoadingThread) {
  LoadingScript script(fw.get());
  fw->SetScript(&script);
  script.DoState(AppScript::State::kMenuLoading);
  ASSERT_NE(script.GetMenuThread(), nullptr);
  // The loop looks at the flag and runs no script steps, so nothing else can bring the two threads
  // into step before loaded is read.
  for (int i = 0; i < 2000 && !script.MenuLoaded(); ++i) SDL_Delay(1);
  ASSERT_TRUE(script.MenuLoaded());
  EXPECT_EQ(script.loaded, 42) << "what the thread loaded is in place once the flag is seen";
  // The flag can be seen before the thread has returned, so the wait is still needed.
  script.WaitOnThreads();
  EXPECT_EQ(script.GetMenuThread(), nullptr) << "no pointer is kept to a deleted thread";
  // The script lives on this stack, so the framework must let go of it before the test returns.
  fw->SetScript(nullptr);
}

TEST_F(AppScriptThreads, AScriptDestroyedWhileItsThreadLoadsWaitsForIt) {
  auto script = std::make_unique<LoadingScript>(fw.get());
  // Set before DoState, because the thread reads it without a lock. The 30 ms delay makes the
  // destructor start while the thread is still loading.
  script->slow = true;
  fw->SetScript(script.get());
  script->DoState(AppScript::State::kMenuLoading);
  ASSERT_NE(script->GetMenuThread(), nullptr);
  script.reset();  // the thread still writes into the script
  // The framework's pointer is cleared after the destructor has waited, so it stays set while the
  // thread finishes. The test has no final check: it passes when the wait prevents a crash or a
  // reported race.
  fw->SetScript(nullptr);
}

TEST_F(AppScriptThreads, TheMenuDescriptionLoadsOnTheThreadWhileTheLoadingTextShows) {
  ASSERT_EQ(TTF_Init(), 0);
  // The width of 16 is what the background picture is recognised by further down.
  SDL_Surface* page = casttest::Make32(16, 8);
  SDL_SaveBMP(page, (root / "back.bmp").string().c_str());
  SDL_FreeSurface(page);
  // The theme names a key, not a file: background=picture leads to picture=back.bmp in the menu
  // description, and so to the image 16 wide.
  WriteFile("cfg/skin.cfg", "[theme]\nbackground=picture\n");
  WriteFile("cfg/menu.cfg", std::string("[background]\npicture=back.bmp\nfadetime=250\nvolumesound=v.ogg\n"
                                        "numstartbuttons=2\n[multiline]\nsplit=1\nend=.,\n[welcome]\nfont=") +
                                kxtest::kDejaVuSans + "\nfontsize=12\n");
  WriteFile("cfg/loading.cfg", std::string("[Init]\nText=Loading\nFont=") + kxtest::kDejaVuSans +
                                   "\nFontSize=12\nShow=1\n[State0]\nFadeTo=255\nFadeToTime=300\n");
  AnimationManager* main = fw->GetMainAnimationManager();
  {
    // The inner block ends the script before the framework and SDL_ttf are shut down below.
    LoadingScript script(fw.get());
    script.slow = true;
    fw->SetScript(&script);
    main->DoIt();
    script.DoState(AppScript::State::kMenuLoading);
    ASSERT_NE(script.GetMenuThread(), nullptr);
    int frames = 0;
    // Each turn draws one frame and sleeps 1 ms. The slowed loading keeps the flag down at the
    // start, so at least one frame is expected.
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
  // The multiline settings are static and would otherwise carry over into the next test.
  AppScript::SetMultiline(0, L"");
  // The framework goes before TTF_Quit rather than waiting for TearDown, whose own reset then
  // finds nothing to do.
  fw.reset();
  TTF_Quit();
}

// ---- the network check of a multiplayer game ---------------------------------

class MultiplayerFramework : public fwtest::TestFramework {
 public:
  bool MultiplayerGame() override { return true; }
  // False both when there is no request and when it has finished. The null check matters because
  // the request object goes away once its result has been read.
  bool Asking() { return GetWebUpdater() && GetWebUpdater()->IsRunning(); }
};

// Notes its states; its menu resources are the test's menu description.
class ConnectScript : public AppScript {
 public:
  ConnectScript(Framework* fw, GameTime* time) : AppScript(fw, time) {}
  // The menu thread runs this class's loading: it ends before this part goes.
  ~ConnectScript() override { WaitOnThreads(); }
  void DoState(int state) override {
    // Noted before the base acts, so a state entered from inside that call would still be listed
    // after this one. Repeated polls of one state add repeated entries.
    states.push_back(state);
    AppScript::DoState(state);
  }
  int LoadMenuResources(bool threaded) override {
    ++menuLoads;
    // The description is made on the first call and kept on later ones, while menuLoads still
    // counts the calls.
    if (!_menuConfig) _menuConfig = new ConfigFileMenu(L"cfg/menu.cfg", nullptr, threaded);
    return AppScript::LoadMenuResources(threaded);
  }
  std::vector<int> states;
  int menuLoads = 0;
};

// The connect dialogs' layouts: a tiled background, no text, two sizes.
constexpr char kConnectMenu[] =
    "[background]\nfadetime=100\nvolumesound=none.ogg\n"
    "[bg]\ntype=background\nimg=img/tile.bmp\nheaderheight=0\n[c]\n1=bg\n"
    "[connectdialog]\ncontrols=c\ntext=0\nminsize=120,60\n"
    "[connectproblemdialog]\ncontrols=c\ntext=0\nminsize=140,80\n";

// Holds a multiplayer game whose frames advance on the fake clock, with helpers to start it,
// direct its version request and step it until a state is reached.
class AppScriptConnect : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    // Clock and quit flag are shared by the whole process, so each test sets them afresh.
    enginetest::Now() = 1000;
    Application::quit = false;
    WriteFile("cfg/menu.cfg", kConnectMenu);
    std::filesystem::create_directories(root / "img");
    SDL_Surface* tile = casttest::Make32(20, 20);
    SDL_SaveBMP(tile, (root / "img/tile.bmp").string().c_str());
    SDL_FreeSurface(tile);
  }
  void TearDown() override {
    // The script was built with the framework and its manager's time, so it goes first. The
    // request settings and the real clock are restored after both are gone.
    script.reset();
    fw.reset();
    WebUpdater::SetSettings(WebUpdater::Settings{});
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  void Start(bool threads) {
    WriteFile("game.cfg", std::string("[game]\ncheckcpu=0\nsplashbypass=1\nallowloadingthread=") +
                              (threads ? "1" : "0") + "\n");
    WriteFile("cfg/splash.cfg", "[background]\nfadetime=100\n");
    fw = std::make_unique<MultiplayerFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(320, 240), false, true);
    fw->SetMainAnimationManager(main);
    // The script takes its time from the main manager, so moving the fake clock and calling DoIt
    // moves its waits and fades too.
    script = std::make_unique<ConnectScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
    script->ChangeState(AppScript::State::kStart);
  }
  // The framework's version request, answered by `server`.
  void Ask(const webtest::LocalServer& server, int readTimeoutMs) {
    // The settings must be in place before the request is made, as they carry the server's port.
    AskAt(server, readTimeoutMs);
    fw->CreateNewWebUpdater(0, L"", L"");
  }
  // Version requests made from now on go to `server`.
  void AskAt(const webtest::LocalServer& server, int readTimeoutMs) {
    WebUpdater::Settings s;
    s.updateHost = "127.0.0.1";
    s.port = server.port();
    // This timeout passes in real time; moving the fake clock does not shorten it.
    s.readTimeoutMs = readTimeoutMs;
    WebUpdater::SetSettings(s);
  }
  // Frames of 10 ms on the fake clock until the script enters `state`.
  bool RunUntil(int state, int ms = 5000) {
    // The default 5000 ms allows 501 frames. The state is compared before each frame, so one
    // entered on the very last frame is not seen, nor is one already left within the same frame.
    for (int t = 0; t <= ms; t += 10) {
      if (!script->states.empty() && script->states.back() == state) return true;
      enginetest::Now() += 10;
      main->DoIt();
    }
    return false;
  }
  void Run(int ms) {
    // Run(500) draws 50 frames and, unlike RunUntil, does not stop early.
    for (int t = 0; t < ms; t += 10) {
      enginetest::Now() += 10;
      main->DoIt();
    }
  }
  void WaitForTheRequest() {
    // Waits in real time without drawing frames, so the script has not yet reacted to the result
    // when this returns; callers run frames afterwards.
    for (int i = 0; i < 5000 && fw->Asking(); ++i) SDL_Delay(1);
    ASSERT_FALSE(fw->Asking());
  }
  // While the request runs the connect dialog stays up and the script polls.
  void ExpectTheConnectDialogWhileTheRequestRuns() {
    ASSERT_TRUE(RunUntil(AppScript::State::kNetworkCheck));
    // A loading thread reads the menu description meanwhile.
    for (int i = 0; i < 2000 && !script->GetConnectDialog(); ++i) {
      Run(10);
      SDL_Delay(1);
    }
    // 300 ms is well past the 100 ms fade time in the menu description, and the request must still
    // be running afterwards.
    Run(300);
    ASSERT_TRUE(fw->Asking());
    CastMemberDialogResizable* connect = script->GetConnectDialog();
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->GetName(), L"connectDialog");
    EXPECT_TRUE(script->GetMenuCast()->Contains(connect));
    EXPECT_TRUE(connect->IsVisible());
    EXPECT_EQ(connect->GetRect().w, 120) << "laid out from the menu description";
    EXPECT_EQ(script->GetConnectProblemDialog(), nullptr);
    EXPECT_EQ(script->GetState(), AppScript::State::kNetworkCheck);
    // Five states lead up to the check and at least one repeated poll follows. The assertion also
    // keeps begin() + 5 inside the list.
    ASSERT_GE(script->states.size(), 6u);
    EXPECT_EQ(std::vector<int>(script->states.begin(), script->states.begin() + 5), (std::vector<int>{0, 1, 6, 27, 7}))
        << "a multiplayer game checks the network after the splash";
    EXPECT_EQ(script->states.back(), AppScript::State::kNetworkCheck) << "it polls again";
  }

  std::unique_ptr<MultiplayerFramework> fw;
  // Reached through the framework it was given to and not deleted here; Start sets it anew for
  // each framework.
  AnimationManager* main = nullptr;
  std::unique_ptr<ConnectScript> script;
};

TEST_F(AppScriptConnect, AnAnsweredRequestTakesTheDialogAwayAndGoesOnToTheMenu) {
  for (bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "menu loading thread" : "main thread");
    // Held back, the server keeps the request running until Release, however long the dialog
    // checks take.
    webtest::LocalServer server("DGU*ok", false, /*held*/ true);
    Start(threads);
    Ask(server, 2000);
    ExpectTheConnectDialogWhileTheRequestRuns();
    server.Release();
    WaitForTheRequest();
    ASSERT_TRUE(RunUntil(AppScript::State::kMenu));
    EXPECT_TRUE(script->GetConnected());
    EXPECT_EQ(script->GetConnectDialog(), nullptr);
    EXPECT_EQ(script->GetConnectProblemDialog(), nullptr);
    EXPECT_EQ(script->menuLoads, 1) << "the menu description is read once";
    // RunUntil stops as soon as the menu state is the latest entry, so the last four entries are
    // the way into the menu.
    const std::vector<int> tail(script->states.end() - 4, script->states.end());
    EXPECT_EQ(tail, (std::vector<int>{8, 9, 10, 11}));
    // Script and framework end before the server at the close of the loop body, and the next pass
    // starts with new ones.
    script.reset();
    fw.reset();
  }
}

TEST_F(AppScriptConnect, AnUnansweredRequestShowsTheConnectProblemAndWaits) {
  for (bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "menu loading thread" : "main thread");
    webtest::LocalServer server("", /*silent*/ true);
    Start(threads);
    // The server never replies, so the request ends through this 500 ms read timeout.
    Ask(server, 500);
    ExpectTheConnectDialogWhileTheRequestRuns();
    WaitForTheRequest();
    // The request is over, but the script needs frames to notice it and to swap the dialogs.
    Run(500);
    EXPECT_FALSE(script->GetConnected());
    EXPECT_EQ(script->GetConnectDialog(), nullptr) << "taken away";
    CastMemberDialogResizable* problem = script->GetConnectProblemDialog();
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->GetName(), L"connectProblemDialog");
    EXPECT_TRUE(script->GetMenuCast()->Contains(problem));
    EXPECT_TRUE(problem->IsVisible());
    EXPECT_EQ(problem->GetRect().w, 140);
    // During the request each poll added an entry. An unchanged count over the next 100 frames
    // shows that polling has stopped although the state is the same.
    const size_t entered = script->states.size();
    Run(1000);
    EXPECT_EQ(script->states.size(), entered) << "the dialog's buttons decide";
    EXPECT_EQ(script->GetState(), AppScript::State::kNetworkCheck);
    EXPECT_TRUE(problem->IsVisible());
    script.reset();
    fw.reset();
  }
}

// "Try again" makes a new request: the script waits for it with the connect
// dialog, whatever address the new request gets, and goes on connected.
TEST_F(AppScriptConnect, TryAgainAfterAConnectProblemWaitsForTheNewRequest) {
  webtest::LocalServer silent("", /*silent*/ true);
  Start(false);
  Ask(silent, 300);
  ASSERT_TRUE(RunUntil(AppScript::State::kNetworkCheck));
  WaitForTheRequest();
  Run(500);
  ASSERT_NE(script->GetConnectProblemDialog(), nullptr);
  EXPECT_FALSE(script->GetConnected());
  EXPECT_EQ(fw->GetWebUpdater(), nullptr) << "a finished request goes once it is read";

  webtest::LocalServer server("DGU*ok", false, /*held*/ true);
  // Only the settings change here; the new request is made by the script itself when the button is
  // clicked.
  AskAt(server, 2000);
  script->DialogButtonClicked(63, 1, 0);
  // No frame runs between the click and this check, so the click itself must have started the
  // request.
  ASSERT_TRUE(fw->Asking());
  // With the server held, a script that acted on the earlier failure would show itself in these 50
  // frames.
  Run(500);
  EXPECT_EQ(script->GetState(), AppScript::State::kNetworkCheck) << "it waits for the new request";
  ASSERT_NE(script->GetConnectDialog(), nullptr);
  EXPECT_TRUE(script->GetConnectDialog()->IsVisible());
  server.Release();
  WaitForTheRequest();
  ASSERT_TRUE(RunUntil(AppScript::State::kMenu));
  EXPECT_TRUE(script->GetConnected());
  EXPECT_EQ(fw->GetWebUpdater(), nullptr);
}

}  // namespace
}  // namespace appscriptthreads
