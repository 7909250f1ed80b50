/* A hosted game for the end-to-end test of the entry points: it notes the
 * handlers the engine calls, in order, and draws a known square each frame.
 * Built as a library of its own over the plug-in, opened by the test the way
 * the host opens the plug-in. */
#include <cstdio>
#include <string>

#include "match3/flow/FrameworkGame.h"
#include "framework/core/FrameworkHosted.h"
#include "framework/scene/SDL_VideoWrapper.h"

namespace {

std::string gLog;
int gMade = 0;
bool gFailInit = false;

void Note(const std::string& text) {
  if (!gLog.empty()) gLog += ' ';
  gLog += text;
}

class HostedTestGame : public FrameworkHosted {
 public:
  bool OnInit(int argc, char** argv) override {
    const bool ok = Framework::OnInit(argc, argv);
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
};

Framework* MakeGame() {
  ++gMade;
  return new HostedTestGame();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void KxTestGame_Install() { FrameworkGame_SetGameMaker(&MakeGame); }
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_Log() { return gLog.c_str(); }
extern "C" __attribute__((visibility("default"))) void KxTestGame_ClearLog() { gLog.clear(); }
extern "C" __attribute__((visibility("default"))) int KxTestGame_Made() { return gMade; }
extern "C" __attribute__((visibility("default"))) void KxTestGame_FailInit(bool on) { gFailInit = on; }
// The video driver SDL 1.2 runs on ("" when its video is not up).
extern "C" __attribute__((visibility("default"))) const char* KxTestGame_VideoDriver() {
  static char name[32];
  name[0] = '\0';
  if (!SDL_VideoDriverName(name, sizeof name)) name[0] = '\0';
  return name;
}
