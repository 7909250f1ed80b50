// The road to level 2's versus board on the real loop, and what a person
// reads on it.  The player "Vera" closed her game as level 2's board was
// being played: her files are the ones the game writes then (the player
// list, the last player, and a save that resumes on the board), so Play on
// the main menu deals the board again.  From there on everything is input:
// the board is played by the board player's drags, whose turn it is is read
// from the presented picture (the waiting side's figure stands darkened),
// and the score from the HUD's score text.
#pragma once

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <string>

#include "adventure/content/Flights.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Item.h"
#include "scene/Modifier.h"
#include "scene/TextBlock.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/support/TempDir.h"

namespace versusroad {

constexpr int kLevel = 2;               // the adventure's level of the versus board
constexpr int kBoardLevel = 1;          // its board's level in the board's own levels
constexpr int kScoreBeforeBoard = 10000;

// Vera's files in "Saved Games": the player list, the last player (in a
// window of 800 x 600) and her save on level 2's board.
inline void WriteVerasFiles(const std::filesystem::path& saved) {
    kxtest::WriteFileBytes((saved / "LatestUser.xml").string(),
                           "<KXN2><FullScreen data=\"false\" /><_playerName data=\"Vera\" /></KXN2>");
    kxtest::WriteFileBytes((saved / "Profiles.xml").string(),
                           "<KXN2><_playerProfiles data=\"1\" /><_playerProfiles0__name data=\"Vera\" />"
                           "<_playerProfiles0__fullscreen data=\"false\" /></KXN2>");
    const std::string save = "<KXN2><_currentLevel data=\"" + std::to_string(kLevel) +
                             "\" /><_timeLeft data=\"480000\" /><_totalScore data=\"" +
                             std::to_string(kScoreBeforeBoard) +
                             "\" /><_currentHints data=\"1\" /><_launchJournalFirstTime data=\"false\" />"
                             "<_loadedGameState data=\"" + std::to_string(State::kBoardPlay) + "\" /></KXN2>";
    kxtest::WriteFileBytes((saved / "Vera.xml").string(), save);
}

// The score the HUD shows, its digits read as a number; -1 when it shows
// none.
inline long ShownScore(MinGameScript& s) {
    if (!s.scoreDisplay || !s.scoreDisplay->Item::IsVisible()) return -1;
    long value = 0;
    bool digits = false;
    for (wchar_t c : s.scoreDisplay->GetText()) {
        if (!std::iswdigit(c)) continue;
        value = value * 10 + (c - L'0');
        digits = true;
    }
    return digits ? value : -1;
}

// A coin flies to the score somewhere in the tree under `item`: it adds to
// the score where it lands.
inline bool ScoreFlightUnder(Item* item) {
    if (!item) return false;
    for (Modifier* m : item->GetModifiers())
        if (dynamic_cast<MyScoreMoveTo*>(m)) return true;
    for (Item* child : item->GetChildren())
        if (ScoreFlightUnder(child)) return true;
    return false;
}

// The main menu shows Vera; Play resumes her game.
inline e2etest::Step PlayVerasGame() {
    return {"the main menu with Vera",
            [](MinGameScript& s) {
                return e2etest::InState(s, State::kMainMenu) && s.playerName == L"Vera" &&
                       e2etest::FindButton(&s, ClickId::kPlay);
            },
            [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }};
}

}  // namespace versusroad
