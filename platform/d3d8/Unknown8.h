// Reference counting shared by every object of the Direct3D stand-in: an
// object starts with one reference (the creator's) and deletes itself when
// the last one is released.  Counts are atomic because textures are made and
// released on loading threads as well as on the drawing thread.
#pragma once

#include <atomic>

#include "platform/d3d8/D3D8Types.h"

class Unknown8 {
 public:
  Unknown8() = default;
  Unknown8(const Unknown8&) = delete;
  Unknown8& operator=(const Unknown8&) = delete;

  virtual ULONG AddRef();
  virtual ULONG Release();

 protected:
  virtual ~Unknown8() = default;

 private:
  std::atomic<ULONG> refs_{1};
};
