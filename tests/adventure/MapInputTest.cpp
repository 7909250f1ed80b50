// The map's pointer input through the script's own input handling: presses
// inside the map's window, arrows, choosing a location, the drag and its
// limits, and the releases.
#include <gtest/gtest.h>

#include "adventure/flow/GameFlowNames.h"
#include "shell/InputEvent.h"
#include "tests/adventure/support/MapFixture.h"
#include "tests/adventure/support/SoundRecorder.h"

namespace {

using adventuretest::MapTest;

class MapInputTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        AddRecord(kTaj, 1);
        AddRecord(kMonkey, 1);
        // Location 1 is a scrolling screen still to visit.
        script->levelItems.back()->isScrollingLocked = L"train";
        script->mapPositionX = 0;
        script->mapPositionY = 0;
        Enter(State::kMap);
        script->mapMinX = -1562;
        script->mapMaxX = 180;
        script->mapMinY = -1452;
        script->mapMaxY = 160;
        // The overlay covers nothing of the window unless a test says so.
        script->mapOverlay->SetPosition(ts::Point(-500, -500));
    }
    void Send(int kind, const ts::Point& at) {
        InputEvent event;
        event.SetType(kind);
        event.SetPoint(8, at);
        script->HandleEvent(event);
    }
    void Press(const ts::Point& at) { Send(6, at); }
    // A point of location i's marker on the screen.
    ts::Point MarkerPoint(int i) const { return script->mapItems[size_t(i)]->GetPosition(); }

    // Whether the sound was sent since event number `from`.
    bool SentSince(const char* name, size_t from) const {
        for (size_t i = from; i < sounds.events().size(); ++i)
            if (sounds.events()[i].name == name) return true;
        return false;
    }

    adventuretest::SoundRecorder sounds;
};

TEST_F(MapInputTest, APressOutsideTheMapWindowNeitherChoosesNorDrags) {
    script->mapItems[0]->SetPosition(ts::Point(160, 300));
    for (const ts::Point at : {ts::Point(164, 300), ts::Point(784, 300), ts::Point(400, 146), ts::Point(400, 540)}) {
        Press(at);
        EXPECT_FALSE(script->mapDragging) << at.x << "," << at.y;
        EXPECT_EQ(Requested(), -1);
    }
    Press(ts::Point(165, 147));
    EXPECT_TRUE(script->mapDragging) << "the window's corner counts";
}

TEST_F(MapInputTest, NoInputBeforeTheMapIsBuiltOrWhileThePopUpIsOpen) {
    script->mapItems[0]->SetPosition(ts::Point(300, 300));
    script->promoPopupOpen = true;
    Press(ts::Point(300, 300));
    EXPECT_FALSE(script->mapDragging);
    EXPECT_EQ(Requested(), -1);
    script->promoPopupOpen = false;
    script->mapReady = false;
    Press(ts::Point(300, 300));
    EXPECT_FALSE(script->mapDragging);
    EXPECT_EQ(Requested(), -1);
}

TEST_F(MapInputTest, ChoosingALocationGoesToItsSceneOrItsScrollingScreen) {
    struct Case {
        int location;
        int state;
    };
    for (const Case c : {Case{0, 149}, Case{1, 152}}) {
        SCOPED_TRACE(c.location);
        script->MakeStateCurrent(State::kMap);
        script->mapItems[size_t(c.location)]->SetPosition(ts::Point(300, 300));
        script->mapItems[size_t(1 - c.location)]->SetPosition(ts::Point(-400, -400));
        const size_t before = sounds.events().size();
        Press(ts::Point(300, 300));
        EXPECT_EQ(Requested(), c.state);
        EXPECT_EQ(script->mapItems[size_t(c.location)]->GetCel(), 1);
        EXPECT_EQ(script->locationId, c.location == 0 ? kTaj : kMonkey);
        EXPECT_TRUE(SentSince("Click_1", before));
        if (c.state == State::kMapToScrolling) {
            EXPECT_EQ(script->chosenScrollingLocation, 1);
            EXPECT_EQ(script->scrollingVehicle, L"train");
            EXPECT_EQ(script->scrollingFound, 0);
        } else {
            EXPECT_EQ(script->selectedMapLocation, 0);
        }

        // The release while the screen fades gives the look back.
        script->MakeStateCurrent(c.state);
        script->mapSpokes[size_t(c.location)]->SetVisible(true);
        Send(7, ts::Point(300, 300));
        EXPECT_EQ(script->mapItems[size_t(c.location)]->GetCel(), 0);
    }
}

TEST_F(MapInputTest, AnInactiveLocationTakesNoPressButTheMapMayDrag) {
    script->mapLocItems[0]->shown = false;
    script->mapItems[0]->SetPosition(ts::Point(300, 300));
    Press(ts::Point(300, 300));
    EXPECT_EQ(Requested(), -1);
    EXPECT_EQ(script->mapItems[0]->GetCel(), 0);
    EXPECT_TRUE(script->mapDragging);
    EXPECT_EQ(script->mapDragLastX, 300);
    EXPECT_TRUE(script->mapPressed);
}

TEST_F(MapInputTest, AnArrowScrollsTheMapToItsLocationAndChoosesNothing) {
    MapArrowItem& arrow = *script->mapArrows[1];
    arrow.SetPosition(ts::Point(700, 300));
    arrow.SetVisible(true);
    script->mapItems[0]->SetPosition(ts::Point(-400, -400));
    script->mapItems[1]->SetPosition(ts::Point(-400, -400));
    const size_t before = sounds.events().size();
    Press(ts::Point(700, 300));
    EXPECT_EQ(Requested(), -1);
    // Location 1 is still a scrolling screen: its scrolling-screen point.
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(400 - 450, 300 - 350));
    EXPECT_TRUE(SentSince("Click_1", before));
}

TEST_F(MapInputTest, APlaceUnderAnArrowIsEnteredAtTheFirstPress) {
    // A place partly in the window at its right edge, with its own arrow
    // (or another place's) lying over the part that shows.
    struct Case {
        size_t arrowOf;
    };
    for (const Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.arrowOf);
        script->MakeStateCurrent(State::kMap);
        script->mapItems[1]->SetPosition(ts::Point(-400, -400));
        script->mapItems[0]->SetPosition(ts::Point(760, 400));
        MapArrowItem& arrow = *script->mapArrows[c.arrowOf];
        arrow.SetPosition(ts::Point(765, 405));
        arrow.SetVisible(true);
        const ts::Point before(script->mapPositionX, script->mapPositionY);
        Press(ts::Point(770, 410));
        EXPECT_EQ(Requested(), State::kMapToSearchScene);
        EXPECT_EQ(script->selectedMapLocation, 0);
        EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), before) << "the map did not scroll";
        arrow.SetPosition(ts::Point(-500, -500));
    }
}

TEST_F(MapInputTest, APressOnTheOverlayBeginsNoDrag) {
    script->mapOverlay->SetPosition(ts::Point(300, 300));
    script->mapOverlay->SetIsOnIgnoresTrans(true);  // every pixel opaque
    const ts::Point inside = script->mapOverlay->GetPosition() + ts::Point(1, 1);
    Press(inside);
    EXPECT_FALSE(script->mapDragging);
}

TEST_F(MapInputTest, TheDragFollowsThePointerAndIsHeldAtTheLimits) {
    Press(ts::Point(400, 300));
    ASSERT_TRUE(script->mapDragging);
    Send(5, ts::Point(430, 280));
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(30, -20));
    EXPECT_EQ(script->mapActor->GetPosition(), ts::Point(30, -20));
    // Far past the top-left limits: held there.
    Send(5, ts::Point(780, 530));
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(180, 160));
    // Moving back moves the map at once: the last position is the pointer's.
    Send(5, ts::Point(770, 520));
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(170, 150));
    // The other limits.
    script->mapPositionX = -1560;
    script->mapPositionY = -1450;
    Send(5, ts::Point(170, 150));
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(-1562, -1452));
    // The release ends the drag.
    Send(7, ts::Point(170, 150));
    EXPECT_FALSE(script->mapDragging);
    Send(5, ts::Point(400, 400));
    EXPECT_EQ(ts::Point(script->mapPositionX, script->mapPositionY), ts::Point(-1562, -1452));
}

}  // namespace
