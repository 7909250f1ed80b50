// JewelScript: the least that other areas' operations do until their own
// versions take these places; each line says what the real one does.
#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"


