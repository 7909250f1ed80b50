/*
 * Runs the loop of the one current Application, either whole through Execute or one pass at a time
 * through HostedPass. A pass empties SDL's queue, hands the events to OnEvent, reports idle time
 * when nothing was queued, and calls DoIt. The loop state is static, so the constructor resets it,
 * and a handler ends the loop by calling Quit. The object must be constructed first: without it
 * Execute answers -3 and HostedPass does nothing.
 */
#include "framework/core/Application.h"

#include "framework/scene/ImeHandler.h"
#include "framework/core/SDL_VideoWrapper.h"

Application* Application::theApplication = nullptr;
bool Application::quit = false;
int Application::quitCode = 0;
// Tick count at which the current idle period began; 0 means that none is running.
unsigned Application::idleTime = 0;
bool Application::allowDropShadows = true;
bool Application::allowDialogDropShadows = true;
JoystickXInput* Application::pads[Application::kPads] = {};
ImeHandler* Application::ime = nullptr;

namespace {
// Every SDL subsystem.
constexpr Uint32 kAllSubsystems = 0xFFFF;
constexpr int kKeyRepeatDelay = 500;     // ms before the first repeat
constexpr int kKeyRepeatInterval = 60;   // ms between repeats
}  // namespace

Application::Application() : MessageHandler(nullptr) {
  quit = false;
  quitCode = 0;
  // No idle period is running yet (a hosted start after a shut-down would
  // otherwise measure from the previous session's last idle pass).
  idleTime = 0;
  // Must follow the resets above: when another Application is still registered, this call sets
  // quit and code -2, which a later reset would wipe out.
  SetApplication(this);
  _seed = Debug::Ticks();
  if (SDL_Init(kAllSubsystems) == -1) {
    if (UsesDebugVar()) DebugVar2(-1, L"Failed to Init SDL: %s", SDL_GetError());
    quit = true;
    quitCode = -1;
  }
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(kKeyRepeatDelay, kKeyRepeatInterval);
}

Application::~Application() {
  // A later object in the process (a hosted start after a shut-down) must
  // neither quit with -2 nor be reached through a freed pointer.
  if (theApplication != this) return;
  theApplication = nullptr;
  DeletePads();  // when OnExit never ran
}

void Application::SetApplication(Application* app) {
  if (theApplication) {
    quit = true;
    quitCode = -2;
  }
  theApplication = app;
}

JoystickXInput* Application::GetJoystick(int index) {
  if (index < 0 || index >= kPads) return nullptr;
  JoystickXInput* pad = pads[index];
  return pad && pad->IsConnected() ? pad : nullptr;
}

void Application::Quit(int code) {
  quit = true;
  quitCode = code;
}

bool Application::OnInit(int, char**) {
  DebugInit();
  // Frees the pads of an earlier OnInit, so a repeated call does not leak them.
  DeletePads();
  for (JoystickXInput*& pad : pads) pad = new JoystickXInput();
  if (JoystickXInput::LoadLibrary()) {
    JoystickXInput::EnableLibrary(true);
    JoystickXInput::SetStartTime(Debug::Ticks());
  }
  for (int i = 0; i < kPads; ++i) pads[i]->SetID(i);
  return true;
}

void Application::DeletePads() {
  for (JoystickXInput*& pad : pads) {
    delete pad;
    pad = nullptr;
  }
}

void Application::OnExit() {
  if (JoystickXInput::IsEnabled()) JoystickXInput::EnableLibrary(false);
  DeletePads();
  if (quitCode == 0) {
    DebugOut(L"Exiting with code ", quitCode);
  } else if (UsesDebugVar()) {
    DebugVar2(-1, L"Exiting (Possibly Abnormally) with code %d", quitCode);
  }
}

void Application::OnIdle() {
  // With the first idle pass at tick 1000, OnIdle gets 0; a pass at 1250 gets 250. The value
  // counts from the start of the period, not from the previous pass.
  const unsigned t = Debug::Ticks();
  if (idleTime == 0) {
    idleTime = t;
    OnIdle(0);
  } else {
    OnIdle(t - idleTime);
  }
}

Application::PollResult Application::PollEvents() {
  PollResult r;
  SDL_Event event;
  while (SDL_VideoWrapper::SDL_PollEvent(&event)) {
    ++r.polled;
    if (event.type == SDL_QUIT) {
      quit = true;
      r.sawQuit = true;
      break;  // later events stay queued
    }
    // Only the newest motion of the batch is kept, and the caller delivers it after the other
    // events. Three motions and a click reach OnEvent as the click, then the third motion.
    if (event.type == SDL_MOUSEMOTION) {
      r.motion = event;
      r.hasMotion = true;
    } else {
      OnEvent(&event);
    }
    // Any event other than SDL_QUIT ends the idle period, so the next idle pass starts again from
    // 0.
    idleTime = 0;
  }
  return r;
}

void Application::PollPads() {
  std::vector<SDL_Event*> events;
  for (int i = 0; i < kPads; ++i) {
    JoystickXInput* pad = pads[i];
    if (!pad) continue;
    pad->UpdateJoystickState();
    if (!pad->IsConnected()) continue;
    events.clear();
    pad->Joystick_PollEvent(&events, i);
    for (SDL_Event* event : events) {
      OnEvent(event);
      // The events Joystick_PollEvent puts in the list belong to this loop, so OnEvent must not
      // keep the pointer.
      delete event;
    }
  }
}

int Application::Execute(int argc, char** argv) {
  Application* app = theApplication;
  if (!app) return -3;
  if (!app->OnInit(argc, argv)) {
    quitCode = -4;
    app->OnExit();
    return -4;
  }
  // If SDL_Init failed in the constructor, quit is already set: the loop is skipped, but OnInit
  // and OnExit have run and the result is -1.
  while (!quit) {
    PollResult r = app->PollEvents();
    app->PollPads();
    // A quit raised by an event handler or a pad ends the loop here, before the held motion, the
    // idle call and DoIt.
    if (quit) break;
    if (r.polled == 0) {
      const unsigned t = Debug::Ticks();
      if (idleTime == 0) {
        idleTime = t;
        app->OnIdle(0u);
      } else {
        app->OnIdle(t - idleTime);
      }
    } else if (r.hasMotion) {
      app->OnEvent(&r.motion);
    }
    if (ime && !quit) ime->ImeCheck();
    app->DoIt();
  }
  app->OnExit();
  return quitCode;
}

// One pass for a host that runs its own loop. Unlike Execute it calls neither OnInit nor OnExit,
// and it does not poll the pads or call ImeCheck.
void Application::HostedPass() {
  Application* app = theApplication;
  if (!app) return;
  PollResult r = app->PollEvents();
  if (quit) return;
  if (r.polled == 0) {
    app->OnIdle();
  } else if (r.hasMotion) {
    app->OnEvent(&r.motion);
  }
  app->DoIt();
}
