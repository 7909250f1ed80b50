// Plays the stand-alone game by input on its real main loop: the game runs
// in StandAloneGame::Run (Application::Execute) as the program runs it, and before each of the
// loop's frames the player's hand moves the game's stepped clock on 20 ms,
// gives the loop at most one SDL 1.2 event of what it is doing (a click is a
// move, a press and a release, on three frames, as a pointer gives them) and,
// when its hand is free, looks at the screen for the next step of its table:
// once a step's screen is there, the step's input goes in.  The item tree
// is read only to find where a visible thing is drawn.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <cwctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/standalone/StandAloneGame.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/support/SurfacePng.h"

namespace standalonetest {

constexpr unsigned kFrameMs = 20;
constexpr int kEndLimit = 600;  // frames the game may take to end after the last step

// One step of a play: the screen it waits for (at most `limit` frames) and
// what the player then does.
struct Step {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
  int limit = 600;
};

class PlayedJewel;

// The player's hand: the events it still has to give, one a frame.
class Hand {
 public:
  void Event(const SDL_Event& e, int framesAfter = 0) {
    pending_.push_back(e);
    for (int i = 0; i < framesAfter; ++i) pending_.push_back(Idle());
  }
  void MouseTo(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    Event(e);
  }
  void Button(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    Event(e);
  }
  void Click(int x, int y) {
    MouseTo(x, y);
    Button(x, y, true);
    Button(x, y, false);
  }
  // A key pressed and let go, with the character it types.
  void Key(SDLKey key, wchar_t ch) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = static_cast<Uint16>(ch);
    Event(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Event(e);
  }
  // The window is shown and takes the pointer and the keys, as a desktop
  // gives them to a window it opens.
  void Focus() {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 1;
    e.active.state = SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    Event(e);
  }
  // The window's close box.
  void CloseWindow() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Event(e);
  }
  // Frames with nothing given (a player's glance).
  void Wait(int frames) {
    for (int i = 0; i < frames; ++i) pending_.push_back(Idle());
  }
  bool Busy() const { return !pending_.empty(); }
  // Gives the loop the next event, if any.
  void GiveOne() {
    if (pending_.empty()) return;
    SDL_Event e = pending_.front();
    pending_.pop_front();
    if (e.type != SDL_NOEVENT) SDL_VideoWrapper::SDL_PushEvent(&e);
  }

 private:
  static SDL_Event Idle() {
    SDL_Event e{};
    e.type = SDL_NOEVENT;
    return e;
  }
  std::deque<SDL_Event> pending_;
};

// The stand-alone game with the player's hand before each frame.
class PlayedJewel : public Jewel {
 public:
  std::function<void()> beforeFrame;
  void DoIt() override {
    if (beforeFrame) beforeFrame();
    Jewel::DoIt();
  }
};

// With KX_STANDALONE_SHOTS naming a folder, the screen as the player sees
// it when a step's screen has come, as "S-NN-name.png" (S counts the
// starts of the program in this process).
inline int& StartNumber() {
  static int n = 0;
  return n;
}
inline void ShotOfStep(int index, const std::string& name) {
  const char* where = std::getenv("KX_STANDALONE_SHOTS");
  if (!where || !*where) return;
  std::filesystem::create_directories(where);
  std::string file =
      std::to_string(StartNumber()) + "-" + (index < 10 ? "0" : "") + std::to_string(index) + "-" + name;
  for (char& c : file) {
    if (c == ' ' || c == '\'' || c == '/') c = '_';
  }
  testsupport::WriteSurfacePng(SDL_GetVideoSurface(), std::filesystem::path(where) / (file + ".png"));
}

// Runs the steps on the game's own loop until the game quits.  Returns the
// quit code; `failed` names the step whose screen never came (empty when
// every step ran), `frames` counts the loop's frames.
// Inside the entryway: the shut guest book opened by a click on its cover
// (right of its spine), then a new player signed in by name.  `script` gives
// the game's script, `inRoom` whether a room of that kind is up and faded in.
inline std::vector<Step> GuestBookSignInSteps(Hand& hand, std::function<JewelScript*()> script,
                                              std::function<bool(int)> inRoom, const std::wstring& name) {
  return {
      {"the entryway's guest book",
       [script, inRoom] {
         CGuestbook* book = script()->GetGuestbook();
         return inRoom(JewelScript::kScreenEntryway) && book && book->IsVisible() && book->GetEnabled() &&
                book->AllowClicks();
       },
       [&hand, script] {
         CGuestbook* book = script()->GetGuestbook();
         hand.Click(book->GetX() + book->GetW() * 7 / 10, book->GetY() + book->GetH() / 2);
       },
       900},
      {"the sign-in",
       [script] {
         CKX3SignInDialog* signIn = script()->GetSignInDialog();
         return signIn && signIn->IsVisible() && signIn->GetAlpha() == 255 &&
                signIn->GetSecondaryAnim()->MasterInput();
       },
       [&hand, name] {
         for (wchar_t c : name) hand.Key(static_cast<SDLKey>(std::towlower(c)), c);
         hand.Key(SDLK_RETURN, L'\r');
       }},
  };
}

struct PlayResult {
  int quitCode = 0;
  std::string failed;
  int steps = 0;
  int frames = 0;
};

inline PlayResult Play(PlayedJewel& game, Hand& hand, const std::vector<Step>& steps, int argc, char** argv) {
  PlayResult result;
  ++StartNumber();
  size_t next = 0;
  int waited = 0;
  game.beforeFrame = [&] {
    enginetest::Now() += kFrameMs;
    ++result.frames;
    if (hand.Busy()) {
      hand.GiveOne();
      return;
    }
    if (!result.failed.empty()) return;
    if (next >= steps.size()) {
      // The last step ends the game; one that goes on is closed.
      if (++waited > kEndLimit) {
        result.failed = "the game's end";
        hand.CloseWindow();
        hand.GiveOne();
      }
      return;
    }
    const Step& step = steps[next];
    if (step.ready()) {
      ShotOfStep(static_cast<int>(next), step.name);
      step.act();
      ++next;
      result.steps = static_cast<int>(next);
      waited = 0;
      hand.GiveOne();
    } else if (++waited > step.limit) {
      // The screen never came: the game is closed as a player would.
      result.failed = step.name;
      hand.CloseWindow();
      hand.GiveOne();
    }
  };
  result.quitCode = StandAloneGame::Run(game, argc, argv);
  game.beforeFrame = nullptr;
  return result;
}

}  // namespace standalonetest
