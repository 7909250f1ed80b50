// A looping rotator's passes: every pass turns from the angle the actor had
// at the first start, however late the frame that ends a pass comes.
#include <gtest/gtest.h>

#include "ActorTestSupport.h"
#include "scene/Rotator.h"

namespace {

class RotatorPassesTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        target = new Actor;
        root->AddChild(target);
    }
    void TearDown() override {
        delete target;
        ActorSceneTest::TearDown();
    }
    void Frame(int ms) {
        gFakeNow += ms;
        root->Update();
    }

    Actor* target = nullptr;
};

}  // namespace

TEST_F(RotatorPassesTest, EveryPassStartsFromTheFirstStartsAngle) {
    // Frames after the first start, in ms, and the angle after each.  A pass
    // of 1000 ms turns from the start angle to 360; the frame that ends the
    // first pass comes 100 ms late (from 0 the turn shows 396 = 36 degrees);
    // the next pass starts at the next update and must run from 0 again,
    // not from 36.
    const struct {
        const char* what;
        double start;
        std::vector<std::pair<int, double>> frames;
    } cases[] = {
        {"from 0, a late end of pass",
         0.0,
         {{500, 180.0}, {600, 36.0}, {0, 0.0}, {500, 180.0}, {500, 0.0}, {0, 0.0}, {250, 90.0}}},
        {"from 0, a pass ending on time",
         0.0,
         {{1000, 0.0}, {0, 0.0}, {500, 180.0}, {500, 0.0}, {0, 0.0}, {250, 90.0}}},
        {"from 90, a late end of pass",
         90.0,
         {{500, 225.0}, {600, 27.0}, {0, 90.0}, {500, 225.0}}},
    };
    for (const auto& c : cases) {
        target->SetRotation(c.start);
        auto element = ParseElement("<m type='Rotator' duration='1000' loops='3'/>");
        target->AddModifier(new Rotator(*element), nullptr);
        Frame(0);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Frame(c.frames[i].first);
            EXPECT_NEAR(target->GetRotation(), c.frames[i].second, 1e-9) << c.what << ", frame " << i;
        }
        target->StopModifiers();
    }
}
