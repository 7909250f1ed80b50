/*
 * Window messages are sent straight to the shell's window procedure from inside a running game's
 * start callback, and the input events they leave in the application's queue are compared with
 * what each message should become. The first test walks a table of messages through Check on a
 * window of its own; the second opens the real display and follows the virtual cursor while the
 * mouse is confined. Both drain the one shared queue with TakeAll before a measured step, so
 * events from earlier steps are not counted. Each ends its callback with Quit, which makes Run
 * return so that the trace can be read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/win32/Win32.h"
#include "shell/ApplicationWin32.h"
#include "shell/Keys.h"
#include "tests/shell/ApplicationTestGame.h"

namespace {

// Asks for the instance on each call: it is destroyed after every test, so a pointer kept from one
// test would dangle in the next.
ts::ApplicationWin32* App()
{
    return ts::ApplicationWin32::GetInstance();
}

// A window of a class whose procedure is the shell's, tied to the
// application through its user data as the loop ties the main window.
class AppWindow {
public:
    // Leaves the window's user data unset, so a test can first send to an untied window and tie it
    // later.
    AppWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ts::WindowProc;
        wc.lpszClassName = L"KxAppTestWindow";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, L"KxAppTestWindow", L"test", WS_CAPTION | WS_SYSMENU, 0, 0, 320, 240, nullptr,
                               nullptr, nullptr, nullptr);
    }
    // The window goes first, because a class can't be unregistered while a window of it exists.
    ~AppWindow()
    {
        DestroyWindow(hwnd);
        UnregisterClassW(L"KxAppTestWindow", nullptr);
    }
    HWND hwnd = nullptr;
};

// Empties the queue and returns what was in it, in the order taken. Called for its result it
// collects events; called without, it discards leftovers.
std::vector<InputEvent> TakeAll()
{
    std::vector<InputEvent> out;
    InputEvent e;
    while (App()->GetInputQueue()->TakeFirst(e))
        out.push_back(e);
    return out;
}

// A word the case does not compare.
constexpr int X = INT_MIN;

// The type is compared in every row; only the six words may be skipped with X.
struct Want {
    int type, w1, w2, w3, w4, w5, w6;
};

// One message and its outcome. An empty events list means that nothing may be queued, and offered
// tells whether the message must reach the game's own message hook.
struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<Want> events;  // words of value X are not compared
    bool offered;
};

// SendMessageW returns only after the window procedure has run, so the events and the trace are
// complete when they are read.
void Check(const MessageCase& c, AppTrace& trace, HWND hwnd)
{
    TakeAll();
    trace.messages.clear();
    const LRESULT result = SendMessageW(hwnd, c.message, c.wParam, c.lParam);
    const std::vector<InputEvent> got = TakeAll();
    // Stops this case before the loop could index past the shorter list; it leaves only Check, so
    // the table's later rows still run.
    ASSERT_EQ(got.size(), c.events.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
        const Want& w = c.events[i];
        const InputEvent& e = got[i];
        EXPECT_EQ(e.type, w.type) << c.name;
        const int have[6] = {e.w1, e.w2, e.w3, e.w4, e.w5, e.w6};
        const int want[6] = {w.w1, w.w2, w.w3, w.w4, w.w5, w.w6};
        for (int k = 0; k < 6; ++k)
            if (want[k] != X) {
                EXPECT_EQ(have[k], want[k]) << c.name << " word " << k + 1;
            }
    }
    // Only the first recorded message counts, so others sent while this one is handled do not
    // matter.
    const bool offered = !trace.messages.empty() && trace.messages.front().message == c.message;
    EXPECT_EQ(offered, c.offered) << c.name;
    // A message kept from the game must be answered with zero; the result of an offered one is not
    // checked.
    if (!c.offered) {
        EXPECT_EQ(result, 0) << c.name;
    }
}

TEST(ApplicationMessages, EachMessageBecomesItsEvent)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onStart = [&trace] {
        AppWindow window;
        ASSERT_NE(window.hwnd, nullptr);
        // Inert until the window is tied to the application.
        TakeAll();
        SendMessageW(window.hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(TakeAll().empty());
        EXPECT_FALSE(IsWindow(window.hwnd));  // the default procedure destroyed it

        AppWindow tied;
        SetWindowLongPtrW(tied.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(App()));
        // The scan code sits in the bits from 16 up: 0x1E becomes 0x1E0000 here and must come back
        // as 0x1E in the third word.
        const LPARAM scanA = LPARAM(0x1E) << 16;
        const LPARAM scanF1 = LPARAM(0x3B) << 16;
        const int keyA = ts::KeyFromVirtualKey('A');
        // The rows share the application's state, so their order matters. A second deactivation
        // queues nothing because the first already took effect, and "leave" makes the later
        // "motion" report the pointer's entry before the move, while "left down" after it needs no
        // entry. The wheel gives one step whatever the distance: -120 gives 1, 360 gives -1, and
        // zero counts as away.
        const MessageCase cases[] = {
            {"deactivate", WM_ACTIVATE, WA_INACTIVE, 0, {{1, 0, 6, X, X, X, X}}, false},
            {"deactivate again", WM_ACTIVATE, WA_INACTIVE, 0, {}, false},
            {"activate", WM_ACTIVATE, WA_ACTIVE, 0, {{1, 1, 6, X, X, X, X}}, false},
            {"activate minimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, {{1, 0, 6, X, X, X, X}}, false},
            {"activate by click", WM_ACTIVATE, WA_CLICKACTIVE, 0, {{1, 1, 6, X, X, X, X}}, false},
            {"close", WM_CLOSE, 0, 0, {{9, 0, 0, 0, 0, 0, 0}}, false},
            {"key A down", WM_KEYDOWN, 'A', scanA, {{2, 0, 1, 0x1E, keyA, X, 'a'}}, true},
            {"key A up", WM_KEYUP, 'A', scanA, {{3, 0, 0, 0x1E, keyA, X, 'a'}}, true},
            {"F1 has no character", WM_KEYDOWN, VK_F1, scanF1, {{2, 0, 1, 0x3B, ts::kKeyF1, X, 1}}, true},
            {"unknown key", WM_KEYDOWN, 0xFF, 0, {}, true},
            {"char", WM_CHAR, L'e', scanA, {{4, 0, 0, 0x1E, ts::KeyFromVirtualKey(L'e'), 0, L'e'}}, true},
            {"char of no key", WM_CHAR, 0xE9, 0, {{4, 0, 0, 0, 0, 0, 0xE9}}, true},
            {"alt alone", WM_SYSKEYDOWN, VK_MENU, 0, {}, false},
            {"left alt up", WM_SYSKEYUP, VK_LMENU, 0, {}, false},
            {"sys key", WM_SYSKEYDOWN, 'X', 0, {}, true},
            {"sys char", WM_SYSCHAR, 'x', 0, {}, false},
            {"wheel toward the user", WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0, {{8, 1, 0, 0, 0, 0, 0}}, false},
            {"wheel away", WM_MOUSEWHEEL, MAKEWPARAM(0, 360), 0, {{8, -1, 0, 0, 0, 0, 0}}, false},
            {"wheel zero", WM_MOUSEWHEEL, 0, 0, {{8, -1, 0, 0, 0, 0, 0}}, false},
            {"battery low", WM_POWERBROADCAST, PBT_APMBATTERYLOW, 0, {{10, 0, 0, 0, 0, 0, 0}}, true},
            {"power change", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0, {}, true},
            {"hover", WM_MOUSEHOVER, 0, 0, {{1, 1, 1, 0, 0, 0, 0}}, true},
            {"leave", WM_MOUSELEAVE, 0, 0, {{1, 0, 1, 0, 0, 0, 0}}, true},
            {"timer", WM_TIMER, 1231, 0, {}, true},
            {"motion", WM_MOUSEMOVE, 0, MAKELPARAM(30, 40), {{1, 1, 1, X, X, X, X}, {5, X, 0, 30, 40, X, X}}, true},
            {"left down", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 60), {{6, X, 1, X, 50, 60, X}}, true},
            {"left up", WM_LBUTTONUP, 0, MAKELPARAM(51, 61), {{7, X, 1, X, 51, 61, X}}, true},
            {"right down", WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6), {{6, X, 3, X, 5, 6, X}}, true},
            {"right up", WM_RBUTTONUP, 0, MAKELPARAM(5, 6), {{7, X, 3, X, 5, 6, X}}, true},
            {"middle down", WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(7, 8), {{6, X, 2, X, 7, 8, X}}, true},
            {"middle up", WM_MBUTTONUP, 0, MAKELPARAM(7, 8), {{7, X, 2, X, 7, 8, X}}, true},
        };
        for (const MessageCase& c : cases)
            Check(c, trace, tied.hwnd);
        EXPECT_TRUE(IsWindow(tied.hwnd));  // closing only asks the game

        // A press captures the pointer for the window, the release frees it.
        SendMessageW(tied.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        EXPECT_EQ(GetCapture(), tied.hwnd);
        SendMessageW(tied.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        EXPECT_EQ(GetCapture(), nullptr);

        // Alt+F4 reaches the default procedure, whose close becomes the
        // quit request.
        TakeAll();
        SendMessageW(tied.hwnd, WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_BIT);
        const std::vector<InputEvent> quit = TakeAll();
        ASSERT_EQ(quit.size(), 1u);
        EXPECT_EQ(quit[0].type, kEventQuitRequest);
        EXPECT_TRUE(IsWindow(tied.hwnd));
        // Untied before its destructor runs, so the messages of its destruction do not reach the
        // application.
        SetWindowLongPtrW(tied.hwnd, GWLP_USERDATA, 0);
        // Comes last, since quitting leaves the callback as an exception; the unwinding destroys
        // both windows.
        App()->Quit();
    };
    App()->Run(game, nullptr);
    EXPECT_EQ(trace.calls.back(), "DeleteSelf");
}

TEST(ApplicationMessages, ConfinedMouseMovesTheVirtualCursor)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onStart = [] {
        App()->InitDisplay(800, 600, false, true);
        const HWND main = App()->GetWindowHandle();
        ASSERT_NE(main, nullptr);
        SetWindowLongPtrW(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(App()));
        App()->SetCursorVisible(false);
        App()->SetMouseConfined(true);
        const ts::Point centre = App()->GetWindowCenter();
        App()->SetVirtualCursor(ts::Point(100, 100));
        TakeAll();
        // The system cursor moved 30 right and 20 up of the centre.
        SetCursorPos(centre.x + 30, centre.y - 20);
        // The position in lParam is deliberately far off: the result must be 100 + 30 and 100 -
        // 20, taken from the system cursor's distance to the centre.
        SendMessageW(main, WM_MOUSEMOVE, 0, MAKELPARAM(700, 500));
        EXPECT_EQ(App()->GetVirtualCursor(), ts::Point(130, 80));
        // The loop puts the system cursor back at the centre.
        App()->RecenterCursor();
        POINT p{};
        GetCursorPos(&p);
        EXPECT_EQ(p.x, centre.x);
        EXPECT_EQ(p.y, centre.y);
        // Buttons use the virtual cursor unchanged, whatever lParam says.
        SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
        std::vector<InputEvent> got = TakeAll();
        // Guards the calls to back(), which look at the last event only, as others may come before
        // the press.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().type, kEventButtonDown);
        EXPECT_EQ(got.back().w4, 130);
        EXPECT_EQ(got.back().w5, 80);
        SendMessageW(main, WM_LBUTTONUP, 0, 0);
        // Far moves stop at the screen's edge.
        SetCursorPos(centre.x + 5000, centre.y + 5000);
        SendMessageW(main, WM_MOUSEMOVE, 0, 0);
        // Unbounded, the sum would be 5130 and 5080. The limit is the display size itself, 800 and
        // 600, not one less.
        EXPECT_EQ(App()->GetVirtualCursor(), ts::Point(800, 600));
        // Both switches are undone before the check that the virtual cursor is off.
        App()->SetMouseConfined(false);
        App()->SetCursorVisible(true);
        EXPECT_FALSE(App()->IsVirtualCursorActive());
        App()->Quit();
    };
    App()->Run(game, nullptr);
    EXPECT_EQ(trace.calls.back(), "DeleteSelf");
}

}  // namespace
