// The names of the players list against the files they name, played on the
// real loop: a list written by hand (or by an older version) with a name
// that cannot name a saved game, or with two names that name one file (the
// file names ignore case), keeps only the usable first and tells the player
// on the main menu; the name entry refuses a new name that differs from a
// listed one only in case, saying whose it is; and a new player whose list
// cannot be written on a full disk is told at once, over the player list,
// and written by itself once there is room.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ItemLeakDetector.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "shell/TextUtils.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/FullDisk.h"

#ifdef KX_HAS_SAMPLE_SET

namespace playernames {

using e2etest::ClickButton;
using e2etest::FullDisk;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::Step;

std::string Profile(int index, const std::string& name) {
    return "<_playerProfiles" + std::to_string(index) + "__name data=\"" + name + "\" /><_playerProfiles" +
           std::to_string(index) + "__fullscreen data=\"false\" />";
}

std::string ProfilesOf(const std::vector<std::string>& names) {
    std::string text = "<KXN2><_playerProfiles data=\"" + std::to_string(names.size()) + "\" />";
    for (size_t i = 0; i < names.size(); ++i) text += Profile(int(i), names[i]);
    return text + "</KXN2>";
}

std::wstring TextOf(const std::unique_ptr<Item>& item) {
    const auto* text = dynamic_cast<const TextBlock*>(item.get());
    return text ? text->GetText() : std::wstring();
}

bool NoteShown(MinGameScript& s) { return s.toolTipBack && s.toolTipBack->IsVisible() && s.toolTipPart3; }

// The main menu, then its player list.
std::vector<Step> ToThePlayerList() {
    return {
        {"main menu",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuPlayers); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [](MinGameScript& s) { ClickButton(s, ClickId::kNewPlayer); }},
    };
}

void TypeName(const char* name) {
    for (const char* c = name; *c; ++c) e2etest::PushText(std::string(1, *c).c_str());
}

class PlayerNamesEndToEndTest : public e2etest::GameFolderTest {
protected:
    // Runs the steps on the real loop, a frame at a time; true once they
    // are all done (the last one ends the loop).
    bool Play(std::vector<Step> steps, int frameGuard = 1500) {
        const bool done = e2etest::PlayToEnd(std::move(steps), frameGuard);
        EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
        return done;
    }
};

// Each list, the note the main menu shows of it, and the players that the
// player list then shows.
struct ListCase {
    const char* what;
    std::vector<std::string> listed;
    std::string latest;                // the latest player of "LatestUser.xml"
    std::vector<std::wstring> toldOf;  // what the note says, each
    std::vector<std::wstring> kept;
    std::wstring current;  // the menu's current player after the start
};

class PlayerListNamesEndToEndTest : public PlayerNamesEndToEndTest,
                                    public ::testing::WithParamInterface<ListCase> {};

TEST_P(PlayerListNamesEndToEndTest, TheMainMenuTellsOfTheNamesLeftOut) {
    const ListCase& c = GetParam();
    kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                           "<KXN2><_playerName data=\"" + c.latest + "\" /><FullScreen data=\"false\" /></KXN2>");
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), ProfilesOf(c.listed));
    // TESS's game, which "Tess" would otherwise take for her own.
    const std::string save = "<KXN2><_currentLevel data=\"2\" /><_totalJewels data=\"99\" /></KXN2>";
    kxtest::WriteFileBytes((saved_ / "TESS.xml").string(), save);

    std::wstring note, current;
    std::vector<std::wstring> rows;
    ASSERT_TRUE(Play({
        {"the main menu's note",
         [](MinGameScript& s) { return InState(s, State::kMainMenu) && NoteShown(s); },
         [&](MinGameScript& s) {
             note = s.toolTipPart3->GetText();
             current = TextOf(s.playerDialogItem1);
             e2etest::ClickAt(e2etest::Centre(*s.toolTipPart5));
         }},
        {"the note closed",
         [](MinGameScript& s) {
             return InState(s, State::kMainMenu) && !s.toolTipBack->IsVisible() && FindButton(&s, ClickId::kMenuPlayers);
         },
         [](MinGameScript& s) { ClickButton(s, ClickId::kMenuPlayers); }},
        {"the player list",
         [](MinGameScript& s) { return InState(s, State::kPlayerList) && FindButton(&s, ClickId::kNewPlayer); },
         [&](MinGameScript& s) {
             for (const auto& row : s.playerSlots)
                 if (row && !row->GetText().empty()) rows.push_back(MinGameScript::StripNameMarkup(row->GetText()));
         }},
    })) << c.what;
    for (const std::wstring& told : c.toldOf)
        EXPECT_NE(note.find(told), std::wstring::npos) << c.what << ": " << ts::ToNarrow(note);
    EXPECT_EQ(rows, c.kept) << c.what;
    EXPECT_EQ(current, c.current) << c.what;
    // The list is written as kept, so the note is told once.
    const std::string list = e2etest::ReadWholeFile(saved_ / "Profiles.xml");
    EXPECT_NE(list.find("<_playerProfiles data=\"" + std::to_string(c.kept.size()) + "\""), std::string::npos)
        << c.what << ": " << list;
    EXPECT_EQ(e2etest::ReadWholeFile(saved_ / "TESS.xml"), save) << c.what;
}

const std::string kTooLong(213, 'x');

INSTANTIATE_TEST_SUITE_P(
    Lists, PlayerListNamesEndToEndTest,
    ::testing::Values(
        ListCase{"two names of one file", {"TESS", "Tess"}, "Tess",
                 {L"\"Tess\" was left out of the players: it is the same as \"TESS\"."}, {L"TESS"}, L"TESS"},
        // Two names are shown, cut short to stay in the note's panel; the
        // rest as "...".
        ListCase{"names that cannot name a file",
                 {"Ann", "a/b", kTooLong, ".."},
                 kTooLong,
                 {L"No game can be saved as \"a/b\", \"xxxxxxxxxxxx...\", ...: left out of the players."},
                 {L"Ann"},
                 L""}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.index == 0 ? "SameFile" : "Unusable"; });

TEST_F(PlayerNamesEndToEndTest, ANameThatDiffersOnlyInCapitalsIsRefusedWithWhose) {
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), ProfilesOf({"TESS"}));
    std::wstring line;
    size_t listed = 0;
    ASSERT_TRUE(Play(e2etest::Then(ToThePlayerList(),
                                   {
                                       {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
                                        [](MinGameScript&) {
                                            TypeName("tess");
                                            e2etest::PushReturnKey();
                                        }},
                                       {"refused", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
                                        [&](MinGameScript& s) {
                                            line = TextOf(s.playerDialogItem3);
                                            listed = s.profiles.size();
                                        }},
                                   })));
    EXPECT_EQ(line, L"TESS is a player already (capitals do not count).");
    EXPECT_EQ(listed, 1u);
}

TEST_F(PlayerNamesEndToEndTest, ANewPlayerOnAFullDiskIsToldAtOnceAndWrittenOnceThereIsRoom) {
    kxtest::WriteFileBytes((saved_ / "LatestUser.xml").string(),
                           "<KXN2><_playerName data=\"Ann\" /><FullScreen data=\"false\" /></KXN2>");
    kxtest::WriteFileBytes((saved_ / "Profiles.xml").string(), ProfilesOf({"Ann"}));
    std::optional<FullDisk> full;
    std::wstring note;
    int noteBottom = 0, firstRow = -1;
    const auto listOnDisk = [this] { return e2etest::ReadWholeFile(saved_ / "Profiles.xml"); };
    ASSERT_TRUE(Play(e2etest::Then(
        ToThePlayerList(),
        {
            {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
             [&](MinGameScript&) {
                 TypeName("Bo");
                 full.emplace();
                 e2etest::PushReturnKey();
             }},
            {"back in the list, told",
             [](MinGameScript& s) { return InState(s, State::kPlayerList) && NoteShown(s); },
             [&](MinGameScript& s) {
                 note = s.toolTipPart3->GetText();
                 // Clear of the names it is about: the list's rows are drawn
                 // over anything that stands under them.
                 noteBottom = s.toolTipBack->GetPosition().y + s.toolTipBack->GetHeight();
                 firstRow = s.playerSlots[0]->GetPosition().y;
                 EXPECT_EQ(listOnDisk().find("\"Bo\""), std::string::npos) << "the disk took the list after all";
                 full.reset();
             }},
            // Room is back: the held list is written by itself, no input.
            {"written", [&](MinGameScript&) { return listOnDisk().find("data=\"Bo\"") != std::string::npos; },
             [](MinGameScript& s) { e2etest::ClickAt(e2etest::Centre(*s.toolTipPart5)); }},
            {"the note closed by its OK",
             [](MinGameScript& s) { return InState(s, State::kPlayerList) && !s.toolTipBack->IsVisible(); },
             [](MinGameScript&) {}},
        })));
    EXPECT_LE(noteBottom, firstRow) << "the note stands over the player list's names";
    EXPECT_NE(note.find(L"Bo is not saved yet"), std::wstring::npos) << ts::ToNarrow(note);
    EXPECT_EQ(note.find(L"last save"), std::wstring::npos) << "a new player has no last save: " << ts::ToNarrow(note);
}

}  // namespace playernames

#endif  // KX_HAS_SAMPLE_SET
