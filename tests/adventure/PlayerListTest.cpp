// The main menu's player rows and arrows at different list sizes and
// scroll offsets.
#include <gtest/gtest.h>

#include "adventure/content/MyButton.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

using adventuretest::AdventureTest;

// Fills the script's profile list with numbered players, puts an offset in playerListTop, calls
// RefreshPlayerList and compares what it left in the text rows, the arrows and the offset. The
// fixture supplies the five row blocks and two arrows that the refresh writes to, so SetUp must
// run before it. SetProfiles replaces the whole list each time, which lets one test go through
// many list sizes on the same script.
class PlayerList : public AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        for (auto& row : script->playerSlots) row = std::make_unique<TextBlock>();
        script->playerListArrowUp = std::make_unique<MyButton>();
        script->playerListArrowDown = std::make_unique<MyButton>();
    }
    void SetProfiles(int n) {
        script->profiles.clear();
        for (int i = 1; i <= n; ++i) {
            auto profile = std::make_unique<PlayerProfile>();
            profile->name = L"P" + std::to_wstring(i);
            script->profiles.push_back(std::move(profile));
        }
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        for (const auto& row : script->playerSlots) rows.push_back(row->GetText());
        return rows;
    }
};

// The click number follows the row on screen, not the player: with 7 players at offset 2 the first
// row is {click=2072}P3{/click}.
std::wstring Row(int row, const wchar_t* name) {
    return L"{click=" + std::to_wstring(2072 + row) + L"}" + name + L"{/click}";
}

TEST_F(PlayerList, RowsAndArrowsFollowTheOffset) {
    struct {
        int profiles, offset;
        std::vector<std::wstring> rows;
        bool up, down;
        // Lists of 3 or 5 players fit the five rows, so offsets 2 and 3 fall back to 0; with 7
        // players the offset is kept.
        int offsetAfter;
    } cases[] = {
        {3, 0, {Row(0, L"P1"), Row(1, L"P2"), Row(2, L"P3"), L"", L""}, false, false, 0},
        {3, 2, {Row(0, L"P1"), Row(1, L"P2"), Row(2, L"P3"), L"", L""}, false, false, 0},
        {7, 0, {Row(0, L"P1"), Row(1, L"P2"), Row(2, L"P3"), Row(3, L"P4"), Row(4, L"P5")}, false, true, 0},
        {7, 2, {Row(0, L"P3"), Row(1, L"P4"), Row(2, L"P5"), Row(3, L"P6"), Row(4, L"P7")}, true, false, 2},
        {7, 1, {Row(0, L"P2"), Row(1, L"P3"), Row(2, L"P4"), Row(3, L"P5"), Row(4, L"P6")}, true, true, 1},
        {5, 3, {Row(0, L"P1"), Row(1, L"P2"), Row(2, L"P3"), Row(3, L"P4"), Row(4, L"P5")}, false, false, 0},
        {0, 0, {L"", L"", L"", L"", L""}, false, false, 0},
        // An offset past n - 5 (a caller's fault) shows empty rows, never reads past the list.
        {7, 4, {Row(0, L"P5"), Row(1, L"P6"), Row(2, L"P7"), L"", L""}, true, false, 4},
        {7, 40, {L"", L"", L"", L"", L""}, true, false, 40},
    };
    for (const auto& c : cases) {
        SetProfiles(c.profiles);
        script->playerListTop = c.offset;
        // Both arrows start visible, so a hidden one must have been hidden by this refresh.
        script->playerListArrowUp->SetVisible(true);
        script->playerListArrowDown->SetVisible(true);
        script->RefreshPlayerList();
        EXPECT_EQ(Rows(), c.rows) << c.profiles << " at " << c.offset;
        EXPECT_EQ(script->playerListArrowUp->IsVisible(), c.up) << c.profiles << " at " << c.offset;
        EXPECT_EQ(script->playerListArrowDown->IsVisible(), c.down) << c.profiles << " at " << c.offset;
        EXPECT_EQ(script->playerListTop, c.offsetAfter);
    }
}

TEST_F(PlayerList, ShownArrowsAreEnabled) {
    SetProfiles(7);
    // Offset 1 of 7 has a player above and one below (1 + 5 < 7), so both arrows are shown.
    script->playerListTop = 1;
    script->playerListArrowUp->SetEnabled(false);
    script->playerListArrowDown->SetEnabled(false);
    script->RefreshPlayerList();
    EXPECT_TRUE(script->playerListArrowUp->IsEnabled());
    EXPECT_TRUE(script->playerListArrowDown->IsEnabled());
}

}  // namespace
