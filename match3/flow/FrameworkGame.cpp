// The host's entry points (see FrameworkGame.h).
#include "match3/flow/FrameworkGame.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/DamagedGameFiles.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/FrameworkHosted.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/Jewel.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

FrameworkGameMaker gMaker = nullptr;
Framework* gGame = nullptr;

// Sets SDL 1.2's video driver to "dummy" while the game object starts SDL
// (in its constructor) and gives the variable back its value afterwards, so
// the host's own SDL keeps its choice.
class DummyVideoDriver {
 public:
  DummyVideoDriver() {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) _saved = old;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~DummyVideoDriver() {
    if (_saved) {
      ::setenv("SDL_VIDEODRIVER", _saved->c_str(), 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
  }
  DummyVideoDriver(const DummyVideoDriver&) = delete;
  DummyVideoDriver& operator=(const DummyVideoDriver&) = delete;

 private:
  std::optional<std::string> _saved;
};

// The fixed arguments of the hosted start: the engine never reads the
// host's own command line.
char kArg0[] = "FrameworkGame.dll";
char kArg1[] = "";
char* kHostedArgv[] = {kArg0, kArg1, nullptr};

// A game whose initialisation failed has run its exit handling already.
bool gGameExited = false;

void EndGame() {
  if (!gGame) return;
  Application::quit = true;
  if (!gGameExited) gGame->OnExit();
  delete gGame;
  gGame = nullptr;
  gGameExited = false;
  Debug::StopFollowingHost();
  Framework::ExitChecks();
}

}  // namespace

Framework* FrameworkGame_Current() { return gGame; }

extern "C" {

void FrameworkGame_SetGameMaker(FrameworkGameMaker maker) { gMaker = maker; }

bool FrameworkGame_Startup() {
  EndGame();
  // What this start finds damaged is told to this start's host.
  DamagedGameFiles::Reset();
  // Hosted, the engine keeps no "debug.txt": its errors go to the host's log.
  Debug::AllowDebugDotText(false);
  if (!Framework::OkToRun(0, L"Tovo_GDF.dll", true)) {
    Debug(L"FrameworkGame").DebugVar2(-1, L"The jewel board cannot start: %ls.", Framework::StartRefusal().c_str());
    return false;
  }
  if (!gMaker) {
    Debug(L"FrameworkGame").DebugVar2(-1, L"The jewel board cannot start: no hosted game is linked in.");
    return false;
  }
  ConfigFile::TurnEncryption(true);
  // The host's frames do not wait on the disk for the copies the engine
  // makes of the game's settings files.
  ConfigFile::WriteMadeCopiesAside(true);
  Framework::UseArguments({L"FrameworkGame.dll"}, true);
  {
    DummyVideoDriver dummy;
    gGame = gMaker();
  }
  if (!gGame) return false;
  if (!gGame->IsEmbeddedInKXN2Host()) {
    // Only a hosted object may run here: it would open a window of its own.
    delete gGame;
    gGame = nullptr;
    return false;
  }
  if (!gGame->OnInit(1, kHostedArgv)) {
    // The game stays the process's game until the next shut-down or start
    // deletes it; it is stopped, so no frame steps what did not start.
    Application::quitCode = -4;
    Application::quit = true;
    gGame->OnExit();
    gGameExited = true;
    return false;
  }
  // The first frame's reads and starts are done here, on the starting
  // thread (the adventure's opening thread during the won scene's wait).
  if (auto* jewel = dynamic_cast<Jewel*>(gGame)) jewel->PrepareStartAhead();
  return true;
}

bool FrameworkGame_DoIt(int32_t hostTimeMs) {
  if (gGame) Debug::FollowHostTime(hostTimeMs);
  // After a quit the pass still delivers the events queued behind it; it
  // runs no frame.
  if (gGame) Application::HostedPass();
  return true;
}

bool FrameworkGame_Shutdown() {
  EndGame();
  // Every copy made is on disk when the host lets the library go.
  ConfigFile::WaitForMadeCopies();
  ConfigFile::WriteMadeCopiesAside(false);
  return true;
}

int FrameworkGame_DisplayUpdated() { return SDL_VideoWrapper::GetUpdateCount(true) != 0 ? 1 : 0; }

bool FrameworkGame_BlitDisplaySurface(void* dst, int width, int height, int pitch) {
  SDL_Surface* s = SDL_VideoWrapper::SDL_GetVideoSurface();
  if (!s || !dst || width <= 0 || height <= 0) return false;
  // Rows are copied as 4-byte pixels: any other depth would be over-read.
  if (!s->format || s->format->BytesPerPixel != 4) return false;
  if (static_cast<long long>(pitch) < static_cast<long long>(width) * 4) return false;
  const int rows = height < s->h ? height : s->h;
  const int cols = width < s->w ? width : s->w;
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_VideoWrapper::SDL_LockSurface(s) != 0) return false;
  if (!s->pixels) {
    if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
    return false;
  }
  const auto* from = static_cast<const unsigned char*>(s->pixels);
  auto* to = static_cast<unsigned char*>(dst);
  const size_t rowBytes = static_cast<size_t>(cols) * 4;
  for (int y = 0; y < rows; ++y) {
    std::memcpy(to + static_cast<size_t>(y) * static_cast<size_t>(pitch), from + static_cast<size_t>(y) * s->pitch,
                rowBytes);
  }
  if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
  return true;
}

bool FrameworkGame_SDL_PushEvent(const SDL_Event* event) {
  if (gGame && event) {
    SDL_Event copy = *event;
    SDL_VideoWrapper::SDL_PushEvent(&copy);
  }
  return true;
}

bool FrameworkGame_SetSendHostEventCallback(void* context, void (*callback)(void*, int, intptr_t, intptr_t)) {
  if (!gGame) return false;
  if (auto* jewel = dynamic_cast<EmbeddedJewel*>(gGame)) {
    jewel->SetHostEventCallback(context, callback);
  } else if (dynamic_cast<FrameworkHosted*>(gGame)) {
    FrameworkHosted::SetHostEventCallback(context, callback);
  }
  return true;
}

}  // extern "C"
