/*
 * Keeps a texture's pixels in memory and brings its GL copy up to date when it is needed for
 * drawing. Writes arrive through a lock and unlock or as ARGB blocks; each one widens the level's
 * dirty rectangle and gives the level a new version number. Drawing then uploads the dirty part to
 * the texture's own GL object, or the whole level to a slot in a shared page when the version has
 * moved on. Render targets have no memory copy and live in GL alone. A mutex guards the level
 * bytes, lock flags and versions, and a locked level is not uploaded until it is unlocked.
 */
#include "platform/d3d8/Direct3DTexture8.h"

#include <atomic>

#include <algorithm>
#include <cstring>

#include "platform/d3d8/D3D8Formats.h"
#include "platform/d3d8/Direct3DSurface8.h"

namespace {

// A lock rectangle must lie inside the level and cover at least one pixel.
bool RectInside(const RECT& r, UINT width, UINT height) {
  // With left at least 0 and right greater than left, right is positive, so the cast to unsigned
  // cannot wrap.
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         static_cast<UINT>(r.right) <= width && static_cast<UINT>(r.bottom) <= height;
}

}  // namespace

HRESULT Direct3DTexture8::Create(std::shared_ptr<DeviceShared> shared, UINT width, UINT height,
                                 UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                 UINT maxSize, Direct3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (width == 0 || height == 0 || width > maxSize || height > maxSize) return D3DERR_INVALIDCALL;
  if (!D3D8IsTextureFormat(format)) return D3DERR_INVALIDCALL;
  if (pool > D3DPOOL_SCRATCH) return D3DERR_INVALIDCALL;
  // Render targets and dynamic textures live in the default pool only.
  if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool != D3DPOOL_DEFAULT)
    return D3DERR_INVALIDCALL;
  // Any other usage bit is refused, not ignored.
  if (usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;

  // Counts halvings down to 1x1, plus the full-size level: 256x64 halves eight times, so its full
  // chain has 9 levels.
  UINT fullChain = 1;
  for (UINT w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
    ++fullChain;
  // Zero asks for the full chain, and a larger request is cut to it without an error.
  if (levels == 0 || levels > fullChain) levels = fullChain;
  if (usage & D3DUSAGE_RENDERTARGET) levels = 1;

  auto* t = new Direct3DTexture8();
  t->shared_ = std::move(shared);
  t->format_ = format;
  t->pool_ = pool;
  t->usage_ = usage;
  int bpp = D3D8BytesPerPixel(format);
  for (UINT i = 0; i < levels; ++i) {
    Level level;
    // The shorter side stops at 1 while the longer keeps shrinking: level 7 of 256x64 is 2x1,
    // because 64 >> 7 is 0.
    level.width = std::max(1u, width >> i);
    level.height = std::max(1u, height >> i);
    level.pitch = static_cast<int>(level.width) * bpp;
    level.dirtyRect = RECT{0, 0, static_cast<LONG>(level.width), static_cast<LONG>(level.height)};
    if (t->HasMemoryCopy()) level.bytes.assign(static_cast<size_t>(level.pitch) * level.height, 0);
    t->levels_.push_back(std::move(level));
  }
  // Each surface stores the texture pointer and a level index, never a pointer to a Level.
  for (UINT i = 0; i < levels; ++i) t->surfaces_.push_back(Direct3DSurface8::MakeLevel(t, i));
  // Counted once for the texture, whatever its number of levels; the destructor takes it off
  // again.
  if (pool == D3DPOOL_DEFAULT) t->shared_->defaultPoolResources.fetch_add(1);
  *texture = t;
  return D3D_OK;
}

Direct3DTexture8::~Direct3DTexture8() {
  // Deleted directly and not released, since a level surface's Release would come back to this
  // texture's count.
  for (Direct3DSurface8* s : surfaces_) delete s;
  if (pool_ == D3DPOOL_DEFAULT) shared_->defaultPoolResources.fetch_sub(1);
  if (glName_) shared_->DeleteTextureLater(glName_);
  if (pageSlot_.page >= 0) shared_->FreePageSlotLater(pageSlot_);
}

DWORD Direct3DTexture8::GetLevelCount() { return static_cast<DWORD>(levels_.size()); }

UINT Direct3DTexture8::LevelWidth(UINT level) const {
  return level < levels_.size() ? levels_[level].width : 0;
}
UINT Direct3DTexture8::LevelHeight(UINT level) const {
  return level < levels_.size() ? levels_[level].height : 0;
}

HRESULT Direct3DTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= levels_.size()) return D3DERR_INVALIDCALL;
  const Level& l = levels_[level];
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = static_cast<UINT>(l.pitch) * l.height;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = l.width;
  desc->Height = l.height;
  return D3D_OK;
}

// The reference added here is counted on the texture, so an unreleased level surface keeps the
// texture and its other levels alive.
HRESULT Direct3DTexture8::GetSurfaceLevel(UINT level, Direct3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= surfaces_.size()) return D3DERR_INVALIDCALL;
  surfaces_[level]->AddRef();
  *surface = surfaces_[level];
  return D3D_OK;
}

HRESULT Direct3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked) return D3DERR_INVALIDCALL;
  locked->Pitch = 0;
  locked->pBits = nullptr;
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  // Render targets have no memory copy; other default-pool textures are
  // lockable only when made dynamic, as on the platform.
  if (!HasMemoryCopy()) return D3DERR_INVALIDCALL;
  if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(mutex_);
  Level& l = levels_[level];
  // One lock at a time for each level; different levels may be locked together.
  if (l.locked) return D3DERR_INVALIDCALL;
  RECT whole{0, 0, static_cast<LONG>(l.width), static_cast<LONG>(l.height)};
  const RECT& r = rect ? *rect : whole;
  if (!RectInside(r, l.width, l.height)) return D3DERR_INVALIDCALL;
  l.locked = true;
  // Remembered for UnlockRect, so that a read-only lock causes neither a new version nor an
  // upload.
  l.readOnlyLock = (flags & D3DLOCK_READONLY) != 0;
  l.lockRect = r;
  locked->Pitch = l.pitch;
  // The offset is to the rectangle's first pixel, and the caller steps by the full pitch of the
  // level.
  locked->pBits = l.bytes.data() + static_cast<size_t>(r.top) * l.pitch +
                  static_cast<size_t>(r.left) * D3D8BytesPerPixel(format_);
  return D3D_OK;
}

// One counter serves all textures, so a number is not reused between them. The first one handed
// out is 2, and 0 stays free for PrepareInPage to mean that nothing is uploaded. Relaxed order is
// enough because only uniqueness matters.
uint64_t Direct3DTexture8::NextContentVersion() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Folds all levels into one number that depends on their order. Two unlocked levels with versions
// 5 and 7 give 5 * 1000003 + 7 = 5000022, and a locked level counts one more.
uint64_t Direct3DTexture8::ContentVersion() {
  std::lock_guard<std::mutex> lock(mutex_);
  uint64_t v = 0;
  for (const Level& l : levels_) v = v * 1000003u + l.version + (l.locked ? 1u : 0u);
  return v;
}

HRESULT Direct3DTexture8::UnlockRect(UINT level) {
  if (level >= levels_.size()) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(mutex_);
  Level& l = levels_[level];
  if (!l.locked) return D3DERR_INVALIDCALL;
  l.locked = false;
  // The whole locked rectangle counts as written, whether or not its pixels changed, so a tight
  // rectangle saves upload work.
  if (!l.readOnlyLock) MarkWritten(level, l.lockRect);
  return D3D_OK;
}

// The caller must hold mutex_, as UnlockRect and WriteArgb do. Dirty areas merge into one bounding
// box: {0, 0, 8, 8} and {16, 4, 24, 12} become {0, 0, 24, 12}, which also takes in pixels nobody
// wrote.
void Direct3DTexture8::MarkWritten(UINT level, const RECT& rect) {
  Level& l = levels_[level];
  if (!l.dirty) {
    l.dirtyRect = rect;
  } else {
    l.dirtyRect.left = std::min(l.dirtyRect.left, rect.left);
    l.dirtyRect.top = std::min(l.dirtyRect.top, rect.top);
    l.dirtyRect.right = std::max(l.dirtyRect.right, rect.right);
    l.dirtyRect.bottom = std::max(l.dirtyRect.bottom, rect.bottom);
  }
  l.dirty = true;
  const uint64_t from = l.version;
  l.version = NextContentVersion();
  // The ring overwrites its oldest entry when full. Each entry links the version before a write to
  // the one after it, which FirstLevelChangedSince follows backwards.
  if (level == 0) changes_[changeCount_++ % kKeptChanges] = Change{from, l.version, rect};
}

// Reads the version and the lock flag under one lock, so the two belong to the same moment.
Direct3DTexture8::FirstLevelState Direct3DTexture8::FirstLevel() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (levels_.empty()) return {};
  return FirstLevelState{levels_[0].version, levels_[0].locked};
}

// True means that `changed` covers every write since `version`; it is empty if there were none.
// False means the answer is unknown, and the rectangle must not be used, as it may hold a partial
// result.
bool Direct3DTexture8::FirstLevelChangedSince(uint64_t version, RECT* changed) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (levels_.size() != 1 || levels_[0].locked || !changed) return false;
  *changed = RECT{0, 0, 0, 0};
  uint64_t at = levels_[0].version;
  // Back from the newest change to the one made from `version`.
  const size_t kept = std::min(changeCount_, kKeptChanges);
  // With writes 10 to 14 and 14 to 20, a question about 10 starts at 20, takes in both rectangles
  // and ends at 10. If the older entry has been overwritten, the walk stops short and the result
  // is false.
  for (size_t i = 0; i < kept && at != version; ++i) {
    const Change& c = changes_[(changeCount_ - 1 - i) % kKeptChanges];
    if (c.to != at) return false;
    if (changed->right <= changed->left || changed->bottom <= changed->top) {
      *changed = c.rect;
    } else {
      changed->left = std::min(changed->left, c.rect.left);
      changed->top = std::min(changed->top, c.rect.top);
      changed->right = std::max(changed->right, c.rect.right);
      changed->bottom = std::max(changed->bottom, c.rect.bottom);
    }
    at = c.from;
  }
  return at == version;
}

bool Direct3DTexture8::WriteArgb(UINT level, UINT x, UINT y, UINT width, UINT height,
                                 const uint32_t* argb) {
  if (!HasMemoryCopy() || level >= levels_.size()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Level& l = levels_[level];
  // Refused while the level is locked, because the lock's holder may be writing to the same bytes.
  if (l.locked || x + width > l.width || y + height > l.height) return false;
  int bpp = D3D8BytesPerPixel(format_);
  for (UINT row = 0; row < height; ++row) {
    uint8_t* out = l.bytes.data() + static_cast<size_t>(y + row) * l.pitch + static_cast<size_t>(x) * bpp;
    D3D8PackArgbRow(format_, argb + static_cast<size_t>(row) * width, width, out);
  }
  MarkWritten(level, RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                          static_cast<LONG>(y + height)});
  return true;
}

// Works during a lock too, and then returns whatever the bytes hold at that moment.
bool Direct3DTexture8::ReadArgb(UINT level, std::vector<uint32_t>& argb) {
  if (!HasMemoryCopy() || level >= levels_.size()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const Level& l = levels_[level];
  argb.resize(static_cast<size_t>(l.width) * l.height);
  for (UINT row = 0; row < l.height; ++row)
    D3D8UnpackArgbRow(format_, l.bytes.data() + static_cast<size_t>(row) * l.pitch, l.width,
                      argb.data() + static_cast<size_t>(row) * l.width);
  return true;
}

// Pages take only managed textures with a single level that TexturePages accepts by size.
bool Direct3DTexture8::Packable() const {
  return pool_ == D3DPOOL_MANAGED && levels_.size() == 1 && HasMemoryCopy() &&
         TexturePages::Fits(levels_[0].width, levels_[0].height);
}

// Returns false when the texture has to be drawn from its own GL object; `slot` is then left
// alone. The hook runs with mutex_ held, so it must not call a method of this texture that takes
// the lock.
bool Direct3DTexture8::PrepareInPage(TexturePages& pages, const UploadHook& beforeUpload, PageSlot* slot) {
  if (pageRefused_ || !Packable()) return false;
  if (pageSlot_.page < 0) {
    if (!pages.Allocate(format_, levels_[0].width, levels_[0].height, &pageSlot_)) {
      // The refusal is remembered, so a failed allocation is not tried again at each draw.
      pageRefused_ = true;
      return false;
    }
    pageVersion_ = 0;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Level& l = levels_[0];
  // A locked texture still returns its slot, with the texels uploaded before the lock.
  if (l.version != pageVersion_ && !l.locked) {
    // A new slot holds no texels that waiting draws read; a changed one does.
    if (pageVersion_ != 0) beforeUpload();
    pages.Upload(pageSlot_, l.width, l.height, l.bytes.data(), l.pitch);
    pageVersion_ = l.version;
  }
  *slot = pageSlot_;
  return true;
}

GLuint Direct3DTexture8::PrepareForDraw() { return PrepareForDraw(UploadHook{}); }

// On success leaves the texture bound to GL_TEXTURE_2D, which CopyOneRect relies on for its copy
// and upload. Device code that tracks bindings must therefore mark its states dirty afterwards.
// The result is 0 if GL gives no name.
GLuint Direct3DTexture8::PrepareForDraw(const UploadHook& beforeUpload) {
  GlPixelFormat f = D3D8GlFormat(format_);
  if (!glName_) {
    glGenTextures(1, &glName_);
    if (!glName_) return 0;
  }
  glBindTexture(GL_TEXTURE_2D, glName_);
  if (!glAllocated_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The last level is named because GL otherwise expects a chain down to 1x1 and treats a
    // shorter one as incomplete when mipmapping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_.size()) - 1);
    if (IsRenderTarget()) {
      glTexImage2D(GL_TEXTURE_2D, 0, f.internalFormat, levels_[0].width, levels_[0].height, 0, f.format,
                   f.type, nullptr);
    }
  }
  if (HasMemoryCopy()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (glAllocated_) {
      bool changed = false;
      for (const Level& l : levels_) changed = changed || (l.dirty && !l.locked);
      // The usual path for an unchanged texture: it is bound, and neither the hook nor an upload
      // runs.
      if (!changed) return glName_;
      beforeUpload();
      // The hook may issue draws that bind other textures, so this one is bound again before the
      // upload.
      glBindTexture(GL_TEXTURE_2D, glName_);
    }
    // Rows are packed without padding: 3 pixels of 2 bytes take 6 bytes, where an alignment of 4
    // would make GL step by 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (size_t i = 0; i < levels_.size(); ++i) {
      Level& l = levels_[i];
      if (!glAllocated_) {
        // Allocate every level once (a locked level uploads when unlocked).
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), f.internalFormat, l.width, l.height, 0,
                     f.format, f.type, l.locked ? nullptr : l.bytes.data());
        if (!l.locked) l.dirty = false;
      } else if (l.dirty && !l.locked) {
        // Only the part written since the last upload goes up again.
        const RECT& r = l.dirtyRect;
        const int bpp = D3D8BytesPerPixel(format_);
        if (r.right > r.left && r.bottom > r.top && bpp > 0) {
          // Makes GL step by whole level rows while it reads only the rectangle. At a pitch of 200
          // and 2 bytes a pixel the step is 100 pixels, even if the rectangle is 20 wide.
          glPixelStorei(GL_UNPACK_ROW_LENGTH, l.pitch / bpp);
          glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), r.left, r.top, r.right - r.left, r.bottom - r.top,
                          f.format, f.type,
                          l.bytes.data() + static_cast<size_t>(r.top) * l.pitch + static_cast<size_t>(r.left) * bpp);
          glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
        l.dirty = false;
      }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  // Set after the loop, which uses the old value to choose between allocating each level and
  // updating part of it.
  glAllocated_ = true;
  return glName_;
}
