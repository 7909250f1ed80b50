// A two-dimensional texture with its mip levels.  Textures that are not
// render targets keep a memory copy of every level: any thread may create,
// lock and fill them, and the device's thread uploads the levels that
// changed before it draws with the texture.  Render-target textures live in
// GL only and are made on the device's thread when first used.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/DeviceShared.h"
#include "platform/d3d8/GlFunctions.h"
#include "platform/d3d8/TexturePages.h"
#include "platform/d3d8/Unknown8.h"

class Direct3DSurface8;

class Direct3DTexture8 : public Unknown8 {
 public:
  DWORD GetLevelCount();
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
  HRESULT GetSurfaceLevel(UINT level, Direct3DSurface8** surface);
  // Flags: D3DLOCK_READONLY (the level is not uploaded again), others accepted.
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT UnlockRect(UINT level);

  // ---- used by the device ----
  static HRESULT Create(std::shared_ptr<DeviceShared> shared, UINT width, UINT height, UINT levels,
                        DWORD usage, D3DFORMAT format, D3DPOOL pool, UINT maxSize,
                        Direct3DTexture8** texture);
  const std::shared_ptr<DeviceShared>& Shared() const { return shared_; }
  D3DFORMAT Format() const { return format_; }
  D3DPOOL Pool() const { return pool_; }
  DWORD Usage() const { return usage_; }
  bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
  UINT LevelWidth(UINT level) const;
  UINT LevelHeight(UINT level) const;

  // Called on the device's thread just before GL texels change, so that
  // draws still waiting for the old texels are made first.
  struct UploadHook {
    void (*fn)(void*) = nullptr;
    void* context = nullptr;
    void operator()() const {
      if (fn) fn(context);
    }
  };

  // Device thread: makes the GL texture if needed, uploads changed levels
  // (skipping a level that another thread holds locked) and binds it to the
  // active texture unit.  Returns the GL name, 0 when GL refused it.
  GLuint PrepareForDraw(const UploadHook& beforeUpload);
  GLuint PrepareForDraw();
  // Device thread: the sampling parameters last set on the GL texture.
  using Sampling = GlSampling;
  Sampling& AppliedSampling() { return sampling_; }

  // Whether the texture may be drawn from a texture page: managed, one
  // level, a memory copy, small.
  bool Packable() const;
  // Device thread: places the texture in a page on first use and uploads
  // it there when it changed.  False when no page has room (it is then
  // drawn from its own GL texture).
  bool PrepareInPage(TexturePages& pages, const UploadHook& beforeUpload, PageSlot* slot);

  // Writes a block of ARGB pixels into a level's memory copy (any thread).
  bool WriteArgb(UINT level, UINT x, UINT y, UINT width, UINT height, const uint32_t* argb);
  // Reads a level's memory copy as ARGB pixels, row after row (any thread).
  bool ReadArgb(UINT level, std::vector<uint32_t>& argb);
  bool HasMemoryCopy() const { return !IsRenderTarget(); }
  // A number that changes whenever any level's texels change (any thread);
  // versions are never reused, by this texture or another.
  uint64_t ContentVersion();
  static uint64_t NextContentVersion();
  // A number of this texture alone, never another's, for as long as the
  // program runs (an address can be reused, this cannot).
  uint64_t Serial() const { return serial_; }
  // The first level's texels as a draw reads them: its version, and
  // whether another thread holds it locked (its texels then in flux).
  struct FirstLevelState {
    uint64_t version = 0;
    bool locked = false;
  };
  FirstLevelState FirstLevel();
  // The part of the first level whose texels may differ from those it had
  // at `version` (a version it had): false when that is no longer known
  // (too many changes since, a locked level or other levels), empty when
  // nothing changed.
  bool FirstLevelChangedSince(uint64_t version, RECT* changed);

 private:
  friend class Direct3DSurface8;
  Direct3DTexture8() = default;
  ~Direct3DTexture8() override;

  struct Level {
    UINT width = 0;
    UINT height = 0;
    int pitch = 0;
    std::vector<uint8_t> bytes;
    bool locked = false;
    bool readOnlyLock = false;
    bool dirty = true;
    RECT dirtyRect{};  // the part to upload when dirty (the whole level at first)
    RECT lockRect{};   // the part locked for writing
    uint64_t version = NextContentVersion();  // changes with the texels, for the page copy
  };
  // The first level's last changes, newest last: each from one version
  // to the next, and the texels it touched.
  struct Change {
    uint64_t from = 0, to = 0;
    RECT rect{};
  };
  static constexpr size_t kKeptChanges = 8;
  Change changes_[kKeptChanges];
  size_t changeCount_ = 0;  // changes made; the last kKeptChanges are kept
  // Marks texels of a level written: a new version, the part to upload.
  void MarkWritten(UINT level, const RECT& rect);
  uint64_t serial_ = NextContentVersion();

  std::shared_ptr<DeviceShared> shared_;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  D3DPOOL pool_ = D3DPOOL_MANAGED;
  DWORD usage_ = 0;
  std::mutex mutex_;  // guards levels_' memory copies and flags
  std::vector<Level> levels_;
  std::vector<Direct3DSurface8*> surfaces_;  // one per level, owned
  GLuint glName_ = 0;                        // device thread only
  bool glAllocated_ = false;                 // device thread only
  Sampling sampling_;
  PageSlot pageSlot_;         // device thread only (freed through shared_)
  uint64_t pageVersion_ = 0;  // the level version the page holds
  bool pageRefused_ = false;  // every page was full: own texture from now on
};
