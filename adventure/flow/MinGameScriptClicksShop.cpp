// The clicks of the score tally (State::kScoreTally: finish counting) and the
// upgrade shop (State::kUpgradeShop: go on to the next level, or buy one level
// of an upgrade).
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"

namespace {

}  // namespace

void MinGameScript::ClickShopTallyBlock(int state, int clickId) {
    if (state == State::kScoreTally) {
        if (clickId == ClickId::kFinishTally) FinishScoreTally();
    } else if (state == State::kUpgradeShop) {
        if (clickId == ClickId::kShopContinue)
            LeaveUpgradeShop();
        else if (clickId >= ClickId::kBuyHints && clickId < ClickId::kBuyHints + kUpgradeCount)
            BuyUpgrade(clickId - ClickId::kBuyHints);
    }
}
