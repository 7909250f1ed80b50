// Cyclers on the hand-driven clock: the four cycle types, passes, pausing,
// the cue at the end, the self-deletion inside the target's update, and the
// frames text.
#include <gtest/gtest.h>

#include <functional>

#include "ActorTestSupport.h"
#include "scene/ClockHandler.h"
#include "scene/Curves.h"
#include "scene/Cycler.h"
#include "scene/ModifierFactory.h"
#include "shell/Random.h"

namespace {

class CyclerTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        anim = MakeAnim(4);
        target = new Actor;
        target->SetName(L"target");
        target->SetAnim(anim.get(), 0, 0);
        root->AddChild(target);
    }
    void TearDown() override {
        delete target;
        ActorSceneTest::TearDown();
    }
    // Advances the clock, updates the tree and answers the cel shown.
    int Frame(int ms) {
        gFakeNow += ms;
        root->Update();
        return target->GetCel();
    }
    // The cels shown by frames every `step` ms, the first at once.
    std::vector<int> Run(int frames, int step) {
        std::vector<int> cels;
        cels.push_back(Frame(0));
        for (int i = 1; i < frames; ++i) cels.push_back(Frame(step));
        return cels;
    }

    std::unique_ptr<ResAnim> anim;
    Actor* target = nullptr;
};

// Answers cues; may act on them.
class CueItem : public Item {
public:
    explicit CueItem(const std::wstring& name) : Item(name) {}
    void OnCue(Item* source, int, int) override {
        ++cues;
        lastSource = source;
        if (onCue) onCue();
    }
    int cues = 0;
    Item* lastSource = nullptr;
    std::function<void()> onCue;
};

TEST_F(CyclerTest, EachCycleTypeShowsItsSequenceAndEnds) {
    const struct {
        const char* what;
        int type, loops, duration, frames, step;
        const char* framesText;
        std::vector<int> cels;
        int endsAfter;  // frames until the cycler is gone
    } cases[] = {
        {"forward", 1, 1, 400, 6, 100, "", {0, 1, 2, 3, 3, 3}, 5},
        {"backward", 2, 1, 400, 6, 100, "", {3, 2, 1, 0, 0, 0}, 5},
        {"forward then backward", 3, 1, 300, 9, 100, "0:2", {0, 1, 2, 2, 1, 0, 0, 0, 0}, 7},
        // Each pass ends at t = 1 and the next takes its start at the next
        // update.
        {"forward, three passes", 1, 3, 200, 10, 100, "", {0, 2, 2, 0, 2, 2, 0, 2, 3, 3}, 9},
        {"forward over a frames list", 1, 1, 300, 5, 100, "3,1,2", {3, 1, 2, 2, 2}, 4},
        {"backward over a frames list", 2, 1, 200, 4, 100, "2*1", {2, 2, 2, 2}, 3},
        {"no such type", 5, 1, 100, 4, 100, "", {0, 0, 0, 0}, 99},
    };
    for (const auto& c : cases) {
        target->SetCel(0);
        target->AddModifier(new Cycler(c.duration, L"", c.type, c.loops, ts::ToWide(c.framesText)), nullptr);
        std::vector<int> cels;
        int gone = 0;
        for (int i = 0; i < c.frames; ++i) {
            cels.push_back(Frame(i == 0 ? 0 : c.step));
            if (!gone && target->GetModifiers().empty()) gone = i + 1;
        }
        EXPECT_EQ(cels, c.cels) << c.what;
        if (c.endsAfter <= c.frames)
            EXPECT_EQ(gone, c.endsAfter) << c.what;
        else
            EXPECT_EQ(gone, 0) << c.what;
        target->StopModifiers();
    }
}

TEST_F(CyclerTest, APassEndingMidFrameRestartsAtTheFirstCel) {
    target->AddModifier(new Cycler(400, L"", 1, 2, L""), nullptr);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_EQ(Frame(250), 2);
    EXPECT_EQ(Frame(200), 2);  // t = 1.125: the pass ends, the next starts
    EXPECT_EQ(Frame(10), 0);   // a fresh start time
    EXPECT_EQ(Frame(100), 1);
    EXPECT_EQ(Frame(300), 3);
    EXPECT_EQ(Frame(100), 3);
    EXPECT_TRUE(target->GetModifiers().empty());
}

TEST_F(CyclerTest, RandomFramesNeverRepeatAndStayInRange) {
    ts::SeedRandom(7);
    auto* cycler = new Cycler(100, L"", 4, 200, L"");
    target->AddModifier(cycler, nullptr);
    Frame(0);
    int previous = -1;
    for (int pass = 0; pass < 199; ++pass) {
        const int cel = Frame(100);  // t = 1: a new frame
        EXPECT_EQ(Frame(0), cel);    // the next pass takes its start time
        EXPECT_NE(cel, previous) << pass;
        EXPECT_GE(cel, 0);
        EXPECT_LT(cel, 4);
        previous = cel;
    }
    EXPECT_EQ(target->GetModifiers().size(), 1u);
    Frame(100);
    EXPECT_TRUE(target->GetModifiers().empty());

    // One frame: that frame is shown, never the "none" index.
    target->SetCel(3);
    target->AddModifier(new Cycler(100, L"", 4, 1, L"2"), nullptr);
    Frame(0);
    EXPECT_EQ(Frame(100), 2);
    EXPECT_TRUE(target->GetModifiers().empty());
}

TEST_F(CyclerTest, ACurveBelowZeroStaysOnTheFramesList) {
    // Crest is about -0.0016 at t = 0: on 1,000 frames that is index -1.
    auto* cycler = new Cycler(1000, L"", 1, 1, L"3*999");
    ASSERT_EQ(cycler->GetFrames().size(), 1000u);
    target->SetCel(0);
    target->AddModifier(cycler, new Crest);
    EXPECT_EQ(Frame(0), 3);
    // Far past the end with an overshooting curve: the last entry.
    target->StopModifiers();
    target->SetCel(0);
    target->AddModifier(new Cycler(100, L"", 2, 1, L"1,2"), new OverShoot);
    EXPECT_EQ(Frame(0), 2);
    EXPECT_EQ(Frame(50), 1);  // overshoot(0.5) = 1.092: f = 2 = n, the pass ends on the first entry
    EXPECT_TRUE(target->GetModifiers().empty());
}

TEST_F(CyclerTest, APausedClockFreezesTheCycle) {
    target->AddHandler(new ClockHandler);
    target->AddModifier(new Cycler(400, L"", 1, 1, L""), nullptr);
    EXPECT_EQ(Frame(0), 0);
    EXPECT_EQ(Frame(150), 1);
    target->SetClockPaused(true);
    EXPECT_EQ(Frame(5000), 1);
    EXPECT_EQ(Frame(5000), 1);
    target->SetClockPaused(false);
    EXPECT_EQ(Frame(60), 2);  // t = 210 / 400
    EXPECT_EQ(Frame(100), 3);
    EXPECT_EQ(Frame(100), 3);
    EXPECT_TRUE(target->GetModifiers().empty());
}

TEST_F(CyclerTest, TheEndCuesOnceAndCanTakeTheTargetAlong) {
    CueItem cued(L"listener");
    root->AddChild(&cued);
    auto* cycler = new Cycler(200, L"listener");
    target->AddModifier(cycler, nullptr);
    Run(4, 100);
    EXPECT_EQ(cued.cues, 1);
    EXPECT_EQ(cued.lastSource, cycler);  // compared only: it is gone now
    Run(3, 100);
    EXPECT_EQ(cued.cues, 1);

    // A cue naming nobody is logged; the cycler still ends.
    restest::LogWatch log;
    target->AddModifier(new Cycler(100, L"nobody"), nullptr);
    Run(3, 100);
    EXPECT_TRUE(target->GetModifiers().empty());
    EXPECT_EQ(log.Count(L"Cue target not found! Cycler is trying to cue nobody"), 1);

    // removeTargetWhenDone: the target is deleted after the root's update.
    int deaths = 0;
    struct Doomed : Actor {
        int* deaths;
        ~Doomed() override { ++*deaths; }
    };
    auto* doomed = new Doomed;
    doomed->deaths = &deaths;
    doomed->SetAnim(anim.get(), 0, 0);
    root->AddChild(doomed);
    auto* last = new Cycler(100, L"listener");
    last->SetRemoveTargetWhenDone(true);
    doomed->AddModifier(last, nullptr);
    Frame(0);
    Frame(100);  // ends in this update; deleted at its end
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(cued.cues, 2);
    EXPECT_EQ(root->GetChildren().size(), 2u);
    root->RemoveChild(&cued);
}

TEST_F(CyclerTest, ACueHandlerThatStopsTheTargetsModifiersLeavesNothingDangling) {
    // The cue arrives inside the cycler's end, inside the target's update
    // loop; the handler deletes every modifier of the target, the ending
    // cycler among them.
    CueItem cued(L"listener");
    root->AddChild(&cued);
    cued.onCue = [this] { target->StopModifiers(); };
    int deaths = 0;
    struct CountedModifier : Modifier {
        int* deaths;
        CountedModifier(int* d) : Modifier(1000, L""), deaths(d) {}
        ~CountedModifier() override { ++*deaths; }
    };
    target->AddModifier(new Cycler(100, L"listener"), nullptr);
    target->AddModifier(new CountedModifier(&deaths), nullptr);
    Frame(0);
    Frame(100);
    EXPECT_EQ(cued.cues, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(target->GetModifiers().empty());

    // Two cyclers ending in one frame: the first one's end removes the
    // second from under the loop.
    target->AddModifier(new Cycler(100, L"listener"), nullptr);
    target->AddModifier(new Cycler(100, L"listener"), nullptr);
    Frame(0);
    Frame(100);
    EXPECT_EQ(cued.cues, 2);
    EXPECT_TRUE(target->GetModifiers().empty());
    Frame(100);
    root->RemoveChild(&cued);
}

TEST_F(CyclerTest, ACyclerEndingItselfLeavesTheLaterModifierRunning) {
    // The ending cycler leaves the list; the loop goes on by index.
    target->AddModifier(new Cycler(100, L""), nullptr);
    auto* second = new Cycler(300, L"", 1, 1, L"");
    target->AddModifier(second, nullptr);
    Frame(0);
    Frame(100);
    ASSERT_EQ(target->GetModifiers().size(), 1u);
    EXPECT_EQ(target->GetModifiers()[0], second);
    Frame(250);
    Frame(100);
    EXPECT_TRUE(target->GetModifiers().empty());
}

TEST_F(CyclerTest, XmlCyclersAreNamedCyclerAndCopyThemselves) {
    auto element = ParseElement(
        "<m type='Cycler' name='wheel' cue='listener' duration='250' loops='3' cycleType='2' frames='0:2'/>");
    Cycler cycler(*element);
    EXPECT_EQ(cycler.GetName(), L"Cycler");
    EXPECT_EQ(cycler.GetCue(), L"listener");
    EXPECT_EQ(cycler.GetDuration(), 250);
    EXPECT_EQ(cycler.GetLoops(), 3);
    EXPECT_EQ(cycler.GetCycleType(), 2);
    EXPECT_EQ(cycler.GetFrames(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(cycler.IsA(kTypeCycler));
    EXPECT_TRUE(cycler.IsA(kTypeModifier));
    EXPECT_FALSE(cycler.IsA(kTypeActor));

    auto empty = ParseElement("<m type='Cycler' name='' loops='' duration=''/>");
    Cycler defaults(*empty);
    EXPECT_EQ(defaults.GetLoops(), 1);
    EXPECT_EQ(defaults.GetCycleType(), 1);
    EXPECT_EQ(defaults.GetDuration(), 0);
    Modifier plain(*element);
    EXPECT_EQ(plain.GetName(), L"wheel");

    EXPECT_TRUE(cycler.SetProperty(L"loops", L"5"));
    EXPECT_TRUE(cycler.SetProperty(L"type", L"4"));
    EXPECT_EQ(cycler.GetLoops(), 5);
    EXPECT_EQ(cycler.GetCycleType(), 4);
    EXPECT_TRUE(cycler.SetProperty(L"name", L"still an item name"));

    Accelerate* curve = new Accelerate;
    curve->SetDegree(3);
    cycler.SetTimeShift(curve);
    std::unique_ptr<Item> copy(cycler.Clone(0));
    ASSERT_TRUE(copy->IsA(kTypeCycler));
    auto* cyclerCopy = static_cast<Cycler*>(copy.get());
    EXPECT_EQ(cyclerCopy->GetFrames(), cycler.GetFrames());
    EXPECT_EQ(cyclerCopy->GetLoops(), 5);
    ASSERT_NE(cyclerCopy->GetTimeShift(), nullptr);
    EXPECT_NE(cyclerCopy->GetTimeShift(), curve);
    EXPECT_EQ(cyclerCopy->GetTimeShift()->GetDegree(), 3);
    EXPECT_EQ(cycler.Describe(false), L"(Modifier: _name=still an item name duration=250 cue=listener _pTimeShift \"Base\")");
}

TEST_F(CyclerTest, TimeShiftsByName) {
    BlocksModifierFactory factory;
    gModifierFactory = &factory;
    Cycler cycler(100, L"");
    cycler.SetTimeShiftByName(L"Pendulum");
    EXPECT_NE(dynamic_cast<Pendulum*>(cycler.GetTimeShift()), nullptr);
    cycler.SetTimeShiftByName(L"");
    EXPECT_EQ(cycler.GetTimeShift(), nullptr);
    cycler.SetTimeShiftByName(L"decelerate");
    EXPECT_NE(dynamic_cast<Decelerate*>(cycler.GetTimeShift()), nullptr);
    gModifierFactory = nullptr;
    cycler.SetTimeShiftByName(L"decelerate");
    EXPECT_EQ(cycler.GetTimeShift(), nullptr);
}

TEST(CyclerFrames, TextsGiveTheirLists) {
    const struct {
        const char* text;
        std::vector<int> frames;
    } cases[] = {
        {"0:3,5*2,1", {0, 1, 2, 3, 5, 5, 5, 1}},
        {"3:3", {3}},
        {"5:2", {5, 4, 3, 2}},
        {"5*3", {5, 5, 5, 5}},
        {"5*0", {5}},
        {"5*-2", {5}},
        {",,7,,", {7}},
        {"x", {0}},
        {" 4", {4}},
        {"-2:1", {-2, -1, 0, 1}},
        {"2147483646:2147483647", {2147483646, 2147483647}},
        {"-2147483647:-2147483648", {-2147483647, -2147483648}},
        {"99999999999", {2147483647}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> frames;
        Cycler::ParseFrames(ts::ToWide(c.text), frames);
        EXPECT_EQ(frames, c.frames) << c.text;
    }
}

TEST(CyclerFrames, HugeRangesStopAtTheLimitWithALogLine) {
    const char* texts[] = {"0:2000000000", "5*2000000000", "1,0:2147483647,3", "2000000000:0"};
    for (const char* text : texts) {
        restest::LogWatch log;
        std::vector<int> frames;
        Cycler::ParseFrames(ts::ToWide(text), frames);
        EXPECT_EQ(frames.size(), Cycler::kMaxFrames) << text;
        EXPECT_EQ(log.Count(L"is longer than"), 1) << text;
    }
    // Only the first 511 characters are read.
    std::string longText;
    while (longText.size() < 600) longText += "1,";
    std::vector<int> frames;
    Cycler::ParseFrames(ts::ToWide(longText), frames);
    EXPECT_EQ(frames.size(), 256u);
}

}  // namespace
