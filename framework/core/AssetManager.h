// AssetManager: named assets declared as the keys of a section of an asset
// list file, loaded on demand or a section at a time, locked by their users
// and purged a section at a time when unlocked.  The map owns the assets.
//
// One mutex guards the map, so a loading thread may add assets while the
// main thread looks them up; it is never held while an asset is made (a
// derived LoadAsset decodes outside it and stores through StoreAsset).
// Purging and DeleteAll are the main thread's, while no loading thread
// works on the same section.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "framework/core/Asset.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"

class AssetManager : public Debug {
 public:
  AssetManager(const std::wstring& file, const std::wstring& section, bool quiet);
  ~AssetManager() override;
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  virtual void DeleteAll();
  // The asset's data, loading it from the own list file's default section
  // when absent; null when no asset results.
  virtual void* GetData(const std::wstring& name);
  virtual void LoadAssets(const std::wstring& section);
  virtual void LoadAssets(ConfigFile* cfg, const std::wstring& section);
  virtual Asset* GetAsset(const std::wstring& name);
  // Makes the asset; none here.
  virtual Asset* LoadAsset(ConfigFile* cfg, const std::wstring& section, const std::wstring& name);
  // Loads the one asset and purges every other unlocked asset of the section.
  virtual Asset* LoadOneAsset(const std::wstring& section, const std::wstring& name);

  void LockAsset(const std::wstring& name);
  void UnlockAsset(const std::wstring& name);
  int ReferenceCountAsset(const std::wstring& name);
  void PurgeAssets(const std::wstring& section);
  void DebugDumpAssets();

  ConfigFile& GetAssetListFile() { return _assetList; }
  std::wstring GetSection() const { return _section; }
  size_t AssetCount();

 protected:
  // Stores `asset` under `name` unless another thread stored one first; the
  // stored asset is returned and a loser is destroyed.
  Asset* StoreAsset(const std::wstring& name, Asset* asset);

 private:
  std::mutex _mutex;  // guards _assets
  std::map<std::wstring, Asset*> _assets;
  ConfigFile _assetList;
  std::wstring _section;
};
