// The display's frame: scenes, the scaled off-screen target of fitted full
// screen, the statistics overlay, the device state and the reset sequence.
#include "shell/DisplayDXPlatform.h"

#include <algorithm>
#include <string>

#include "shell/Log.h"

namespace ts {

namespace {

// Row goes to row and column to column, with no transpose, so both types have to keep the same
// matrix convention.
D3DMATRIX ToD3D(const Matrix4& m)
{
    D3DMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m.m[r][c];
    return out;
}

}  // namespace

// Sets up again the states that the drawing code relies on, since a Reset puts the device back to
// its defaults. AfterReset calls this with presentBlack true. The blend mode and the clip go
// through the class's own setters, after the raw states.
void DisplayDX::RestoreDeviceState(bool presentBlack)
{
    if (!device_)
        return;
    Matrix4 identity;
    identity.SetIdentity();
    D3DMATRIX world = ToD3D(identity);
    device_->SetTransform(D3DTS_WORLD, &world);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // Pixels with alpha 0 are never drawn.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The value tested is the product of texture and diffuse alpha chosen by the stage states
    // below: 1 of 255 still passes, 0 fails.
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // The add colour again: a fresh device has stage 1 off.
    uint32_t add = addColor_;
    // Zeroed first so that the member agrees with the device while stage 1 is off. A saved
    // 0x112233 is then handed to SetBlendState as 0x11, 0x22 and 0x33.
    addColor_ = 0;
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    if (add)
        SetBlendState(uint8_t(add >> 16), uint8_t(add >> 8), uint8_t(add), 0);
    device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    // Direct3D 8 takes a vertex format code here in place of a shader handle, which selects the
    // fixed-function pipeline. Vertices drawn under it carry a position, a diffuse colour and one
    // pair of texture coordinates, in that order.
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    SetBlendMode(kBlendNormal);
    SetClipRect(nullptr);
    if (presentBlack && device_->TestCooperativeLevel() == D3D_OK && SUCCEEDED(device_->BeginScene())) {
        device_->EndScene();
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

// Makes the saved surfaces the render target again before letting go of the off-screen pair,
// because the device holds references of its own to the surfaces it draws to. All four pointers
// are null afterwards, so a second call does nothing. BeforeReset depends on this: Direct3D
// refuses a Reset while default-pool surfaces or references to the back buffer are held.
void DisplayDX::ReleaseOffscreen()
{
    if (savedTarget_ && device_)
        device_->SetRenderTarget(savedTarget_, savedDepth_);
    if (savedTarget_)
        savedTarget_->Release();
    if (savedDepth_)
        savedDepth_->Release();
    savedTarget_ = savedDepth_ = nullptr;
    if (offscreenTexture_)
        offscreenTexture_->Release();
    if (offscreenDepth_)
        offscreenDepth_->Release();
    offscreenTexture_ = nullptr;
    offscreenDepth_ = nullptr;
}

// The target, and the depth buffer when the device has one.
uint32_t DisplayDX::ClearFlags() const
{
    // A Clear that names a depth buffer fails as a whole when none is attached, so the flag
    // depends on depthFormat_.
    return D3DCLEAR_TARGET | (depthFormat_ ? D3DCLEAR_ZBUFFER : 0);
}

// Starts a device scene and clears it to opaque black: false while the
// device is lost or when its reset fails.
bool DisplayDX::StartDeviceScene()
{
    if (!device_)
        return false;
    // A lost device cannot be reset yet, so this frame is given up and the next call asks again.
    // Once the device reports that it can be reset, that happens here, and on success the scene
    // starts in the same call.
    HRESULT hr = device_->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        WriteLog(L"D3DERR_DEVICELOST\n");
        return false;
    }
    if (hr == D3DERR_DEVICENOTRESET) {
        WriteLog(L"D3DERR_DEVICENOTRESET. reseting...\n");
        if (!Reset())
            return false;
    }
    if (FAILED(device_->BeginScene()))
        return false;
    device_->Clear(0, nullptr, ClearFlags(), 0xFF000000u, 1.0f, 0);
    return true;
}

// In scaled full screen this redirects drawing to a texture of the logical size, which EndScene
// later copies to the back buffer. The texture and its depth buffer are made on first use and kept
// for later frames. True means that a device scene is open, even when the off-screen target could
// not be had, so the caller has to end it.
bool DisplayDX::BeginScene(const Rect* clip)
{
    if (!StartDeviceScene())
        return false;
    triangles_ = 0;
    const DWORD clearFlags = ClearFlags();
    if (fullScreen_ && scaling_) {
        bool ready = offscreenTexture_ != nullptr;
        if (!ready) {
            ready = SUCCEEDED(device_->CreateTexture(UINT(logicalWidth_), UINT(logicalHeight_), 1,
                                                     D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                     &offscreenTexture_));
            if (ready && depthFormat_)
                ready = SUCCEEDED(device_->CreateDepthStencilSurface(UINT(logicalWidth_), UINT(logicalHeight_),
                                                                     D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                                     &offscreenDepth_));
        }
        Direct3DSurface8* level = nullptr;
        if (ready && SUCCEEDED(offscreenTexture_->GetSurfaceLevel(0, &level))) {
            // Saved only when nothing is saved yet. After a scene closed by EndSceneOnly the
            // off-screen surface is still the target, and saving that one would lose the back
            // buffer.
            if (!savedTarget_) {
                device_->GetRenderTarget(&savedTarget_);
                if (FAILED(device_->GetDepthStencilSurface(&savedDepth_)))
                    savedDepth_ = nullptr;
            }
            ready = SUCCEEDED(device_->SetRenderTarget(level, offscreenDepth_));
            // GetSurfaceLevel added a reference. The device keeps its own to the current target,
            // so this one can go at once.
            level->Release();
        } else {
            ready = false;
        }
        if (!ready) {
            // The frame goes straight to the back buffer.
            ReleaseOffscreen();
            return true;
        }
        // StartDeviceScene cleared the target that was set at that time. The texture is cleared
        // separately, as it may still hold an earlier frame.
        device_->Clear(0, nullptr, clearFlags, 0xFF000000u, 1.0f, 0);
    }
    SetClipRect(clip);
    return true;
}

// Opens a scene without the switch to the off-screen target and without restarting the triangle
// count.
bool DisplayDX::BeginSceneRect(const Rect* clip)
{
    if (!StartDeviceScene())
        return false;
    SetClipRect(clip);
    return true;
}

// Ends the device scene without the notice, the scaled copy, the overlay or a Present.
void DisplayDX::EndSceneOnly()
{
    if (device_)
        device_->EndScene();
}

// The order matters. The notice goes into the logical picture first and is scaled along with it,
// then the off-screen texture is copied to the back buffer, and the overlay comes last so that it
// lies over the copy. All three draw, so they come before the device's own EndScene.
void DisplayDX::EndScene()
{
    if (!device_)
        return;
    if (notice_.IsShown(GetTickCount()))
        DrawNotice();
    if (fullScreen_ && scaling_ && offscreenTexture_ && savedTarget_) {
        // A texture cannot be drawn from while it is the render target, so the back buffer returns
        // first. The references taken in BeginScene are dropped here, and the next BeginScene
        // takes new ones.
        device_->SetRenderTarget(savedTarget_, savedDepth_);
        savedTarget_->Release();
        if (savedDepth_)
            savedDepth_->Release();
        savedTarget_ = savedDepth_ = nullptr;
        // The copy is drawn untinted: an add colour still on is turned off
        // for it and on again after it.
        uint32_t add = addColor_;
        if (add)
            SetBlendState(0, 0, 0, 0);
        D3DMATRIX previousWorld{};
        device_->GetTransform(D3DTS_WORLD, &previousWorld);
        ResetModulationColor();
        SetWorldTransform(fitTransform_);
        Rect whole(0, 0, modeWidth_, modeHeight_);
        SetClipRect(&whole);
        // Blending is off for the copy, because alpha left in the texture by the frame's own
        // drawing would otherwise mix the picture with the cleared back buffer.
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        DrawTextureQuad(offscreenTexture_, logicalWidth_, logicalHeight_, nullptr,
                        Rect(0, 0, logicalWidth_, logicalHeight_));
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetTransform(D3DTS_WORLD, &previousWorld);
        if (add)
            SetBlendState(uint8_t(add >> 16), uint8_t(add >> 8), uint8_t(add), 0);
    } else if (!(fullScreen_ && scaling_)) {
        // Without scaling the off-screen target has no use. The call does nothing when there is
        // none.
        ReleaseOffscreen();
    }
    if (overlay_)
        DrawOverlay();
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
}

bool DisplayDX::BeginFrameCheck(bool record)
{
    if (!device_)
        return false;
    device_->BeginFrameCheck(record);
    return true;
}

bool DisplayDX::DrawCheckedFrame()
{
    return device_ && device_->DrawCheckedFrame();
}

bool DisplayDX::InFrameCheck() const
{
    return device_ && device_->InFrameCheck();
}

// Decides whether the checked frame has to be drawn. False means that the picture in the window
// still stands and the frame was skipped. With no device or no check running the answer is true,
// and neither the counters nor the signature change.
bool DisplayDX::EndFrameCheck()
{
    if (!device_ || !device_->InFrameCheck())
        return true;
    const uint64_t signature = device_->EndFrameCheck();
    const uint32_t now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. In the background no repaint falls due by time.
    const bool repaintDue = !inBackground_ && now - lastDrawnMs_ >= repaintMs_;
    const bool held = heldInBackground_ && inBackground_;
    // While the picture is held, a new signature alone changes nothing, and only redrawDue_ can
    // force a drawing.
    const bool changed = redrawDue_ || (!held && (signature != lastSignature_ || repaintDue));
    // A held picture's signature stays the one drawn, so that the frame
    // after the hold is compared with what the window shows.
    if (!held || changed)
        lastSignature_ = signature;
    if (!changed) {
        ++framesUnchanged_;
        device_->SkipCheckedFrame();
        return false;
    }
    redrawDue_ = false;
    lastDrawnMs_ = now;
    ++framesDrawn_;
    return true;
}

namespace {

// The notice's band: parchment in a sand frame across the top of the
// picture, under the corner buttons, ink text.
const Color kNoticePanel(0xE8, 0xD8, 0xB0, 0xFF);
const Color kNoticeFrame(0xCD, 0xB2, 0x85, 0xFF);
constexpr D3DCOLOR kNoticeInk = 0xFF2B2A33u;
constexpr int kNoticeMargin = 40;
// The band stands this far above the foot of the picture: along the
// bottom it leaves the screens' titles at the top (a tally's, a shop's) in
// view.
constexpr int kNoticeBottomGap = 12;
constexpr int kNoticeFrameWidth = 3;
constexpr int kNoticePadding = 10;
constexpr int kNoticeLineHeight = 20;

}  // namespace

void DisplayDX::ShowNotice(const std::wstring& text)
{
    WriteLog(L"notice shown: " + text + L"\n");
    notice_.Show(text, GetTickCount());
    // Makes the next EndFrameCheck report a change even if the frame's signature is the same.
    redrawDue_ = true;
}

void DisplayDX::DrawNotice()
{
    if (notice_.Lines().empty() || logicalWidth_ <= 2 * kNoticeMargin)
        return;
    // Long lines are broken to the band's width by the font that draws them.
    const int textWidth = logicalWidth_ - 2 * kNoticeMargin - 2 * kNoticePadding;
    const std::vector<std::wstring>& lines =
        font_ ? notice_.WrappedLines(textWidth,
                                     [this](const std::wstring& text) {
                                         // DT_CALCRECT draws nothing and only grows the empty
                                         // rectangle to the text's size. WrappedLines keeps its
                                         // result, so this runs again only for a new notice or
                                         // another width.
                                         RECT r{0, 0, 0, 0};
                                         font_->DrawTextW(text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE, 0);
                                         return int(r.right - r.left);
                                     })
              : notice_.Lines();
    // Drawn in the picture's own coordinates, whatever the frame left set.
    const uint32_t modulation = modulationColor_;
    const uint32_t add = addColor_;
    if (add)
        SetBlendState(0, 0, 0, 0);
    // The world transform, the modulation colour and the add colour are put back at the end. The
    // clip and the blend mode stay as set here.
    D3DMATRIX previousWorld{};
    device_->GetTransform(D3DTS_WORLD, &previousWorld);
    Matrix4 identity;
    identity.SetIdentity();
    SetWorldTransform(identity);
    SetClipRect(nullptr);
    SetBlendMode(kBlendNormal);
    const int lineHeight = font_ ? std::max(int(font_->LineHeight()), kNoticeLineHeight) : kNoticeLineHeight;
    const int height = int(lines.size()) * lineHeight + 2 * kNoticePadding;
    // For a picture of 640 by 480 and two lines of 20 pixels, the height is 60 and the band starts
    // at 40, 408 with a size of 560 by 60. The text gets 540 of that width.
    const Rect band(kNoticeMargin, logicalHeight_ - kNoticeBottomGap - height, logicalWidth_ - 2 * kNoticeMargin,
                    height);
    // The frame is a larger filled rectangle, and the panel painted over it leaves a border of 3
    // pixels.
    SetModulationColor(kNoticeFrame);
    FillRect(Rect(band.x - kNoticeFrameWidth, band.y - kNoticeFrameWidth, band.width + 2 * kNoticeFrameWidth,
                  band.height + 2 * kNoticeFrameWidth));
    SetModulationColor(kNoticePanel);
    FillRect(band);
    if (font_) {
        // One draw for every line: the font keeps one picture of its text,
        // so a second draw in the frame would take the first one's place.
        std::wstring text;
        for (const std::wstring& line : lines)
            text += (text.empty() ? L"" : L"\n") + line;
        RECT at{band.x + kNoticePadding, band.y + kNoticePadding, band.x + band.width - kNoticePadding,
                band.y + band.height - kNoticePadding};
        font_->DrawTextW(text.c_str(), -1, &at, 0, kNoticeInk);
    }
    modulationColor_ = modulation;
    if (add)
        SetBlendState(uint8_t(add >> 16), uint8_t(add >> 8), uint8_t(add), 0);
    device_->SetTransform(D3DTS_WORLD, &previousWorld);
}

void DisplayDX::DrawOverlay()
{
    if (!font_)
        return;
    std::wstring text = debugText_;
    text += L"\nsurfaces: 0, def. pool: " + std::to_wstring(GetDefaultPoolCount());
    text += L"\nlast 5 seconds: memory 0 kb, unique 0";
    text += L"\ntriangles rendered: " + std::to_wstring(triangles_);
    // Clamped before scaling so that a value outside 0 to 1 cannot spill into the next channel,
    // then rounded: 0.5 becomes 128. overlayColor_ is ordered red, green, blue, alpha.
    auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    D3DCOLOR color = D3DCOLOR_ARGB(channel(overlayColor_[3]), channel(overlayColor_[0]), channel(overlayColor_[1]),
                                   channel(overlayColor_[2]));
    // The rectangle has no area and only gives the starting corner; DT_NOCLIP lets the text run
    // past it.
    RECT at{10, 10, 10, 10};
    font_->DrawTextW(text.c_str(), -1, &at, DT_NOCLIP, color);
}

// Gives up what lives in the default pool, because Direct3D fails a Reset while such resources
// exist.
void DisplayDX::BeforeReset()
{
    WriteLog(L"DisplayDX::BeforeReset\n");
    ReleaseOffscreen();
    if (font_)
        font_->OnLostDevice();
    // The registry walk takes no lock: resets run on the main thread, and
    // the list is copied so a resource may leave it while being released.
    std::vector<DefaultPoolRes*> resources;
    {
        // Held only for the copy, so a resource that locks this mutex during its own release does
        // not deadlock.
        std::lock_guard<std::mutex> lock(link_->mutex);
        resources = defaultPool_;
    }
    for (DefaultPoolRes* r : resources)
        r->ReleaseResource();
}

// The counterpart of BeforeReset, run only after a successful reset. The off-screen target is not
// made here, since the next BeginScene creates it on demand. redrawDue_ keeps EndFrameCheck from
// skipping the first checked frame afterwards.
void DisplayDX::AfterReset()
{
    WriteLog(L"DisplayDX::AfterReset\n");
    redrawDue_ = true;
    if (font_)
        font_->OnResetDevice();
    RestoreDeviceState(true);
    if (cursorLevel_ && device_)
        device_->SetCursorProperties(UINT(cursorX_), UINT(cursorY_), cursorLevel_);
    std::vector<DefaultPoolRes*> resources;
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        resources = defaultPool_;
    }
    for (DefaultPoolRes* r : resources)
        r->RestoreResource();
}

bool DisplayDX::ResetDevice(PresentParams& params)
{
    return device_ && SUCCEEDED(device_->Reset(&params.p));
}

// Tries one set of present parameters after another until the device accepts one, first with the
// current scaling and then without it. When none is accepted AfterReset does not run, so the
// resources given up in BeforeReset stay released.
bool DisplayDX::Reset()
{
    if (!device_)
        return false;
    BeforeReset();
    PresentParams params;
    FillPresentParams(params, true);
    bool ok = ResetDevice(params);
    if (!ok) {
        FillPresentParams(params, false);
        ok = ResetDevice(params);
    }
    if (!ok) {
        // This outlasts the call: with scaling_ off, BeginScene draws straight to the back buffer
        // from then on. The transform depends on the flag and is computed again before the
        // parameters are filled.
        scaling_ = false;
        ComputeTransform();
        FillPresentParams(params, true);
        ok = ResetDevice(params);
    }
    if (!ok) {
        FillPresentParams(params, false);
        ResetDevice(params);
        ok = ResetDevice(params);
    }
    if (!ok)
        return false;
    // Taken from the attempt that worked, and set before AfterReset so that resources restored
    // there find the current format.
    backBufferFormat_ = params.p.BackBufferFormat;
    AfterReset();
    return true;
}

}  // namespace ts
