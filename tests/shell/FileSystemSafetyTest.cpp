// The file system's safety steps, each met by the failure it guards against:
// a folder name that leaves the user root, a disk that fails the sync of a
// finished file, and a link that leads the start-up sweep out of the root.
#include "shell/FileSystemWin32.h"

#include "shell/UserFolder.h"
#include "tests/shell/FileSystemTestSupport.h"

#include <atomic>
#include <cerrno>

using namespace testfiles;

// The test executable is linked with --wrap=fsync, so every fsync of the
// shell's code comes here first.
extern "C" int __real_fsync(int fd);

namespace {
std::atomic<bool> gFailFsync{false};
std::atomic<int> gFailedFsyncs{0};
} // namespace

extern "C" int __wrap_fsync(int fd)
{
    if (gFailFsync.load()) {
        ++gFailedFsyncs;
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

namespace {

// Makes every fsync fail for the lifetime of the object.
class FailingFsync {
public:
    FailingFsync() { gFailFsync = true; }
    ~FailingFsync() { gFailFsync = false; }
};

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSystemSafetyTest : public FileSystemFixture {
protected:
    FileSystemSafetyTest() : FileSystemFixture("root/user") {}
};

TEST_F(FileSystemSafetyTest, CreateDirLeavingTheUserRootIsRefused)
{
    for (const wchar_t* path : {L"../escaped", L"..\\escaped", L"..", L"sub/../../escaped"}) {
        LogWatch log;
        EXPECT_FALSE(fs.CreateDir(path, 0)) << ts::ToNarrow(path);
        EXPECT_EQ(log.Count("was not created: it lies outside the user folder"), 1) << ts::ToNarrow(path);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "root/escaped"));
    EXPECT_EQ(Names(dir / "root"), std::vector<std::string>{"user"});
    EXPECT_TRUE(fs.CreateDir(L"inside", 0)) << "a plain name still works";
}

TEST_F(FileSystemSafetyTest, FailingSyncOnCloseKeepsThePreviousFile)
{
    WriteBytes(user + "/save.xml", "the previous save, whole");
    FileRef file;
    ASSERT_TRUE(fs.OpenForWrite(file, L"save.xml", 0, false));
    ASSERT_TRUE(file.Write("new", 3));
    gFailedFsyncs = 0;
    LogWatch log;
    {
        FailingFsync failing;
        EXPECT_FALSE(file.Close());
    }
    EXPECT_GE(gFailedFsyncs.load(), 1) << "the sync of the file was tried";
    EXPECT_EQ(log.Count("can't write file"), 1);
    EXPECT_EQ(ReadBytes(user + "/save.xml"), "the previous save, whole");
    EXPECT_EQ(Names(user), std::vector<std::string>{"save.xml"}) << "no temporary file stays";

    // With the disk well again the same write goes through.
    ASSERT_TRUE(fs.OpenForWrite(file, L"save.xml", 0, false));
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(user + "/save.xml"), "new");
}

TEST_F(FileSystemSafetyTest, LeftoverSweepDoesNotFollowLinks)
{
    const std::string leftover = ".a.xml.1-2" + std::string(ts::UserFolder::kTempSuffix);
    const std::string outside = dir / "outside";
    WriteBytes(outside + "/" + leftover, "not ours");
    WriteBytes(outside + "/real.xml", "not ours either");
    WriteBytes(user + "/Saved Games/" + leftover, "half");
    std::filesystem::create_directory_symlink(outside, user + "/Saved Games/linked");
    std::filesystem::create_symlink(outside + "/real.xml",
                                    user + "/.b.xml.3-4" + ts::UserFolder::kTempSuffix);

    ts::FileSystemWin32 next;
    next.SetUserRoot(ts::ToWide(user).c_str());
    EXPECT_FALSE(std::filesystem::exists(user + "/Saved Games/" + leftover))
        << "the sweep ran in the user root";
    EXPECT_EQ(ReadBytes(outside + "/" + leftover), "not ours");
    EXPECT_EQ(ReadBytes(outside + "/real.xml"), "not ours either");
}

} // namespace
