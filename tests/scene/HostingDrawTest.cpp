// The hosting item's copy of the hosted display, drawn through the real
// display over the GL stand-in and read back.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/FrameworkGameItem.h"
#include "shell/DisplayDX.h"
#include "tests/support/FrontBuffer.h"

namespace {

class PatternGame : public FrameworkGameItem {
public:
    std::wstring GetLibraryName() override { return L"FakeGame.dll"; }
};

TEST(HostingDraw, TheHostedPictureIsDrawnAtTheItemsPlace) {
    RootItem* root = InstallMainRoot();
    {
        ts::DisplayDX display;
        ASSERT_TRUE(display.Init(800, 600, false, false, false));
        // The fake's recorder stays unset: it only blits.
        void* fake = ::dlopen(KX_TEST_BINARY_DIR "/libFakeGame.so", FrameworkGameItem::kLibraryOpenFlags);
        ASSERT_NE(fake, nullptr);
        reinterpret_cast<void (*)()>(::dlsym(fake, "FakeGame_Reset"))();
        {
            PatternGame game;
            root->AddChild(&game);
            game.StartGame(800, 600);
            game.SetPosition(ts::Point(10, 20));
            gFakeNow = 2000;
            game.Update();

            std::vector<uint32_t> picture;
            ASSERT_TRUE(display.BeginScene(nullptr));
            root->DrawRoot(&display);
            display.EndScene();
            kxtest::ReadFrontBuffer(display, picture);
            // Item pixel (x, y) is blue x, green y, red 0x80, at screen (x + 10, y + 20).
            for (auto [x, y] : {std::pair{0, 0}, {100, 37}, {250, 200}, {700, 500}})
                kxtest::ExpectPixelNear(picture, x + 10, y + 20, kxtest::Rgb{0x80, y & 255, x & 255}, 2,
                                        "hosted picture");
            root->RemoveChild(&game);
        }
        ::dlclose(fake);
    }
    RemoveMainRoot(root);
}

}  // namespace
