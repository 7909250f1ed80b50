// ImageResources: the process-wide registry of image sheets, an
// AssetManager whose assets hold ImageResource pointers, with static
// shortcuts.  The Framework makes the one instance over "cfg/images.cfg",
// section "images", and deletes it at shut-down; the newest instance is the
// registry.
#pragma once

#include <string>

#include "framework/core/AssetManager.h"

class ImageResource;

class ImageResources : public AssetManager {
 public:
  ImageResources(const std::wstring& file, const std::wstring& section, bool quiet);
  // Stops being the registry when it is.
  ~ImageResources() override;

  // The named asset, or a new ImageResourceAsset over the sheet that `cfg`
  // describes for section and name (ConfigFile::NewImageResource); null
  // when the settings name no sheet.  Made outside the map's lock, so a
  // loading thread may call it.
  Asset* LoadAsset(ConfigFile* cfg, const std::wstring& section, const std::wstring& name) override;

  static ImageResource* Get(const std::wstring& name);
  static void Load(const std::wstring& section);
  static Asset* LoadOne(const std::wstring& section, const std::wstring& name);
  static void Lock(const std::wstring& name);
  static void Unlock(const std::wstring& name);
  static void Purge(const std::wstring& section);
  static int ReferenceCount(const std::wstring& name);
  static void DebugDump();

  static ImageResources* _self;
};
