// The framework's widgets and movers as the menus' screens use them, on the
// real loop and the sample game, by input: the credits' names scroll in
// their window under the scroll bar's arrows and its dragged thumb, and
// nothing of them shows outside the window; the dusk sky around the credits
// panel moves (a circling star with its light, a looping dragonfly, a
// drifting firefly, a turning cog, a coin that hops in); and the exit
// question dims the main menu behind it until it is answered.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/Actor.h"
#include "scene/ScrollBar.h"
#include "scene/ScrollItem.h"
#include "scene/ScrollThumb.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

using e2etest::ClickButton;
using e2etest::FindButton;
using e2etest::InState;
using e2etest::PushMouse;
using e2etest::Step;

// The scroll bar's parts answer to its base click id plus these.
constexpr int kBarBase = 20000;
constexpr int kBarDown = kBarBase + 4;
// The credits' lines scroll by this much per arrow click (the script's
// "lineSize"), the thumb moving as far along its track.
constexpr int kLineSize = 28;

std::vector<uint32_t> MwPicture() {
    std::vector<uint32_t> picture;
    kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
    return picture;
}

// The picture's pixels inside the box, row by row.
std::vector<uint32_t> MwBand(const std::vector<uint32_t>& picture, const ts::Rect& box) {
    std::vector<uint32_t> band;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) band.push_back(picture[size_t(y) * 800 + x]);
    return band;
}

// The mean brightness (0..255) of the picture inside the box.
double MwBrightness(const std::vector<uint32_t>& picture, const ts::Rect& box) {
    double sum = 0;
    int n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x, ++n) {
            const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
            sum += (p.r + p.g + p.b) / 3.0;
        }
    return n ? sum / n : 0;
}

// Runs the steps on the real loop; the run ends after the last one.
void MwPlay(std::vector<Step> steps, int frames = 3000) { e2etest::PlayToEnd(std::move(steps), frames); }

bool MwMenuReady(MinGameScript& s) { return InState(s, State::kMainMenu) && FindButton(&s, ClickId::kMenuCredits); }

Item* MwCredit(MinGameScript& s, const wchar_t* name) { return s.scriptItem3.FindItem(name); }

bool MwAlways(MinGameScript&) { return true; }

class MenuWidgetsEndToEndTest : public e2etest::GameFolderTest {};

// What the credits show at one look.
struct CreditsLook {
    ts::Rect view;        // the window the names scroll in, on the screen
    ts::Rect firstLine;   // the heading at the top of the list
    ts::Rect lastLine;    // the thanks at its end
    ts::Rect thumb;       // the bar's thumb
    ts::Rect track;       // the thumb's track, in the bar
    std::vector<uint32_t> below, above;  // the panel just under and over the window
    std::vector<std::string> faults;     // what the screen check finds wrong
};

CreditsLook LookAtCredits(MinGameScript& s) {
    CreditsLook look;
    Item* view = MwCredit(s, L"credits_view");
    auto* bar = dynamic_cast<ScrollBar*>(MwCredit(s, L"credits_bar"));
    Item* first = MwCredit(s, L"credits_line1");
    Item* last = MwCredit(s, L"credits_line25");
    EXPECT_TRUE(view && bar && first && last) << "the credits' window, bar and lines";
    if (!view || !bar || !first || !last) return look;
    look.view = view->GetScreenRect();
    look.firstLine = first->GetScreenRect();
    look.lastLine = last->GetScreenRect();
    for (Item* child : bar->GetChildren())
        if (auto* thumb = dynamic_cast<ScrollThumb*>(child)) {
            look.thumb = thumb->GetScreenRect();
            look.track = thumb->GetTrack();
        }
    const std::vector<uint32_t> picture = MwPicture();
    look.below = MwBand(picture, ts::Rect(look.view.x, look.view.y + look.view.height + 1, look.view.width, 12));
    look.above = MwBand(picture, ts::Rect(look.view.x, look.view.y - 10, look.view.width, 8));
    look.faults = screencheck::Faults(s, picture);
    return look;
}

bool Inside(const ts::Rect& r, const ts::Rect& box) {
    return r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width && r.y + r.height <= box.y + box.height;
}

// The names scroll by the bar: the down arrow moves the thumb a line and
// the list up with it; the thumb dragged past its track's end stops there
// and brings the list's last line into the window, the first one gone out
// of it.  The panel around the window shows nothing of the lines that
// scrolled out of it.
TEST_F(MenuWidgetsEndToEndTest, TheCreditsScrollByTheirBar) {
    std::vector<CreditsLook> looks;
    ts::Point grab;
    MwPlay({
        {"the main menu", MwMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuCredits); }},
        {"the credits",
         [](MinGameScript& s) { return InState(s, State::kCredits) && FindButton(&s, kBarDown); },
         [&](MinGameScript& s) {
             looks.push_back(LookAtCredits(s));
             ClickButton(s, kBarDown);
         }},
        // The thumb glides for a quarter of a second; the list follows it.
        {"the thumb on its way", MwAlways, [](MinGameScript&) {}},
        {"a line down", MwAlways,
         [&](MinGameScript& s) {
             looks.push_back(LookAtCredits(s));
             // The thumb taken by its middle and pulled down in two moves,
             // the second far past the bar's end.
             const ts::Rect t = looks.back().thumb;
             grab = ts::Point(t.x + t.width / 2, t.y + t.height / 2);
             PushMouse(SDL_MOUSEMOTION, grab.x, grab.y);
             PushMouse(SDL_MOUSEBUTTONDOWN, grab.x, grab.y);
         }},
        {"the thumb taken", MwAlways, [&](MinGameScript&) { PushMouse(SDL_MOUSEMOTION, grab.x, grab.y + 60); }},
        {"the thumb pulled", MwAlways, [&](MinGameScript&) { PushMouse(SDL_MOUSEMOTION, grab.x, grab.y + 400); }},
        {"the thumb at the end", MwAlways,
         [&](MinGameScript&) { PushMouse(SDL_MOUSEBUTTONUP, grab.x, grab.y + 400); }},
        {"the thumb let go", MwAlways,
         [&](MinGameScript& s) {
             looks.push_back(LookAtCredits(s));
             ClickButton(s, ClickId::kCreditsBack);
         }},
        {"back to the menu", MwMenuReady, [](MinGameScript&) {}},
    });
    ASSERT_EQ(looks.size(), 3u);
    const CreditsLook& open = looks[0];
    const CreditsLook& down = looks[1];
    const CreditsLook& end = looks[2];
    ASSERT_GT(open.track.height, kLineSize);
    // Opened: the list starts at the window's top; its end is out of sight.
    EXPECT_EQ(open.firstLine.y, open.view.y);
    EXPECT_TRUE(Inside(open.firstLine, open.view));
    EXPECT_GE(open.lastLine.y, open.view.y + open.view.height);
    EXPECT_EQ(open.thumb.y - open.view.y, open.track.y) << "the thumb starts at its track's top";
    // One line down: the thumb a line along its track, the list up by the
    // same share of what overhangs the window.
    EXPECT_EQ(down.thumb.y, open.thumb.y + kLineSize);
    const int overhang = (open.lastLine.y + open.lastLine.height) - open.firstLine.y - open.view.height;
    ASSERT_GT(overhang, 0);
    EXPECT_EQ(open.firstLine.y - down.firstLine.y, int(double(overhang) * kLineSize / open.track.height));
    // Dragged to the end: the thumb stops at its track's end, the last line
    // stands at the window's bottom and the first has left it.
    EXPECT_EQ(end.thumb.y - end.view.y, end.track.y + end.track.height);
    EXPECT_EQ(end.thumb.x, open.thumb.x) << "the thumb keeps to its track";
    EXPECT_EQ(end.lastLine.y + end.lastLine.height, end.view.y + end.view.height);
    EXPECT_TRUE(Inside(end.lastLine, end.view));
    EXPECT_LT(end.firstLine.y + end.firstLine.height, end.view.y);
    // The screen reads well wherever the list stands.
    for (const CreditsLook& l : looks) EXPECT_EQ(l.faults, std::vector<std::string>{});
    // Lines scrolled under the window's edges are not drawn on the panel.
    EXPECT_TRUE(open.below == down.below && down.below == end.below) << "the panel under the window changed";
    EXPECT_TRUE(open.above == down.above && down.above == end.above) << "the panel over the window changed";
}

// By keys: Tab steps over the bar's arrows and the close button, never
// onto the thumb, which only a drag moves; Return on the down arrow
// scrolls the names as a click on it does.
TEST_F(MenuWidgetsEndToEndTest, TheCreditsBarAnswersTheKeys) {
    std::vector<int> focused;
    int firstBefore = 0, firstAfter = 0;
    auto tab = [](MinGameScript&) { e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB); };
    auto note = [&](MinGameScript&) {
        focused.push_back(e2etest::FocusedClick());
        e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
    };
    MwPlay({
        {"the main menu", MwMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuCredits); }},
        {"the credits", [](MinGameScript& s) { return InState(s, State::kCredits) && FindButton(&s, kBarDown); },
         tab},
        {"the first stop", MwAlways, note},
        {"the second stop", MwAlways, note},
        {"the third stop", MwAlways, note},
        {"the fourth stop", MwAlways, note},
        {"the list before", MwAlways,
         [&](MinGameScript& s) {
             Item* first = MwCredit(s, L"credits_line1");
             firstBefore = first ? first->GetScreenRect().y : 0;
         }},
        // Tab on until the down arrow has the focus, then Return.
        {"the down arrow's turn",
         [](MinGameScript&) {
             if (e2etest::FocusedClick() == kBarDown) return true;
             e2etest::PushKey(SDLK_TAB, SDL_SCANCODE_TAB);
             return false;
         },
         [](MinGameScript&) { e2etest::PushReturnKey(); }},
        {"the thumb on its way", MwAlways, [](MinGameScript&) {}},
        {"a line down", MwAlways,
         [&](MinGameScript& s) {
             Item* first = MwCredit(s, L"credits_line1");
             firstAfter = first ? first->GetScreenRect().y : 0;
         }},
    });
    ASSERT_EQ(focused.size(), 4u);
    for (int id : focused) EXPECT_NE(id, kBarBase + 5) << "the thumb took the keyboard's focus";
    EXPECT_NE(std::find(focused.begin(), focused.end(), kBarDown), focused.end());
    EXPECT_NE(std::find(focused.begin(), focused.end(), ClickId::kCreditsBack), focused.end());
    EXPECT_LT(firstAfter, firstBefore) << "Return on the down arrow scrolled nothing";
}

// What moves in the credits' sky, at one look.
struct SkyLook {
    ts::Point star, halo, dragonfly, firefly, coin;
    double cog = -1;
};

SkyLook LookAtSky(MinGameScript& s) {
    SkyLook look;
    auto at = [&](const wchar_t* name) {
        Item* item = MwCredit(s, name);
        EXPECT_NE(item, nullptr) << "no credits item";
        return item ? item->GetPosition() : ts::Point(-9999, -9999);
    };
    look.star = at(L"credits_star");
    look.halo = at(L"credits_halo");
    look.dragonfly = at(L"credits_dragonfly");
    look.firefly = at(L"credits_firefly");
    look.coin = at(L"credits_coin");
    if (auto* cog = dynamic_cast<Actor*>(MwCredit(s, L"credits_gear"))) look.cog = cog->GetRotation();
    return look;
}

// The star's light circles its point on an ellipse 44 by 26 with the star
// in its middle; the dragonfly keeps to its loop over the hills; the firefly drifts
// on to the right; the cog turns; the coin hops in over its resting place
// and comes to rest on it.
TEST_F(MenuWidgetsEndToEndTest, TheCreditsSkyMoves) {
    std::vector<SkyLook> looks;
    std::vector<Step> steps = {
        {"the main menu", MwMenuReady, [](MinGameScript& s) { ClickButton(s, ClickId::kMenuCredits); }},
        {"the credits", [](MinGameScript& s) { return InState(s, State::kCredits) && MwCredit(s, L"credits_star"); },
         [&](MinGameScript& s) { looks.push_back(LookAtSky(s)); }},
    };
    // A look every third of a second for two seconds.
    for (int i = 0; i < 6; ++i)
        steps.push_back({"a look at the sky", MwAlways, [&](MinGameScript& s) { looks.push_back(LookAtSky(s)); }});
    MwPlay(std::move(steps));
    ASSERT_EQ(looks.size(), 7u);
    bool cogTurned = false, flyMoved = false;
    for (size_t i = 0; i < looks.size(); ++i) {
        const SkyLook& l = looks[i];
        const double ex = (l.halo.x - 684) / 44.0, ey = (l.halo.y - 94) / 26.0;
        EXPECT_NEAR(ex * ex + ey * ey, 1.0, 0.1) << "the light off its circle at look " << i;
        EXPECT_EQ(l.star.x, l.halo.x + 16) << "the star is not in the middle of its light";
        EXPECT_EQ(l.star.y, l.halo.y + 16) << "the star is not in the middle of its light";
        EXPECT_TRUE(l.dragonfly.x >= 50 && l.dragonfly.x <= 150 && l.dragonfly.y >= 230 && l.dragonfly.y <= 400)
            << "the dragonfly left its loop at " << l.dragonfly.x << "," << l.dragonfly.y;
        EXPECT_GE(l.cog, 0.0);
        EXPECT_LT(l.cog, 360.0);
        if (i == 0) continue;
        EXPECT_GT(l.firefly.x, looks[i - 1].firefly.x) << "the firefly stopped at look " << i;
        EXPECT_NE(l.star, looks[i - 1].star) << "the star stopped at look " << i;
        cogTurned = cogTurned || l.cog != looks[i - 1].cog;
        flyMoved = flyMoved || l.dragonfly != looks[i - 1].dragonfly;
    }
    EXPECT_TRUE(cogTurned);
    EXPECT_TRUE(flyMoved);
    // The coin's hop: above its resting line early on, on its place after.
    EXPECT_LT(looks[0].coin.y, 530);
    EXPECT_EQ(looks.back().coin, ts::Point(100, 530));
}

// The exit question dims the menu behind it to half and the menu comes
// back as it was once the question is answered "No".
TEST_F(MenuWidgetsEndToEndTest, TheExitQuestionDimsTheMenuBehindIt) {
    // The menu's foot left of its buttons, away from the question's panel.
    const ts::Rect patch(20, 470, 200, 110);
    double before = -1, during = -1, after = -1;
    ts::Rect dim;
    int dimAlpha = -1;
    bool dimLeft = false;
    std::vector<std::string> faults{"not looked at"};
    MwPlay({
        {"the main menu", MwMenuReady,
         [&](MinGameScript& s) {
             before = MwBrightness(MwPicture(), patch);
             ClickButton(s, ClickId::kMenuExit);
         }},
        {"the question's dimming", [](MinGameScript& s) { return InState(s, State::kExitQuestion); },
         [](MinGameScript&) {}},
        {"the question",
         [](MinGameScript& s) { return InState(s, State::kExitQuestion) && FindButton(&s, ClickId::kExitNo); },
         [&](MinGameScript& s) {
             const std::vector<uint32_t> picture = MwPicture();
             during = MwBrightness(picture, patch);
             faults = screencheck::Faults(s, picture);
             if (auto* fader = dynamic_cast<Actor*>(s.scriptItem2.FindItem(L"exit_dim"))) {
                 dim = fader->GetScreenRect();
                 dimAlpha = fader->GetAlpha();
             }
             ClickButton(s, ClickId::kExitNo);
         }},
        {"the menu again", MwMenuReady,
         [&](MinGameScript& s) {
             after = MwBrightness(MwPicture(), patch);
             dimLeft = s.FindItem(L"exit_dim") == nullptr;
         }},
    });
    EXPECT_EQ(dim, ts::Rect(0, 0, 800, 600)) << "the dimming covers the screen";
    EXPECT_EQ(dimAlpha, 128);
    ASSERT_GT(before, 20.0);
    EXPECT_NEAR(during / before, 0.5, 0.06) << "the menu behind the question is dimmed to half";
    EXPECT_NEAR(after, before, 2.0) << "the menu is as bright as before once answered";
    EXPECT_TRUE(dimLeft) << "the dimming left with the question";
    EXPECT_EQ(faults, std::vector<std::string>{}) << "the question over the dimmed menu";
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
