// The single-instance check: an exclusive flock on "<name>.lock" in
// $XDG_RUNTIME_DIR (the user data folder when that is not set).  The lock
// lasts as long as the object (the application keeps it until the process
// ends); a second holder, in this process or another, is refused.  Released,
// the lock file is removed.
#pragma once

#include <string>

namespace ts {

class SingleInstance {
public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // True when this object now holds the lock of `name`; false when any
    // holder (this object included) has it already.
    bool Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

    // The lock file of a name; characters other than letters, digits, '.',
    // '-' and '_' become '_'.
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace ts
