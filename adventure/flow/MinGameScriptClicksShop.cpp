// The clicks of the score tally (state 170: finish counting) and the upgrade
// shop (state 205: go on to the next level, or buy one level of an upgrade).
#include "adventure/flow/MinGameScript.h"

namespace {

constexpr int kClickFinishTally = 2055;
constexpr int kClickLeaveShop = 2015;
// 2016 to 2020 buy hints, jewel board, jewel sense, dragonfly, freeze time.
constexpr int kClickFirstUpgrade = 2016;

}  // namespace

void MinGameScript::ClickShopTallyBlock(int state, int clickId) {
    if (state == 170) {
        if (clickId == kClickFinishTally) FinishScoreTally();
    } else if (state == 205) {
        if (clickId == kClickLeaveShop)
            LeaveUpgradeShop();
        else if (clickId >= kClickFirstUpgrade && clickId < kClickFirstUpgrade + kUpgradeCount)
            BuyUpgrade(clickId - kClickFirstUpgrade);
    }
}
