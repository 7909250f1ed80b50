// An actor that stretches a frame image over any size: its animation is a
// grid of 3 loops (top, middle and bottom rows) by 3 cels (left, middle and
// right tiles), and the middle tiles repeat until the minimum size is
// covered in whole tiles.  A single-cel image is drawn as it is.  Window
// and panel backgrounds are made of it.
#pragma once

#include "scene/Actor.h"

class TiledActor : public Actor {
public:
    TiledActor();
    TiledActor(const TiledActor& source) = default;
    ~TiledActor() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeTiledActor || Actor::IsA(typeId); }
    // The item's own size, not the cel's.
    int GetHeight() const override { return Item::GetHeight(); }
    int GetWidth() const override { return Item::GetWidth(); }
    // Cel size times columns (rows); 0 without an image.
    int GetContentWidth() const override;
    int GetContentHeight() const override;
    // "minSize" and "colorKey", then the actor's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    void Draw(const DrawContext& context) override;
    void SetAnim(ResAnim* anim, int loop, int cel) override;
    // Always loop 0, cel 0.
    void SetAnimByName(const std::wstring& id, int loop, int cel) override;

    virtual ts::Point GetMinSize() const { return minSize_; }
    virtual void SetMinSize(const ts::Point& size);
    // Rounds the minimum size up to whole cels and takes that size.
    virtual void UpdateTiling();

    int GetRows() const { return rows_; }
    int GetColumns() const { return columns_; }
    bool GetColorKey() const { return colorKey_; }

    // Tiles along one side, so that a minimum size from data cannot make a
    // frame's draw loop run for minutes.
    static constexpr int kMaxTilesPerSide = 1024;

private:
    // Columns and rows for cels of cw x ch; false without a minimum width.
    bool ComputeTiling(int cw, int ch);

    bool colorKey_ = true;
    ts::Point minSize_;
    int rows_ = 0;
    int columns_ = 0;
};
