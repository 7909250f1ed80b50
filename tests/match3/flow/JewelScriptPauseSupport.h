// The hosted jewel game waiting for its host, with the dim's settings, a
// message box layout, the level description's hints and a tracker that
// notes its records: the ground the pause, message box, hint and saved-game
// cases stand on.  The engine's clock is the test's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Framework.h"
#include "framework/core/Tracker.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace pausetest {

// "dimalpha" and "fadetime" of the dim, chosen apart from the engine's
// defaults (128, 500) so a case sees which one was used.
constexpr int kDimAlpha = 90;
constexpr int kFadeTime = 400;

class PauseFixture : public hostedjewel::HostedJewelFixture {
 protected:
  void SetUp() override {
    HostedJewelFixture::SetUp();
    if (withDimSettings) {
      WriteFile("cfg/menudialog.cfg", "[background]\ndimalpha=" + std::to_string(kDimAlpha) +
                                          "\nfadetime=" + std::to_string(kFadeTime) + "\n");
    }
  }
  void Begin() {
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
    ASSERT_TRUE(Script()->MenuLoaded());
    Main()->GetGameTime()->Start();
    Main()->SetMasterAlpha(255);  // the wait between boards leaves the screen faded out
    Frame();
  }
  AnimationManager* Main() const { return Game()->GetMainAnimationManager(); }
  int Alpha() const { return Main()->GetMasterAlpha(); }
  int FadePriority() const { return Main()->GetCast()->GetFadePriority(); }
  bool Input() const { return Main()->GetMasterInput(); }
  // Frames over `ms` of the test's clock, 10 ms apart.
  void Run(unsigned ms) {
    for (unsigned t = 0; t < ms; t += 10) Frame(10);
  }
  // The focus comes back as the application brings it: the engine's own
  // handling first, then the script's resume.
  void RegainFocus() {
    Game()->Framework::OnInputFocus();
    Script()->ResumeFromDim(true);
  }

  bool withDimSettings = true;
};

}  // namespace pausetest
