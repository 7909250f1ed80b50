// Asset: one entry of an AssetManager: a data block, a loaded flag and a
// lock count.  The manager owns its assets; a derived asset (the image
// registry's) knows what its data is and how to release it.
#pragma once

#include "framework/core/Debug.h"

class Asset : public Debug {
 public:
  Asset() { SetName(L"Asset"); }
  ~Asset() override = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // Releases the data.  The base knows only a raw block, which it frees
  // after saying that a derived asset should have done this.
  virtual void Delete();

  void* data = nullptr;
  bool loaded = false;
  int lockCount = 0;
};
