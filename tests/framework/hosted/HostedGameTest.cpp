// The host's side of the plug-in boundary, end to end: with SDL2's video up,
// the built plug-in is opened as the main program opens it, a hosted test
// game is started through the entry points, native SDL 1.2 records are
// pushed, frames run, the picture is copied out, and the game is shut down
// and started again; in the built game folder the hosted board's script
// runs from its start into the game.  No SDL 1.2 header is included here: the records are
// the host's own struct of the native layout.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A native SDL 1.2 event record on x86-64.
union Sdl12Event {
  uint8_t type;
  struct {
    uint8_t type, which, state, pad;
    uint8_t scancode, pad2[3];
    int32_t sym;
    int32_t mod;
    uint16_t unicode;
  } key;
  struct {
    uint8_t type, which, state, pad;
    uint16_t x, y;
    int16_t xrel, yrel;
  } motion;
  struct {
    uint8_t type, pad[3];
    int32_t code;
    void* data1;
    void* data2;
  } user;
  uint8_t raw[24];
};
static_assert(sizeof(Sdl12Event) == 24);
static_assert(offsetof(Sdl12Event, key.sym) == 8);
static_assert(offsetof(Sdl12Event, key.unicode) == 16);
static_assert(offsetof(Sdl12Event, motion.x) == 4);
static_assert(offsetof(Sdl12Event, user.data1) == 8);
static_assert(offsetof(Sdl12Event, user.data2) == 16);

constexpr uint8_t kKeyDown = 2, kMotion = 4, kQuit = 12, kUser = 24;

struct Plugin {
  bool (*Startup)();
  bool (*DoIt)(int32_t);
  bool (*Shutdown)();
  int (*DisplayUpdated)();
  bool (*Blit)(void*, int, int, int);
  bool (*Push)(const void*);
  void (*Install)();
  const char* (*Log)();
  void (*ClearLog)();
  int (*Made)();
  const char* (*VideoDriver)();
  void (*FailInit)(bool);
  void (*UseScript)(bool);
  const char* (*States)();
  int (*State)();
  const char* (*LogPath)();
  void (*Reset)();
  void (*UseJewelGame)();
};

template <typename F>
void Bind(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  ASSERT_NE(reinterpret_cast<void*>(fn), nullptr) << name;
}

class HostedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("host", 0, 0, 800, 600, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The game folder of the test: windowed settings and nothing else.
    const auto folder = std::filesystem::path(KX_TEST_BINARY_DIR) / "hosted-game";
    std::filesystem::create_directories(folder / "cfg");
    std::ofstream(folder / "game.cfg") << "[game]\nfullscreen=0\n";
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    plugin = dlopen(KX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(plugin, nullptr) << dlerror();
    game = dlopen(KX_TESTGAME_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(game, nullptr) << dlerror();
    Bind(plugin, "FrameworkGame_Startup", p.Startup);
    Bind(plugin, "FrameworkGame_DoIt", p.DoIt);
    Bind(plugin, "FrameworkGame_Shutdown", p.Shutdown);
    Bind(plugin, "FrameworkGame_DisplayUpdated", p.DisplayUpdated);
    Bind(plugin, "FrameworkGame_BlitDisplaySurface", p.Blit);
    Bind(plugin, "FrameworkGame_SDL_PushEvent", p.Push);
    Bind(game, "KxTestGame_Install", p.Install);
    Bind(game, "KxTestGame_Log", p.Log);
    Bind(game, "KxTestGame_ClearLog", p.ClearLog);
    Bind(game, "KxTestGame_Made", p.Made);
    Bind(game, "KxTestGame_VideoDriver", p.VideoDriver);
    Bind(game, "KxTestGame_FailInit", p.FailInit);
    Bind(game, "KxTestGame_UseScript", p.UseScript);
    Bind(game, "KxTestGame_States", p.States);
    Bind(game, "KxTestGame_State", p.State);
    Bind(game, "KxTestGame_LogPath", p.LogPath);
    Bind(game, "KxTestGame_Reset", p.Reset);
    Bind(plugin, "FrameworkGame_UseJewelGame", p.UseJewelGame);
  }
  void TearDown() override {
    if (p.Shutdown) p.Shutdown();
    // Both libraries stay loaded after dlclose: the plug-in's own maker and
    // the test game's counts go back as the next test expects them.
    if (p.UseJewelGame) p.UseJewelGame();
    if (p.Reset) p.Reset();
    if (game) dlclose(game);
    if (plugin) dlclose(plugin);
    std::filesystem::current_path(saved);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void Push(Sdl12Event e) { EXPECT_TRUE(p.Push(&e)); }
  static Sdl12Event Key(int sym, uint16_t unicode) {
    Sdl12Event e{};
    e.key.type = kKeyDown;
    e.key.sym = sym;
    e.key.unicode = unicode;
    return e;
  }
  static Sdl12Event Motion(uint16_t x, uint16_t y) {
    Sdl12Event e{};
    e.motion.type = kMotion;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static Sdl12Event User(int code, uint64_t a, uint64_t b) {
    Sdl12Event e{};
    e.user.type = kUser;
    e.user.code = code;
    e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(a));
    e.user.data2 = reinterpret_cast<void*>(static_cast<uintptr_t>(b));
    return e;
  }

  SDL_Window* window = nullptr;
  void* plugin = nullptr;
  void* game = nullptr;
  Plugin p{};
  std::filesystem::path saved;
  int32_t now = 1000;
};

// A runtime folder where no lock file can be made: the board does not
// start, and its reason reaches the host's log (standard error), naming the
// lock file, not a missing game.  Run in a child process: the lock, once
// taken, is the process's for good.
TEST_F(HostedGame, ALockFileThatCannotBeMadeIsNamedInTheHostsLog) {
  const auto folder = std::filesystem::path(KX_TEST_BINARY_DIR) / "hosted-game";
  const std::string notAFolder = (folder / "run-is-a-file").string();
  std::ofstream(notAFolder) << "x";
  const std::string said = (folder / "stderr.txt").string();
  std::filesystem::remove(said);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("XDG_RUNTIME_DIR", notAFolder.c_str(), 1);
    const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || ::dup2(out, 2) < 0) ::_exit(3);
    ::_exit(p.Startup() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the start is refused";
  std::ifstream in(said);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("The jewel board cannot start: it could not make its lock file " + notAFolder + "/"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("XDG_RUNTIME_DIR must name a folder"), std::string::npos) << text;
  EXPECT_EQ(text.find("no hosted game"), std::string::npos) << text;
}

TEST_F(HostedGame, StartsRunsFramesCopiesThePictureAndStartsAgain) {
  // The plug-in registered the jewel game's maker when it loaded: a start
  // makes the jewel game, not the test game, until the test installs its own.
  ASSERT_TRUE(p.Startup()) << "the shipped plug-in starts its own game";
  EXPECT_EQ(p.Made(), 0) << "the test game is not installed yet";
  bool (*setCallback)(void*, void (*)(void*, int, intptr_t, intptr_t)) = nullptr;
  Bind(plugin, "FrameworkGame_SetSendHostEventCallback", setCallback);
  EXPECT_TRUE(setCallback(nullptr, [](void*, int, intptr_t, intptr_t) {})) << "a game runs to take the callback";
  ASSERT_TRUE(p.Shutdown());
  EXPECT_FALSE(setCallback(nullptr, [](void*, int, intptr_t, intptr_t) {})) << "none after the shut-down";
  p.Install();
  ASSERT_TRUE(p.Startup());
  EXPECT_STREQ(p.VideoDriver(), "dummy") << "the plug-in's SDL started on the dummy driver";
  EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen") << "the host's driver choice is given back";

  Push(Key('a', 'a'));
  Push(Motion(10, 20));
  Push(User(7, 0x1122334455667788ull, 0x99AABBCCDDEEFF01ull));
  Push(Motion(30, 40));
  p.ClearLog();
  ASSERT_TRUE(p.DoIt(++now));
  EXPECT_STREQ(p.Log(), "key:97:97 user:7:1122334455667788:99aabbccddeeff01 motion:30,40 frame")
      << "motions coalesce into the last, after the other events";

  p.ClearLog();
  ASSERT_TRUE(p.DoIt(++now));
  EXPECT_STREQ(p.Log(), "idle frame");

  // The host copies the picture into a surface of its own.
  ASSERT_EQ(p.DisplayUpdated(), 1);
  EXPECT_EQ(p.DisplayUpdated(), 0);
  SDL_Surface* host = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_XRGB8888);
  ASSERT_NE(host, nullptr);
  SDL_LockSurface(host);
  ASSERT_TRUE(p.Blit(host->pixels, host->w, host->h, host->pitch));
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(host->pixels) + y * host->pitch)[x] &
           0xFFFFFF;
  };
  EXPECT_EQ(pixel(10, 20), 0x123456u);
  EXPECT_EQ(pixel(39, 59), 0x123456u);
  EXPECT_NE(pixel(40, 60), 0x123456u);
  SDL_UnlockSurface(host);
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(SDL_BlitSurface(host, nullptr, shown, nullptr), 0) << SDL_GetError();
  EXPECT_EQ(SDL_UpdateWindowSurface(window), 0);
  SDL_FreeSurface(host);

  // A quit record ends the pass without a frame.
  Sdl12Event quit{};
  quit.type = kQuit;
  Push(quit);
  p.ClearLog();
  ASSERT_TRUE(p.DoIt(++now));
  EXPECT_STREQ(p.Log(), "");

  // Starting again while running shuts the running game down first; the
  // process keeps its single-instance lock, so both starts succeed.
  ASSERT_TRUE(p.Startup());
  ASSERT_TRUE(p.Shutdown());
  ASSERT_TRUE(p.Startup());
  EXPECT_EQ(p.Made(), 3);
  Push(Key('b', 'b'));
  p.ClearLog();
  ASSERT_TRUE(p.DoIt(++now));
  EXPECT_STREQ(p.Log(), "key:98:98 frame");
  ASSERT_TRUE(p.Shutdown());
  p.ClearLog();
  EXPECT_TRUE(p.DoIt(++now)) << "a frame without a game does nothing";
  EXPECT_STREQ(p.Log(), "");

  // A start whose initialisation fails runs the exit handling and answers
  // false: the host keeps its item empty instead of stepping a broken game.
  // The game itself stays until the next shut-down deletes it, stopped.
  p.FailInit(true);
  EXPECT_FALSE(p.Startup());
  p.FailInit(false);
  EXPECT_STREQ(p.Log(), "exit");
  EXPECT_EQ(p.Made(), 4);
  p.ClearLog();
  EXPECT_TRUE(p.DoIt(++now));
  EXPECT_TRUE(p.Push(nullptr));
  EXPECT_STREQ(p.Log(), "") << "no frame runs on the failed game";
  EXPECT_TRUE(setCallback(nullptr, [](void*, int, intptr_t, intptr_t) {})) << "the failed game is kept";
  ASSERT_TRUE(p.Shutdown());
  EXPECT_STREQ(p.Log(), "") << "its exit handling ran once, at the failed start";
  EXPECT_FALSE(setCallback(nullptr, [](void*, int, intptr_t, intptr_t) {})) << "the shut-down deleted it";
}

#ifdef KX_SAMPLE_DIR
// The hosted board's way on the shipped settings: the splash left out, the
// menu left out once the start is done, the menu loading beside, and into
// the game; every value the engine asks for is there.
TEST_F(HostedGame, TheScriptReachesTheGameOnTheSampleFolderWithNoValueMissing) {
  namespace fs = std::filesystem;
  const fs::path sample = KX_SAMPLE_DIR;
  ASSERT_TRUE(fs::exists(sample / "cfg" / "splash.cfg")) << "the game folder holds the sample content";
  // The sample's files, with the settings a hosted start keeps (the shipped
  // ones show the stand-alone game's splash): links to everything else.
  const fs::path folder = fs::path(testing::TempDir()) / "hosted-sample";
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(sample)) {
    if (entry.path().filename() != "game.cfg") fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
  {
    std::ifstream in(sample / "game.cfg", std::ios::binary);
    std::string settings((std::istreambuf_iterator<char>(in)), {});
    const size_t at = settings.find("splashbypass=0");
    ASSERT_NE(at, std::string::npos) << "the shipped settings show the splash";
    settings.replace(at, 14, "splashbypass=1");
    std::ofstream(folder / "game.cfg", std::ios::binary) << settings;
  }
  fs::current_path(folder);
  p.Install();
  p.UseScript(true);
  ASSERT_TRUE(p.Startup());
  const std::string log = p.LogPath();
  auto inTheGame = [&] { return std::string(p.States()).ends_with(" 100"); };
  for (int i = 0; i < 5000 && !inTheGame(); ++i) {
    ASSERT_TRUE(p.DoIt(++now));
    SDL_Delay(1);
  }
  EXPECT_EQ(p.State(), 100);
  EXPECT_STREQ(p.States(), "0 1 6 27 15 16 100");
  ASSERT_TRUE(p.Shutdown());
  p.UseScript(false);  // the log is complete and closed

  std::ifstream in(log, std::ios::binary);
  ASSERT_TRUE(in) << log;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Framework version"), std::string::npos) << "the run was logged: " << log;
  std::string missing;
  for (size_t at = text.find("Missing Value"); at != std::string::npos; at = text.find("Missing Value", at + 1)) {
    missing += text.substr(at, text.find_first_of("\r\n", at) - at) + "\n";
  }
  EXPECT_EQ(missing, "");
}
#endif

}  // namespace
