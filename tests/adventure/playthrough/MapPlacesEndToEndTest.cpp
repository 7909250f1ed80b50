// A place on the map shows whole or not at all, and where it shows its
// round icon opens it.  A new player, with the mouse and the keyboard only,
// on the built game folder and the real loop, drags the map so that Misty
// Valley's medallion would stand at three heights of the map's window
// (under the bar of sunstone slots, just inside the window's top edge with
// the valley's name still under the frame, and whole inside) and clicks
// there, left of its centre, inside the disc.  Where the place would be cut
// by the window's frame it stands off the map: nothing of it is drawn, its
// arrow shows at the window's edge, and the click does nothing; shown whole,
// the click opens the valley, as its label does.  Nothing here sets a field
// or a state; with KX_PLAYTHROUGH_SHOTS=<folder> every step's screen is
// written there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adventure/app/MinGame.h"
#include "adventure/content/MapItems.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/adventure/playthrough/PlaythroughSteps.h"

#ifdef KX_HAS_SAMPLE_SET

namespace mapplaces {

namespace fs = std::filesystem;

using e2etest::Centre;
using e2etest::ClickAt;
using e2etest::InState;
using e2etest::PushMouse;

class MapPlacesGame : public e2etest::GuardedGame {
public:
    MapPlacesGame() : GuardedGame(30000) {}
};

// Where the medallion's centre lies on the map as drawn: the middle of the
// place's spoke, the disc the place's round icon lies in, whether the place
// shows or stands off the map.
ts::Point Medallion(MinGameScript& s, int place) {
    const MapItem& marker = *s.mapItems[size_t(place)];
    const SpokeNode& spoke = *s.mapSpokes[size_t(place)];
    return s.mapActor->GetPosition() + marker.hiddenObjectMapPoint + marker.spokeOffset +
           ts::Point(spoke.GetWidth() / 2, spoke.GetHeight() / 2);
}

// Whether the place's marker is drawn whole inside the map's window.
bool ShownWhole(MinGameScript& s, int place) {
    const ts::Rect r = s.mapItems[size_t(place)]->GetScreenRect();
    return s.IsInMapWindow(r.GetPosition()) && s.IsInMapWindow(ts::Point(r.x + r.width - 1, r.y + r.height - 1));
}

// A press-drag-release from a spot of open sea in the map window, in ten
// moves.
void DragMapBy(int dx, int dy) {
    const ts::Point from(600, 200);
    PushMouse(SDL_MOUSEMOTION, from.x, from.y);
    PushMouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    for (int k = 1; k <= 10; ++k) PushMouse(SDL_MOUSEMOTION, from.x + dx * k / 10, from.y + dy * k / 10);
    PushMouse(SDL_MOUSEBUTTONUP, from.x + dx, from.y + dy);
}

class MapPlacesEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(MapPlacesEndToEndTest, APlacesRoundIconOpensThePlaceWhereverItShows) {
    // The medallion's heights, the last one with the place whole inside the
    // window; its column, clear of the gardens and the ride; the click's
    // place in the disc.
    const std::vector<int> heights = {100, 170, 215};
    constexpr int kColumn = 600;
    constexpr int kLeftOfCentre = 15;

    auto* game = new MapPlacesGame();
    playthrough::Runner run(fs::path(KX_TEST_BINARY_DIR) / "mapplaces", std::getenv("KX_PLAYTHROUGH_SHOTS"));
    run.onScreen = screencheck::CheckShownScreen;
    playthrough::NewPlayerToFirstMap(run, "Mia");

    const auto onMap = [](MinGameScript& s) { return InState(s, State::kMap) && s.mapReady && !s.tutorialTipBusy; };
    std::vector<std::string> faults;
    int hiddenCases = 0, openedAt = -1, openedPlace = -2, valleyPlace = -1;
    // The steps' names live as long as the run.
    std::vector<std::string> names;
    for (int y : heights)
        for (const char* what : {"the valley dragged", "the valley's medallion clicked", "the click's answer"})
            names.push_back(std::string(what) + " at y " + std::to_string(y));
    for (size_t h = 0; h < heights.size(); ++h) {
        const int y = heights[h];
        const bool last = h + 1 == heights.size();
        run.Add({names[3 * h].c_str(), 600, onMap, [y, &valleyPlace](MinGameScript& s) {
                     const int valley = playthrough::MapPlaceIndex(s, L"shangriLaValley");
                     ASSERT_GE(valley, 0) << "no Misty Valley on the map";
                     ASSERT_TRUE(s.mapLocItems[size_t(valley)]->shown) << "Misty Valley is not on level 1's map";
                     valleyPlace = valley;
                     const ts::Point c = Medallion(s, valley);
                     DragMapBy(kColumn - c.x, y - c.y);
                 }});
        auto clicked = std::make_shared<ts::Point>();
        auto hidden = std::make_shared<bool>(false);
        run.Add({names[3 * h + 1].c_str(), 600,
                 [onMap, y](MinGameScript& s) {
                     const int valley = playthrough::MapPlaceIndex(s, L"shangriLaValley");
                     return onMap(s) && valley >= 0 && std::abs(Medallion(s, valley).y - y) <= 2;
                 },
                 [clicked, hidden, &faults](MinGameScript& s) {
                     const ts::Point c = Medallion(s, playthrough::MapPlaceIndex(s, L"shangriLaValley"));
                     const int valley = playthrough::MapPlaceIndex(s, L"shangriLaValley");
                     *clicked = ts::Point(c.x - kLeftOfCentre, c.y);
                     // A place not shown whole stands off the map: its
                     // marker is nowhere in the window, its arrow shows.
                     *hidden = !ShownWhole(s, valley);
                     const Item* marker = s.mapItems[size_t(valley)].get();
                     if (*hidden && s.IsInMapWindow(Centre(*marker)))
                         faults.push_back("the valley is cut by the map's frame");
                     if (*hidden && !s.mapArrows[size_t(valley)]->IsVisible())
                         faults.push_back("the valley stands off the map without its arrow");
                     ClickAt(*clicked);
                 }});
        run.Add({names[3 * h + 2].c_str(), 600, [](MinGameScript&) { return true; },
                 [&, clicked, hidden, y, last](MinGameScript& s) {
                     const bool opened = s.GetState() != State::kMap;
                     const std::string where = "at (" + std::to_string(clicked->x) + ", " + std::to_string(y) + ")";
                     if (opened) {
                         openedAt = y;
                         openedPlace = s.selectedMapLocation;
                         if (*hidden) faults.push_back("a click where the valley stands off the map opened it");
                     } else if (!*hidden) {
                         faults.push_back("the valley's medallion shows " + where + " but a click on it does nothing");
                     } else {
                         ++hiddenCases;
                     }
                     if (opened || last) ts::ApplicationWin32::GetInstance()->PostQuit();
                 }});
    }

    game->afterFrame = [&]() {
        MinGameScript* script = game->GetScript();
        if (!script || game->IsLoading()) return;
        run.Frame(*script);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_TRUE(run.Done()) << run.Where();
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    // Under the bar and cut by the window's edge the place stands off the
    // map and the click there is ignored; whole inside the window the click
    // opens the valley.
    EXPECT_EQ(hiddenCases, int(heights.size()) - 1) << "the valley showed while cut by the map's frame";
    EXPECT_EQ(openedAt, heights.back()) << "a click on the medallion inside the window did not open a place";
    EXPECT_EQ(openedPlace, valleyPlace)
        << "a click on the valley's medallion opened another place";
}

}  // namespace mapplaces

#endif  // KX_HAS_SAMPLE_SET
