// Application: the one application object of the process.  It starts SDL,
// owns the quit flag and code, measures idle time, owns the four game pads
// and runs the stand-alone main loop (Execute) or, hosted, one pass per call
// of the host (HostedPass).
//
// Quit codes: 0 normal end, -1 SDL initialisation failed, -2 a second
// application object, -3 no application object, -4 start-up failed.
//
// Main thread only; the statics are not locked.
#pragma once

#include <SDL.h>

#include <vector>

#include "framework/core/JoystickXInput.h"
#include "framework/core/MessageHandler.h"

class ImeHandler;

class Application : public MessageHandler {
 public:
  static constexpr int kPads = 4;

  // Claims the application slot (a second object quits with -2), reads the
  // seed, starts every SDL subsystem (-1 when that fails) with Unicode key
  // translation and key repeat.
  Application();
  // Gives the slot back when it holds this object.
  ~Application() override;

  virtual bool OnInit(int argc, char** argv);
  virtual void OnEvent(SDL_Event* event) {}
  virtual void OnIdle(unsigned elapsedMs) {}
  virtual void OnExit();
  virtual void DoIt() {}
  virtual unsigned GetSeed() { return _seed; }

  // The idle step of the hosted pass.
  void OnIdle();

  static Application* GetApplication() { return theApplication; }
  static void SetApplication(Application* app);
  // The pad of that index (0..3) when it exists and is connected.
  static JoystickXInput* GetJoystick(int index);
  // The stand-alone main loop; returns the quit code.
  static int Execute(int argc, char** argv);
  // One pass of the hosted frame loop: the video layer's queue is drained,
  // then the idle step or the coalesced motion, then DoIt.  No pads.
  static void HostedPass();
  static void Quit(int code);
  static bool IsQuitting() { return quit; }
  static int GetQuitCode() { return quitCode; }
  static unsigned GetIdleTime() { return idleTime; }

  static void AllowDropShadows(bool on) { allowDropShadows = on; }
  static void AllowDialogDropShadows(bool on) { allowDialogDropShadows = on; }
  static bool DropShadowsAllowed() { return allowDropShadows; }
  static bool DialogDropShadowsAllowed() { return allowDropShadows && allowDialogDropShadows; }
  static ImeHandler* GetIme() { return ime; }

  static Application* theApplication;
  static bool quit;
  static int quitCode;
  static unsigned idleTime;
  static bool allowDropShadows;
  static bool allowDialogDropShadows;

 private:
  struct PollResult {
    int polled = 0;
    bool sawQuit = false;
    bool hasMotion = false;
    SDL_Event motion;
  };
  // Drains the event source: SDL_QUIT sets quit and ends the polling,
  // motions are coalesced, every other event goes to OnEvent.
  PollResult PollEvents();
  void PollPads();
  void DeletePads();

  unsigned _seed = 0;

  static JoystickXInput* pads[kPads];
  static ImeHandler* ime;
};
