// The clicks of the upgrade shop and the score tally (states 205 and 170).
#include "adventure/flow/MinGameScript.h"

void MinGameScript::ClickShopTallyBlock(int /*state*/, int /*clickId*/) {}
