// The application script on a fake clock: the splash pages, the way to the
// menu and into the game and back, quitting, the version reply, the splash
// settings, the loading text, the rating line and the tracker's pauses.
// A test script records the hooks the script calls and the states it
// enters; the screen's manager runs the frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Tracker.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include <SDL_ttf.h>

#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/TestFonts.h"

namespace appscripttest {
namespace {

using Strings = std::vector<std::wstring>;

// Records hooks and states; moves on from state 1 as the animated script
// does once its animation ends.
class TestScript : public AppScript {
 public:
  TestScript(Framework* fw, GameTime* time) : AppScript(fw, time) { SetLogLevel(10); }
  // The state is noted before the base acts on it, so the list shows the order of entry. The step
  // from state 1 to 6 is made here for the normal splash; with the bypass the base makes it, and a
  // second request from here would be one too many.
  void DoState(int state) override {
    states.push_back(state);
    AppScript::DoState(state);
    if (state == State::kSplashBegin && !splashBypass) ChangeState(State::kNextSplashPage);
  }
  // This and the hooks below do not call the base: no splash, menu or game objects are made, and
  // the tests compare just the order of the names.
  void CreateSplashObjects() override { hooks.push_back(L"CreateSplashObjects"); }
  void DeleteSplashObjects() override { hooks.push_back(L"DeleteSplashObjects"); }
  void CreateMenuObjects() override { hooks.push_back(L"CreateMenuObjects"); }
  void InitGame() override { hooks.push_back(L"InitGame"); }
  void DestroyGame() override { hooks.push_back(L"DestroyGame"); }
  void ShowUpdaterDialog(std::wstring reply) override { hooks.push_back(L"ShowUpdaterDialog " + reply); }
  // Supplies the menu settings before the base looks for them. The null check keeps settings a
  // test has put in itself and those left from an earlier visit to the menu.
  int LoadMenuResources(bool threaded) override {
    if (!menuFile.empty() && !_menuConfig) _menuConfig = new ConfigFileMenu(menuFile, nullptr, threaded);
    return AppScript::LoadMenuResources(threaded);
  }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }
  bool Logged(const std::wstring& part) const {
    for (const auto& line : log) {
      if (line.find(part) != std::wstring::npos) return true;
    }
    return false;
  }

  using AppScript::ClassifyReply;
  using AppScript::_menuConfig;
  using AppScript::_optionsDialog;
  using AppScript::_players;
  using AppScript::_ratingText;
  using AppScript::_ratingTitle;
  using AppScript::_rulesDialog;
  using AppScript::_showRating;
  using AppScript::_splashImage;

  // Must agree with splashbypass in the game settings, as it tells the test script to leave the
  // step out of state 1 to the base.
  bool splashBypass = false;
  std::wstring menuFile;
  std::vector<int> states;
  Strings hooks;
  Strings log;
};

class AppScriptTest : public fwtest::FrameworkFixture {
 protected:
  // Time stands still unless a test advances it, starting from 1000. The quit code starts at -1,
  // so that a 0 found later was really set. The two saved pictures serve as splash pages; page1 is
  // not made.
  void SetUp() override {
    FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    Application::quit = false;
    Application::quitCode = -1;
    SDL_Surface* page = casttest::Make32(20, 10);
    SDL_SaveBMP(page, (root / "page2.bmp").string().c_str());
    SDL_SaveBMP(page, (root / "page3.bmp").string().c_str());
    SDL_FreeSurface(page);
  }
  // The script goes before the framework it was built on, and the fake clock is removed once both
  // are gone.
  void TearDown() override {
    script.reset();
    fw.reset();
    if (ttfStarted) TTF_Quit();  // after the script: its members close their fonts first
    Application::quit = false;
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  // Set by the one test that starts SDL_ttf, so that TTF_Quit is called just when TTF_Init has
  // succeeded.
  bool ttfStarted = false;
  // The engine and the script over the settings written so far.
  void Start(const std::string& game, const std::string& splash, bool bypass = false) {
    // The files must exist before the framework and script are built from them. Loading threads
    // and the processor check are switched off, so that the work happens inside the frames the
    // test runs and the state order is the same on every run.
    WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowloadingthread=0\n" + game);
    WriteFile("cfg/splash.cfg", splash);
    // A test that needs other menu settings writes them before Start, and they are left as they
    // are.
    if (!std::filesystem::exists(root / "cfg/menu.cfg")) {
      WriteFile("cfg/menu.cfg", "[background]\nfadetime=100\nvolumesound=none.ogg\n");
    }
    fw = std::make_unique<fwtest::TestFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(200, 150), false, true);
    fw->SetMainAnimationManager(main);
    gameCast = main->GetCast();
    // The script gets the manager's own game time, so that its waits pass with the frames that
    // DoIt runs.
    script = std::make_unique<TestScript>(fw.get(), main->GetGameTime());
    script->splashBypass = bypass;
    script->menuFile = L"cfg/menu.cfg";
    main->SetScript(script.get());
    // This merely asks for the first state; it is entered, and recorded, once a test starts
    // running frames.
    script->ChangeState(AppScript::State::kStart);
  }
  // Frames of 10 ms until the script enters `state` or `ms` have passed;
  // the time it took.
  int RunUntil(int state, int ms = 20000) {
    // The state is checked before time moves on, so a script already there gives 0 and one that
    // needs three frames gives 30. Running out of time gives -1, which is why callers check for 0
    // or more.
    for (int t = 0; t <= ms; t += 10) {
      // Looks at the last recorded state alone. A state left again within the same frame is
      // missed, and a state left over from before counts as reached, so tests that wait for the
      // same state twice clear the list in between.
      if (!script->states.empty() && script->states.back() == state) return t;
      enginetest::Now() += 10;
      main->DoIt();
    }
    return -1;
  }
  // Lets time pass without looking at the state, in steps of 10: Run(200) makes 20 frames.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      enginetest::Now() += 10;
      main->DoIt();
    }
  }

  std::unique_ptr<fwtest::TestFramework> fw;
  AnimationManager* main = nullptr;
  Cast* gameCast = nullptr;
  std::unique_ptr<TestScript> script;
};

// A fade of 100 keeps the splash short; tests append their own lines, which still belong to
// [background] until a new section starts.
constexpr char kSplash[] = "[background]\nfadetime=100\n";

// One splash setup: lines added to the game settings, the splash pages, and the states expected in
// order. bypass has to go with splashbypass=1 in the game lines.
struct SplashCase {
  const char* name;
  std::string game;
  std::string pages;
  bool bypass;
  std::vector<int> states;  // up to the menu
};

class SplashPages : public AppScriptTest, public ::testing::WithParamInterface<SplashCase> {};

// Each page shown adds 6, 24, 25, 26; the first without a picture adds 6, 24 and then 27. Pages 2
// and 3 thus give two full rounds, and page 4 ends the splash. Page 1 is not looked at, and a
// missing page 2 ends the splash even though page 3 exists. With the bypass 6 leads straight to
// 27.
TEST_P(SplashPages, ShowThePagesFromTwoUntilOneHasNoImage) {
  const SplashCase& c = GetParam();
  Start(c.game, std::string(kSplash) + c.pages, c.bypass);
  ASSERT_GE(RunUntil(AppScript::State::kMenu), 0);
  EXPECT_EQ(script->states, c.states);
  EXPECT_EQ(script->GetCurrentCast(), script->GetMenuCast());
}

INSTANTIATE_TEST_SUITE_P(
    AppScript, SplashPages,
    ::testing::Values(
        SplashCase{"PagesTwoAndThree", "",
                   "[splashpages]\nsplash1img=missing.bmp\nsplash2img=page2.bmp\nsplash2displaytime=300\n"
                   "splash3img=page3.bmp\n",
                   false, {0, 1, 6, 24, 25, 26, 6, 24, 25, 26, 6, 24, 27, 8, 9, 10, 11}},
        SplashCase{"PageTwoMissingShowsNone", "", "[splashpages]\nsplash1img=page2.bmp\nsplash3img=page3.bmp\n", false,
                   {0, 1, 6, 24, 27, 8, 9, 10, 11}},
        SplashCase{"Bypassed", "splashbypass=1\n", "[splashpages]\nsplash2img=page2.bmp\n", true,
                   {0, 1, 6, 27, 8, 9, 10, 11}}),
    [](const auto& info) { return std::string(info.param.name); });

// The long display time keeps page 2 up: 200 ms after the state before kEndSplashPage the page is
// still far from its end. The menu cast then points at the script's picture, so destroying the
// script must also clear the background.
TEST_F(AppScriptTest, ASplashPageIsTheBackgroundAndGoesWithTheScript) {
  Start("", std::string(kSplash) + "[splashpages]\nsplash2img=page2.bmp\nsplash2displaytime=5000\n");
  ASSERT_GE(RunUntil(AppScript::State::kEndSplashPage - 1), 0);
  Run(200);
  ASSERT_NE(script->_splashImage, nullptr);
  EXPECT_EQ(script->GetMenuCast()->GetBackground(), script->_splashImage);
  script.reset();  // the cast no longer shows the page once it is gone (AddressSanitizer)
  // Either outcome will do, no current cast or a cast without a background; what must not remain
  // is a pointer to the deleted page.
  EXPECT_EQ(main->GetCast() == nullptr || main->GetCast()->GetBackground() == nullptr, true);
}

// After 27 the script goes to 15 and skips the menu states 8 to 11. The hooks show that the game
// is set up while the splash objects still exist, and that CreateMenuObjects is not called.
TEST_F(AppScriptTest, WithNoMenuTheGameStartsAfterTheSplash) {
  Start("splashbypass=1\n", std::string(kSplash) + "nomenu=1\n", true);
  ASSERT_GE(RunUntil(AppScript::State::kGame), 0);
  EXPECT_EQ(script->states, (std::vector<int>{0, 1, 6, 27, 15, 16, 100}));
  EXPECT_EQ(script->hooks, (Strings{L"CreateSplashObjects", L"InitGame", L"DeleteSplashObjects"}));
  EXPECT_EQ(script->GetCurrentCast(), gameCast);
}

// Two waits are measured separately, one from the start to the splash and one from the end of the
// splash to the menu. The lower bound proves the wait, the upper bound that nothing longer was
// added to it.
TEST_F(AppScriptTest, FullScreenWaitsBeforeTheSplashAndBeforeTheMenu) {
  Start("fullscreen=1\nsplashbypass=1\n", kSplash, true);
  const int toSplash = RunUntil(AppScript::State::kSplashBegin);
  EXPECT_GE(toSplash, AppScript::kFullScreenStartDelayMs);
  EXPECT_LT(toSplash, AppScript::kFullScreenStartDelayMs + 100);
  ASSERT_GE(RunUntil(AppScript::State::kSplashFinished), 0);
  const int toMenu = RunUntil(AppScript::State::kShowMenu);
  EXPECT_GE(toMenu, AppScript::kFullScreenMenuDelayMs);
  EXPECT_LT(toMenu, AppScript::kFullScreenMenuDelayMs + 300) << "the splash fade-out and the wait";
}

// One script goes from the menu into the game, restarts it and returns. A start passes 13, 14, 15,
// 16 and 100. A restart begins with 17, shares 18 to 20 with leaving, and goes from 13 straight to
// 15. Leaving goes on from 20 to the menu states 8 to 11.
TEST_F(AppScriptTest, FromTheMenuIntoTheGameAndBackWithTheMenuKept) {
  Start("splashbypass=1\n", kSplash, true);
  ASSERT_GE(RunUntil(AppScript::State::kMenu), 0);
  script->states.clear();
  script->hooks.clear();
  script->ChangeState(AppScript::State::kStartRequested);
  ASSERT_GE(RunUntil(AppScript::State::kGame), 0);
  EXPECT_EQ(script->states, (std::vector<int>{13, 14, 15, 16, 100}));
  EXPECT_EQ(script->GetCurrentCast(), gameCast);

  // A restart keeps the variant and never shows the menu.
  script->SetGameVariant(3);
  // Needed for the wait below: the last entry is still kGame from the start, and RunUntil would
  // answer 0 before the restart had begun.
  script->states.clear();
  script->ChangeState(AppScript::State::kRestart);
  ASSERT_GE(RunUntil(AppScript::State::kGame), 0);
  EXPECT_EQ(script->states, (std::vector<int>{17, 18, 19, 20, 13, 15, 16, 100}));
  EXPECT_EQ(script->GetGameVariant(), 3);

  // Leaving clears it and rebuilds the menu from the kept members.
  script->states.clear();
  script->hooks.clear();
  script->ChangeState(AppScript::State::kLeaveGame);
  ASSERT_GE(RunUntil(AppScript::State::kMenu), 0);
  EXPECT_EQ(script->states, (std::vector<int>{18, 19, 20, 8, 9, 10, 11}));
  EXPECT_EQ(script->GetGameVariant(), -1);
  EXPECT_EQ(script->hooks, (Strings{L"DestroyGame"})) << "neither the splash nor the menu is made again";
  EXPECT_TRUE(script->GetBackFromGame());
  EXPECT_FALSE(script->GetMenuKept()) << "only until the menu is shown";
  EXPECT_EQ(script->GetCurrentCast(), script->GetMenuCast());
}

// A quit from the menu takes three states, 21, 22 and 23. The flag and the code are set by the end
// of them, with 0 replacing the -1 from SetUp.
TEST_F(AppScriptTest, QuitFadesOutAndEndsWithCodeZero) {
  Start("splashbypass=1\n", kSplash, true);
  ASSERT_GE(RunUntil(AppScript::State::kMenu), 0);
  script->states.clear();
  script->ChangeState(AppScript::State::kQuitRequested);
  ASSERT_GE(RunUntil(AppScript::State::kQuit), 0);
  EXPECT_EQ(script->states, (std::vector<int>{21, 22, 23}));
  EXPECT_TRUE(Application::quit);
  EXPECT_EQ(Application::quitCode, 0);
}

// The two fade times are far apart, 60000 for the menu and 200 for the splash, so the time
// measured tells which one was used. Both ways out, leaving the game and leaving for good, must
// take at least 200 and less than 1000.
TEST_F(AppScriptTest, WithNoMenuLeavingAndQuittingFadeOverTheSplashTime) {
  script.reset();
  WriteFile("cfg/menu.cfg", "[background]\nfadetime=60000\nvolumesound=none.ogg\n");
  Start("splashbypass=1\n", "[background]\nfadetime=200\nnomenu=1\n", true);
  ASSERT_GE(RunUntil(AppScript::State::kGame), 0);
  // The menu settings are loaded even though the menu is not shown, so the long fade was there to
  // be picked by mistake.
  ASSERT_NE(script->GetMenuConfig(), nullptr);
  main->SetMasterAlpha(255);  // the game shows itself
  script->ChangeState(AppScript::State::kLeaveGame);
  const int left = RunUntil(AppScript::State::kToMenuCast);
  EXPECT_GE(left, 200);
  EXPECT_LT(left, 1000) << "not the menu's minute";
  main->SetMasterAlpha(255);
  script->ChangeState(AppScript::State::kLeaveForGood);
  const int quit = RunUntil(AppScript::State::kQuit);
  EXPECT_GE(quit, 200);
  EXPECT_LT(quit, 1000);
}

// SetState puts the script into state 1 without running its actions, so that the cue alone could
// cause a change. No frames run here.
TEST_F(AppScriptTest, AFadeInCueInStateOneChangesNothing) {
  Start("", kSplash);
  script->SetState(AppScript::State::kSplashBegin);
  script->Cue(nullptr, Cues::kMasterFadedIn, 0);
  EXPECT_EQ(script->GetState(), AppScript::State::kSplashBegin);
  EXPECT_EQ(script->GetNextState(), 0) << "no change requested";
}

// Follows from allowloadingthread=0 in Start: the menu counts as loaded and neither thread object
// was made.
TEST_F(AppScriptTest, WithoutThreadsTheMenuLoadsOnTheMainThread) {
  Start("splashbypass=1\n", kSplash, true);
  ASSERT_GE(RunUntil(AppScript::State::kMenu), 0);
  EXPECT_TRUE(script->MenuLoaded());
  EXPECT_EQ(script->GetMenuThread(), nullptr);
  EXPECT_EQ(script->GetGameThread(), nullptr);
}

// A version reply with the promotion link remembered before it, and the link, news text and dialog
// calls expected after it.
struct ReplyCase {
  const char* name;
  std::wstring promo;  // the menu's promotion link before
  std::wstring reply;
  std::wstring promoAfter;
  std::wstring news;
  Strings hooks;
};

class ReplyTable : public AppScriptTest, public ::testing::WithParamInterface<ReplyCase> {};

// ClassifyReply is called directly, without frames, so the menu settings it works on are put in by
// hand. A promotion opens a dialog when it differs from the remembered link and is then
// remembered. "ood" is remembered in the same way, "oof" is not. News fills the news text without
// a dialog, whether or not a second star closes it.
TEST_P(ReplyTable, ClassifiesTheVersionReply) {
  const ReplyCase& c = GetParam();
  WriteFile("cfg/menu.cfg", "[background]\nfadetime=10\nvolumesound=v.ogg\n");
  Start("", kSplash);
  script->_menuConfig = new ConfigFileMenu(L"cfg/menu.cfg", nullptr, false);
  script->_menuConfig->SetPromo(c.promo);
  script->ClassifyReply(c.reply);
  EXPECT_EQ(script->_menuConfig->promoLink, c.promoAfter);
  EXPECT_EQ(script->_menuConfig->newsText, c.news);
  EXPECT_EQ(script->hooks, c.hooks);
}

INSTANTIATE_TEST_SUITE_P(
    AppScript, ReplyTable,
    ::testing::Values(
        ReplyCase{"NewPromotion", L"0", L"promo*sale", L"promo*sale", L"", {L"ShowUpdaterDialog promo*sale"}},
        ReplyCase{"SamePromotion", L"promo*sale", L"promo*sale", L"promo*sale", L"", {}},
        ReplyCase{"NewsBetweenStars", L"0", L"news*Big day*", L"0", L"Big day", {}},
        ReplyCase{"NewsWithOneStar", L"0", L"news*Big day", L"0", L"Big day", {}},
        ReplyCase{"OutOfDateRequired", L"0", L"oof*1.2", L"0", L"", {L"ShowUpdaterDialog oof*1.2"}},
        ReplyCase{"OutOfDate", L"0", L"ood*1.2", L"ood*1.2", L"", {L"ShowUpdaterDialog ood*1.2"}},
        ReplyCase{"Nothing", L"0", L"", L"0", L"", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The figure depends on the machine, so a positive result is as much as can be asked for.
TEST(AppScriptCpu, MeasuresAPositiveClock) {
  EXPECT_GT(AppScript::MeasureCpuMHz(1, 2), 0);
}

struct SplashSettingsCase {
  const char* name;
  const char* file;  // null: no file
  int fadeTime;
  bool noMenu;
  std::wstring font;
  FrPoint shadow;
  int handLoopSpeed;
};

class SplashSettings : public fwtest::FrameworkFixture, public ::testing::WithParamInterface<SplashSettingsCase> {};

// With no file at all the settings take their defaults, the same as for a file that leaves the
// keys out. A fade time of 0 is raised to 1.
TEST_P(SplashSettings, ReadTheBackgroundAndTheCursors) {
  const SplashSettingsCase& c = GetParam();
  if (c.file) WriteFile("cfg/splash.cfg", c.file);
  ConfigFileSplash s(L"cfg/splash.cfg");
  EXPECT_EQ(s.fadeTime, c.fadeTime);
  EXPECT_EQ(s.noMenu, c.noMenu);
  EXPECT_EQ(s.defaultFont, c.font);
  EXPECT_EQ(s.cursorShadow.x, c.shadow.x);
  EXPECT_EQ(s.cursorShadow.y, c.shadow.y);
  EXPECT_EQ(s.hand.loopSpeed, c.handLoopSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    AppScript, SplashSettings,
    ::testing::Values(
        SplashSettingsCase{"NoFile", nullptr, 1, false, L"fonts/arial.ttf", FrPoint(4, 4), 32},
        SplashSettingsCase{"Full",
                           "[background]\nfadetime=700\nnomenu=1\ndefaultfont=fonts/DejaVuSans.ttf\n"
                           "cursorshadow=2,3\n[handcursor]\nloopspeed=50\n",
                           700, true, L"fonts/DejaVuSans.ttf", FrPoint(2, 3), 50},
        SplashSettingsCase{"DefaultsAndAZeroFade", "[background]\nfadetime=0\n", 1, false, L"fonts/arial.ttf",
                           FrPoint(4, 4), 32}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one loading text through being shown, shown again, ended and shown once more. The file
// gives it states 0 and 100, where it starts and where EndLoadingText sends it.
TEST_F(AppScriptTest, TheLoadingTextStartsOnceEndsAndStartsAgain) {
  WriteFile("cfg/loading.cfg",
            "[Init]\nText=Loading\nFont=" + std::string(kxtest::kDejaVuSans) + "\nFontSize=12\n[State0]\nAlpha=255\n"
            "[State100]\nAlpha=0\n");
  // The library must be running before the text opens its font. The assertion comes before the
  // flag, so a failed start is not followed by TTF_Quit.
  ASSERT_EQ(TTF_Init(), 0);
  ttfStarted = true;
  Start("", kSplash);
  main->DoIt();  // the menu cast becomes current
  script->ShowLoadingText();
  CastMemberTextImage* text = script->GetMenuLoadingText();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetFont(), nullptr);
  EXPECT_TRUE(text->GetFont()->IsOpen()) << "the layout's font is drawn";
  EXPECT_TRUE(script->GetMenuCast()->Contains(text));
  EXPECT_TRUE(script->LoadingTextShown());
  // State 7 is a marker: had the second ShowLoadingText started the text again, it would be back
  // at 0.
  text->ChangeState(7);
  script->ShowLoadingText();
  EXPECT_EQ(text->GetState(), 7) << "shown already: not started again";
  script->EndLoadingText();
  EXPECT_EQ(text->GetState(), 100);
  EXPECT_FALSE(script->LoadingTextShown());
  script->ShowLoadingText();
  EXPECT_EQ(script->GetMenuLoadingText(), text) << "the member is kept";
  EXPECT_EQ(text->GetState(), 0);
}

// The first failure is remembered. The file is written afterwards on purpose, to show that a later
// call does not look for it again.
TEST_F(AppScriptTest, AMissingLoadingFileIsTriedOnce) {
  Start("", kSplash);
  main->DoIt();
  script->ShowLoadingText();
  EXPECT_TRUE(script->LoadingDescriptionUnavailable());
  EXPECT_EQ(script->GetMenuLoadingText(), nullptr);
  WriteFile("cfg/loading.cfg", "[Init]\nText=Loading\n");
  script->ShowLoadingText();
  EXPECT_EQ(script->GetMenuLoadingText(), nullptr) << "not tried again";
}

// With _showRating off the update changes neither the framework nor the line. With it on, the new
// value reaches the framework, the line and the players list together.
TEST_F(AppScriptTest, TheRatingLineShowsTheWholePrefix) {
  Start("", kSplash);
  fw->SetPlayerNameOnly(L"Ann");
  script->_players = new ConfigFilePlayers(L"players.cfg");
  script->_players->AddPlayer(L"Ann");
  auto* line = new CastMemberText();
  line->SetCast(script->GetMenuCast());
  script->_ratingText = line;
  script->_ratingTitle = L"Rating:";

  script->UpdatePlayerRating(1700);
  // 1500 is the framework's value before any update here, so 1700 was not taken over.
  EXPECT_EQ(fw->GetPlayerRating(), 1500) << "the rating is off: nothing recorded";
  EXPECT_EQ(line->GetText(), L"");

  script->_showRating = true;
  script->UpdatePlayerRating(1700);
  EXPECT_EQ(fw->GetPlayerRating(), 1700);
  EXPECT_EQ(line->GetText(), L"Rating: 1700");
  EXPECT_EQ(static_cast<int>(static_cast<double>(script->_players->Value(L"playerrating", L"Ann", 0.0))), 1700);

  // 120 letters, a space and "42" make 123 characters, which must all arrive in the line.
  script->_ratingTitle = std::wstring(120, L'x');
  script->UpdatePlayerRating(42);
  EXPECT_EQ(line->GetText(), std::wstring(120, L'x') + L" 42") << "a long prefix is not cut";
}

// The addresses are made up and can be compared but not followed, so OptionsRulesCheck may do no
// more with its argument than compare it. 0x30 matches neither field and changes nothing; 0x20 and
// 0x10 each clear their own. Both fields end up null before the script is destroyed.
TEST_F(AppScriptTest, OptionsRulesCheckForgetsOnlyItsDialogs) {
  Start("", kSplash);
  auto* a = reinterpret_cast<CastMemberDialog*>(0x10);
  auto* b = reinterpret_cast<CastMemberDialog*>(0x20);
  script->_optionsDialog = a;
  script->_rulesDialog = b;
  script->OptionsRulesCheck(reinterpret_cast<CastMember*>(0x30));
  EXPECT_EQ(script->_optionsDialog, a);
  EXPECT_EQ(script->_rulesDialog, b);
  script->OptionsRulesCheck(reinterpret_cast<CastMember*>(b));
  EXPECT_EQ(script->_rulesDialog, nullptr);
  script->OptionsRulesCheck(reinterpret_cast<CastMember*>(a));
  EXPECT_EQ(script->_optionsDialog, nullptr);
}

// A pause of the screen has to travel from the manager through its script to the tracker. It lasts
// from second 10 to second 17, so the record sent at the end of the level must carry pausetime=7.
TEST_F(AppScriptTest, TheTrackerHearsOfTheScreensPauses) {
  Start("betatracker=1\n", kSplash);
  Tracker* tracker = script->GetTracker();
  ASSERT_NE(tracker, nullptr);
  EXPECT_EQ(script->GetTracker(), tracker) << "made once";
  // Static, because the clock function below captures nothing and can reach just variables of
  // static storage. It counts seconds and the clock returns milliseconds.
  static uint32_t seconds = 0;
  tracker->SetClock([] { return seconds * 1000; });
  std::wstring record;
  tracker->SetSender([&record](const std::wstring& r) { record = r; });
  seconds = 10;
  tracker->TrackerLevelStart(0, 3);
  main->PauseMode(true, false);
  seconds = 17;
  main->PauseMode(false, false);
  tracker->TrackerLevelEnd(1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_NE(record.find(L"&pausetime=7&"), std::wstring::npos) << std::string(record.begin(), record.end());
}

// With betatracker=0 GetTracker gives null, so callers have to check before using it.
TEST_F(AppScriptTest, WithoutTrackingThereIsNoTracker) {
  Start("betatracker=0\n", kSplash);
  EXPECT_EQ(script->GetTracker(), nullptr);
}

}  // namespace
}  // namespace appscripttest
