// Message boxes without a display, opening web addresses, the battery notice
// and the tick count.
#include "platform/win32/Win32.h"
#include "platform/win32/Win32Power.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Under the offscreen driver nobody can press a button, so each box must return IDOK by itself and
// leave its text on stderr as "caption: text" and a newline.
TEST(MessageBox, PrintsToStderrUnderTheOffscreenDriver)
{
    // ASSERT_STREQ accepts a null pointer, so an unset variable is reported as a mismatch.
    // Stopping here keeps the calls below from running under a driver that has a real display.
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "display initialization failed", "error", MB_ICONERROR), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "caf\xE9", "error", MB_ICONERROR), IDOK);  // code page 1252
    EXPECT_EQ(MessageBoxW(nullptr, L"na\u00efve", L"note", MB_OK), IDOK);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error: display initialization failed\n"), std::string::npos) << err;
    // Byte E9 in code page 1252 is U+00E9, which UTF-8 writes as C3 A9. Finding those two bytes
    // proves the narrow text was converted and not passed through.
    EXPECT_NE(err.find("error: caf\xC3\xA9\n"), std::string::npos) << err;
    EXPECT_NE(err.find("note: na\xC3\xAFve\n"), std::string::npos) << err;
}

// Only an information box owned by a window goes to the notice sink (and
// returns at once); errors, warnings, questions and ownerless boxes stay
// system boxes, and a sink that declines leaves the box to the system.
TEST(MessageBox, InformationBoxesOfAWindowGoToTheNoticeSink)
{
    struct Seen {
        int calls = 0;
        std::wstring text;
        bool accept = true;
    } seen;
    // The sink is a plain function pointer, so the lambda captures nothing and reaches seen
    // through the context pointer. seen is a local, so the sink has to be removed before the test
    // returns.
    Win32SetNoticeSink(
        [](void* context, HWND, LPCWSTR text, LPCWSTR) {
            auto* s = static_cast<Seen*>(context);
            ++s->calls;
            s->text = text;
            return s->accept;
        },
        &seen);
    // An invented handle with no window behind it: these cases need only an owner that is not
    // null.
    HWND owner = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x1234));
    struct Case {
        HWND owner;
        UINT type;
        bool accept;
        int sinkCalls;
        bool printed;
    };
    // In the second row the sink is asked and declines, so one call and printed text are both
    // expected. The last row has no icon flag, which is not enough to count as information.
    const Case cases[] = {
        {owner, MB_OK | MB_ICONINFORMATION, true, 1, false},
        {owner, MB_OK | MB_ICONINFORMATION, false, 1, true},
        {nullptr, MB_OK | MB_ICONINFORMATION, true, 0, true},
        {owner, MB_OK | MB_ICONERROR, true, 0, true},
        {owner, MB_OK | MB_ICONWARNING, true, 0, true},
        {owner, MB_OK, true, 0, true},
    };
    for (const Case& c : cases) {
        // seen is shared by all rows, so the count starts again at zero to make sinkCalls the
        // number for one row.
        seen.calls = 0;
        seen.accept = c.accept;
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(c.owner, L"no browser took https://example.org/", L"Link", c.type), IDOK);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(seen.calls, c.sinkCalls) << "type " << c.type;
        EXPECT_EQ(!err.empty(), c.printed) << "type " << c.type << ": " << err;
    }
    // This text dates from the second row, the last one to reach the sink.
    EXPECT_EQ(seen.text, L"no browser took https://example.org/");
    Win32SetNoticeSink(nullptr, nullptr);
    testing::internal::CaptureStderr();
    MessageBoxW(owner, L"plain", L"Link", MB_OK | MB_ICONINFORMATION);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Link: plain"), std::string::npos);
}

// Each test gets its own directory holding a fake xdg-open, placed first in PATH so that
// ShellExecuteW starts the script and no browser. The script leaves its arguments in opened.txt,
// which Opened() waits for.
class ShellExecute : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
        std::string base = std::string(KX_TEST_BINARY_DIR) + "/shellexec-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
        out = dir + "/opened.txt";
        // A stand-in opener that writes its arguments, one a line.
        std::string script = dir + "/xdg-open";
        // The script writes to a temporary name and then renames it, so Opened() cannot read a
        // half-written file. An address split into several arguments would show up as several
        // lines.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out
                              << ".tmp' && mv '" << out << ".tmp' '" << out << "'\n";
        chmod(script.c_str(), 0700);
        const char* p = std::getenv("PATH");
        oldPath = p != nullptr ? p : "";
        // The old PATH stays behind the new directory because the script itself still has to find
        // mv.
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        std::remove(out.c_str());
        // rmdir removes only an empty directory, so the files go first.
        std::remove((dir + "/xdg-open").c_str());
        rmdir(dir.c_str());
    }
    // Looks every 10 ms, waitMs / 10 times: 3000 gives 300 tries, 100 gives 10. An empty result
    // means the file did not appear in time, or that it was empty.
    std::string Opened(int waitMs)
    {
        for (int i = 0; i < waitMs / 10; ++i) {
            std::ifstream f(out);
            if (f) {
                std::stringstream ss;
                ss << f.rdbuf();
                return ss.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
    std::string dir, out, oldPath;
};

TEST_F(ShellExecute, OpensWebAddressesAsOneArgumentWithoutAShell)
{
    // A shell would act on the &, $( ) and ; in this address. Getting it back unchanged on one
    // line shows that no shell parsed it.
    const wchar_t* url = L"https://example.org/a?b=1&c=$(id);d";
    HINSTANCE r = ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
    // By the ShellExecute convention a value above 32 means success, and 32 or less is an error
    // code.
    EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
    EXPECT_EQ(Opened(3000), "https://example.org/a?b=1&c=$(id);d\n");
}

// The opener's exit decides: one that fails (no browser took the address)
// is reported once, one that succeeds is not.
TEST_F(ShellExecute, AnOpenerThatEndsInFailureIsReportedOnce)
{
    std::wstring stale;
    // Failures outlive the test that caused them, so old ones are taken out first. Otherwise one
    // could be counted against the first row.
    while (Win32TakeFailedOpen(&stale)) {
    }
    struct Case {
        const char* script;
        bool failed;
    };
    // The rows end in a nonzero exit code, by a signal (the shell kills itself) and in success.
    // The first two must both count as failures.
    const Case cases[] = {
        {"#!/bin/sh\nexit 3\n", true},
        {"#!/bin/sh\nkill -9 $$\n", true},
        {"#!/bin/sh\nexit 0\n", false},
    };
    for (const Case& c : cases) {
        const std::string script = dir + "/xdg-open";
        std::ofstream(script) << c.script;
        chmod(script.c_str(), 0700);
        HINSTANCE r = ShellExecuteW(nullptr, L"open", L"https://example.org/x", nullptr, nullptr, SW_SHOWNORMAL);
        // Starting the opener is already success, even when it fails later. The failure can be
        // learned only from Win32TakeFailedOpen.
        EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32) << c.script;
        std::wstring address;
        bool failed = false;
        // The opener is reaped on a helper thread: look for up to 3 s.
        for (int i = 0; i < 300 && !failed; ++i) {
            failed = Win32TakeFailedOpen(&address);
            // Success sends no signal to wait for, so a row that expects none stops looking after
            // about 300 ms (30 rounds of 10 ms).
            if (!failed && !c.failed && i >= 30) break;
            if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(failed, c.failed) << c.script;
        if (c.failed) {
            EXPECT_EQ(address, L"https://example.org/x");
            EXPECT_FALSE(Win32TakeFailedOpen(&address)) << "told once";
        }
    }
}

TEST_F(ShellExecute, RefusesEverythingButWebAddresses)
{
    struct Case {
        const wchar_t* verb;
        const wchar_t* file;
        const wchar_t* params;
    };
    // The rows vary one thing at a time: other schemes and a bare path, a missing host, white
    // space inside the address, a null file, a wrong or null verb, and extra parameters.
    const Case cases[] = {
        {L"open", L"file:///etc/passwd", nullptr},
        {L"open", L"/usr/bin/xterm", nullptr},
        {L"open", L"javascript:alert(1)", nullptr},
        {L"open", L"http://", nullptr},
        {L"open", L"https://a b", nullptr},
        {L"open", L"https://a\nb", nullptr},
        {L"open", nullptr, nullptr},
        {L"runas", L"https://example.org", nullptr},
        {nullptr, L"https://example.org", nullptr},
        {L"open", L"https://example.org", L"--evil"},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        HINSTANCE r = ShellExecuteW(nullptr, c.verb, c.file, c.params, nullptr, SW_SHOWNORMAL);
        EXPECT_LE(reinterpret_cast<INT_PTR>(r), 32);
    }
    testing::internal::GetCapturedStderr();
    // A return code alone would not show that nothing was started, so the opener gets 100 ms in
    // which its file could appear.
    EXPECT_EQ(Opened(100), "");
    EXPECT_TRUE(Win32IsWebAddress(L"HTTP://Example.org"));
}

TEST(BatteryNotice, SentOnceEachTimeTheBatteryRunsLow)
{
    struct Step {
        SDL_PowerState state;
        int percent;
        bool notice;
    };
    // The steps share seen and build on each other, so their order matters. The notice at 9
    // percent needs the charging step before it, and the last row shows that 0 percent counts as
    // low, unlike the unknown -1.
    const Step steps[] = {
        {SDL_POWERSTATE_ON_BATTERY, 50, false},
        {SDL_POWERSTATE_ON_BATTERY, 10, true},
        {SDL_POWERSTATE_ON_BATTERY, 8, false},  // still low: no repeat
        {SDL_POWERSTATE_CHARGING, 8, false},
        {SDL_POWERSTATE_ON_BATTERY, 9, true},   // low again after charging
        {SDL_POWERSTATE_ON_BATTERY, -1, false}, // charge unknown
        {SDL_POWERSTATE_NO_BATTERY, -1, false},
        {SDL_POWERSTATE_ON_BATTERY, 0, true},
    };
    bool seen = false;
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(Win32BatteryTurnsLow(s.state, s.percent, &seen), s.notice) << "step " << i++;
    }
}

TEST(TickCount, AdvancesWithSleep)
{
    DWORD a = GetTickCount();
    Sleep(30);
    DWORD b = GetTickCount();
    // The subtraction is unsigned, so the difference stays right even if the 32-bit count wraps
    // between the two calls.
    EXPECT_GE(b - a, 30u);
    EXPECT_LT(b - a, 1000u);
    EXPECT_NE(GetCurrentThreadId(), 0u);
    DWORD other = 0;
    // join() returns only after the thread has written other, so reading it afterwards is no data
    // race.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, GetCurrentThreadId());
}

}  // namespace
