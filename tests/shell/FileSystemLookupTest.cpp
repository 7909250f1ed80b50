// The file system's loose-file lookups: reads never leave their root, the
// exact name is found before names that differ in case (the scrambled copy
// first each time), sizes and times come without reading, and the longest
// name a file may have still saves through its temporary file.
#include "shell/FileSystemWin32.h"

#include "shell/UserFolder.h"
#include "tests/shell/FileSystemTestSupport.h"

#include <fcntl.h>

using namespace testfiles;

namespace {

class FileLookup : public FileSystemFixture {
protected:
    FileLookup() : FileSystemFixture("user", "Saved Games") {}
};

TEST_F(FileLookup, ReadsThatLeaveTheirRootAreRefusedAndLogged)
{
    WriteBytes(dir / "secret.txt", "secret");
    WriteBytes(data + "/sub/inside.txt", "inside");
    WriteBytes(data + "/..dots.txt", "dots");
    WriteBytes(user + "/secret.txt", "user secret");
    struct Case {
        const wchar_t* path;
        bool refused;
    } cases[] = {
        {L"..\\secret.txt", true},
        {L"../secret.txt", true},
        {L"sub\\..\\..\\secret.txt", true},
        {L"..\\user\\secret.txt", true},
        {L"sub\\inside.txt", false},
        {L"..dots.txt", false},  // a name that starts with dots is no step up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.path));
        LogWatch log;
        ts::ByteVector out{1, 2, 3};
        std::uint32_t size = 99;
        std::uint64_t looseSize = 0;
        std::int64_t time = 0;
        const bool read = fs.ReadAll(out, c.path);
        const bool sized = fs.QuerySize(c.path, size);
        const bool timed = fs.QueryLooseFile(c.path, ts::kDataRoot, true, looseSize, time);
        EXPECT_EQ(read, !c.refused);
        EXPECT_EQ(sized, !c.refused);
        EXPECT_EQ(timed, !c.refused);
        if (c.refused) {
            EXPECT_TRUE(out.empty());
            EXPECT_EQ(size, 0u);
            EXPECT_EQ(log.Count("refused path outside the data folder"), 3);
        } else {
            EXPECT_EQ(size, out.size());
            EXPECT_EQ(looseSize, out.size());
            EXPECT_EQ(log.Count("refused path"), 0);
        }
    }
    // The user root refuses the same steps.
    LogWatch log;
    ts::ByteVector out;
    std::uint64_t size = 0;
    std::int64_t time = 0;
    EXPECT_FALSE(fs.ReadUserFile(out, L"..\\secret.txt", false));
    EXPECT_FALSE(fs.QueryLooseFile(L"..\\secret.txt", 0, false, size, time));
    EXPECT_EQ(log.Count("refused path outside the user folder"), 2);
}

TEST_F(FileLookup, ExactNamesComeFirstThenNamesThatDifferInCase)
{
    // Each case is a fresh folder holding the files listed; the read names
    // "Dir\\Name.txt".
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    } cases[] = {
        {"exact plain", {{"Dir/Name.txt", "plain"}}, "plain"},
        {"exact scrambled wins", {{"Dir/Name.txt", "plain"}, {"Dir/Name.txte", Scrambled("scr")}}, "scr"},
        {"case plain", {{"dir/NAME.TXT", "plain"}}, "plain"},
        {"case scrambled wins over case plain",
         {{"dir/NAME.TXT", "plain"}, {"dir/name.TXTE", Scrambled("scr")}},
         "scr"},
        {"exact plain before a scrambled copy in another case",
         {{"Dir/Name.txt", "plain"}, {"Dir/NAME.TXTe", Scrambled("scr")}},
         "plain"},
        {"a folder of that name is no file", {{"dir/name.txt/x", "x"}}, "<missing>"},
        {"missing", {{"Dir/Other.txt", "other"}}, "<missing>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = dir / ("case" + std::to_string(n++));
        for (const auto& [path, bytes] : c.files)
            WriteBytes(root + "/" + path, bytes);
        ts::FileSystemWin32 files;
        files.SetDataRoot(ts::ToWide(root));
        ts::ByteVector out;
        const bool ok = files.ReadAll(out, L"Dir\\Name.txt");
        EXPECT_EQ(ok ? AsString(out) : "<missing>", c.expected);
        std::uint32_t size = 0;
        EXPECT_EQ(files.QuerySize(L"Dir\\Name.txt", size), ok);
        EXPECT_EQ(size, ok ? c.expected.size() : 0u);
    }
}

TEST_F(FileLookup, LooseFileSizeAndTimeWithoutReading)
{
    WriteBytes(data + "/Images/Pic.png", "12345");
    WriteBytes(user + "/fonts/a.map", std::string(3584, 'x'));
    std::uint64_t size = 0;
    std::int64_t first = 0;
    ASSERT_TRUE(fs.QueryLooseFile(L"images\\PIC.PNG", ts::kDataRoot, true, size, first));
    EXPECT_EQ(size, 5u);
    EXPECT_GT(first, 0);
    // A rewrite with a later time is seen under the other spelling too.
    WriteBytes(data + "/Images/Pic.png", "1234567");
    struct timespec later[2] = {{0, UTIME_OMIT}, {first / 1000000000 + 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (data + "/Images/Pic.png").c_str(), later, 0), 0);
    std::int64_t second = 0;
    ASSERT_TRUE(fs.QueryLooseFile(L"Images/Pic.png", ts::kDataRoot, true, size, second));
    EXPECT_EQ(size, 7u);
    EXPECT_GT(second, first);

    ASSERT_TRUE(fs.QueryLooseFile(L"fonts\\a.map", 0, false, size, second));
    EXPECT_EQ(size, 3584u);
    EXPECT_FALSE(fs.QueryLooseFile(L"fonts\\a.map", ts::kDataRoot, true, size, second));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(second, 0);
}

TEST_F(FileLookup, TheLongestFileNameSavesThroughItsTemporaryFile)
{
    // 255 bytes is the longest name a folder takes; names of multi-byte
    // characters count in bytes.
    const std::string ascii(251, 'n');
    std::string wide;
    for (int i = 0; i < 125; ++i)
        wide += "\xC3\xA9";  // 250 bytes of U+00E9
    for (const std::string& name : {ascii + ".xml", wide + "n.xml"}) {
        ASSERT_EQ(name.size(), 255u);
        ::FileRef file;
        ASSERT_TRUE(fs.OpenForWrite(file, L"Saved Games\\" + ts::ToWide(name), 0, false));
        ASSERT_TRUE(file.Write("<x/>", 4));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(user + "/Saved Games/" + name), "<x/>");
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(user + "/Saved Games")) {
        ++files;
        EXPECT_EQ(e.path().string().find(ts::UserFolder::kTempSuffix), std::string::npos);
    }
    EXPECT_EQ(files, 2);
}

}  // namespace
