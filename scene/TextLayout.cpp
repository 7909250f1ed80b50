/*
 * Turns one line of marked-up text into textured triangles, or finds the click span under a point,
 * in a single walk over its characters. RenderTextLine strips the markup to measure and align the
 * line, then goes through the original text: ApplyTag pushes and pops colours and click ids, and
 * the glyphs between tags are placed at a moving pen. The stacks belong to the caller and keep
 * their state when a line ends, so spans can run on. RenderTextLine and ApplyTag use static
 * scratch strings, so their calls must not overlap on two threads.
 */
#include "scene/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "scene/ResFont.h"
#include "shell/Font.h"
#include "shell/TextUtils.h"

namespace {

bool IsColorTag(std::wstring_view name) { return name == L"color" || name == L"c"; }

// Room for `more` vertices, growing geometrically so that one line after
// another never copies the batch over and over.
void ReserveMore(TextBatch* batch, size_t more) {
    if (!batch) return;
    const size_t wanted = batch->size() + more;
    // With 300 vertices, capacity 320 and 60 more wanted, 360 does not fit and the capacity
    // becomes 640, not 360.
    if (wanted > batch->capacity()) batch->reserve(std::max(wanted, batch->capacity() * 2));
}

ts::Font* FontOf(ResFont* font) { return font ? font->GetFont() : nullptr; }

// StripMarkup into a string whose capacity is reused.
void StripInto(std::wstring& out, const std::wstring& text) {
    out.clear();
    size_t from = 0;
    for (;;) {
        // For "a{c=ff0000}b" the braces are at 1 and 10: "a" is copied, the scan resumes at 11 and
        // copies "b". With an unclosed "{" the rest is kept, brace included.
        const size_t open = text.find(L'{', from);
        const size_t close = open == std::wstring::npos ? open : text.find(L'}', open);
        if (close == std::wstring::npos) {
            out.append(text, from, std::wstring::npos);
            return;
        }
        out.append(text, from, open - from);
        from = close + 1;
    }
}

// What one tag changes: a colour or click id pushed, or one popped.
struct TagState {
    // Either stack may be null; ApplyTag then skips the tags that would change it.
    TextColorStack* colors;
    TextClickStack* clicks;
    bool glyphs;      // a glyph batch is present
    bool wantsClick;  // a click result is wanted
    int alpha;
};

// A tag's content (between its braces, no braces inside), read as the
// tokens inside braces: a name, "=" and a value; or "/" and a name.  The
// value is parsed from a reused string, so lines draw without allocating.
void ApplyTag(std::wstring_view content, TagState& state) {
    static std::wstring value;
    const size_t first = content.find_first_of(L"=/");
    // A tag without any separator also lands here, as npos is not 0, and is ignored.
    if (first != 0) {
        // name "=" value
        if (first == std::wstring_view::npos || content[first] != L'=') return;
        const std::wstring_view name = content.substr(0, first);
        const std::wstring_view rest = content.substr(first + 1);
        // The value ends at the next separator, so "c=ff0000/x" yields "ff0000"; an empty value
        // pushes nothing.
        const std::wstring_view text = rest.substr(0, rest.find_first_of(L"=/"));
        if (text.empty()) return;
        value.assign(text);
        if (IsColorTag(name)) {
            if (!state.glyphs || !state.colors) return;
            ts::Color color = ts::ParseHexColor(value);
            // The block's alpha is worked in when the colour is pushed: a tag alpha of 128 under a
            // block alpha of 128 is stored as 64.
            color.a = uint8_t(int(color.a) * state.alpha / 255);
            state.colors->push_back(color);
        } else if (name == L"click") {
            if (state.clicks && state.wantsClick) state.clicks->push_back(ts::ParseInt(value));
        }
        return;
    }
    // "/" name
    const std::wstring_view rest = content.substr(1);
    const std::wstring_view name = rest.substr(0, rest.find_first_of(L"=/"));
    if (name.empty()) return;
    // Both colour names pop the same stack, so "{/c}" also closes a "{color=...}".
    if (IsColorTag(name)) {
        // The text's own colour at the bottom is never popped.
        if (state.glyphs && state.colors && state.colors->size() > 1) state.colors->pop_back();
    } else if (name == L"click") {
        // A surplus closing tag is ignored, as popping an empty stack would be undefined.
        if (state.clicks && state.wantsClick && !state.clicks->empty()) state.clicks->pop_back();
    }
}

}  // namespace

MarkupToken MarkupTokenizer::NextToken() {
    MarkupToken token;
    if (pos_ >= text_.size()) return token;
    const wchar_t c = text_[pos_];
    if (c == L'{' || c == L'}') {
        ++pos_;
        token.kind = c == L'{' ? kTokenOpenBrace : kTokenCloseBrace;
        return token;
    }
    // Outside braces "=" and "/" are ordinary text, which is why the stop characters below also
    // depend on inside_.
    if (inside_ && (c == L'=' || c == L'/')) {
        ++pos_;
        token.kind = c == L'=' ? kTokenEquals : kTokenSlash;
        return token;
    }
    const wchar_t* stops = inside_ ? L"{}=/" : L"{}";
    size_t end = text_.find_first_of(stops, pos_);
    if (end == std::wstring::npos) end = text_.size();
    token.text = text_.substr(pos_, end - pos_);
    token.kind = kTokenText;
    // The first character was no stop, so `end` lies beyond the old position and each text token
    // moves the tokenizer on.
    pos_ = end;
    return token;
}

std::wstring StripMarkup(const std::wstring& text) {
    std::wstring out;
    StripInto(out, text);
    return out;
}

bool MeasureTextExtent(ResFont* font, int spacing, const std::wstring& text, int* width, int* height) {
    ts::Font* f = FontOf(font);
    // On failure the outputs stay untouched, so callers set them to 0 beforehand. Empty text
    // measures 0 by 0 without asking the font.
    if (!f) return false;
    ts::Point size(0, 0);
    if (!text.empty()) size = f->MeasureText(text, spacing);
    if (width) *width = size.x;
    if (height) *height = size.y;
    return true;
}

void AddGlyphQuad(TextBatch& batch, float atlasWidth, float atlasHeight, const ts::Rect& source,
                  const ts::Rect& destination, const ts::Color& color) {
    const float left = float(destination.x);
    const float right = float(destination.x + destination.width);
    const float top = float(destination.y);
    const float bottom = float(destination.y + destination.height);
    // Texture coordinates are fractions of the atlas: a source at x 32, 16 wide, in an atlas of
    // 256 runs from 0.125 to 0.1875. The atlas sizes must not be 0.
    const float u0 = float(source.x) / atlasWidth;
    const float u1 = float(source.x + source.width) / atlasWidth;
    const float v0 = float(source.y) / atlasHeight;
    const float v1 = float(source.y + source.height) / atlasHeight;
    const uint32_t word = color.ToARGB();
    const TextVertex topLeft{left, top, 0.0f, word, u0, v0};
    const TextVertex topRight{right, top, 0.0f, word, u1, v0};
    const TextVertex bottomLeft{left, bottom, 0.0f, word, u0, v1};
    const TextVertex bottomRight{right, bottom, 0.0f, word, u1, v1};
    // Two triangles share the diagonal from top right to bottom left; its corners are repeated
    // because the list has no indices.
    batch.push_back(topLeft);
    batch.push_back(topRight);
    batch.push_back(bottomLeft);
    batch.push_back(bottomLeft);
    batch.push_back(topRight);
    batch.push_back(bottomRight);
}

void RenderTextLine(TextBatch* glyphs, TextBatch* outlines, ResFont* font, int align, int width,
                    const ts::Point& origin, int anchorIndex, int spacing, TextColorStack* colors,
                    const ts::Color* outlineColor, int alpha, TextClickStack* clicks, int* clickResult,
                    const ts::Point& hitPoint, const std::wstring& text) {
    ts::Font* f = FontOf(font);
    if (!f || text.empty()) return;
    // Reused strings: a line is laid out at every draw without allocating.
    static std::wstring plain;
    static std::wstring anchored;
    StripInto(plain, text);
    int w = 0;
    MeasureTextExtent(font, spacing, plain, &w, nullptr);
    ReserveMore(glyphs, 3 * plain.size());
    ReserveMore(outlines, 3 * plain.size());

    ts::Color tint(255, 255, 255, 255);
    if (outlineColor) {
        tint = *outlineColor;
        tint.a = uint8_t(int(outlineColor->a) * alpha / 255);
    }

    // In a width of 200 a line of 80 starts at 60 when centred and at 120 when right-aligned. A
    // line wider than the width gets a negative offset in both cases.
    int offset = 0;
    if (align == kAlignCenter) {
        offset = (width - w) / 2;
    } else if (align == kAlignRight) {
        offset = width - w;
    } else if (align == kAlignAnchor) {
        // The index counts characters after the markup is removed and is clamped to the text.
        // Shifting left by the width before it puts that character at the origin.
        anchored.assign(plain, 0, size_t(std::clamp(anchorIndex, 0, int(plain.size()))));
        int anchorWidth = 0;
        MeasureTextExtent(font, spacing, anchored, &anchorWidth, nullptr);
        offset = -anchorWidth;
    }
    ts::Point pen(origin.x + offset, origin.y);

    float atlasWidth = 1.0f;
    float atlasHeight = 1.0f;
    if (ts::Surface* atlas = f->GetSurface().Get()) {
        // At least 1, since AddGlyphQuad divides by these sizes.
        atlasWidth = float(std::max(1, atlas->GetWidth()));
        atlasHeight = float(std::max(1, atlas->GetHeight()));
    }
    const int margin = f->GetOutlineMargin();
    TagState tags{colors, clicks, glyphs != nullptr, clickResult != nullptr, alpha};

    // The tokens outside braces, read in place: runs of text are drawn, a
    // lone "}" is ignored, and a "{" starts markup up to the next "}".
    const std::wstring_view all(text);
    size_t i = 0;
    while (i < all.size()) {
        const wchar_t c = all[i];
        if (c == L'}') {
            ++i;
            continue;
        }
        if (c == L'{') {
            // A tag is "{", one run of text and "}"; a second "{" before the
            // "}" spoils it, and the markup then runs to the next "}".
            const size_t stop = all.find_first_of(L"{}", i + 1);
            // An unclosed "{" ends the line here: nothing after it is drawn or hit.
            if (stop == std::wstring_view::npos) return;
            if (all[stop] == L'}') {
                if (stop > i + 1) ApplyTag(all.substr(i + 1, stop - i - 1), tags);
                i = stop + 1;
                continue;
            }
            // In "{a{b}c" the second brace at 2 spoils the tag, the "}" is found at 4, and drawing
            // resumes with "c" at 5.
            const size_t close = all.find(L'}', stop);
            if (close == std::wstring_view::npos) return;
            i = close + 1;
            continue;
        }
        const ts::Rect& g = f->GetGlyph(c);
        const ts::Rect d(pen.x, pen.y, g.width, g.height);
        if (glyphs) {
            // Tags met so far have left the current colour on top of the stack; without a stack
            // the glyph is white at the given alpha.
            const ts::Color color =
                colors && !colors->empty() ? colors->back() : ts::Color(255, 255, 255, uint8_t(alpha));
            AddGlyphQuad(*glyphs, atlasWidth, atlasHeight, g, d, color);
        }
        if (outlines) {
            const ts::Rect o = f->GetGlyphRect(c);
            // The outline image reaches beyond the glyph, so it starts up and left by the margin:
            // with margin 2, a pen at (50, 10) gives (48, 8).
            AddGlyphQuad(*outlines, atlasWidth, atlasHeight, o, ts::Rect(pen.x - margin, pen.y - margin, o.width, o.height),
                         tint);
        }
        // Only the glyph's own cell counts, not the spacing after it. Returning at once leaves the
        // stacks as they stood at the hit, so they should not be carried on to another line.
        if (clickResult && clicks && !clicks->empty() && d.Contains(hitPoint)) {
            *clickResult = clicks->back();
            return;
        }
        // A glyph 10 wide with spacing 2 moves the pen by 12; tags never move it.
        pen.x += g.width + spacing;
        ++i;
    }
}

void DrawTextBatch(ts::Display* display, const TextBatch& batch, ts::Surface* atlas) {
    // A null atlas is a normal case: Draw passes one for a font without outlines.
    if (!display || !atlas || batch.size() < 3) return;
    display->DrawTriangles(batch.data(), 0, int(batch.size() / 3), atlas);
}
