// The flights' bursts and arrivals: board coins by number and counter,
// score tokens, jewels (also cut short), scrolling-screen finds and the
// dragonfly.
#include <gtest/gtest.h>

#include "adventure/content/Flights.h"
#include "adventure/content/GameCyclers.h"
#include "adventure/content/GameFaders.h"
#include "adventure/flow/GameFlowNames.h"
#include "scene/Fader.h"
#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

// The particles in flights of the animation.
int Particles(const MinGameScript& script, const std::wstring& animation) {
    // Counts by animation id, so bursts of other kinds in the same list do not disturb a test. An
    // item that is no Actor, or an Actor without an animation, adds 0.
    int n = 0;
    for (const auto& item : script.flights) {
        auto* actor = dynamic_cast<Actor*>(item.get());
        n += actor && actor->GetAnim() && actor->GetAnim()->GetId() == animation;
    }
    return n;
}

TEST_F(EffectsTest, CoinAndScoreFlightsLeaveOneBurstAFrameAtTheirOffset) {
    Actor* coin = SceneActor(L"gui_coin", ts::Point(300, 300));
    // The flight runs for 1000 ms, so the three 16 ms frames below all fall well inside it and
    // each can leave its burst.
    coin->AddModifier(new MyCoinMoveTo(1000, script.get(), ts::Point(24, 157), ts::Point(0, 0), 1),
                      static_cast<TimeShift*>(nullptr));
    Frame(16);
    ASSERT_EQ(script->flights.size(), 1u);
    // The raw pointer stays good for the checks after the fade because flights keeps the particle
    // until it is cleared further down.
    auto* particle = static_cast<Actor*>(script->flights[0].get());
    // (300, 300) + (-20, -70) + (50, 85)
    EXPECT_EQ(particle->GetPosition(), ts::Point(330, 315));
    EXPECT_EQ(particle->GetPriority(), 24000);
    EXPECT_EQ(particle->GetParent(), script->sceneNode.get());
    EXPECT_EQ(CountModifiers<MyFader>(particle), 1);
    EXPECT_EQ(CountModifiers<MoveTo>(particle), 1);
    EXPECT_NE(FindModifierOf<MyFader>(particle)->GetTimeShift(), nullptr);  // "decelerate"
    Frame(16);
    Frame(16);
    EXPECT_EQ(Particles(*script, L"coin_particle2"), 3);

    // A particle's fader takes it off the scene node; it stays in flights.
    Run(2100, 100);
    EXPECT_EQ(particle->GetParent(), nullptr);
    EXPECT_EQ(particle->GetAlpha(), 0);

    // Emptied so that index 0 below is the token's burst and not one of the coin's. From here on
    // `particle` must not be used.
    script->flights.clear();
    Actor* token = SceneActor(L"options_sliderIndicator", ts::Point(100, 200));
    token->AddModifier(new MyScoreMoveTo(1200, script.get(), ts::Point(35, 460), ts::Point(35, 460), 150, false),
                       static_cast<TimeShift*>(nullptr));
    Frame(16);
    ASSERT_EQ(script->flights.size(), 1u);
    // A token's burst has another offset than a coin's: (100, 200) + (30, 35), where the coin's
    // sums to (30, 15).
    EXPECT_EQ(script->flights[0]->GetPosition(), ts::Point(130, 235));
}

// The drift's goal is held to a range and not to one point, so fifty bursts are made to give a
// value outside it a fair chance to show.
TEST_F(EffectsTest, JewelBurstsDriftRightAndAroundTheirStart) {
    for (int i = 0; i < 50; ++i) script->BurstJewelParticle(ts::Point(200, 100));
    for (const auto& item : script->flights) {
        EXPECT_EQ(item->GetPosition(), ts::Point(200, 100));
        auto* drift = FindModifierOf<MoveTo>(item.get());
        ASSERT_NE(drift, nullptr);
        const ts::Point d = drift->GetDestination();
        // Counted from the start (200, 100): x goes 71 to 150 to the right, and y stays within 30
        // either way, both ends included.
        EXPECT_GE(d.x, 271);
        EXPECT_LE(d.x, 350);
        EXPECT_GE(d.y, 70);
        EXPECT_LE(d.y, 130);
    }
}

// `slot` is the number the flight was given, `coins` the counter at the moment it lands. The two
// are separate inputs because a coin bound for slot 3 is judged by the counter.
struct BoardCoinCase {
    int slot;
    int coins;
    // Expected: parts shown with a delay cycler (bit i for part i + 1), the
    // last flag on part 3, icons shown, coins after, "Hint_earned".
    int partsDelayed;
    // Looked at only when part 3 has a delay cycler; in the other rows the value plays no role.
    bool lastOnPart3;
    bool icon1, icon2;
    bool pulse1, pulse2;
    int coinsAfter;
    bool hintEarned;
};

// Slots 1 and 2 only start their own part. Slot 3 goes by the counter: at 1 or 2 it starts that
// part and lights that icon and pulse, at 3 or more (the row with 5) it starts part 3 as the last,
// sounds the hint and sets the counter to 0. A counter of 0, or a slot of 4, changes nothing.
const BoardCoinCase kBoardCoinCases[] = {
    {1, 1, 0b001, false, false, false, false, false, 1, false},
    {2, 2, 0b010, false, false, false, false, false, 2, false},
    {3, 1, 0b001, false, true, false, true, false, 1, false},
    {3, 2, 0b010, false, false, true, false, true, 2, false},
    {3, 3, 0b100, true, false, false, false, false, 0, true},
    {3, 5, 0b100, true, false, false, false, false, 0, true},
    {3, 0, 0, false, false, false, false, false, 0, false},
    {4, 3, 0, false, false, false, false, false, 3, false},
};

class BoardCoin : public EffectsTest, public ::testing::WithParamInterface<BoardCoinCase> {};

TEST_P(BoardCoin, ArrivalByNumberAndCounter) {
    const BoardCoinCase& c = GetParam();
    MakeCoinMeter();
    Enter(State::kBoardPlay);
    // Set before the flight is added, because the arrival reads the counter when the coin lands.
    script->coins = c.coins;
    Actor* coin = SceneActor(L"gui_coin", ts::Point(400, 300));
    coin->AddModifier(new MyKXCoinMoveTo(1000, script.get(), ts::Point(24, 157), ts::Point(0, 0), c.slot),
                      static_cast<TimeShift*>(nullptr));
    // Just long enough for the 1000 ms flight. The coin lands with at most about 100 ms left to
    // run, so the delay cyclers it started are still on their parts when they are counted. A much
    // longer run would let them finish and the counts would drop to 0.
    Run(1100, 50);
    EXPECT_EQ(coin->GetParent(), nullptr);
    EXPECT_EQ(coin->GetPosition(), ts::Point(24, 157));
    Actor* parts[3] = {script->coinAnim1.get(), script->coinAnim2.get(), script->coinAnim3.get()};
    for (int i = 0; i < 3; ++i) {
        // Bit i stands for parts[i]: 0b100 shifted right by 2 gives 1, so only the third part is
        // expected to be visible and delayed.
        const bool delayed = (c.partsDelayed >> i) & 1;
        EXPECT_EQ(parts[i]->IsVisible(), delayed) << i;
        EXPECT_EQ(CountModifiers<myCoinDelayCycler>(parts[i]), delayed ? 1 : 0) << i;
    }
    // No cycler on part 3 gives null here, which is right for most rows; the loop above has
    // already checked whether there should be one.
    if (auto* last = FindModifierOf<myCoinDelayCycler>(parts[2])) {
        EXPECT_EQ(last->IsLast(), c.lastOnPart3);
    }
    EXPECT_EQ(script->coinIcon1->IsVisible(), c.icon1);
    EXPECT_EQ(script->coinIcon2->IsVisible(), c.icon2);
    EXPECT_EQ(script->coinPulse1->IsVisible(), c.pulse1);
    EXPECT_EQ(script->coinPulse2->IsVisible(), c.pulse2);
    EXPECT_EQ(script->coins, c.coinsAfter);
    EXPECT_EQ(SoundCount("Hint_earned"), c.hintEarned ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BoardCoin, ::testing::ValuesIn(kBoardCoinCases));

TEST_F(EffectsTest, SceneCoinsLightTheIconsAndTheThirdStartsTheAward) {
    MakeCoinMeter();
    Enter(State::kSearchScene);
    // The counter stands at three from the outset, as if all the coins were already counted while
    // they fly. In this scene the slot number decides what a landing does, so the first two still
    // light just their own icon.
    script->coins = 3;
    for (int slot = 1; slot <= 3; ++slot) {
        Actor* coin = SceneActor(L"gui_coin", ts::Point(400, 300));
        coin->AddModifier(new MyCoinMoveTo(500, script.get(), ts::Point(40, 150), ts::Point(0, 0), slot),
                          static_cast<TimeShift*>(nullptr));
        Run(600, 50);
        EXPECT_EQ(coin->GetParent(), nullptr);
        // The third landing is left out because it clears the icons again; its result is checked
        // after the loop.
        if (slot < 3) {
            EXPECT_TRUE((slot == 1 ? script->coinIcon1 : script->coinIcon2)->IsVisible());
            Actor* pulse = (slot == 1 ? script->coinPulse1 : script->coinPulse2).get();
            EXPECT_TRUE(pulse->IsVisible());
            EXPECT_EQ(CountModifiers<myCoinCycler>(pulse), 1);
        }
    }
    // The third coin spends the purse: the counter returns to 0, both icons go dark and the pulses
    // lose their cyclers. Unlike on the board, where each coin starts one part, all three parts
    // get their delay at once.
    EXPECT_EQ(script->coins, 0);
    EXPECT_FALSE(script->coinIcon1->IsVisible());
    EXPECT_FALSE(script->coinIcon2->IsVisible());
    EXPECT_EQ(CountModifiers<myCoinCycler>(script->coinPulse1.get()), 0);
    for (Actor* part : {script->coinAnim1.get(), script->coinAnim2.get(), script->coinAnim3.get()})
        EXPECT_EQ(CountModifiers<myCoinDelayCycler>(part), 1);
    EXPECT_TRUE(FindModifierOf<myCoinDelayCycler>(script->coinAnim3.get())->IsLast());
    EXPECT_EQ(SoundCount("Hint_earned"), 1);
}

// The counter starts at 2 and the token is worth 200 in each row, so a row tells which of the two
// scores takes the points and whether a coin is taken off.
struct ScoreCase {
    int state;
    int coinsAfter;
    int boardScore;
    int searchScore;
};

// A board's coin lands as the board's points also once its race has ended
// (the board complete, its sunstone shown): it was paid on the board.
TEST_F(EffectsTest, ScoreArrivesOnTheBoardOrInTheSearchScore) {
    // State 186 and the two named board states send the 200 points to boardScore and lower the
    // counter from 2 to 1. States 156 and 111 send them to searchScreenScore and leave the counter
    // at 2.
    for (const ScoreCase& c : {ScoreCase{186, 1, 200, 0}, ScoreCase{156, 2, 0, 200}, ScoreCase{111, 2, 0, 200},
                               ScoreCase{State::kBoardCompleteWait, 1, 200, 0},
                               ScoreCase{State::kRevealStart, 1, 200, 0}}) {
        SCOPED_TRACE(c.state);
        script->coins = 2;
        script->boardScore = 0;
        script->searchScreenScore = 0;
        script->levelScore = 0;
        Enter(c.state);
        Actor* token = SceneActor(L"options_sliderIndicator", ts::Point(24, 159));
        token->AddModifier(new MyScoreMoveTo(1200, script.get(), ts::Point(35, 460), ts::Point(35, 460), 200, false),
                           static_cast<TimeShift*>(nullptr));
        Run(1400, 100);
        EXPECT_EQ(token->GetParent(), nullptr);
        EXPECT_EQ(script->coins, c.coinsAfter);
        EXPECT_EQ(script->boardScore, c.boardScore);
        EXPECT_EQ(script->searchScreenScore, c.searchScore);
        // The level's score grows by the same 200 on either path, so the split concerns only the
        // screen's own tally.
        EXPECT_EQ(script->levelScore, 200);
        // The flight was made with its last argument false, so its landing must not ask for the
        // teardown that the tally's last token brings.
        EXPECT_NE(script->GetDelayedState(), State::kSceneTeardown);
    }
}

TEST_F(EffectsTest, TheTallysLastTokenFadesTheGuiInAndAsksForTheNextState) {
    Actor gui;
    gui.SetVisible(false);
    root->AddChild(&gui);
    // The script now points at an Actor on this test's stack, which is why the pointer is taken
    // back at the end.
    script->SetGuiItem(&gui);
    Enter(State::kSearchScene);
    Actor* token = SceneActor(L"options_sliderIndicator", ts::Point(24, 159));
    token->AddModifier(new MyScoreMoveTo(300, script.get(), ts::Point(35, 460), ts::Point(35, 460), 10, true),
                       static_cast<TimeShift*>(nullptr));
    // The flight takes 300 ms, so this run ends part way through the fade: the item is already
    // shown but not yet opaque. The second run below gives the fade time to finish.
    Run(500, 100);
    // The qualified name calls Item's own version and passes by whatever a derived class makes of
    // visibility while the fade is still running.
    EXPECT_TRUE(gui.Item::IsVisible());
    EXPECT_LT(gui.GetAlpha(), 255);
    EXPECT_EQ(CountModifiers<Fader>(&gui), 1);
    EXPECT_EQ(script->GetDelayedState(), State::kSceneTeardown);
    Run(700, 100);
    EXPECT_TRUE(gui.IsVisible());
    EXPECT_EQ(gui.GetAlpha(), 255);
    // `gui` dies at the end of this scope, and the script must not keep its address beyond that.
    script->SetGuiItem(nullptr);
}

// The rows stand one jewel below a threshold: 99 + 1 reaches 100, 299 + 1 reaches 300, 499 + 1
// reaches 500. The row with 5 reaches none.
struct JewelAwardCase {
    int jewelsBefore;
    int looseChange, hourlyWages, bigMoney;
};

TEST_F(EffectsTest, AJewelFlightStoppedHalfwayBooksOnceWithItsAwards) {
    for (const JewelAwardCase& c : {JewelAwardCase{5, 0, 0, 0}, JewelAwardCase{99, 1, 0, 0},
                                    JewelAwardCase{299, 1, 1, 0}, JewelAwardCase{499, 1, 1, 1}}) {
        SCOPED_TRACE(c.jewelsBefore);
        script->jewels = c.jewelsBefore;
        script->levelJewels = 0;
        script->searchScreenScore = 0;
        script->levelScore = 0;
        // Cleared for each row, yet 499 still expects all three awards: a total past a lower
        // threshold earns that award as well if it is not held yet.
        script->awards = {};
        Actor* jewel = SceneActor(L"jewel_particle", ts::Point(500, 300));
        jewel->AddModifier(new MyJewelMoveTo(1000, script.get(), ts::Point(700, 40), ts::Point(0, 0)),
                           static_cast<TimeShift*>(nullptr));
        // Half of the 1000 ms flight, so nothing may be booked yet.
        Run(500, 50);
        EXPECT_EQ(script->jewels, c.jewelsBefore);
        // Stopping the flight counts as its arrival: the jewel and its 100 points are booked at
        // once, so a jewel cut short is not lost to the player.
        jewel->StopModifiers();
        EXPECT_EQ(script->jewels, c.jewelsBefore + 1);
        EXPECT_EQ(script->levelJewels, 1);
        EXPECT_EQ(script->searchScreenScore, 100);
        EXPECT_EQ(script->levelScore, 100);
        EXPECT_EQ(script->awards[MinGameScript::kAwardLooseChange], c.looseChange);
        EXPECT_EQ(script->awards[MinGameScript::kAwardHourlyWages], c.hourlyWages);
        EXPECT_EQ(script->awards[MinGameScript::kAwardBigMoney], c.bigMoney);
        // Runs past the time at which the flight would have landed, to show that the stopped
        // flight does not book a second time.
        Run(1000, 100);
        EXPECT_EQ(script->jewels, c.jewelsBefore + 1);
        EXPECT_EQ(script->searchScreenScore, 100);
    }
}

TEST_F(EffectsTest, AJewelThatArrivesBooksOnceAndPulses) {
    script->jewels = 10;
    Actor* jewel = SceneActor(L"jewel_particle", ts::Point(500, 300));
    jewel->AddModifier(new MyJewelMoveTo(400, script.get(), ts::Point(700, 40), ts::Point(0, 0)),
                       static_cast<TimeShift*>(nullptr));
    Run(500, 50);
    EXPECT_EQ(script->jewels, 11);
    EXPECT_EQ(script->searchScreenScore, 100);
    EXPECT_EQ(jewel->GetParent(), nullptr);
    Actor* pulse = static_cast<Actor*>(script->jewelPulse.Get());
    ASSERT_NE(pulse, nullptr);
    // The pulse is placed at (-30, -40) from the flight's goal: (700, 40) becomes (670, 0).
    EXPECT_EQ(pulse->GetPosition(), ts::Point(670, 0));
    EXPECT_EQ(pulse->GetPriority(), 5999);
    EXPECT_EQ(CountModifiers<myCycler>(pulse), 1);
    // The pulse plays once and leaves the scene node.
    Run(effectstest::kJewelPulseCels * 67 + 40);
    EXPECT_EQ(pulse->GetParent(), nullptr);
    // Destroys the actors the fixture holds, so the pointers above are dead from here. The count
    // must stay at 11: taking a landed jewel down books nothing more.
    owned.clear();
    EXPECT_EQ(script->jewels, 11);
}

// Shares the burst and the pulse with the jewel flight of the search scene, but the landing must
// leave both the jewel count and the score as they were.
TEST_F(EffectsTest, AnUpgradeShopJewelPulsesButBooksNothing) {
    script->jewels = 40;
    Actor* jewel = SceneActor(L"jewel_particle", ts::Point(100, 100));
    jewel->AddModifier(new MyUpgradeJewelMoveTo(300, script.get(), ts::Point(200, 300), ts::Point(0, 0)),
                       static_cast<TimeShift*>(nullptr));
    Frame(20);
    EXPECT_EQ(Particles(*script, L"jewel_particle"), 1);
    Run(400, 50);
    EXPECT_EQ(jewel->GetParent(), nullptr);
    EXPECT_EQ(script->jewels, 40);
    EXPECT_EQ(script->searchScreenScore, 0);
    ASSERT_NE(script->jewelPulse.Get(), nullptr);
    // The same (-30, -40) offset as for an earned jewel, here from the goal (200, 300).
    EXPECT_EQ(script->jewelPulse.Get()->GetPosition(), ts::Point(170, 260));
}

// Up to ten finds give one jewel each: 90 + 3 = 93, 90 + 10 = 100. Twenty give 25, five more than
// were found, so 115. At twenty the vehicle also picks the award; the bus has none. Reaching 100
// jewels brings the loose change award on the way.
struct FindCase {
    int found;
    const wchar_t* vehicle;
    int jewelsAfter;  // from 90
    int onTrack, expertDiver, clearSkies, looseChange;
};

TEST_F(EffectsTest, AScrollingFindCrossingTheLineGivesItsJewels) {
    const FindCase cases[] = {
        {3, L"train", 93, 0, 0, 0, 0},      {10, L"boat", 100, 0, 0, 0, 1},
        {20, L"train", 115, 1, 0, 0, 1},    {20, L"boat", 115, 0, 1, 0, 1},
        {20, L"airship", 115, 0, 0, 1, 1},  {20, L"bus", 115, 0, 0, 0, 1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.found);
        SCOPED_TRACE(c.vehicle);
        script->jewels = 90;
        script->levelJewels = 0;
        script->awards = {};
        script->scrollingFound = c.found;
        script->scrollingVehicle = c.vehicle;
        // Both buttons live for one row only, so the script's references to them are reset before
        // the row ends.
        MyButton ok, retry;
        script->dialogItem6.Set(&ok);
        script->dialogRetryButton.Set(&retry);
        sounds.clear();
        // Drops the request left by the row before; without this the check for kScrollingDone
        // could pass on an old one.
        script->CancelDelayedState();
        Actor* item = SceneActor(L"jewel_particle", ts::Point(400, 435));
        auto* flight = new MySSMoveTo(600, script.get(), ts::Point(69, 435), ts::Point(69, 435));
        item->AddModifier(flight, static_cast<TimeShift*>(nullptr));
        // Frames until the item is left of x = 119; nothing is booked before.
        int frames = 0;
        // Ends when the item is taken off its parent. The cap of 100 frames, 2000 ms against a 600
        // ms flight, keeps a flight that never lets go from hanging the test.
        while (item->GetParent() && frames < 100) {
            EXPECT_EQ(script->jewels, 90);
            Frame(20);
            ++frames;
        }
        // The line lies 50 px before the goal at x = 69. The item stops between the two and its
        // flight is removed, so it never reaches the goal and the jewels are given once.
        EXPECT_LT(item->GetPosition().x, 119);
        EXPECT_GT(item->GetPosition().x, 69);
        EXPECT_EQ(CountModifiers<MySSMoveTo>(item), 0);
        EXPECT_EQ(script->jewels, c.jewelsAfter);
        EXPECT_EQ(script->levelJewels, c.jewelsAfter - 90);
        EXPECT_EQ(script->awards[MinGameScript::kAwardOnTrack], c.onTrack);
        EXPECT_EQ(script->awards[MinGameScript::kAwardExpertDiver], c.expertDiver);
        EXPECT_EQ(script->awards[MinGameScript::kAwardClearSkies], c.clearSkies);
        EXPECT_EQ(script->awards[MinGameScript::kAwardLooseChange], c.looseChange);
        // One sound for the whole find, whether it brings 3 jewels or 25.
        EXPECT_EQ(SoundCount("Jewel_Earned"), 1);
        EXPECT_FALSE(ok.IsEnabled());
        EXPECT_FALSE(retry.IsEnabled());
        EXPECT_EQ(script->GetDelayedState(), State::kScrollingDone);
        // The x is not taken from the goal by the offset of the other pulses, which would give
        // (39, 395); only the y, 40 above the goal, agrees.
        EXPECT_EQ(script->jewelPulse.Get()->GetPosition(), ts::Point(80, 395));
        script->dialogItem6.Set(nullptr);
        script->dialogRetryButton.Set(nullptr);
    }
}

TEST_F(EffectsTest, TheDragonflyBoomsOnceAndOnlyPastTheAimLessOneHundredSixty) {
    Actor* dragonfly = SceneActor(L"coin_particle", ts::Point(0, 100));
    // The last point is the aim, apart from the goal at x = 1000. It sets the line: 500 - 160 =
    // 340. The flight covers 1000 px in 1000 ms, so a 10 ms frame moves it 10 px.
    dragonfly->AddModifier(new MyMoveTo(1000, script.get(), ts::Point(1000, 100), ts::Point(500, 120)),
                           static_cast<TimeShift*>(nullptr));
    // The second condition ends the loop if the flight finishes early, since x would then never
    // pass 340.
    while (dragonfly->GetPosition().x <= 340 && !dragonfly->GetModifiers().empty()) {
        EXPECT_EQ(script->dragonflyBoom.Get(), nullptr) << dragonfly->GetPosition().x;
        Frame(10);
    }
    Frame(10);
    // Carries the flight on to its goal, far beyond the line, to show that the boom is not
    // repeated in later frames.
    Run(1000, 10);
    EXPECT_EQ(SoundCount("dragonfly_boom"), 1);
    // An ASSERT, because the next line counts back from the end of the list and needs its entries
    // to be there. The stop of the sounds has to come just before the final one, or it would cut
    // that one off.
    ASSERT_EQ(SoundCount("Stop Sfx"), 1);
    EXPECT_EQ(sounds[sounds.size() - 2], "Stop Sfx");
    ASSERT_NE(script->dragonflyBoom.Get(), nullptr);
    EXPECT_EQ(script->dragonflyBoom.Get()->GetPriority(), 24000);
    int booms = 0;
    for (const auto& item : script->flights)
        booms += static_cast<Actor*>(item.get())->GetAnim()->GetId() == L"dragonfly_coin_boom";
    EXPECT_EQ(booms, 1);
    // A burst once more than 25 px were travelled (every third 10 px frame)
    // up to the boom near x = 350, none after.
    const int bursts = Particles(*script, L"coin_particle");
    // About 350 px at one burst per 30 px makes between 11 and 12; the bounds leave room for a
    // frame more or less. Bursts continuing to x = 1000 would give over 30.
    EXPECT_GE(bursts, 11);
    EXPECT_LE(bursts, 13);

    // A flight that ends short of the line: no boom, no sound.
    sounds.clear();
    // Cleared so that the last check can only see a boom of the second flight.
    script->dragonflyBoom.Set(nullptr);
    Actor* short_ = SceneActor(L"coin_particle", ts::Point(0, 100));
    // Its goal, x = 300, lies before the line at 340 although the aim is the same.
    short_->AddModifier(new MyMoveTo(500, script.get(), ts::Point(300, 100), ts::Point(500, 120)),
                        static_cast<TimeShift*>(nullptr));
    Run(600, 10);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(script->dragonflyBoom.Get(), nullptr);
}

TEST_F(EffectsTest, TheToolTipPanelsFlightClearsThePopInFlag) {
    script->tipSuppressed = true;
    Actor* panel = SceneActor(L"gui_coin", ts::Point(10, 40));
    panel->AddModifier(new ToolTipMoveTo(400, script.get(), ts::Point(10, 10)), static_cast<TimeShift*>(nullptr));
    // 20 ms short of the 400 ms flight, so the flag must still stand; the next 40 ms take it past
    // the end. Together the two checks tie the clearing to the landing and not to the start.
    Run(380);
    EXPECT_TRUE(script->tipSuppressed);
    Run(40);
    EXPECT_FALSE(script->tipSuppressed);
}

}  // namespace
