/*
 * Gives texture levels, memory images and GL renderbuffers one surface interface. A level surface
 * has texture_ set and passes its size, locks, pixels and reference count on to that texture,
 * while the other kinds answer from their own fields. Images keep tightly packed rows in bytes_,
 * and copies convert them to and from ARGB. Renderbuffers get their GL name on first use, so
 * creating one needs no GL call, and their destruction hands the name to the shared device state.
 */
#include "platform/d3d8/Direct3DSurface8.h"

#include "platform/d3d8/D3D8Formats.h"
#include "platform/d3d8/Direct3DTexture8.h"

namespace {

// Any format without a case gets 24-bit depth storage, so a new colour format needs its own case
// here.
GLenum RenderbufferFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return GL_RGBA8;
    case D3DFMT_X8R8G8B8: return GL_RGB8;
    case D3DFMT_R5G6B5: return GL_RGB565;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return GL_DEPTH_COMPONENT16;
    case D3DFMT_D32: return GL_DEPTH_COMPONENT32;
    default: return GL_DEPTH_COMPONENT24;  // D24S8, D24X8
  }
}

}  // namespace

// The pointer to the texture takes no reference: the texture owns its level surfaces, and a
// counted link back would keep it alive for ever. The size fields stay 0, because the getters ask
// the texture.
Direct3DSurface8* Direct3DSurface8::MakeLevel(Direct3DTexture8* texture, UINT level) {
  auto* s = new Direct3DSurface8();
  s->kind_ = Kind::TextureLevel;
  s->texture_ = texture;
  s->level_ = level;
  return s;
}

Direct3DSurface8* Direct3DSurface8::MakeImage(UINT width, UINT height, D3DFORMAT format) {
  auto* s = new Direct3DSurface8();
  s->kind_ = Kind::Image;
  s->width_ = width;
  s->height_ = height;
  s->format_ = format;
  // Rows have no padding, which LockRect and ReadArgb rely on: 100x50 at 2 bytes a pixel takes
  // 10,000 bytes, all starting at zero.
  s->bytes_.assign(static_cast<size_t>(width) * height * D3D8BytesPerPixel(format), 0);
  return s;
}

Direct3DSurface8* Direct3DSurface8::MakeRenderbuffer(std::shared_ptr<DeviceShared> shared, Kind kind,
                                                     UINT width, UINT height, D3DFORMAT format,
                                                     bool countsAsDefaultPool) {
  auto* s = new Direct3DSurface8();
  s->kind_ = kind;
  s->width_ = width;
  s->height_ = height;
  s->format_ = format;
  s->shared_ = std::move(shared);
  s->countsAsDefaultPool_ = countsAsDefaultPool;
  // Balanced by the destructor through the same flag. It has to go through s->shared_, as the
  // parameter has been moved from.
  if (countsAsDefaultPool) s->shared_->defaultPoolResources.fetch_add(1);
  return s;
}

Direct3DSurface8::~Direct3DSurface8() {
  if (countsAsDefaultPool_) shared_->defaultPoolResources.fetch_sub(1);
  // Only surfaces from MakeRenderbuffer have a name here, so shared_ is set whenever this runs.
  if (renderbuffer_) shared_->DeleteRenderbufferLater(renderbuffer_);
}

// Holding a level surface keeps the whole texture alive, and the surface's own count stays unused.
// After the last Release the texture deletes the surface too.
ULONG Direct3DSurface8::AddRef() { return texture_ ? texture_->AddRef() : Unknown8::AddRef(); }
ULONG Direct3DSurface8::Release() { return texture_ ? texture_->Release() : Unknown8::Release(); }

UINT Direct3DSurface8::Width() const { return texture_ ? texture_->LevelWidth(level_) : width_; }
UINT Direct3DSurface8::Height() const { return texture_ ? texture_->LevelHeight(level_) : height_; }
D3DFORMAT Direct3DSurface8::Format() const { return texture_ ? texture_->Format() : format_; }
const std::shared_ptr<DeviceShared>& Direct3DSurface8::Shared() const {
  return texture_ ? texture_->Shared() : shared_;
}

// False for levels of textures without a memory copy, such as render targets, whose pixels have to
// be read through GL.
bool Direct3DSurface8::InMemory() const {
  return kind_ == Kind::Image || (kind_ == Kind::TextureLevel && texture_->HasMemoryCopy());
}

HRESULT Direct3DSurface8::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  if (texture_) return texture_->GetLevelDesc(level_, desc);
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = kind_ == Kind::ColorBuffer ? D3DUSAGE_RENDERTARGET
                : kind_ == Kind::DepthBuffer ? D3DUSAGE_DEPTHSTENCIL
                                             : 0;
  desc->Pool = kind_ == Kind::Image ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT;
  int bpp = D3D8BytesPerPixel(format_);
  // A format with no byte size counts as 2 bytes a pixel, so 640x480 would report 614,400 bytes.
  desc->Size = width_ * height_ * static_cast<UINT>(bpp ? bpp : 2);
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = width_;
  desc->Height = height_;
  return D3D_OK;
}

HRESULT Direct3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (texture_) return texture_->LockRect(level_, locked, rect, flags);
  if (!locked) return D3DERR_INVALIDCALL;
  locked->Pitch = 0;
  locked->pBits = nullptr;
  // Back buffers and depth buffers are not lockable.
  if (kind_ != Kind::Image || locked_) return D3DERR_INVALIDCALL;
  RECT whole{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
  const RECT& r = rect ? *rect : whole;
  // An empty rectangle is refused as well as one that reaches outside the image.
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
      static_cast<UINT>(r.right) > width_ || static_cast<UINT>(r.bottom) > height_)
    return D3DERR_INVALIDCALL;
  int bpp = D3D8BytesPerPixel(format_);
  locked_ = true;
  locked->Pitch = static_cast<INT>(width_) * bpp;
  // The pointer is at the rectangle's first pixel but the pitch spans the full row. At 2 bytes a
  // pixel and 100 wide, left 10 and top 3 give 3 * 200 + 20 = 620.
  locked->pBits = bytes_.data() + static_cast<size_t>(r.top) * locked->Pitch + static_cast<size_t>(r.left) * bpp;
  return D3D_OK;
}

HRESULT Direct3DSurface8::UnlockRect() {
  if (texture_) return texture_->UnlockRect(level_);
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

// Since image rows touch, the whole picture unpacks as one long row. Unlike WriteArgb, this also
// works while the image is locked.
bool Direct3DSurface8::ReadArgb(std::vector<uint32_t>& argb) {
  if (texture_) return texture_->ReadArgb(level_, argb);
  if (kind_ != Kind::Image) return false;
  argb.resize(static_cast<size_t>(width_) * height_);
  D3D8UnpackArgbRow(format_, bytes_.data(), argb.size(), argb.data());
  return true;
}

// The input is a tight block of width by height pixels, placed with its top left corner at (x, y).
// A write during a lock is refused, as the caller holds a pointer into the same bytes.
bool Direct3DSurface8::WriteArgb(UINT x, UINT y, UINT width, UINT height, const uint32_t* argb) {
  if (texture_) return texture_->WriteArgb(level_, x, y, width, height, argb);
  if (kind_ != Kind::Image || locked_ || x + width > width_ || y + height > height_) return false;
  int bpp = D3D8BytesPerPixel(format_);
  for (UINT row = 0; row < height; ++row)
    D3D8PackArgbRow(format_, argb + static_cast<size_t>(row) * width, width,
                    bytes_.data() + ((y + row) * static_cast<size_t>(width_) + x) * bpp);
  return true;
}

// Gives 0 for texture levels and images. The storage has undefined contents until something is
// drawn or cleared into it.
GLuint Direct3DSurface8::Renderbuffer(const GlFunctions& gl) {
  if (kind_ != Kind::ColorBuffer && kind_ != Kind::DepthBuffer) return 0;
  if (!renderbuffer_) {
    gl.GenRenderbuffers(1, &renderbuffer_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, RenderbufferFormat(format_), width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  return renderbuffer_;
}

// Only the names change hands, so no pixels are copied. A framebuffer keeps the renderbuffer
// attached earlier, so the caller must attach again, as BindTargets does.
void Direct3DSurface8::SwapRenderbuffer(const GlFunctions& gl, Direct3DSurface8& other) {
  Renderbuffer(gl);
  other.Renderbuffer(gl);
  std::swap(renderbuffer_, other.renderbuffer_);
}

void Direct3DSurface8::ResizeRenderbuffer(const GlFunctions& gl, UINT width, UINT height, D3DFORMAT format) {
  width_ = width;
  height_ = height;
  format_ = format;
  // An existing renderbuffer keeps its name but loses its contents. With none yet, the stored size
  // and format are enough, as Renderbuffer uses them later.
  if (renderbuffer_) {
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, RenderbufferFormat(format_), width_, height_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  }
}
