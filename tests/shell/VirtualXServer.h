// A virtual X server (Xvfb, installed with the build's packages) for the
// checks that need a real window system, and a run of this test executable
// in a process of its own on it with SDL's x11 driver: the offscreen driver
// that the other tests use keeps no frames and shows no boxes, and SDL's
// video driver is chosen once a process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kxtest {

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string all = path ? path : "";
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(':', start), all.size());
        const std::string folder = all.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

class VirtualXServer {
public:
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;
    // Starts Xvfb on a free display of 1024 x 768; Started() tells.
    VirtualXServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // Xvfb writes the display number it took to the descriptor given.
        // It is not reset when its last client leaves: a check that connects
        // after another has closed would otherwise find it going down.
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                         "1024x768x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) pid_ = -1;
        char c = 0;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
        ::close(fds[0]);
    }
    ~VirtualXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0 && !number_.empty(); }

    // Starts this executable with the filter on this server, `variable`
    // set to `value`; the child's pid, or -1.
    pid_t StartSelf(const std::string& filter, const std::string& variable, const std::string& value) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
            env.push_back(entry);
        }
        env.push_back("DISPLAY=:" + number_);
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        env.push_back(variable + "=" + value);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filterArg = "--gtest_filter=" + filter;
        char* argv[] = {self.data(), filterArg.data(), nullptr};
        pid_t child = -1;
        if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
        return child;
    }

    // Runs StartSelf's child to its end; true when it passed.
    bool RunSelf(const std::string& filter, const std::string& variable, const std::string& value) const {
        const pid_t child = StartSelf(filter, variable, value);
        if (child < 0) return false;
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    std::string number_;
};

}  // namespace kxtest
