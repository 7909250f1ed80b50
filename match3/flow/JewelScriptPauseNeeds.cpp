// JewelScript: the least of other areas' operations that the pause, hints
// and saved games call, until those areas bring their own.
#include "match3/flow/JewelScript.h"

#include "framework/core/Framework.h"








