// Widgets drawn through the real display over the GL stand-in, headless (a
// half-filled progress bar, a 3 x 3 tiled frame), and an options panel
// built from an XML script whose slider drives a progress bar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActorTestSupport.h"
#include "SceneTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/ItemFactory.h"
#include "scene/ModifierFactory.h"
#include "scene/MoveWithCursor.h"
#include "scene/ProgressBar.h"
#include "scene/ResAnim.h"
#include "scene/SliderKnob.h"
#include "scene/DragHandler.h"
#include "scene/TiledActor.h"
#include "shell/DisplayDX.h"
#include "shell/PixelFormat.h"
#include "tests/support/FrontBuffer.h"

namespace wt = widgettest;

namespace {

using kxtest::Rgb;

// Draws widgets with a real display, reads the finished frame back into a pixel buffer and
// compares single pixels with colours worked out by hand. Each drawing test builds its images with
// Anim, adds a widget to the root, calls DrawFrame and then samples the picture, which holds
// nothing useful before that call. The last test uses a fixture of its own and checks state
// instead of pixels: a script builds a panel, and moving its knob, from code or by pointer, must
// change the progress bar.
class WidgetDraw : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        display = std::make_unique<ts::DisplayDX>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws on a
        // display that did not start.
        ASSERT_TRUE(display->Init(800, 600, false, false, false));
    }
    void TearDown() override {
        // The images hold surfaces made by the display, so they go first and the display last,
        // after the scene has been torn down.
        anims.clear();
        SceneTest::TearDown();
        display.reset();
    }
    // An animation of cels x loops cels of cw x ch, each cel filled by
    // colour(cel, loop) (0xAARRGGBB).
    ResAnim* Anim(int cels, int loops, int cw, int ch, uint32_t (*colour)(int cel, int loop)) {
        const int w = cels * cw;
        const int h = loops * ch;
        std::vector<uint32_t> pixels(size_t(w) * h);
        // Integer division turns a pixel into its tile: with cels 8 wide, x = 17 gives cel 2.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = colour(x / cw, y / ch);
        // On a little-endian machine a 0xAARRGGBB word lies in memory as blue, green, red, alpha,
        // which is the BGRA layout named here.
        ImageData image(w, h, 4, w * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        auto anim = std::make_unique<ResAnim>();
        anim->SetSurface(display.get(), display->CreateSurfaceFromImageData(image), cels, loops);
        anims.push_back(std::move(anim));
        // The fixture keeps ownership. The pointer stays good when anims grows, since only the
        // unique_ptr moves, and ends with TearDown.
        return anims.back().get();
    }
    void DrawFrame() {
        ASSERT_TRUE(display->BeginScene(nullptr));
        root->DrawRoot(display.get());
        display->EndScene();
        kxtest::ReadFrontBuffer(*display, picture);
    }
    void ExpectNear(int x, int y, Rgb expected, const std::string& what) {
        kxtest::ExpectPixelNear(picture, x, y, expected, 2, what);
    }

    std::unique_ptr<ts::DisplayDX> display;
    std::vector<std::unique_ptr<ResAnim>> anims;
    std::vector<uint32_t> picture;
};

}  // namespace

TEST_F(WidgetDraw, AHalfFilledBarShowsTheFullImageOnItsLeftHalf) {
    ProgressBar bar;
    bar.SetEmptyAnim(Anim(1, 1, 100, 20, [](int, int) { return 0xFF404040u; }));
    bar.SetFullAnim(Anim(1, 1, 80, 10, [](int, int) { return 0xFF00FF00u; }));
    bar.SetPosition(ts::Point(100, 100));
    bar.SetPercentage(50.0f);
    root->AddChild(&bar);
    DrawFrame();
    // The bar lives on the stack, so it must leave the root before the test returns. The checks
    // below need only the picture.
    root->RemoveChild(&bar);
    // The full image sits centred: (10, 5) .. (90, 15); filled to x = 40.
    ExpectNear(100 + 12, 100 + 10, {0, 255, 0}, "filled part");
    // Half of the 80 pixel wide image is 40, counted from its own left edge at 10, so the filling
    // ends at 50. Samples at 48 and 52 enclose that edge.
    ExpectNear(100 + 48, 100 + 10, {0, 255, 0}, "last filled column");
    ExpectNear(100 + 52, 100 + 10, {64, 64, 64}, "unfilled part");
    ExpectNear(100 + 12, 100 + 2, {64, 64, 64}, "above the full image");
    ExpectNear(100 + 5, 100 + 10, {64, 64, 64}, "left of the full image");
    ExpectNear(95, 110, {0, 0, 0}, "outside the bar");
}

TEST_F(WidgetDraw, ATiledFrameCoversItsSizeWithCornersEdgesAndMiddle) {
    TiledActor frame;
    // Tile (cel, loop) in red = 40 + 80 x cel, green = 40 + 80 x loop.
    frame.SetAnim(Anim(3, 3, 8, 8,
                       [](int cel, int loop) {
                           // Each tile gets a colour of its own, so a misplaced one shows: tile
                           // (2, 1) has red 200 and green 120.
                           return 0xFF000000u | uint32_t(40 + 80 * cel) << 16 | uint32_t(40 + 80 * loop) << 8;
                       }),
                  0, 0);
    // With 8 pixel tiles, 40 x 24 leaves a middle of 24 x 8 between the corners: three tiles
    // across and one down, with no rounding needed.
    frame.SetMinSize(ts::Point(40, 24));
    frame.SetPosition(ts::Point(200, 200));
    root->AddChild(&frame);
    DrawFrame();
    root->RemoveChild(&frame);
    const struct {
        int x, y, cel, loop;
    } samples[] = {
        {2, 2, 0, 0},  {12, 2, 1, 0},  {28, 2, 1, 0},  {36, 2, 2, 0},  {2, 12, 0, 1},
        {20, 12, 1, 1}, {36, 12, 2, 1}, {2, 20, 0, 2}, {20, 20, 1, 2}, {36, 20, 2, 2},
    };
    for (const auto& s : samples)
        ExpectNear(200 + s.x, 200 + s.y, {40 + 80 * s.cel, 40 + 80 * s.loop, 0},
                   "tile " + std::to_string(s.cel) + "," + std::to_string(s.loop));
    ExpectNear(200 + 41, 200 + 12, {0, 0, 0}, "right of the frame");
    ExpectNear(200 + 12, 200 + 25, {0, 0, 0}, "below the frame");
}

namespace {

// The options panel: resources, the factories and a script host.
class OptionsPanelTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        // The globals point at members of this fixture, so TearDown has to clear them before the
        // members are destroyed.
        gItemFactory = &items;
        gModifierFactory = &modifiers;
        Image("knob", 4 * 10, 10, 4);
        Image("volume_empty", 200, 10, 1);
        Image("volume_full", 200, 10, 1);
        Image("panel", 3 * 16, 3 * 16, 3, 3);
        host = new Item(L"host");
        root->AddChild(host);
    }
    void TearDown() override {
        delete host;
        gItemFactory = nullptr;
        gModifierFactory = nullptr;
        // The source set by the test is static state and would otherwise still be in force for
        // later tests.
        MoveWithCursor::SetPointerSource(nullptr);
        ActorSceneTest::TearDown();
    }
    void Image(const std::string& id, int w, int h, int cels, int loops = 1) {
        Write("images/" + id + ".png", restest::MakePng(w, h));
        ASSERT_NE(manager->LoadImage(L"images/" + ts::ToWide(id) + L".png", L"", cels, loops, ts::ToWide(id), L"",
                                     L"default"),
                  nullptr);
    }
    void Frame(int ms = 16) {
        // The clock moves first, so the update already sees the new time.
        gFakeNow += ms;
        root->Update();
    }

    BlocksItemFactory items;
    BlocksModifierFactory modifiers;
    Item* host = nullptr;
};

}  // namespace

TEST_F(OptionsPanelTest, TheSliderFromXmlDrivesTheProgressBar) {
    // The panel comes first because the other two name it as their target. The bar's settingID and
    // the knob's clickID are both 300, which ties them together.
    Write("xml/scripts/options.xml",
          "<scripts><options><state>"
          "<NewItem itemType='TiledActor' name='optionsPanel' anim='panel' minSize='300,120' x='100' y='100'/>"
          "<NewItem itemType='ProgressBar' name='volumeBar' target='optionsPanel' animempty='volume_empty'"
          " animfull='volume_full' settingID='300' x='20' y='40'/>"
          "<NewItem itemType='SliderKnob' name='volumeKnob' target='optionsPanel' anim='knob' clickID='300'"
          " confines='20,40,200,0' x='20' y='40'/>"
          "</state></options></scripts>");
    host->RunScript(L"xml/scripts/options.xml:options", L"");
    Frame();
    Frame();
    auto* panel = static_cast<TiledActor*>(root->FindItem(L"optionsPanel"));
    auto* bar = static_cast<ProgressBar*>(root->FindItem(L"volumeBar"));
    auto* knob = static_cast<SliderKnob*>(root->FindItem(L"volumeKnob"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(knob, nullptr);
    // The static casts above check nothing, so the kinds are confirmed before any member of the
    // derived classes is used.
    ASSERT_TRUE(panel->IsA(kTypeTiledActor));
    ASSERT_TRUE(bar->IsA(kTypeProgressBar));
    ASSERT_TRUE(knob->IsA(kTypeSliderKnob));
    // The requested 300 x 120 is rounded up to whole 16 pixel tiles: between the corners 268 needs
    // 17 tiles and 88 needs 6, giving 32 + 272 = 304 and 32 + 96 = 128.
    EXPECT_EQ(panel->GetSize(), ts::Point(304, 128));
    EXPECT_EQ(bar->GetEmptyAnimName(), L"volume_empty");
    EXPECT_EQ(wt::RectText(knob->GetDragHandler()->GetConfines()), "20,40,200,0");

    // From code: the bar follows in the same frame's event pass.
    knob->SetValue(0.75f, true);
    Frame();
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 75.0f);

    // Dragged with the pointer: pressed on the knob's corner, moved along.
    static ts::Point pointer;
    MoveWithCursor::SetPointerSource([] { return pointer; });
    const ts::Rect onScreen = knob->GetScreenRect();
    // Pressing exactly on the corner makes the knob's position follow the pointer without an
    // offset.
    pointer = onScreen.GetPosition();
    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 0, pointer.x, pointer.y);
    root->DispatchEvent(press);
    InputEvent move = MakeEvent(kEventMouseMotion, 0, 1, pointer.x, pointer.y);
    root->DispatchEvent(move);
    // No event reports this shift; it reaches the knob through the pointer source during the
    // frames that follow.
    pointer = ts::Point(pointer.x - 100, pointer.y);
    Frame();
    Frame();
    // At 0.75 the knob stood at 20 + 150 = 170; 100 to the left is 70, which is 50 of 200 along
    // the track, or 25 percent.
    EXPECT_EQ(knob->GetPosition(), ts::Point(20 + 50, 40));
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 25.0f);
    InputEvent release = Release(1, pointer.x, pointer.y);
    root->DispatchEvent(release);
    Frame();
}
