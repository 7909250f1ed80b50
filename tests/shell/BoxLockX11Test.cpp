// A program that dies while its message box is up leaves no single-instance
// lock behind, on a real X server, where SDL shows the box from a forked
// child that holds copies of the program's descriptors.  A run of this test
// executable takes the lock and shows a box; it is killed while the box is
// up, and the lock must come free again at once (the box's process goes
// with the program).
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32.h"
#include "shell/SingleInstance.h"
#include "tests/shell/VirtualXServer.h"

namespace {

constexpr const char* kBoxChildVariable = "KX_BOX_LOCK_CHILD";
constexpr const char* kBoxLockName = "BoxLockX11Test";
// The child's box is waited for, and the lock after the kill, this long at
// most (real time: the box is another process).
constexpr auto kBoxWaitLimit = std::chrono::seconds(20);
constexpr auto kBoxPollStep = std::chrono::milliseconds(20);

// The processes whose parent is `parent`.
std::vector<pid_t> BoxChildrenOf(pid_t parent) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = ::readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold blanks, so read after ")".
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

// The child: holds the lock under a box that nobody answers.
TEST(BoxLockX11Child, HoldsTheLockUnderABox) {
    if (!std::getenv(kBoxChildVariable)) GTEST_SKIP() << "run by BoxLockX11 on its own X server";
    ts::SingleInstance lock;
    ASSERT_TRUE(lock.Acquire(kBoxLockName));
    MessageBoxW(nullptr, L"the program is killed under this box", L"error", MB_OK | MB_ICONERROR);
}

TEST(BoxLockX11, AProgramKilledUnderItsBoxLeavesNoLock) {
    if (std::getenv(kBoxChildVariable)) GTEST_SKIP() << "the child run";
    if (!kxtest::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    kxtest::VirtualXServer server;
    ASSERT_TRUE(server.Started()) << "the virtual X server did not start";
    const pid_t program = server.StartSelf("BoxLockX11Child.*", kBoxChildVariable, "1");
    ASSERT_GT(program, 0);
    // The box is up once the program has a child of its own (SDL's box).
    std::vector<pid_t> box;
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    while (box.empty() && !ended && std::chrono::steady_clock::now() - start < kBoxWaitLimit) {
        std::this_thread::sleep_for(kBoxPollStep);
        box = BoxChildrenOf(program);
        ended = box.empty() && ::waitpid(program, nullptr, WNOHANG) == program;
    }
    // SDL's own box needs the X server's core fonts (Debian's xfonts-base);
    // without them the program prints its message and goes on.
    if (ended) GTEST_SKIP() << "no box could be shown on this X server (are its core fonts installed?)";
    ASSERT_FALSE(box.empty()) << "no box process came up";
    ts::SingleInstance probe;
    EXPECT_FALSE(probe.Acquire(kBoxLockName)) << "the program holds the lock";

    ASSERT_EQ(::kill(program, SIGKILL), 0);
    ::waitpid(program, nullptr, 0);
    bool freed = false;
    const auto killed = std::chrono::steady_clock::now();
    while (!freed && std::chrono::steady_clock::now() - killed < kBoxWaitLimit) {
        freed = probe.Acquire(kBoxLockName);
        if (!freed) std::this_thread::sleep_for(kBoxPollStep);
    }
    EXPECT_TRUE(freed) << "the box's process kept the lock after the program died";
    for (pid_t p : box) ::kill(p, SIGKILL);  // a box left behind by a fault
}

}  // namespace
