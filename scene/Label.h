// One line of text drawn with a bitmap font: aligned in the item's width,
// in the actor colour with inline colour markup, optionally outlined and
// over a filled background.  A label is drawn with at most two triangle
// lists (outline atlas, glyph atlas) from two process-wide batches that keep
// their capacity.  Without a font nothing is drawn, children included.
//
// Main thread only, except construction and destruction.
#pragma once

#include <string>

#include "scene/Actor.h"
#include "scene/TextLayout.h"
#include "shell/Color.h"

class ResFont;

class Label : public Actor {
public:
    Label();
    Label(const Label& source) = default;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor || typeId == kTypeLabel;
    }
    // The actor's text, then " [Label] color=r,g,b align=N text=...".
    std::wstring Describe(bool withModifiers) const override;
    // "text", "backColor", "backFill", "color", "align", "font", "size",
    // "spacing", "outlinecolor", then the actor's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    void Draw(const DrawContext& context) override;
    // Only when the value differs from the current alpha.
    int SetAlpha(int alpha) override;
    void SetColor(const ts::Color& color) override;

    virtual int GetAlign() const { return align_; }
    virtual bool GetBackFill() const { return backFill_; }
    virtual ResFont* GetFont() const { return font_; }
    virtual ts::Color GetOutlineColor() const { return outlineColor_; }
    virtual int GetSpacing() const { return spacing_; }
    virtual std::wstring GetText() const { return text_; }
    // The text without its markup in the label's font and spacing; false
    // without a font.
    virtual bool MeasureText(const std::wstring& text, int* width, int* height) const;
    virtual void SetAlign(int align, int anchorIndex);
    virtual void SetBackFill(bool fill) { backFill_ = fill; }
    virtual void SetBackColor(const ts::Color& color) { backColor_ = color; }
    virtual void SetFont(ResFont* font) { font_ = font; }
    // The resource manager's font of that id; none when unknown.
    virtual void SetFontByName(const std::wstring& id);
    virtual void SetOutlineColor(const ts::Color& color) { outlineColor_ = color; }
    virtual void SetSpacing(int spacing) { spacing_ = spacing; }
    // The value as the tree's ResolveString gives it.
    virtual void SetText(const std::wstring& value);
    // Alignment (anchor index 0), colour, font, spacing and back fill.
    virtual void CopyStyleFrom(const Label& other);
    // Size := recorded extent + 2 x margin.
    virtual void SetSizeFromExtent(int margin);

    ts::Color GetBackColor() const { return backColor_; }
    int GetAnchorIndex() const { return anchorIndex_; }
    ts::Point GetRecordedExtent() const { return extent_; }
    void SetRecordedExtent(const ts::Point& extent) { extent_ = extent; }

    // The two process-wide batches every label draws from.
    static TextBatch& GlyphBatch();
    static TextBatch& OutlineBatch();

private:
    int align_ = kAlignLeft;
    bool backFill_ = false;
    ts::Color backColor_{0, 0, 0, 255};
    ResFont* font_ = nullptr;
    int spacing_ = 0;
    std::wstring text_;
    ts::Point extent_;
    int anchorIndex_ = 0;
    ts::Color outlineColor_{0, 0, 0, 255};
};

// The atlases of a font resource (null when it has none).
ts::Surface* FontAtlas(ResFont* font);
ts::Surface* FontOutlineAtlas(ResFont* font);
