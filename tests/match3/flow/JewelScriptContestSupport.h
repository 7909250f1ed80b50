// The contest on a test's own folder: the museum fixture's engine, a
// contest settings file with small dialogs of the fixture's pictures, a
// registered font for the rules, and a clock the test sets.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/ContestState.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace contesttest {

// Seconds since 1970 UTC of the moments the cases use.
constexpr long long kMarch1 = 1267401600;           // 1 March 2010 00:00:00
constexpr long long kMarch31Last = 1270079999;      // 31 March 2010 23:59:59
constexpr long long kApril1 = 1270080000;           // 1 April 2010 00:00:00
constexpr long long kFebruary1 = 1264982400;        // 1 February 2010 00:00:00

inline long long& ClockValue() {
  static long long now = kMarch1;
  return now;
}
inline long long TestClock() { return ClockValue(); }

// The dates of a March 2010 contest.
inline const char* const kMarchDates =
    "start_day=1\nstart_month=3\nstart_year=2010\nend_day=31\nend_month=3\nend_year=2010\n";

// Ten lines, each forced by an at sign: far taller than the text area.
inline std::string RulesText() {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += "Rule " + std::to_string(i) + (i < 10 ? "@" : "");
  return text;
}

inline std::string DialogSections() {
  return "[contest_question_dialog]\ncontrols=contest_q_controls\nminsize=260,140\n"
         "[contest_q_controls]\n1=contest_bg\n2=contest_b1\n3=contest_b2\n"
         "[contest_bg]\ntype=background\nimg=img/box.bmp\ntilecols=3\ntilerows=3\n"
         "[contest_b1]\ntype=button\nid=1\nimg=img/yes.bmp\npos=20,100\nexitcode=0\n"
         "[contest_b2]\ntype=button\nid=2\nimg=img/yes.bmp\npos=110,100\n"
         "[contest_b3]\ntype=button\nid=3\nimg=img/yes.bmp\npos=200,100\nexitcode=0\n"
         "[contest_enter_information_dialog]\ncontrols=contest_i_controls\nminsize=300,200\n"
         "[contest_i_controls]\n1=contest_bg\n2=contest_b1\n3=contest_b2\n4=contest_b3\n"
         "[contest_enter_information_checkbox]\nimg=img/check.bmp\npos=20,80\nstr=Rules read\n"
         "font=fonts/DejaVuSans.ttf\nfontsize=12\n"
         "[contest_enter_information_text]\nenteremail=Your address:\nbademail=Bad address\n"
         "[contest_enter_information_email_label]\nfont=fonts/DejaVuSans.ttf\nfontsize=14\npos=20,20\n"
         "width=200\ncol=43,42,51\n"
         "[contest_enter_information_email_textinput]\nfont=fonts/DejaVuSans.ttf\nfontsize=14\npos=20,44\n"
         "dim=220,24\nlimit=60\ncol=43,42,51\nbackcol=250,243,224\n"
         "[contest_rules_dialog]\ncontrols=contest_r_controls\nminsize=300,200\n"
         "[contest_r_controls]\n1=contest_bg\n2=contest_b1\n3=contest_b2\n"
         "[contest_rules_text_area]\nimg=img/area.bmp\npos=20,20\n"
         "[contest_rules_text_slider]\nid=42\nleftimage=img/track.bmp\nrightimage=img/track.bmp\n"
         "knobimage=img/knob.bmp\npos=250,20\norientation=1\n"
         "[contest_rules_message]\nRegisteredFont=ContestRules\ncol=43,42,51\nshadowdepth=0\n"
         "str=" + RulesText() + "\n"
         "[contest_confirmation_dialog]\ncontrols=contest_c_controls\nminsize=300,200\n"
         "[contest_c_controls]\n1=contest_bg\n2=contest_b1\n3=contest_b2\n4=contest_b3\n5=contest_msg\n"
         "6=contest_wait\n"
         "[contest_msg]\ntype=label\nid=10\nstr=\npos=20,20\ndim=260,24\nfont=fonts/DejaVuSans.ttf\nfontsize=12\n"
         "[contest_wait]\ntype=label\nid=42\nstr=Please wait\npos=20,50\ndim=260,24\n"
         "font=fonts/DejaVuSans.ttf\nfontsize=12\n"
         "[contest_confirmation_dialog_text]\nfirsttry=Sending\nproblem=It failed\nconfirmation=Sent\n"
         "[State0]\nShow=1\n[State100]\nShow=1\n[State200]\nShow=1\n";
}

class ContestFixture : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    museumtest::MuseumFixture::SetUp();
    SDL_Init(SDL_INIT_TIMER);
    ClockValue() = kMarch1;
    JewelScript::SetContestClock(&TestClock);
    museumtest::WriteBmp(root / "img/area.bmp", 200, 60, 0xFAF3E0);
    museumtest::WriteBmp(root / "img/track.bmp", 12, 100, 0xCDB285);
    museumtest::WriteBmp(root / "img/knob.bmp", 12, 12, 0x1F6F78);
    museumtest::WriteBmp(root / "img/sprite.bmp", 40, 20, 0xF2C14E);
    WriteFile("cfg/images.cfg", "[images]\nimg_enter_contest=img/sprite.bmp,1,1\n");
    std::filesystem::create_directories(HomeFolder() / "cfg");
    std::filesystem::remove(HomeFolder() / "cfg/contest.cfge");
    std::filesystem::remove(HomeFolder() / "cfg/contest.cfg");
    // An entry acknowledged by an earlier case marked the game settings
    // of the shared user folder.
    for (const char* name : {"game.cfg", "game.cfgb", "game.cfge"}) std::filesystem::remove(HomeFolder() / name);
  }
  void TearDown() override {
    JewelScript::SetContestClock(nullptr);
    script.reset();
    ConfigFile::DestroyRegisteredFonts();
    museumtest::MuseumFixture::TearDown();
  }
  // The contest file: enabled, with `dates` and any `extra` lines of its
  // "contest" section, and the dialogs.
  void WriteContest(const std::string& dates = kMarchDates, const std::string& extra = "", int enabled = 1) {
    WriteFile("cfg/contest.cfg", "[contest]\nenabled=" + std::to_string(enabled) + "\n" + dates + extra +
                                     "address=desk@example.com\n" + DialogSections());
  }
  // The script, with the rules' font registered first.
  void MakeContest() {
    ConfigFile fonts(L"fonts.cfg", "[f]\nfont=fonts/DejaVuSans.ttf\nfontsize=14\n", nullptr, false, false);
    if (!ConfigFile::GetRegisteredFont(L"ContestRules")) {
      ConfigFile::RegisterFont(fonts.NewFont(L"f", L"font", L"fontsize", L"fontstyle"), L"ContestRules");
    }
    Make();
  }
  ContestState* Contest() { return script->GetContest(); }
};

}  // namespace contesttest
