// The shared text functions: the markup tokenizer and stripper on tables
// with unmatched braces, measuring without markup, the six-vertex glyph
// quad, and golden vertices of a short line with a colour tag in every
// alignment, with an outline and with clickable spans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "scene/TextLayout.h"
#include "shell/TextUtils.h"

namespace {

using texttest::GlyphOf;
using texttest::kAtlasHeight;
using texttest::kAtlasWidth;

// Runs the tokenizer until its end token and returns the kind and text of the tokens in order, the
// end token included, so the tables below also check that a scan ends. The flag goes to the
// tokenizer's constructor and tells it whether the text is read as the inside of a tag.
std::vector<std::pair<int, std::wstring>> Tokens(const std::wstring& text, bool inside) {
    MarkupTokenizer tokenizer(text, inside);
    std::vector<std::pair<int, std::wstring>> out;
    // The count caps the loop at 100 tokens: a tokenizer that failed to reach its end token would
    // give a list that does not match, not a test that hangs.
    for (int guard = 0; guard < 100; ++guard) {
        MarkupToken t = tokenizer.NextToken();
        out.emplace_back(t.kind, t.text);
        if (t.kind == kTokenEnd) break;
    }
    return out;
}

TEST(MarkupTokenizer, SplitsTextAndBracesAndInsideBracesAlsoEqualsAndSlash) {
    using T = std::vector<std::pair<int, std::wstring>>;
    // The kinds are written as numbers: 0 end, 1 text, 3 open brace, 4 close brace, 5 equals, 6
    // slash. The flag is not switched by braces met on the way: with it false, "c=FF" between
    // braces stays one text token, and it takes a second scan with the flag true to split such a
    // piece at its equals sign.
    const struct {
        const wchar_t* text;
        bool inside;
        T tokens;
    } cases[] = {
        {L"", false, {{0, L""}}},
        {L"plain", false, {{1, L"plain"}, {0, L""}}},
        {L"a{c=FF}b{/c}", false,
         {{1, L"a"}, {3, L""}, {1, L"c=FF"}, {4, L""}, {1, L"b"}, {3, L""}, {1, L"/c"}, {4, L""}, {0, L""}}},
        {L"}x{", false, {{4, L""}, {1, L"x"}, {3, L""}, {0, L""}}},
        {L"a=b/c", false, {{1, L"a=b/c"}, {0, L""}}},
        {L"color=FF0000FF", true, {{1, L"color"}, {5, L""}, {1, L"FF0000FF"}, {0, L""}}},
        {L"/click", true, {{6, L""}, {1, L"click"}, {0, L""}}},
        {L"a==/{", true, {{1, L"a"}, {5, L""}, {5, L""}, {6, L""}, {3, L""}, {0, L""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.text, c.inside), c.tokens) << ts::ToNarrow(c.text);
}

TEST(StripMarkup, RemovesEveryBraceSpanAndLeavesUnmatchedBraces) {
    // A span runs from an open brace to the first close brace after it, without nesting. In
    // "{a{b}c}" the span is "{a{b}", the second open brace being part of it, so "c}" is left. An
    // open brace with no close brace after it stays, together with the text that follows.
    const struct {
        const wchar_t* text;
        const wchar_t* plain;
    } cases[] = {
        {L"", L""},
        {L"no tags", L"no tags"},
        {L"{color=FF0000FF}AB{/color}", L"AB"},
        {L"a{b}c{d}e", L"ace"},
        {L"{x}{y}", L""},
        {L"open {never closed", L"open {never closed"},
        {L"close} alone", L"close} alone"},
        {L"a}b{c}d", L"a}bd"},
        {L"{a{b}c}", L"c}"},
        {L"{n}line{n}", L"line"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripMarkup(c.text), c.plain) << ts::ToNarrow(c.text);
}

TEST(MeasureTextExtent, MeasuresWithSpacingAndWithoutAFontFails) {
    auto font = texttest::MakeTestFont();
    // The start value -1 cannot be a measured size, so the zeros expected for the empty text prove
    // that both results were written.
    int w = -1, h = -1;
    EXPECT_FALSE(MeasureTextExtent(nullptr, 0, L"AB", &w, &h));
    EXPECT_TRUE(MeasureTextExtent(font.get(), 2, L"", &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(MeasureTextExtent(font.get(), 2, L"AB", &w, &h));
    // The spacing follows the last glyph as well as the first: A is 7 and B is 5, each with 2
    // after it, 16 in all. Centring and right alignment in the line tests below count the width in
    // the same way.
    EXPECT_EQ(w, 7 + 2 + 5 + 2);
    EXPECT_EQ(h, 10);
    // A character beyond the atlas measures as the space.
    EXPECT_TRUE(MeasureTextExtent(font.get(), 0, L"\u20AC", &w, &h));
    EXPECT_EQ(w, 3);
}

TEST(AddGlyphQuad, SixVerticesInTheDisplaysOrder) {
    TextBatch batch;
    // The source's right edge is 16 + 8 = 24 and its bottom 8 + 16 = 24; u is divided by the atlas
    // width 256 and v by its height 64. The destination ends at x 110 and y 70. Edges are the
    // plain sums, with no half-pixel shift.
    AddGlyphQuad(batch, 256.0f, 64.0f, ts::Rect(16, 8, 8, 16), ts::Rect(100, 50, 10, 20), ts::Color(1, 2, 3, 4));
    ASSERT_EQ(batch.size(), 6u);
    const struct {
        float x, y, u, v;
    } expected[] = {
        {100, 50, 16 / 256.0f, 8 / 64.0f},   // top-left
        {110, 50, 24 / 256.0f, 8 / 64.0f},   // top-right
        {100, 70, 16 / 256.0f, 24 / 64.0f},  // bottom-left
        {100, 70, 16 / 256.0f, 24 / 64.0f},  // bottom-left again
        {110, 50, 24 / 256.0f, 8 / 64.0f},   // top-right again
        {110, 70, 24 / 256.0f, 24 / 64.0f},  // bottom-right
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(batch[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(batch[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(batch[i].z, 0.0f) << i;
        EXPECT_FLOAT_EQ(batch[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(batch[i].v, expected[i].v) << i;
        // The colour is given as red, green, blue, alpha but packed with alpha in the top byte, so
        // (1, 2, 3, 4) becomes 0x04010203.
        EXPECT_EQ(batch[i].color, 0x04010203u) << i;
    }
}

// One glyph's quad as AddGlyphQuad makes it.
struct Quad {
    ts::Rect source, destination;
    // The packed value expected in the vertices, alpha in the top byte.
    uint32_t color;
};

// Compares a batch with a list of quads, six vertices to a quad. The expected corners come from
// AddGlyphQuad itself, so their order and atlas coordinates rest on the test above; what is
// checked here is which glyph is drawn, where and in what colour. The size is asserted first
// because the loop indexes the batch by the number of expected quads.
void ExpectQuads(const TextBatch& batch, const std::vector<Quad>& quads, const char* what) {
    ASSERT_EQ(batch.size(), quads.size() * 6) << what;
    for (size_t q = 0; q < quads.size(); ++q) {
        TextBatch one;
        // The default colour given here is not compared; the expected colour comes from the quad.
        AddGlyphQuad(one, kAtlasWidth, kAtlasHeight, quads[q].source, quads[q].destination, ts::Color());
        for (int i = 0; i < 6; ++i) {
            const TextVertex& got = batch[q * 6 + i];
            EXPECT_FLOAT_EQ(got.x, one[i].x) << what << " quad " << q << " vertex " << i;
            EXPECT_FLOAT_EQ(got.y, one[i].y) << what << " quad " << q << " vertex " << i;
            EXPECT_FLOAT_EQ(got.u, one[i].u) << what << " quad " << q << " vertex " << i;
            EXPECT_FLOAT_EQ(got.v, one[i].v) << what << " quad " << q << " vertex " << i;
            EXPECT_EQ(got.color, quads[q].color) << what << " quad " << q << " vertex " << i;
        }
    }
}

// The destination of a glyph drawn at its own size with its top-left corner at (x, y).
ts::Rect At(int c, int x, int y) { return ts::Rect(x, y, GlyphOf(c).width, GlyphOf(c).height); }

TEST(RenderTextLine, GoldenVerticesOfAColourTagInEveryAlignment) {
    auto font = texttest::MakeTestFont();
    // "ABA" with spacing 1 is 8 + 6 + 8 = 22 wide; the B is red at half
    // alpha, scaled by the alpha 200: 128 x 200 / 255 = 100.
    const std::wstring text = L"A{c=FF000080}B{/c}A";
    // The base colour already carries alpha 200 (0xC8) and is not scaled again, while the tag's
    // alpha 0x80 is scaled by the alpha argument to 100 (0x64).
    const uint32_t white = 0xC8FFFFFFu;
    const uint32_t red = 0x64FF0000u;
    const struct {
        const char* what;
        int align, anchor, penX;
    } cases[] = {
        {"left", 1, 0, 10},
        {"centred: (100 - 22) / 2", 2, 0, 10 + 39},
        {"right", 3, 0, 10 + 78},
        {"anchor 1: left by the first character", 4, 1, 10 - 8},
        {"anchor 0", 4, 0, 10},
        {"anchor past the end: the whole text", 4, 99, 10 - 22},
        {"unknown alignment", 7, 0, 10},
    };
    for (const auto& c : cases) {
        TextBatch glyphs;
        // The caller puts the base colour on the stack and the line pushes and pops its tags above
        // it. A new stack for each case keeps one case from colouring the next, and the size of 1
        // checked at the end shows that the closing tag took its colour off again.
        TextColorStack colors{ts::Color(255, 255, 255, 200)};
        RenderTextLine(&glyphs, nullptr, font.get(), c.align, 100, ts::Point(10, 20), c.anchor, 1, &colors, nullptr, 200,
                       nullptr, nullptr, ts::Point(), text);
        const int x = c.penX;
        // The pen moves by glyph width plus spacing: 7 + 1 = 8 to the B, then 5 + 1 more, 14 in
        // all, to the second A. The tags themselves take no room.
        ExpectQuads(glyphs,
                    {{GlyphOf('A'), At('A', x, 20), white},
                     {GlyphOf('B'), At('B', x + 8, 20), red},
                     {GlyphOf('A'), At('A', x + 14, 20), white}},
                    c.what);
        EXPECT_EQ(colors.size(), 1u) << c.what;
    }
    // Centred in a box narrower than the text: a negative offset, truncated
    // toward zero ((5 - 22) / 2 = -8).
    TextBatch narrow;
    TextColorStack colors{ts::Color(255, 255, 255, 200)};
    RenderTextLine(&narrow, nullptr, font.get(), 2, 5, ts::Point(0, 0), 0, 1, &colors, nullptr, 200, nullptr, nullptr,
                   ts::Point(), text);
    ASSERT_FALSE(narrow.empty());
    EXPECT_FLOAT_EQ(narrow[0].x, -8.0f);
}

TEST(RenderTextLine, OutlineQuadsAreGrownByTheOutlineMarginInTheOutlineTint) {
    auto font = texttest::MakeTestFont(true);
    TextBatch glyphs, outlines;
    TextColorStack colors{ts::Color(10, 20, 30, 255)};
    const ts::Color outline(0, 0, 255, 128);
    RenderTextLine(&glyphs, &outlines, font.get(), 1, 0, ts::Point(5, 6), 0, 0, &colors, &outline, 200, nullptr,
                   nullptr, ts::Point(), L"AB");
    // The outline's source reaches 2 pixels beyond the glyph on each side, so both sides of the
    // rectangle grow by 4.
    const auto grown = [](int c) {
        ts::Rect r = GlyphOf(c);
        return ts::Rect(r.x - 2, r.y - 2, r.width + 4, r.height + 4);
    };
    // The destination grows by the same margin, which keeps the outline unscaled: A at (5, 6), 7 x
    // 10, becomes (3, 4), 11 x 14. The pen still advances by the bare glyph width, so B starts at
    // 12 and its outline at 10, overlapping that of A. The outline's alpha 128 is scaled by 200 to
    // 100 (0x64).
    ExpectQuads(outlines,
                {{grown('A'), ts::Rect(3, 4, 11, 14), 0x640000FFu}, {grown('B'), ts::Rect(10, 4, 9, 14), 0x640000FFu}},
                "outline");
    // The glyphs take the stack's colour with its own alpha 255; the alpha argument 200 does not
    // touch it.
    ExpectQuads(glyphs, {{GlyphOf('A'), At('A', 5, 6), 0xFF0A141Eu}, {GlyphOf('B'), At('B', 12, 6), 0xFF0A141Eu}},
                "glyphs");
    // Without an outline colour the tint is opaque white.
    TextBatch white;
    RenderTextLine(nullptr, &white, font.get(), 1, 0, ts::Point(5, 6), 0, 0, nullptr, nullptr, 200, nullptr, nullptr,
                   ts::Point(), L"A");
    ASSERT_EQ(white.size(), 6u);
    EXPECT_EQ(white[0].color, 0xFFFFFFFFu);
}

TEST(RenderTextLine, TagsThatDoNotFitChangeNothing) {
    auto font = texttest::MakeTestFont();
    // Tag colours are read as red, green, blue, alpha: "00" sets red to 0 and leaves the other
    // three at FF, packed as 0xFF00FFFF. The names "c" and "color" share one stack, so {/c} closes
    // {color=...} and brings back the colour below it. With nothing left to close, an end tag
    // leaves the base colour in place.
    const struct {
        const char* what;
        const wchar_t* text;
        std::vector<uint32_t> colors;  // one per drawn glyph
    } cases[] = {
        {"an end tag without an open tag", L"A{/color}B", {0xFFFFFFFF, 0xFFFFFFFF}},
        {"nested colours", L"{c=FF0000FF}A{color=00FF00FF}B{/c}A{/c}B",
         {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
        {"missing pairs are FF", L"{c=00}A", {0xFF00FFFF}},
        {"unknown tags and {n}", L"{b}A{n}B{font=x}A", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"a tag without a value", L"{c}A{c=}B", {0xFFFFFFFF, 0xFFFFFFFF}},
        {"a brace inside a tag spoils it", L"{c=FF0000FF{x}A", {0xFFFFFFFF}},
        {"a lone close brace is not drawn", L"A}B", {0xFFFFFFFF, 0xFFFFFFFF}},
        {"an open brace never closed hides the rest", L"A{c=FF0000FF B", {0xFFFFFFFF}},
    };
    for (const auto& c : cases) {
        TextBatch glyphs;
        TextColorStack colors{ts::Color(255, 255, 255, 255)};
        RenderTextLine(&glyphs, nullptr, font.get(), 1, 0, ts::Point(), 0, 0, &colors, nullptr, 255, nullptr, nullptr,
                       ts::Point(), c.text);
        // The number of glyphs shows what was hidden or skipped: "A}B" gives two quads, and the
        // tag that is never closed leaves just the A before it.
        ASSERT_EQ(glyphs.size(), c.colors.size() * 6) << c.what;
        for (size_t i = 0; i < c.colors.size(); ++i) EXPECT_EQ(glyphs[i * 6].color, c.colors[i]) << c.what << " " << i;
    }
    // Nothing without a font or text.
    TextBatch none;
    RenderTextLine(&none, nullptr, nullptr, 1, 0, ts::Point(), 0, 0, nullptr, nullptr, 255, nullptr, nullptr,
                   ts::Point(), L"A");
    RenderTextLine(&none, nullptr, font.get(), 1, 0, ts::Point(), 0, 0, nullptr, nullptr, 255, nullptr, nullptr,
                   ts::Point(), L"");
    EXPECT_TRUE(none.empty());
}

TEST(RenderTextLine, TheInnermostSpanUnderThePointIsTheClickResult) {
    auto font = texttest::MakeTestFont();
    // Glyph x ranges: A 0..6, B 7..11, space 12..14, A 15..21, B 22..26.
    const std::wstring text = L"{click=5}AB{/click} {click=6}A{click=7}B{/click}{/click}";
    // A glyph's box includes its left and top edge but not its right and bottom one: (11, 9) is
    // the last pixel of the first B and hits, while y = 10 is already below the 10-high glyph. The
    // space at x 13 lies between the two spans and gives -1. At x 24 the B is inside both 6 and 7,
    // and the inner 7 wins.
    const struct {
        ts::Point at;
        int result;
    } cases[] = {{{3, 5}, 5}, {{11, 9}, 5}, {{13, 5}, -1}, {{15, 0}, 6}, {{24, 5}, 7}, {{24, 10}, -1}, {{40, 5}, -1}};
    for (const auto& c : cases) {
        TextClickStack clicks;
        int result = -1;
        TextBatch glyphs;
        RenderTextLine(&glyphs, nullptr, font.get(), 1, 0, ts::Point(), 0, 0, nullptr, nullptr, 255, &clicks, &result,
                       c.at, text);
        EXPECT_EQ(result, c.result) << c.at.x << "," << c.at.y;
    }
    // Without a click result the spans are not followed.
    TextClickStack clicks;
    RenderTextLine(nullptr, nullptr, font.get(), 1, 0, ts::Point(), 0, 0, nullptr, nullptr, 255, &clicks, nullptr,
                   ts::Point(3, 5), text);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
