// The fixed numbers behind the game flow's names.  The sample content's
// scripts give their buttons click ids by number and the exit message posts
// its script event by number; a saved game keeps the number of the state it
// was left in.  The names may be moved about in the code; their values may
// not, or the shipped scripts and the players' saves stop working.  Each click
// id below is also read back from the script that sends it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "adventure/flow/GameFlowNames.h"

namespace {

std::string ScriptText(const std::string& script) {
    std::ifstream in(std::string(KX_CONTENT_DIR) + "/xml/scripts/" + script, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number of an attribute of the first element of `script` that carries
// `marker` (a name attribute or the element's own tag); -1 without one.
int AttributeOf(const std::string& script, const std::string& marker, const std::string& attribute) {
    const std::string text = ScriptText(script);
    const std::regex element((marker[0] == '<' ? marker : "<[^<>]*" + marker) + "[^<>]*>");
    std::smatch found;
    if (!std::regex_search(text, found, element)) return -1;
    const std::string tag = found.str();
    const std::regex value(attribute + "=[\"'](-?[0-9]+)[\"']");
    std::smatch number;
    if (!std::regex_search(tag, number, value)) return -1;
    return std::stoi(number[1].str());
}

std::string NameIs(const std::string& name) { return "name=[\"']" + name + "[\"']"; }

TEST(GameFlowNames, TheClickIdsTheContentScriptsSendKeepTheirNumbers) {
    const struct {
        int id;
        int number;
        const char* script;
        std::string marker;
    } ids[] = {
        {ClickId::kHostLink, 2000, "mainmenuScript.xml", NameIs("mainmenu_hostbutton")},
        {ClickId::kPlay, 2001, "mainmenuScript.xml", NameIs("mainmenu_play")},
        {ClickId::kMenuCredits, 2002, "mainmenuScript.xml", NameIs("mainmenu_credits")},
        {ClickId::kMenuOptions, 2003, "mainmenuScript.xml", NameIs("mainmenu_options")},
        {ClickId::kMenuHelp, 2004, "mainmenuScript.xml", NameIs("mainmenu_help")},
        {ClickId::kMenuExit, 2005, "mainmenuScript.xml", NameIs("mainmenu_exit")},
        {ClickId::kMenuPlayers, 2058, "mainmenuScript.xml", NameIs("mainmenu_players")},
        {ClickId::kMenuHighScores, 2063, "mainmenuScript.xml", NameIs("mainmenu_scores")},
        {ClickId::kJournalBack, 2008, "journalScript.xml", "<closeButton"},
        {ClickId::kJournalPageBack, 2013, "journalScript.xml", "<prevButton"},
        {ClickId::kJournalPageForward, 2014, "journalScript.xml", "<nextButton"},
        {ClickId::kJournal, 2009, "guiScript.xml", NameIs("sceneJournalButton")},
        {ClickId::kMenu, 2010, "guiScript.xml", NameIs("sceneMenuButton")},
        {ClickId::kMap, 2088, "guiScript.xml", NameIs("sceneMapButton")},
        {ClickId::kCreditsBack, 2011, "creditsScript.xml", NameIs("credits_close")},
        {ClickId::kShopContinue, 2015, "upgradeScript.xml", NameIs("upgrade_continue")},
        {ClickId::kBuyHints, 2016, "upgradeScript.xml", NameIs("upgrade_buy_hints")},
        {ClickId::kBuyFreezeTime, 2020, "upgradeScript.xml", NameIs("upgrade_buy_freeze")},
        {ClickId::kFinishTally, 2055, "scoreScript.xml", NameIs("score_continue")},
        {ClickId::kOptionsClose, 2059, "optionsScript.xml", NameIs("options_close")},
        {ClickId::kFullScreenCheckBox, 2085, "optionsScript.xml", NameIs("options_fullscreen_box")},
        {ClickId::kTipsCheckBox, 2086, "optionsScript.xml", NameIs("options_tooltip_box")},
        {ClickId::kOptionsCredits, 2087, "optionsScript.xml", NameIs("options_credits")},
        {ClickId::kExitYes, 2060, "exitScript.xml", NameIs("exit_yes_button")},
        {ClickId::kExitNo, 2061, "exitScript.xml", NameIs("exit_no_button")},
        {ClickId::kHelpClose, 2062, "helpScript.xml", NameIs("help_close")},
        {ClickId::kHelpPageBack, 2080, "helpScript.xml", NameIs("help_prev_page")},
        {ClickId::kHelpPageForward, 2081, "helpScript.xml", NameIs("help_next_page")},
        {ClickId::kHighScoresClose, 2064, "highScoresScript.xml", NameIs("highscores_close")},
        {ClickId::kPlayerListClose, 2065, "changePlayerScript.xml", NameIs("players_close")},
        {ClickId::kNewPlayer, 2066, "changePlayerScript.xml", NameIs("players_new")},
        {ClickId::kDeletePlayer, 2069, "changePlayerScript.xml", NameIs("players_delete")},
        {ClickId::kTakePlayer, 2077, "changePlayerScript.xml", NameIs("players_take")},
        {ClickId::kNameCancel, 2067, "changePlayerNameScript.xml", NameIs("name_entry_cancel")},
        {ClickId::kNameAccept, 2068, "changePlayerNameScript.xml", NameIs("name_entry_ok")},
    };
    for (const auto& c : ids) {
        SCOPED_TRACE(std::string(c.script) + " " + c.marker);
        EXPECT_EQ(c.id, c.number);
        EXPECT_EQ(AttributeOf(c.script, c.marker, "clickID"), c.number);
    }
}

TEST(GameFlowNames, TheExitMessagePostsTheQuitEventByItsNumber) {
    EXPECT_EQ(ScriptEvent::kQuitGame, 12321);
    EXPECT_EQ(AttributeOf("mainmenuScript.xml", "<PostEvent", "code"), 12321);
}

TEST(GameFlowNames, TheStatesASavedGameKeepsHoldTheirNumbers) {
    const struct {
        int state;
        int number;
    } states[] = {
        // Saved on the way out of the game and read back by the level load.
        {State::kMap, 136},
        {State::kSearchScene, 156},
        {State::kJournal, 164},
        {State::kScoreTally, 170},
        {State::kBoardPlay, 186},
        {State::kUpgradeShop, 205},
        // Saved when the player quits to the main menu (the level load
        // resumes them on the map).
        {State::kMainMenuFromJournal, 119},
        {State::kQuitBoardToMenu, 213},
        {State::kQuitSceneToMenu, 214},
    };
    for (const auto& s : states) EXPECT_EQ(s.state, s.number);
}

}  // namespace
