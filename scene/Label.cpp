/*
 * Lays out one line of marked-up text with a bitmap font and draws it from the font's outline and
 * glyph atlases. Properties and setters put the style and text in place, and Draw lays the line
 * out afresh on each call, so a change shows at the next draw. The triangles go through two
 * batches that all labels share: they are emptied, filled and handed to the display before the
 * children are drawn, because a label among the children fills the same batches again.
 */
#include "scene/Label.h"

#include <sstream>

#include "scene/ResFont.h"
#include "scene/ResourceManager.h"
#include "shell/Font.h"
#include "shell/TextUtils.h"

ts::Surface* FontAtlas(ResFont* font) {
    ts::Font* f = font ? font->GetFont() : nullptr;
    return f ? f->GetSurface().Get() : nullptr;
}

ts::Surface* FontOutlineAtlas(ResFont* font) {
    ts::Font* f = font ? font->GetFont() : nullptr;
    return f ? f->GetOutlineSurface().Get() : nullptr;
}

Label::Label() { SetName(L"Label"); }

// The contents last only until the next label with text draws, so no caller may hold on to them.
TextBatch& Label::GlyphBatch() {
    static TextBatch batch;
    return batch;
}

TextBatch& Label::OutlineBatch() {
    static TextBatch batch;
    return batch;
}

std::wstring Label::Describe(bool withModifiers) const {
    std::wostringstream text;
    text << Actor::Describe(withModifiers) << L" [Label] color=" << ts::ColorToString(GetColor())
         << L" align=" << align_ << L" text=" << text_;
    return text.str();
}

// The first matching name wins and answers true; other names go on to the actor. Setting "align"
// also puts the anchor index back to 0, and "outlinecolor" is read as a hex colour, unlike the
// other two colours.
bool Label::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"text") {
        SetText(value);
    } else if (name == L"backColor") {
        SetBackColor(ts::ParseColor(value));
    } else if (name == L"backFill") {
        SetBackFill(ts::ParseBool(value));
    } else if (name == L"color") {
        SetColor(ts::ParseColor(value));
    } else if (name == L"align") {
        SetAlign(ts::ParseInt(value), 0);
    } else if (name == L"font") {
        SetFontByName(value);
    } else if (name == L"size") {
        SetSize(ts::ParsePoint(value));
    } else if (name == L"spacing") {
        SetSpacing(ts::ParseInt(value));
    } else if (name == L"outlinecolor") {
        SetOutlineColor(ts::ParseHexColor(value));
    } else {
        return Actor::SetProperty(name, value);
    }
    return true;
}

Item* Label::Clone(int arg) const {
    Label* copy = new Label(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

int Label::SetAlpha(int alpha) {
    if (alpha == GetAlpha()) return GetAlpha();
    return Actor::SetAlpha(alpha);
}

void Label::SetColor(const ts::Color& color) { Actor::SetColor(color); }

// Without a font, width and height are left untouched, so the result must be checked before they
// are used.
bool Label::MeasureText(const std::wstring& text, int* width, int* height) const {
    if (!font_) return false;
    return MeasureTextExtent(font_, spacing_, StripMarkup(text), width, height);
}

void Label::SetAlign(int align, int anchorIndex) {
    align_ = align;
    anchorIndex_ = anchorIndex;
}

// Without a resource manager the font becomes null, and Draw then returns at once.
void Label::SetFontByName(const std::wstring& id) { SetFont(gResourceManager ? gResourceManager->LoadFont(id) : nullptr); }

void Label::SetText(const std::wstring& value) { ResolveString(text_, value); }

// The back colour, outline colour, size and text stay this label's own.
void Label::CopyStyleFrom(const Label& other) {
    SetAlign(other.GetAlign(), 0);
    SetColor(other.GetColor());
    SetFont(other.GetFont());
    SetSpacing(other.GetSpacing());
    SetBackFill(other.GetBackFill());
}

// Uses the extent last recorded and measures nothing itself: 100 x 20 with a margin of 4 gives 108
// x 28.
void Label::SetSizeFromExtent(int margin) { SetSize(ts::Point(extent_.x + 2 * margin, extent_.y + 2 * margin)); }

void Label::Draw(const DrawContext& context) {
    if (!font_) return;
    SetCachedContext(context);
    DrawContext child;
    if (!PrepareDraw(context, child)) return;
    ts::Display* display = context.display;
    if (backFill_ && display) {
        // The fill gets about half the label's opacity: alpha 255 gives 128, alpha 100 gives 50.
        display->SetModulationColor(backColor_.r, backColor_.g, backColor_.b, uint8_t(child.alpha * 128 / 255));
        display->FillRect(ts::Rect(0, 0, GetWidth(), GetHeight()));
    }
    if (!text_.empty()) {
        ts::Color base = GetColor();
        base.a = uint8_t(child.alpha);
        // Reused like the batches: a draw allocates nothing once warm.
        static TextColorStack colors;
        // Starts the stack again with the base colour alone, so that no colour left by an earlier
        // draw carries over.
        colors.assign(1, base);
        TextBatch& glyphs = GlyphBatch();
        TextBatch& outlines = OutlineBatch();
        glyphs.clear();
        outlines.clear();
        ts::Surface* outlineAtlas = FontOutlineAtlas(font_);
        RenderTextLine(&glyphs, outlineAtlas ? &outlines : nullptr, font_, align_, Item::GetWidth(), ts::Point(0, 0),
                       anchorIndex_, spacing_, &colors, &outlineColor_, child.alpha, nullptr, nullptr, ts::Point(),
                       text_);
        // Without a display the layout has still run, and the batches can be read through
        // GlyphBatch and OutlineBatch.
        if (display) {
            display->SetWorldTransform(child.transform);
            // The outline goes first so that the glyphs lie over it.
            DrawTextBatch(display, outlines, outlineAtlas);
            display->SetWorldTransform(child.transform);
            DrawTextBatch(display, glyphs, FontAtlas(font_));
        }
    }
    DrawChildren(child);
    SetCachedContext(context);
}
