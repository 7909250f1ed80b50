/*
 * Draws text on a Direct3D device with glyphs from SDL_ttf. D3DXCreateFontFromFace opens a font
 * file and hands out a D3DXFont that holds a reference to the device. DrawTextW splits the text
 * into lines, measures them, renders them white into one reused texture and places the block in
 * the caller's rectangle. DrawQuad then draws that part of the texture as two triangles tinted
 * with the text colour, saving the device states it changes and putting them back. The texture is
 * rewritten by each draw, so it carries no text from one call to the next.
 */
#include "platform/d3d8/D3DXFont.h"
#include "platform/text/Utf8.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr INT kMaxFontHeight = 512;

void AppendUtf8(std::string& out, uint32_t c) { kxtext::AppendUtf8(out, c); }

UINT NextPow2(UINT n) {
  UINT p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

HRESULT D3DXCreateFontFromFace(Direct3DDevice8* device, const wchar_t* faceName, INT height, UINT weight,
                               D3DXFont** font) {
  // The output pointer is checked first because it is cleared before the other arguments are
  // looked at; a later failure leaves the caller with null.
  if (!font) return D3DERR_INVALIDCALL;
  *font = nullptr;
  if (!device || height == 0 || height < -kMaxFontHeight || height > kMaxFontHeight) return D3DERR_INVALIDCALL;
  (void)faceName;
  // SDL_ttf counts its initialisations, so each successful TTF_Init needs one TTF_Quit: in the
  // failure path below, or in the destructor once a font exists.
  if (TTF_Init() != 0) return D3DXERR_INVALIDDATA;
  const char* path = weight >= 600 ? kBoldFont : kRegularFont;
  // A positive height is the whole cell (ascent + descent): open at that
  // size and shrink once to fit; a negative one is the character size.
  int size = height < 0 ? -height : height;
  TTF_Font* ttf = TTF_OpenFont(path, size);
  if (ttf && height > 0 && TTF_FontHeight(ttf) > height) {
    // Scales the size by wanted over actual height, rounding down. If 32 is asked for and the font
    // opens 38 high, 32 * 32 / 38 gives 26. The max keeps a tiny request from reaching size 0.
    int fitted = std::max(1, size * height / TTF_FontHeight(ttf));
    TTF_CloseFont(ttf);
    ttf = TTF_OpenFont(path, fitted);
  }
  // Catches a failure of the first open as well as of the second one at the fitted size.
  if (!ttf) {
    SDL_Log("D3DXCreateFont: cannot open %s: %s", path, TTF_GetError());
    TTF_Quit();
    return D3DXERR_INVALIDDATA;
  }
  auto* f = new D3DXFont();
  // The font keeps its own reference, so the device outlives it even if the caller releases the
  // device first.
  device->AddRef();
  f->device_ = device;
  f->font_ = ttf;
  *font = f;
  return D3D_OK;
}

// The order matters: the font has to be closed before TTF_Quit may shut the library down, and the
// device is released last because the texture was created from it.
D3DXFont::~D3DXFont() {
  if (texture_) texture_->Release();
  if (font_) TTF_CloseFont(font_);
  TTF_Quit();
  if (device_) device_->Release();
}

HRESULT D3DXFont::Begin() { return D3D_OK; }
HRESULT D3DXFont::End() { return D3D_OK; }
HRESULT D3DXFont::OnLostDevice() { return D3D_OK; }  // the glyph texture is managed and survives resets
HRESULT D3DXFont::OnResetDevice() { return D3D_OK; }
// The distance from one line to the next, which can differ from the TTF_FontHeight used to fit the
// size.
INT D3DXFont::LineHeight() const { return TTF_FontLineSkip(font_); }

// Returns the height of the text block, also when it is only measured or has no visible width; 0
// means bad arguments or a failed texture or draw call.
INT D3DXFont::DrawTextW(const wchar_t* text, INT count, RECT* rect, DWORD format, D3DCOLOR color) {
  if (!text || !rect) return 0;
  size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
  // Lines in UTF-8.
  std::vector<std::string> lines(1);
  // A null character ends the text even when count reaches further.
  for (size_t i = 0; i < length && text[i]; ++i) {
    if (text[i] == L'\n' && !(format & DT_SINGLELINE)) {
      lines.emplace_back();
    } else if (text[i] != L'\r') {
      AppendUtf8(lines.back(), static_cast<uint32_t>(text[i]));
    }
  }
  int lineSkip = TTF_FontLineSkip(font_);
  int width = 0;
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    // An empty line adds nothing to the width but still counts in the height below, so blank lines
    // keep their space.
    if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &w, &h) == 0) width = std::max(width, w);
  }
  int height = lineSkip * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    // Only right and bottom move; the caller's left and top stay as the origin.
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
  }
  if (width == 0) return height;

  // Rasterise white glyphs with coverage in alpha, one line under another.
  UINT texW = NextPow2(static_cast<UINT>(width)), texH = NextPow2(static_cast<UINT>(height));
  // The texture only grows, and each side keeps its larger size. Text needing 512 x 64 followed by
  // text needing 128 x 128 leads to a 512 x 128 texture, so alternating shapes do not recreate it
  // each time.
  if (!texture_ || textureWidth_ < texW || textureHeight_ < texH) {
    if (texture_) texture_->Release();
    texture_ = nullptr;
    textureWidth_ = std::max(texW, textureWidth_);
    textureHeight_ = std::max(texH, textureHeight_);
    if (FAILED(device_->CreateTexture(textureWidth_, textureHeight_, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      &texture_)))
      return 0;
  }
  D3DLOCKED_RECT locked;
  if (FAILED(texture_->LockRect(0, &locked, nullptr, 0))) return 0;
  auto* base = static_cast<uint8_t*>(locked.pBits);
  // The texture still holds the previous text, which would show through around the new glyphs.
  // Clearing goes row by row because Pitch may be wider than the pixels.
  for (UINT y = 0; y < textureHeight_; ++y) std::memset(base + y * locked.Pitch, 0, textureWidth_ * 4);
  SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, lines[i].c_str(), white);
    if (!glyphs) continue;
    // This layout equals D3DFMT_A8R8G8B8 in memory, so rows can be copied without converting
    // pixels.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) continue;
    int top = static_cast<int>(i) * lineSkip;
    // Limits the copy to the measured block, so a glyph surface larger than measured cannot write
    // past it.
    int rows = std::min(argb->h, height - top), cols = std::min(argb->w, width);
    for (int y = 0; y < rows; ++y)
      std::memcpy(base + (top + y) * locked.Pitch, static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                  static_cast<size_t>(cols) * 4);
    SDL_FreeSurface(argb);
  }
  // The pixels must be unlocked before DrawQuad uses the texture.
  texture_->UnlockRect(0);

  LONG x = rect->left, y = rect->top;
  // A 50 pixel text in a rectangle from 0 to 200 starts at 75. Text wider than the rectangle
  // sticks out on both sides and is cut by the clip unless DT_NOCLIP is set.
  if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - width) / 2;
  else if (format & DT_RIGHT) x = rect->right - width;
  if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - height) / 2;
  else if (format & DT_BOTTOM) y = rect->bottom - height;
  RECT target{x, y, x + width, y + height};
  if (FAILED(DrawQuad(target, (format & DT_NOCLIP) ? nullptr : rect, static_cast<UINT>(width),
                      static_cast<UINT>(height), color)))
    return 0;
  return height;
}

// Draws the top-left width x height texels of the glyph texture at target,
// cut to clip when given, with the device's states set for text and put
// back afterwards.
HRESULT D3DXFont::DrawQuad(const RECT& target, const RECT* clip, UINT width, UINT height, D3DCOLOR color) {
  float x1 = static_cast<float>(target.left), y1 = static_cast<float>(target.top);
  float x2 = static_cast<float>(target.right), y2 = static_cast<float>(target.bottom);
  // Only part of the texture holds text: a width of 100 in a 128 texel texture ends at u =
  // 0.78125.
  float u1 = 0, v1 = 0, u2 = static_cast<float>(width) / textureWidth_, v2 = static_cast<float>(height) / textureHeight_;
  if (clip) {
    float cx1 = std::max(x1, static_cast<float>(clip->left)), cy1 = std::max(y1, static_cast<float>(clip->top));
    float cx2 = std::min(x2, static_cast<float>(clip->right)), cy2 = std::min(y2, static_cast<float>(clip->bottom));
    // Text wholly outside the clip counts as drawn. Returning here also keeps empty targets away
    // from the divisions below.
    if (cx1 >= cx2 || cy1 >= cy2) return D3D_OK;
    float du = (u2 - u1) / (x2 - x1), dv = (v2 - v1) / (y2 - y1);
    u1 += (cx1 - x1) * du;
    // Texture coordinates are cut in step with the edges, so glyphs are cropped and not squeezed.
    // With the 100 pixel text above and a clip at 80, u2 drops by 20 / 128 to 0.625.
    u2 -= (x2 - cx2) * du;
    v1 += (cy1 - y1) * dv;
    v2 -= (y2 - cy2) * dv;
    x1 = cx1, y1 = cy1, x2 = cx2, y2 = cy2;
  }
  // Field order and sizes must match the vertex format set below: position, colour, one pair of
  // texture coordinates.
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
  };
  // Strip order is top left, top right, bottom left, bottom right, so the two triangles share the
  // diagonal.
  const Vertex quad[4] = {{x1, y1, 0, color, u1, v1}, {x2, y1, 0, color, u2, v1},
                          {x1, y2, 0, color, u1, v2}, {x2, y2, 0, color, u2, v2}};

  struct RenderState {
    D3DRENDERSTATETYPE state;
    DWORD value, saved;
  };
  // Each entry holds the value text needs and a slot for the device's own value, filled just
  // before the change and written back after the draw.
  RenderState rs[] = {{D3DRS_ALPHABLENDENABLE, TRUE, 0}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, 0},
                      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, 0}, {D3DRS_BLENDOP, D3DBLENDOP_ADD, 0},
                      {D3DRS_ALPHATESTENABLE, FALSE, 0}, {D3DRS_CULLMODE, D3DCULL_NONE, 0},
                      {D3DRS_ZENABLE, FALSE, 0}, {D3DRS_LIGHTING, FALSE, 0}};
  struct StageState {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value, saved;
  };
  // Stage 0 multiplies texture by vertex colour: white glyphs take on the text colour, and
  // coverage is scaled by the colour's alpha. Point filtering suits one texel per pixel, and
  // turning stage 1 off ends the blending there.
  StageState ts[] = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE, 0}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE, 0},
                     {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE, 0}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE, 0},
                     {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE, 0}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, 0},
                     {0, D3DTSS_MINFILTER, D3DTEXF_POINT, 0}, {0, D3DTSS_MAGFILTER, D3DTEXF_POINT, 0},
                     {0, D3DTSS_MIPFILTER, D3DTEXF_NONE, 0}, {0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP, 0},
                     {0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP, 0}, {1, D3DTSS_COLOROP, D3DTOP_DISABLE, 0},
                     {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE, 0}};
  for (RenderState& r : rs) {
    device_->GetRenderState(r.state, &r.saved);
    device_->SetRenderState(r.state, r.value);
  }
  for (StageState& s : ts) {
    device_->GetTextureStageState(s.stage, s.type, &s.saved);
    device_->SetTextureStageState(s.stage, s.type, s.value);
  }
  D3DMATRIX world, view, projection;
  device_->GetTransform(D3DTS_WORLD, &world);
  device_->GetTransform(D3DTS_VIEW, &view);
  device_->GetTransform(D3DTS_PROJECTION, &projection);
  Direct3DTexture8* savedTexture = nullptr;
  // GetTexture adds a reference to what it returns, which is why the saved texture is released
  // after it has been set back.
  device_->GetTexture(0, &savedTexture);
  DWORD savedShader = 0;
  device_->GetVertexShader(&savedShader);

  // Render-target pixel coordinates, whatever the viewport.
  D3DVIEWPORT8 vp;
  device_->GetViewport(&vp);
  D3DMATRIX identity{}, ortho{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  float w = static_cast<float>(vp.Width), h = static_cast<float>(vp.Height);
  // Maps pixels to clip space with y pointing down. In a 640 wide viewport at X = 100, pixel 100
  // gives -1 and pixel 740 gives 1; the offsets in the fourth row cancel the viewport's origin.
  ortho.m[0][0] = 2.0f / w;
  ortho.m[1][1] = -2.0f / h;
  ortho.m[2][2] = 1.0f;
  ortho.m[3][0] = -1.0f - 2.0f * static_cast<float>(vp.X) / w;
  ortho.m[3][1] = 1.0f + 2.0f * static_cast<float>(vp.Y) / h;
  ortho.m[3][3] = 1.0f;
  device_->SetTransform(D3DTS_WORLD, &identity);
  device_->SetTransform(D3DTS_VIEW, &identity);
  device_->SetTransform(D3DTS_PROJECTION, &ortho);
  device_->SetTexture(0, texture_);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);

  HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));

  // Restoring runs whether or not the draw succeeded, and the draw's own result is returned at the
  // end.
  device_->SetTransform(D3DTS_WORLD, &world);
  device_->SetTransform(D3DTS_VIEW, &view);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  device_->SetTexture(0, savedTexture);
  if (savedTexture) savedTexture->Release();
  // A saved handle of 0 means no vertex format had been set, so there is nothing to put back.
  if (savedShader) device_->SetVertexShader(savedShader);
  for (StageState& s : ts) device_->SetTextureStageState(s.stage, s.type, s.saved);
  for (RenderState& r : rs) device_->SetRenderState(r.state, r.saved);
  return hr;
}
