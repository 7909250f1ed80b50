// Multi-line text: the text is word-wrapped once, when it is set, at the
// item's width; the lines are aligned horizontally (like a label) and the
// block vertically, drawn in at most two triangle lists from two
// process-wide batches (separate from the labels'), with one colour stack
// running over all lines.  "{n}" breaks a line.  A press and a release on
// the same "{click=ID}" span posts kind 24 with the span's id.
//
// The style (alignment, font, spacing, click id) lives in an embedded
// ClickableLabel that never joins the tree.  Main thread only, except
// construction and destruction.
#pragma once

#include <string>
#include <vector>

#include "scene/Actor.h"
#include "scene/ClickableLabel.h"

class ResFont;

class TextBlock : public Actor {
public:
    TextBlock();
    ~TextBlock() override;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor || typeId == kTypeTextBlock;
    }
    // "align", "valign", "clickStateColor"N, "clickID", "font", "lineSkip",
    // "shadowColor", "shadowOffset", "spacing", "text", "outlinecolor", then
    // the actor's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // Children first, then the text above them.
    void Draw(const DrawContext& context) override;
    // Presses and releases on clickable spans.
    bool HandleEvent(InputEvent& event) override;
    // The style label's colour.
    ts::Color GetColor() const override;

    virtual int GetAlign() const;
    virtual ResFont* GetFont() const;
    virtual int GetLineCount() const { return int(lines_.size()); }
    // The line skip, else the style font's line height (0 without a font).
    virtual int GetLineHeight() const;
    virtual ts::Color GetOutlineColor() const { return outlineColor_; }
    virtual int GetSpacing() const;
    virtual std::wstring GetText() const { return text_; }
    virtual int GetVAlign() const { return valign_; }
    // (0, 0, widest line, sum of the lines' heights), markup left out; all 0
    // without a font.
    virtual void MeasureLines(ts::Rect* out) const;
    virtual void SetAlign(int align);
    // A changed flag is stored; becoming true also sets the style's click id.
    virtual void SetClickable(bool clickable, int id);
    virtual void SetFont(ResFont* font);
    virtual void SetFontByName(const std::wstring& id);
    virtual void SetIndent(int indent) { indent_ = indent; }
    virtual void SetLineSkip(int skip) { lineSkip_ = skip; }
    virtual void SetOutlineColor(const ts::Color& color) { outlineColor_ = color; }
    virtual void SetSpacing(int spacing);
    // Stores the resolved text and wraps it at the current width when there
    // is a font; later changes of size or font do not wrap again.
    virtual void SetText(const std::wstring& value);
    virtual void SetVAlign(int valign) { valign_ = valign; }
    // "{n}" becomes a line break, then WrapLines.
    virtual void WrapText(const std::wstring& text, std::vector<std::wstring>& lines, int width, ResFont* font);

    // The clickable span under a point of the item's own coordinates.
    bool HitTestClick(const ts::Point& point, int* id) const;
    // The first line's y: 0, centred (2) or bottom (3), negative when the
    // text is taller than the block.
    int GetVerticalOffset() const;
    const std::vector<std::wstring>& GetLines() const { return lines_; }
    int GetIndent() const { return indent_; }
    int GetLineSkip() const { return lineSkip_; }
    int GetPressedClickID() const { return pressedClickId_; }
    bool IsClickable() const { return clickable_; }
    ClickableLabel& GetStyle() { return style_; }
    const ClickableLabel& GetStyle() const { return style_; }

    static TextBatch& GlyphBatch();
    static TextBatch& OutlineBatch();

private:
    bool clickable_ = false;
    int lineSkip_ = 0;
    ClickableLabel style_;
    std::wstring text_;
    int indent_ = 0;
    int valign_ = 1;
    ts::Color outlineColor_{0, 0, 0, 255};
    std::vector<std::wstring> lines_;
    int pressedClickId_ = -1;
};

// Word-wraps a text (with line-break characters, no "{n}") into lines no
// wider than `width` where the words allow: split at runs of blanks,
// hyphens and line breaks; a separator at which a line breaks is dropped; a
// token wider than the width stays whole on a line of its own.
void WrapLines(const std::wstring& text, std::vector<std::wstring>& lines, int width, int spacing, ResFont* font);
