// A surface: one level of a texture, a memory image, or a GL renderbuffer
// (the back buffer, the copy last presented, depth buffers).  A texture's
// level surfaces share the texture's reference count, as the platform's do.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/DeviceShared.h"
#include "platform/d3d8/GlFunctions.h"
#include "platform/d3d8/Unknown8.h"

class Direct3DTexture8;

class Direct3DSurface8 : public Unknown8 {
 public:
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc);
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT UnlockRect();

  // ---- used by the device ----
  enum class Kind { TextureLevel, Image, ColorBuffer, DepthBuffer };

  static Direct3DSurface8* MakeLevel(Direct3DTexture8* texture, UINT level);
  static Direct3DSurface8* MakeImage(UINT width, UINT height, D3DFORMAT format);
  // A renderbuffer of the device; countsAsDefaultPool for the ones the
  // application creates (a reset needs them released first).
  static Direct3DSurface8* MakeRenderbuffer(std::shared_ptr<DeviceShared> shared, Kind kind,
                                            UINT width, UINT height, D3DFORMAT format,
                                            bool countsAsDefaultPool);

  Kind GetKind() const { return kind_; }
  Direct3DTexture8* Texture() const { return texture_; }
  UINT Level() const { return level_; }
  UINT Width() const;
  UINT Height() const;
  D3DFORMAT Format() const;
  const std::shared_ptr<DeviceShared>& Shared() const;
  // Whether pixels live in memory (image surfaces, levels of ordinary
  // textures) rather than in GL.
  bool InMemory() const;

  // Device thread: the renderbuffer's GL name, made on first use.
  GLuint Renderbuffer(const GlFunctions& gl);
  // Device thread: exchanges the GL renderbuffers of two surfaces of one
  // size and format (the back and front buffers at a flip).
  void SwapRenderbuffer(const GlFunctions& gl, Direct3DSurface8& other);
  // Device thread: gives the renderbuffer a new size and format.
  void ResizeRenderbuffer(const GlFunctions& gl, UINT width, UINT height, D3DFORMAT format);

  // Memory pixels as ARGB rows (image surfaces and texture levels).
  bool ReadArgb(std::vector<uint32_t>& argb);
  bool WriteArgb(UINT x, UINT y, UINT width, UINT height, const uint32_t* argb);

 private:
  friend class Direct3DTexture8;
  Direct3DSurface8() = default;
  ~Direct3DSurface8() override;

  Kind kind_ = Kind::Image;
  Direct3DTexture8* texture_ = nullptr;  // the container of a level surface
  UINT level_ = 0;
  UINT width_ = 0;
  UINT height_ = 0;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  std::shared_ptr<DeviceShared> shared_;
  bool countsAsDefaultPool_ = false;
  std::vector<uint8_t> bytes_;  // image surfaces
  bool locked_ = false;
  GLuint renderbuffer_ = 0;  // device thread only
};
