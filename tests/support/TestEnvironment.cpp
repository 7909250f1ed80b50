// Linked into every test executable: before any test runs, the headless SDL
// drivers (and on two cores a software renderer without worker threads) are
// chosen (unless the caller chose others) and the user folders
// point inside the build tree, so that no test opens a real window or sound
// device or writes into the real home folder.
//
// Each test process gets a data folder of its own (removed when it ends):
// CTest runs the suites of one executable side by side, and the settings
// copies, saves and logs one suite leaves in the shared per-program write
// folder would otherwise be read by another.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sched.h>
#include <sys/stat.h>

namespace {

std::string& OwnDataFolder() {
    static std::string folder;
    return folder;
}

const bool kTestEnvironmentSet = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // On two cores or fewer (CI's machines) Mesa's software renderer draws
    // on the calling thread: CTest keeps a test process on each core, and
    // the renderer's worker threads only took turns with them (on one core
    // a playthrough took 329 s with them and 230 s without).  With more
    // cores they speed up the long runs that end the stage alone.
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) <= 2)
        ::setenv("LP_NUM_THREADS", "0", 0);
    const std::string home = KX_TEST_HOME;
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/data").c_str(), 0700);
    ::mkdir((home + "/run").c_str(), 0700);
    std::string data = home + "/data/process-XXXXXX";
    if (::mkdtemp(data.data())) {
        OwnDataFolder() = data;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(OwnDataFolder(), ignored);
        });
    } else {
        data = home + "/data";
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    return true;
}();

}  // namespace
