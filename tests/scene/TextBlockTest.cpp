// Text blocks and clickable labels: wrapping on its edge cases and at width
// 0, wrapping only when the text is set, vertical alignment, one colour
// stack over all lines, clicks on spans, and the toggle behaviour and state
// colours of a clickable label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "WidgetTestSupport.h"
#include "scene/ClickableLabel.h"
#include "scene/TextBlock.h"

namespace {

using widgettest::Motion;
using widgettest::Posted;
using widgettest::Press;
using widgettest::Up;
using Lines = std::vector<std::wstring>;

// Glyph widths: "A" 7, "B" 5, " " 3, "-" and the rest 6.
TEST(WrapLines, TheEdgeCases) {
    auto font = texttest::MakeTestFont();
    // "AB BA" is 7 + 5 + 3 + 5 + 7 = 27 wide, and a line has to be narrower than the block, so it
    // breaks at 27 and fits at 28. "AAA-" is also 27: it keeps its hyphen at 28, while at 25 only
    // "AAA" with 21 fits.
    const struct {
        const char* what;
        const wchar_t* text;
        int width;
        Lines lines;
    } cases[] = {
        {"fits on one line", L"AB BA", 100, {L"AB BA"}},
        {"breaks at the blank, which is dropped", L"AB BA", 20, {L"AB", L"BA"}},
        {"two line breaks: one blank line", L"AB\n\nBA", 100, {L"AB", L" ", L"BA"}},
        {"three line breaks: two blank lines", L"AB\n\n\nBA", 100, {L"AB", L" ", L" ", L"BA"}},
        {"one line break", L"AB\nBA", 100, {L"AB", L"BA"}},
        {"breaks at the start and end are dropped", L"\nAB\n", 100, {L"AB"}},
        {"blanks around the breaks", L"AB \n\n BA", 100, {L"AB", L" ", L"BA"}},
        {"a hyphen that fits stays", L"AAA-BBB", 28, {L"AAA-", L"BBB"}},
        {"a hyphen at the break is dropped", L"AAA-BBB", 25, {L"AAA", L"BBB"}},
        {"a run of blanks at the break is trimmed", L"AB  BA", 20, {L"AB", L"BA"}},
        {"a word wider than the block: a line of its own", L"AB AAAAAAAA B", 30, {L"AB", L"AAAAAAAA", L"B"}},
        {"a wide first word leaves no empty line", L"AAAAAAAA B", 30, {L"AAAAAAAA", L"B"}},
        {"width 0: every word on its own line", L"AB A-B", 0, {L"AB", L"A", L"B"}},
        {"the width limit is strict", L"AB BA", 27, {L"AB", L"BA"}},
        {"one more pixel and it fits", L"AB BA", 28, {L"AB BA"}},
        {"markup takes no width", L"{c=FF0000FF}AB{/c} BA", 28, {L"{c=FF0000FF}AB{/c} BA"}},
        {"nothing", L"", 100, {}},
        {"only blanks", L"   ", 100, {}},
    };
    for (const auto& c : cases) {
        Lines lines;
        WrapLines(c.text, lines, c.width, 0, font.get());
        EXPECT_EQ(lines, c.lines) << c.what;
    }
    // Spacing counts in the widths: "AB BA" with spacing 1 is 32 wide.
    Lines spaced;
    // Width 30 lies between the two results: 27 without spacing would fit, 32 with it does not.
    WrapLines(L"AB BA", spaced, 30, 1, font.get());
    EXPECT_EQ(spaced, (Lines{L"AB", L"BA"}));
}

// Puts a 200 by 100 block at (100, 100) under the root. Input events use the root's coordinates,
// so (103, 105) is the point (3, 5) inside the block.
class TextBlockTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        font = texttest::MakeTestFont();
        block = std::make_unique<TextBlock>();
        block->SetPosition(ts::Point(100, 100));
        block->SetSize(ts::Point(200, 100));
        block->SetFont(font.get());
        root->AddChild(block.get());
    }
    void TearDown() override {
        // The block belongs to the fixture and not to the root, so it has to leave the tree before
        // it is destroyed. The font is released later, with the fixture.
        root->RemoveChild(block.get());
        block.reset();
        WidgetTest::TearDown();
    }
    void Draw() {
        // Clears the earlier output, so the lists hold just this drawing.
        display.Clear();
        DrawContext context;
        context.display = &display;
        block->Draw(context);
    }

    std::unique_ptr<ResFont> font;
    std::unique_ptr<TextBlock> block;
    texttest::RecordingDisplay display;
};

TEST_F(TextBlockTest, TheTextIsWrappedOnlyWhenItIsSet) {
    block->SetText(L"AB{n}{n}BA");
    EXPECT_EQ(block->GetLines(), (Lines{L"AB", L" ", L"BA"}));
    // The text is kept as given, with its markup; only the lines are split.
    EXPECT_EQ(block->GetText(), L"AB{n}{n}BA");

    // Set before the size or the font: not wrapped, not drawn, until set
    // again.
    TextBlock late;
    EXPECT_TRUE(late.SetProperty(L"text", L"AB BA"));
    late.SetSize(ts::Point(20, 50));
    late.SetFont(font.get());
    EXPECT_EQ(late.GetLineCount(), 0);
    DrawContext context;
    context.display = &display;
    late.Draw(context);
    EXPECT_TRUE(display.lists.empty());
    // Setting the same text again still wraps it, now with the size and the font in place.
    late.SetText(late.GetText());
    EXPECT_EQ(late.GetLines(), (Lines{L"AB", L"BA"}));
    // A later size does not wrap again.
    late.SetSize(ts::Point(200, 50));
    EXPECT_EQ(late.GetLineCount(), 2);
    // Without a font the text is kept, with no lines.
    late.SetFont(nullptr);
    late.SetText(L"A B");
    EXPECT_EQ(late.GetText(), L"A B");
    EXPECT_EQ(late.GetLineCount(), 0);
    // Starts with non-zero values, so the zeros below show that measuring wrote the result even
    // with no lines.
    ts::Rect measured(1, 1, 1, 1);
    late.MeasureLines(&measured);
    EXPECT_EQ(measured, ts::Rect(0, 0, 0, 0));
}

TEST_F(TextBlockTest, LineHeightMeasuringAndVerticalAlignment) {
    block->SetSize(ts::Point(20, 20));
    // The closest pair is "BA B": 12 + 3 + 5 = 20 is not below 20, so it breaks too.
    block->SetText(L"AB A BA B AA");  // five lines at width 20
    ASSERT_EQ(block->GetLineCount(), 5);
    EXPECT_EQ(block->GetLineHeight(), 10);
    ts::Rect measured;
    block->MeasureLines(&measured);
    // The widest line is "AA" with 14, and five lines of 10 make 50.
    EXPECT_EQ(measured, ts::Rect(0, 0, 14, 50));
    // Offsets come from the block's height of 20 less the height of all lines. A line skip
    // replaces the font's line height and 0 keeps it: a skip of 3 makes the text 15 high, so
    // alignment 3 gives 20 - 15 = 5, and a skip of 4 fills the block exactly.
    const struct {
        int valign, lineSkip, offset;
    } cases[] = {
        {1, 0, 0}, {2, 0, (20 - 50) / 2}, {3, 0, -30}, {0, 0, 0}, {2, 4, 0}, {3, 3, 5},
    };
    for (const auto& c : cases) {
        block->SetVAlign(c.valign);
        block->SetLineSkip(c.lineSkip);
        EXPECT_EQ(block->GetVerticalOffset(), c.offset) << c.valign << " " << c.lineSkip;
    }
    // The first line's y in the drawn vertices.
    block->SetVAlign(2);
    block->SetLineSkip(0);
    Draw();
    ASSERT_EQ(display.lists.size(), 1u);
    // Vertices are relative to the block, so text taller than the block starts above its top edge
    // at -15.
    EXPECT_FLOAT_EQ(display.lists[0].vertices[0].y, -15.0f);
}

TEST_F(TextBlockTest, AllLinesInOneListWithOneColourStackAcrossThem) {
    // At width 14 a line holds one two-letter word, so the colour opened in the first line is
    // closed in the second.
    block->SetSize(ts::Point(14, 100));
    block->SetColor(ts::Color(0, 0, 255, 255));
    EXPECT_EQ(block->GetColor(), block->GetStyle().GetColor());  // the block's colour is not the style's
    block->SetIndent(4);
    block->SetText(L"{c=FF0000FF}AB BA{/c} AB");
    ASSERT_EQ(block->GetLines(), (Lines{L"{c=FF0000FF}AB", L"BA{/c}", L"AB"}));
    Draw();
    ASSERT_EQ(display.lists.size(), 1u);  // no outline atlas: one list
    const auto& v = display.lists[0].vertices;
    // Six glyphs of two triangles each: 36 vertices, counted in the list as 12 triangles.
    ASSERT_EQ(v.size(), 6u * 6);
    EXPECT_EQ(display.lists[0].count, 12);
    EXPECT_EQ(display.lists[0].surface, FontAtlas(font.get()));
    // Vertex colours have alpha in the top byte, while the markup writes it last, so {c=FF0000FF}
    // becomes 0xFFFF0000. The last word, after the closing tag, is back to the block's blue.
    const uint32_t expected[] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
    for (int glyph = 0; glyph < 6; ++glyph) EXPECT_EQ(v[glyph * 6].color, expected[glyph]) << glyph;
    // Lines 10 apart; all but the first start at the indent.
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    // Vertex 12 starts the third glyph, the first of line two; vertex 24 starts line three.
    EXPECT_FLOAT_EQ(v[12].x, 4.0f);
    EXPECT_FLOAT_EQ(v[12].y, 10.0f);
    EXPECT_FLOAT_EQ(v[24].y, 20.0f);
    EXPECT_EQ(display.modulation, ts::Color(0, 0, 255, 255));

    // With an outline atlas: two lists, outlines first.
    auto outlined = texttest::MakeTestFont(true);
    block->SetFont(outlined.get());
    block->SetText(L"AB BA AB BA AB BA AB BA AB BA");
    EXPECT_EQ(block->GetLineCount(), 10);
    Draw();
    ASSERT_EQ(display.lists.size(), 2u);
    EXPECT_EQ(display.lists[0].surface, FontOutlineAtlas(outlined.get()));
    EXPECT_EQ(display.lists[1].surface, FontAtlas(outlined.get()));
    // Ten lines of two glyphs, two triangles each.
    EXPECT_EQ(display.lists[1].count, 10 * 2 * 2);
    // The outlined font dies at the end of this test, before the block does, so the block gets the
    // fixture's font back.
    block->SetFont(font.get());
}

TEST_F(TextBlockTest, ChildrenAreDrawnFirstAndAFontlessBlockDrawsOnlyThem) {
    Trace trace;
    TraceItem child(L"child", &trace);
    block->AddChild(&child);
    block->SetText(L"AB");
    Draw();
    EXPECT_EQ(trace, (Trace{L"child:draw"}));
    EXPECT_EQ(display.lists.size(), 1u);
    block->SetFont(nullptr);
    trace.clear();
    Draw();
    EXPECT_EQ(trace, (Trace{L"child:draw"}));
    EXPECT_TRUE(display.lists.empty());
    // The child is on the stack and has to leave the block before it goes out of scope.
    block->RemoveChild(&child);
}

TEST_F(TextBlockTest, APressAndAReleaseOnTheSameSpanPostItsId) {
    // Spans at x 100..111 (5) and 115..126 (6) of the first line.
    block->SetText(L"{click=5}AB{/click} {click=6}BA{/click}");
    std::vector<int> kinds;
    auto* handler = new TraceHandler(&kinds);
    block->AddHandler(handler);
    // The cases run in order on one block, and the pressed id lasts beyond the release: it stays 5
    // until a press outside every span resets it to -1, which the last case still sees. A release
    // posts only when it hits the span that was pressed.
    const struct {
        const char* what;
        std::vector<InputEvent> events;
        std::vector<Posted> posted;
        std::vector<int> handlerKinds;  // what reached the handlers
        int pressed;
    } cases[] = {
        {"press and release on span 5", {Press(103, 105), Up(104, 106)}, {{24, 5, 0, 0}}, {}, 5},
        {"press on 5, release on 6", {Press(103, 105), Up(117, 105)}, {}, {}, 5},
        {"release outside every span", {Press(103, 105), Up(150, 105)}, {}, {7}, 5},
        {"press outside every span", {Press(150, 105), Up(103, 105)}, {}, {6}, -1},
        {"outside the block", {Press(400, 105)}, {}, {6}, -1},
        {"other kinds go to the handlers", {Motion(103, 105)}, {}, {5}, -1},
    };
    for (const auto& c : cases) {
        kinds.clear();
        EXPECT_EQ(Run(c.events), c.posted) << c.what;
        EXPECT_EQ(kinds, c.handlerKinds) << c.what;
        EXPECT_EQ(block->GetPressedClickID(), c.pressed) << c.what;
    }
    // A span running over two lines is one span.
    block->SetSize(ts::Point(14, 100));
    block->SetText(L"{click=9}AB BA{/click}");
    int id = -1;
    // The point is relative to the block: y = 15 lies on the second line, y = 25 below both.
    EXPECT_TRUE(block->HitTestClick(ts::Point(3, 15), &id));
    EXPECT_EQ(id, 9);
    EXPECT_FALSE(block->HitTestClick(ts::Point(3, 25), &id));
}

TEST_F(TextBlockTest, Attributes) {
    TextBlock b;
    EXPECT_EQ(b.GetName(), L"TextBlock");
    EXPECT_TRUE(b.SetProperty(L"align", L"3"));
    EXPECT_EQ(b.GetAlign(), 3);
    EXPECT_TRUE(b.SetProperty(L"valign", L"2"));
    EXPECT_EQ(b.GetVAlign(), 2);
    EXPECT_TRUE(b.SetProperty(L"lineSkip", L"14"));
    // The line skip serves as line height even though no font is set.
    EXPECT_EQ(b.GetLineHeight(), 14);
    EXPECT_TRUE(b.SetProperty(L"spacing", L"2"));
    EXPECT_EQ(b.GetSpacing(), 2);
    EXPECT_TRUE(b.SetProperty(L"outlinecolor", L"102030"));
    // Six hex digits leave out the alpha, which becomes opaque.
    EXPECT_EQ(b.GetOutlineColor(), ts::Color(0x10, 0x20, 0x30, 0xFF));
    EXPECT_TRUE(b.SetProperty(L"shadowColor", L"1,2,3"));
    EXPECT_TRUE(b.SetProperty(L"shadowOffset", L"2,2"));
    EXPECT_TRUE(b.SetProperty(L"clickStateColor2", L"1,2,3,4"));
    EXPECT_EQ(b.GetStyle().GetClickStateColor(2), ts::Color(1, 2, 3, 4));
    // A suffix that is not a digit is still accepted as a known attribute.
    EXPECT_TRUE(b.SetProperty(L"clickStateColorZ", L"1,2,3,4"));
    EXPECT_TRUE(b.SetProperty(L"alpha", L"50"));
    EXPECT_EQ(b.GetAlpha(), 50);
    EXPECT_FALSE(b.SetProperty(L"nothing", L"1"));
    // "clickID": the flag, and the id only when the flag changes.
    EXPECT_TRUE(b.SetProperty(L"clickID", L"12"));
    EXPECT_TRUE(b.IsClickable());
    EXPECT_EQ(b.GetStyle().GetClickID(), 12);
    // The flag is already on, so the new id is not taken.
    b.SetProperty(L"clickID", L"13");
    EXPECT_EQ(b.GetStyle().GetClickID(), 12);
    b.SetProperty(L"clickID", L"0");
    EXPECT_FALSE(b.IsClickable());
}

// Records the red part of each colour set on the label. The test gives state i the red value i, so
// the log reads as the sequence of states.
class ColorLog : public ClickableLabel {
public:
    void SetColor(const ts::Color& color) override {
        log.push_back(color.r);
        ClickableLabel::SetColor(color);
    }
    std::vector<int> log;
};

TEST_F(TextBlockTest, AClickableLabelTogglesAndFollowsItsStateColours) {
    ColorLog label;
    for (int i = 0; i < 5; ++i) label.SetClickStateColor(i, ts::Color(uint8_t(i), 0, 0, 255));
    label.SetPosition(ts::Point(300, 300));
    label.SetSize(ts::Point(40, 12));
    label.SetClickID(21);
    root->AddChild(&label);
    EXPECT_TRUE(label.GetIsOnIgnoresTrans());
    // Over it, press, release: rolled over 2, pressed 3, then the click:
    // selected while pressed 3, unpressed yet rolled over 2, and the
    // selected colour 4 only once the roll-over is off too.
    EXPECT_EQ(Run({Motion(310, 305), Press(310, 305), Up(310, 305)}),
              (std::vector<Posted>{{39, 21, 1, 0}, {24, 21, 1, 0}}));
    EXPECT_EQ(label.log, (std::vector<int>{2, 3, 3, 2, 4}));
    EXPECT_TRUE(label.IsSelected());
    EXPECT_FALSE(label.IsPressed());
    EXPECT_FALSE(label.IsRolledOver());
    // Again: unselected, and a double click posts 25.
    root->SetDoubleClickEnabled(true);
    // A second's pause keeps the next press from pairing with the click before it.
    gFakeNow += 1000;
    EXPECT_EQ(Run({Press(310, 305), Up(310, 305), Press(310, 305), Up(310, 305)}),
              (std::vector<Posted>{{39, 21, 0, 0}, {24, 21, 1, 0}, {39, 21, 1, 0}, {25, 21, 1, 0}}));
    label.SetEnabled(false);
    // State 1 is the colour of a disabled label.
    EXPECT_EQ(label.log.back(), 1);
    EXPECT_TRUE(sounds.played.empty());
    root->RemoveChild(&label);
}

TEST_F(TextBlockTest, ClickableLabelStateColourAttributes) {
    // A value starting with # is looked up by name in the manager's strings.
    manager->SetString(L"pressedColor", L"9,8,7,6");
    ClickableLabel label;
    EXPECT_EQ(label.GetName(), L"ClickableLabel");
    EXPECT_TRUE(label.SetProperty(L"clickStateColor0", L"10,20,30"));
    EXPECT_EQ(label.GetClickStateColor(0), ts::Color(10, 20, 30, 255));
    EXPECT_TRUE(label.SetProperty(L"clickStateColor3", L"#pressedColor"));
    EXPECT_EQ(label.GetClickStateColor(3), ts::Color(9, 8, 7, 6));
    // Another character after the prefix: accepted, nothing set.
    EXPECT_TRUE(label.SetProperty(L"clickStateColor5", L"1,1,1"));
    EXPECT_TRUE(label.SetProperty(L"clickStateColorA", L"1,1,1"));
    for (int i = 0; i < 5; ++i) EXPECT_NE(label.GetClickStateColor(i), ts::Color(1, 1, 1, 255)) << i;
    // An index past the five states answers opaque black.
    EXPECT_EQ(label.GetClickStateColor(7), ts::Color(0, 0, 0, 255));
    // The rest goes to the label.
    EXPECT_TRUE(label.SetProperty(L"text", L"hello"));
    EXPECT_EQ(label.GetText(), L"hello");

    ClickableLabel copy;
    // The copy starts with another alignment, so the 2 checked below can only come from the
    // copying.
    copy.SetAlign(3, 2);
    label.SetAlign(2, 0);
    label.SetSpacing(4);
    copy.CopyClickStyleFrom(label);
    EXPECT_EQ(copy.GetAlign(), 2);
    EXPECT_EQ(copy.GetSpacing(), 4);
    EXPECT_EQ(copy.GetClickStateColor(3), ts::Color(9, 8, 7, 6));
    // Copying the style leaves the text alone.
    EXPECT_EQ(copy.GetText(), L"");
}

}  // namespace
