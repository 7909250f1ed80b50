// The shipped program, run as a player runs it: a start that cannot go on
// (its data file damaged or missing, no display to open) tells the player
// once and ends with a failure status, so that a launcher or a script sees
// that the game did not run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

#if defined(KX_HAS_SAMPLE_SET) && defined(KX_PROGRAM)

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string standardError;
};

// Runs the program in `folder` (the game folder it reads) with `extraEnv`
// over a player's environment: a user folder of its own, no sound device.
Outcome RunProgram(const std::string& folder, const std::string& home, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        for (const char* name : {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=",
                                 "KX_LOG_TERMINAL="})
            if (entry.rfind(name, 0) == 0) goto skip;
        env.push_back(entry);
    skip:;
    }
    fs::create_directories(home + "/run");
    fs::permissions(home + "/run", fs::perms::owner_all);
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    env.push_back("SDL_AUDIODRIVER=dummy");
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string errFile = home + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string program = KX_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    // A start that fails ends at once; one that runs on is ended here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    std::ifstream in(errFile, std::ios::binary);
    outcome.standardError.assign(std::istreambuf_iterator<char>(in), {});
    return outcome;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ProgramExitStatusEndToEndTest, AStartThatCannotGoOnIsToldOnceAndEndsWithAFailure) {
    const std::string game = KX_GAME_DIR;
    std::ifstream whole(game + "/data.zip", std::ios::binary);
    const std::string data(std::istreambuf_iterator<char>(whole), {});
    ASSERT_GT(data.size(), 1000u);
    const struct {
        const char* what;
        std::string dataZip;  // "" leaves it out
        const char* videoDriver;
        const char* told;
    } cases[] = {
        {"data file cut to half", data.substr(0, data.size() / 2), "SDL_VIDEODRIVER=offscreen",
         "its data file (data.zip, in the game's folder) is damaged or missing"},
        {"no data file", "", "SDL_VIDEODRIVER=offscreen",
         "its data file (data.zip, in the game's folder) is damaged or missing"},
        {"no display", data, "SDL_VIDEODRIVER=no-such-display", nullptr},
    };
    for (const auto& c : cases) {
        kxtest::TempDir dir;
        // The game folder as installed, the data file as the case has it.
        const std::string folder = dir / "game";
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.path().filename() != "data.zip")
                fs::create_symlink(entry.path(), folder + "/" + entry.path().filename().string());
        if (!c.dataZip.empty()) std::ofstream(folder + "/data.zip", std::ios::binary) << c.dataZip;

        const Outcome run = RunProgram(folder, dir / "home", {c.videoDriver});
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.standardError;
        EXPECT_FALSE(run.standardError.empty()) << c.what << ": the player is told why";
        if (c.told) EXPECT_EQ(Occurrences(run.standardError, c.told), 1u) << c.what << "\n" << run.standardError;
    }
}

}  // namespace

#endif
