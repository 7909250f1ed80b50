// The update list: changes asked for during a pass wait for its end and are
// then made in the order they were asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/UpdateList.h"

namespace {

using Whorl::cUpdateList;

// Counts its updates and runs an optional action inside each.
class UpdateProbe : public Whorl::cIUpdate {
public:
    int32_t Update() override {
        ++updates;
        if (action) action();
        return 0;
    }
    int updates = 0;
    std::function<void()> action;
};

struct tChangeCase {
    const char* name;
    bool listedBefore;              // the target is in the list before the pass
    std::vector<char> changes;      // 'a' add, 'r' remove, asked for in this order inside the pass
    bool listedAfter;
    int updatesInThePass;           // the target's updates during the pass
};

class UpdateListChanges : public ::testing::TestWithParam<tChangeCase> {};

TEST_P(UpdateListChanges, WaitForThePassAndFollowTheirOrder) {
    const tChangeCase& c = GetParam();
    cUpdateList list;
    UpdateProbe driver, target;
    list.Add(&driver);
    if (c.listedBefore) list.Add(&target);
    driver.action = [&] {
        for (char change : c.changes) change == 'a' ? list.Add(&target) : list.Remove(&target);
        driver.action = nullptr;  // only in the first pass
    };
    list.Run();
    EXPECT_EQ(target.updates, c.updatesInThePass);
    EXPECT_EQ(list.Contains(&target), c.listedAfter);
    const int before = target.updates;
    list.Run();
    EXPECT_EQ(target.updates - before, c.listedAfter ? 1 : 0) << "the next pass";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateListChanges,
    ::testing::Values(
        // An object added during a pass is first updated in the next one.
        tChangeCase{"AddedDuringAPass", false, {'a'}, true, 0},
        // An object removed during a pass is still updated in it.
        tChangeCase{"RemovedDuringAPass", true, {'r'}, false, 1},
        tChangeCase{"AddedThenRemoved", false, {'a', 'r'}, false, 0},
        // Stopped and started again in one pass (an envelope that finishes
        // its release and is played again, a pause then an unpause while a
        // tick runs): it stays listed, or it would never be updated again
        // while it believes it is.
        tChangeCase{"RemovedThenAddedAgain", true, {'r', 'a'}, true, 1},
        tChangeCase{"AddedRemovedAndAddedAgain", false, {'a', 'r', 'a'}, true, 0}),
    [](const ::testing::TestParamInfo<tChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
