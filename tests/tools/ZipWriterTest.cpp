// The archive writer: what it writes opens with the shell's archive reader
// and reads back byte for byte, with the right password only.
#include "tools/zippack/ZipWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "shell/ZipArchive.h"
#include "tests/support/TempDir.h"
#include "tools/common/ToolFiles.h"

namespace {

// The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
// Deflate finds nothing to shorten in them.
std::string Noise(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(gen());
    return s;
}

// Adds whole lines until there are at least n bytes, then cuts to exactly n, perhaps in the middle
// of a line. The ids follow the length so far (x0, x37, x75), so lines differ a little but still
// deflate well.
std::string Text(size_t n)
{
    std::string s;
    while (s.size() < n)
        s += "<image id=\"x" + std::to_string(s.size() % 89) + "\" file=\"images/x.png\"/>\n";
    s.resize(n);
    return s;
}

// Built once, on the first call, and shared by the writing and the checking side, so both see the
// same bytes. The names mix upper and lower case to try the lookup, and the empty and one-byte
// entries try the smallest sizes.
const std::vector<std::pair<std::string, std::string>>& Entries()
{
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"xml/Resources.xml", Text(50000)},    // deflated
        {"images/Noise.PNG", Noise(7000, 3)},  // stored: deflate would grow it
        {"empty.txt", ""},
        {"CFG/vendor.cfg", "[vendor]\nname=Tovo\n"},
        {"one.bin", "x"},
    };
    return entries;
}

// Checks with EXPECT because ASSERT cannot be used in a function that returns a value: after a
// failure the path is still returned, and the caller's Open has to notice.
std::string WriteArchive(const kxtest::TempDir& dir, const std::string& password)
{
    tools::ZipWriter zip(password);
    for (const auto& [name, bytes] : Entries()) {
        std::string error;
        EXPECT_TRUE(zip.Add(name, bytes, &error)) << error;
    }
    const std::string path = dir / "data.zip";
    std::string error;
    EXPECT_TRUE(tools::WriteFileReplacing(path, zip.Build(), &error)) << error;
    return path;
}

// Looks the name up in lower case, as the reader wants it. The entry is closed after a failure
// too, before the next lookup, and out is overwritten in either case, so a caller can check that a
// failed read left nothing in it.
bool ReadBack(ZipArchive& zip, const std::string& name, std::string* out)
{
    std::vector<uint8_t> bytes;
    const bool ok = zip.Locate(ZipArchive::LowerName(name)) && zip.ReadEntry(bytes);
    zip.CloseEntry();
    out->assign(bytes.begin(), bytes.end());
    return ok;
}

TEST(ZipWriter, EntriesReadBackExactlyWithThePassword)
{
    for (const char* password : {"qopa", ""}) {
        kxtest::TempDir dir;
        const std::string path = WriteArchive(dir, password);
        ZipArchive zip;
        ASSERT_TRUE(zip.Open(password, path.c_str())) << password;
        EXPECT_EQ(zip.EntryCount(), Entries().size());
        for (const auto& [name, bytes] : Entries()) {
            std::string got;
            EXPECT_TRUE(ReadBack(zip, name, &got)) << name << " password '" << password << "'";
            EXPECT_EQ(got, bytes) << name;
        }
    }
}

TEST(ZipWriter, WrongOrMissingPasswordReadsNothing)
{
    kxtest::TempDir dir;
    const std::string path = WriteArchive(dir, "qopa");
    for (const char* password : {"qopb", ""}) {
        ZipArchive zip;
        // Opening succeeds even with the wrong password, or none: the password only matters once
        // an entry is read, so the refusal is expected from ReadBack.
        ASSERT_TRUE(zip.Open(password, path.c_str()));
        std::string got;
        EXPECT_FALSE(ReadBack(zip, "CFG/vendor.cfg", &got)) << password;
        EXPECT_TRUE(got.empty());
    }
}

TEST(ZipWriter, SameInputsGiveTheSameBytes)
{
    tools::ZipWriter a("qopa"), b("qopa");
    for (const auto& [name, bytes] : Entries()) {
        a.Add(name, bytes, nullptr);
        b.Add(name, bytes, nullptr);
    }
    // Holds only while nothing random or taken from the clock gets into the archive, neither in an
    // entry's date nor in its encryption header.
    EXPECT_EQ(a.Build(), b.Build());
}

TEST(ZipWriter, RefusesNamesTheFormatCannotHold)
{
    struct Case {
        std::string name;
        const char* why;
    };
    // The second field is a piece of the expected error message, so rewording a message in the
    // writer means changing it here too.
    const std::vector<Case> cases = {
        {"", "empty"},
        {std::string(tools::ZipWriter::kMaxName + 1, 'a'), "longer than"},
        {"twice.txt", "given twice"},
    };
    for (const Case& c : cases) {
        tools::ZipWriter zip("qopa");
        std::string error;
        // Each case gets a fresh writer that already holds twice.txt, which makes the third case a
        // duplicate.
        ASSERT_TRUE(zip.Add("twice.txt", "1", &error));
        EXPECT_FALSE(zip.Add(c.name, "2", &error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // The longest name the format holds still goes in, and reads back.
    kxtest::TempDir dir;
    tools::ZipWriter zip("qopa");
    // Exactly kMaxName letters, one fewer than the refused name above, so the two together pin the
    // limit.
    const std::string longest(tools::ZipWriter::kMaxName, 'b');
    ASSERT_TRUE(zip.Add(longest, "long", nullptr));
    ASSERT_TRUE(tools::WriteFileReplacing(dir / "long.zip", zip.Build(), nullptr));
    ZipArchive reader;
    ASSERT_TRUE(reader.Open("qopa", (dir / "long.zip").c_str()));
    std::string got;
    EXPECT_TRUE(ReadBack(reader, longest, &got));
    EXPECT_EQ(got, "long");
}

TEST(NamedInputs, ReadsPairsPlainFilesAndNestedLists)
{
    kxtest::TempDir dir;
    kxtest::WriteFileBytes(dir / "inner.list", "# fonts\nfonts/a.png=/x/a.png\n\n");
    // The outer list names the inner one by its full path, so the test does not depend on the
    // directory it runs in.
    kxtest::WriteFileBytes(dir / "outer.list", "xml/r.xml=/x/r.xml\n@" + (dir / "inner.list") + "\n");
    std::vector<tools::NamedInput> inputs;
    std::string error;
    ASSERT_TRUE(tools::ParseNamedInputs({"CFG/v.cfg=/x/v.cfg", "plain.txt", "@" + (dir / "outer.list")}, &inputs,
                                        &error))
        << error;
    // A list is expanded where it stands, so the order is that of the arguments and then of the
    // lines. An item without = serves as both name and file; blank lines and those starting with #
    // add nothing.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"CFG/v.cfg", "/x/v.cfg"}, {"plain.txt", "plain.txt"}, {"xml/r.xml", "/x/r.xml"}, {"fonts/a.png", "/x/a.png"}};
    ASSERT_EQ(inputs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(inputs[i].name, want[i].first);
        EXPECT_EQ(inputs[i].file, want[i].second);
    }
    // A list naming itself ends with an error, not a loop.
    kxtest::WriteFileBytes(dir / "self.list", "@" + (dir / "self.list") + "\n");
    inputs.clear();
    EXPECT_FALSE(tools::ParseNamedInputs({"@" + (dir / "self.list")}, &inputs, &error));
    // A pair needs a name before its =, and a list that cannot be opened is an error, not an empty
    // list.
    EXPECT_FALSE(tools::ParseNamedInputs({"=nofile"}, &inputs, &error));
    EXPECT_FALSE(tools::ParseNamedInputs({"@" + (dir / "missing.list")}, &inputs, &error));
}

}  // namespace
