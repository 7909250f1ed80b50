// The end signals while the program waits on its "cannot start" box: the
// loop no longer runs to take them, so they end the program by default.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/win32/Win32Ending.h"
#include "shell/ApplicationWin32.h"
#include "shell/Exception.h"
#include "tests/shell/ApplicationTestGame.h"

namespace {

void IgnoreEnd(int) {}

bool HandledByDefault(int signal)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler == SIG_DFL;
}

TEST(EndSignals, ACannotStartBoxLeavesThemToEndTheProgram)
{
    AppTrace trace;
    auto* game = new AppTestGame(trace);
    game->onInitialize = [] {
        // The loop's handlers (or SDL's) would hold the signal for a loop
        // that never runs again.
        for (int signal : {SIGTERM, SIGHUP}) std::signal(signal, &IgnoreEnd);
        throw ts::Exception("cannot start", ts::kExceptionError, ts::kBoxByKind);
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");
    EXPECT_TRUE(HandledByDefault(SIGTERM));
    EXPECT_TRUE(HandledByDefault(SIGHUP));
}

}  // namespace
