// The end signals ask the game to save and quit while its loop runs, also
// in a loop that runs again after they were released for a box.  Each case
// runs in a child process: a signal that is not taken ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/win32/Win32Ending.h"

namespace {

// What the child's end says: its exit code, or -signal when a signal ended it.
int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1000;
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

struct SignalCase {
    const char* name;
    int signal;
    bool releasedBefore;  // released once (a box) before the loop installs them again
};

class EndSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndSignals, ASignalWhileTheLoopRunsIsAnEndRequest) {
    const SignalCase c = GetParam();
    const int end = RunInChild([&] {
        win32::InstallEndHandlers();
        if (c.releasedBefore) {
            win32::ReleaseEndSignals();
            win32::InstallEndHandlers();
        }
        ::raise(c.signal);
        return win32::TakeEndRequest() ? 0 : 1;
    });
    EXPECT_EQ(end, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndSignals,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM, false}, SignalCase{"SIGHUP", SIGHUP, false},
                                           SignalCase{"SIGTERM_after_a_box", SIGTERM, true},
                                           SignalCase{"SIGHUP_after_a_box", SIGHUP, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndSignalsReleased, ASignalWhileABoxWaitsEndsTheProgram) {
    const int end = RunInChild([] {
        win32::InstallEndHandlers();
        win32::ReleaseEndSignals();
        ::raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(end, -SIGTERM);
}

}  // namespace
