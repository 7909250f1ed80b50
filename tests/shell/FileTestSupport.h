// Small helpers for the file tests: a private temporary folder, whole-file
// reads and writes, archives made with the system's zip tool, and a look at
// the log history.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/Log.h"
#include "tests/support/TempDir.h"
#include "shell/TextUtils.h"

extern char** environ;

namespace testfiles {

namespace fs = std::filesystem;

using kxtest::TempDir;

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    kxtest::WriteFileBytes(path, bytes);
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string AsString(const std::vector<std::uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Runs the system's zip tool in folder: zip [-P password] -X -r archive files...
// Returns its exit status.
inline int RunZip(const std::string& folder, const std::string& archive,
                  const std::vector<std::string>& files, const std::string& password,
                  bool store = false)
{
    std::vector<std::string> args = {"zip", "-q", "-X"};
    if (store)
        args.push_back("-0");
    if (!password.empty()) {
        args.push_back("-P");
        args.push_back(password);
    }
    args.push_back(archive);
    for (const auto& f : files)
        args.push_back(f);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "zip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Log lines written since construction that contain the text.  A marker
// line written at construction shows where the watch began.
class LogWatch {
public:
    LogWatch() : marker_(L"--- log watch " + std::to_wstring(++Counter()) + L" ---\n")
    {
        ts::WriteLog(marker_);
    }
    int Count(const std::string& text) const
    {
        const std::wstring wanted = ts::ToWide(text);
        const auto lines = ts::GetLogHistory();
        int n = 0;
        for (auto it = lines.rbegin(); it != lines.rend() && *it != marker_; ++it)
            n += it->find(wanted) != std::wstring::npos;
        return n;
    }

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::wstring marker_;
};

// Limits the size of files this process writes (writes past it fail with
// EFBIG) for the lifetime of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    void (*oldHandler_)(int);
};

inline unsigned Mode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xffffffffu;
}

} // namespace testfiles
