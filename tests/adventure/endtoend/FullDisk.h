// A full disk for the end-to-end runs: no file of the process can grow
// while one lives, so every write fails as on a full disk (EFBIG, the
// signal it would raise ignored).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace e2etest {

class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = before_;
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace e2etest
