// The D3DX font: wide text rasterised with SDL2_ttf into a texture and drawn
// as one quad through the device, tinted by the text colour.  Only DejaVu
// Sans is shipped, so every face name draws with it (bold from weight 600).
#pragma once

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/Unknown8.h"

class Direct3DDevice8;
class Direct3DTexture8;
typedef struct _TTF_Font TTF_Font;

class D3DXFont : public Unknown8 {
 public:
  HRESULT Begin();
  HRESULT End();
  // Draws text (count -1: up to its terminating zero) in the rectangle with
  // the DT_ alignment flags; DT_CALCRECT only measures, setting the
  // rectangle's right and bottom.  Returns the text's height in pixels, 0
  // when nothing could be drawn.  Draws inside a scene on the device's thread.
  INT DrawTextW(const wchar_t* text, INT count, RECT* rect, DWORD format, D3DCOLOR color);
  HRESULT OnLostDevice();
  HRESULT OnResetDevice();

  // The pixel height of one line.
  INT LineHeight() const;

 private:
  friend HRESULT D3DXCreateFontFromFace(Direct3DDevice8* device, const wchar_t* faceName, INT height,
                                        UINT weight, D3DXFont** font);
  D3DXFont() = default;
  ~D3DXFont() override;
  HRESULT DrawQuad(const RECT& target, const RECT* clip, UINT width, UINT height, D3DCOLOR color);

  Direct3DDevice8* device_ = nullptr;  // one reference
  TTF_Font* font_ = nullptr;
  Direct3DTexture8* texture_ = nullptr;
  UINT textureWidth_ = 0;
  UINT textureHeight_ = 0;
};

// Makes a font of the given cell height (negative: character height, as a
// GDI font's height) and weight (400 normal, 700 bold).
HRESULT D3DXCreateFontFromFace(Direct3DDevice8* device, const wchar_t* faceName, INT height, UINT weight,
                               D3DXFont** font);
