// The bonus counter: the pop-in on the clock and its ready call, the digits
// shown as the count grows, the maximum, the one "AU_ADDBONUS" of two
// counters, and the mini counter that adds to the opponent panel and ends
// while the main counter still counts.
#include "match3/opponents/BonusImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ImageResources.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/opponents/OpponentDisplay.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/opponents/OpponentRig.h"

namespace jeweltest {
namespace {

// What the counters ask of the script, noted; it keeps a main-counter
// reference that a counter leaving its cast may clear.
class CounterHost : public BonusImageHost {
 public:
  // The name is noted and no audio is started, so the tests can count how often a sound was asked
  // for.
  void PlayBonusSound(const std::wstring& name) override { sounds.push_back(name); }
  bool IsBonusTournament() override { return tournament; }
  int GetBonusLevel() override { return level; }
  void OnBonusCounterReady(int state) override { ready.push_back(state); }
  void OnBonusPointsCounted(int points) override { counted.push_back(points); }
  // Each flag goes up and is never lowered here, so a raised flag proves that kind of counter
  // ended at least once.
  void SetBonusCounterDone(bool mini) override { (mini ? miniDone : mainDone) = true; }
  // With no panel to hand out, a mini counter in the plain tests has nowhere to add its points;
  // MiniBonusPanel below covers that path with a real one.
  OpponentDisplay* GetBonusPanel() override { return nullptr; }
  BonusImage* GetBonusCounter(bool isMini) override { return isMini ? mini : main; }
  // Tests read a null main as the sign that the main counter has gone, so nothing else in this
  // host may clear it.
  void ForgetBonusCounter(bool isMini) override { (isMini ? mini : main) = nullptr; }
  // Names are compared whole, so counting "AU_BONUS" does not take in "AU_ADDBONUS".
  int Count(const std::wstring& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }

  bool tournament = false;
  int level = 1;
  bool mainDone = false, miniDone = false;
  BonusImage* main = nullptr;
  BonusImage* mini = nullptr;  // the script keeps none: the panel does
  std::vector<std::wstring> sounds;
  std::vector<int> ready, counted;
};

// Frames of the cast's manager, each drawn: a drawn frame completes the
// removals of the cast (and of a panel's sub-scene, when given).
class CounterFrames : public OpponentFixture {
 protected:
  // Time moves in steps of 10, so a length that is no multiple of 10 is rounded up. A counter
  // inside a panel lives in the panel's inner cast, which the cast's own manager does not step
  // here; without the panel argument its animation would stand still.
  void Play(unsigned ms, OpponentDisplay* panel = nullptr) {
    for (unsigned t = 0; t < ms; t += 10) {
      Frame(now_ + 10);
      if (panel) {
        panel->GetSecondaryAnim()->DoIt();
        panel->GetSecondaryAnim()->Render();
      }
      manager->Render();
    }
  }
};

class BonusImageTest : public CounterFrames {
 protected:
  // The counter is handed to the cast and never deleted by a test. The level rows and the
  // tournament flag have to be set before this call, because the tests read start count and
  // position straight after it. The main counter is also registered with the host; a mini one is
  // not.
  BonusImage* Counter(bool mini = false) {
    auto* counter = new BonusImage(mini, &counters, cast.get(), levels.get(), L"img_box", L"img_bigtext_bignums", 10, 20);
    if (!mini) counters.main = counter;
    return counter;
  }
  // The shown digits, thousands first; '-' for a hidden one.
  std::string Digits(BonusImage* counter) {
    // The frame number of a digit picture is the digit it shows, so adding it to '0' gives the
    // character. A digit that does not exist reads as '-' too, just like a hidden one.
    std::string shown;
    for (int i = 0; i < BonusImage::kDigits; ++i) {
      CastMemberImage* digit = counter->GetDigit(i);
      shown += digit && digit->IsVisible() ? static_cast<char>('0' + digit->GetFrame()) : '-';
    }
    return shown;
  }

  std::unique_ptr<JewelConfigFile> levels = MakeConfig();
  CounterHost counters;
};

// The checks follow one pop-in at 10, 120, 720 and 1220 ms.
TEST_F(BonusImageTest, ThePlatePopsInOnTheClockAndReportsReadyOnce) {
  BonusImage* counter = Counter();
  Play(10);  // state 0: hidden at a tenth
  EXPECT_FALSE(counter->IsVisible());
  EXPECT_FLOAT_EQ(counter->GetScale(), 0.1f);
  Play(110);
  EXPECT_TRUE(counter->IsVisible());
  // Both bounds are strict: at 120 ms the plate must have left its starting tenth and still be
  // below 1.2, so the growth is caught under way.
  EXPECT_GT(counter->GetScale(), 0.1f);
  EXPECT_LT(counter->GetScale(), 1.2f);
  EXPECT_EQ(counters.Count(L"AU_BONUS"), 1);
  EXPECT_TRUE(counters.ready.empty());
  Play(600);
  EXPECT_EQ(counters.ready, std::vector<int>{BonusImage::kReadyArgument});
  EXPECT_FLOAT_EQ(counter->GetScale(), 1.0f);
  EXPECT_EQ(counter->GetState(), BonusImage::kReadyState);
  // Half a second more in the ready state must not add a second ready call.
  Play(500);
  EXPECT_EQ(counters.ready.size(), 1u);
}

// The same clock leads to the same ready state as for the main counter; the missing "AU_BONUS" is
// the difference under test.
TEST_F(BonusImageTest, TheMiniCounterPopsInWithoutTheSound) {
  BonusImage* mini = Counter(true);
  Play(800);
  EXPECT_TRUE(mini->IsVisible());
  EXPECT_EQ(counters.Count(L"AU_BONUS"), 0);
  EXPECT_EQ(mini->GetState(), BonusImage::kReadyState);
}

// The second and third digits appear one count before they are needed: 9 shows as 09 and 99 as
// 099. The fourth does not follow that pattern, since 999 still shows three digits and the
// thousands come in at 1000.
TEST_F(BonusImageTest, TheDigitsShowFromNineNinetyNineAndAThousand) {
  counters.tournament = true;  // the count starts at 0
  const struct {
    int count;
    const char* shown;
  } cases[] = {{0, "---0"}, {8, "---8"}, {9, "--09"}, {10, "--10"}, {98, "--98"},
               {99, "-099"}, {999, "-999"}, {1000, "1000"}, {4321, "4321"}};
  // Counts can only be added to, so each case takes a new counter; reusing one would make the
  // second case show a running sum.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    BonusImage* counter = Counter();
    counter->AddToCount(c.count);
    EXPECT_EQ(counter->GetCount(), c.count);
    EXPECT_EQ(Digits(counter), c.shown);
  }
}

TEST_F(BonusImageTest, TheCountStartsAtTheWinBonusAndStopsAtItsMaximum) {
  // The row holds the starting count and the maximum. From 120, adding 1000 would give 1120, which
  // is held at 500.
  levels->Write(L"game", L"winbonuspoints", L"120,500");
  BonusImage* counter = Counter();
  EXPECT_EQ(counter->GetCount(), 120);
  counter->AddToCount(1000);
  EXPECT_EQ(counter->GetCount(), 500);
  EXPECT_EQ(Digits(counter), "-500");
  // Adding nothing at the maximum must leave count and digits as they are.
  counter->AddToCount(0);
  EXPECT_EQ(Digits(counter), "-500");
  counters.tournament = true;
  EXPECT_EQ(Counter()->GetCount(), 0) << "a tournament counter starts at 0";
}

// The sound belongs to crossing a hundred: 99 is silent, 100 plays it, and 150 is silent again
// because no further hundred is passed. The pop-in asks for the same sound, so no frames are
// played here, which would spoil the count.
TEST_F(BonusImageTest, PassingAHundredPlaysTheBonusSound) {
  counters.tournament = true;
  BonusImage* counter = Counter();
  counter->AddToCount(99);
  EXPECT_EQ(counters.Count(L"AU_BONUS"), 0);
  counter->AddToCount(1);
  EXPECT_EQ(counters.Count(L"AU_BONUS"), 1);
  counter->AddToCount(50);
  EXPECT_EQ(counters.Count(L"AU_BONUS"), 1);
}

// At level 2 the row bigtextoffset2 shifts plate and digits sideways by 16 and leaves their
// heights alone: the plate lands at 200 + 16 = 216. Digit 3 is three steps of (30,2) from the
// first, so x is 220 + 16 + 90 = 326 and y is 170 + 6 = 176.
TEST_F(BonusImageTest, TheMainCounterSitsAtItsLevelsOffset) {
  levels->Write(L"bigtext", L"bonuspos", L"200,150");
  levels->Write(L"bigtext", L"bonusdigitspos", L"220,170");
  levels->Write(L"bigtext", L"bonusdigitsoffsetpos", L"30,2");
  levels->Write(L"bigtext", L"bigtextoffset2", 16);
  counters.level = 2;
  BonusImage* counter = Counter();
  EXPECT_EQ(counter->GetX(), 216);
  EXPECT_EQ(counter->GetY(), 150);
  EXPECT_EQ(counter->GetDigit(3)->GetX(), 220 + 16 + 90);
  EXPECT_EQ(counter->GetDigit(3)->GetY(), 176);
  BonusImage* mini = Counter(true);
  EXPECT_EQ(mini->GetX(), 10) << "the mini counter keeps its place";
  // The mini digits ignore the rows written above as well: digit 1 is one step of (22,-5) away
  // from (64,166).
  EXPECT_EQ(mini->GetDigit(1)->GetX(), 64 + 22);
  EXPECT_EQ(mini->GetDigit(1)->GetY(), 166 - 5);
}

// Both transfers start before any frame runs, so the two counters compete for the one add sound
// through the flag they share.
TEST_F(BonusImageTest, TwoCountersTransferringPlayTheAddSoundOnceAndHandTheirCountsOn) {
  BonusImage* main = Counter();
  BonusImage* mini = Counter(true);
  Play(800);
  main->AddToCount(40);
  main->StartTransfer();
  mini->StartTransfer();
  // Starting a transfer does not play the sound yet; that happens in the frames that follow.
  EXPECT_FALSE(BonusImage::AddBonusPlayed());
  Play(2000);
  EXPECT_EQ(counters.Count(L"AU_ADDBONUS"), 1);
  // The main counter starts at 100 and gets 40. The mini counter's own count is absent from the
  // list, since it does not report through this call.
  EXPECT_EQ(counters.counted, std::vector<int>{140});
  EXPECT_TRUE(counters.mainDone);
  EXPECT_TRUE(counters.miniDone);
  EXPECT_EQ(counters.main, nullptr) << "the main counter has left its cast";
  int left = 0;
  // rfind with position 0 matches at the very start of the name only, so this counts the members
  // whose names begin with "Bonus".
  for (CastMember* m : cast->GetCastMembers()) left += m->GetName().rfind(L"Bonus", 0) == 0;
  EXPECT_EQ(left, 0) << "plates and digits are gone";
}

// The mini counter's end must not clear the script's reference to the main one, which still has
// points to take. The later list {105}, from 100 + 5, also shows that the mini counter added no
// entry of its own.
TEST_F(BonusImageTest, AMiniCounterEndingFirstLeavesTheScriptsMainCounter) {
  BonusImage* main = Counter();
  BonusImage* mini = Counter(true);
  Play(800);
  mini->StartTransfer();
  Play(1500);
  EXPECT_TRUE(counters.miniDone);
  EXPECT_EQ(counters.main, main) << "the main counter still counts";
  main->AddToCount(5);
  EXPECT_EQ(main->GetCount(), 105);
  main->StartTransfer();
  Play(1500);
  EXPECT_EQ(counters.main, nullptr);
  EXPECT_EQ(counters.counted, std::vector<int>{105});
}

// The panel's own counter, on a panel over a small round.
class MiniBonusPanel : public CounterFrames {
 protected:
  void SetUp() override {
    CounterFrames::SetUp();
    // The panel's plate and digits (a plate without a picture never shows,
    // so its scalings never end).
    Write("cfg/images.cfg",
          "[images]\nimg_minibonus=box.bmp,1,1,perpixel\nimg_minibonusnums=digits.bmp,10,1,perpixel\n");
    // The registry reads the file, so the file has to be written first, and both have to be there
    // before a panel makes its counter.
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    rig.Start(1);
    sheet = std::make_unique<ImageResource>(1, 1, 236, 272, Canvas::kPerPixelAlphaFormat, false);
    picture = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  // Taken down from user to used: the cast with the panel goes first, then the picture the panel
  // was given, then the sheet behind that picture.
  void TearDown() override {
    cast.reset();
    picture.reset();
    sheet.reset();
    CounterFrames::TearDown();
  }
  BoardRig rig;
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> picture;
};

TEST_F(MiniBonusPanel, TheMiniCounterAddsItsCountToThePanelAndThePanelForgetsIt) {
  auto* panel = new OpponentDisplay(&host, cast.get(), rig.config.get(), rig.logic.get(), picture.get(), 0, 0, 50);
  panel->BuildMiniBoard(L"Lydia", L"Harbour Town", 1234);
  panel->Show();
  // With one counter outstanding, the panel's own is also the last, so its end is what sends the
  // script on.
  host.bonusCounters = 1;
  panel->ShowMiniBonus();
  BonusImage* mini = panel->GetMiniBonus();
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsMini());
  // Being in the inner cast is why Play gets the panel in this test.
  EXPECT_EQ(mini->GetCast(), panel->GetInnerCast());
  const int before = panel->GetScore();
  Play(800, panel);
  ASSERT_EQ(mini->GetState(), BonusImage::kReadyState);
  mini->AddToCount(30);
  mini->StartTransfer();
  Play(1500, panel);
  // The counter began at 100 and took 30 more. After this point the mini pointer must not be used,
  // as the panel has let go of the counter.
  EXPECT_EQ(panel->GetScore(), before + 130);
  EXPECT_EQ(panel->GetMiniBonus(), nullptr);
  ASSERT_EQ(host.delayedStates.size(), 1u) << "the last counter sends the script on";
  EXPECT_EQ(host.delayedStates[0].first, JewelBoardHost::kStateBonusCounted);
}

}  // namespace
}  // namespace jeweltest
