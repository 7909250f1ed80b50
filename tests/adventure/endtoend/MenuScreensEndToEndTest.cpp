// The screens over the main menu as a newcomer reads them, on the real loop
// and the sample game, by input: the menu shows the game's name above its
// buttons; the name entry's messages (a name missing, a name taken) read
// against the panel they stand on; every help page shows a picture with its
// text and keeps its buttons inside the panel; the options box has a title;
// and the high-score table has a heading over each column and, once a
// game's levels are loaded, shows every row's level as stored.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::Step;

std::vector<uint32_t> MsShownPicture() {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    return picture;
}

// The shown text blocks under `screen`, in drawing order, with their boxes.
struct MsShownText {
    TextBlock* text;
    ts::Rect box;
};

std::vector<MsShownText> MsTextsOf(Item* screen) {
    std::vector<Item*> items;
    screencheck::Walk(screen, items);
    std::vector<MsShownText> texts;
    for (Item* item : items) {
        auto* text = dynamic_cast<TextBlock*>(item);
        ts::Rect box;
        if (text && screencheck::Shown(text) && screencheck::TextBox(*text, box)) texts.push_back({text, box});
    }
    return texts;
}

const MsShownText* MsTextReading(const std::vector<MsShownText>& texts, const std::wstring& words) {
    for (const MsShownText& t : texts)
        if (StripMarkup(t.text->GetText()) == words) return &t;
    return nullptr;
}

// The faults the screen check finds on the screen shown now.
std::vector<std::string> MsFaultsNow(MinGameScript& s) { return screencheck::Faults(s, MsShownPicture()); }

// The faults among them that name this text.
std::vector<std::string> MsFaultsOf(const std::vector<std::string>& faults, const std::wstring& text) {
    const std::string quoted = "\"" + std::string(text.begin(), text.end()) + "\"";
    std::vector<std::string> found;
    for (const std::string& f : faults)
        if (f.find(quoted) != std::string::npos) found.push_back(f);
    return found;
}

// The share of the box's pixels that lie near the colour (each channel
// within 40): how much of a text in that colour is drawn there.
double MsShareNear(const std::vector<uint32_t>& picture, const ts::Rect& box, const ts::Color& c) {
    long near = 0, all = 0;
    for (int y = std::max(0, box.y); y < std::min(screencheck::kHeight, box.y + box.height); ++y)
        for (int x = std::max(0, box.x); x < std::min(screencheck::kWidth, box.x + box.width); ++x) {
            const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
            ++all;
            near += std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40;
        }
    return all ? double(near) / double(all) : 0;
}

// The colour a text's glyphs are drawn in: its style's colour tinted by
// the item's own (the script's "color").
ts::Color MsDrawnColour(const TextBlock& text) {
    const ts::Color a = text.GetColor(), b = text.Actor::GetColor();
    return ts::Color(uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255), 255);
}

// Runs the steps on the real loop; the run ends after the last one.
void MsPlay(std::vector<Step> steps, int frames = 6000) { e2etest::PlayToEnd(std::move(steps), frames); }

bool MsMenuReady(MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); }

class MenuScreensEndToEndTest : public e2etest::GameFolderTest {};

// The main menu names the game: its title and subtitle, read together, are
// the game's name; they stand above the menu's buttons, drawn in their
// colour, and the screen check finds nothing wrong with them.  The
// distributor's name, which opens nothing, has no button's plate: its
// picture is clear between and around its letters.
TEST_F(MenuScreensEndToEndTest, TheMainMenuShowsTheGamesName) {
    std::vector<MsShownText> above;  // read only while the game runs
    std::vector<std::string> faults;
    std::vector<double> drawn;
    std::wstring joined;
    int badgeOpaque = -1;
    MsPlay({{"the main menu", MsMenuReady, [&](MinGameScript& s) {
               Item* play = FindButton(&s, ClickId::kPlay);
               ASSERT_NE(play, nullptr);
               // A plate would be opaque along the badge's edges, where no
               // letter stands.
               auto* badge = dynamic_cast<Actor*>(s.mainMenuScriptItem.FindItem(L"mainmenu_distbutton"));
               ASSERT_NE(badge, nullptr);
               const ts::Rect b = badge->GetScreenRect();
               badgeOpaque = 0;
               for (int x = b.x + 4; x < b.x + b.width - 4; x += 4)
                   for (int y : {b.y + 4, b.y + b.height - 6}) badgeOpaque += badge->IsOpaqueAt(ts::Point(x, y));
               for (int y = b.y + 4; y < b.y + b.height - 4; y += 4)
                   for (int x : {b.x + 4, b.x + b.width - 6}) badgeOpaque += badge->IsOpaqueAt(ts::Point(x, y));
               const std::vector<uint32_t> picture = MsShownPicture();
               for (const MsShownText& t : MsTextsOf(&s.mainMenuScriptItem))
                   if (t.box.y + t.box.height <= play->GetScreenRect().y && t.box.y > 60) above.push_back(t);
               for (const MsShownText& t : above) {
                   joined += (joined.empty() ? L"" : L": ") + StripMarkup(t.text->GetText());
                   drawn.push_back(MsShareNear(picture, t.box, MsDrawnColour(*t.text)));
               }
               faults = screencheck::Faults(s, picture);
           }}});
    EXPECT_EQ(badgeOpaque, 0) << "points of a plate along the distributor badge's edges";
    EXPECT_EQ(joined, MinGame::Title()) << "the texts above the menu's buttons";
    for (double share : drawn) EXPECT_GT(share, 0.08) << "the title's glyphs are drawn in its colour";
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// A name missing and a name taken: each message shows on the name entry's
// panel, inside it, and reads against it.
TEST_F(MenuScreensEndToEndTest, TheNameEntrysMessagesReadOnItsPanel) {
    struct Seen {
        std::wstring text;
        std::vector<std::string> faults;
        bool onPanel = false;
    };
    std::vector<Seen> seen;
    auto look = [&](MinGameScript& s) {
        auto* line = dynamic_cast<TextBlock*>(s.playerDialogItem3.get());
        ASSERT_NE(line, nullptr);
        Seen one;
        one.text = line->GetText();
        ts::Rect box;
        std::vector<Item*> items;
        screencheck::Walk(&s, items);
        if (screencheck::Shown(line) && screencheck::TextBox(*line, box)) {
            const Actor* panel = screencheck::PanelUnder(items, *line, box);
            one.onPanel = panel && screencheck::Inside(box, panel->GetScreenRect(), 0);
        }
        one.faults = MsFaultsOf(MsFaultsNow(s), one.text);
        seen.push_back(one);
    };
    auto messageShown = [](MinGameScript& s) {
        return InState(s, State::kNameEntry) && s.playerDialogItem3 && s.playerDialogItem3->Item::IsVisible();
    };
    auto typeAnn = [](MinGameScript&) {
        e2etest::PushText("A");
        e2etest::PushText("n");
        e2etest::PushText("n");
        e2etest::PushReturnKey();
    };
    MsPlay({
        {"the main menu", MsMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"the player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"the name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"no name typed", messageShown, [&](MinGameScript& s) {
             look(s);
             typeAnn(s);
         }},
        {"back in the list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
        {"the name entry again", [](MinGameScript& s) { return InState(s, State::kNameEntry); }, typeAnn},
        {"the name taken", messageShown, look},
    });
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& one : seen) {
        SCOPED_TRACE(std::string(one.text.begin(), one.text.end()));
        EXPECT_FALSE(one.text.empty());
        EXPECT_TRUE(one.onPanel) << "the message stands inside the name entry's panel";
        EXPECT_EQ(one.faults, std::vector<std::string>{});
    }
    EXPECT_NE(seen[0].text, seen[1].text) << "a missing name and a taken one are told apart";
}

// Every help page: its title, a picture inside the panel that is no flat
// fill, its text and its buttons inside the panel, and no fault on screen.
TEST_F(MenuScreensEndToEndTest, EveryHelpPageShowsAPictureAndKeepsItsButtonsOnThePanel) {
    struct Page {
        std::wstring title;
        bool picture = false;
        double pictureFlat = 1;
        std::vector<std::string> outside;
        std::vector<std::string> faults;
    };
    std::vector<Page> pages;
    auto read = [&](MinGameScript& s) {
        Page page;
        Item& help = s.helpScriptItem;
        auto* panel = dynamic_cast<Actor*>(help.FindItem(L"help_back"));
        auto* picture = dynamic_cast<Actor*>(help.FindItem(L"help_picture"));
        ASSERT_NE(panel, nullptr);
        const ts::Rect p = panel->GetScreenRect();
        if (auto* title = dynamic_cast<TextBlock*>(help.FindItem(L"help_title"))) page.title = title->GetText();
        const std::vector<uint32_t> shown = MsShownPicture();
        if (picture && screencheck::Shown(picture) && picture->GetSurface()) {
            const ts::Rect r = picture->GetScreenRect();
            page.picture = r.width >= 200 && r.height >= 120 && screencheck::Inside(r, p, 0);
            std::vector<uint32_t> part;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) part.push_back(shown[size_t(y) * screencheck::kWidth + x]);
            page.pictureFlat = screencheck::FlatShare(part);
        }
        for (int id : {ClickId::kHelpClose, ClickId::kHelpPageBack, ClickId::kHelpPageForward})
            if (Item* button = FindButton(&s, id); button && !screencheck::Inside(button->GetScreenRect(), p, 0))
                page.outside.push_back("button " + std::to_string(id));
        for (const MsShownText& t : MsTextsOf(&help))
            if (!screencheck::Inside(t.box, p, 0))
                page.outside.push_back(std::string(t.text->GetText().begin(), t.text->GetText().end()));
        page.faults = screencheck::Faults(s, shown);
        pages.push_back(page);
        if (FindButton(&s, ClickId::kHelpPageForward)) ClickButton(s, ClickId::kHelpPageForward);
    };
    MsPlay({
        {"the main menu", MsMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuHelp); }},
        {"the help", [](MinGameScript& s) { return InState(s, State::kHelpFromMenu) && s.helpPage == 1; }, read},
        {"page 2", [](MinGameScript& s) { return s.helpPage == 2; }, read},
        {"page 3", [](MinGameScript& s) { return s.helpPage == 3; }, read},
        {"page 4", [](MinGameScript& s) { return s.helpPage == 4; }, read},
        {"page 5", [](MinGameScript& s) { return s.helpPage == 5; }, read},
        {"page 6", [](MinGameScript& s) { return s.helpPage == 6; }, read},
    });
    ASSERT_EQ(pages.size(), 6u);
    std::vector<std::wstring> titles;
    for (const Page& page : pages) {
        SCOPED_TRACE(std::string(page.title.begin(), page.title.end()));
        titles.push_back(page.title);
        EXPECT_TRUE(page.picture) << "a picture inside the panel";
        EXPECT_LT(page.pictureFlat, 0.8) << "the picture shows something, not one flat fill";
        EXPECT_EQ(page.outside, std::vector<std::string>{}) << "buttons and texts inside the panel";
        EXPECT_EQ(page.faults, std::vector<std::string>{});
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::unique(titles.begin(), titles.end()), titles.end()) << "each page has its own title";
}

// The options box says what it is: a title inside its panel, above its
// first setting.
TEST_F(MenuScreensEndToEndTest, TheOptionsBoxHasATitle) {
    bool titled = false;
    std::vector<std::string> faults;
    MsPlay({
        {"the main menu", MsMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuOptions); }},
        {"the options",
         [](MinGameScript& s) { return InState(s, State::kOptionsFromMenu) && FindButton(&s, ClickId::kOptionsClose); },
         [&](MinGameScript& s) {
             auto* panel = dynamic_cast<Actor*>(s.optionsScriptItem.FindItem(L"options_back"));
             ASSERT_NE(panel, nullptr);
             const std::vector<MsShownText> texts = MsTextsOf(&s.optionsScriptItem);
             const MsShownText* title = MsTextReading(texts, L"Options");
             int firstLabel = screencheck::kHeight;
             for (const MsShownText& t : texts)
                 if (&t != title) firstLabel = std::min(firstLabel, t.box.y);
             titled = title && screencheck::Inside(title->box, panel->GetScreenRect(), 0) &&
                      title->box.y + title->box.height <= firstLabel;
             faults = MsFaultsNow(s);
         }},
    });
    EXPECT_TRUE(titled);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// After a game has begun (its levels loaded) and been left for the main
// menu, the high-score table shows a heading over each of its four columns
// and the built-in rows' levels as stored, none made the sample's last.
TEST_F(MenuScreensEndToEndTest, TheHighScoresHaveHeadingsAndShowEachRowsLevel) {
    size_t levelsKnown = 0;
    std::vector<std::wstring> levelColumn;
    std::vector<std::string> headingFaults, faults;
    auto steps = e2etest::NewPlayerAnnPlays();
    steps.push_back({"level 1's journal",
                     [](MinGameScript& s) { return InState(s, State::kJournal) && FindButton(&s, ClickId::kMenu); },
                     [](MinGameScript& s) { ClickButton(s, ClickId::kMenu); }});
    steps.push_back({"the pause",
                     [](MinGameScript& s) { return InState(s, State::kPauseMenu) && FindButton(&s, ClickId::kPauseMainMenu); },
                     [](MinGameScript& s) { ClickButton(s, ClickId::kPauseMainMenu); }});
    steps.push_back({"the main menu after the game",
                     [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuHighScores); },
                     [](MinGameScript& s) { ClickButton(s, ClickId::kMenuHighScores); }});
    steps.push_back(
        {"the high scores",
         [](MinGameScript& s) { return InState(s, State::kHighScores) && FindButton(&s, ClickId::kHighScoresClose); },
         [&](MinGameScript& s) {
             levelsKnown = s.levels.size();
             for (auto& text : s.highScoreLevelTexts) levelColumn.push_back(text ? text->GetText() : L"");
             const std::vector<MsShownText> texts = MsTextsOf(&s.dialogScriptItem);
             const struct {
                 const wchar_t* heading;
                 const std::vector<std::unique_ptr<TextBlock>>* column;
             } columns[] = {{L"Place", &s.highScorePlaceTexts},
                            {L"Name", &s.highScoreNameTexts},
                            {L"Score", &s.highScoreScoreTexts},
                            {L"Level", &s.highScoreLevelTexts}};
             for (const auto& c : columns) {
                 const std::string name(c.heading, c.heading + std::wcslen(c.heading));
                 const MsShownText* heading = MsTextReading(texts, c.heading);
                 ts::Rect first;
                 if (!heading) {
                     headingFaults.push_back(name + ": no heading shown");
                 } else if (c.column->empty() || !screencheck::TextBox(*c.column->front(), first)) {
                     headingFaults.push_back(name + ": no first row");
                 } else {
                     const int headingMiddle = heading->box.x + heading->box.width / 2;
                     const int rowMiddle = first.x + first.width / 2;
                     if (std::abs(headingMiddle - rowMiddle) > 3)
                         headingFaults.push_back(name + ": not over its column (" + std::to_string(headingMiddle) +
                                                 " against " + std::to_string(rowMiddle) + ")");
                     if (heading->box.y + heading->box.height > first.y)
                         headingFaults.push_back(name + ": not above the first row");
                 }
             }
             faults = MsFaultsNow(s);
         }});
    MsPlay(steps, 9000);
    EXPECT_GT(levelsKnown, 0u) << "the game's levels were loaded before the table was shown";
    // The built-in table: a game begun and left at once scores nothing and
    // leaves it as it was, its levels fitted to the game's.
    std::vector<std::wstring> fitted;
    for (const HighScoreEntry& e : highscores::DefaultHighScores(int(levelsKnown)))
        fitted.push_back(std::to_wstring(e.level));
    EXPECT_EQ(levelColumn, fitted);
    for (const std::wstring& level : levelColumn)
        EXPECT_LE(std::stoi(level), int(levelsKnown)) << "a row names a level the game does not have";
    EXPECT_EQ(headingFaults, std::vector<std::string>{});
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
