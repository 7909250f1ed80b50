// Helpers of the animated application script's tests: a script that notes
// the states it enters, the frames it applies and its log; a sprite that
// records the calls a sprite command makes; a framework whose hosted answer
// the test sets; and a fixture with a screen manager on the test's clock, a
// folder of the test's own pictures and a delay that counts the waits.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberImage.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace animtest {

using Strings = std::vector<std::wstring>;

inline std::vector<unsigned>& Waits() {
  static std::vector<unsigned> waits;
  return waits;
}
inline void CountWait(unsigned ms) { Waits().push_back(ms); }

class TestScript : public AnimatedAppScript {
 public:
  TestScript(Framework* fw, GameTime* time) : AnimatedAppScript(fw, time) { SetLogLevel(10); }
  void DoState(int state) override {
    states.push_back(state);
    times.push_back(enginetest::Now());
    AnimatedAppScript::DoState(state);
  }
  void ShowStuffAtFrame() override {
    applied.push_back(_currentFrame);
    AnimatedAppScript::ShowStuffAtFrame();
  }
  void DebugFinal(const std::wstring& text) override { log.push_back(text); }
  bool Logged(const std::wstring& part) const {
    for (const auto& line : log) {
      if (line.find(part) != std::wstring::npos) return true;
    }
    return false;
  }
  // The time at which the script last entered `state`, or 0.
  unsigned TimeOf(int state) const {
    for (size_t i = states.size(); i-- > 0;) {
      if (states[i] == state) return times[i];
    }
    return 0;
  }
  int Count(int state) const {
    int n = 0;
    for (int s : states) n += s == state;
    return n;
  }

  using AnimatedAppScript::_currentFrame;
  using AnimatedAppScript::_sprites;

  std::vector<int> states;
  std::vector<unsigned> times;
  std::vector<int> applied;
  Strings log;
};

// Records every call a sprite command makes, and answers the frame count
// and looping state the test sets.
class RecordingSprite : public CastMemberImage {
 public:
  RecordingSprite() : CastMemberImage(nullptr, static_cast<Image*>(nullptr), 0, 0, 5, false) {}
  void Show() override {
    if (throwOnShow) throw std::runtime_error("broken sprite");
    Note(L"Show");
  }
  void Hide() override { Note(L"Hide"); }
  void SetAlpha(int a) override { Note(L"SetAlpha(" + N(a) + L")"); }
  void FadeIn(int target, unsigned ms, CueListener*) override { Note(L"FadeIn(" + N(target) + L"," + N(ms) + L")"); }
  void FadeOut(int target, unsigned ms, CueListener*) override {
    Note(L"FadeOut(" + N(target) + L"," + N(ms) + L")");
  }
  void SetPriority(int p, bool) override { Note(L"SetPriority(" + N(p) + L")"); }
  void MoveTo(int x, int y, unsigned ms, bool bySpeed, float) override {
    Note(L"MoveTo(" + N(x) + L"," + N(y) + L"," + N(ms) + (bySpeed ? L",speed)" : L")"));
  }
  void ScaleTo(float to, int ms, CueListener*, float toY) override {
    Note(L"ScaleTo(" + F(to) + L"," + N(ms) + L"," + F(toY) + L")");
  }
  void Rotate(float increment, int ms) override { Note(L"Rotate(" + F(increment) + L"," + N(ms) + L")"); }
  void RotateTo(float to, int ms, CueListener*) override { Note(L"RotateTo(" + F(to) + L"," + N(ms) + L")"); }
  void StopRotating(bool atZero) override { Note(atZero ? L"StopRotating(true)" : L"StopRotating(false)"); }
  void Loop(int speed, int times, int begin, int wrap) override {
    Note(L"Loop(" + N(speed) + L"," + N(times) + L"," + N(begin) + L"," + N(wrap) + L")");
  }
  void StopLooping(int frame) override { Note(L"StopLooping(" + N(frame) + L")"); }
  void NewFrameSequence(int* frames, int count, bool copy) override {
    std::wstring text = L"NewFrameSequence(";
    if (!frames) text += L"none";
    for (int i = 0; frames && i < count; ++i) text += (i ? L"," : L"") + N(frames[i]);
    Note(text + (copy ? L")" : L",adopted)"));
  }
  void MirrorHorizontal(bool on) override { Note(on ? L"MirrorHorizontal(true)" : L"MirrorHorizontal(false)"); }
  void MirrorVertical(bool on) override { Note(on ? L"MirrorVertical(true)" : L"MirrorVertical(false)"); }
  void UseSmoothing(bool on) override { Note(on ? L"UseSmoothing(true)" : L"UseSmoothing(false)"); }
  void UseTransparency(bool on) override { Note(on ? L"UseTransparency(true)" : L"UseTransparency(false)"); }
  void Move(int x, int y, bool) override { Note(L"Move(" + N(x) + L"," + N(y) + L")"); }
  void SetID(int id) override { Note(L"SetID(" + N(id) + L")"); }
  int GetNumFrames() override { return numFrames; }
  bool GetLooping() override { return looping; }

  Strings calls;
  int numFrames = 5;
  bool looping = false;
  bool throwOnShow = false;

 private:
  void Note(const std::wstring& call) { calls.push_back(call); }
  static std::wstring N(long long v) { return std::to_wstring(v); }
  static std::wstring F(float v) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%g", static_cast<double>(v));
    return text;
  }
};

class SwitchableFramework : public fwtest::TestFramework {
 public:
  bool IsEmbeddedInKXN2Host() override { return hosted; }
  bool hosted = false;
};

class AnimatedScriptFixture : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    Debug::SetClock(&enginetest::FakeTicks);
    enginetest::Now() = 1000;
    Application::quit = false;
    Waits().clear();
    AnimatedAppScript::SetDelay(&CountWait);
    // The screen's format, which frame canvases are made in.
    format = casttest::Make32(1, 1);
    Canvas::SetDefaultPixelFormat(format->format);
    SavePicture("bg.bmp", 20, 10, 0x00336699);
    SavePicture("bg2.bmp", 30, 15, 0x00996633);
    SavePicture("strip.bmp", 50, 10, 0x00CC3333);  // five cels of 10 x 10
    SavePicture("pic.bmp", 8, 8, 0x0033CC33);
    WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowloadingthread=0\n");
    WriteFile("cfg/splash.cfg", "[background]\nfadetime=100\n");
    WriteFile("cfg/menu.cfg", "[background]\nfadetime=100\nvolumesound=none.ogg\n");
  }
  void TearDown() override {
    script.reset();
    fw.reset();
    AnimatedAppScript::SetDelay(nullptr);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format);
    Application::quit = false;
    Debug::SetClock(nullptr);
    FrameworkFixture::TearDown();
  }
  void SavePicture(const std::string& name, int w, int h, Uint32 colour) {
    SDL_Surface* s = casttest::Make32(w, h);
    SDL_FillRect(s, nullptr, colour);
    SDL_SaveBMP(s, (root / name).string().c_str());
    SDL_FreeSurface(s);
  }
  // The engine and the script, without entering a state yet.
  void Make(const std::string& animation, const std::string& game = "") {
    WriteFile("cfg/splashanim.cfg", animation);
    if (!game.empty()) WriteFile("game.cfg", "[game]\ncheckcpu=0\nallowloadingthread=0\n" + game);
    fw = std::make_unique<SwitchableFramework>();
    main = new AnimationManager(fw.get(), casttest::Make32(200, 150), false, true);
    fw->SetMainAnimationManager(main);
    script = std::make_unique<TestScript>(fw.get(), main->GetGameTime());
    main->SetScript(script.get());
  }
  // As Make, then the shell's first state.
  void Start(const std::string& animation, const std::string& game = "") {
    Make(animation, game);
    script->ChangeState(AppScript::State::kStart);
  }
  // Frames of 10 ms until the script enters `state`; the time it took, or
  // -1 when it did not within `ms`.
  int RunUntil(int state, int ms = 20000) {
    const size_t seen = script->states.size();
    for (int t = 0; t <= ms; t += 10) {
      for (size_t i = seen; i < script->states.size(); ++i) {
        if (script->states[i] == state) return t;
      }
      Step();
    }
    return -1;
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) Step();
  }
  // One frame: the step, then the drawing (which ends the frame's removals).
  void Step() {
    enginetest::Now() += 10;
    main->DoIt();
    main->Render();
  }
  Cast* ScriptCast() { return script->GetCast(); }

  SDL_Surface* format = nullptr;
  std::unique_ptr<SwitchableFramework> fw;
  AnimationManager* main = nullptr;
  std::unique_ptr<TestScript> script;
};

// A background, a five-cel strip and a single picture, a show of `seconds`
// at `millis` a frame, and the keyframe sections given.
inline std::string Show(int seconds, int millis, const std::string& frames = "") {
  return "[main]\nbackground=bg.bmp\nseconds=" + std::to_string(seconds) + "\nframemillis=" + std::to_string(millis) +
         "\n[animations]\nnum=2\nanim0img=strip.bmp\nanim0frames=5\nanim0pos=10,10\nanim0loops=-1\nanim0speed=50\n"
         "anim1img=pic.bmp\nanim1pos=50,50\nanim1pri=3\n" +
         frames;
}

}  // namespace animtest
