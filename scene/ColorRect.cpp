/*
 * Paints a flat fill and an optional border in local space, then lets the actor draw itself over
 * them. The display holds colour, transform and blend mode as state, so they are set before the
 * first fill, and the border changes only the colour.
 */
#include "scene/ColorRect.h"

#include "shell/Display.h"
#include "shell/TextUtils.h"

ColorRect::ColorRect() { SetName(L"ColorRect"); }

bool ColorRect::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"color") {
        SetColor(ts::ParseColor(value));
        return true;
    }
    return Actor::SetProperty(name, value);
}

void ColorRect::Draw(const DrawContext& context) {
    SetCachedContext(context);
    if (ts::Display* display = context.display) {
        // The three alphas multiply as fractions of 255: 128, 255 and 128 give 64.
        const int a = (int(fill_.a) * GetAlpha() * context.alpha) / 255 / 255;
        display->SetModulationColor(fill_.r, fill_.g, fill_.b, uint8_t(a));
        Matrix4 world;
        GetTransform().Multiply(world, context.transform);
        display->SetWorldTransform(world);
        display->SetBlendMode(GetBlendMode());
        const ts::Rect local = GetLocalRect();
        display->FillRect(local);
        if (border_.a != 0) {
            const int b = (int(border_.a) * GetAlpha() * context.alpha) / 255 / 255;
            display->SetModulationColor(border_.r, border_.g, border_.b, uint8_t(b));
            const int w = local.width;
            const int h = local.height;
            display->FillRect(ts::Rect(0, 0, w, 2));
            display->FillRect(ts::Rect(0, 0, 2, h));
            // The strip ends at the right edge: a width of 100 puts it at x 98 and 99.
            display->FillRect(ts::Rect(w - 2, 0, 2, h));
            display->FillRect(ts::Rect(0, h - 2, w, 2));
        }
    }
    Actor::Draw(context);
}
