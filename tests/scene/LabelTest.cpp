// Labels: what a draw hands the display (nothing without a font, not even
// the children; at most two triangle lists; the back fill), the attributes,
// style copies and clones, and the widget rows of the item factories.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActorTestSupport.h"
#include "TextTestSupport.h"
#include "scene/Button.h"
#include "scene/ClickableLabel.h"
#include "scene/ItemFactory.h"
#include "scene/Label.h"
#include "scene/TextBlock.h"

namespace {

// Fixture for the label tests. gtest builds a new one for each test, so what the display recorded
// in one test can't leak into the next.
class LabelTest : public ActorSceneTest {
protected:
    // Clears the recording first, so the expectations after a call see that draw alone and can
    // index lists and fills from 0. The alpha travels in the context, as the alpha drawn with,
    // apart from the alpha in the label's own colours.
    void Draw(Item& item, int alpha = 255) {
        display.Clear();
        DrawContext context;
        context.display = &display;
        context.alpha = alpha;
        item.Draw(context);
    }

    texttest::RecordingDisplay display;
};

// Text, back fill and size are all set before the first draw, which leaves the missing font as the
// one reason for an empty recording. The second draw differs only by the font.
TEST_F(LabelTest, WithoutAFontNothingIsDrawnNotEvenTheChildren) {
    Label label;
    label.SetText(L"AB");
    label.SetBackFill(true);
    label.SetSize(ts::Point(50, 20));
    Trace trace;
    TraceItem child(L"child", &trace);
    label.AddChild(&child);
    Draw(label);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(display.lists.empty());
    EXPECT_TRUE(display.fills.empty());
    int w = 0, h = 0;
    EXPECT_FALSE(label.MeasureText(L"AB", &w, &h));

    auto font = texttest::MakeTestFont();
    label.SetFont(font.get());
    Draw(label);
    // Exactly one entry for two draws: the first one added nothing to the trace.
    EXPECT_EQ(trace, (Trace{L"child:draw"}));
    label.RemoveChild(&child);
}

// A colour change inside the text must not split the batch. Each glyph is a quad of two triangles,
// so a text of 2 glyphs gives a count of 4; the markup is stripped before counting because it
// makes no glyphs.
TEST_F(LabelTest, ALabelTakesAtMostTwoTriangleLists) {
    auto plain = texttest::MakeTestFont(false);
    auto outlined = texttest::MakeTestFont(true);
    Label label;
    const std::wstring text = L"A{c=FF0000FF}BAB{/c}ABABABABABABABABABABABABABABABABABABABAB";
    const int glyphs = int(StripMarkup(text).size());
    label.SetText(text);
    label.SetFont(plain.get());
    Draw(label);
    ASSERT_EQ(display.lists.size(), 1u);
    EXPECT_EQ(display.lists[0].surface, FontAtlas(plain.get()));
    EXPECT_EQ(display.lists[0].count, glyphs * 2);

    label.SetFont(outlined.get());
    Draw(label);
    // The outline list comes before the text list, so the text is painted over its outline.
    // Swapping them would let the outline cover the letters.
    ASSERT_EQ(display.lists.size(), 2u);
    EXPECT_EQ(display.lists[0].surface, FontOutlineAtlas(outlined.get()));
    EXPECT_EQ(display.lists[1].surface, FontAtlas(outlined.get()));
    EXPECT_EQ(display.lists[0].count, glyphs * 2);
    // The batches keep their capacity: the next draw reuses it.
    const size_t capacity = Label::GlyphBatch().capacity();
    Draw(label);
    EXPECT_EQ(Label::GlyphBatch().capacity(), capacity);

    // The text's colour is the actor colour with the drawn alpha; the
    // outline's alpha is scaled by it.
    label.SetText(L"A");
    label.SetColor(ts::Color(10, 20, 30, 255));
    label.SetOutlineColor(ts::Color(0, 0, 255, 255));
    Draw(label, 128);
    ASSERT_EQ(display.lists.size(), 2u);
    // Colours are packed with alpha in the top byte, then red, green and blue: 128, 10, 20, 30
    // gives 80 0A 14 1E. The outline below starts from alpha 255, and 255 * 128 / 255 is again
    // 128, hence its 0x80.
    EXPECT_EQ(display.lists[1].vertices[0].color, 0x800A141Eu);
    EXPECT_EQ(display.lists[0].vertices[0].color, 0x800000FFu);
}

TEST_F(LabelTest, TheBackFillCoversTheItemAtHalfTheDrawnAlpha) {
    auto font = texttest::MakeTestFont();
    Label label;
    label.SetFont(font.get());
    label.SetSize(ts::Point(60, 14));
    label.SetBackFill(true);
    label.SetBackColor(ts::Color(0, 255, 0, 7));  // its own alpha is not used
    Draw(label, 200);
    ASSERT_EQ(display.fills.size(), 1u);
    EXPECT_EQ(display.fills[0].rect, ts::Rect(0, 0, 60, 14));
    // In whole numbers 200 * 128 / 255 is 100. The 7 given with the back colour would show here if
    // it were used.
    EXPECT_EQ(display.fills[0].color, ts::Color(0, 255, 0, 200 * 128 / 255));
    EXPECT_TRUE(display.lists.empty());  // no text
}

// The test font is 6 wide per glyph and 10 high, so "AB" measures 12 by 10 with or without markup.
// The height pointer may be null when only the width is wanted.
TEST_F(LabelTest, AlignmentUsesTheItemsWidthAndMarkupIsNotMeasured) {
    auto font = texttest::MakeTestFont();
    Label label;
    label.SetFont(font.get());
    label.SetSize(ts::Point(100, 10));
    int w = 0, h = 0;
    ASSERT_TRUE(label.MeasureText(L"{c=FF0000FF}AB{/c}", &w, &h));
    int plainW = 0;
    label.MeasureText(L"AB", &plainW, nullptr);
    EXPECT_EQ(w, plainW);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 10);
    label.SetText(L"{c=FF0000FF}AB{/c}");
    // With 12 pixels of text in a width of 100, align 1 starts at 0, align 2 at (100 - 12) / 2 =
    // 44 and align 3 at 100 - 12 = 88. Align 4 depends on the anchor: index 1 pulls the start left
    // of the item to -7, index 0 leaves it at 0.
    const struct {
        int align, anchor;
        float x;
    } cases[] = {{1, 0, 0}, {2, 0, 44}, {3, 0, 88}, {4, 1, -7}, {4, 0, 0}};
    for (const auto& c : cases) {
        label.SetAlign(c.align, c.anchor);
        Draw(label);
        ASSERT_EQ(display.lists.size(), 1u);
        EXPECT_FLOAT_EQ(display.lists[0].vertices[0].x, c.x) << c.align << " " << c.anchor;
    }
}

// The parent that answers ResolveString with its own text.
class Resolver : public Item {
public:
    void ResolveString(std::wstring& out, const std::wstring& text) const override { out = L"<" + text + L">"; }
};

TEST_F(LabelTest, AttributesStyleCopiesAndClones) {
    Label label;
    EXPECT_EQ(label.GetName(), L"Label");
    // The values show the accepted forms: a decimal colour with three parts gets alpha 255, a
    // fourth part is the alpha, "2abc" counts as 2 because the trailing letters are ignored, and
    // the outline colour is read as hex digits.
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } attributes[] = {
        {L"text", L"hello"},      {L"backColor", L"1,2,3"}, {L"backFill", L"yes"},      {L"color", L"4,5,6,7"},
        {L"align", L"2abc"},      {L"size", L"120,30"},     {L"spacing", L"3"},         {L"outlinecolor", L"0A0B0C"},
        {L"alpha", L"90"},
    };
    for (const auto& a : attributes) EXPECT_TRUE(label.SetProperty(a.name, a.value)) << ts::ToNarrow(a.name);
    EXPECT_FALSE(label.SetProperty(L"nothing", L"1"));
    EXPECT_EQ(label.GetText(), L"hello");
    EXPECT_EQ(label.GetBackColor(), ts::Color(1, 2, 3, 255));
    EXPECT_TRUE(label.GetBackFill());
    EXPECT_EQ(label.GetColor(), ts::Color(4, 5, 6, 7));
    EXPECT_EQ(label.GetAlign(), 2);
    EXPECT_EQ(label.GetSize(), ts::Point(120, 30));
    EXPECT_EQ(label.GetSpacing(), 3);
    EXPECT_EQ(label.GetOutlineColor(), ts::Color(10, 11, 12, 255));
    EXPECT_EQ(label.GetAlpha(), 90);
    EXPECT_NE(label.Describe(false).find(L" [Label] color=4,5,6 align=2 text=hello"), std::wstring::npos)
        << ts::ToNarrow(label.Describe(false));

    // An unknown font id leaves no font.
    auto font = texttest::MakeTestFont();
    // A font is set first, so the null below proves that the failed lookup cleared it. It is set
    // again afterwards because the style copy and the clone are checked against it.
    label.SetFont(font.get());
    label.SetProperty(L"font", L"noSuchFont");
    EXPECT_EQ(label.GetFont(), nullptr);
    label.SetFont(font.get());

    // The style: alignment with anchor 0, colour, font, spacing, back fill.
    Label other;
    // The target starts with an anchor and an outline colour unlike the source's: the anchor 3 has
    // to become 0, not the source's 2, while the outline colour has to survive.
    other.SetAlign(4, 3);
    other.SetOutlineColor(ts::Color(9, 9, 9, 9));
    label.SetAlign(4, 2);
    other.CopyStyleFrom(label);
    EXPECT_EQ(other.GetAlign(), 4);
    EXPECT_EQ(other.GetAnchorIndex(), 0);
    EXPECT_EQ(other.GetColor(), label.GetColor());
    EXPECT_EQ(other.GetFont(), font.get());
    EXPECT_EQ(other.GetSpacing(), 3);
    EXPECT_TRUE(other.GetBackFill());
    // Only the back fill flag is copied. The source's 1,2,3 stays behind, and so does its text.
    EXPECT_EQ(other.GetBackColor(), ts::Color(0, 0, 0, 255));
    EXPECT_EQ(other.GetOutlineColor(), ts::Color(9, 9, 9, 9));
    EXPECT_EQ(other.GetText(), L"");

    // A clone copies every field.
    std::unique_ptr<Item> clone(label.Clone(0));
    ASSERT_TRUE(clone->IsA(kTypeLabel));
    auto* copy = static_cast<Label*>(clone.get());
    EXPECT_EQ(copy->GetText(), L"hello");
    EXPECT_EQ(copy->GetAnchorIndex(), 2);
    EXPECT_EQ(copy->GetOutlineColor(), label.GetOutlineColor());
    EXPECT_EQ(copy->GetBackColor(), label.GetBackColor());
    EXPECT_EQ(copy->GetFont(), font.get());

    // The recorded extent and the size made from it.
    label.SetRecordedExtent(ts::Point(40, 12));
    // The margin is added on both sides: 40 + 2 * 3 = 46 and 12 + 2 * 3 = 18.
    label.SetSizeFromExtent(3);
    EXPECT_EQ(label.GetSize(), ts::Point(46, 18));

    // The text is resolved by the tree.
    Resolver parent;
    parent.AddChild(&label);
    label.SetText(L"name");
    EXPECT_EQ(label.GetText(), L"<name>");
    // The parent is declared after the label and so is destroyed first; the label is taken out
    // while both still exist.
    parent.RemoveChild(&label);
}

TEST_F(LabelTest, TheFactoriesMakeTheWidgets) {
    BlocksItemFactory blocks;
    ItemFactory base;
    // Type names are matched by case, so "textblock" fails even in the factory that knows
    // "TextBlock". The base factory makes the first two widgets but not the text block.
    const struct {
        const char* type;
        ItemFactory* factory;
        int typeId;  // -1: none
        const wchar_t* name;
    } cases[] = {
        {"Label", &base, kTypeLabel, L"Label"},
        {"Button", &base, kTypeButton, L"Button"},
        {"Label", &blocks, kTypeLabel, L"Label"},
        {"Button", &blocks, kTypeButton, L"Button"},
        {"ClickableLabel", &blocks, kTypeClickableLabel, L"ClickableLabel"},
        {"TextBlock", &blocks, kTypeTextBlock, L"TextBlock"},
        {"textblock", &blocks, -1, nullptr},
        {"TextBlock", &base, -1, nullptr},
    };
    for (const auto& c : cases) {
        // A new watch for each case keeps the count of 1 to the message of that case.
        restest::LogWatch log;
        auto element = ParseElement(std::string("<e itemType='") + c.type + "'/>");
        std::unique_ptr<Item> item(c.factory->Create(*element));
        if (c.typeId < 0) {
            EXPECT_EQ(item, nullptr) << c.type;
            EXPECT_EQ(log.Count(L"unknown Item type " + ts::ToWide(c.type) + L" could not be created."), 1) << c.type;
        } else {
            ASSERT_NE(item, nullptr) << c.type;
            EXPECT_TRUE(item->IsA(c.typeId)) << c.type;
            EXPECT_EQ(item->GetName(), c.name);
        }
    }
}

}  // namespace
