/*
 * Gives static access to one image registry and fills it from settings. The static functions
 * forward to the instance in _self, and without one they do nothing or answer null or 0.
 * LoadAsset() is where a name becomes an asset, built from the sheet that the ConfigFile makes for
 * it.
 */
#include "framework/core/ImageResources.h"

#include "framework/scene/ImageResource.h"
#include "framework/scene/ImageResourceAsset.h"

ImageResources* ImageResources::_self = nullptr;

ImageResources::ImageResources(const std::wstring& file, const std::wstring& section, bool quiet)
    : AssetManager(file, section, quiet) {
  SetName(L"ImageResources");
  // The latest instance built takes over the static functions; the destructor clears _self only if
  // it still points to that instance, so destroying an earlier one leaves the later in place.
  _self = this;
}

ImageResources::~ImageResources() {
  if (_self == this) _self = nullptr;
}

ImageResource* ImageResources::Get(const std::wstring& name) {
  return _self ? static_cast<ImageResource*>(_self->GetData(name)) : nullptr;
}

void ImageResources::Load(const std::wstring& section) {
  if (_self) _self->LoadAssets(section);
}

Asset* ImageResources::LoadOne(const std::wstring& section, const std::wstring& name) {
  return _self ? _self->LoadOneAsset(section, name) : nullptr;
}

void ImageResources::Lock(const std::wstring& name) {
  if (_self) _self->LockAsset(name);
}

void ImageResources::Unlock(const std::wstring& name) {
  if (_self) _self->UnlockAsset(name);
}

void ImageResources::Purge(const std::wstring& section) {
  if (_self) _self->PurgeAssets(section);
}

int ImageResources::ReferenceCount(const std::wstring& name) { return _self ? _self->ReferenceCountAsset(name) : 0; }

void ImageResources::DebugDump() {
  if (_self) _self->DebugDumpAssets();
}

Asset* ImageResources::LoadAsset(ConfigFile* cfg, const std::wstring& section, const std::wstring& name) {
  // A name already held is answered as it stands, without a second sheet and even when cfg is
  // null.
  if (Asset* existing = GetAsset(name)) return existing;
  if (!cfg) return nullptr;
  ImageResource* sheet = cfg->NewImageResource(section, name);
  if (!sheet) {
    DebugOut(L"No image resource in the settings for ", name);
    return nullptr;
  }
  auto* asset = new ImageResourceAsset(sheet);
  asset->loaded = true;
  asset->lockCount = 0;
  return StoreAsset(name, asset);
}
