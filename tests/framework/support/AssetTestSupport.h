// A test asset manager: its assets are plain records that count their
// releases, made from the keys of an asset list written by the test.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/AssetManager.h"
#include "framework/core/ImageResources.h"

namespace assettest {

inline std::atomic<int>& Releases() {
  static std::atomic<int> count{0};
  return count;
}

// An asset whose data is a heap int; Delete releases it once.
class CountingAsset : public Asset {
 public:
  CountingAsset() {
    data = new int(7);
    loaded = true;
  }
  ~CountingAsset() override { CountingAsset::Delete(); }
  void Delete() override {
    if (!data) return;
    delete static_cast<int*>(data);
    data = nullptr;
    ++Releases();
  }
};

// LoadAsset makes a CountingAsset for every key the file lists.
template <class Base>
class CountingManager : public Base {
 public:
  using Base::Base;
  Asset* LoadAsset(ConfigFile* cfg, const std::wstring& section, const std::wstring& name) override {
    if (Asset* existing = this->GetAsset(name)) return existing;
    if (!cfg || !cfg->ValueExists(section, name)) return nullptr;
    ++loads;
    return this->StoreAsset(name, new CountingAsset);
  }
  std::atomic<int> loads{0};
};

using TestManager = CountingManager<AssetManager>;
using TestImageRegistry = CountingManager<ImageResources>;

inline void WriteList(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace assettest
