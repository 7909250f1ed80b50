// The end of a game on the real loop and the sample game folder: a new
// player's side panel names its two numbers on the journal and the map; the
// last level's tally (entered from the map with the level's points set by
// the test) shows its lines' labels with no number until the count reaches
// a line; a press finishes the count and the panel then reads the game's
// final score; "continue" ends the game; the closing
// movie is skipped by a press; on the main menu nothing of the panel is
// left, and Play, once its question is answered, starts a new game from
// its beginning: the opening movie,
// level 1, no points or jewels, the upgrades and awards of a new game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;

class LevelEndRunGame : public e2etest::GuardedGame {
public:
    LevelEndRunGame() : GuardedGame(12000) {}
};

using LevelEndEndToEndTest = e2etest::GameFolderTest;

// The text block of that name drawn on screen (it and every parent shown).
TextBlock* ShownText(MinGameScript& s, const wchar_t* name) {
    auto* text = dynamic_cast<TextBlock*>(s.sceneNode ? s.sceneNode->FindItem(name) : nullptr);
    if (!text) text = dynamic_cast<TextBlock*>(s.FindItem(name));
    for (Item* item = text; item; item = item->GetParent())
        if (!item->Item::IsVisible()) return nullptr;
    return text;
}

bool Overlap(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

// Where the block's text is drawn: its lines' extent, placed in the box by
// the alignment (0 left, 2 centred), from the box's top.
ts::Rect DrawnRect(const TextBlock& text) {
    ts::Rect lines;
    text.MeasureLines(&lines);
    const ts::Rect box = text.GetScreenRect();
    const int x = text.GetAlign() == 2 ? box.x + (box.width - lines.width) / 2 : box.x;
    return ts::Rect(x, box.y, lines.width, lines.height);
}

// The panel's labels: "Jewels" on the jewel count's row, left of it;
// "Score" above the score, over the same columns; both inside the side
// column (left of x 140) and clear of the numbers.
void ExpectPanelLabels(MinGameScript& s, const char* where) {
    SCOPED_TRACE(where);
    TextBlock* jewels = ShownText(s, L"hudJewelsLabel");
    TextBlock* score = ShownText(s, L"hudScoreLabel");
    ASSERT_NE(jewels, nullptr) << "no jewels label";
    ASSERT_NE(score, nullptr) << "no score label";
    ASSERT_TRUE(s.jewelCounter && s.scoreDisplay);
    EXPECT_EQ(jewels->GetText(), L"Jewels");
    EXPECT_EQ(score->GetText(), L"Score");
    const ts::Rect j = DrawnRect(*jewels), count = DrawnRect(*s.jewelCounter);
    const ts::Rect l = DrawnRect(*score), number = DrawnRect(*s.scoreDisplay);
    for (const ts::Rect& r : {j, l}) EXPECT_GT(r.width * r.height, 0) << "a label draws nothing";
    EXPECT_LE(j.x + j.width + 4, count.x) << "the label runs into the count";
    EXPECT_TRUE(Overlap(j.y, j.y + j.height, count.y, count.y + count.height)) << "the label is off the count's row";
    EXPECT_LE(l.y + l.height, number.y + 2) << "the label runs into the score";
    EXPECT_GE(l.y, count.y + count.height - 2) << "the label runs into the jewel row";
    EXPECT_TRUE(Overlap(l.x, l.x + l.width, number.x, number.x + number.width)) << "the label is not over the score";
    // Inside the side column's dark panel.
    for (const ts::Rect& r : {j, l}) {
        EXPECT_GE(r.x, 16);
        EXPECT_LE(r.x + r.width, 132);
        EXPECT_LE(r.y + r.height, 515);
    }
    EXPECT_GE(jewels->GetPriority(), s.jewelCounter->GetPriority());

    // "Hints" over the row of hints, left-aligned with it, clear of it.
    TextBlock* hintsLabel = ShownText(s, L"hudHintsLabel");
    ASSERT_NE(hintsLabel, nullptr) << "no hints label";
    EXPECT_EQ(hintsLabel->GetText(), L"Hints");
    ASSERT_FALSE(s.hintButtons.empty());
    const ts::Rect h = DrawnRect(*hintsLabel), dot = s.hintButtons[0]->GetScreenRect();
    EXPECT_GT(h.width * h.height, 0) << "the hints label draws nothing";
    EXPECT_LE(h.y + h.height, dot.y) << "the label runs into the hints";
    EXPECT_GE(h.y + h.height, dot.y - 12) << "the label is far from the hints";
    EXPECT_LE(std::abs(h.x - dot.x), 6) << "the label is not over the row";
}

// The tally's value line of that name, as drawn.
std::wstring TallyLine(MinGameScript& s, const wchar_t* name) {
    auto* line = dynamic_cast<TextBlock*>(s.scoreScriptItem.FindItem(name));
    return line ? line->GetText() : L"(no line)";
}

TEST_F(LevelEndEndToEndTest, TheLastTallyTheEndAndANewGame) {
    auto* game = new LevelEndRunGame();
    int levelCount = 0;
    std::vector<std::wstring> linesInPause, linesCounting;
    std::wstring finalScoreShown, finalScore;
    bool panelLeftOnMenu = true, panelOnTally = true;
    std::vector<int> statesBeforePlay;
    struct NewGame {
        int level = -1, hintsLevel = -1, hintCapacity = -1, hints = -1, score = -1, jewels = -1, awards = -1;
        bool saveOnDisk = true;
    } fresh;
    const wchar_t* valueLines[] = {L"score_value_search", L"score_value_board", L"score_value_time",
                                   L"score_value_freeze", L"score_value_hints", L"score_value_total"};
    e2etest::StepRunner run(e2etest::Then(e2etest::NewPlayerAnnPlays(), {
        {"level 1's journal", [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kMap); },
         [](MinGameScript& s) {
             ExpectPanelLabels(s, "the journal");
             ClickButton(s, ClickId::kMap);
         }},
        // The map: the labels again; then the last level is taken as played
        // (its points, a bought hint place and jewels in hand) and its tally
        // opens.
        {"the map", [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady; },
         [&](MinGameScript& s) {
             ExpectPanelLabels(s, "the map");
             levelCount = int(s.levels.size());
             s.currentLevel = levelCount;
             s.searchScreenScore = 4750;
             s.hintsLevel = 3;
             s.hintCapacity = 3;
             s.hints = 2;
             s.jewels = 7;
             s.awards[MinGameScript::kAwardWindowShopper] = 2;
             s.toolTipsEnabled = false;
             s.SetState(State::kScoreTally, 0);
         }},
        // The opening pause: no line reads a number yet.
        {"the tally's opening pause", [](MinGameScript& s) { return InState(s, State::kScoreTally) && s.tallyPause > 0; },
         [&](MinGameScript& s) {
             for (const wchar_t* line : valueLines) linesInPause.push_back(TallyLine(s, line));
             finalScore = s.FormatNumber(s.totalScoreToCount);  // what the total counts up to
             // The tally is a screen of its own: the side panel is away.
             panelOnTally = ShownText(s, L"hudJewelsLabel") || ShownText(s, L"hudScoreLabel") ||
                            ShownText(s, L"hudHintsLabel") || (s.scoreDisplay && s.scoreDisplay->IsVisible());
         }},
        {"the search line counting",
         [](MinGameScript& s) { return InState(s, State::kScoreTally) && s.searchScreenTally > 0; },
         [&](MinGameScript& s) {
             for (const wchar_t* line : valueLines) linesCounting.push_back(TallyLine(s, line));
             e2etest::ClickAt(ts::Point(460, 420));  // a press finishes the count
         }},
        // Counted (the press finished the count), the last tally's total
        // reads the level's whole total.
        {"the tally counted", [](MinGameScript& s) { return InState(s, State::kScoreTally) && FindButton(&s, ClickId::kFinishTally); },
         [&](MinGameScript& s) {
             finalScoreShown = TallyLine(s, L"score_value_total");
             ClickButton(s, ClickId::kFinishTally);
         }},
        {"the closing movie", [](MinGameScript& s) { return InState(s, State::kClosingMovie); },
         [](MinGameScript&) { e2etest::ClickAt(ts::Point(400, 300)); }},
        {"the main menu after the end",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [&](MinGameScript& s) {
             panelLeftOnMenu = ShownText(s, L"hudJewelsLabel") || ShownText(s, L"hudScoreLabel") ||
                               ShownText(s, L"hudHintsLabel");
             statesBeforePlay = run.statesSeen;
             ClickButton(s, ClickId::kPlay);
         }},
        // Play after the end asks first whether a new game starts over.
        {"the new game's question",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kDeleteYes); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kDeleteYes); }},
        {"the new game's opening movie", [](MinGameScript& s) { return InState(s, State::kOpeningMovie); },
         [&](MinGameScript& s) {
             fresh.level = s.currentLevel;
             fresh.hintsLevel = s.hintsLevel;
             fresh.hintCapacity = s.hintCapacity;
             fresh.hints = s.hints;
             fresh.score = s.totalScore;
             fresh.jewels = s.jewels;
             fresh.awards = 0;
             for (int award : s.awards) fresh.awards += award;
             fresh.saveOnDisk = fs::exists(saved_ / "Ann.xml") || fs::exists(saved_ / "Ann.xml.bak");
             ts::ApplicationWin32::GetInstance()->PostQuit();
         }},
    }));
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(run.Done()) << run.Where();
    ASSERT_GE(levelCount, 1);
    // The tally: every line reads 0 through the opening pause; while the
    // search line counts, the lines after it still read 0.
    EXPECT_EQ(linesInPause, std::vector<std::wstring>(6, L"0"));
    ASSERT_EQ(linesCounting.size(), 6u);
    EXPECT_NE(linesCounting[0], L"");
    EXPECT_NE(linesCounting[0], L"0");
    for (size_t i = 1; i < linesCounting.size(); ++i) EXPECT_EQ(linesCounting[i], L"0") << i;
    EXPECT_EQ(finalScoreShown, finalScore);
    EXPECT_NE(finalScore, L"0");
    // The end: the game went through the closing movie to the main menu.
    for (int state : {State::kLeaveTally, State::kAfterTally, State::kClosingMovie, State::kAfterClosingMovie})
        EXPECT_NE(std::find(statesBeforePlay.begin(), statesBeforePlay.end(), state), statesBeforePlay.end()) << state;
    EXPECT_FALSE(panelOnTally) << "the side panel is drawn on the tally";
    EXPECT_FALSE(panelLeftOnMenu) << "the side panel's labels stayed on the main menu";
    const std::string scores = e2etest::ReadWholeFile(saved_ / "highScores.xml");
    EXPECT_NE(scores.find("666"), std::string::npos) << "the finished game is not in the high scores";
    // Play after the end: a new game from its start, nothing carried over
    // but the player.
    EXPECT_FALSE(fresh.saveOnDisk);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.hintsLevel, 2);
    EXPECT_EQ(fresh.hintCapacity, 2);
    EXPECT_EQ(fresh.hints, 1);
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.jewels, 0);
    EXPECT_EQ(fresh.awards, 0);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
