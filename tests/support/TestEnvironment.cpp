// Linked into every test executable: before any test runs, the headless SDL
// drivers are chosen (unless the caller chose others) and the user folders
// point inside the build tree, so that no test opens a real window or sound
// device or writes into the real home folder.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

const bool kTestEnvironmentSet = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string home = KX_TEST_HOME;
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/data").c_str(), 0700);
    ::mkdir((home + "/run").c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    return true;
}();

}  // namespace
