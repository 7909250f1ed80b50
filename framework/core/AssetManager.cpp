/*
 * Keeps a name-to-asset map filled from the keys of a list file's sections. Lookups go through
 * GetAsset, and a miss in GetData falls to the virtual LoadAsset, whose derived versions make the
 * asset and hand it to StoreAsset. Lock counts on loaded assets decide what PurgeAssets may
 * remove. The mutex is held just for the map access itself and released before an asset is loaded
 * or destroyed.
 */
#include "framework/core/AssetManager.h"

#include <SDL.h>

#include <vector>

AssetManager::AssetManager(const std::wstring& file, const std::wstring& section, bool quiet)
    : _assetList(file, false, false, false, quiet, false), _section(section) {
  SetName(L"AssetManager");
}

AssetManager::~AssetManager() { AssetManager::DeleteAll(); }

void AssetManager::DeleteAll() {
  // Swapping the map out empties it in one step, so lookups find nothing while the assets are
  // deleted without the lock.
  std::map<std::wstring, Asset*> gone;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    gone.swap(_assets);
  }
  for (auto& [name, asset] : gone) delete asset;
}

Asset* AssetManager::GetAsset(const std::wstring& name) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _assets.find(name);
  return it == _assets.end() ? nullptr : it->second;
}

size_t AssetManager::AssetCount() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _assets.size();
}

Asset* AssetManager::StoreAsset(const std::wstring& name, Asset* asset) {
  if (!asset) return nullptr;
  Asset* stored;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // emplace leaves an existing entry alone and returns it, so the two pointers differ only when
    // the name already held another asset.
    stored = _assets.emplace(name, asset).first->second;
  }
  if (stored != asset) {
    // Another thread stored the same name first: its asset wins.
    asset->Delete();
    delete asset;
  }
  return stored;
}

void* AssetManager::GetData(const std::wstring& name) {
  Asset* asset = GetAsset(name);
  // The lock is not held between the miss and the load, so two threads can both load one name;
  // StoreAsset then settles on one asset.
  if (!asset) asset = LoadAsset(&_assetList, _section, name);
  return asset ? asset->data : nullptr;
}

Asset* AssetManager::LoadAsset(ConfigFile*, const std::wstring&, const std::wstring&) { return nullptr; }

void AssetManager::LoadAssets(const std::wstring& section) { LoadAssets(&_assetList, section); }

void AssetManager::LoadAssets(ConfigFile* cfg, const std::wstring& section) {
  if (!cfg) return;
  for (const std::wstring& key : cfg->GetKeysInSection(section)) {
    // The map is keyed by name alone, so a key already loaded from another section is skipped too.
    if (GetAsset(key)) continue;
    LoadAsset(cfg, section, key);
    SDL_Delay(1);
  }
}

Asset* AssetManager::LoadOneAsset(const std::wstring& section, const std::wstring& name) {
  Asset* asset = LoadAsset(&_assetList, section, name);
  // This temporary lock makes the purge pass over the new asset, and the decrement below takes it
  // back: a count of 0 goes to 1 and returns to 0.
  LockAsset(name);
  PurgeAssets(section);
  if (!name.empty()) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _assets.find(name);
    if (it != _assets.end() && it->second->loaded) it->second->lockCount -= 1;
  }
  return asset;
}

void AssetManager::LockAsset(const std::wstring& name) {
  if (name.empty()) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _assets.find(name);
    if (it != _assets.end() && it->second->loaded) {
      it->second->lockCount += 1;
      return;
    }
  }
  DebugOut(L"Attempt to lock asset that has not been loaded, ", name);
}

void AssetManager::UnlockAsset(const std::wstring& name) {
  if (name.empty()) return;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _assets.find(name);
  if (it != _assets.end() && it->second->loaded) it->second->lockCount -= 1;
}

int AssetManager::ReferenceCountAsset(const std::wstring& name) {
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _assets.find(name);
  return it != _assets.end() && it->second->loaded ? it->second->lockCount : 0;
}

void AssetManager::PurgeAssets(const std::wstring& section) {
  bool verbose = UsesDebugVar();
  if (verbose) DebugVar2(0, L"Number of assets before purge = %d", static_cast<int>(AssetCount()));
  int failures = 0;
  // Walks the keys of the own list file, not the map, so an asset loaded from another file under
  // an undeclared name stays.
  for (const std::wstring& key : _assetList.GetKeysInSection(section)) {
    Asset* asset = nullptr;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      auto it = _assets.find(key);
      if (it == _assets.end() || !it->second->loaded || it->second->lockCount > 0) {
        // Counts keys that were never loaded as well as locked assets.
        ++failures;
        continue;
      }
      asset = it->second;
      // Once erased under the lock the asset can no longer be looked up, so it is released outside
      // it.
      _assets.erase(it);
    }
    asset->Delete();
    delete asset;
    SDL_Delay(1);
  }
  if (verbose) {
    if (failures > 0) DebugVar2(0, L"Number of assets that failed to purge = %d", failures);
    DebugVar2(0, L"Number of assets after purge = %d", static_cast<int>(AssetCount()));
  }
}

void AssetManager::DebugDumpAssets() {
  DebugOut(L"List of loaded assets: ");
  if (UsesDebugVar()) {
    std::vector<std::wstring> names;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Names are copied so that the logging runs without the lock.
      for (auto& [name, asset] : _assets) names.push_back(name);
    }
    for (const std::wstring& name : names) DebugVar2(0, L"--%ls--", name.c_str());
  }
  DebugOut(L"End list of loaded assets.");
  DebugFlush();
}
