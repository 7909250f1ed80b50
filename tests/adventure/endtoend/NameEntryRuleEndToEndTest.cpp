// A newcomer types a name with spaces in it on the real loop: each space is
// refused with the entry's rule shown on its message line for a moment
// (neither dropped without a word nor taken as a press of the OK button),
// and the note goes once its moment is over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "adventure/flow/NameEntryMessage.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushKey;
using e2etest::PushText;

class NameEntryRuleEndToEndTest : public e2etest::GameFolderTest {};

std::wstring TextOf(Item* item) {
    auto* block = dynamic_cast<TextBlock*>(item);
    return block ? block->GetText() : std::wstring();
}

// Typed as a keyboard types it: a space is a key press and its character.
void TypeAsKeys(const std::string& text) {
    for (char c : text) {
        if (c == ' ') PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
        PushText(std::string(1, c).c_str());
    }
}

TEST_F(NameEntryRuleEndToEndTest, ASpaceTypedShowsTheRuleForAMomentAndPressesNothing) {
    auto* game = new e2etest::GuardedGame(1500);
    std::wstring lineAfterSpaces, noteAfterSpaces, ruleLine;
    bool noteShown = false, noteStillShownEarly = false, noteShownLater = true;
    int framesSinceTyping = 0;
    e2etest::StepRunner run({
        {"main menu", [](MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kPlay); },
         [](MinGameScript& s) { e2etest::ClickButton(s, ClickId::kPlay); }},
        {"name entry", [](MinGameScript& s) { return InState(s, State::kNameEntry); },
         // Two spaces: a second Space once pressed the OK button that the
         // first had put the focus on.
         [](MinGameScript&) { TypeAsKeys("Ro  bin 7"); }},
        {"typed",
         [](MinGameScript& s) { return TextOf(s.playerDialogItem2.get()).size() == std::string("Robin7|").size(); },
         [&](MinGameScript& s) {
             lineAfterSpaces = TextOf(s.playerDialogItem2.get());
             noteShown = s.playerDialogItem3 && s.playerDialogItem3->IsVisible();
             noteAfterSpaces = TextOf(s.playerDialogItem3.get());
             ruleLine = TextOf(s.FindItem(L"name_entry_accepted"));
             framesSinceTyping = 0;
         }},
        // The runner's settling frames come on top of these: about 1.3 s,
        // then about 3.7 s after the last space.
        {"a moment later", [&](MinGameScript&) { return ++framesSinceTyping > 30; },
         [&](MinGameScript& s) { noteStillShownEarly = s.playerDialogItem3 && s.playerDialogItem3->IsVisible(); }},
        {"the moment over",
         [&](MinGameScript&) { return ++framesSinceTyping > 30 + kNameEntryRuleNoteMs * 30 / 1000; },
         [&](MinGameScript& s) {
             noteShownLater = s.playerDialogItem3 && s.playerDialogItem3->IsVisible();
             e2etest::PushReturnKey();
         }},
        {"the name taken", [](MinGameScript& s) { return s.GetState() != State::kNameEntry; },
         [](MinGameScript&) { ts::ApplicationWin32::GetInstance()->PostQuit(); }},
    });
    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    EXPECT_EQ(lineAfterSpaces, L"Robin7|");
    ASSERT_FALSE(ruleLine.empty()) << "the name entry shows what a name takes";
    EXPECT_TRUE(noteShown) << "a refused space is told";
    EXPECT_EQ(noteAfterSpaces, ruleLine);
    EXPECT_TRUE(noteStillShownEarly) << "the note stands long enough to be read";
    EXPECT_FALSE(noteShownLater) << "the note goes after its moment";
    const std::string profiles = e2etest::ReadWholeFile(saved_ / "Profiles.xml");
    EXPECT_NE(profiles.find("data=\"Robin7\""), std::string::npos) << profiles;
}

}  // namespace

#endif
