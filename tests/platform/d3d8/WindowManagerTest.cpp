// Full screen on an X server, with and without a window manager.  SDL's video
// driver is chosen once a process and the other tests use the offscreen one,
// so these checks run this test executable again, in a process of its own,
// on a virtual X server of their own (Xvfb) with SDL's x11 driver.  That
// server is bare: a manager is stood in for by the root window's check
// property, set by the test.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/D3D8WindowManager.h"
#include "tests/shell/VirtualXServer.h"

#ifdef KX_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr const char* kX11ChildVariable = "KX_D3D8_X11_CHILD";

class X11WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv(kX11ChildVariable)) GTEST_SKIP() << "run by X11WindowManager on its own X server";
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
    root_ = DefaultRootWindow(x_);
    check_ = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    window_ = SDL_CreateWindow("window manager test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    realManager_ = D3D8WindowManagerRuns(window_);
  }

  void TearDown() override {
    if (x_) {
      if (propertySet_) XDeleteProperty(x_, root_, check_);
      for (Window w : made_) XDestroyWindow(x_, w);
      XSync(x_, False);
      XCloseDisplay(x_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  Window MakeXWindow() {
    Window w = XCreateSimpleWindow(x_, root_, 0, 0, 1, 1, 0, 0, 0);
    made_.push_back(w);
    return w;
  }

  void Name(Window on, Window named) {
    XChangeProperty(x_, on, check_, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&named), 1);
    if (on == root_) propertySet_ = true;
    XSync(x_, False);
  }

  Display* x_ = nullptr;
  Window root_ = 0;
  Atom check_ = 0;
  SDL_Window* window_ = nullptr;
  bool realManager_ = false;
  bool propertySet_ = false;
  std::vector<Window> made_;
};

enum class Check { Absent, SelfNamed, Stale, NotNamedBack, NamesAnother };

struct CheckCase {
  const char* what;
  Check check;
  bool runs;
};

TEST_F(X11WindowManagerTest, OnlyALiveManagerCounts) {
  if (realManager_) GTEST_SKIP() << "a window manager runs on this display";
  const CheckCase cases[] = {
      {"no check property", Check::Absent, false},
      {"a check window that names itself", Check::SelfNamed, true},
      {"a check window that is gone", Check::Stale, false},
      {"a check window that names no one back", Check::NotNamedBack, false},
      {"a check window that names another window", Check::NamesAnother, false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    XDeleteProperty(x_, root_, check_);
    XSync(x_, False);
    switch (c.check) {
      case Check::Absent: break;
      case Check::SelfNamed: {
        Window w = MakeXWindow();
        Name(w, w);
        Name(root_, w);
        break;
      }
      case Check::Stale: {
        Window w = XCreateSimpleWindow(x_, root_, 0, 0, 1, 1, 0, 0, 0);
        Name(w, w);
        Name(root_, w);
        XDestroyWindow(x_, w);
        XSync(x_, False);
        break;
      }
      case Check::NotNamedBack: Name(root_, MakeXWindow()); break;
      case Check::NamesAnother: {
        // A window that took a gone manager's id over, say.
        Window w = MakeXWindow();
        Name(w, MakeXWindow());
        Name(root_, w);
        break;
      }
    }
    EXPECT_EQ(D3D8WindowManagerRuns(window_), c.runs);
  }
}

TEST_F(X11WindowManagerTest, FullScreenOnABareServerCoversTheDisplayWithoutAskingForIt) {
  if (realManager_) GTEST_SKIP() << "a window manager runs on this display";
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds), 0);
  SDL_ShowWindow(window_);
  Direct3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = 64;
  p.BackBufferHeight = 48;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = window_;
  p.Windowed = FALSE;
  Direct3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                              &device),
            D3D_OK);
  // No manager can answer a request for full screen here, and SDL would wait
  // for the answer: none is made, and the window covers the display itself.
  EXPECT_EQ(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN, 0u);
  int x = -1, y = -1, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(x, bounds.x);
  EXPECT_EQ(y, bounds.y);
  EXPECT_EQ(w, bounds.w);
  EXPECT_EQ(h, bounds.h);

  // Back in a window, it takes the back buffer's size again.
  p.Windowed = TRUE;
  EXPECT_EQ(device->Reset(&p), D3D_OK);
  SDL_GetWindowSize(window_, &w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  device->Release();
  d3d->Release();
}

TEST(X11WindowManager, ChecksOnABareServer) {
  if (std::getenv(kX11ChildVariable)) GTEST_SKIP() << "the child run";
  if (!kxtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
  kxtest::VirtualXServer server;
  ASSERT_TRUE(server.Started()) << "the virtual X server did not start";
  EXPECT_TRUE(server.RunSelf("X11WindowManagerTest.*", kX11ChildVariable, "1"))
      << "the checks on the X server failed (output above)";
}

}  // namespace
#endif
