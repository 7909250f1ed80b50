// The data archive: lookups by lower-cased name, traditional decryption,
// inflating, and clear failures on damaged archives.
#include "shell/ZipArchive.h"

#include "tests/shell/FileTestSupport.h"

#include <cstring>
#include <random>

using namespace testfiles;

namespace {

// Packs a fixed set of files into archives in a temp folder and reads them back through
// ZipArchive, from the file and from memory. Contents() is the reference for names and bytes,
// MakeArchive writes and packs those files, and Read runs locate, read and close as one step. The
// damage tests load a good archive's bytes, patch or cut a copy, and expect a read to give the
// exact content or fail with nothing returned.
std::string Compressible(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; s.size() < n; ++i)
        s += "<item id=\"" + std::to_string(i % 97) + "\" />\n";
    s.resize(n);
    return s;
}

// Takes the low byte of each generator output. The standard fixes the sequence of mt19937, so a
// seed gives the same bytes on each run, and such bytes barely deflate, unlike the repeated text
// of Compressible.
std::string Noise(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen());
    return s;
}

// Files of the test archives: name in the archive -> content.
const std::vector<std::pair<std::string, std::string>>& Contents()
{
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"Data/Hello.TXT", "hello archive"},
        {"xml/scripts/Big.xml", Compressible(200000)},
        {"empty.txt", ""},
        {"noise.bin", Noise(5000, 7)},
        {"win\\Style.cfg", "[main]\nx=1\n"},
    };
    return files;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    // Makes archive `name` in the temp folder from Contents().
    std::string MakeArchive(const std::string& name, const std::string& password,
                            bool store = false)
    {
        std::vector<std::string> names;
        for (const auto& [file, content] : Contents()) {
            WriteBytes(dir / ("src/" + file), content);
            names.push_back(file);
        }
        const std::string path = dir / name;
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and can't be
        // used in a function that returns a string.
        EXPECT_EQ(RunZip(dir / "src", path, names, password, store), 0);
        return path;
    }

    bool Read(ZipArchive& zip, const std::string& name, std::string& out)
    {
        std::vector<std::uint8_t> bytes;
        // ReadEntry runs only after Locate has found the name, while the close below runs in both
        // cases, so the same archive can be asked for another entry afterwards.
        bool ok = zip.Locate(name) && zip.ReadEntry(bytes);
        zip.CloseEntry();
        // Copied on failure too, so a caller can see whether a failed read left bytes behind.
        out = AsString(bytes);
        return ok;
    }

    TempDir dir;
};

struct ArchiveKind {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* password;
    bool store;
};

class ZipArchiveKinds : public ZipArchiveTest, public ::testing::WithParamInterface<ArchiveKind> {};

TEST_P(ZipArchiveKinds, EveryEntryReadsBackByItsLowerCasedName)
{
    const ArchiveKind kind = GetParam();
    const std::string path = MakeArchive("a.zip", kind.password, kind.store);
    // Declared outside the loop, so the buffer outlives the archive opened over it.
    const std::string bytes = ReadBytes(path);
    // The same archive opened from its file and from its bytes in memory.
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "from the file");
        ZipArchive zip;
        ASSERT_TRUE(inMemory ? zip.OpenBytes(kind.password, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size(), "a.zip")
                             : zip.Open(kind.password, path.c_str()));
        EXPECT_EQ(zip.EntryCount(), Contents().size());
        for (const auto& [file, content] : Contents()) {
            // The key is lower case with forward slashes: "win\Style.cfg" is looked up as
            // "win/style.cfg".
            std::string key = ZipArchive::LowerName(file);
            std::replace(key.begin(), key.end(), '\\', '/');
            std::string got;
            EXPECT_TRUE(Read(zip, key, got)) << file;
            EXPECT_EQ(got, content) << file;
            // No entry is 1234 bytes long, so the size must really be written, also the 0 of
            // empty.txt.
            std::uint32_t size = 1234;
            EXPECT_TRUE(zip.GetEntrySize(key, size));
            EXPECT_EQ(size, content.size());
        }
        std::string got;
        EXPECT_FALSE(Read(zip, "Data/Hello.TXT", got)) << "the index holds lower-case names only";
        EXPECT_FALSE(Read(zip, "missing.txt", got));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZipArchiveKinds,
                         ::testing::Values(ArchiveKind{"encrypted", "qopa", false},
                                           ArchiveKind{"encryptedStored", "qopa", true},
                                           ArchiveKind{"plain", "", false},
                                           ArchiveKind{"plainStored", "", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZipArchiveTest, WrongOrMissingPasswordFailsWithALogLine)
{
    const std::string path = MakeArchive("a.zip", "qopa");
    struct Case {
        const char* password;
        const char* logged;
    };
    for (const Case& c : {Case{"qopb", "wrong password for zip entry"},
                          Case{"", "encrypted and no password"}}) {
        ZipArchive zip;
        // Opening must succeed even with a bad password; the refusal is expected when the entry is
        // read.
        ASSERT_TRUE(zip.Open(c.password, path.c_str()));
        LogWatch log;
        std::string got = "x";
        EXPECT_FALSE(Read(zip, "data/hello.txt", got)) << c.password;
        EXPECT_EQ(got, "");
        EXPECT_EQ(log.Count(c.logged), 1) << c.password;
        // "qop" begins both the right password and the wrong one, so one search finds either.
        EXPECT_EQ(log.Count("qop"), 0) << "the password never reaches the log";
    }
}

TEST_F(ZipArchiveTest, MissingArchiveIsSilentAndGarbageIsLogged)
{
    ZipArchive zip;
    LogWatch log;
    EXPECT_FALSE(zip.Open("qopa", (dir / "none.zip").c_str()));
    EXPECT_EQ(log.Count("zip"), 0);
    WriteBytes(dir / "junk.zip", Noise(3000, 3));
    EXPECT_FALSE(zip.Open("qopa", (dir / "junk.zip").c_str()));
    EXPECT_EQ(log.Count("can't open zip archive"), 1);
    std::string got;
    // An archive whose Open failed must still answer a read with a plain failure.
    EXPECT_FALSE(Read(zip, "data/hello.txt", got));
}

// Offset of the central-directory record of the entry with that name.
std::size_t CentralRecord(const std::string& zip, const std::string& name)
{
    // The signature may also turn up by chance in packed data, so a hit counts only when the name
    // after it matches too.
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
         at = zip.find("PK\x01\x02", at + 4)) {
        // The fixed part of a record is 46 bytes and the name follows it; this check also keeps
        // compare() below from throwing on a start past the end.
        if (at + 46 > zip.size())
            break;
        // Little-endian length; without the unsigned casts a byte of 0x80 or more would turn
        // negative and spoil the sum.
        const unsigned nameLen = static_cast<unsigned char>(zip[at + 28])
                                 | static_cast<unsigned char>(zip[at + 29]) << 8;
        if (zip.compare(at + 46, nameLen, name) == 0 && nameLen == name.size())
            return at;
    }
    return std::string::npos;
}

// Writes the low byte first and in place, so the archive keeps its length and its other offsets
// stay valid. The caller makes sure that at + 4 lies within the string.
void Put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

std::uint32_t Get32(const std::string& s, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

TEST_F(ZipArchiveTest, EntryWhoseStatedSizeLiesFailsClearly)
{
    const std::string path = MakeArchive("a.zip", "qopa");
    const std::string original = ReadBytes(path);
    // Searched in its original case, as the record stores the name; the read below uses the
    // lower-cased key.
    const std::size_t rec = CentralRecord(original, "xml/scripts/Big.xml");
    ASSERT_NE(rec, std::string::npos);
    const std::uint32_t real = Get32(original, rec + 24);
    const std::uint32_t packed = Get32(original, rec + 20);
    struct Case {
        const char* label;
        std::size_t field; // offset in the central record
        std::uint32_t value;
        const char* logged;
    };
    const Case cases[] = {
        {"uncompressed smaller", 24, real - 1, "size does not match"},
        {"uncompressed larger", 24, real + 1, "size does not match"},
        {"uncompressed huge", 24, 0xfffffff0u, "impossible size"},
        {"compressed beyond file", 20, 0x7ffffff0u, "impossible size"},
        {"compressed shorter", 20, packed - 40, "zip entry"},
    };
    for (const Case& c : cases) {
        std::string bad = original;
        Put32(bad, rec + c.field, c.value);
        WriteBytes(dir / "bad.zip", bad);
        ZipArchive zip;
        // The false size must not stop the archive from opening, since the other entries are still
        // to be read from it.
        ASSERT_TRUE(zip.Open("qopa", (dir / "bad.zip").c_str())) << c.label;
        LogWatch log;
        std::string got;
        EXPECT_FALSE(Read(zip, "xml/scripts/big.xml", got)) << c.label;
        EXPECT_TRUE(got.empty()) << c.label;
        EXPECT_GE(log.Count(c.logged), 1) << c.label;
        // The other entries stay readable.
        EXPECT_TRUE(Read(zip, "data/hello.txt", got)) << c.label;
        EXPECT_EQ(got, "hello archive");
    }
}

TEST_F(ZipArchiveTest, DamagedOrTruncatedArchiveNeverYieldsWrongBytes)
{
    const std::string original = ReadBytes(MakeArchive("a.zip", "qopa"));
    std::vector<std::string> variants;
    // The closing record takes 22 bytes when there is no archive comment: cutting 1 byte damages
    // it, cutting 30 removes it and the 8 bytes before it.
    for (std::size_t cut : {original.size() / 4, original.size() / 2, original.size() - 30,
                            original.size() - 1})
        variants.push_back(original.substr(0, cut));
    // The step gives about 23 flips whatever the archive's length. It can't be 0, as the 5000
    // noise bytes alone make it over 200.
    for (std::size_t at = 40; at < original.size(); at += original.size() / 23) {
        std::string flipped = original;
        // XOR with a non-zero value changes the byte whatever it was.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        variants.push_back(flipped);
    }
    for (std::size_t i = 0; i < variants.size(); ++i) {
        WriteBytes(dir / "bad.zip", variants[i]);
        for (bool inMemory : {false, true}) {
            ZipArchive zip;
            // The result of opening is ignored: a damaged archive may be refused or accepted, and
            // the reads below must hold in both cases.
            if (inMemory)
                zip.OpenBytes("qopa", reinterpret_cast<const std::uint8_t*>(variants[i].data()), variants[i].size(),
                              "bad.zip");
            else
                zip.Open("qopa", (dir / "bad.zip").c_str());
            for (const auto& [file, content] : Contents()) {
                std::string key = ZipArchive::LowerName(file);
                std::replace(key.begin(), key.end(), '\\', '/');
                std::string got;
                // Success is allowed, since the damage may lie outside this entry, but then the
                // bytes must be exact.
                if (Read(zip, key, got))
                    EXPECT_EQ(got, content) << "variant " << i << (inMemory ? " in memory " : " ") << file;
                else
                    EXPECT_TRUE(got.empty());
            }
        }
    }
}

} // namespace
