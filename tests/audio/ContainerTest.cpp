// Containers: written by the packer code, read back through cVelFile and
// cPersist; damaged containers are refused or trimmed without reading out
// of bounds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AudioTestSupport.h"
#include "audio/FileReader.h"
#include "audio/Hash.h"
#include "audio/Persist.h"
#include "audio/Unhasher.h"
#include "audio/VelFile.h"
#include "audio/VelWriter.h"

using namespace Whorl;

namespace {

// Makes test data in which a misplaced read shows up. The first two terms repeat after 256 bytes,
// so i >> 8 shifts each block by one: with seed 1, byte 0 is 7 and byte 256 is 8. The seed keeps
// entries apart from one another.
std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

// Reads from the reader's current position until a read yields 0 bytes, without opening or
// rewinding it. The default chunk of 777 does not divide the 5000-byte entry (six full reads, then
// 338 bytes), so a short last read is covered too.
std::string ReadAll(cIReader* r, uint32_t chunk = 777) {
    std::string out;
    std::vector<char> buf(chunk);
    for (;;) {
        // Zeroed before each call, so a failed read that leaves it alone ends the loop instead of
        // spinning.
        uint32_t got = 0;
        EXPECT_EQ(r->Read(buf.data(), chunk, &got), 0);
        if (got == 0) break;
        out.append(buf.data(), got);
    }
    return out;
}

// Stores the low byte first whatever the host's byte order: 0x10000000 becomes 00 00 00 10. The
// string must already reach at + 4 bytes, since nothing here grows it.
void PutLE32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// cPersist and cUnhasher keep static state that outlives a test, so both are reset after each one.
// TearDown runs before the folder member is destroyed.
class ContainerTest : public ::testing::Test {
protected:
    void TearDown() override {
        cPersist::Shutdown();
        cUnhasher::Clear();
    }
    audiotest::TempFolder folder;
};

TEST_F(ContainerTest, PackedEntriesReadBackExactly) {
    // The mix covers an entry spanning several reads, an empty entry that must still be found, and
    // a name with a backslash, which is looked up exactly as it was packed.
    const std::vector<tVelSource> entries = {
        {"Music.xml", "<Project/>"},
        {"Resources/Loop.ogg", Pattern(5000, 1)},
        {"empty.bin", ""},
        {"Resources\\Hit.ogg", Pattern(100, 2)},
    };
    std::string error;
    ASSERT_TRUE(WriteVelContainer(folder.File("Music.VEL"), entries, true, &error)) << error;

    cVelFile file(folder.File("Music.VEL"));
    EXPECT_EQ(file.EntryCount(), entries.size());
    for (const tVelSource& e : entries) {
        cVelReader* raw = nullptr;
        ASSERT_EQ(file.OpenEntryReader(HashSymbolName(e.name), &raw), 0) << e.name;
        // The caller owns the reader handed out through the pointer; wrapping it at once frees it
        // even if a later check leaves the test.
        std::unique_ptr<cVelReader> reader(raw);
        uint32_t size = 0;
        EXPECT_EQ(reader->GetSize(&size), 0);
        EXPECT_EQ(size, e.data.size());
        EXPECT_EQ(ReadAll(reader.get()), e.data) << e.name;
        // ReadAll left the reader at the end. The second pass uses a different chunk size to show
        // that the result does not depend on how reads are split: 5000 bytes come as 4096 and 904.
        reader->Open();  // back to the start
        EXPECT_EQ(ReadAll(reader.get(), 4096), e.data) << e.name;
    }
    cVelReader* missing = nullptr;
    EXPECT_EQ(file.OpenEntryReader(HashSymbolName("music.xml"), &missing), 2);  // names differ by case
    EXPECT_EQ(missing, nullptr);

    // The side file is read into the container's own property set.
    const tVariant* sym = file.SideProperties().Find(HashSymbolName("Resources/Loop.ogg"));
    // Must be an ASSERT, because sym is dereferenced below.
    ASSERT_NE(sym, nullptr);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", HashSymbolName("Resources/Loop.ogg"));
    EXPECT_EQ(sym->ToString(), hex);

    // The container's own stream ends with the data of the last entry.
    uint32_t end = 0;
    file.GetSize(&end);
    struct stat st;
    ASSERT_EQ(::stat(folder.File("Music.VEL").c_str(), &st), 0);
    EXPECT_EQ(end, static_cast<uint32_t>(st.st_size));
}

TEST_F(ContainerTest, EntryReaderBounds) {
    // The second entry's data gives an overlong read of "x" something to pick up. The null last
    // argument shows that the error text is optional.
    ASSERT_TRUE(WriteVelContainer(folder.File("a.VEL"), {{"x", Pattern(100, 3)}, {"y", "tail"}}, false, nullptr));
    cVelFile file(folder.File("a.VEL"));
    cVelReader* raw = nullptr;
    ASSERT_EQ(file.OpenEntryReader(HashSymbolName("x"), &raw), 0);
    std::unique_ptr<cVelReader> r(raw);
    std::vector<char> buf(4096);
    uint32_t got = 1;
    r->Read(buf.data(), 4096, &got);
    EXPECT_EQ(got, 100u);
    EXPECT_EQ(std::string(buf.data(), 100), Pattern(100, 3));  // never the next entry's bytes
    // got still holds 100 here, so the check below proves that a read at the end writes 0 to it.
    r->Read(buf.data(), 4096, &got);
    EXPECT_EQ(got, 0u);
    uint32_t pos = 0;
    // Positions count from the start of the entry, not of the container, so the end of "x" is 100.
    r->Seek(kSeekEnd, &pos);
    EXPECT_EQ(pos, 100u);
    r->Seek(40, &pos);
    EXPECT_EQ(pos, 40u);
    r->Read(buf.data(), 4096, &got);
    EXPECT_EQ(got, 60u);
    EXPECT_EQ(std::string(buf.data(), 60), Pattern(100, 3).substr(40));
}

TEST_F(ContainerTest, PackerRefusesCollidingNames) {
    std::string error;
    // "0x10" and "0x0x10" both name the hash 16.
    EXPECT_FALSE(WriteVelContainer(folder.File("c.VEL"), {{"0x10", "a"}, {"0x0x10", "b"}}, false, &error));
    // Below, just the last extension is replaced, so "my.music.VEL" keeps its inner dot, and a
    // name without an extension gains ".xml".
    EXPECT_NE(error.find("same name hash"), std::string::npos);
    EXPECT_EQ(ProjectEntryName("Music.VEL"), "Music.xml");
    EXPECT_EQ(ProjectEntryName("my.music.VEL"), "my.music.xml");
    EXPECT_EQ(ProjectEntryName("noext"), "noext.xml");
}

// A hand-made container: header with n, the given directory, then data.
std::string RawContainer(uint32_t n, const std::vector<tVelEntry>& dir, const std::string& data) {
    // The header takes 32 bytes and each directory entry 16, so data starts at 48 with one entry
    // and at 64 with two. Offsets in the entries count from the start of the file.
    std::string s(32 + 16 * dir.size(), '\0');
    // The count is written as given and need not match dir.size(), which is how the tests claim
    // more entries than exist.
    PutLE32(s, 12, n);
    for (size_t i = 0; i < dir.size(); ++i) {
        // Within an entry the hash is at 0, the size at 8 and the offset at 12; bytes 4 to 7 stay
        // zero, whatever the second field of tVelEntry holds.
        PutLE32(s, 32 + 16 * i, dir[i].hash);
        PutLE32(s, 32 + 16 * i + 8, dir[i].size);
        PutLE32(s, 32 + 16 * i + 12, dir[i].offset);
    }
    return s + data;
}

// Damage to the header or directory refuses the whole container, while a bad entry is dropped with
// a message and its neighbours stay readable.
TEST_F(ContainerTest, DamagedContainers) {
    const uint32_t a = HashSymbolName("a"), b = HashSymbolName("b");
    struct Case {
        const char* what;
        std::string bytes;
        bool added;                        // AddVelFile succeeds
        std::vector<std::pair<uint32_t, std::string>> readable;  // entries found and their bytes
        std::vector<uint32_t> absent;      // hashes that must not be found
        const char* message;               // expected message fragment
    };
    const std::string good = RawContainer(1, {{a, 0, 4, 48}}, "AAAA");
    // The sums matter. Three entries need 32 + 48 = 80 bytes, but that file has 52. A count of
    // 0x10000000 times 16 is 0 in 32 bits, so a narrow size check would let it through. Likewise
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks like an end inside the file.
    const Case cases[] = {
        {"truncated header", good.substr(0, 20), false, {}, {a}, "appears to be corrupt"},
        {"empty file", "", false, {}, {a}, "appears to be corrupt"},
        {"directory past the end", RawContainer(3, {{a, 0, 4, 80}}, "AAAA"), false, {}, {a}, "appears to be corrupt"},
        {"huge entry count", RawContainer(0xFFFFFFFFu, {{a, 0, 4, 48}}, "AAAA"), false, {}, {a}, "appears to be corrupt"},
        {"entry count 0x10000000", RawContainer(0x10000000u, {{a, 0, 4, 48}}, "AAAA"), false, {}, {a},
         "appears to be corrupt"},
        {"entry past the end", RawContainer(2, {{a, 0, 4, 64}, {b, 0, 100, 68}}, "AAAAbb"), true, {{a, "AAAA"}},
         {b}, "past the end"},
        {"entry offset wraps 32 bits", RawContainer(2, {{a, 0, 4, 64}, {b, 0, 0x20, 0xFFFFFFF0u}}, "AAAA"), true,
         {{a, "AAAA"}}, {b}, "past the end"},
        {"zero entries", RawContainer(0, {}, "junk"), true, {}, {a, 0u}, nullptr},
        {"duplicate names: the later wins", RawContainer(2, {{a, 0, 2, 64}, {a, 0, 2, 66}}, "1122"), true,
         {{a, "22"}}, {b}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audiotest::MessageCapture capture;
        // Drops the previous case's container, so that the count and lookups below speak for this
        // case alone.
        cPersist::Shutdown();
        folder.Write("d.VEL", c.bytes);
        EXPECT_EQ(cPersist::AddVelFile(folder.File("d.VEL")), c.added ? 0 : -1);
        EXPECT_EQ(cPersist::ContainerCount(), c.added ? 1u : 0u);
        for (const auto& [hash, bytes] : c.readable) {
            // The entry is looked up by number here: the cast keeps the hash's 32 bits in a signed
            // variant. Other tests pass the name as text.
            cIReader* r = nullptr;
            ASSERT_EQ(cPersist::OpenVelEntry(tVariant(static_cast<int32_t>(hash)), &r), 0);
            std::unique_ptr<cIReader> owned(r);
            EXPECT_EQ(ReadAll(r), bytes);
        }
        for (uint32_t hash : c.absent) {
            cIReader* r = nullptr;
            EXPECT_EQ(cPersist::OpenVelEntry(tVariant(static_cast<int32_t>(hash)), &r), 2);
            EXPECT_EQ(r, nullptr);
        }
        if (c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        } else {
            // A null message means that the container must load in silence, not merely that the
            // text is unchecked.
            EXPECT_TRUE(capture.Messages().empty());
        }
    }
}

TEST_F(ContainerTest, HugeEntryCountsAreRefusedBeforeAllocating) {
    // The last value is the smallest count above the limit; the first would need a directory of 4
    // GiB.
    for (uint32_t n : {0x10000000u, 0xFFFFFFFFu, kMaxVelEntries + 1}) {
        SCOPED_TRACE(n);
        folder.Write("h.VEL", RawContainer(n, {{HashSymbolName("a"), 0, 4, 48}}, "AAAA"));
        // Created after the file is written, so that building the test bytes is not counted.
        audiotest::AllocationCounter counter;
        // The constructor throws on a corrupt container; the same damage given to AddVelFile comes
        // back as -1.
        EXPECT_THROW(cVelFile file(folder.File("h.VEL")), cVelCorrupt);
        EXPECT_LT(counter.Largest(), 65536u);  // no directory-sized block was asked for
    }
}

TEST_F(ContainerTest, DataEndIsTheDataThatExists) {
    const uint32_t a = HashSymbolName("a"), b = HashSymbolName("b");
    // The expected ends are 68 + 1 = 69, leaving out the stray "_"; 68 + 100 = 168, cut to the
    // file's 70; and a wrapped end of 0x10, which must also give 70 and not 16.
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t dataEnd;
    } cases[] = {
        // 64 bytes of header and directory, 6 of data: the file is 70 bytes.
        {"last entry ends the data", RawContainer(2, {{a, 0, 4, 64}, {b, 0, 1, 68}}, "AAAAb_"), 69},
        {"last entry runs past the end", RawContainer(2, {{a, 0, 4, 64}, {b, 0, 100, 68}}, "AAAAbb"), 70},
        {"last entry's end wraps 32 bits", RawContainer(2, {{a, 0, 4, 64}, {b, 0, 0x20, 0xFFFFFFF0u}}, "AAAAbb"), 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("e.VEL", c.bytes);
        cVelFile file(folder.File("e.VEL"));
        uint32_t size = 0;
        file.GetSize(&size);
        EXPECT_EQ(size, c.dataEnd);
        uint32_t at = 0;
        // A position beyond the data is clamped to the data end, and the position reached is
        // reported back.
        file.Seek(0xFFFFFFFFu, &at);
        EXPECT_EQ(at, c.dataEnd);
    }
}

TEST_F(ContainerTest, ZeroEntriesKeepFileSizeAsDataEnd) {
    folder.Write("z.VEL", RawContainer(0, {}, "0123456789"));
    cVelFile file(folder.File("z.VEL"));
    uint32_t size = 0;
    file.GetSize(&size);
    // With no last entry to take the end from, it is the file size: 32 bytes of header plus 10 of
    // data.
    EXPECT_EQ(size, 42u);
    EXPECT_EQ(file.EntryCount(), 0u);
}

// A container that cannot be opened is said with the system's error number
// and stays empty: every lookup in it fails.
TEST_F(ContainerTest, AContainerThatCannotBeOpenedIsSaidAndStaysEmpty) {
    // Must exist before the container, whose constructor sends the message. Unlike a corrupt file,
    // a missing one does not throw.
    audiotest::MessageCapture capture;
    cVelFile file(folder.File("missing.VEL"));
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"VELA: Failed to open VEL file. Error 2\n"}));
    EXPECT_EQ(file.EntryCount(), 0u);
    cVelReader* reader = nullptr;
    EXPECT_EQ(file.OpenEntryReader(HashSymbolName("missing.xml"), &reader), 2);
    EXPECT_EQ(reader, nullptr);
}

TEST_F(ContainerTest, FolderIsNotAContainer) {
    audiotest::MessageCapture capture;
    ASSERT_EQ(::mkdir(folder.File("dir.VEL").c_str(), 0700), 0);
    // A folder with a container's name is refused as corrupt, not reported as a failure to open.
    EXPECT_EQ(cPersist::AddVelFile(folder.File("dir.VEL")), -1);
    EXPECT_TRUE(capture.Contains("appears to be corrupt"));
}

// Init adds a slash unless the text already ends in either kind of separator. Empty text stays
// empty, and null counts as empty.
TEST_F(ContainerTest, DataFolderTextAndScan) {
    struct Case {
        const char* given;
        std::string stored;
    } cases[] = {
        {"audio", "audio/"},
        {"audio/", "audio/"},
        {"audio\\", "audio\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        cPersist::Init(c.given);
        EXPECT_EQ(cPersist::DataFolder(), c.stored) << c.given;
    }
    cPersist::Init(nullptr);
    EXPECT_EQ(cPersist::DataFolder(), "");

    // "*.VEL" matches ignoring case; other names are left alone.
    for (const char* name : {"one.VEL", "two.vel", "Three.Vel", "four.txt", "five.VELX", "sixVEL"})
        ASSERT_TRUE(WriteVelContainer(folder.File(name), {{name, name}}, false, nullptr));
    // Each file holds one entry named after itself, so the lookups below show which files the scan
    // took in.
    cPersist::Init(folder.Path().c_str());
    EXPECT_EQ(cPersist::ContainerCount(), 3u);
    for (const char* name : {"one.VEL", "two.vel", "Three.Vel"}) {
        cIReader* r = nullptr;
        ASSERT_EQ(cPersist::OpenVelEntry(tVariant(name), &r), 0) << name;
        std::unique_ptr<cIReader> owned(r);
        EXPECT_EQ(ReadAll(r), name);
    }
    // A second Init closes the containers of the first.
    cPersist::Init((folder.Path() + "/nothing-here").c_str());
    EXPECT_EQ(cPersist::ContainerCount(), 0u);
}

// Between containers the first one holding the name wins, the reverse of duplicates inside one
// container, where the later wins. A name found in neither falls back to a file in the data
// folder.
TEST_F(ContainerTest, ResourcesComeFromFirstContainerThenLooseFiles) {
    ASSERT_TRUE(WriteVelContainer(folder.File("a.VEL"), {{"shared", "from a"}}, false, nullptr));
    ASSERT_TRUE(WriteVelContainer(folder.File("b.VEL"), {{"shared", "from b"}, {"only b", "b!"}}, false, nullptr));
    folder.Write("Resources/Loose.ogg", "loose bytes");
    cPersist::Init(folder.Path().c_str());
    ASSERT_EQ(cPersist::ContainerCount(), 2u);

    struct Case {
        const char* name;
        int32_t openResult;  // of the reader's Open
        std::string bytes;
    } cases[] = {
        {"shared", 0, "from a"},
        {"only b", 0, "b!"},
        {"resources\\LOOSE.ogg", 0, "loose bytes"},  // separators and case of a data file
        {"Resources/Missing.ogg", 2, ""},
    };
    for (const Case& c : cases) {
        cIReader* r = nullptr;
        // Succeeds even for the missing resource: the caller still gets a reader to own, and the
        // failure shows up as 2 from its Open.
        ASSERT_EQ(cPersist::OpenResource(tVariant(c.name), &r), 0) << c.name;
        std::unique_ptr<cIReader> owned(r);
        EXPECT_EQ(r->Open(), c.openResult) << c.name;
        if (c.openResult == 0) {
            EXPECT_EQ(ReadAll(r), c.bytes) << c.name;
        } else {
            char buf[8];
            // Starts nonzero to prove that a failed read still sets the count to 0.
            uint32_t got = 5;
            EXPECT_EQ(r->Read(buf, sizeof buf, &got), 2) << c.name;
            EXPECT_EQ(got, 0u) << c.name;
        }
    }
}

TEST_F(ContainerTest, FileReaderSeeks) {
    folder.Write("f.bin", "0123456789");
    // Constructing the reader does not open the file; until Open succeeds, Read and Seek return 2.
    cFileReader r(folder.File("f.bin"), "rb");
    uint32_t pos = 99, got = 0;
    char buf[4];
    EXPECT_EQ(r.Read(buf, 4, &got), 2);  // not open yet
    EXPECT_EQ(r.Seek(0, &pos), 2);
    ASSERT_EQ(r.Open(), 0);
    EXPECT_EQ(r.Seek(kSeekEnd, &pos), 0);
    EXPECT_EQ(pos, 10u);
    EXPECT_EQ(r.Seek(6, &pos), 0);
    EXPECT_EQ(r.Read(buf, 4, &got), 0);
    EXPECT_EQ(std::string(buf, got), "6789");
    // This reader gives no size even when open and answers 3; seeking to kSeekEnd, as above,
    // yields the length instead.
    EXPECT_EQ(r.GetSize(&pos), 3);
}

}  // namespace
