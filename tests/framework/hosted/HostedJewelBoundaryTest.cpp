// The hosted jewel game across the host boundary: with SDL2's video up the
// built plug-in is opened as the main program opens it, the jewel game is
// registered and started through the exports, the host-event callback is
// handed over, a host command comes back as a host event with the host's
// context, and the game is shut down and started again.  No SDL 1.2 header
// is included: the records are the boundary header's.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>
#include <vector>

#include "host/FrameworkGameAbi.h"

namespace {

struct Noted {
  void* context;
  int event;
};

std::vector<Noted>& NotedEvents() {
  static std::vector<Noted> events;
  return events;
}

void NoteHostEvent(void* context, int event, intptr_t, intptr_t) { NotedEvents().push_back({context, event}); }

template <typename F>
void BindExport(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  ASSERT_NE(reinterpret_cast<void*>(fn), nullptr) << name;
}

class HostedJewelBoundary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("host", 0, 0, 800, 600, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const std::filesystem::path folder = std::filesystem::path(KX_TEST_BINARY_DIR) / "hosted-jewel";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "cfg");
    std::ofstream(folder / "game.cfg") << "[game]\nfullscreen=0\nallowwebupdater=0\ncheckcpu=0\n";
    // A lock folder of the test's own: other test programs may hold the
    // shared one's single-instance lock at the same time.
    std::filesystem::create_directories(folder / "run");
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) savedRun = run;
    ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    plugin = dlopen(KX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    ASSERT_NE(plugin, nullptr) << dlerror();
    BindExport(plugin, "FrameworkGame_Startup", startup);
    BindExport(plugin, "FrameworkGame_DoIt", doIt);
    BindExport(plugin, "FrameworkGame_Shutdown", shutdown);
    BindExport(plugin, "FrameworkGame_SDL_PushEvent", push);
    BindExport(plugin, "FrameworkGame_SetSendHostEventCallback", setCallback);
    BindExport(plugin, "FrameworkGame_UseJewelGame", useJewel);
    NotedEvents().clear();
  }
  void TearDown() override {
    if (shutdown) shutdown();
    if (plugin) dlclose(plugin);
    std::filesystem::current_path(saved);
    if (!savedRun.empty()) ::setenv("XDG_RUNTIME_DIR", savedRun.c_str(), 1);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  int Count(int event) const {
    int n = 0;
    for (const Noted& e : NotedEvents()) n += e.event == event && e.context == context;
    return n;
  }

  SDL_Window* window = nullptr;
  void* plugin = nullptr;
  std::filesystem::path saved;
  std::string savedRun;
  FrameworkGameStartupFn startup = nullptr;
  FrameworkGameDoItFn doIt = nullptr;
  FrameworkGameShutdownFn shutdown = nullptr;
  FrameworkGameSdlPushEventFn push = nullptr;
  FrameworkGameSetSendHostEventCallbackFn setCallback = nullptr;
  void (*useJewel)() = nullptr;
  void* context = reinterpret_cast<void*>(intptr_t{0x5eed});
};

TEST_F(HostedJewelBoundary, StartsHandsOverTheCallbackAndAnswersAFreeGoldPointWithNoBoard) {
  EXPECT_FALSE(setCallback(context, &NoteHostEvent));  // no game yet
  useJewel();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    NotedEvents().clear();
    ASSERT_TRUE(startup());
    ASSERT_TRUE(setCallback(context, &NoteHostEvent));
    HostSdlEvent e{};
    e.type = kHostSdlUserEvent;
    e.code = kHostUserFreeGoldClick;
    e.data1 = 400;
    e.data2 = 300;
    EXPECT_TRUE(push(&e));
    EXPECT_TRUE(doIt(0));
    EXPECT_EQ(Count(kHostEventFreeGoldNotApplied), 1);
    EXPECT_EQ(NotedEvents().size(), 1u);
    EXPECT_TRUE(shutdown());
    EXPECT_FALSE(setCallback(context, &NoteHostEvent));  // the game is gone
  }
}

}  // namespace
