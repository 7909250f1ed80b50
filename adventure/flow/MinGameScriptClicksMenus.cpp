// The clicks of the menu screens (states 105, 111, 113, 116, 122, 124, 127,
// 129, 131, 133 and 168).
#include "adventure/flow/MinGameScript.h"

void MinGameScript::ClickMenuBlock(int /*state*/, int /*clickId*/) {}
