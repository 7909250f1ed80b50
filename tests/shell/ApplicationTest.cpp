/*
 * Checks the application layer: exception texts, the joined command line, the named
 * single-instance lock, the user folder, the opening of web links and the virtual cursor. The
 * tests share the one object that ApplicationWin32::GetInstance returns, so state set by one test
 * can still be there in the next. Tests that take locks or create user folders first redirect the
 * XDG folders through AppTestHome. Log lines and text on standard error are captured and counted,
 * because a refused or failed link shows itself only there.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>
#include <fstream>
#include <chrono>

#include "platform/win32/Win32.h"
#include "shell/ApplicationWin32.h"
#include "shell/CommandLine.h"
#include "shell/Exception.h"
#include "shell/SingleInstance.h"
#include "shell/UserFolder.h"
#include "tests/shell/ApplicationTestGame.h"
#include "tests/shell/FileTestSupport.h"

namespace {

TEST(ApplicationException, KindNamesBoxesAndText)
{
    // A mode of -1 leaves the box to the kind: kinds 1 and 7 want one, 0 and 2 do not. Mode 0
    // suppresses the box even for kind 1, and mode 1 forces it even for kind 2.
    struct Case {
        const char* message;
        int kind;
        int mode;
        const char* text;
        bool box;
    } cases[] = {
        {"Only one game instance can be launched at the same time!", 1, -1,
         "error : 'Only one game instance can be launched at the same time!'", true},
        {nullptr, 2, -1, "quit : 'empty'", false},
        {"hello", 0, -1, "user : 'hello'", false},
        {"odd", 7, -1, "unknown!!! : 'odd'", true},
        {"never", 1, 0, "error : 'never'", false},
        {nullptr, 2, 1, "quit : 'empty'", true},
        {"other mode", 0, 5, "user : 'other mode'", false},
    };
    for (const Case& c : cases) {
        const ts::Exception e(c.message, c.kind, c.mode);
        EXPECT_EQ(e.Describe(), c.text);
        EXPECT_EQ(e.WantsMessageBox(), c.box) << c.text;
    }
    // The text is cut to 511 bytes.
    static const std::string longText(2000, 'x');
    // The limit covers the whole described text, with its prefix and quotes, not the message
    // alone.
    EXPECT_EQ(ts::Exception(longText.c_str(), 1, -1).Describe().size(), 511u);
}

// The command line handed to Run: every argument after the program's name.
TEST(ApplicationCommandLine, JoinsEveryArgumentAfterTheProgramName)
{
    // Arguments are joined by one blank without quoting, so "level 3" can no longer be told from
    // two arguments. An empty argument still brings its separator, which is why {"KXN2", "", "x"}
    // gives " x".
    struct Case {
        std::vector<const char*> argv;
        const char* line;
    } cases[] = {
        {{"KXN2"}, ""},
        {{"KXN2", "-window"}, "-window"},
        {{"KXN2", "-window", "-debug", "level 3"}, "-window -debug level 3"},
        {{"KXN2", "", "x"}, " x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ts::JoinCommandLine(int(c.argv.size()), c.argv.data()), c.line) << c.line;
    EXPECT_EQ(ts::JoinCommandLine(0, nullptr), "");
}

// Two objects in one process contend for the name just as two running programs would.
TEST(ApplicationSingleInstance, SecondHolderIsRefusedUntilTheFirstLets)
{
    // Declared before the locks, so it is destroyed after them and its folder is still there when
    // they let go.
    AppTestHome home;
    ts::SingleInstance first, second;
    ASSERT_TRUE(first.Acquire("kx-instance-test"));
    EXPECT_FALSE(second.Acquire("kx-instance-test"));
    EXPECT_FALSE(first.Acquire("kx-instance-test"));  // a second claim by the holder too
    // The refused second claim must not cost the holder the lock it already has.
    EXPECT_TRUE(first.IsHeld());
    first.Release();
    EXPECT_TRUE(second.Acquire("kx-instance-test"));

    // Slashes in the name turn into underscores while the dots stay, so the result is one file
    // name inside the run folder and cannot climb out of it.
    const std::string path = ts::SingleInstance::LockPath("../evil/name");
    EXPECT_EQ(path, home.path() + "/run/.._evil_name.lock");
}

TEST(ApplicationSingleInstance, ALetGoLockLeavesNoFileAndAStaleOneBlocksNobody)
{
    AppTestHome home;
    const std::string path = ts::SingleInstance::LockPath("kx-instance-files");
    {
        ts::SingleInstance holder;
        ASSERT_TRUE(holder.Acquire("kx-instance-files"));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the holder's end removes its lock file";

    // A lock taken on a file that its holder has just removed guards nothing:
    // the next start takes the new file, and its end leaves the folder empty.
    const int stale = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stale, 0);
    ASSERT_EQ(::flock(stale, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ts::SingleInstance next;
    EXPECT_TRUE(next.Acquire("kx-instance-files"));
    // Shows that the second object locked the file now found at the path, not merely some file it
    // had opened.
    ts::SingleInstance third;
    EXPECT_FALSE(third.Acquire("kx-instance-files")) << "the new file is locked";
    next.Release();
    ::close(stale);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ApplicationSingleInstance, TheApplicationThrowsForASecondCopy)
{
    AppTestHome home;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    ts::SingleInstance other;
    // Taken before the application asks, so that the application is the second copy.
    ASSERT_TRUE(other.Acquire("kx-app-instance"));
    try {
        app->SingleInstance("kx-app-instance");
        FAIL() << "no exception";
    } catch (const ts::Exception& e) {
        EXPECT_EQ(e.kind, ts::kExceptionError);
        EXPECT_EQ(e.boxMode, -1);
        EXPECT_STREQ(e.message, "Only one game instance can be launched at the same time!");
    }
    other.Release();
    // The refusal leaves nothing behind that blocks a later claim: the same call succeeds once the
    // other holder has let go.
    EXPECT_NO_THROW(app->SingleInstance("kx-app-instance"));
}

TEST(ApplicationFolders, UserFolderStaysInsideTheDataHome)
{
    AppTestHome home;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    testfiles::TempDir data;
    app->InitFileSystem(ts::ToWide(data.path()).c_str(), L"", nullptr);
    // Compares the paths as text, without touching the disk. lexically_normal keeps a trailing
    // slash, so "/x/" and "/x" differ and the application's roots must end in a separator to
    // match.
    auto same = [](const std::wstring& a, const std::string& b) {
        return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b + "/").lexically_normal();
    };
    EXPECT_TRUE(same(app->GetFileSystemWin32().DataRoot(), data.path()));
    EXPECT_EQ(ts::ActiveFileSystem(), app->GetFileSystem());

    // Both kinds of slash inside a name become underscores, so "a/b" and "c\d" give the two levels
    // a_b/c_d. The last two rows name no folder of their own and fall back to the data root.
    struct Case {
        const wchar_t* distributor;
        const wchar_t* game;
        std::string expected;  // relative to the data home; empty: the data root
    } cases[] = {
        {L"Tovo", L"KXN2", "Tovo/KXN2"},
        {L"../..", L"KXN2", ".._../KXN2"},
        {L"a/b", L"c\\d", "a_b/c_d"},
        {L"T", L"KXN2", ""},
        {nullptr, L"KXN2", ""},
    };
    // The cases run in order on one object, so the fallback rows also show that an earlier user
    // folder does not linger.
    for (const Case& c : cases) {
        app->SetUserFolder(c.distributor, c.game);
        const std::wstring root = app->GetFileSystemWin32().UserRoot();
        if (c.expected.empty()) {
            EXPECT_TRUE(same(root, data.path())) << ts::ToNarrow(root);
            continue;
        }
        const std::string want = home.path() + "/data/" + c.expected;
        EXPECT_TRUE(same(root, want)) << ts::ToNarrow(root);
        struct stat st {};
        ASSERT_EQ(::stat(want.c_str(), &st), 0) << want;
        // SetUserFolder has created the folder by now, open to its owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(ApplicationUrl, OnlyWebAddressesAreOpened)
{
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    // The last two have an accepted scheme but are refused all the same: one has no host, the
    // other a blank inside.
    for (const wchar_t* url : {L"file:///etc/passwd", L"  /bin/sh", L"javascript:alert(1)", L"calc.exe",
                               L"http://", L"https://example.com/a b"}) {
        // A fresh watch for each address keeps the count at one per refusal.
        testfiles::LogWatch log;
        app->OpenUrl(url);
        EXPECT_EQ(log.Count("not an http or https address"), 1) << ts::ToNarrow(url);
    }
    testfiles::LogWatch log;
    // An empty or null address is ignored without any log line, unlike a refused one.
    app->OpenUrl(L"");
    app->OpenUrl(nullptr);
    EXPECT_EQ(log.Count("OpenUrl"), 0);
}

// Captures what this process writes to standard error meanwhile.
class StderrCapture {
public:
    // Redirects descriptor 2 itself rather than the stream, so output of child processes is caught
    // too. The flush comes first so that earlier text does not land in the file.
    explicit StderrCapture(const std::string& file) : file_(file)
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Flushes into the file before descriptor 2 is put back, then returns what was written. Call
    // it once for each capture: it is the step that restores standard error, and it closes the
    // saved descriptor.
    std::string Finish()
    {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        return testfiles::ReadBytes(file_);
    }

private:
    std::string file_;
    // Duplicate of the original standard error, held from the constructor until Finish.
    int saved_ = -1;
};

// Steps on by one character after each hit, so overlapping hits count: "aa" occurs twice in "aaa".
int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ApplicationUrl, ALinkWithoutAnOpenerIsToldOnceAndLoggedEachTime)
{
    AppTestHome home;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    const char* oldPath = std::getenv("PATH");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (home.path() + "/run").c_str(), 1);  // no xdg-open anywhere
    testfiles::LogWatch log;
    StderrCapture err(home.path() + "/stderr.txt");
    // The blanks around the first address are trimmed, so both calls concern the same link.
    app->OpenUrl(L" https://example.org/more ");
    app->OpenUrl(L"https://example.org/more");
    const std::string said = err.Finish();
    ::setenv("PATH", savedPath.c_str(), 1);
    // Both clicks are logged, but only one of the log lines says that the player is told.
    EXPECT_EQ(log.Count("the link https://example.org/more could not be opened (no program to open web pages"), 2);
    EXPECT_EQ(log.Count("; the player is told"), 1);
    // No display here: the box's text goes to standard error, once.
    EXPECT_EQ(Occurrences(said, "This link cannot be opened here"), 1) << said;
    EXPECT_EQ(Occurrences(said, "The address is https://example.org/more"), 1) << said;
}

// xdg-open starts but finds no browser (it ends with status 3): the click
// does not wait for it, and the loop's next look tells of the link.
TEST(ApplicationUrl, ALinkNoBrowserTookIsReportedAfterTheOpenerEnds)
{
    AppTestHome home;
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    const std::string bin = home.path() + "/bin";
    std::filesystem::create_directories(bin);
    {
        // The inner block closes the stream, so the whole script is on disk before it is run.
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n";
    }
    ::chmod((bin + "/xdg-open").c_str(), 0700);
    const char* oldPath = std::getenv("PATH");
    // The script's folder goes in front of the old PATH, so it is found before any installed
    // xdg-open.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    testfiles::LogWatch log;
    StderrCapture err(home.path() + "/stderr.txt");
    app->OpenUrl(L"https://example.org/nobrowser");
    const char* line = "the link https://example.org/nobrowser could not be opened (the opener ended in failure";
    // Looks up to 300 times, 10 ms apart, so the opener gets about three seconds to end. The loop
    // stops as soon as the line is logged.
    for (int i = 0; i < 300 && log.Count(line) == 0; ++i) {
        app->ReportFailedLinks();
        if (log.Count(line) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    app->ReportFailedLinks();  // nothing further: the failure is told once
    // The text is not needed here; the call puts standard error back.
    err.Finish();
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(log.Count("not an http or https address"), 0);
}

// The singleton keeps its display once a test has opened it, so this holds
// in any order: the virtual cursor stays inside the display's mode, which is
// 0 x 0 (the origin only) before any display exists.
TEST(ApplicationCursor, VirtualCursorStaysInsideTheModeEvenWithoutADisplay)
{
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    ts::Display* display = app->GetDisplay();
    const ts::Point corner(display->GetModeWidth(), display->GetModeHeight());
    // Lies beyond the far corner whatever the current mode is, so the result must be the corner
    // itself.
    app->SetVirtualCursor(corner + ts::Point(50, 60));
    EXPECT_EQ(app->GetVirtualCursor(), corner);
    app->SetVirtualCursor(ts::Point(-50, -60));
    EXPECT_EQ(app->GetVirtualCursor(), ts::Point(0, 0));
    // Moving the virtual cursor does not switch it on.
    EXPECT_FALSE(app->IsVirtualCursorActive());
}

// Opens the real display (GL through the offscreen driver).
TEST(ApplicationCursor, VirtualCursorClampsToTheScreenInclusive)
{
    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    ASSERT_NO_THROW(app->InitDisplay(800, 600, false, true));
    ASSERT_NE(app->GetWindowHandle(), nullptr);
    const struct {
        // Each axis is clamped on its own: {400, 9000} keeps its x and becomes {400, 600}.
        ts::Point in, out;
    } cases[] = {
        {{-5, -1}, {0, 0}},   {{0, 0}, {0, 0}},       {{800, 600}, {800, 600}},
        {{801, 601}, {800, 600}}, {{400, 9000}, {400, 600}}, {{-100, 300}, {0, 300}},
    };
    for (const auto& c : cases) {
        app->SetVirtualCursor(c.in);
        EXPECT_EQ(app->GetVirtualCursor(), c.out) << c.in.x << "," << c.in.y;
    }

    // Confining switches the virtual cursor on; a second switch is ignored.
    EXPECT_FALSE(app->IsVirtualCursorActive());
    app->SetMouseConfined(true);
    EXPECT_TRUE(app->IsVirtualCursorActive());
    app->SetMouseConfined(false);
    EXPECT_FALSE(app->IsVirtualCursorActive());

    app->SetTitle(L"Kestrel");
    wchar_t title[32] = {};
    GetWindowTextW(app->GetWindowHandle(), title, 32);
    EXPECT_STREQ(title, L"Kestrel");
}

}  // namespace
