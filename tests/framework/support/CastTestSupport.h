// Helpers of the cast and cast-member tests: SDL 1.2's dummy video driver,
// a manager over a test surface, and members that note what is done to them
// and paint themselves as plain squares.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Rectangle.h"
#include "tests/framework/support/EngineTestSupport.h"

namespace casttest {

using Log = std::vector<std::string>;

// A member that logs its frames, paints its rectangle in one colour (inside
// the clip) and runs a hook from Animate.
class NotedMember : public CastMember {
 public:
  NotedMember(std::string name, Log* log, int priority = 1, Color color = Color(255, 255, 255))
      : CastMember(std::wstring(name.begin(), name.end())), tag(std::move(name)), log(log), color(color) {
    _priority = _prevPriority = priority;
  }
  ~NotedMember() override {
    if (log) log->push_back(tag + ".deleted");
  }
  void Animate(unsigned now) override {
    CastMember::Animate(now);
    if (log) log->push_back(tag + ".Animate");
    if (onAnimate) onAnimate();
  }
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override {
    if (log) log->push_back(tag + ".Paint");
    Fr::Rectangle r(GetRect());
    if (clip) r.Intersect(*clip);
    if (!r.IsEmpty()) canvas->FillRect(r, color);
  }
  void OnBroadcast(CastMember* sender, const std::wstring& message, va_list args) override {
    if (log) log->push_back(tag + ".OnBroadcast(" + std::to_string(va_arg(args, int)) + ")");
    if (onAnimate) onAnimate();
  }

  std::string tag;
  Log* log;
  Color color;
  std::function<void()> onAnimate;
};

// SDL 1.2 on its dummy driver, an 800 × 600 screen for the on-screen test,
// and the tick clock the test moves.
class SdlFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    enginetest::UseSdl12DummyDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    Fr::Rectangle::SetScreenWH(800, 600);
    enginetest::Now() = 1000;
    Debug::SetClock(enginetest::FakeTicks);
  }
  void TearDown() override { Debug::SetClock(nullptr); }
};

inline SDL_Surface* Make32(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

}  // namespace casttest
