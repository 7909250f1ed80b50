// A display that draws nothing and makes no textures: the base of the fake
// displays of the tests and benchmarks, which override only what they check.
#pragma once

#include <string>

#include "shell/Display.h"

namespace kxtest {

// Answers each query with a constant and keeps no state, so no setter changes what a later getter
// returns and calls may come in any order. Init and the two scene openers report success, so a
// caller goes on to its drawing calls, which have empty bodies. Render-to-texture, UpdateSurface
// and SetFullScreen report failure, and the surface makers return an empty RefPtr.
class NullDisplay : public ts::Display {
public:
    ts::TextureCaps GetTextureCaps() override { return {2048, 2048, false}; }
    uint32_t GetModulationColor() override { return 0xffffffffu; }
    // Writes through both pointers unchecked, so neither may be null. The 800 x 600 is repeated in
    // GetModeWidth and GetModeHeight; a fake that changes the size must override all three to stay
    // consistent.
    void GetScreenSize(int* width, int* height) override { *width = 800; *height = 600; }
    int GetModeHeight() override { return 600; }
    // Echoes the format asked for, so no request is ever turned down or replaced.
    int GetSupportedFormat(int format) override { return format; }
    int GetModeWidth() override { return 800; }
    // Window and logical coordinates are the same here: (10, 20) stays (10, 20).
    void WindowToLogical(ts::Point* out, const ts::Point& point) override { *out = point; }
    int GetBackBufferFormat() override { return 6; }
    void SetModulationColor(const ts::Color&) override {}
    void SetModulationColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void SetBlendState(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    void SetBlendMode(int) override {}
    void SetWorldTransform(const Matrix4&) override {}
    void SetClipRect(const ts::Rect*) override {}
    void SetCursorImage(int, int, ts::Surface*) override {}
    bool BeginRenderToTexture(ts::Surface*, const ts::Rect*) override { return false; }
    void EndRenderToTexture() override {}
    void AfterReset() override {}
    void BeforeReset() override {}
    bool BeginScene(const ts::Rect*) override { return true; }
    bool BeginSceneRect(const ts::Rect*) override { return true; }
    void EndSceneOnly() override {}
    // Empty like the other makers' results, so callers must test it before use.
    RefPtr<ts::Surface> CreateNativeSurface(int, int, int, int, bool, bool) override { return {}; }
    RefPtr<ts::Surface> CreateManagedSurface(int, int, int) override { return {}; }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData&) override { return {}; }
    RefPtr<ts::Surface> CreateDynamicSurface(int, int, int) override { return {}; }
    bool UpdateSurface(const ts::Rect&, const ts::Point&, ts::Surface*) override { return false; }
    void ClearWithColor(uint8_t, uint8_t, uint8_t, uint8_t) override {}
    bool SetFullScreen(int, int, bool) override { return false; }
    void DrawTriangles(const TextVertex*, int, int, ts::Surface*) override {}
    void EndScene() override {}
    void FillRect(const ts::Rect&) override {}
    bool Init(int, int, bool, bool, bool) override { return true; }
    void DrawLineF(const Vector3&, const Vector3&) override {}
    void DrawLine(const ts::Point&, const ts::Point&) override {}
    void SetDebugText(const std::wstring&) override {}
};

}  // namespace kxtest
