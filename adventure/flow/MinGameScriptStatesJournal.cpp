// Entering the journal, the score tally and the upgrade shop.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::EnterJournalTallyShopState(int /*state*/) {}
