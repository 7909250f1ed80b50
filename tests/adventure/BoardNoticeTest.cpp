// A note on the jewel board's screens stands on a card in the side panel,
// never over the board's cells nor in the centred tooltip the other screens
// use; it fades after its time and goes with the board's screen.
#include <gtest/gtest.h>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// The board's cells start at x 150.
constexpr int kSidePanelRight = 150;

bool CardShown(const MinGameScript& s) {
    return s.boardNoticeBack && s.boardNoticeText && s.boardNoticeBack->IsVisible() &&
           s.boardNoticeText->IsVisible() && s.boardNoticeBack->GetParent() == s.sceneNode.get();
}

TEST_F(EffectsTest, ABoardScreensNoteStandsInTheSidePanelForItsTimeAndGoesWithTheBoard) {
    script->CreateToolTip();
    struct Case {
        const char* name;
        int state;
        int leaveFor;  // -1: the note stays until its time is up
    } const cases[] = {
        {"the board opening", State::kEnterBoard, -1},
        {"the board in play", State::kBoardPlay, State::kScoreTally},
        {"the board won", State::kBoardCompleteWait, -1},
        {"the sunstone's reveal", State::kRevealSunstone, State::kScoreTally},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.state);
        script->pendingNotice = L"Your game could not be saved.";
        Frame(40);
        Run(500);
        EXPECT_TRUE(script->pendingNotice.empty());
        ASSERT_TRUE(CardShown(*script));
        EXPECT_EQ(script->boardNoticeText->GetText(), L"Your game could not be saved.");
        EXPECT_FALSE(script->toolTipBack->Item::IsVisible()) << "not the centred tooltip";
        for (Item* part : {static_cast<Item*>(script->boardNoticeBack.get()),
                           static_cast<Item*>(script->boardNoticeText.get())}) {
            const ts::Rect r = part->GetScreenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, kSidePanelRight);
        }
        if (c.leaveFor >= 0) {
            Enter(c.leaveFor);
            Frame(40);
            EXPECT_FALSE(CardShown(*script)) << "gone with the board's screen";
            continue;
        }
        Run(MinGameScript::kBoardNoticeMs - 1000);
        EXPECT_TRUE(CardShown(*script));
        Run(1500);
        EXPECT_FALSE(CardShown(*script)) << "faded after its time";
    }
}

}  // namespace
