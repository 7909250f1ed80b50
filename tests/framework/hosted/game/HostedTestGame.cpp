/* A hosted game for the end-to-end test of the entry points: it notes the
 * handlers the engine calls, in order, and draws a known square each frame.
 * Asked to, it runs an application script as the hosted board does (the
 * menu left out once the start is done) with settings lookups strict and
 * the log on.  Built as a library of its own over the plug-in, opened by the
 * test the way the host opens the plug-in. */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "match3/flow/FrameworkGame.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/FrameworkHosted.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/scene/AnimationManager.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

std::string gLog;
int gMade = 0;
bool gFailInit = false;
bool gUseScript = false;
std::string gStates;

void Note(const std::string& text) {
  if (!gLog.empty()) gLog += ' ';
  gLog += text;
}

// The hosted board's script in short: it notes the states it enters, leaves
// the menu out after the start, and moves on from the splash as the splash
// animation would once it has played.
class HostedTestScript : public AppScript {
 public:
  using AppScript::AppScript;
  void DoState(int state) override {
    gStates += (gStates.empty() ? "" : " ") + std::to_string(state);
    AppScript::DoState(state);
    if (state == State::kStart && GetSplashConfig()) GetSplashConfig()->noMenu = true;
    ConfigFileGame* game = _framework->GetGameConfig();
    if (state == State::kSplashBegin && !(game && game->splashbypass)) ChangeState(State::kNextSplashPage);
  }
};

class HostedTestGame : public FrameworkHosted {
 public:
  // The script goes before the engine it runs on.
  ~HostedTestGame() override { delete _appScript; }
  bool OnInit(int argc, char** argv) override {
    const bool ok = Framework::OnInit(argc, argv);
    AnimationManager* manager = GetMainAnimationManager();
    if (ok && gUseScript && manager) {
      _appScript = new HostedTestScript(this, manager->GetGameTime());
      manager->SetScript(_appScript);
      _appScript->ChangeState(AppScript::State::kStart);
    }
    return ok && !gFailInit;
  }
  void OnExit() override {
    Note("exit");
    Framework::OnExit();
  }
  void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override {
    Note("key:" + std::to_string(key) + ":" + std::to_string(unicode));
    Framework::OnKeyDown(key, mod, unicode);
  }
  void OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left, bool right, bool middle,
                   bool fromPad) override {
    Note("motion:" + std::to_string(x) + "," + std::to_string(y));
    Framework::OnMouseMove(x, y, xrel, yrel, left, right, middle, fromPad);
  }
  void OnUser(unsigned char type, int code, void* a, void* b) override {
    char text[80];
    std::snprintf(text, sizeof text, "user:%d:%llx:%llx", code,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(b)));
    Note(text);
  }
  void OnIdle(unsigned) override { Note("idle"); }
  void DoIt() override {
    Framework::DoIt();
    Note("frame");
    SDL_Surface* s = SDL_VideoWrapper::SDL_GetVideoSurface();
    if (!s) return;
    SDL_Rect square = {10, 20, 30, 40};
    SDL_VideoWrapper::SDL_FillRectWrapper(s, &square, SDL_MapRGB(s->format, 0x12, 0x34, 0x56));
    SDL_VideoWrapper::SDL_UpdateRect(s, 10, 20, 30, 40);
  }

 private:
  HostedTestScript* _appScript = nullptr;
};

Framework* MakeGame() {
  ++gMade;
  if (gUseScript) {
    // Every settings file the engine opens from here on reports a value it
    // lacks, into the log.
    Debug::AllowDebugDotText(true);
    ConfigFile::_fastFailure = true;
  }
  auto* game = new HostedTestGame();
  if (gUseScript) {
    // The engine reads the scrambled copies it keeps in the user's folder
    // in place of the game folder's files: an earlier run's copies go, so
    // that this run reads the folder's own.
    std::error_code ignored;
    std::filesystem::remove_all(File::GetAppDataFolderAsString() + "cfg", ignored);
  }
  return game;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void KxTestGame_Install() { FrameworkGame_SetGameMaker(&MakeGame); }
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_Log() { return gLog.c_str(); }
extern "C" __attribute__((visibility("default"))) void KxTestGame_ClearLog() { gLog.clear(); }
extern "C" __attribute__((visibility("default"))) int KxTestGame_Made() { return gMade; }
// The counts and switches as at the library's first load: the library stays
// loaded after its last dlclose (the loader keeps C++ libraries), so a test
// would see the last one's.
extern "C" __attribute__((visibility("default"))) void KxTestGame_Reset() {
  gLog.clear();
  gMade = 0;
  gFailInit = false;
}
extern "C" __attribute__((visibility("default"))) void KxTestGame_FailInit(bool on) { gFailInit = on; }
// The next games run the script, strict and logged; off again closes the log
// and takes away the copies of the folder's settings, which later games of
// other folders would read.
extern "C" __attribute__((visibility("default"))) void KxTestGame_UseScript(bool on) {
  gUseScript = on;
  gStates.clear();
  if (!on) {
    ConfigFile::_fastFailure = false;
    Debug::AllowDebugDotText(false);
    Debug::CloseDebugFile();
    if (File::IsVendorSet()) {
      std::error_code ignored;
      std::filesystem::remove_all(File::GetAppDataFolderAsString() + "cfg", ignored);
    }
  }
}
// The states the script entered, blank-separated.
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_States() { return gStates.c_str(); }
extern "C" __attribute__((visibility("default"))) int KxTestGame_State() {
  Framework* game = FrameworkGame_Current();
  AnimationManager* manager = game ? game->GetMainAnimationManager() : nullptr;
  Script* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : -1;
}
// The log's file (once the distributor folder is known).
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_LogPath() {
  static std::string path;
  path = File::GetAppDataFolderAsString() + "debug.txt";
  return path.c_str();
}
// The video driver SDL 1.2 runs on ("" when its video is not up).
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_VideoDriver() {
  static char name[32];
  name[0] = '\0';
  if (!SDL_VideoDriverName(name, sizeof name)) name[0] = '\0';
  return name;
}
