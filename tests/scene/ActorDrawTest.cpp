// Actors drawn through the real display over the GL stand-in, headless:
// the picture is read back from the device after the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "platform/d3d8/D3D8.h"
#include "scene/Actor.h"
#include "shell/DisplayDX.h"
#include "shell/PixelFormat.h"
#include "tests/support/FrontBuffer.h"

namespace {

using kxtest::Rgb;

class ActorDraw : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        display = std::make_unique<ts::DisplayDX>();
        ASSERT_TRUE(display->Init(800, 600, false, false, false));
    }
    void TearDown() override {
        SceneTest::TearDown();
        display.reset();
    }

    // A w x h texture whose left half is `left` and right half `right`
    // (A, R, G, B words).
    RefPtr<ts::Surface> Halves(int w, int h, uint32_t left, uint32_t right) {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = x < w / 2 ? left : right;
        ImageData image(w, h, 4, w * 4, ts::kFormatBGRA, reinterpret_cast<uint8_t*>(pixels.data()));
        return display->CreateSurfaceFromImageData(image);
    }

    void DrawFrame() {
        ASSERT_TRUE(display->BeginScene(nullptr));
        root->DrawRoot(display.get());
        display->EndScene();
        kxtest::ReadFrontBuffer(*display, picture);
    }
    void ExpectNear(int x, int y, Rgb expected, int tolerance, const std::string& what) {
        kxtest::ExpectPixelNear(picture, x, y, expected, tolerance, what);
    }

    std::unique_ptr<ts::DisplayDX> display;
    std::vector<uint32_t> picture;
};

TEST_F(ActorDraw, ARotatedScaledImageCarriesItsChildInsideItsTransformAndAlpha) {
    // 20 x 10, red left half, blue right half, centred on (200, 200),
    // turned 90 degrees clockwise and doubled: the red half lies above
    // y = 200 and the blue half below, 20 pixels wide and 40 tall.
    Actor image;
    image.SetSurface(Halves(20, 10, 0xFFFF0000u, 0xFF0000FFu));
    image.CenterOrigin();
    image.SetPosition(ts::Point(200, 200));
    image.SetRotation(90.0);
    image.SetScale(2.0);
    image.SetAlpha(128);
    // A green 4 x 4 child at image pixel (16, 2): inside the blue half.
    Actor child;
    child.SetSurface(Halves(4, 4, 0xFF00FF00u, 0xFF00FF00u));
    child.SetPosition(ts::Point(16, 2));
    image.AddChild(&child);
    root->AddChild(&image);

    // An invisible actor (alpha 0) with a visible child: neither is drawn.
    Actor hidden;
    hidden.SetSurface(Halves(20, 20, 0xFFFFFFFFu, 0xFFFFFFFFu));
    hidden.SetPosition(ts::Point(600, 100));
    hidden.SetAlpha(0);
    Actor hiddenChild;
    hiddenChild.SetSurface(Halves(10, 10, 0xFFFFFFFFu, 0xFFFFFFFFu));
    hiddenChild.SetPosition(ts::Point(30, 0));
    hidden.AddChild(&hiddenChild);
    root->AddChild(&hidden);

    DrawFrame();
    // Half alpha over black.
    ExpectNear(200, 186, {128, 0, 0}, 4, "red half, above the centre");
    ExpectNear(195, 195, {128, 0, 0}, 4, "red half, left of the turned image's axis");
    ExpectNear(200, 206, {0, 0, 128}, 4, "blue half, below the centre");
    ExpectNear(200, 176, {0, 0, 0}, 0, "past the red end");
    ExpectNear(200, 224, {0, 0, 0}, 0, "past the blue end");
    ExpectNear(214, 200, {0, 0, 0}, 0, "right of the turned image");
    ExpectNear(186, 200, {0, 0, 0}, 0, "left of the turned image");
    // The child at image pixels (16..20, 2..6): screen x 198..206, y 212..220,
    // at the parent's alpha of 128 over the half-blue parent.
    ExpectNear(202, 216, {0, 128, 64}, 5, "child");
    ExpectNear(202, 209, {0, 0, 128}, 4, "above the child");
    // Nothing of the hidden actor or of its child.
    ExpectNear(610, 110, {0, 0, 0}, 0, "hidden actor");
    ExpectNear(635, 105, {0, 0, 0}, 0, "hidden actor's child");

    // Shown again, both appear.
    hidden.SetAlpha(255);
    DrawFrame();
    ExpectNear(610, 110, {255, 255, 255}, 0, "shown actor");
    ExpectNear(635, 105, {255, 255, 255}, 0, "shown actor's child");
    root->RemoveChild(&image);
    root->RemoveChild(&hidden);
}

}  // namespace
