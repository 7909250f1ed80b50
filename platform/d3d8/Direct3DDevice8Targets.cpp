// Resources, render targets and depth surfaces, and copies between surfaces.
#include <SDL2/SDL.h>

#include "platform/d3d8/D3D8Formats.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/Direct3DTexture8.h"

// Every argument check, the one for a null out pointer included, is made in
// Direct3DTexture8::Create; the device adds only its shared state and the largest side it allows.
HRESULT Direct3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                       D3DPOOL pool, Direct3DTexture8** texture) {
  return Direct3DTexture8::Create(shared_, width, height, levels, usage, format, pool, maxTextureSize_, texture);
}

// Makes no GL call: the renderbuffer gets its name and storage when Renderbuffer is first called
// on it, as BindTargets does. The out pointer is cleared before the other checks, so a refused
// call leaves null there. The final true counts the surface as a default-pool resource until it is
// destroyed.
HRESULT Direct3DDevice8::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                   D3DMULTISAMPLE_TYPE multiSample, Direct3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!D3D8IsDepthFormat(format) || width == 0 || height == 0 || width > maxTextureSize_ ||
      height > maxTextureSize_)
    return D3DERR_INVALIDCALL;
  if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  *surface = Direct3DSurface8::MakeRenderbuffer(shared_, Direct3DSurface8::Kind::DepthBuffer, width, height,
                                                format, true);
  return D3D_OK;
}

// The pixels live in a plain byte array with no tie to the device's shared state, which is why
// CopyRects checks ownership only for surfaces held in GL.
HRESULT Direct3DDevice8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, Direct3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (!D3D8IsTextureFormat(format) || width == 0 || height == 0 || width > maxTextureSize_ ||
      height > maxTextureSize_)
    return D3DERR_INVALIDCALL;
  *surface = Direct3DSurface8::MakeImage(width, height, format);
  return D3D_OK;
}

// Keeps one reference on each surface in use and leaves the GL binding to BindTargets, marked as
// due by targetsDirty_. Outside checking mode all checks come before the first change, so a
// refused call keeps the old targets and viewport.
HRESULT Direct3DDevice8::SetRenderTarget(Direct3DSurface8* renderTarget, Direct3DSurface8* depthStencil) {
  if (checking_) {
    // The recorded lambda carries only raw pointers, so both surfaces go through Hold before it is
    // handed over.
    if (recording_) {
      Hold(renderTarget);
      Hold(depthStencil);
      Record([this, renderTarget, depthStencil] { SetRenderTarget(renderTarget, depthStencil); });
    }
    CheckMix(uint8_t(6));
    CheckMix(renderTarget);
    CheckMix(depthStencil);
    if (renderTarget) {
      // The checked calls go to that target, over its whole as a new target's.
      CheckTarget(renderTarget);
      viewport_ = {0, 0, renderTarget->Width(), renderTarget->Height(), 0.0f, 1.0f};
      drawKeyDirty_ = true;
    }
    return D3D_OK;
  }
  if (!renderTarget) renderTarget = renderTarget_;  // null keeps the current one
  // Fails when null was passed and no target is set yet, and for image surfaces, whose shared
  // state is null.
  if (!renderTarget || renderTarget->Shared() != shared_) return D3DERR_INVALIDCALL;
  bool colour = renderTarget->GetKind() == Direct3DSurface8::Kind::ColorBuffer ||
                (renderTarget->GetKind() == Direct3DSurface8::Kind::TextureLevel &&
                 renderTarget->Texture()->IsRenderTarget());
  if (!colour || renderTarget == frontBuffer_) return D3DERR_INVALIDCALL;
  // The depth buffer may be larger than the target but not smaller: for an 800x600 target,
  // 1024x768 is accepted and 640x480 refused. Null is allowed and leaves the device without a
  // depth buffer.
  if (depthStencil && (depthStencil->GetKind() != Direct3DSurface8::Kind::DepthBuffer ||
                       depthStencil->Shared() != shared_ || depthStencil->Width() < renderTarget->Width() ||
                       depthStencil->Height() < renderTarget->Height()))
    return D3DERR_INVALIDCALL;
  // New references are taken before old ones are dropped. If the current surface were set again
  // with a count of one, releasing it first would destroy it.
  renderTarget->AddRef();
  if (depthStencil) depthStencil->AddRef();
  if (renderTarget_) renderTarget_->Release();
  if (depthStencil_) depthStencil_->Release();
  renderTarget_ = renderTarget;
  depthStencil_ = depthStencil;
  // A new target resets the viewport to its whole area and full depth range, so a caller's own
  // viewport has to be set after this call.
  viewport_ = {0, 0, renderTarget->Width(), renderTarget->Height(), 0.0f, 1.0f};
  drawKeyDirty_ = true;
  targetsDirty_ = projectionDirty_ = statesDirty_ = true;
  return D3D_OK;
}

// The caller gets its own reference and must release it. With no target set, the out pointer
// becomes null and the result is D3DERR_NOTFOUND.
HRESULT Direct3DDevice8::GetRenderTarget(Direct3DSurface8** renderTarget) {
  if (!renderTarget) return D3DERR_INVALIDCALL;
  *renderTarget = renderTarget_;
  if (renderTarget_) renderTarget_->AddRef();
  return renderTarget_ ? D3D_OK : D3DERR_NOTFOUND;
}

// Having no depth buffer is a normal state, since SetRenderTarget accepts null; there is then no
// reference to release.
HRESULT Direct3DDevice8::GetDepthStencilSurface(Direct3DSurface8** depthStencil) {
  if (!depthStencil) return D3DERR_INVALIDCALL;
  *depthStencil = depthStencil_;
  if (depthStencil_) depthStencil_->AddRef();
  return depthStencil_ ? D3D_OK : D3DERR_NOTFOUND;
}

HRESULT Direct3DDevice8::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, Direct3DSurface8** backBuffer) {
  if (!backBuffer) return D3DERR_INVALIDCALL;
  *backBuffer = nullptr;
  // One surface stands for every accepted index: with a count of 2, indices 0 and 1 give the same
  // pointer and 2 is refused.
  if (index >= params_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *backBuffer = backBuffer_;
  return D3D_OK;
}

// Needs a non-null renderTarget_. Pass wholeClear only when the coming clear covers the whole
// target, because the swap below leaves the old front-buffer pixels in the back buffer.
void Direct3DDevice8::BindTargets(bool wholeClear) {
  if (frontInBackBuffer_ && renderTarget_ == backBuffer_) {
    // The back buffer is about to change: the presented picture moves to
    // the front buffer first.
    if (partial_) {
      // Most of it stays: only the part where the front buffer differs.
      CopyFrontStale();
    } else if (wholeClear) {
      backBuffer_->SwapRenderbuffer(gl_, *frontBuffer_);
    } else {
      // A blit is clipped by the scissor, so one left on would let only part of the picture
      // through.
      DropScissor();
      GLint w = static_cast<GLint>(params_.BackBufferWidth), h = static_cast<GLint>(params_.BackBufferHeight);
      AttachForRead(backBuffer_);
      gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
      gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  frontBuffer_->Renderbuffer(gl_));
      gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The swap and the full blit both bring the whole front buffer up to date, so nothing in it is
    // stale any more.
    if (!partial_) {
      frontStaleWhole_ = false;
      frontStale_ = DamageBox{};
    }
    frontInBackBuffer_ = false;
  }
  boundTarget_ = TargetSerial(renderTarget_);
  // GL_FRAMEBUFFER binds the draw and read sides together, which also undoes the read binding
  // AttachForRead may have left.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  if (renderTarget_->GetKind() == Direct3DSurface8::Kind::TextureLevel) {
    // Comes before the attachment because it creates the texture's storage; a level without
    // storage would make the framebuffer incomplete.
    GLuint name = renderTarget_->Texture()->PrepareForDraw();
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name,
                             static_cast<GLint>(renderTarget_->Level()));
  } else {
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // The name is asked for at every bind, since SwapRenderbuffer can give this surface a
    // different one.
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                renderTarget_->Renderbuffer(gl_));
  }
  // Attaching 0 removes the depth buffer of an earlier target, which might be of the wrong size
  // for this one.
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_ ? depthStencil_->Renderbuffer(gl_) : 0);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) SDL_Log("Direct3DDevice8: render target incomplete (0x%x)", status);
  // Cleared last, because AttachForRead in the blit path above sets it again.
  targetsDirty_ = false;
}

// Attaches a GL-held colour surface to the read framebuffer.
bool Direct3DDevice8::AttachForRead(Direct3DSurface8* surface) {
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
  if (surface->GetKind() == Direct3DSurface8::Kind::ColorBuffer) {
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl_.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                surface->Renderbuffer(gl_));
  } else if (surface->GetKind() == Direct3DSurface8::Kind::TextureLevel && surface->Texture()->IsRenderTarget()) {
    GLuint name = surface->Texture()->PrepareForDraw();
    gl_.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl_.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name,
                             static_cast<GLint>(surface->Level()));
  } else {
    // Memory surfaces and depth buffers cannot be attached as colour. The read framebuffer is
    // already bound by now, but its attachment is unchanged.
    return false;
  }
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  statesDirty_ = true;  // the texture unit binding changed
  // The read side now points at readFbo_, so BindTargets has to run again to restore it.
  targetsDirty_ = true;
  return gl_.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The rectangle must already lie inside the surface, as it is not checked here. Rows are stored in
// GL order without a flip, the same order in which CopyOneRect uploads them.
bool Direct3DDevice8::ReadGlPixels(Direct3DSurface8* surface, const RECT& r, std::vector<uint32_t>& argb) {
  if (!AttachForRead(surface)) return false;
  GLsizei w = r.right - r.left, h = r.bottom - r.top;
  argb.resize(static_cast<size_t>(w) * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // This format and type pair gives each pixel as one 0xAARRGGBB integer whatever the byte order
  // of the machine, so no conversion is needed.
  glReadPixels(r.left, r.top, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
  return true;
}

// Picks a path by where the pixels live. Memory sources are unpacked and cropped, GL sources are
// read back for a memory destination, and GL to GL stays on the GPU. The first two meet in argb, a
// tight w by h block.
HRESULT Direct3DDevice8::CopyOneRect(Direct3DSurface8* source, const RECT& r, Direct3DSurface8* dest, POINT at) {
  LONG w = r.right - r.left, h = r.bottom - r.top;
  // No clipping is done: a 32 wide rectangle placed at x = 8 fits a 40 wide destination, and at x
  // = 9 it is refused. Testing left and width first means right is positive when it is cast to
  // unsigned.
  if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || static_cast<UINT>(r.right) > source->Width() ||
      static_cast<UINT>(r.bottom) > source->Height() || at.x < 0 || at.y < 0 ||
      static_cast<UINT>(at.x + w) > dest->Width() || static_cast<UINT>(at.y + h) > dest->Height())
    return D3DERR_INVALIDCALL;
  std::vector<uint32_t> argb;
  if (source->InMemory()) {
    std::vector<uint32_t> whole;
    if (!source->ReadArgb(whole)) return D3DERR_INVALIDCALL;
    argb.resize(static_cast<size_t>(w) * h);
    // With a source 8 wide and a rectangle starting at (2, 1), the pixel x = 0, y = 1 comes from
    // index (1 + 1) * 8 + 2 = 18.
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) argb[y * w + x] = whole[(r.top + y) * source->Width() + r.left + x];
  } else if (dest->InMemory()) {
    if (!ReadGlPixels(source, r, argb)) return D3DERR_INVALIDCALL;
  } else {
    // GL to GL: the destination must be a render-target texture.
    if (dest->GetKind() != Direct3DSurface8::Kind::TextureLevel || !AttachForRead(source))
      return D3DERR_INVALIDCALL;
    // Must follow AttachForRead, which can bind the source texture; the copy writes to whichever
    // texture is bound last.
    dest->Texture()->PrepareForDraw();
    glCopyTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(dest->Level()), at.x, at.y, r.left, r.top, w, h);
    return D3D_OK;
  }
  if (dest->InMemory()) {
    return dest->WriteArgb(at.x, at.y, w, h, argb.data()) ? D3D_OK : D3DERR_INVALIDCALL;
  }
  // Colour buffers are refused as destinations, so pixels cannot be copied into the back buffer
  // this way.
  if (dest->GetKind() != Direct3DSurface8::Kind::TextureLevel) return D3DERR_INVALIDCALL;
  dest->Texture()->PrepareForDraw();
  statesDirty_ = true;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(dest->Level()), at.x, at.y, w, h, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
  return D3D_OK;
}

HRESULT Direct3DDevice8::CopyRects(Direct3DSurface8* source, const RECT* sourceRects, UINT count,
                                   Direct3DSurface8* dest, const POINT* destPoints) {
  // In checking mode nothing is copied and the arguments are not validated; the call is only noted
  // and D3D_OK returned.
  if (checking_) {
    if (recording_) {
      std::vector<RECT> keptRects;
      std::vector<POINT> keptPoints;
      if (sourceRects) keptRects.assign(sourceRects, sourceRects + count);
      if (destPoints) keptPoints.assign(destPoints, destPoints + count);
      Hold(source);
      Hold(dest);
      // The caller's arrays are copied because they may be gone when the lambda runs. The two
      // flags keep a null pointer apart from an empty array, as null selects the whole surface or
      // unchanged positions.
      Record([this, source, dest, count, keptRects = std::move(keptRects), keptPoints = std::move(keptPoints),
              hadRects = sourceRects != nullptr, hadPoints = destPoints != nullptr] {
        CopyRects(source, hadRects ? keptRects.data() : nullptr, count, dest, hadPoints ? keptPoints.data() : nullptr);
      });
    }
    CheckMix(uint8_t(7));
    CheckMix(source);
    CheckMix(dest);
    CheckMix(count);
    if (sourceRects && count <= kMaxCheckedRects) CheckMix(sourceRects, sizeof(RECT) * count);
    if (destPoints && count <= kMaxCheckedRects) CheckMix(destPoints, sizeof(POINT) * count);
    // The same texture pointer can hold new pixels, so its content version goes in as well.
    if (source && source->Texture()) CheckMix(source->Texture()->ContentVersion());
    damage_.MarkUnfollowable();
    return D3D_OK;
  }
  if (!source || !dest || source == dest) return D3DERR_INVALIDCALL;
  if (!source->InMemory() || !dest->InMemory()) {
    // Reads of targets drawn in part, or writes into them, are not listed
    // (FrameDamage.h).
    if (damage_.Drawing()) damage_.Deviate();
    else if (!dest->InMemory()) damage_.Forget();
  }
  bool needsGl = !source->InMemory() || !dest->InMemory();
  if (needsGl && !Enter()) return D3DERR_INVALIDCALL;
  if (needsGl) FlushBatch();  // waiting draws land before their pixels are read or overwritten
  if ((!source->InMemory() && source->Shared() != shared_) || (!dest->InMemory() && dest->Shared() != shared_))
    return D3DERR_INVALIDCALL;
  if (source->GetKind() == Direct3DSurface8::Kind::DepthBuffer ||
      dest->GetKind() == Direct3DSurface8::Kind::DepthBuffer)
    return D3DERR_INVALIDCALL;
  // The whole source goes to the top left corner and destPoints is ignored. CopyOneRect refuses it
  // if the source is larger than the destination.
  if (count == 0 || !sourceRects) {
    RECT whole{0, 0, static_cast<LONG>(source->Width()), static_cast<LONG>(source->Height())};
    return CopyOneRect(source, whole, dest, POINT{0, 0});
  }
  // Rectangles copied before a failing one stay copied. Without destPoints each keeps its source
  // position.
  for (UINT i = 0; i < count; ++i) {
    POINT at = destPoints ? destPoints[i] : POINT{sourceRects[i].left, sourceRects[i].top};
    HRESULT hr = CopyOneRect(source, sourceRects[i], dest, at);
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

HRESULT Direct3DDevice8::GetFrontBuffer(Direct3DSurface8* dest) {
  if (!dest || !Enter()) return D3DERR_INVALIDCALL;
  FlushBatch();
  // The destination may be larger than the picture; pixels beyond the picture are left as they
  // were.
  if (dest->GetKind() != Direct3DSurface8::Kind::Image || dest->Format() != D3DFMT_A8R8G8B8 ||
      dest->Width() < params_.BackBufferWidth || dest->Height() < params_.BackBufferHeight)
    return D3DERR_INVALIDCALL;
  RECT whole{0, 0, static_cast<LONG>(params_.BackBufferWidth), static_cast<LONG>(params_.BackBufferHeight)};
  std::vector<uint32_t> argb;
  // The picture last presented stays in the back buffer until BindTargets moves it out, and the
  // flag tells which of the two holds it.
  if (!ReadGlPixels(frontInBackBuffer_ ? backBuffer_ : frontBuffer_, whole, argb))
    return D3DERR_DRIVERINTERNALERROR;
  return dest->WriteArgb(0, 0, params_.BackBufferWidth, params_.BackBufferHeight, argb.data())
             ? D3D_OK
             : D3DERR_INVALIDCALL;
}
