// The property type registry: for each known key hash, the kind of value
// its text holds (1 bool, 2 integer, 4 float, 5 string).
#pragma once

#include <cstdint>

namespace Whorl {

bool IsPropertyKey(uint32_t hash);
int32_t GetPropertyKind(uint32_t hash);  // 0 when not registered
void ClearPropertyKeys();

}  // namespace Whorl
