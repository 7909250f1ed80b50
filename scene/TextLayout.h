// The text functions shared by labels, text blocks and edit fields: the
// markup tokenizer and stripper, measuring, and the line renderer that turns
// one line of marked-up text into glyph and outline quads (TextVertex, six
// vertices a glyph) or finds the clickable span under a point.
//
// Markup: "{color=RRGGBBAA}" or "{c=...}" ... "{/color}" colours (nested),
// "{click=ID}" ... "{/click}" clickable spans (nested, the innermost wins).
// Everything from a "{" to the next "}" is never drawn or measured; unknown
// and malformed tags are ignored.
//
// Depends on the fonts of the shell through ResFont.  Main thread only.
#pragma once

#include <string>
#include <vector>

#include "shell/Color.h"
#include "shell/Display.h"  // TextVertex
#include "shell/Point.h"
#include "shell/Rect.h"

class ResFont;

// A batch of glyph quads, drawn as one triangle list; its capacity is kept
// between frames.
using TextBatch = std::vector<TextVertex>;
// The colours of nested colour tags; the bottom entry is the text's own.
using TextColorStack = std::vector<ts::Color>;
// The ids of the nested clickable spans.
using TextClickStack = std::vector<int>;

// Line alignments.
enum TextAlign : int {
    kAlignLeft = 1,
    kAlignCenter = 2,
    kAlignRight = 3,
    kAlignAnchor = 4,  // shifted left by the width of the first anchorIndex characters
};

enum MarkupTokenKind : int {
    kTokenEnd = 0,
    kTokenText = 1,
    kTokenOpenBrace = 3,
    kTokenCloseBrace = 4,
    kTokenEquals = 5,
    kTokenSlash = 6,
};

struct MarkupToken {
    std::wstring text;
    int kind = kTokenEnd;
};

// Splits a text into runs of text and braces; inside braces also "=" and
// "/".
class MarkupTokenizer {
public:
    MarkupTokenizer(const std::wstring& text, bool insideBraces) : text_(text), inside_(insideBraces) {}
    MarkupToken NextToken();

private:
    std::wstring text_;
    bool inside_;
    size_t pos_ = 0;
};

// The text with every "{...}" span removed; an unmatched "{" or "}" stays.
std::wstring StripMarkup(const std::wstring& text);

// False without a font; an empty text measures 0, 0; otherwise the font's
// measurement with the spacing.  The text is measured as given (strip its
// markup first).
bool MeasureTextExtent(ResFont* font, int spacing, const std::wstring& text, int* width, int* height);

// Lays out one line at origin + (alignment offset, 0) in a box `width`
// wide.  Glyph quads go into `glyphs` in the colour on top of `colors`,
// outline quads (grown by the outline margin) into `outlines` in the
// outline colour (white when none is given) with its alpha scaled by
// `alpha`.  With `clicks` and `clickResult`, the first glyph containing
// `hitPoint` inside a clickable span sets the result to the innermost id
// and ends the call.  Every batch, stack and result may be null.  Main
// thread only: it lays the line out in process-wide scratch strings.
void RenderTextLine(TextBatch* glyphs, TextBatch* outlines, ResFont* font, int align, int width,
                    const ts::Point& origin, int anchorIndex, int spacing, TextColorStack* colors,
                    const ts::Color* outlineColor, int alpha, TextClickStack* clicks, int* clickResult,
                    const ts::Point& hitPoint, const std::wstring& text);

// Appends the six vertices of one glyph: top-left, top-right, bottom-left,
// bottom-left, top-right, bottom-right; texture coordinates are the source
// rectangle over the atlas size.
void AddGlyphQuad(TextBatch& batch, float atlasWidth, float atlasHeight, const ts::Rect& source,
                  const ts::Rect& destination, const ts::Color& color);

// Draws a batch as a triangle list with the atlas, when it holds at least
// one triangle and the atlas exists.
void DrawTextBatch(ts::Display* display, const TextBatch& batch, ts::Surface* atlas);
