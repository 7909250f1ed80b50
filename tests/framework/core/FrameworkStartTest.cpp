// The engine object's start-up and exit: settings, display, audio, the exit
// report and the single-instance lock.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "framework/core/Channel.h"
#include "framework/core/File.h"
#include "framework/core/FrameworkHosted.h"
#include "framework/core/NativePath.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Music.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/Sound.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

using fwtest::FrameworkFixture;

class FrameworkStart : public FrameworkFixture {};

// The name becomes the suffix of the generated test name, so it has to be unique within the suite
// and made of letters and digits, as GoogleTest requires.
struct DisplayCase {
  const char* name;
  const char* settings;
  bool fullScreen;
};

class FrameworkDisplay : public FrameworkFixture, public ::testing::WithParamInterface<DisplayCase> {};

// The settings file is written before the engine object exists, because some configuration is read
// by the constructor already and the rest by OnInit.
TEST_P(FrameworkDisplay, FullScreenOnlyWithoutTheWebUpdater) {
  WriteFile("game.cfg", GetParam().settings);
  Framework fw;
  ASSERT_TRUE(fw.OnInit(1, nullptr));
  // This has to be a fatal check, since the following lines dereference the pointer.
  ASSERT_NE(fw.GetMainAnimationManager(), nullptr);
  EXPECT_EQ(fw.GetMainAnimationManager()->IsFullScreen(), GetParam().fullScreen);
  EXPECT_FALSE(fw.GetMainAnimationManager()->GetMasterInput()) << "the application script turns input on";
  EXPECT_NE(Framework::_defaultPixelFormat, nullptr);
  EXPECT_EQ(fw.GetSWPixelFormat()->BitsPerPixel, 32);
  fw.OnExit();
}

// The first two rows differ in allowwebupdater=1 alone, and that turns a requested full screen
// into a window. The lambda hands each row's name to GoogleTest, so a failure shows "Windowed"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Settings, FrameworkDisplay,
                         ::testing::Values(DisplayCase{"FullScreen", "[game]\nfullscreen=1\n", true},
                                           DisplayCase{"FullScreenWithUpdater",
                                                       "[game]\nfullscreen=1\nallowwebupdater=1\n", false},
                                           DisplayCase{"Windowed", "[game]\nfullscreen=0\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChannelCase {
  const char* settings;
  int channels;
};

class FrameworkChannels : public FrameworkFixture, public ::testing::WithParamInterface<ChannelCase> {};

// A value of 0 and an absent setting both leave the default of 16 channels, while 24 is taken as
// given.
TEST_P(FrameworkChannels, AudioChannelsSettingAboveZeroReplacesSixteen) {
  WriteFile("game.cfg", GetParam().settings);
  {
    // The object lives in its own block so that its destructor has run before the count is
    // compared with 0 below.
    Framework fw;
    ASSERT_TRUE(fw.OnInit(1, nullptr));
    EXPECT_FALSE(Framework::_audioFailed);
    EXPECT_EQ(Channel::ChannelCount(), GetParam().channels);
    fw.OnExit();
  }
  EXPECT_EQ(Channel::ChannelCount(), 0) << "the destructor gives the channels back";
}

INSTANTIATE_TEST_SUITE_P(Settings, FrameworkChannels,
                         ::testing::Values(ChannelCase{"[game]\nfullscreen=0\naudiochannels=0\n", 16},
                                           ChannelCase{"[game]\nfullscreen=0\n", 16},
                                           ChannelCase{"[game]\nfullscreen=0\naudiochannels=24\n", 24}));

TEST_F(FrameworkStart, FailedAudioOpenGoesOnWithoutMusic) {
  // Music stays off for the rest of a process: the child process keeps it
  // from the other tests.
  WriteFile("game.cfg", "[game]\nfullscreen=0\n");
  // The statement runs in a child process, so neither the changed environment variable nor the
  // failed audio state reaches this process. The exit code carries the verdict: it is 0 when
  // OnInit succeeded, the audio failure was recorded and music is off, otherwise 1. _Exit skips
  // destructors and exit handlers, so tearing down the engine cannot alter that code. The empty
  // pattern accepts whatever the child prints.
  EXPECT_EXIT(
      {
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        Framework fw;
        const bool started = fw.OnInit(1, nullptr);
        std::_Exit(started && Framework::_audioFailed && !Music::IsMusicOn() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FrameworkStart, SettingsFontsAndDistributorAreRead) {
  WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=640\nappheight=480\n");
  WriteFile("cfg/fonts.cfg", "[font]\nname=fonts/Face.ttf\nsize=18\nsmallsize=10\ndialogsize=14\n");
  WriteFile("cfg/distributor.cfg", "[distributor]\nfolder=KxDistributorTest\nname=Kx Test Dist\n");
  Framework fw;
  // The distributor checks stand before OnInit on purpose: they show that the constructor alone
  // has read cfg/distributor.cfg. Fonts and window size are checked after OnInit.
  EXPECT_EQ(Debug::GetProductDistributor(), L"Kx Test Dist");
  // The slashes on both sides make sure that the folder setting is a whole path component and not
  // just part of a longer name.
  EXPECT_NE(File::GetAppDataFolder().find(L"/KxDistributorTest/"), std::wstring::npos) << File::GetAppDataFolder();
  ASSERT_TRUE(fw.OnInit(1, nullptr));
  EXPECT_STREQ(fw.GetDefaultFontName(), L"fonts/Face.ttf");
  EXPECT_EQ(fw.GetDefaultFontSize(), 18);
  EXPECT_EQ(fw.GetDefaultSmallFontSize(), 10);
  EXPECT_EQ(fw.GetDefaultDialogSize(), 14);
  SDL_Surface* s = fw.GetMainAnimationManager()->GetSurface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 480);
  fw.OnExit();
}

TEST_F(FrameworkStart, TheWindowCarriesTheGamesName) {
  // The override can take effect only once construction of the base is over, because a virtual
  // call made inside the Framework constructor would reach the base version. The title must
  // therefore be set no earlier than OnInit.
  struct NamedGame : Framework {
    std::wstring GetGameName() override { return L"Sample Jewels"; }
  };
  WriteFile("game.cfg", "[game]\nfullscreen=0\n");
  NamedGame fw;
  ASSERT_TRUE(fw.OnInit(1, nullptr));
  char* title = nullptr;
  char* icon = nullptr;
  // SDL hands out pointers to its own strings, so they are not freed here.
  SDL_WM_GetCaption(&title, &icon);
  ASSERT_NE(title, nullptr) << "the window opened without a title";
  EXPECT_STREQ(title, "Sample Jewels");
  fw.OnExit();
}

TEST_F(FrameworkStart, VolumesReachTheMixerAndAnswerThePreviousValue) {
  WriteFile("game.cfg", "[game]\nfullscreen=0\n");
  {
    Framework fw;
    EXPECT_EQ(fw.SetVolumeSounds(64), 0) << "no device before start-up: nothing to set";
    ASSERT_TRUE(fw.OnInit(1, nullptr));
    // This result is not checked, because the volume that start-up leaves is not fixed by the
    // test. The call just sets a known 64 that the next one must return.
    fw.SetVolumeSounds(64);
    EXPECT_EQ(fw.SetVolumeSounds(32), 64);
    EXPECT_EQ(Sound::GetSystemVolume(), 32);
    fw.SetVolumeMusic(40);
    EXPECT_EQ(fw.SetVolumeMusic(50), 40);
    fw.OnExit();
  }
  // The volume is static state that outlives the engine object, so the test puts 128 in place of
  // its own 32 for whatever runs next.
  Sound::SetSystemVolume(128);
}

TEST_F(FrameworkStart, OneObjectAtATimeAndTheSlotIsFreedWithIt) {
  {
    Framework fw;
    EXPECT_EQ(Framework::GetApp(), &fw);
    EXPECT_GE(fw.GetSessionId(), 0);
  }
  EXPECT_EQ(Framework::GetApp(), nullptr);
  // A second object in the same process must be able to take the slot that the first one's
  // destructor emptied.
  Framework again;
  EXPECT_EQ(Framework::GetApp(), &again);
  // Code -2 is the one whose exit text says that only one copy can run.
  EXPECT_NE(Application::GetQuitCode(), -2) << "a later object is not a second copy";
}

TEST_F(FrameworkStart, CommandLineSwitchesAndTheSavedGame) {
  struct OpRecorder : Framework {
    // Records which argument index the engine passes, instead of interpreting the argument.
    void ParseOPParams(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
  };
  const auto cwd = std::filesystem::current_path();
  // The arguments must be in place before the object is built, since the constructor already picks
  // out save.sav. Counting from the program path at 0, -op is argument 2 and its value argument 3,
  // which is the index the recorder expects.
  Framework::UseArguments({L"/nowhere/game", L"-MCL", L"-op", L"value", L"save.sav"}, true);
  OpRecorder fw;
  EXPECT_EQ(Framework::_saveGameToLaunch, L"save.sav");
  EXPECT_EQ(std::filesystem::current_path(), cwd) << "a hosted start never changes the working folder";
  // Cleared between construction and OnInit, so that finding it true afterwards proves that OnInit
  // handles the switch, here written in capitals.
  Framework::_mediaCenterStart = false;
  ASSERT_TRUE(fw.OnInit(1, nullptr));
  EXPECT_EQ(fw.indexes, std::vector<int>{3});
  EXPECT_TRUE(Framework::_mediaCenterStart);
  // The flag is static and would otherwise stay set for later tests.
  Framework::_mediaCenterStart = false;
  fw.OnExit();
}

TEST_F(FrameworkStart, OnlyTenArgumentsAreKept) {
  // The list ends up with the program name at 0, eleven switches at 1 to 11 and the saved game at
  // 12, thirteen entries in all. The stored count still says 13, although the saved game lies
  // beyond the part that is examined.
  std::vector<std::wstring> args = {L"game"};
  for (int i = 0; i < 11; ++i) args.push_back(L"-mcl");
  args.push_back(L"late.sav");
  Framework::UseArguments(args, true);
  // An earlier test may have left a name in this static, so it is emptied before the constructor
  // gets its chance to fill it.
  Framework::_saveGameToLaunch.clear();
  Framework fw;
  EXPECT_EQ(Framework::_cmdLineNumArgs, 13);
  EXPECT_TRUE(Framework::_saveGameToLaunch.empty()) << "argument 12 is never examined";
}

TEST_F(FrameworkStart, HostedObjectPassesHostEventsToTheCallback) {
  // The zero defaults differ from every value sent below, so a callback that did not run would be
  // noticed.
  struct Seen {
    void* context = nullptr;
    int event = 0;
    intptr_t a = 0, b = 0;
  } seen;
  FrameworkHosted fw;
  EXPECT_TRUE(fw.IsEmbeddedInKXN2Host());
  fw.SendKXN2HostEvent(1, nullptr, nullptr);  // no callback: nothing
  // The lambda captures nothing, which lets it serve as a plain function pointer; the context
  // argument is its way to reach the local record.
  FrameworkHosted::SetHostEventCallback(&seen, [](void* context, int event, intptr_t a, intptr_t b) {
    auto* s = static_cast<Seen*>(context);
    s->context = context;
    s->event = event;
    s->a = a;
    s->b = b;
  });
  int value = 0;
  // The second pointer merely carries a number: -5 must come through the cast to a pointer and
  // back with its sign intact.
  fw.SendKXN2HostEvent(12, &value, reinterpret_cast<void*>(intptr_t{-5}));
  // The callback setting is static and points at a local variable, so it must be removed before
  // this function returns.
  FrameworkHosted::SetHostEventCallback(nullptr, nullptr);
  EXPECT_EQ(seen.context, &seen);
  EXPECT_EQ(seen.event, 12);
  EXPECT_EQ(seen.a, reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(seen.b, -5);
}

// ---- the exit report -------------------------------------------------------

TEST(FrameworkExitChecks, TextsByQuitCode) {
  // Codes -3, -5 and -10 share one text, and -7 stands for a code that has none and yields an
  // empty string.
  const std::pair<int, const wchar_t*> cases[] = {
      {-1, L"SDL initialization failed."}, {-2, L"Only one copy of the game can run."},
      {-3, L"Internal error."},            {-4, L"Initialization failed."},
      {-5, L"Internal error."},            {-10, L"Internal error."},
      {-7, L""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(Framework::ExitCheckText(code), text) << code;
}

TEST(FrameworkExitChecks, NegativeCodeIsReportedOnStderrOnly) {
  // The quit code is shared by the whole process, so it is saved here and put back at the end.
  const int saved = Application::quitCode;
  Application::quitCode = -2;
  ::testing::internal::CaptureStderr();
  Framework::ExitChecks();
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("Application: Only one copy of the game can run."), std::string::npos) << report;
  Application::quitCode = 0;
  ::testing::internal::CaptureStderr();
  Framework::ExitChecks();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Application::quitCode = saved;
}

// ---- single instance -------------------------------------------------------

TEST(FrameworkExclusionName, ScopesOutsideTheUserScopeKeepTheName) {
  // Scope 3 is the one that extends the name; 0, 7 and -1 give it back unchanged.
  EXPECT_EQ(Framework::createExclusionName(L"Game.exe", 0), L"Game.exe");
  EXPECT_EQ(Framework::createExclusionName(L"Game.exe", 7), L"Game.exe");
  EXPECT_EQ(Framework::createExclusionName(L"Game.exe", -1), L"Game.exe");
  const std::wstring user = Framework::createExclusionName(L"Game.exe", 3);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(user.rfind(L"Game.exe-", 0), 0u) << "domain and user follow the name";
  // One hyphen follows the name and one separates domain from user. More are accepted, because
  // those two may contain hyphens themselves.
  EXPECT_GE(std::count(user.begin(), user.end(), L'-'), 2);
}

// Points XDG_RUNTIME_DIR at a private folder for the length of a test, since that is where the
// lock file is created.
class FrameworkLock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A runtime folder of this process: suites running side by side never
    // share the lock.
    folder = std::filesystem::path(KX_TEST_HOME) / ("run-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    savedRuntime = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    // With an error code the removal reports failure instead of throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);  // the held lock stays with its open file
  }
  std::filesystem::path folder;
  std::string savedRuntime;
};

TEST_F(FrameworkLock, TakenOnceAndKeptByTheProcessRefusedToAnother) {
  // The rest of the test depends on this process holding the lock, hence the fatal check.
  ASSERT_TRUE(Framework::OkToRun(0, L"Tovo_GDF.dll", true));
  EXPECT_TRUE(Framework::OkToRun(0, L"Tovo_GDF.dll", true)) << "a second start in the same process";
  EXPECT_EQ(Framework::MutexName, Framework::createExclusionName(L"test_framework", 3));
  EXPECT_EQ(Framework::ApplicationName, L"test_framework");
  EXPECT_TRUE(std::filesystem::exists(folder / (NativePath::ToUtf8(Framework::MutexName) + ".lock")))
      << "the lock file lies in the runtime folder";
  EXPECT_EQ(Framework::_OSVersionNum, OS_VERSION_VISTA);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child tries to take the lock its parent holds and exits with 0 when refused, 1 when let
  // in. It leaves through _exit so that it does not run the parent's exit handlers or carry on
  // with the remaining tests.
  if (child == 0) {
    // Another process: the inherited descriptor is not its lock.
    ::_exit(Framework::OkToRun(0, L"Tovo_GDF.dll", true) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child ended normally, so that is established first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another process is refused";
  EXPECT_TRUE(Framework::OkToRun(1, L"Tovo_GDF.dll", false)) << "no single-instance test; Vista or later holds";
}

}  // namespace
