// Faders, scalers and rotators on the hand-driven clock: the fade
// direction taken from the values, halfway values, passes, there and back,
// random scales and angles on a seeded generator, and "endRotation".
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ActorTestSupport.h"
#include "scene/Fader.h"
#include "scene/ModifierFactory.h"
#include "scene/Rotator.h"
#include "scene/Scaler.h"
#include "shell/Random.h"

namespace {

class DeformerTest : public ActorSceneTest {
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
    bool Attached() const { return !target->GetModifiers().empty(); }

    Actor* target = nullptr;
};

}  // namespace

TEST_F(DeformerTest, FadersTakeTheirDirectionFromTheValuesAndRepeat) {
    const struct {
        const char* what;
        int startAlpha, endAlpha, type, loops;
        std::vector<int> alphas;  // after frames 0, 250, 500, ... ms
        int endsAfter;            // frames until the fader is gone
    } cases[] = {
        {"fade out, type 1 flipped to 2", 255, 0, 1, 1, {255, 128, 0, 0}, 3},
        {"fade out over two passes", 255, 0, 2, 2, {255, 128, 255, 255, 128, 0}, 6},
        {"fade in", 0, 255, 2, 1, {0, 127, 255}, 3},
        // The pass ends at 500 ms; the way back takes its start time at the
        // next update.
        {"there and back", 0, 255, 3, 2, {0, 127, 255, 255, 128, 0}, 6},
    };
    for (const auto& c : cases) {
        target->SetAlpha(c.startAlpha);
        auto* fader = new Fader(500, L"", c.endAlpha, c.type, c.loops);
        target->AddModifier(fader, nullptr);
        std::vector<int> alphas;
        int gone = 0;
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            Frame(i == 0 ? 0 : 250);
            if (i == 0 && c.type != 3) {
                EXPECT_EQ(fader->GetCycleType(), c.endAlpha < c.startAlpha ? 2 : 1) << c.what;
            }
            alphas.push_back(target->GetAlpha());
            if (!gone && !Attached()) gone = int(i) + 1;
        }
        EXPECT_EQ(alphas, c.alphas) << c.what;
        EXPECT_EQ(gone, c.endsAfter) << c.what;
        target->StopModifiers();
    }
}

TEST_F(DeformerTest, AFaderOfAnotherTypeLogsEveryUpdateAndNeverEnds) {
    restest::LogWatch log;
    target->AddModifier(new Fader(100, L"", 0, 4, 1), nullptr);
    for (int i = 0; i < 3; ++i) Frame(100);
    EXPECT_EQ(log.Count(L"Invalid deformer type"), 3);
    EXPECT_TRUE(Attached());
}

TEST_F(DeformerTest, ScalersRunTheirTypesAndKeepTheFirstStartScale) {
    const struct {
        const char* what;
        int type, loops;
        std::vector<double> scales;  // after frames 0, 250, 500, ... ms of a 1000 ms pass
        int endsAfter;
    } cases[] = {
        {"forward", 1, 1, {1.0, 1.25, 1.5, 1.75, 2.0}, 5},
        {"backward", 2, 1, {2.0, 1.75, 1.5, 1.25, 1.0}, 5},
        {"there and back", 3, 1, {1.0, 1.5, 2.0, 1.5, 1.0}, 5},
        {"forward twice", 1, 2, {1.0, 1.25, 1.5, 1.75, 2.0, 1.0, 1.25}, 0},
        {"no such type", 5, 1, {1.0, 1.0}, 0},
    };
    for (const auto& c : cases) {
        target->SetScale(1.0, 1.0);
        target->AddModifier(new Scaler(1000, L"", c.type, 2.0, 2.0, c.loops), nullptr);
        std::vector<double> scales;
        int gone = 0;
        for (size_t i = 0; i < c.scales.size(); ++i) {
            Frame(i == 0 ? 0 : 250);
            scales.push_back(target->GetScaleX());
            EXPECT_DOUBLE_EQ(target->GetScaleY(), target->GetScaleX()) << c.what;
            if (!gone && !Attached()) gone = int(i) + 1;
        }
        EXPECT_EQ(scales, c.scales) << c.what;
        EXPECT_EQ(gone, c.endsAfter) << c.what;
        target->StopModifiers();
    }
    // A scale changed between passes does not move the start of the next.
    target->SetScale(1.0, 1.0);
    auto* scaler = new Scaler(100, L"", 1, 3.0, 3.0, 2);
    target->AddModifier(scaler, nullptr);
    Frame(0);
    Frame(100);  // first pass over
    target->SetScale(5.0, 5.0);
    Frame(1);
    EXPECT_DOUBLE_EQ(scaler->GetStartScaleX(), 1.0);
    EXPECT_DOUBLE_EQ(target->GetScaleX(), 1.0);
}

TEST_F(DeformerTest, RandomScalesStayInTheRangeInHundredths) {
    ts::SeedRandom(7);
    target->SetScale(1.0, 1.0);
    // On y the range is below a hundredth: that axis keeps the start scale.
    auto* scaler = new Scaler(100, L"", 4, 1.5, 1.005, 200);
    target->AddModifier(scaler, nullptr);
    Frame(0);
    double low = 9, high = 0;
    for (int i = 0; i < 150; ++i) {
        Frame(50);
        Frame(50);
        const double x = target->GetScaleX();
        low = std::min(low, x);
        high = std::max(high, x);
        const double hundredths = (x - 1.0) * 100.0;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9);
        EXPECT_DOUBLE_EQ(target->GetScaleY(), 1.0);
    }
    EXPECT_GE(low, 1.0);
    EXPECT_LE(high, 1.49 + 1e-12);
    EXPECT_GT(high, 1.4);  // the draws spread over the range
    // A range toward a smaller scale draws below the start.
    target->StopModifiers();
    target->SetScale(1.0, 1.0);
    target->AddModifier(new Scaler(100, L"", 4, 0.5, 0.5, 1), nullptr);
    Frame(0);
    Frame(100);
    EXPECT_LE(target->GetScaleX(), 1.0);
    EXPECT_GT(target->GetScaleX(), 0.5);
    EXPECT_FALSE(Attached());
}

TEST_F(DeformerTest, RotatorsTurnToTheirEndRotationSetAsAProperty) {
    auto element = ParseElement("<m type='Rotator' duration='400' endRotation='90'/>");
    auto* rotator = new Rotator(*element);
    EXPECT_DOUBLE_EQ(rotator->GetEndRotation(), 360.0);  // the attribute is not read
    target->AddModifier(rotator, nullptr);
    Frame(0);
    Frame(100);
    EXPECT_DOUBLE_EQ(target->GetRotation(), 90.0);
    Frame(300);
    EXPECT_DOUBLE_EQ(target->GetRotation(), 0.0);  // a whole turn: the actor keeps 0 .. 360
    EXPECT_FALSE(Attached());

    target->SetRotation(0.0);
    rotator = new Rotator(*element);
    EXPECT_TRUE(rotator->SetProperty(L"endRotation", L"90"));
    target->AddModifier(rotator, nullptr);
    Frame(0);
    Frame(200);
    EXPECT_DOUBLE_EQ(target->GetRotation(), 45.0);
    Frame(200);
    EXPECT_DOUBLE_EQ(target->GetRotation(), 90.0);
    EXPECT_FALSE(Attached());
}

TEST_F(DeformerTest, RandomAnglesCoverTheWholeCircleInHundredths) {
    ts::SeedRandom(11);
    int above = 0;
    for (int i = 0; i < 2000; ++i) {
        const int h = Rotator::RandomHundredths();
        ASSERT_GE(h, 0);
        ASSERT_LT(h, 36000);
        above += h > 32767;
    }
    EXPECT_GT(above, 50);  // angles past 327.67 degrees occur
    auto element = ParseElement("<m duration='100' cycleType='4' loops='3'/>");
    target->AddModifier(new Rotator(*element), nullptr);
    Frame(0);
    for (int i = 0; i < 3; ++i) {
        Frame(100);
        const double angle = target->GetRotation();
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 360.0);
        EXPECT_NEAR(angle * 100.0, std::round(angle * 100.0), 1e-6);
        Frame(0);
    }
    EXPECT_FALSE(Attached());
}

TEST_F(DeformerTest, FactoryDescriptionTypesAndClones) {
    BlocksModifierFactory factory;
    auto fadeXml = ParseElement("<m type='Fader' duration='300' endAlpha='40' cycleType='3'/>");
    Modifier* fader = factory.CreateModifier(*fadeXml);
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->IsA(kTypeFader));
    EXPECT_TRUE(fader->IsA(kTypeDeformer));
    EXPECT_FALSE(fader->IsA(kTypeCycler));
    EXPECT_EQ(fader->GetName(), L"Cycler");
    EXPECT_EQ(fader->Describe(false), L"(Fader:  endAlpha=40");
    auto scaleXml = ParseElement("<m type='Scaler' endScaleX='2.5'/>");
    Modifier* scaler = factory.CreateModifier(*scaleXml);
    ASSERT_NE(scaler, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<Scaler*>(scaler)->GetEndScaleX(), 2.5);
    EXPECT_DOUBLE_EQ(static_cast<Scaler*>(scaler)->GetEndScaleY(), 1.0);
    EXPECT_TRUE(scaler->SetProperty(L"endScaleY", L"0.75"));
    EXPECT_DOUBLE_EQ(static_cast<Scaler*>(scaler)->GetEndScaleY(), 0.75);
    // Each clones as itself.
    for (Modifier* m : {fader, scaler}) {
        Item* copy = m->Clone(0);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsA(kTypeFader), m->IsA(kTypeFader));
        EXPECT_EQ(copy->IsA(kTypeScaler), m->IsA(kTypeScaler));
        delete copy;
    }
    EXPECT_EQ(static_cast<Fader*>(fader)->GetEndAlpha(), 40);
    delete fader;
    delete scaler;
    auto rotXml = ParseElement("<m/>");
    Rotator rotator(*rotXml);
    Item* copy = rotator.Clone(0);
    EXPECT_TRUE(copy->IsA(kTypeRotator));
    delete copy;
}

// A looping rotator's passes: every pass turns from the angle the actor had
// at the first start, however late the frame that ends a pass comes.
TEST_F(DeformerTest, ALoopingRotatorStartsEveryPassFromTheFirstStartsAngle) {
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
