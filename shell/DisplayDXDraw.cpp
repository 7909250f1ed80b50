// The display's drawing: textured quads, triangle lists, lines, filled
// rectangles, and the colour, blend, transform, clip, cursor and
// render-to-texture states.
#include "shell/DisplayDXPlatform.h"

#include "shell/Log.h"

namespace ts {

namespace {

// DrawPrimitiveUP steps through the caller's array by this many bytes, so every array handed to it
// here must hold TextVertex elements and nothing else.
constexpr UINT kVertexStride = sizeof(TextVertex);

// Copies element for element without transposing, so both matrix types must share one layout, with
// translation in row 3 as SetClipRect writes it.
D3DMATRIX ToD3D(const Matrix4& m)
{
    D3DMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[r][c];
    return out;
}

// Packs alpha into the high byte, then red, green and blue, which is the D3DCOLOR layout that
// vertex colours and Clear take. For example r=255, g=128, b=0, a=255 gives 0xFFFF8000.
uint32_t Argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace

// Corner order matters: the strip's two triangles share the edge between out[1] and out[2]. Source
// x=16, width=32 in a texture 64 wide gives u from 0.25 to 0.75. A zero texture size yields
// coordinate 0 instead of a division by zero. Positions carry no half-pixel shift, because the
// view matrix set in SetClipRect applies it.
void BuildQuad(TextVertex out[4], const Rect& s, int tw, int th, const Rect& d, uint32_t color)
{
    float u0 = tw ? float(s.x) / float(tw) : 0.0f;
    float u1 = tw ? float(s.x + s.width) / float(tw) : 0.0f;
    float v0 = th ? float(s.y) / float(th) : 0.0f;
    float v1 = th ? float(s.y + s.height) / float(th) : 0.0f;
    float x0 = float(d.x), x1 = float(d.x + d.width);
    float y0 = float(d.y), y1 = float(d.y + d.height);
    out[0] = TextVertex{x0, y0, 0.0f, color, u0, v0};
    out[1] = TextVertex{x1, y0, 0.0f, color, u1, v0};
    out[2] = TextVertex{x0, y1, 0.0f, color, u0, v1};
    out[3] = TextVertex{x1, y1, 0.0f, color, u1, v1};
}

void DisplayDX::DrawTextureQuad(Direct3DTexture8* texture, int tw, int th, const Rect* source,
                                const Rect& destination)
{
    if (!device_ || !texture)
        return;
    // A null source means the whole texture, so the coordinates run from 0 to 1.
    Rect s = source ? *source : Rect(0, 0, tw, th);
    TextVertex quad[4];
    BuildQuad(quad, s, tw, th, destination, modulationColor_);
    device_->SetTexture(0, texture);
    triangles_ += 2;
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, kVertexStride);
}

// The count is in triangles, so the array must hold three vertices for each: count 4 reads 12.
// Vertex colours are used as the caller filled them; modulationColor_ is not applied here.
void DisplayDX::DrawTriangles(const TextVertex* vertices, int, int count, Surface* surface)
{
    if (!device_ || !vertices || count <= 0 || !surface || !surface->IsHardware())
        return;
    Direct3DTexture8* texture = static_cast<HWSurfaceDX*>(surface)->GetTexture();
    if (!texture)
        return;
    device_->SetTexture(0, texture);
    triangles_ += count;
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(count), vertices, kVertexStride);
}

// Expects a device, which the callers check. Texture stage state persists between draws, so the
// five values changed here are read first and written back afterwards; otherwise the next textured
// quad would come out in plain vertex colour. The texture of stage 0 is not restored, as the
// textured draws each bind their own.
void DisplayDX::DrawUntextured(uint32_t primitiveType, int primitiveCount, const TextVertex* vertices)
{
    DWORD colorArg1 = 0, colorOp = 0, alphaArg1 = 0, alphaOp = 0, stage1ColorOp = 0;
    device_->GetTextureStageState(0, D3DTSS_COLORARG1, &colorArg1);
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
    device_->GetTextureStageState(0, D3DTSS_ALPHAARG1, &alphaArg1);
    device_->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &stage1ColorOp);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Stage 1 may be adding the colour set by SetBlendState. Switching it off keeps that colour
    // out of lines and fills, and the restore below brings it back for textured draws.
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTexture(0, nullptr);
    device_->DrawPrimitiveUP(D3DPRIMITIVETYPE(primitiveType), UINT(primitiveCount), vertices, kVertexStride);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, colorArg1);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, colorOp);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, alphaArg1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, stage1ColorOp);
}

void DisplayDX::DrawLineF(const Vector3& from, const Vector3& to)
{
    if (!device_)
        return;
    TextVertex line[2] = {TextVertex{from.x, from.y, from.z, modulationColor_, 0.0f, 0.0f},
                          TextVertex{to.x, to.y, to.z, modulationColor_, 0.0f, 0.0f}};
    // A line counts as one primitive in the triangle statistics.
    triangles_ += 1;
    DrawUntextured(D3DPT_LINELIST, 1, line);
}

void DisplayDX::DrawLine(const Point& from, const Point& to)
{
    DrawLineF(Vector3(float(from.x), float(from.y), 0.0f), Vector3(float(to.x), float(to.y), 0.0f));
}

void DisplayDX::FillRect(const Rect& rect)
{
    if (!device_)
        return;
    TextVertex quad[4];
    // The texture size of 1 x 1 is a mere placeholder: DrawUntextured selects the diffuse colour
    // alone, so the coordinates have no effect.
    BuildQuad(quad, Rect(), 1, 1, rect, modulationColor_);
    triangles_ += 2;
    DrawUntextured(D3DPT_TRIANGLESTRIP, 2, quad);
}

void DisplayDX::ClearWithColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (!device_)
        return;
    // With no rectangles given, Clear covers the current viewport, so an earlier SetClipRect
    // limits it. The depth flag is added only when a depth format is set, since Clear fails if
    // asked for a depth buffer that does not exist.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | (depthFormat_ ? D3DCLEAR_ZBUFFER : 0), Argb(r, g, b, a), 1.0f, 0);
}

void DisplayDX::SetModulationColor(const Color& color)
{
    // Touches no device state: the colour is copied into vertices as they are built, so it affects
    // later quads, lines and fills but nothing already drawn.
    modulationColor_ = Argb(color.r, color.g, color.b, color.a);
}

void DisplayDX::SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    modulationColor_ = Argb(r, g, b, a);
}

void DisplayDX::ResetModulationColor()
{
    modulationColor_ = 0xFFFFFFFFu;
    addColor_ = 0;
}

// Adds a constant colour to what stage 0 produces, using stage 1 and the texture factor. The
// colour is packed as 0x00RRGGBB, so r=64 alone gives 0x400000, and black means no addition.
// addColor_ remembers the last value so that only changes reach the device; without a device the
// value is just stored.
void DisplayDX::SetBlendState(uint8_t r, uint8_t g, uint8_t b, uint8_t)
{
    uint32_t c = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    if (!device_) {
        addColor_ = c;
        return;
    }
    if (c != 0) {
        // The stages need setting up only on the step from no colour to some colour. Going from
        // one nonzero colour to another changes the factor alone.
        if (addColor_ == 0) {
            device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
            device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
            device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
            device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            device_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
            device_->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
        if (c != addColor_)
            device_->SetRenderState(D3DRS_TEXTUREFACTOR, c);
    } else if (addColor_ != 0) {
        device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    addColor_ = c;
}

void DisplayDX::SetBlendMode(int mode)
{
    if (!device_)
        return;
    if (mode == kBlendOff) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return;
    }
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // A mode without a case below is passed through as the Direct3D blend factor for both source
    // and destination.
    DWORD source = DWORD(mode), destination = DWORD(mode);
    switch (mode) {
    case kBlendNormal:
        source = D3DBLEND_SRCALPHA;
        destination = D3DBLEND_INVSRCALPHA;
        break;
    case kBlendAdd:
        source = D3DBLEND_ONE;
        destination = D3DBLEND_ONE;
        break;
    case kBlendAddAlpha:
        source = D3DBLEND_SRCALPHA;
        destination = D3DBLEND_ONE;
        break;
    default:
        break;
    }
    device_->SetRenderState(D3DRS_SRCBLEND, source);
    device_->SetRenderState(D3DRS_DESTBLEND, destination);
}

// The test compares the upper-left 2 x 2 part exactly and ignores translation: a shift by (10, 20)
// keeps point sampling, while a scale of 1.5 switches to linear. Filter and transform are set
// together and hold for later draws until the next call.
void DisplayDX::SetWorldTransform(const Matrix4& matrix)
{
    if (!device_)
        return;
    // Point sampling whenever the transform neither scales nor rotates.
    bool plain = matrix.m[0][0] == 1.0f && matrix.m[0][1] == 0.0f && matrix.m[1][0] == 0.0f &&
                 matrix.m[1][1] == 1.0f;
    DWORD filter = plain ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    D3DMATRIX world = ToD3D(matrix);
    device_->SetTransform(D3DTS_WORLD, &world);
}

// Sets the viewport together with the projection and view that match it, so drawing code keeps
// using the same coordinates under any clip. A null rectangle means the whole logical picture.
void DisplayDX::SetClipRect(const Rect* rect)
{
    if (!device_)
        return;
    Rect r = rect ? *rect : Rect(0, 0, logicalWidth_, logicalHeight_);
    // A viewport cannot start left of or above the target.
    if (r.x < 0) {
        // Moving the edge to 0 must shrink the size by the same amount to keep the far edge in
        // place: x=-10, width=100 becomes x=0, width=90. A rectangle wholly outside ends up
        // negative here and is raised to 0 below.
        r.width += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        r.height += r.y;
        r.y = 0;
    }
    r.width = std::max(r.width, 0);
    r.height = std::max(r.height, 0);
    D3DVIEWPORT8 viewport{DWORD(r.x), DWORD(r.y), DWORD(r.width), DWORD(r.height), 0.0f, 1.0f};
    device_->SetViewport(&viewport);
    Matrix4 projection;
    // An empty clip still gets a projection of at least 1 x 1, which avoids dividing by a zero
    // extent.
    Matrix4::Orthographic(projection, float(std::max(r.width, 1)), float(std::max(r.height, 1)), 0.0f, 1.0f);
    // Window pixel (x, y) lands on the same window pixel whatever the
    // viewport; half a pixel up and left so texel centres meet pixel centres.
    Matrix4 view;
    view.SetIdentity();
    // Picture coordinates grow downwards while clip space grows upwards, so y is flipped. The
    // translation then moves the clip's centre to the origin: with x=100 and width=200, a vertex
    // at x=200 lands at -0.5, the centre less the half pixel.
    view.m[1][1] = -1.0f;
    view.m[3][0] = -float(r.x) - float(r.width) / 2.0f - 0.5f;
    view.m[3][1] = float(r.y) + float(r.height) / 2.0f + 0.5f;
    D3DMATRIX p = ToD3D(projection), v = ToD3D(view);
    device_->SetTransform(D3DTS_PROJECTION, &p);
    device_->SetTransform(D3DTS_VIEW, &v);
}

// The previous cursor is dropped and the hot spot stored before any check, so a rejected image
// leaves no cursor surface held. Only a hardware surface whose level 0 is 32 x 32 and in the
// managed pool is accepted.
void DisplayDX::SetCursorImage(int hotSpotX, int hotSpotY, Surface* surface)
{
    if (cursorLevel_)
        cursorLevel_->Release();
    cursorLevel_ = nullptr;
    cursorSurface_.Reset();
    cursorX_ = hotSpotX;
    cursorY_ = hotSpotY;
    if (!device_ || !surface || !surface->IsHardware())
        return;
    Direct3DTexture8* texture = static_cast<HWSurfaceDX*>(surface)->GetTexture();
    D3DSURFACE_DESC desc{};
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)))
        return;
    if (desc.Pool != D3DPOOL_MANAGED || desc.Width != 32 || desc.Height != 32)
        return;
    Direct3DSurface8* level = nullptr;
    if (FAILED(texture->GetSurfaceLevel(0, &level)))
        return;
    if (FAILED(device_->SetCursorProperties(UINT(hotSpotX), UINT(hotSpotY), level))) {
        level->Release();
        return;
    }
    // The reference obtained from GetSurfaceLevel passes to cursorLevel_ and is released by the
    // next call. cursorSurface_ keeps the owning surface alive alongside it.
    cursorLevel_ = level;
    cursorSurface_ = surface;
}

// Copies pixels from the current render target into level 0 of the surface's texture, so what it
// captures depends on what has been drawn and which target is set. CopyRects neither stretches nor
// converts formats.
bool DisplayDX::UpdateSurface(const Rect& source, const Point& at, Surface* surface)
{
    if (!device_ || !surface || !surface->IsHardware())
        return false;
    Direct3DTexture8* texture = static_cast<HWSurfaceDX*>(surface)->GetTexture();
    if (!texture)
        return false;
    Direct3DSurface8* target = nullptr;
    Direct3DSurface8* level = nullptr;
    bool ok = SUCCEEDED(device_->GetRenderTarget(&target)) && SUCCEEDED(texture->GetSurfaceLevel(0, &level));
    if (ok) {
        // RECT takes exclusive right and bottom edges, so x=10 with width=20 becomes 10 to 30.
        RECT r{source.x, source.y, source.x + source.width, source.y + source.height};
        POINT p{at.x, at.y};
        ok = SUCCEEDED(device_->CopyRects(target, &r, 1, level, &p));
    }
    // Both pointers start null and the calls above stop at the first failure, so each reference is
    // released only if it was obtained.
    if (level)
        level->Release();
    if (target)
        target->Release();
    return ok;
}

// Opens a device scene of its own, and scenes do not nest, so call it outside BeginScene and
// EndScene. After true, EndRenderToTexture must follow to restore the target and close the scene;
// after false, nothing is left open.
bool DisplayDX::BeginRenderToTexture(Surface* surface, const Rect* rect)
{
    if (!device_ || !surface || !surface->IsHardware())
        return false;
    if (device_->TestCooperativeLevel() != D3D_OK)
        return false;
    if (FAILED(device_->BeginScene()))
        return false;
    // References left from an earlier call that was never ended are released before the pointers
    // are overwritten.
    if (rttSavedTarget_)
        rttSavedTarget_->Release();
    if (rttSavedDepth_)
        rttSavedDepth_->Release();
    rttSavedTarget_ = rttSavedDepth_ = nullptr;
    device_->GetRenderTarget(&rttSavedTarget_);
    // Having no depth buffer is a normal case: the null is later handed to SetRenderTarget, which
    // then binds none.
    if (FAILED(device_->GetDepthStencilSurface(&rttSavedDepth_)))
        rttSavedDepth_ = nullptr;
    if (!static_cast<HWSurfaceDX*>(surface)->SetAsRenderTarget()) {
        if (rttSavedTarget_)
            rttSavedTarget_->Release();
        if (rttSavedDepth_)
            rttSavedDepth_->Release();
        rttSavedTarget_ = rttSavedDepth_ = nullptr;
        // The scene begun above is ended, so the next frame can begin one.
        device_->EndScene();
        return false;
    }
    // The clip comes after the target switch because a viewport applies to the target that is
    // current.
    SetClipRect(rect);
    return true;
}

void DisplayDX::EndRenderToTexture()
{
    if (!device_)
        return;
    // The saved surfaces are bound again before their references are released below. The
    // projection and view set for the texture are not restored here.
    if (rttSavedTarget_)
        device_->SetRenderTarget(rttSavedTarget_, rttSavedDepth_);
    device_->EndScene();
    if (rttSavedTarget_)
        rttSavedTarget_->Release();
    if (rttSavedDepth_)
        rttSavedDepth_->Release();
    rttSavedTarget_ = rttSavedDepth_ = nullptr;
}

}  // namespace ts
