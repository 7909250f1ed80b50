// The file system: lookup order (archive, scrambled copy, loose file),
// case-insensitive loose paths, the user root and its safe writes.
#include "shell/FileSystemWin32.h"

#include "shell/ShellSettings.h"
#include "shell/UserFolder.h"
#include "tests/shell/FileSystemTestSupport.h"

#include <atomic>
#include <cerrno>
#include <thread>

using namespace testfiles;

namespace {

// Starts from the fixture's state: both roots are set and no archive is mounted. A test that wants
// archive entries calls MountArchive itself, and the others rely on lookups seeing loose files
// alone.
class FileSystemTest : public FileSystemFixture {
protected:
    // data.zip in the game folder holding these files.
    void MountArchive(const std::vector<std::pair<std::string, std::string>>& files,
                      const char* password = "qopa")
    {
        // The sources go under dir/src, outside both roots, so a read through fs can find these
        // bytes in the archive only and not as loose files.
        std::vector<std::string> names;
        for (const auto& [name, content] : files) {
            WriteBytes(dir / ("src/" + name), content);
            names.push_back(name);
        }
        // RunZip works inside dir/src, so the entries keep names such as "xml/Scripts/Menu.XML"
        // without the temporary folder in front. A failed ASSERT leaves this helper but not the
        // calling test, so later failures there may only follow from this one.
        ASSERT_EQ(RunZip(dir / "src", data + "/data.zip", names, password), 0);
        ASSERT_TRUE(fs.MountArchive(password, L"data.zip"));
    }

};

TEST_F(FileSystemTest, ArchiveThenScrambledCopyThenLooseFile)
{
    // Both.txt exists in the archive and loose with different bytes, so the text that comes back
    // tells which source won. The twin pair does the same for the scrambled copy, which is found
    // under the asked name with an "e" added.
    MountArchive({{"Both.txt", "from archive"}});
    WriteBytes(data + "/Both.txt", "loose");
    WriteBytes(data + "/twin.txt", "plain twin");
    WriteBytes(data + "/twin.txte", Scrambled("scrambled twin"));
    WriteBytes(data + "/plain.txt", "only plain");
    WriteBytes(data + "/onlycopy.txte", Scrambled("copy only"));
    struct Case {
        const wchar_t* path;
        const char* expected;
    };
    for (const Case& c : {Case{L"both.txt", "from archive"}, Case{L"BOTH.TXT", "from archive"},
                          Case{L"twin.txt", "scrambled twin"}, Case{L"plain.txt", "only plain"},
                          Case{L"onlycopy.txt", "copy only"}, Case{L"absent.txt", "<missing>"}}) {
        EXPECT_EQ(ReadAll(c.path), c.expected) << ts::ToNarrow(c.path);
    }
}

// Entries are decrypted and inflated outside the archive's lock: readers on
// several threads at once each get their own entry's bytes, whole.
TEST_F(FileSystemTest, ReadersOnSeveralThreadsEachGetTheirOwnEntry)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 4; ++i) {
        std::string content;
        // Every entry grows past 150000 bytes, so that the reads have time to overlap. The file
        // number and the step of i + 3 make the four texts differ, so bytes taken from another
        // reader's entry show up as a mismatch.
        for (int n = 0; content.size() < 150000; ++n)
            content += "<entry file='" + std::to_string(i) + "' n='" + std::to_string(n * (i + 3)) + "'/>\n";
        files.push_back({"f" + std::to_string(i) + ".xml", content});
    }
    MountArchive(files);
    // The threads only count mismatches, and the one check comes after all of them are joined.
    // They hold files and fs by reference, so the joins must come before the test returns.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&, i] {
            for (int round = 0; round < 10; ++round) {
                ts::ByteVector out;
                const bool ok = fs.ReadAll(out, ts::ToWide(files[i].first));
                if (!ok || std::string(out.begin(), out.end()) != files[i].second)
                    ++wrong;
            }
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(FileSystemTest, BackslashesAndCaseFindLooseFilesAndArchiveEntries)
{
    MountArchive({{"xml/Scripts/Menu.XML", "<menu/>"}});
    WriteBytes(data + "/Fonts/Main Font.PNG", "png bytes");
    EXPECT_EQ(ReadAll(L"XML\\scripts\\menu.xml"), "<menu/>");
    EXPECT_EQ(ReadAll(L"fonts\\main font.png"), "png bytes");
    EXPECT_EQ(ReadAll(L"FONTS/MAIN FONT.png"), "png bytes");
    // Only case and the direction of slashes are evened out; a hyphen does not stand for the space
    // in "Main Font.PNG".
    EXPECT_EQ(ReadAll(L"fonts/main-font.png"), "<missing>");
}

TEST_F(FileSystemTest, DamagedEntryOrWrongPasswordFallsBackToLooseFile)
{
    MountArchive({{"cfg.txt", "archived"}}, "qopa");
    ts::FileSystemWin32 other;
    other.SetDataRoot(ts::ToWide(data));
    // Mounting succeeds even with the wrong password, which comes to light only when an entry is
    // read. The read must then go on to the loose file instead of failing, and log the reason
    // once.
    ASSERT_TRUE(other.MountArchive("wrong", L"data.zip"));
    WriteBytes(data + "/cfg.txt", "loose copy");
    ts::ByteVector out;
    LogWatch log;
    EXPECT_TRUE(other.ReadAll(out, L"cfg.txt"));
    EXPECT_EQ(AsString(out), "loose copy");
    EXPECT_EQ(log.Count("wrong password"), 1);
}

TEST_F(FileSystemTest, QuerySizeLogsArchiveMissAndFallsBack)
{
    MountArchive({{"in.txt", "12345"}});
    WriteBytes(data + "/loose.bin", std::string(777, 'x'));
    std::uint32_t size = 99;
    LogWatch log;
    EXPECT_TRUE(fs.QuerySize(L"IN.txt", size));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(log.Count("can't find file in zip"), 0);
    EXPECT_TRUE(fs.QuerySize(L"Loose.BIN", size));
    EXPECT_EQ(size, 777u);
    // The miss is logged with the name in lower case, although the caller asked for "Loose.BIN".
    // LogWatch compares case exactly, so this line pins the spelling too.
    EXPECT_EQ(log.Count("can't find file in zip: 'loose.bin'"), 1);
    EXPECT_FALSE(fs.QuerySize(L"nothing", size));
    // The size still holds 777 from the query before, so the 0 shows that a failed query
    // overwrites it.
    EXPECT_EQ(size, 0u);
}

TEST_F(FileSystemTest, WithoutArchiveEverythingIsLoose)
{
    // The mount fails before the LogWatch is made, so whatever it logs isn't counted. What must
    // stay silent about zips are the lookups that follow.
    EXPECT_FALSE(fs.MountArchive("qopa", L"data.zip"));
    WriteBytes(data + "/a.txt", "A");
    std::uint32_t size = 0;
    LogWatch log;
    EXPECT_EQ(ReadAll(L"a.txt"), "A");
    EXPECT_TRUE(fs.QuerySize(L"a.txt", size));
    EXPECT_EQ(log.Count("zip"), 0);
}

TEST_F(FileSystemTest, WritesAreUserOnlyAndReadBack)
{
    ASSERT_TRUE(fs.CreateDir(L"Saved Games", 0));
    // The folder and the file below are open to their owner alone: 0700 for the folder and 0600
    // for the file, with no bits for group or others.
    EXPECT_EQ(Mode(user + "/Saved Games"), 0700u);
    FileRef file;
    // The last argument allows a scrambled copy, but scrambling has not been switched on here, so
    // the file is written under its plain name.
    ASSERT_TRUE(fs.OpenForWrite(file, L"Saved Games\\a.xml", 0, true));
    EXPECT_FALSE(file.Write("x", 0)) << "a count of 0 writes nothing";
    EXPECT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Write("def", 3));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Mode(user + "/Saved Games/a.xml"), 0600u);
    ts::ByteVector out;
    EXPECT_TRUE(fs.ReadUserFile(out, L"saved games\\A.XML", true));
    EXPECT_EQ(AsString(out), "abcdef");
    EXPECT_FALSE(file.Write("abc", 3)) << "an empty holder writes nothing";
    {
        LogWatch log;
        EXPECT_FALSE(fs.CreateDir(L"Saved Games", 0)) << "an existing folder is not created again";
        EXPECT_EQ(log.Count("can't Create Dir: '" + user + "/Saved Games'"), 1);
    }
    {
        LogWatch log;
        WriteBytes(user + "/plain", "a file, not a folder");
        EXPECT_FALSE(fs.CreateDir(L"plain", 0));
        EXPECT_EQ(log.Count("can't Create Dir: '" + user + "/plain'"), 1);
    }
    // The user root is passed as 0. Asking for kDataRoot makes both creating calls fail, and the
    // check on x.txt shows that nothing was left behind.
    EXPECT_FALSE(fs.CreateDir(L"x", ts::kDataRoot)) << "nothing is created in the game folder";
    EXPECT_FALSE(fs.OpenForWrite(file, L"x.txt", ts::kDataRoot, false));
    EXPECT_FALSE(std::filesystem::exists(data + "/x.txt"));
}

TEST_F(FileSystemTest, ScramblingSwitchWritesAndRemovesTheScrambledCopy)
{
    fs.SetScrambling(true);
    FileRef file;
    ASSERT_TRUE(fs.OpenForWrite(file, L"s.txt", 0, true));
    ASSERT_TRUE(file.Write("secret-ish", 10));
    ASSERT_TRUE(file.Close());
    EXPECT_FALSE(std::filesystem::exists(user + "/s.txt"));
    // Only the name with the added "e" exists now. Reading with true finds and restores that copy,
    // while reading with false looks for the plain name alone and fails. RemoveFile takes the
    // plain name and deletes the copy, so the second call finds nothing.
    EXPECT_EQ(ReadBytes(user + "/s.txte"), Scrambled("secret-ish"));
    ts::ByteVector out;
    EXPECT_TRUE(fs.ReadUserFile(out, L"s.txt", true));
    EXPECT_EQ(AsString(out), "secret-ish");
    EXPECT_FALSE(fs.ReadUserFile(out, L"s.txt", false));
    EXPECT_TRUE(fs.RemoveFile(L"s.txt"));
    EXPECT_FALSE(std::filesystem::exists(user + "/s.txte"));
    EXPECT_FALSE(fs.RemoveFile(L"s.txt"));
}

TEST_F(FileSystemTest, FailedWriteKeepsThePreviousFile)
{
    WriteBytes(user + "/keep.xml", "old content");
    FileRef file;
    ASSERT_TRUE(fs.OpenForWrite(file, L"keep.xml", 0, false));
    {
        // The limit ends with this block, so the disk would take writes again by the time Close
        // runs. Close must still fail because of the earlier write; otherwise the cut-off text
        // would replace keep.xml.
        FileSizeLimit limit(8);
        EXPECT_FALSE(file.Write("much longer than eight bytes", 28));
    }
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(ReadBytes(user + "/keep.xml"), "old content");
    // A holder dropped after a failure leaves no temporary file either.
    ASSERT_TRUE(fs.OpenForWrite(file, L"keep.xml", 0, false));
    {
        FileSizeLimit limit(4);
        EXPECT_FALSE(file.Write("0123456789", 10));
    }
    file.Reset();
    EXPECT_EQ(ReadBytes(user + "/keep.xml"), "old content");
    // Listing the folder covers both attempts: neither the failed Close nor the Reset may leave a
    // temporary file beside keep.xml.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(user))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"keep.xml"});
}

TEST_F(FileSystemTest, OpenFailureIsReported)
{
    FileRef file;
    LogWatch log;
    // Opening for writing does not create a missing folder; the call fails, the holder stays
    // closed and the log gets one line.
    EXPECT_FALSE(fs.OpenForWrite(file, L"no such folder\\a.xml", 0, false));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(log.Count("can't open file for writing"), 1);
}

TEST_F(FileSystemTest, LeftoverTemporaryFilesAreRemovedAtStart)
{
    WriteBytes(user + "/Saved Games/.a.xml.1-2" + ts::UserFolder::kTempSuffix, "half");
    WriteBytes(user + "/.b.cfg.3-4" + ts::UserFolder::kTempSuffix, "half");
    WriteBytes(user + "/Saved Games/a.xml", "whole");
    // The fixture's fs had its user root set before these leftovers were written. The sweep runs
    // inside SetUserRoot, so a second file system is needed to see it, and it must reach
    // subfolders as well as the root.
    ts::FileSystemWin32 next;
    next.SetUserRoot(ts::ToWide(user).c_str());
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(user))
        left.push_back(std::filesystem::relative(e.path(), user).string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Saved Games", "Saved Games/a.xml"}));
}

TEST_F(FileSystemTest, PathsLeavingTheUserRootAreRefused)
{
    WriteBytes(dir / "outside.txt", "outside");
    FileRef file;
    ts::ByteVector out;
    // Each path would lead to dir/outside.txt if its steps were followed; the third goes down into
    // "a" and then up twice.
    for (const wchar_t* path : {L"..\\outside.txt", L"../outside.txt", L"a/../../outside.txt"}) {
        EXPECT_FALSE(fs.OpenForWrite(file, path, 0, false)) << ts::ToNarrow(path);
        EXPECT_FALSE(fs.RemoveFile(path)) << ts::ToNarrow(path);
        EXPECT_FALSE(fs.ReadUserFile(out, path, false)) << ts::ToNarrow(path);
        // RemoveTree returns true even for a path it refuses, so its result proves nothing here.
        // The check after the loop, that outside.txt still has its content, does.
        EXPECT_TRUE(fs.RemoveTree(path));
    }
    EXPECT_EQ(ReadBytes(dir / "outside.txt"), "outside");
}

TEST_F(FileSystemTest, RemoveTreeDeletesDepthFirstWithoutFollowingLinks)
{
    WriteBytes(user + "/Tree/a.txt", "a");
    WriteBytes(user + "/Tree/Sub/b.txt", "b");
    WriteBytes(dir / "elsewhere/keep.txt", "keep");
    // The link sits inside the tree to be deleted. The link itself must go, or Sub could not be
    // removed, but the folder it points to must keep its file.
    std::filesystem::create_directory_symlink(dir / "elsewhere", user + "/Tree/Sub/link");
    EXPECT_TRUE(fs.RemoveTree(L"tree"));
    EXPECT_FALSE(std::filesystem::exists(user + "/Tree"));
    EXPECT_EQ(ReadBytes(dir / "elsewhere/keep.txt"), "keep");
    LogWatch log;
    // A missing tree counts as success for the caller, yet it is still logged once.
    EXPECT_TRUE(fs.RemoveTree(L"missing"));
    EXPECT_EQ(log.Count("Can't delete dir: "), 1);
}

TEST_F(FileSystemTest, RootsAndDataRootCopy)
{
    ts::FileSystemWin32 other;
    other.SetDataRoot(L"/games/kx");
    other.SetUserRoot(nullptr);
    EXPECT_EQ(other.UserRoot(), other.DataRoot());
    wchar_t buf[32];
    EXPECT_EQ(other.GetDataRoot(buf, 32), 0);
    // The data root gets a closing slash if it has none. "/games/kx/" is 10 characters and a
    // terminator, so it fits in 32 but not in 5, which gives ERANGE; a null buffer gives EINVAL.
    EXPECT_EQ(std::wstring(buf), L"/games/kx/");
    EXPECT_EQ(other.GetDataRoot(buf, 5), ERANGE);
    EXPECT_EQ(other.GetDataRoot(nullptr, 5), EINVAL);
}

TEST(TextBuffer, PreparesATerminatedBuffer)
{
    ts::ByteVector v = {1, 2, 3};
    // A length of 0 empties the vector and gives null. A length of 4 gives 5 bytes, the last one
    // zero, so that the text can be read as a terminated string.
    EXPECT_EQ(ts::PrepareTextBuffer(v, 0), nullptr);
    EXPECT_TRUE(v.empty());
    std::uint8_t* p = ts::PrepareTextBuffer(v, 4);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(p, v.data());
    EXPECT_EQ(v[4], 0);
}

TEST(ShellSettingsTest, DefaultsAndOverrides)
{
    ts::ShellSettings s;
    EXPECT_EQ(s.ArchivePassword(), "qopa");
    const std::uint8_t builtIn = s.ScramblerKey();
    TempDir dir;
    // The password under [other] must be ignored, the comment line skipped and the spaces around
    // key and value dropped. A key of 300 does not fit in a byte, so the built-in one stays in
    // force.
    WriteBytes(dir / "shell.cfg",
               "[other]\narchivePassword=nope\n[shell]\n# keys\n archivePassword = abcd \n"
               "scramblerKey=300\n");
    EXPECT_TRUE(s.LoadFile(dir / "shell.cfg"));
    EXPECT_EQ(s.ArchivePassword(), "abcd");
    EXPECT_EQ(s.ScramblerKey(), builtIn) << "300 is not a byte";
    WriteBytes(dir / "shell.cfg", "[shell]\nscramblerKey=0x3c\n");
    EXPECT_TRUE(s.LoadFile(dir / "shell.cfg"));
    EXPECT_EQ(s.ScramblerKey(), 0x3c);
    EXPECT_FALSE(s.LoadFile(dir / "none.cfg"));
}

TEST(ScrambleBytesTest, TwiceRestoresAndOnceChangesEveryByte)
{
    std::vector<std::uint8_t> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> s(256);
    // The first call writes from one buffer to another and the second works in place, so both uses
    // are covered. Trying all 256 values shows that no byte is left as it was.
    ts::ScrambleBytes(s.data(), s.size(), v.data());
    for (int i = 0; i < 256; ++i)
        EXPECT_NE(s[i], v[i]);
    ts::ScrambleBytes(s.data(), s.size(), s.data());
    EXPECT_EQ(s, v);
}

} // namespace
