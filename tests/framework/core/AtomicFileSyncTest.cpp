// A disk that fails to sync a finished file: the settings file's flush and
// a written file's Close answer false and the previous file stays whole.
// The test executable is linked with --wrap=fsync (tests/framework/CMakeLists.txt),
// so every fsync of the engine's code comes here first.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include "framework/core/AtomicFile.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "framework/core/OutputFile.h"
#include "tests/framework/support/TestSupport.h"

extern "C" int __real_fsync(int fd);

namespace {
std::atomic<bool> gFailFsync{false};
std::atomic<int> gFailedFsyncs{0};
}  // namespace

extern "C" int __wrap_fsync(int fd) {
  if (gFailFsync.load()) {
    ++gFailedFsyncs;
    errno = EIO;
    return -1;
  }
  return __real_fsync(fd);
}

namespace {

namespace fs = std::filesystem;

// Makes every fsync fail for the lifetime of the object.
class FailingFsync {
 public:
  FailingFsync() {
    gFailedFsyncs = 0;
    gFailFsync = true;
  }
  ~FailingFsync() { gFailFsync = false; }
};

bool HasTemporaryFile(const std::string& folder) {
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(AtomicFile::kTempMarker) != std::string::npos) return true;
  return false;
}

TEST(AtomicFileSync, AFailedSyncKeepsThePreviousFile) {
  testsupport::UseTestVendor();
  const std::string folder = NativePath::Narrow(File::GetAppDataFolder());
  fs::remove_all(folder);
  fs::create_directories(folder);
  ConfigFile::TurnEncryption(false);
  ConfigFile::_disableCfgBackupGeneration = true;
  struct Case {
    const char* name;
    std::string file;
    bool (*write)();
  } cases[] = {
      {"settings file flush", "s.cfg",
       [] {
         ConfigFile cfg(L"s.cfg");
         cfg.Write(L"a", L"k", 2);
         const bool ok = cfg.Flush();
         EXPECT_TRUE(cfg.IsChanged()) << "the change is kept for a later flush";
         cfg.AllowFlushes(false);  // nothing more is written when it goes
         return ok;
       }},
      {"written file's Close", "o.txt",
       [] {
         OutputFile out(L"o.txt");
         if (!out.OpenW()) return true;
         out.WriteLine(std::string("new"), true);
         return out.Close();
       }},
  };
  for (const Case& c : cases) {
    testsupport::WriteAll(folder + c.file, "[a]\nk=1\n");
    bool ok;
    {
      FailingFsync failing;
      ok = c.write();
    }
    EXPECT_FALSE(ok) << c.name;
    EXPECT_GT(gFailedFsyncs.load(), 0) << c.name;
    EXPECT_EQ(testsupport::ReadAll(folder + c.file), "[a]\nk=1\n") << c.name;
    EXPECT_FALSE(HasTemporaryFile(folder)) << c.name;
  }
  ConfigFile::TurnEncryption(true);
  fs::remove_all(folder);
}

}  // namespace
