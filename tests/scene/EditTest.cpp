// Edit fields driven by typed events through the main root item on the
// hand-driven clock, measured with a font of known glyph widths (every
// glyph 10 pixels, "M" 12): focus requests, the key table and its shared
// timeout, the character filter, the limits, caret scrolling and blinking,
// and the caret's place per alignment on a recording display.
#include <gtest/gtest.h>

#include <memory>

#include "SceneTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/Edit.h"
#include "scene/ResFont.h"
#include "scene/SceneEvents.h"
#include "shell/Font.h"

namespace wt = widgettest;

namespace {


// Every pixel figure in these tests rests on these widths. "abcd" measures 40, and "M", the widest
// glyph, is what a width limit of 100 sets aside, so room ends at 100 - 12 = 88.
constexpr int kEditGlyphWidth = 10;
constexpr int kEditWideM = 12;
constexpr int kEditLineHeight = 16;

// A font resource with no atlas whose glyphs are 10 x 16 ("M" 12 x 16).
std::unique_ptr<ResFont> MakeMeasuringFont() {
    // The description carries only an id and a size. The glyph table filled in below is what gives
    // the font its widths.
    ts::FontDesc desc;
    desc.id = L"edit_test_font";
    desc.size = kEditLineHeight;
    auto* font = new ts::Font(desc);
    // The table is indexed from kFirstGlyph, not from character zero, which is why "M" is found at
    // its code minus that offset.
    ts::Rect glyphs[ts::kGlyphCount];
    for (int i = 0; i < ts::kGlyphCount; ++i) glyphs[i] = ts::Rect(0, 0, kEditGlyphWidth, kEditLineHeight);
    glyphs[L'M' - ts::kFirstGlyph] = ts::Rect(0, 0, kEditWideM, kEditLineHeight);
    font->SetGlyphs(glyphs);
    auto resource = std::make_unique<ResFont>();
    // The raw font is passed to the resource here and is not deleted by this function.
    resource->SetOwnedData(font);
    return resource;
}

// Puts one 200 x 20 field and a recorder of posted events under the root item. SetUp never calls
// SetFocus: the request the field posts when it is made is delivered by the Update inside Settle,
// so each test starts with the field focused and the recorder empty.
class EditTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The last key time is shared by all edits and outlives a test, so a time left by an
        // earlier test could hold back the first key of this one.
        Edit::ResetLastKeyTime();
        font = MakeMeasuringFont();
        field = std::make_unique<Edit>();
        field->SetFont(font.get());
        field->SetSize(ts::Point(200, 20));
        root->AddChild(field.get());
        root->AddChild(&recorder);
        Settle();
    }
    void TearDown() override {
        // The recorder is a member and dies with the fixture, after the scene is gone, so it must
        // leave the tree first. The field is destroyed while the root still exists.
        root->RemoveChild(&recorder);
        field.reset();
        SceneTest::TearDown();
    }
    // A frame later: the posted events passed on, the recorder emptied.
    void Settle() {
        // Fifty milliseconds is well past the 20 the key timeout needs, so a key sent after Settle
        // is not held back.
        gFakeNow += 50;
        root->Update();
        recorder.Clear();
    }
    // Sends a key press through the root, as real input would go, and returns whether anything
    // consumed it.
    bool KeyDown(int key) {
        InputEvent e = MakeEvent(kEventKeyDown, 0, 1, 0, key);
        return root->DispatchEvent(e);
    }
    // Sends a character event whose key code sits in the last word and whose character sits in w6.
    // A key of 0 means the character's own code is used; passing both lets a test pair '\r' with
    // two different key codes.
    bool Type(wchar_t c, int key = 0) {
        InputEvent e = MakeEvent(kEventChar, 0, 0, 0, key ? key : int(c));
        e.w6 = int(c);
        return root->DispatchEvent(e);
    }
    std::vector<wt::Posted> Changes() {
        // Notifications are queued, not delivered at once, so the queue must run before the
        // recorder holds them. Clearing afterwards makes each call report only what happened since
        // the last one; events of other kinds are dropped with it.
        root->ProcessEventQueue();
        std::vector<wt::Posted> out = wt::PostedOfKind(recorder, kEventEditChanged);
        recorder.Clear();
        return out;
    }

    // Declared before the field, which is also reset in TearDown, so the font outlives the edit
    // that uses it.
    std::unique_ptr<ResFont> font;
    std::unique_ptr<Edit> field;
    wt::PostedRecorder recorder;
};

}  // namespace

TEST_F(EditTest, ANewFieldAsksForFocusAndTakesIt) {
    // Nothing in the test or the fixture asked for focus by hand, so this holds only if the field
    // posted its own request and the request was passed on.
    EXPECT_TRUE(field->HasFocus());
    EXPECT_TRUE(field->GetAcceptKeys());
    EXPECT_EQ(field->GetAlign(), kAlignAnchor);
    EXPECT_EQ(field->GetName(), L"Edit");
    EXPECT_TRUE(field->IsA(kTypeLabel));
    EXPECT_TRUE(field->IsA(kTypeEdit));
}

TEST_F(EditTest, TypingInsertsAtTheCaretWithOneClickAndOneChange) {
    wt::InstalledSounds sounds;
    field->SetText(L"bc");
    // SetText leaves the caret where the test can't assume it, and the place of insertion matters
    // here: "a" must land in front of "bc", not behind it.
    field->SetCaret(0);
    EXPECT_TRUE(Type(L'a'));
    EXPECT_EQ(field->GetText(), L"abc");
    EXPECT_EQ(field->GetCaret(), 1);
    EXPECT_EQ(sounds.played, (std::vector<std::wstring>{L"sfxKeyClick"}));
    // Exactly one record, so SetText and SetCaret above post no change of their own; only typing
    // does.
    EXPECT_EQ(Changes(), (std::vector<wt::Posted>{{kEventEditChanged, -1, 0, 0}}));
    // White space goes in as one plain space, without a sound.
    EXPECT_TRUE(Type(L'\u2003'));
    // The space went in at caret 1, behind the "a", which moves the caret to 2. The next letter
    // therefore lands between the space and the "b".
    EXPECT_EQ(field->GetText(), L"a bc");
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(Changes().size(), 1u);
    // A letter beyond ASCII is a visible character.
    EXPECT_TRUE(Type(L'\u00e9'));
    EXPECT_EQ(field->GetText(), L"a \u00e9bc");
    EXPECT_EQ(sounds.played.size(), 2u);
    EXPECT_EQ(Changes().size(), 1u);
    // Control characters and Enter are left for others.
    EXPECT_FALSE(Type(L'\t'));
    EXPECT_FALSE(Type(L'\r', 13));
    EXPECT_FALSE(Type(L'\r', 271));
    EXPECT_EQ(field->GetText(), L"a \u00e9bc");
    EXPECT_TRUE(Changes().empty());
}

TEST_F(EditTest, TheKeyTableMovesTheCaretAndDeletes) {
    // The rows below build on each other: each starts from the text and caret the row before left.
    // "abcd" loses "d" to Delete at caret 3, then "c" to Backspace, and ends as "ab". A key that
    // has nothing to move or delete is still consumed but posts no change.
    field->SetText(L"abcd");
    const struct {
        const char* what;
        bool keyDown;
        int key;
        bool consumed;
        const wchar_t* text;
        int caret;
        size_t changes;
    } steps[] = {
        {"End", true, 279, true, L"abcd", 4, 0},
        {"Delete at the end", true, 127, true, L"abcd", 4, 0},
        {"Left", true, 276, true, L"abcd", 3, 0},
        {"Delete", true, 127, true, L"abc", 3, 1},
        {"Right at the end", true, 275, true, L"abc", 3, 0},
        {"Backspace", false, 8, true, L"ab", 2, 1},
        {"Home", true, 278, true, L"ab", 0, 0},
        {"Left at the start", true, 276, true, L"ab", 0, 0},
        {"Backspace at the start", false, 8, true, L"ab", 0, 0},
        {"Right", true, 275, true, L"ab", 1, 0},
        {"an unknown key", true, 65, false, L"ab", 1, 0},
    };
    for (const auto& s : steps) {
        // Steps over the key timeout; without it the second key down of the table would be
        // refused.
        gFakeNow += 50;
        // Backspace is handled as a character event, the other keys as key downs, so the row says
        // which way to send it.
        const bool consumed = s.keyDown ? KeyDown(s.key) : Type(wchar_t(s.key), s.key);
        EXPECT_EQ(consumed, s.consumed) << s.what;
        EXPECT_EQ(field->GetText(), s.text) << s.what;
        EXPECT_EQ(field->GetCaret(), s.caret) << s.what;
        EXPECT_EQ(Changes().size(), s.changes) << s.what;
    }
}

TEST_F(EditTest, AKeyDownWithinTheTimeoutOfTheLastOneIsLeftAlone) {
    field->SetText(L"abc");
    field->SetCaret(3);
    gFakeNow += 100;
    EXPECT_TRUE(KeyDown(276));
    // At 19 milliseconds the key is refused, at 20 it is taken, so the limit itself already counts
    // as enough. The refused key does not restart the wait, or the one sent a millisecond later
    // would fail too.
    gFakeNow += 19;
    EXPECT_FALSE(KeyDown(276));
    EXPECT_EQ(field->GetCaret(), 2);
    gFakeNow += 1;
    EXPECT_TRUE(KeyDown(276));
    EXPECT_EQ(field->GetCaret(), 1);
    // The last key time is shared: another field's key starts it too.
    Edit other;
    other.SetFont(font.get());
    other.SetText(L"xyz");
    other.SetCaret(3);
    gFakeNow += 25;
    InputEvent e = MakeEvent(kEventKeyDown, 0, 1, 0, 276);
    // The second edit is not in the tree, so the event is handed to it directly.
    EXPECT_TRUE(other.HandleEvent(e));
    // The field's own last key is 30 milliseconds old by now, yet the key is refused, because the
    // other edit's key is only 5 old.
    gFakeNow += 5;
    EXPECT_FALSE(KeyDown(276));
    EXPECT_EQ(field->GetCaret(), 1);
    // With a timeout of 0 the same key at the same moment goes through.
    EXPECT_TRUE(field->SetProperty(L"keyDownTimeout", L"0"));
    EXPECT_TRUE(KeyDown(276));
}

TEST_F(EditTest, TheCharacterFilterRefusesWhatItDoesNotAllow) {
    EXPECT_TRUE(field->SetProperty(L"allowedChars", L"0123456789"));
    EXPECT_FALSE(Type(L'a'));
    // An allowed list is exact: a space is refused like any other character that is not on it.
    EXPECT_FALSE(Type(L' '));
    EXPECT_TRUE(Type(L'7'));
    EXPECT_EQ(field->GetText(), L"7");
    // An empty allowed list lifts the restriction instead of refusing everything, so the
    // disallowed list alone decides from here on.
    field->SetAllowedChars(L"");
    EXPECT_TRUE(field->SetProperty(L"disallowedChars", L" "));
    EXPECT_FALSE(Type(L' '));
    EXPECT_TRUE(Type(L'b'));
    EXPECT_EQ(field->GetText(), L"7b");
    // White space passes the filter (typing refuses controls first);
    // other invisible characters do not.
    EXPECT_TRUE(field->IsCharAllowed(L'\t'));
    EXPECT_FALSE(field->IsCharAllowed(L'\u0007'));
    EXPECT_TRUE(field->IsCharAllowed(L'\u00e9'));
    // The space is still on the disallowed list, which wins over the rule that lets white space
    // pass.
    EXPECT_FALSE(field->IsCharAllowed(L' '));
}

TEST_F(EditTest, TheLimitsCutTheTextAndStopTyping) {
    EXPECT_TRUE(field->SetProperty(L"maxChars", L"3"));
    field->SetText(L"abcdef");
    EXPECT_EQ(field->GetText(), L"abc");
    EXPECT_LE(field->GetCaret(), 3);
    field->SetCaret(3);
    // At the limit the key is still consumed, so it does not travel on to other items, but the
    // text stays as it is and no change is posted.
    EXPECT_TRUE(Type(L'd'));
    EXPECT_EQ(field->GetText(), L"abc");
    EXPECT_TRUE(Changes().empty());

    // 100 pixels with a 12-pixel "M": room while narrower than 88.
    field->SetMaxChars(-1);
    EXPECT_TRUE(field->SetProperty(L"maxCharsWidth", L"100"));
    field->SetText(L"abcdefgh");  // 80
    EXPECT_TRUE(field->CanAddChar());
    field->SetText(L"abcdefghi");  // 90
    EXPECT_FALSE(field->CanAddChar());
    field->SetText(L"abcdefghijklmn");  // cut to 100 pixels
    EXPECT_EQ(field->GetText(), L"abcdefghij");
    // The caret was put at 3 and none of the SetText calls since moved it, as each text was long
    // enough to hold it.
    EXPECT_EQ(field->GetCaret(), 3);
}

TEST_F(EditTest, TheCaretScrollsTheTextByWholeCharacters) {
    // Five 10-pixel glyphs fit into this width, so the ten characters below must scroll.
    field->SetSize(ts::Point(50, 20));
    field->SetText(L"abcdefghij");  // 100 pixels
    field->SetCaret(10);
    // The caret at 100 must lie within w(k) .. w(k) + 50.
    EXPECT_EQ(field->GetAnchorIndex(), 5);
    field->SetCaret(7);
    // The anchor moves only when it has to. Caret 7 lies at 70, inside the visible 50 to 100, so
    // it stays at 5; caret 3 at 30 lies left of that and pulls the anchor down to 3.
    EXPECT_EQ(field->GetAnchorIndex(), 5);
    field->SetCaret(3);
    EXPECT_EQ(field->GetAnchorIndex(), 3);
    field->SetCaret(0);
    EXPECT_EQ(field->GetAnchorIndex(), 0);
}

TEST_F(EditTest, ANegativeWidthStillEndsTheScroll) {
    // With a negative width no anchor can bring the caret into view, so a search that waits for a
    // fit would not end. It has to stop at the caret, or at the end of the text.
    EXPECT_TRUE(field->SetProperty(L"size", L"-50,20"));
    field->SetText(L"hello");
    field->SetCaret(5);
    EXPECT_EQ(field->GetAnchorIndex(), 5);
    field->SetCaret(2);
    EXPECT_EQ(field->GetAnchorIndex(), 2);
    // Far beyond the text: bounded by the text's end.
    field->SetCaret(2000000000);
    EXPECT_EQ(field->GetAnchorIndex(), 5);
}

TEST_F(EditTest, WithoutAFontEveryMeasureIsZero) {
    Edit bare;
    bare.SetSize(ts::Point(50, 20));
    bare.SetText(L"abcdefghijkl");
    bare.SetCaret(12);
    EXPECT_EQ(bare.GetAnchorIndex(), 0);
    EXPECT_EQ(bare.MeasurePrefix(12), 0);
    // Every text measures 0 without a font, so even a limit of 5 pixels leaves room.
    bare.SetMaxCharsWidth(5);
    EXPECT_TRUE(bare.CanAddChar());
}

TEST_F(EditTest, TheCaretBlinksOnlyWithFocus) {
    // A fixed start far from the fixture's time, so that the first Update begins a fresh blink
    // period with the caret shown.
    gFakeNow = 10000;
    field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    // Exactly 500 milliseconds is not yet enough to switch the caret; 501 is.
    gFakeNow += 500;
    field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    gFakeNow += 1;
    field->Update();
    EXPECT_FALSE(field->IsCaretShown());
    gFakeNow += 501;
    field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    // Disabling hides it and keeps it hidden.
    field->SetCaretEnabled(false);
    EXPECT_FALSE(field->IsCaretShown());
    gFakeNow += 501;
    field->Update();
    EXPECT_FALSE(field->IsCaretShown());
    field->SetCaretEnabled(true);
    gFakeNow += 501;
    field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    field->SetFocus(false);
    // Losing focus stops key input at once, while the caret is checked only after the next Update.
    EXPECT_FALSE(field->GetAcceptKeys());
    field->Update();
    EXPECT_FALSE(field->IsCaretShown());
}

TEST_F(EditTest, TheCaretIsDrawnPerAlignment) {
    field->SetText(L"abcd");
    field->SetColor(ts::Color(10, 20, 30, 255));
    field->SetAlpha(200);
    field->SetPosition(ts::Point(7, 9));
    // Shows the caret directly, so that drawing does not depend on the blink clock.
    field->SetCaretShown(true);
    // x is the expected left edge in a field 200 wide. Alignment 1 gives the width before the
    // caret (2 x 10), alignment 2 adds half of that width to the middle (100 + 40 / 2), alignment
    // 3 gives the last pixel column, alignment 4 subtracts the width before the anchor (30 - 10),
    // and 7 gives 0.
    const struct {
        int align, anchor, caret, x;
    } cases[] = {
        {1, 0, 2, 20}, {2, 0, 4, 100 + 20}, {2, 0, 1, 100 + 5}, {3, 0, 0, 199}, {3, 0, 4, 199},
        {4, 1, 3, 30 - 10}, {4, 0, 0, 0}, {7, 0, 3, 0},
    };
    for (const auto& c : cases) {
        field->SetAlign(c.align, c.anchor);
        field->SetCaret(c.caret);
        // SetCaret may scroll the anchor, so the case's own anchor is set again before drawing.
        field->SetAlign(c.align, c.anchor);
        wt::RecordingDisplay display;
        root->DrawRoot(&display);
        const std::vector<wt::DrawOp> fills = display.Only("fill");
        // The caret is the only thing drawn as a fill, so one fill means one caret.
        ASSERT_EQ(fills.size(), 1u) << c.align;
        EXPECT_EQ(fills[0].rect, ts::Rect(c.x, 0, 1, kEditLineHeight)) << c.align << " caret " << c.caret;
        // The color comes from the text color, its alpha from the item's alpha.
        EXPECT_EQ(fills[0].color, ts::Color(10, 20, 30, 200));
        // The field's position arrives as a translation, which is why the rectangles above are in
        // the field's own coordinates.
        EXPECT_EQ(fills[0].tx, 7);
        EXPECT_EQ(fills[0].ty, 9);
    }
    // An empty text still has a caret one line high.
    field->SetAlign(1, 0);
    field->SetText(L"");
    wt::RecordingDisplay display;
    root->DrawRoot(&display);
    ASSERT_EQ(display.Only("fill").size(), 1u);
    EXPECT_EQ(display.Only("fill")[0].rect, ts::Rect(0, 0, 1, kEditLineHeight));
}

TEST_F(EditTest, AClickMovesFocusToEveryFieldOfThatClickId) {
    field->SetClickID(5);
    Edit second;
    second.SetClickID(5);
    Edit third;
    third.SetClickID(6);
    second.SetSize(ts::Point(100, 20));
    second.SetPosition(ts::Point(0, 100));
    third.SetSize(ts::Point(100, 20));
    third.SetPosition(ts::Point(0, 200));
    root->AddChild(&second);
    root->AddChild(&third);
    // Delivers the focus requests of the two new fields before the test makes its own.
    Settle();
    // The constructors asked with -1: nobody has an id of -1 now.
    third.SetFocus(true);
    Settle();
    EXPECT_FALSE(field->HasFocus());
    EXPECT_FALSE(second.HasFocus());
    EXPECT_TRUE(third.HasFocus());
    // The point lies in the second field, which covers y 100 to 119. The first field gains focus
    // without being hit, because it shares click id 5.
    InputEvent release = Release(1, 10, 110);
    root->DispatchEvent(release);
    Settle();
    EXPECT_TRUE(field->HasFocus());
    EXPECT_TRUE(second.HasFocus());
    EXPECT_FALSE(third.HasFocus());
    EXPECT_FALSE(third.GetAcceptKeys());
    // Keys reach only the focused fields.
    gFakeNow += 50;
    Type(L'q');
    EXPECT_EQ(third.GetText(), L"");
    // Both fields are locals and the root outlives them, so they leave the tree before they are
    // destroyed.
    root->RemoveChild(&third);
    root->RemoveChild(&second);
}

TEST_F(EditTest, ADisabledFieldTakesNothing) {
    field->SetEnabled(false);
    InputEvent e = MakeEvent(kEventChar, 0, 0, 0, 'a');
    e.w6 = 'a';
    // The event goes straight to the field, so the refusal is its own and not that of the
    // dispatch.
    EXPECT_FALSE(field->HandleEvent(e));
    EXPECT_EQ(field->GetText(), L"");
}

TEST_F(EditTest, ACloneKeepsTheFieldsSettings) {
    field->SetMaxChars(4);
    field->SetAllowedChars(L"xyz");
    field->SetText(L"xy");
    // The caller owns the clone. It points to the same font resource as the original rather than
    // to a copy.
    std::unique_ptr<Item> copy(field->Clone(0));
    ASSERT_TRUE(copy->IsA(kTypeEdit));
    auto* edit = static_cast<Edit*>(copy.get());
    EXPECT_EQ(edit->GetMaxChars(), 4);
    EXPECT_EQ(edit->GetAllowedChars(), L"xyz");
    EXPECT_EQ(edit->GetText(), L"xy");
    EXPECT_EQ(edit->GetFont(), font.get());
}
