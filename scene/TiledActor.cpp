/*
 * Draws a frame from the cels of one animation and keeps the actor's size in step with the tiles.
 * A new animation or minimum size runs UpdateTiling, which turns the minimum size into column and
 * row counts and sets the size from them. Draw works the counts out again from the current cel
 * before it places the tiles, then draws the children on top. Both paths share columns_ and rows_,
 * which the content size is also read from.
 */
#include "scene/TiledActor.h"

#include "scene/ResAnim.h"
#include "shell/Display.h"
#include "shell/TextUtils.h"

namespace {

// Rounds up to whole tiles: with tiles of 32, a length of 96 gives 95 / 32 + 1 = 3 and 100 gives
// 99 / 32 + 1 = 4. The tile must not be 0, which ComputeTiling checks first.
int TileCount(int length, int tile) {
    const int count = (length - 1) / tile + 1;
    if (count < 0) return 0;
    return count > TiledActor::kMaxTilesPerSide ? TiledActor::kMaxTilesPerSide : count;
}

}  // namespace

TiledActor::TiledActor() { SetName(L"TiledActor"); }

int TiledActor::GetContentWidth() const {
    RefPtr<ts::Surface> cel = GetSurface();
    return (GetAnim() && cel) ? cel->GetWidth() * columns_ : 0;
}

int TiledActor::GetContentHeight() const {
    RefPtr<ts::Surface> cel = GetSurface();
    return (GetAnim() && cel) ? cel->GetHeight() * rows_ : 0;
}

bool TiledActor::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"minSize") {
        SetMinSize(ts::ParsePoint(value));
        return true;
    }
    if (name == L"colorKey") {
        colorKey_ = ts::ParseBool(value);
        return true;
    }
    return Actor::SetProperty(name, value);
}

void TiledActor::SetAnim(ResAnim* anim, int loop, int cel) {
    Actor::SetAnim(anim, loop, cel);
    UpdateTiling();
}

void TiledActor::SetAnimByName(const std::wstring& id, int, int) { Actor::SetAnimByName(id, 0, 0); }

void TiledActor::SetMinSize(const ts::Point& size) {
    minSize_ = size;
    UpdateTiling();
}

bool TiledActor::ComputeTiling(int cw, int ch) {
    // Only the width is tested, so a minimum height of 0 still counts one row of cels taller than
    // a pixel. On false the earlier counts stay.
    if (minSize_.x == 0 || cw <= 0 || ch <= 0) return false;
    columns_ = TileCount(minSize_.x, cw);
    rows_ = TileCount(minSize_.y, ch);
    return true;
}

void TiledActor::UpdateTiling() {
    ResAnim* anim = GetAnim();
    RefPtr<ts::Surface> cel = GetSurface();
    if (!anim || !cel) return;
    const int cw = cel->GetWidth();
    const int ch = cel->GetHeight();
    if (ComputeTiling(cw, ch)) SetSize(ts::Point(columns_ * cw, rows_ * ch));
}

void TiledActor::Draw(const DrawContext& context) {
    SetCachedContext(context);
    DrawContext child = context;
    GetTransform().Multiply(child.transform, context.transform);
    ts::Display* display = context.display;
    if (display) {
        display->SetWorldTransform(child.transform);
        display->SetModulationColor(255, 255, 255, uint8_t(context.alpha));
        const ts::Color shadow = GetShadowColor();
        display->SetBlendState(shadow.r, shadow.g, shadow.b, 0);
    }
    ResAnim* anim = GetAnim();
    RefPtr<ts::Surface> current = GetSurface();
    if (anim && current) {
        const int cw = current->GetWidth();
        const int ch = current->GetHeight();
        if (anim->GetCels() == 1 && anim->GetLoops() == 1) {
            if (display) current->Draw(display, nullptr, ts::Rect(0, 0, cw, ch));
            // A single image takes its own size here, whatever the minimum size is.
            SetSize(ts::Point(cw, ch));
        } else {
            ComputeTiling(cw, ch);
            // One row of tiles: the end tiles always, the middle one between
            // them; a single column or row still shows both ends.
            auto drawRow = [&](int loop, int y) {
                // Loop and cel are the actor's own state, and GetSurface follows them, so each
                // must be set before the tile is fetched. Drawing ends on loop 2, cel 2.
                SetLoop(loop);
                SetCel(0);
                if (display) GetSurface()->Draw(display, nullptr, ts::Rect(0, y, cw, ch));
                SetCel(1);
                int column = 1;
                for (; column < columns_ - 1; ++column)
                    if (display) GetSurface()->Draw(display, nullptr, ts::Rect(column * cw, y, cw, ch));
                // The column carries on from the loop: with 4 columns the middle tiles go to 1 and
                // 2, the right one to 3.
                SetCel(2);
                if (display) GetSurface()->Draw(display, nullptr, ts::Rect(column * cw, y, cw, ch));
            };
            drawRow(0, 0);
            int row = 1;
            for (; row < rows_ - 1; ++row) drawRow(1, row * ch);
            drawRow(2, row * ch);
            SetSize(ts::Point(columns_ * cw, rows_ * ch));
        }
    }
    DrawChildren(child);
    SetCachedContext(context);
}
