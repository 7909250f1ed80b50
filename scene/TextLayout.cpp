#include "scene/TextLayout.h"

#include <algorithm>

#include "scene/ResFont.h"
#include "shell/Font.h"
#include "shell/TextUtils.h"

namespace {

bool IsColorTag(const std::wstring& name) { return name == L"color" || name == L"c"; }

// Room for `more` vertices, growing geometrically so that one line after
// another never copies the batch over and over.
void ReserveMore(TextBatch* batch, size_t more) {
    if (!batch) return;
    const size_t wanted = batch->size() + more;
    if (wanted > batch->capacity()) batch->reserve(std::max(wanted, batch->capacity() * 2));
}

ts::Font* FontOf(ResFont* font) { return font ? font->GetFont() : nullptr; }

// What one tag changes: a colour or click id pushed, or one popped.
struct TagState {
    TextColorStack* colors;
    TextClickStack* clicks;
    bool glyphs;      // a glyph batch is present
    bool wantsClick;  // a click result is wanted
    int alpha;
};

void ApplyTag(const std::wstring& content, TagState& state) {
    MarkupTokenizer inner(content, true);
    const MarkupToken first = inner.NextToken();
    if (first.kind == kTokenText) {
        if (inner.NextToken().kind != kTokenEquals) return;
        const MarkupToken value = inner.NextToken();
        if (value.kind != kTokenText) return;
        if (IsColorTag(first.text)) {
            if (!state.glyphs || !state.colors) return;
            ts::Color color = ts::ParseHexColor(value.text);
            color.a = uint8_t(int(color.a) * state.alpha / 255);
            state.colors->push_back(color);
        } else if (first.text == L"click") {
            if (state.clicks && state.wantsClick) state.clicks->push_back(ts::ParseInt(value.text));
        }
    } else if (first.kind == kTokenSlash) {
        const MarkupToken name = inner.NextToken();
        if (name.kind != kTokenText) return;
        if (IsColorTag(name.text)) {
            // The text's own colour at the bottom is never popped.
            if (state.glyphs && state.colors && state.colors->size() > 1) state.colors->pop_back();
        } else if (name.text == L"click") {
            if (state.clicks && state.wantsClick && !state.clicks->empty()) state.clicks->pop_back();
        }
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
    pos_ = end;
    return token;
}

std::wstring StripMarkup(const std::wstring& text) {
    std::wstring out = text;
    for (;;) {
        const size_t open = out.find(L'{');
        if (open == std::wstring::npos) break;
        const size_t close = out.find(L'}', open);
        if (close == std::wstring::npos) break;
        out.erase(open, close - open + 1);
    }
    return out;
}

bool MeasureTextExtent(ResFont* font, int spacing, const std::wstring& text, int* width, int* height) {
    ts::Font* f = FontOf(font);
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
    const float u0 = float(source.x) / atlasWidth;
    const float u1 = float(source.x + source.width) / atlasWidth;
    const float v0 = float(source.y) / atlasHeight;
    const float v1 = float(source.y + source.height) / atlasHeight;
    const uint32_t word = color.ToARGB();
    const TextVertex topLeft{left, top, 0.0f, word, u0, v0};
    const TextVertex topRight{right, top, 0.0f, word, u1, v0};
    const TextVertex bottomLeft{left, bottom, 0.0f, word, u0, v1};
    const TextVertex bottomRight{right, bottom, 0.0f, word, u1, v1};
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
    const std::wstring plain = StripMarkup(text);
    int w = 0;
    MeasureTextExtent(font, spacing, plain, &w, nullptr);
    ReserveMore(glyphs, 3 * plain.size());
    ReserveMore(outlines, 3 * plain.size());

    ts::Color tint(255, 255, 255, 255);
    if (outlineColor) {
        tint = *outlineColor;
        tint.a = uint8_t(int(outlineColor->a) * alpha / 255);
    }

    int offset = 0;
    if (align == kAlignCenter) {
        offset = (width - w) / 2;
    } else if (align == kAlignRight) {
        offset = width - w;
    } else if (align == kAlignAnchor) {
        const size_t count = size_t(std::clamp(anchorIndex, 0, int(plain.size())));
        int anchorWidth = 0;
        MeasureTextExtent(font, spacing, plain.substr(0, count), &anchorWidth, nullptr);
        offset = -anchorWidth;
    }
    ts::Point pen(origin.x + offset, origin.y);

    float atlasWidth = 1.0f;
    float atlasHeight = 1.0f;
    if (RefPtr<ts::Surface> atlas = f->GetSurface()) {
        atlasWidth = float(std::max(1, atlas->GetWidth()));
        atlasHeight = float(std::max(1, atlas->GetHeight()));
    }
    const int margin = f->GetOutlineMargin();
    TagState tags{colors, clicks, glyphs != nullptr, clickResult != nullptr, alpha};

    MarkupTokenizer tokens(text, false);
    for (MarkupToken token = tokens.NextToken(); token.kind != kTokenEnd; token = tokens.NextToken()) {
        if (token.kind == kTokenText) {
            for (wchar_t c : token.text) {
                const ts::Rect& g = f->GetGlyph(c);
                const ts::Rect d(pen.x, pen.y, g.width, g.height);
                if (glyphs) {
                    const ts::Color color =
                        colors && !colors->empty() ? colors->back() : ts::Color(255, 255, 255, uint8_t(alpha));
                    AddGlyphQuad(*glyphs, atlasWidth, atlasHeight, g, d, color);
                }
                if (outlines) {
                    const ts::Rect o = f->GetGlyphRect(c);
                    AddGlyphQuad(*outlines, atlasWidth, atlasHeight, o,
                                 ts::Rect(pen.x - margin, pen.y - margin, o.width, o.height), tint);
                }
                if (clickResult && clicks && !clicks->empty() && d.Contains(hitPoint)) {
                    *clickResult = clicks->back();
                    return;
                }
                pen.x += g.width + spacing;
            }
        } else if (token.kind == kTokenOpenBrace) {
            // A tag is "{", one run of text and "}"; anything else up to the
            // next "}" is markup without effect.
            MarkupToken content = tokens.NextToken();
            if (content.kind == kTokenText) {
                MarkupToken close = tokens.NextToken();
                if (close.kind == kTokenCloseBrace) {
                    ApplyTag(content.text, tags);
                    continue;
                }
                content = close;
            }
            while (content.kind != kTokenCloseBrace && content.kind != kTokenEnd) content = tokens.NextToken();
            if (content.kind == kTokenEnd) return;
        }
        // A lone "}" and anything else: ignored.
    }
}

void DrawTextBatch(ts::Display* display, const TextBatch& batch, ts::Surface* atlas) {
    if (!display || !atlas || batch.size() < 3) return;
    display->DrawTriangles(batch.data(), 0, int(batch.size() / 3), atlas);
}
