// The loading screen's faders: the logo fades in, out again, then turns into
// the main menu's background while the loading screen's items fade in; the
// intro fader clears the loading flag when it ends.
#include <gtest/gtest.h>

#include "adventure/app/LoadingFaders.h"
#include "adventure/app/MinGame.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Fader.h"
#include "scene/ProgressBar.h"
#include "scene/RootItem.h"
#include "tests/adventure/support/AdventureFixture.h"

namespace {

// The tests drive the faders on a fake clock: the logo and the four loading items hang under root,
// Run moves the time on, and the checks read alpha, priority and the attached fader. The game owns
// the items, while logo and game are members of the fixture.
class LoadingFadersTest : public adventuretest::AdventureTest {
protected:
    void SetUp() override {
        AdventureTest::SetUp();
        DefineImage("tovo_logo_fs", 1, 16, 16);
        // The two images differ in size, so a logo width of 32 proves that the background has
        // replaced the 16 wide logo.
        DefineImage("mainmenu_background", 1, 32, 32);
        script->game = &game;
        game.SetLoadingBar(std::make_unique<ProgressBar>());
        game.SetLoadingCoin(std::make_unique<Actor>());
        game.SetLoadingBack(std::make_unique<Actor>());
        game.SetLoadingFrame(std::make_unique<Actor>());
        for (Actor* item : Items()) {
            item->SetAlpha(0);
            root->AddChild(item);
        }
        logo.SetAnimByName(L"tovo_logo_fs", -1, -1);
        logo.SetPriority(400);
        root->AddChild(&logo);
    }
    void TearDown() override {
        // game is a member of this class and is destroyed before the inherited members, so the
        // script lets go of it first.
        script->game = nullptr;
        AdventureTest::TearDown();
    }
    std::vector<Actor*> Items() {
        return {game.GetLoadingBar(), game.GetLoadingCoin(), game.GetLoadingBack(), game.GetLoadingFrame()};
    }
    // Time moves in steps of 50 ms with one update each, so a span that is no multiple of 50 is
    // rounded up: Run(120) makes three steps, 150 ms.
    void Run(int ms) {
        for (int step = 0; step < ms; step += 50) {
            gFakeNow += 50;
            root->Update();
        }
    }
    Fader* LogoFader() { return static_cast<Fader*>(logo.FindModifier(kTypeFader)); }

    MinGame game;
    Actor logo;
};

TEST_F(LoadingFadersTest, TheLogoFadesInOutThenBecomesTheMainMenusBackground) {
    logo.SetAlpha(0);
    logo.AddModifier(new LoaderFader(600, 255, script.get()), static_cast<TimeShift*>(nullptr));
    Run(650);
    EXPECT_EQ(logo.GetAlpha(), 255);
    // Faded in: the next fader takes the logo out over 1500 ms.
    Fader* out = LogoFader();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetEndAlpha(), 0);
    EXPECT_EQ(out->GetDuration(), 1500);
    EXPECT_NE(out->GetTimeShift(), nullptr);
    // The items must still wait: their fade starts when the logo has faded out, not when it has
    // faded in.
    for (Actor* item : Items()) EXPECT_EQ(item->FindModifier(kTypeFader), nullptr);

    Run(1550);
    EXPECT_EQ(logo.GetPriority(), 300);
    EXPECT_EQ(logo.GetWidth(), 32);  // the main menu's background
    Fader* in = LogoFader();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetEndAlpha(), 255);
    EXPECT_EQ(in->GetDuration(), 1500);
    for (Actor* item : Items()) {
        Modifier* fade = item->FindModifier(kTypeFader);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(static_cast<Fader*>(fade)->GetEndAlpha(), 255);
        EXPECT_EQ(fade->GetDuration(), 1500);
    }
    Run(1550);
    EXPECT_EQ(logo.GetAlpha(), 255);
    for (Actor* item : Items()) EXPECT_EQ(item->GetAlpha(), 255);
    EXPECT_EQ(LogoFader(), nullptr);
}

// End alpha 128 is neither full nor zero, yet it brings the new priority and starts the items'
// faders, as an end at 0 does.
TEST_F(LoadingFadersTest, AnyEndAlphaButFullEndsLikeAFadeOut) {
    logo.SetAlpha(255);
    logo.AddModifier(new LoaderFader(100, 128, script.get()), static_cast<TimeShift*>(nullptr));
    Run(150);
    EXPECT_EQ(logo.GetPriority(), 300);
    for (Actor* item : Items()) EXPECT_NE(item->FindModifier(kTypeFader), nullptr);
}

TEST_F(LoadingFadersTest, TheIntroFaderClearsTheLoadingFlagAtItsEnd) {
    game.SetLoading(true);
    game.GetLoadingBar()->SetAlpha(255);
    game.GetLoadingBar()->AddModifier(new LoadingToIntroFader(500, 0, script.get()),
                                      static_cast<TimeShift*>(nullptr));
    // 450 ms leaves the 500 ms fader running and the flag set; the next 100 ms take it past its
    // end.
    Run(450);
    EXPECT_TRUE(game.IsLoading());
    Run(100);
    EXPECT_FALSE(game.IsLoading());
    EXPECT_EQ(game.GetLoadingBar()->FindModifier(kTypeFader), nullptr);
}

}  // namespace
