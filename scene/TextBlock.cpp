/*
 * Wraps marked-up text into lines once, then draws or hit-tests those stored lines. SetText
 * resolves the string, WrapText turns "{n}" into line breaks and WrapLines fills lines_, so font,
 * spacing and width must be in place before the text is set. Draw and HitTestClick both walk
 * lines_ through RenderTextLine with the same offsets, one to fill the shared batches, the other
 * to find a click span. HandleEvent remembers the span pressed and posts a click when the release
 * falls on the same one.
 */
#include "scene/TextBlock.h"

#include <algorithm>

#include "scene/ResFont.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/SceneEvents.h"
#include "shell/Font.h"
#include "shell/InputEvent.h"
#include "shell/TextUtils.h"

namespace {

constexpr int kSpanPointField = 16;
constexpr wchar_t kLineBreak = L'\n';

}  // namespace

void WrapLines(const std::wstring& text, std::vector<std::wstring>& lines, int width, int spacing, ResFont* font) {
    std::vector<std::wstring> tokens;
    ts::Split(text, tokens, L" -\n", true);
    std::wstring line;
    int lineWidth = 0;
    for (const std::wstring& token : tokens) {
        int w = 0;
        // Markup is stripped before measuring so that tags take no room; without a usable font w
        // stays 0.
        MeasureTextExtent(font, spacing, StripMarkup(token), &w, nullptr);
        const size_t breaks = size_t(std::count(token.begin(), token.end(), kLineBreak));
        // Strictly less: at width 100 a line of 60 takes a token of 39 but not one of 40. A token
        // holding a line break never joins the line.
        if (lineWidth + w < width && breaks == 0) {
            line += token;
            lineWidth += w;
            continue;
        }
        lines.push_back(ts::Trim(line));
        if (token == L" " || token == L"-") {
            // The separator at which the line breaks is dropped.
            line.clear();
            lineWidth = 0;
        } else if (breaks > 0) {
            // A run of n line breaks (blanks or hyphens around them too)
            // leaves n - 1 blank lines.
            line.clear();
            lineWidth = 0;
            // A blank stands for each empty line because the clean-up below erases empty strings:
            // "a", three breaks and "b" give "a", " ", " ", "b".
            for (size_t i = 1; i < breaks; ++i) lines.push_back(L" ");
        } else {
            // Also a token wider than the block: whole, on a line of its own.
            line = token;
            lineWidth = w;
        }
    }
    if (lineWidth > 0) lines.push_back(line);
    // Empty lines arise when the very first token already breaks the line, being too wide or a
    // line break.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::wstring& l) { return l.empty(); }),
                lines.end());
}

TextBlock::TextBlock() { SetName(L"TextBlock"); }

TextBlock::~TextBlock() = default;

TextBatch& TextBlock::GlyphBatch() {
    static TextBatch batch;
    return batch;
}

TextBatch& TextBlock::OutlineBatch() {
    static TextBatch batch;
    return batch;
}

bool TextBlock::SetProperty(const std::wstring& name, const std::wstring& value) {
    const int stateColor = ClickStateColorIndex(name);
    if (name == L"align") {
        SetAlign(ts::ParseInt(value));
    } else if (name == L"valign") {
        SetVAlign(ts::ParseInt(value));
    } else if (stateColor != -2) {
        // -2 means the name is no click state colour; another negative index is accepted and
        // ignored.
        if (stateColor >= 0) style_.SetClickStateColor(stateColor, ParseClickStateColor(value));
    } else if (name == L"clickID") {
        const int id = ts::ParseInt(value);
        SetClickable(id != 0, id);
    } else if (name == L"font") {
        SetFontByName(value);
    } else if (name == L"lineSkip") {
        SetLineSkip(ts::ParseInt(value));
    } else if (name == L"shadowColor" || name == L"shadowOffset") {
        // Text blocks have no shadow.
    } else if (name == L"spacing") {
        SetSpacing(ts::ParseInt(value));
    } else if (name == L"text") {
        SetText(value);
    } else if (name == L"outlinecolor") {
        SetOutlineColor(ts::ParseHexColor(value));
    } else {
        return Actor::SetProperty(name, value);
    }
    return true;
}

ts::Color TextBlock::GetColor() const { return style_.GetColor(); }
int TextBlock::GetAlign() const { return style_.GetAlign(); }
ResFont* TextBlock::GetFont() const { return style_.GetFont(); }
int TextBlock::GetSpacing() const { return style_.GetSpacing(); }
void TextBlock::SetAlign(int align) { style_.SetAlign(align, 0); }
void TextBlock::SetFont(ResFont* font) { style_.SetFont(font); }
void TextBlock::SetFontByName(const std::wstring& id) { style_.SetFontByName(id); }
void TextBlock::SetSpacing(int spacing) { style_.SetSpacing(spacing); }

int TextBlock::GetLineHeight() const {
    if (lineSkip_ != 0) return lineSkip_;
    ResFont* font = GetFont();
    ts::Font* f = font ? font->GetFont() : nullptr;
    return f ? f->GetLineHeight() : 0;
}

void TextBlock::MeasureLines(ts::Rect* out) const {
    if (!out) return;
    *out = ts::Rect();
    ResFont* font = GetFont();
    if (!font) return;
    // Heights come from the font's measurement, not from GetLineHeight, so a line skip does not
    // change this result.
    for (const std::wstring& line : lines_) {
        int w = 0;
        int h = 0;
        MeasureTextExtent(font, GetSpacing(), StripMarkup(line), &w, &h);
        out->width = std::max(out->width, w);
        out->height += h;
    }
}

void TextBlock::SetClickable(bool clickable, int id) {
    if (clickable == clickable_) return;
    clickable_ = clickable;
    if (clickable) style_.SetClickID(id);
}

void TextBlock::SetText(const std::wstring& value) {
    ResolveString(text_, value);
    lines_.clear();
    if (!text_.empty() && GetFont()) WrapText(text_, lines_, GetWidth(), GetFont());
}

void TextBlock::WrapText(const std::wstring& text, std::vector<std::wstring>& lines, int width, ResFont* font) {
    std::wstring broken = text;
    // The search resumes behind the character just put in: "a{n}b" matches at 1, shrinks to three
    // characters, and the next find starts at 2.
    for (size_t at = broken.find(L"{n}"); at != std::wstring::npos; at = broken.find(L"{n}", at + 1))
        broken.replace(at, 3, 1, kLineBreak);
    WrapLines(broken, lines, width, GetSpacing(), font);
}

int TextBlock::GetVerticalOffset() const {
    // Three lines of 20 in a height of 100 start at 20 when centred and at 40 at the bottom; in a
    // height of 50 the bottom case gives -10.
    const int textHeight = GetLineCount() * GetLineHeight();
    if (valign_ == 2) return (GetHeight() - textHeight) / 2;
    if (valign_ == 3) return GetHeight() - textHeight;
    return 0;
}

void TextBlock::Draw(const DrawContext& context) {
    SetCachedContext(context);
    DrawContext child;
    if (!GetChildren().empty()) {
        if (!PrepareDraw(context, child)) return;
        DrawChildren(child);
    }
    ResFont* font = GetFont();
    // PrepareDraw comes first in the test because it fills `child`, whose alpha and transform the
    // text needs below, also when there are no children.
    if (!PrepareDraw(context, child) || text_.empty() || !font) {
        SetCachedContext(context);
        return;
    }
    ts::Display* display = context.display;
    int y = GetVerticalOffset();
    // The qualified call gets the actor's own colour; the override in this class would return the
    // style label's.
    ts::Color base = Actor::GetColor();
    base.a = uint8_t(child.alpha);
    // One stack for the whole block: a colour runs on into the next lines.
    static TextColorStack colors;
    // Drops whatever the previous block left on the static stack; the base colour at the bottom is
    // what text returns to once its colour tags are closed.
    colors.assign(1, base);
    if (display) display->SetModulationColor(base);
    TextBatch& glyphs = GlyphBatch();
    TextBatch& outlines = OutlineBatch();
    glyphs.clear();
    outlines.clear();
    ts::Surface* outlineAtlas = FontOutlineAtlas(font);
    const int width = Item::GetWidth();
    const int lineHeight = GetLineHeight();
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The indent shifts every line but the first. The null click arguments make this a pure
        // drawing pass.
        RenderTextLine(&glyphs, outlineAtlas ? &outlines : nullptr, font, GetAlign(), width,
                       ts::Point(i > 0 ? indent_ : 0, y), 0, GetSpacing(), &colors, &outlineColor_, child.alpha,
                       nullptr, nullptr, ts::Point(), lines_[i]);
        y += lineHeight;
    }
    if (display) {
        // The vertices are in the item's own coordinates, so one transform places the whole block.
        // Outlines go first so that the glyphs cover them.
        display->SetWorldTransform(child.transform);
        DrawTextBatch(display, outlines, outlineAtlas);
        DrawTextBatch(display, glyphs, FontAtlas(font));
    }
    SetCachedContext(context);
}

bool TextBlock::HitTestClick(const ts::Point& point, int* id) const {
    ResFont* font = GetFont();
    if (text_.empty() || !font) return false;
    int y = GetVerticalOffset();
    // One stack for the whole call: a span may run over several lines.
    TextClickStack clicks;
    const int width = Item::GetWidth();
    for (size_t i = 0; i < lines_.size(); ++i) {
        int result = -1;
        // Alignment, indent, offset and spacing must stay the same as in Draw, or the clickable
        // areas drift away from the glyphs.
        RenderTextLine(nullptr, nullptr, font, GetAlign(), width, ts::Point(i > 0 ? indent_ : 0, y), 0, GetSpacing(),
                       nullptr, nullptr, 255, &clicks, &result, point, lines_[i]);
        if (result != -1) {
            if (id) *id = result;
            return true;
        }
        y += GetLineHeight();
    }
    return false;
}

bool TextBlock::HandleEvent(InputEvent& event) {
    if (event.handled) return false;
    const int kind = event.GetType();
    if (kind != kEventButtonDown && kind != kEventButtonUp) return Item::HandleEvent(event);
    // Cleared before any test, so a press beside the spans also forgets the earlier one and a
    // later release cannot match it.
    if (kind == kEventButtonDown) pressedClickId_ = -1;
    const ts::Point local = ConvertPoint(this, event.GetPoint(kSpanPointField), 0, 2);
    if (!GetLocalRect().Contains(local)) return Item::HandleEvent(event);
    int id = -1;
    if (!HitTestClick(local, &id)) return Item::HandleEvent(event);
    if (kind == kEventButtonDown) {
        // Pressing span 5 and releasing on span 7 posts nothing, yet both events count as
        // consumed.
        pressedClickId_ = id;
    } else if (id == pressedClickId_ && gRootItem) {
        gRootItem->PostEvent(kEventClick, id, 0, 0);
    }
    return true;
}
