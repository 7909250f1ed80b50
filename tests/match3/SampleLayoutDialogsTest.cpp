// How the sample lays out the boxes and pages that open over others: a box
// opened over the options box hides it whole, the contest rules' slider
// runs beside the whole text it scrolls, and a brochure opened at its kiosk
// lies below the frame around the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/match3/SampleGameFolder.h"
#include "tests/match3/SampleLayout.h"

namespace {

using samplelayout::PngSize;
using samplelayout::SettingOf;

struct Pair {
  int a = -1, b = -1;
};

// A "x,y" or "w,h" value; -1,-1 when it is missing or not two numbers.
Pair PairOf(const std::string& value) {
  Pair p;
  if (std::sscanf(value.c_str(), "%d,%d", &p.a, &p.b) != 2) return Pair{};
  return p;
}

// The file an image id of "cfg/images.cfg" names (its value up to the
// first comma).
std::string ImageFile(const std::string& game, const std::string& id) {
  const std::string value = SettingOf(game + "/cfg/images.cfg", "images", id);
  return value.substr(0, value.find(','));
}

class SampleLayoutDialogs : public ::testing::Test {
 protected:
  std::string game = match3test::SampleGameFolder();
};

TEST_F(SampleLayoutDialogs, ABoxOpenedOverTheOptionsBoxHidesItWhole) {
  const Pair options = PairOf(SettingOf(game + "/cfg/doptions.cfg", "dialog", "minsize"));
  ASSERT_GT(options.a, 0);
  for (const char* box : {"cfg/dhighdetail.cfg", "cfg/dtellfriend.cfg"}) {
    SCOPED_TRACE(box);
    const Pair size = PairOf(SettingOf(game + "/" + box, "dialog", "minsize"));
    ASSERT_GT(size.a, 0) << "the box gives its size";
    EXPECT_GE(size.a, options.a) << "as wide as the options box";
    EXPECT_GE(size.b, options.b) << "as tall as the options box";
  }
}

TEST_F(SampleLayoutDialogs, TheContestRulesSliderRunsBesideTheWholeText) {
  const std::string contest = game + "/cfg/contest.cfg";
  const Pair area = PairOf(SettingOf(contest, "contest_rules_text_area", "pos"));
  const Pair slider = PairOf(SettingOf(contest, "contest_rules_text_slider", "pos"));
  const int areaH = PngSize(game + "/" + SettingOf(contest, "contest_rules_text_area", "img")).h;
  const int trackH = PngSize(game + "/" + SettingOf(contest, "contest_rules_text_slider", "leftimage")).h;
  ASSERT_GT(areaH, 0);
  ASSERT_GT(trackH, 0);
  // The track's rounded ends may stand a little inside the area's.
  constexpr int kSlack = 8;
  EXPECT_LE(slider.b, area.b + kSlack) << "the track starts beside the text's top";
  EXPECT_GE(slider.b + trackH, area.b + areaH - kSlack) << "the track ends beside the text's bottom";
  EXPECT_GE(slider.a, 0);
}

// A brochure opens centred on the press on its kiosk (the middle of the
// kiosk's button); it must then clear the frame's top overlay.
TEST_F(SampleLayoutDialogs, ABrochureOpenedAtItsKioskLiesBelowTheScreensFrame) {
  const int frameTop = PngSize(game + "/" + ImageFile(game, "img_overlay_top")).h;
  ASSERT_GT(frameTop, 0);
  struct Kiosk {
    const char* posKey;
    const char* button;
    const char* brochure;
  } kiosks[] = {
      {"info_kiosk_button_pos", "img_btn_museum_info_kiosk", "img_kiosk_back"},
      {"credits_button_pos", "img_btn_museum_credits_kiosk", "img_credits_back"},
      {"jewel_basic_play_button_pos", "img_btn_jewel_basic_play", "img_jewel_basic_play_back"},
      {"tournament_info_button_pos", "img_btn_tournament_info", "img_tournament_info_back"},
  };
  for (const Kiosk& k : kiosks) {
    SCOPED_TRACE(k.brochure);
    const Pair at = PairOf(SettingOf(game + "/cfg/menu.cfg", "museum_lobby", k.posKey));
    const int buttonH = PngSize(game + "/" + ImageFile(game, k.button)).h;
    const int brochureH = PngSize(game + "/" + ImageFile(game, k.brochure)).h;
    ASSERT_GE(at.b, 0);
    ASSERT_GT(buttonH, 0);
    ASSERT_GT(brochureH, 0);
    const int press = at.b + buttonH / 2;
    EXPECT_GE(press - brochureH / 2, frameTop) << "a brochure " << brochureH << " px tall opened at y " << press;
  }
}

}  // namespace
