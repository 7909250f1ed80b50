/*
 * Base release for a raw malloc block; a repeated call frees only null.
 */
#include "framework/core/Asset.h"

#include <cstdlib>

void Asset::Delete() {
  DebugVar2(-1, L"Asset::Delete() virtual function call");
  DebugFlush();
  std::free(data);
  data = nullptr;
}
