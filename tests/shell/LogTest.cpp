// The log history, the debug stream's line building and the shell's lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "shell/DebugStream.h"
#include "shell/Log.h"
#include "shell/Mutex.h"

namespace {

// An empty history has no last element to take, so it reads as an empty string instead.
std::wstring LastLine() {
    const auto history = ts::GetLogHistory();
    return history.empty() ? std::wstring() : history.back();
}

TEST(Log, HistoryKeepsTheLastHundredLines) {
    for (int i = 1; i <= 101; ++i) ts::WriteLog(L"line " + std::to_wstring(i));
    auto history = ts::GetLogHistory();
    ASSERT_EQ(history.size(), ts::kLogHistoryLines);
    EXPECT_EQ(history.front(), L"line 2");
    EXPECT_EQ(history.back(), L"line 101");
    // Another 149 lines replace the whole history. The last hundred of 250 run from 151 to 250.
    for (int i = 102; i <= 250; ++i) ts::WriteLog(L"line " + std::to_wstring(i));
    history = ts::GetLogHistory();
    ASSERT_EQ(history.size(), ts::kLogHistoryLines);
    EXPECT_EQ(history.front(), L"line 151");
    EXPECT_EQ(history.back(), L"line 250");
}

TEST(Log, LinesAreWrittenUnchanged) {
    ts::WriteLog(L"no newline, no prefix \u00e9");
    EXPECT_EQ(LastLine(), L"no newline, no prefix \u00e9");
}

TEST(Log, OnlyTheValueOneAsksForEveryLineOnTheTerminal) {
    // The match is exact: "1 " with a trailing space does not count, as it would if the text were
    // read as a number. The null pointer stands for a variable that is not set.
    struct Case {
        const char* value;
        bool wanted;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"1 ", false}, {"1", true}};
    for (const Case& c : cases) EXPECT_EQ(ts::LogTerminalWanted(c.value), c.wanted) << (c.value ? c.value : "unset");
}

// A player's terminal (KX_LOG_TERMINAL unset, as the tests run): plain lines
// stay in the history only; a warning told to the player reaches the
// terminal once, as its box's line where no box can be shown (as here).
TEST(Log, APlayersTerminalGetsTheWarningsButNotThePlainLines) {
    // With the variable set to 1 the plain line below would reach the terminal, so the test stops
    // here instead of failing on a setting of the machine.
    ASSERT_EQ(std::getenv("KX_LOG_TERMINAL"), nullptr);
    ::testing::internal::CaptureStderr();
    ts::WriteLog(L"Music: AU_GARDENS\n");
    const std::string plain = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(plain, "");
    EXPECT_EQ(LastLine(), L"Music: AU_GARDENS\n");

    ::testing::internal::CaptureStderr();
    // The two outputs differ: the terminal line is the title, a colon and the text, while the
    // history keeps the text alone. Both end in a newline.
    ts::NoticeBox(L"Not saved", L"The game could not be saved.", false);
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warning, "Not saved: The game could not be saved.\n");
    EXPECT_EQ(LastLine(), L"The game could not be saved.\n");
}

TEST(DebugStream, LineEndsWhenTheStreamGoes) {
    // The marker is a known last line. A stream that goes without having received anything must
    // leave it there, not add an empty line.
    ts::WriteLog(L"marker");
    { ts::DebugStream untouched; }
    EXPECT_EQ(LastLine(), L"marker");
    { ts::DebugStream() << L"abc"; }
    EXPECT_EQ(LastLine(), L"abc\n");
}

TEST(DebugStream, Inserters) {
    // GetText is called while the temporary stream still lives, so the expected texts lack the
    // newline that is added when a stream goes. 4000000000 is above the largest int and would
    // print as a negative number if it passed through one. The two bytes c3 a9 are UTF-8 for a
    // single character, so narrow text is decoded, not widened byte by byte.
    struct Case { std::wstring text, expect; } cases[] = {
        {(ts::DebugStream() << ts::Rect(1, 2, 3, 4)).GetText(), L"1,2,3,4"},
        {(ts::DebugStream() << ts::Point(-5, 6)).GetText(), L"-5,6"},
        {(ts::DebugStream() << reinterpret_cast<const void*>(uintptr_t(255))).GetText(), L"0x000000ff"},
        {(ts::DebugStream() << 4000000000u).GetText(), L"4000000000"},
        {(ts::DebugStream() << -17).GetText(), L"-17"},
        {(ts::DebugStream() << 2.5).GetText(), L"2.5"},
        {(ts::DebugStream() << 0.125f).GetText(), L"0.125"},
        {(ts::DebugStream() << "narrow " << std::string("caf\xc3\xa9")).GetText(), L"narrow caf\u00e9"},
        {(ts::DebugStream() << L"wide " << std::wstring(L"text")).GetText(), L"wide text"},
        {(ts::DebugStream() << size_t(1) << L" " << -3LL).GetText(), L"1 -3"},
        {(ts::DebugStream() << static_cast<const char*>(nullptr)).GetText(), L"(null)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expect);
}

TEST(DebugStream, FlushAndManipulatorWriteWithoutNewline) {
    ts::WriteLog(L"marker");
    {
        // The stream gets a block of its own because its end is part of the test: "tail" is
        // written only when the stream goes, and then with a newline.
        ts::DebugStream s;
        s << L"part one";
        s.Flush();
        EXPECT_EQ(LastLine(), L"part one");
        s.Flush();  // empty: nothing more
        EXPECT_EQ(LastLine(), L"part one");
        // The manipulator writes what has been gathered and empties the stream, so "tail" starts a
        // new line and is not yet in the history at the next check.
        s << L"part two" << std::endl << L"tail";
        EXPECT_EQ(LastLine(), L"part two");
    }
    EXPECT_EQ(LastLine(), L"tail\n");
}

TEST(Mutex, WithoutCreateNothingBlocks) {
    ts::Mutex m;
    EXPECT_FALSE(m.IsCreated());
    m.Unlock();  // no lock taken: nothing
    m.Lock();
    EXPECT_FALSE(m.IsLocked());
    std::atomic<bool> done{false};
    // If the first Lock had really taken something, this thread would wait for it and the join
    // below would never return.
    std::thread other([&] {
        m.Lock();
        done = true;
    });
    other.join();
    EXPECT_TRUE(done);
}

// Holding one shell lock keeps other threads out of every other shell lock
// and out of the log; the holder itself may still take them.
TEST(Mutex, AllShellLocksExcludeOneAnother) {
    // Two separate objects, yet they exclude each other: a thread that holds either one holds them
    // all.
    ts::Mutex first, second;
    first.Create();
    second.Create();
    first.Lock();
    second.Lock();                    // same thread: recursive
    ts::WriteLog(L"holder can log");  // and so can it log
    // This undoes only the second of the two nested locks. The thread still holds the first, which
    // keeps the others waiting until it is unlocked too.
    second.Unlock();

    std::atomic<bool> gotLock{false}, logged{false};
    std::thread locker([&] {
        second.Lock();
        gotLock = true;
        second.Unlock();
    });
    std::thread logger([&] {
        ts::WriteLog(L"waiting writer");
        logged = true;
    });
    // The pause gives both threads time to reach their locks. A slow machine cannot make the
    // checks fail, since a thread that has not started leaves its flag false as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(gotLock);
    EXPECT_FALSE(logged);
    first.Unlock();
    locker.join();
    logger.join();
    EXPECT_TRUE(gotLock);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(first.IsLocked());
}

TEST(Mutex, UnlockFromAThreadThatDoesNotHoldItDoesNothing) {
    ts::Mutex m;
    m.Create();
    m.Lock();
    // The thread is joined before the check, so its Unlock has certainly run. The lock must still
    // belong to the main thread, which the waiter below proves by having to wait.
    std::thread stranger([&] { m.Unlock(); });
    stranger.join();
    EXPECT_TRUE(m.IsLocked());
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        m.Lock();
        got = true;
        m.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(got);
    m.Unlock();
    waiter.join();
    EXPECT_TRUE(got);
}

TEST(Mutex, CloseAndDestroyGiveBackWhatTheThreadHolds) {
    std::atomic<bool> got{false};
    {
        ts::Mutex m;
        m.Create();
        m.Lock();
        m.Lock();
        // Two locks are open here, and one Close must give back both, not just the innermost.
        m.Close();
        EXPECT_FALSE(m.IsCreated());
        EXPECT_FALSE(m.IsLocked());
        m.Create();
        m.Lock();
    }  // destroyed while locked
    // A different mutex on another thread is enough to find a leftover hold, because the shell's
    // locks exclude one another. If Close or the destructor had kept one, the join would hang.
    std::thread other([&] {
        ts::Mutex n;
        n.Create();
        n.Lock();
        got = true;
        n.Unlock();
    });
    other.join();
    EXPECT_TRUE(got);
}

}  // namespace
