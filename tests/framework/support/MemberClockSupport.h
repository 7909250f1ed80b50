// Helpers of the member motion, effect and input tests: a cast made current
// in a manager over a test surface, frames of the manager driven by hand on
// the test tick clock (the manager's time starts at 0), and a cue listener
// that notes what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMember.h"
#include "framework/core/CueListener.h"
#include "tests/framework/support/CastTestSupport.h"

namespace membertest {

struct CueNote {
  CastMember* member;
  int cue;
  int value;
  unsigned at;  // the member's clock when told
  bool operator==(const CueNote& o) const {
    return member == o.member && cue == o.cue && value == o.value && at == o.at;
  }
};

class CueLog : public CueListener {
 public:
  void Cue(CastMember* member, int cue, int value) override {
    notes.push_back({member, cue, value, member ? member->GetCurTime() : 0u});
  }
  int Count(int cue) const {
    int n = 0;
    for (const CueNote& c : notes) n += c.cue == cue;
    return n;
  }
  std::vector<CueNote> notes;
};

class MemberClockFixture : public casttest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    enginetest::Now() = 0;  // the manager's clock is the tick clock
    surface = casttest::Make32(800, 600);
    manager = std::make_unique<AnimationManager>(nullptr, surface, false, false);
    cast = std::make_unique<Cast>(manager.get());
    base_ = enginetest::Now();
    manager->SetCast(cast.get());
    manager->DoIt();  // the cast is current from time 0
  }
  void TearDown() override {
    cast.reset();
    manager.reset();  // its canvas frees the surface
    SdlFixture::TearDown();
  }
  // A member of the cast at x, y with a size, visible.
  template <typename M = CastMember>
  M* Place(int x, int y, int w = 20, int h = 20) {
    auto* m = new M();
    m->SetDimensions(w, h);
    m->Move(x, y, false);
    m->SetCast(cast.get());
    return m;
  }
  // One frame of the manager at `now` ms of its clock (never backwards).
  void Frame(unsigned now) {
    now_ = now;
    enginetest::Now() = base_ + now;
    manager->DoIt();
  }
  // Frames every `step` ms after the last one, up to and including `until`.
  void FramesUntil(unsigned until, unsigned step = 10) {
    for (unsigned t = now_ + step; t <= until; t += step) Frame(t);
  }

  SDL_Surface* surface = nullptr;
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Cast> cast;
  unsigned base_ = 0;
  unsigned now_ = 0;
};

}  // namespace membertest
