// The real program's loop on the sample game folder under the offscreen
// driver: start-up reaches state 100, the pointer is drawn where an injected
// mouse motion put it, closing the window ends the loop, the shut-down
// leaves no live item and writes nothing into the game folder, and a second
// instance is refused.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "adventure/app/MinGame.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Window.h"
#include "scene/ItemLeakDetector.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/SingleInstance.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/support/FrontBuffer.h"
#include "tests/support/TempDir.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

namespace fs = std::filesystem;

// The game object with a hook after every frame; a runaway loop is ended.
class HookedGame : public MinGame {
public:
    static constexpr int kFrameGuard = 600;

    int Render(ts::Display* display) override {
        const int result = MinGame::Render(display);
        ++frames;
        if (afterFrame) afterFrame(frames);
        if (frames >= kFrameGuard) ts::ApplicationWin32::GetInstance()->PostQuit();
        return result;
    }

    int frames = 0;
    std::function<void(int)> afterFrame;
};

// Every file under the folder with its size and change time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot(const fs::path& folder) {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        else
            files[entry.path().string()] = {0, fs::file_time_type()};
    }
    return files;
}

void PushToWindow(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

Uint32 GameWindowId() {
    SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
    return window ? SDL_GetWindowID(window) : 0;
}

// Counts the pixels of a box that are far from black.
int LitPixels(const std::vector<uint32_t>& picture, int x0, int y0, int size) {
    int lit = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            const kxtest::Rgb p = kxtest::PixelAt(picture, x, y);
            if (p.r + p.g + p.b > 300) ++lit;
        }
    return lit;
}

class EndToEndTest : public e2etest::GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        before_ = Snapshot(KX_GAME_DIR);
    }

    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> before_;
};

TEST_F(EndToEndTest, TheGameStartsDrawsThePointerAndShutsDownWhenClosed) {
    constexpr int kPointerX = 300;
    constexpr int kPointerY = 200;
    auto* game = new HookedGame();
    int stateAtStart = -1;
    std::string title;
    int litBefore = -1, litAtPointer = -1, litAtOldPlace = -1;
    bool closeSent = false;
    game->afterFrame = [&](int frame) {
        ts::DisplayDX& display = ts::ApplicationWin32::GetInstance()->GetDisplayDX();
        if (frame == 3) {
            stateAtStart = game->GetScript() ? game->GetScript()->GetState() : -1;
            SDL_Window* window = Win32GetSdlWindow(ts::ApplicationWin32::GetInstance()->GetWindowHandle());
            title = window ? SDL_GetWindowTitle(window) : "";
            std::vector<uint32_t> picture;
            kxtest::ReadFrontBuffer(display, picture);
            litBefore = LitPixels(picture, kPointerX, kPointerY, 24);
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.windowID = GameWindowId();
            motion.motion.x = kPointerX;
            motion.motion.y = kPointerY;
            PushToWindow(motion);
        } else if (frame >= 10 && !closeSent) {
            // The front buffer holds the last frame drawn; a busy machine
            // may take a few more frames to show the moved pointer whole.
            std::vector<uint32_t> picture;
            kxtest::ReadFrontBuffer(display, picture);
            litAtPointer = LitPixels(picture, kPointerX, kPointerY, 24);
            litAtOldPlace = LitPixels(picture, 0, 0, 24);
            if (litAtPointer <= 40 && frame < 60) return;
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.windowID = GameWindowId();
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            PushToWindow(close);
            closeSent = true;
        }
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    EXPECT_EQ(stateAtStart, State::kOpening);
    EXPECT_EQ(title.rfind("Kestrel Cross Nocturnes: ", 0), 0u) << title;
    // Nothing but the pointer is drawn yet: it lights its box once moved there.
    EXPECT_EQ(litBefore, 0);
    EXPECT_GT(litAtPointer, 40);
    EXPECT_EQ(litAtOldPlace, 0);
    ASSERT_TRUE(closeSent);
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(ItemLeakDetector::GetLiveCount(), 0u);
    EXPECT_EQ(gRootItem, nullptr);
    EXPECT_EQ(Snapshot(KX_GAME_DIR), before_);
}

TEST_F(EndToEndTest, ASecondInstanceIsRefused) {
    ts::SingleInstance first;
    ASSERT_TRUE(first.Acquire("KXN2"));
    auto* game = new HookedGame();
    int frames = 0;
    game->afterFrame = [&](int frame) { frames = frame; };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(ts::ApplicationWin32::GetInstance()->GetGame(), nullptr);
    EXPECT_EQ(Snapshot(KX_GAME_DIR), before_);
}

}  // namespace

#endif  // KX_HAS_SAMPLE_SET
