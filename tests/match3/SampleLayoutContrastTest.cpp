// The sample's texts on its parchment pages (the collection pages, the map
// location card, the tournament's registration, statistics and results,
// the delete-name box) are legible: each text colour that the shipped
// layouts give reaches a contrast ratio of 4.5 against the parchment
// (#E8D8B0) by the WCAG formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/match3/SampleGameFolder.h"
#include "tests/match3/SampleLayout.h"

namespace {

// Maps a 0 to 255 channel to linear light from 0 to 1. Dark values take the straight segment, the
// others the power curve: 10 / 255 is 0.039 and is divided by 12.92, while 11 / 255 is 0.043 and
// is raised to 2.4.
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1, with green counting most.
double Luminance(int r, int g, int b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

// Taking the larger luminance on top keeps the ratio at 1 or more whichever colour is lighter. The
// page's luminance is about 0.694, so black text gives 0.744 / 0.05, about 14.9, and white only
// about 1.4: a text passes 4.5 only when its own luminance is about 0.115 or less.
double ContrastOnParchment(int r, int g, int b) {
  const double page = Luminance(0xE8, 0xD8, 0xB0), text = Luminance(r, g, b);
  return (std::max(page, text) + 0.05) / (std::min(page, text) + 0.05);
}

// The file is relative to the game folder, and the section is written without its brackets, as
// SettingOf compares it.
struct TextColour {
  const char* file;
  const char* section;
  const char* key;
};

constexpr TextColour kPageTexts[] = {
    {"cfg/djewel.cfg", "title", "col"},
    {"cfg/djewel.cfg", "title_s", "col"},
    {"cfg/djewel.cfg", "text", "col"},
    {"cfg/djewel.cfg", "text_s", "col"},
    {"cfg/dartifact.cfg", "title", "col"},
    {"cfg/dartifact.cfg", "title_s", "col"},
    {"cfg/dartifact.cfg", "title_q", "col"},
    {"cfg/dartifact.cfg", "text", "col"},
    {"cfg/dartifact.cfg", "text_s", "col"},
    {"cfg/dartifact.cfg", "text_q", "col"},
    {"cfg/dtrophy.cfg", "title", "col"},
    {"cfg/dtrophy.cfg", "text", "col"},
    {"cfg/ddelname.cfg", "deletetext", "col"},
    {"cfg/dtournament.cfg", "beataverage", "col"},
    {"cfg/dtournament.cfg", "lbl_youwin", "col"},
    {"cfg/dtournament.cfg", "lbl_winner", "col"},
    {"cfg/KX3CustomDialogs.cfg", "enter_location_dialog", "LocationNameCaptionColor"},
    {"cfg/KX3CustomDialogs.cfg", "enter_location_dialog", "LocationNameColor"},
    {"cfg/KX3CustomDialogs.cfg", "enter_location_dialog", "LocationQuestColor"},
    {"cfg/KX3CustomDialogs.cfg", "enter_location_dialog", "LocationDescriptionColor"},
    {"cfg/KX3CustomDialogs.cfg", "enter_location_dialog", "LocationStatusColor"},
    {"cfg/KX3CustomDialogs.cfg", "tournament_registration_dialog", "ErrorDescriptionColor"},
    {"cfg/KX3CustomDialogs.cfg", "tournament_player_stats_dialog", "PlayerNameColor"},
    {"cfg/KX3CustomDialogs.cfg", "tournament_player_stats_dialog", "RatingValueColor"},
};

TEST(SampleLayoutContrast, TextsOnTheParchmentPagesAreLegible) {
  const std::string game = match3test::SampleGameFolder();
  for (const TextColour& t : kPageTexts) {
    SCOPED_TRACE(testing::Message() << t.file << " [" << t.section << "] " << t.key);
    const std::string value = samplelayout::SettingOf(game + "/" + t.file, t.section, t.key);
    int r = -1, g = -1, b = -1;
    // A missing file or key comes back as "" and fails here, which ends the test before the later
    // rows; a low contrast below is reported and the loop goes on. Numbers after the third are
    // ignored.
    ASSERT_EQ(std::sscanf(value.c_str(), "%d,%d,%d", &r, &g, &b), 3) << "the layout gives the colour: \"" << value << "\"";
    EXPECT_GE(ContrastOnParchment(r, g, b), 4.5) << r << "," << g << "," << b;
  }
}

}  // namespace
