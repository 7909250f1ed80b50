// An actor that fills its rectangle with one colour and may draw a border
// two pixels thick inside it.  The fill colour takes the place of the actor
// colour (SetColor and GetColor read and write it), so the actor's image
// and children are drawn untinted on top.
#pragma once

#include "scene/Actor.h"

class ColorRect : public Actor {
public:
    ColorRect();
    ColorRect(const ColorRect& source) = default;
    ~ColorRect() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeColorRect || Actor::IsA(typeId); }
    // "color" (red, green, blue, optional alpha), then the actor's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void Draw(const DrawContext& context) override;
    ts::Color GetColor() const override { return fill_; }
    void SetColor(const ts::Color& color) override { fill_ = color; }

    // An alpha of 0 draws no border.
    virtual void SetBorderColor(const ts::Color& color) { border_ = color; }

    ts::Color GetBorderColor() const { return border_; }

private:
    ts::Color fill_{128, 128, 128, 255};
    ts::Color border_{0, 0, 0, 0};
};
