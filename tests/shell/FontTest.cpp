/*
 * Checks the way from a font description to glyphs that can be drawn: names read from TrueType
 * files, glyph rectangles decoded from a map, text measured and laid out, and the atlas and its
 * outline built and cached. The lower steps are fed bytes and rectangles made by hand. The others
 * run Font::Load over a data root and a user root in a temporary folder, where a cache in the user
 * root is taken before a shipped one, and the TrueType file is needed only when no cache serves.
 * Glyph tables are indexed by character code minus 32, up to 255. Damaged game files go into a
 * record shared by the whole process, so tests empty it before they look at it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "tests/support/TestFonts.h"
#include "shell/DamagedGameFiles.h"
#include "shell/FileSystemWin32.h"
#include "shell/Font.h"
#include "shell/FontTrueTypeNames.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "tests/shell/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A data root and a user root in a private folder.
class FontFiles : public ::testing::Test {
protected:
    // Makes only the two roots. The fonts folders are left to WriteCache or to the font's own
    // build, so a test can tell from a missing data/fonts that nothing was written there.
    void SetUp() override
    {
        fs::create_directories(dir.path() + "/data");
        fs::create_directories(dir.path() + "/user");
        files.SetDataRoot(ts::ToWide(dir / "data"));
        files.SetUserRoot(ts::ToWide(dir / "user").c_str());
    }
    // Writes a cache pair (a PNG of the given size and a map) under `root`.
    void WriteCache(const std::string& root, const std::string& id, int width, int height,
                    const ts::Rect (&glyphs)[ts::kGlyphCount])
    {
        fs::create_directories(root + "/fonts");
        // Nothing is drawn into the image, since the tests that use these pairs look at its size
        // and at the glyph rectangles, not at its pixels. Tests of broken caches overwrite one
        // file of the pair afterwards.
        ts::MemorySurface image(width, height);
        std::vector<uint8_t> png;
        ASSERT_TRUE(ts::EncodePngBytes(image.GetImageData(), png));
        testfiles::WriteBytes(root + "/fonts/" + id + ".png", std::string(png.begin(), png.end()));
        const std::vector<uint8_t> map = ts::EncodeGlyphMap(glyphs);
        testfiles::WriteBytes(root + "/fonts/" + id + ".map", std::string(map.begin(), map.end()));
    }

    testfiles::TempDir dir;
    ts::FileSystemWin32 files;
    ts::ImageLoaderDX loader;
};

// An empty file name leaves the font no TrueType file to build from, so it can only come from a
// cache. An outline of 0 means none.
ts::FontDesc Desc(const std::string& id, const std::string& file, int size, float outline = 0.0f)
{
    ts::FontDesc d;
    d.id = ts::ToWide(id);
    d.file = ts::ToWide(file);
    d.size = size;
    d.outline = outline;
    return d;
}

// Glyphs with widths 10 for "A", 12 for "B", 5 for the space, 7 for 255.
void TestGlyphs(ts::Rect (&glyphs)[ts::kGlyphCount])
{
    // The filler rectangles all differ in position, so a lookup that is off by one gives a wrong
    // rectangle instead of an equal one. The named glyphs then replace entries 0, 33, 34 and 223.
    for (int i = 0; i < ts::kGlyphCount; ++i)
        glyphs[i] = ts::Rect(i, 2 * i, 3, 20);
    glyphs[0] = ts::Rect(0, 0, 5, 20);
    glyphs['A' - 32] = ts::Rect(10, 0, 10, 20);
    glyphs['B' - 32] = ts::Rect(30, 0, 12, 20);
    glyphs[255 - 32] = ts::Rect(50, 40, 7, 20);
}

TEST(FontNames, ReadsDejaVuFiles)
{
    struct Case {
        const char* file;
        const wchar_t* family;
        const wchar_t* full;
    } cases[] = {
        {kxtest::kDejaVuSans, L"DejaVu Sans", L"DejaVu Sans"},
        {kDejaVuBold, L"DejaVu Sans", L"DejaVu Sans Bold"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf", L"DejaVu Serif", L"DejaVu Serif Italic"},
    };
    // The regular and the bold face share the family "DejaVu Sans", so only the full name tells
    // them apart. The fonts must be installed on the machine; a missing one fails the test.
    for (const Case& c : cases) {
        ts::TrueTypeNames names;
        ASSERT_TRUE(names.Read(ts::ToWide(c.file))) << c.file;
        EXPECT_EQ(names.family, c.family);
        EXPECT_EQ(names.fullName, c.full);
        EXPECT_NE(names.notice.find(L"Copyright"), std::wstring::npos);
    }
}

// A one-table TrueType file whose names are given as (id, bytes) records.
std::vector<unsigned char> NameFile(uint32_t version, const std::vector<std::pair<int, std::string>>& names)
{
    // Builds the smallest file the name reader accepts: a 12-byte header, one 16-byte table entry,
    // then the name table at byte 28. The table's checksum and length are left at 0.
    std::vector<unsigned char> f;
    // TrueType stores its numbers with the high byte first, so each value is pushed from the top
    // down.
    auto u16 = [&](unsigned v) { f.push_back(uint8_t(v >> 8)), f.push_back(uint8_t(v)); };
    auto u32 = [&](uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); };
    u32(version);
    u16(1), u16(16), u16(0), u16(0);  // one table
    f.insert(f.end(), {'n', 'a', 'm', 'e'});
    u32(0), u32(28), u32(0);  // the table right after the directory
    // The third number is where the strings begin, counted from the start of the name table: 6
    // bytes of header and 12 for each record. With two names that is 30, or byte 58 of the file.
    u16(0), u16(unsigned(names.size())), u16(unsigned(6 + 12 * names.size()));
    unsigned offset = 0;
    for (const auto& [id, text] : names) {
        // Each offset counts from the start of the strings, so the running sum holds only if the
        // strings are appended below in the same order. Every record carries the same platform and
        // encoding, whatever form its text has.
        u16(3), u16(1), u16(0x409), u16(unsigned(id)), u16(unsigned(text.size())), u16(offset);
        offset += unsigned(text.size());
    }
    for (const auto& n : names)
        f.insert(f.end(), n.second.begin(), n.second.end());
    return f;
}

TEST(FontNames, DecodesBothTextFormsAndTakesTheFirstMatch)
{
    // The length is given because the text holds zero bytes, which would end a plain string at
    // once. The records don't mark this name as different from the one-byte ones, so the reader
    // has to tell the two forms apart by the text itself.
    const std::string utf16Family("\0F\0a\0m", 6);
    ts::TrueTypeNames names;
    // The pointer and the size come from two equal temporaries, and both live until the call has
    // returned. The second name with id 1 must not replace the first.
    ASSERT_TRUE(names.ReadBytes(NameFile(0x00010000, {{1, utf16Family}, {1, "Second"}, {7, "Mark"}, {0, "(c)"}}).data(),
                                NameFile(0x00010000, {{1, utf16Family}, {1, "Second"}, {7, "Mark"}, {0, "(c)"}}).size()));
    EXPECT_EQ(names.family, L"Fam");
    EXPECT_EQ(names.fullName, L"Fam");  // no full name: the family's
    EXPECT_EQ(names.trademark, L"Mark");
    EXPECT_EQ(names.notice, L"(c)");

    // The first file has well-formed names but another version number, and is refused for that
    // alone. The second has a full name, which does not stand in for a missing family, although a
    // family does stand in for a missing full name.
    struct Bad {
        const char* name;
        std::vector<unsigned char> bytes;
    } bad[] = {
        {"CFF outlines", NameFile(0x4F54544F, {{1, "Fam"}})},
        {"no family", NameFile(0x00010000, {{4, "Full"}})},
        {"empty", {}},
    };
    for (const Bad& b : bad) {
        ts::TrueTypeNames n;
        EXPECT_FALSE(n.ReadBytes(b.bytes.data(), b.bytes.size())) << b.name;
    }
    // Offsets past the end of a cut file are not followed: until the string
    // bytes begin nothing is found, after that only what is there is read.
    std::vector<unsigned char> cut = NameFile(0x00010000, {{1, "Family"}});
    // The header, the table entry, the name table's header and its one record take 46 bytes. A
    // file cut to 46 bytes therefore yields nothing, one cut to 47 yields "F", and the longest
    // cut, 51 bytes, yields "Famil".
    const size_t stringsAt = 12 + 16 + 6 + 12;
    for (size_t keep = 0; keep < cut.size(); ++keep) {
        ts::TrueTypeNames n;
        const bool found = n.ReadBytes(cut.data(), keep);
        EXPECT_EQ(found, keep > stringsAt) << keep;
        EXPECT_EQ(n.family, std::wstring(L"Family").substr(0, keep > stringsAt ? keep - stringsAt : 0)) << keep;
    }
    ts::TrueTypeNames missing;
    EXPECT_FALSE(missing.Read(L"/nonexistent/font.ttf"));
}

TEST(FontGlyphs, MeasureAndLayout)
{
    ts::Font font(Desc("m", "", 20));
    ts::Rect glyphs[ts::kGlyphCount];
    TestGlyphs(glyphs);
    font.SetGlyphs(glyphs);
    // Spacing is added after every glyph, the last one too: "AB" with 2 is 10 + 2 + 12 + 2 = 26.
    // The width is that of the widest line, and each line break adds 20 to the height even when
    // nothing follows it, so "A\n" is 40 high and an empty text is still 20.
    struct Case {
        std::wstring text;
        int spacing;
        int width;
        int height;
    } cases[] = {
        {L"AB", 2, 26, 20},      {L"A\nB", 2, 14, 40}, {L"", 0, 0, 20},
        {L"A\n", 0, 10, 40},     {L"\u20AC", 0, 5, 20},  // beyond 255: the space's glyph
        {L"\u00FF", 1, 8, 20},
    };
    for (const Case& c : cases) {
        const ts::Point m = font.MeasureText(c.text, c.spacing);
        EXPECT_EQ(m.x, c.width) << ts::ToNarrow(c.text);
        EXPECT_EQ(m.y, c.height) << ts::ToNarrow(c.text);
    }

    // The sources start with a stale entry, which LayoutText must drop rather than append to. The
    // line break gets no rectangle, so five characters give four of them.
    std::vector<ts::Rect> sources{ts::Rect(1, 1, 1, 1)}, destinations;
    const ts::Point size = font.LayoutText(L"AB\nB\u20AC", sources, destinations);
    ASSERT_EQ(sources.size(), 4u);
    ASSERT_EQ(destinations.size(), 4u);
    EXPECT_EQ(sources[0], glyphs['A' - 32]);
    EXPECT_EQ(sources[3], glyphs[0]);
    EXPECT_EQ(destinations[0], ts::Rect(0, 0, 10, 20));
    EXPECT_EQ(destinations[1], ts::Rect(10, 0, 12, 20));
    EXPECT_EQ(destinations[2], ts::Rect(0, 20, 12, 20));
    EXPECT_EQ(destinations[3], ts::Rect(12, 20, 5, 20));
    // The first line is 10 + 12 = 22 wide and the second 12 + 5 = 17, so the wider one sets the
    // width, and two lines of 20 set the height.
    EXPECT_EQ(size, ts::Point(22, 40));

    EXPECT_EQ(font.GetGlyphRect(L'A'), glyphs['A' - 32]);  // no outline: unchanged
    ts::Font outlined(Desc("o", "", 20, 1.2f));
    outlined.SetGlyphs(glyphs);
    // An outline of 1.2 takes 2 whole pixels on each side: x goes from 10 to 8, y from 0 to -2,
    // and both sizes grow by 4. The rectangle may thus begin above the atlas.
    EXPECT_EQ(outlined.GetGlyphRect(L'A'), ts::Rect(8, -2, 14, 24));
}

TEST(FontGlyphs, DamagedMapsAreRefusedAndLongTextsSaturate)
{
    // A map whose glyph lies far outside any atlas is damaged: refused whole.
    auto mapWith = [](int field, int32_t value) {
        // Each glyph takes 16 bytes, four values of 32 bits with the low byte first. Only glyph 5
        // is changed, so its width, field 2, sits at bytes 88 to 91, and the other glyphs stay
        // zero and valid.
        std::vector<uint8_t> bytes(ts::kGlyphMapBytes, 0);
        for (int k = 0; k < 4; ++k)
            bytes[size_t(5) * 16 + size_t(field) * 4 + size_t(k)] = uint8_t(uint32_t(value) >> (8 * k));
        return bytes;
    };
    // Fields 0 and 1 are the position and may be negative down to -65536; fields 2 and 3 are the
    // size and may not be negative at all. The cases stand on both sides of these limits.
    struct Case {
        int field;
        int32_t value;
        bool ok;
    } cases[] = {
        {2, 65536, true}, {2, 65537, false}, {2, -1, false},       {3, 218103805, false},
        {0, -65536, true}, {0, -65537, false}, {1, 1 << 30, false},
    };
    for (const Case& c : cases) {
        ts::Rect glyphs[ts::kGlyphCount];
        EXPECT_EQ(ts::DecodeGlyphMap(mapWith(c.field, c.value), glyphs), c.ok) << c.field << " " << c.value;
    }

    // The widest glyphs a map may hold, over a long text: the sum saturates.
    ts::Font font(Desc("w", "", 20));
    ts::Rect glyphs[ts::kGlyphCount];
    for (ts::Rect& g : glyphs)
        g = ts::Rect(0, 0, 65536, 20);
    font.SetGlyphs(glyphs);
    // The true width is 40000 * 65536 = 2621440000, above the largest int of 2147483647. The last
    // glyph alone starts at 39999 * 65536, also too far, so the running position has to stop at
    // the limit too and not wrap to a negative number.
    const std::wstring text(40000, L'A');
    EXPECT_EQ(font.MeasureText(text, 0).x, std::numeric_limits<int>::max());
    std::vector<ts::Rect> sources, destinations;
    EXPECT_EQ(font.LayoutText(text, sources, destinations).x, std::numeric_limits<int>::max());
    EXPECT_EQ(destinations.back().x, std::numeric_limits<int>::max());
}

TEST(FontGlyphs, AtlasHeightSteps)
{
    // The drawing height has to be larger than the height asked for, so 255 fits in 256 but 256
    // already moves on to 512. The steps end at 4096, which is all that 5000 gets.
    const int cases[][2] = {{0, 256}, {255, 256}, {256, 512}, {511, 512}, {1023, 1024}, {2047, 2048}, {5000, 4096}};
    for (auto& c : cases)
        EXPECT_EQ(ts::AtlasDrawingHeight(c[0]), c[1]) << c[0];
}

TEST_F(FontFiles, BuildsTheCacheInTheUserRootThenLoadsIt)
{
    ts::Font font(Desc("sans16", kxtest::kDejaVuSans, 16));
    font.Load(&loader, &files, nullptr);
    ASSERT_TRUE(font.IsLoaded());
    // Written into the user root only.
    EXPECT_TRUE(fs::exists(dir / "user/fonts/sans16.png"));
    EXPECT_EQ(fs::file_size(dir / "user/fonts/sans16.map"), ts::kGlyphMapBytes);
    EXPECT_FALSE(fs::exists(dir / "data/fonts"));

    RefPtr<ts::Surface> atlas = font.GetSurface();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetWidth(), ts::kAtlasWidth);
    EXPECT_EQ(atlas->GetHeight() % 64, 0);
    const ts::Rect a = font.GetGlyph(L'A');
    const ts::Rect i = font.GetGlyph(L'i');
    EXPECT_GT(a.width, i.width);
    // This comes to 16, the size asked for in the description.
    EXPECT_EQ(a.height, 16 * 4 / 4);
    EXPECT_EQ(font.GetGlyph(L'\u20AC'), font.GetGlyph(L' '));

    // The atlas is white with coverage in alpha inside the glyph's cell,
    // and clear in the last column.
    int pitch = 0;
    uint8_t* bits = nullptr;
    // The pointer and the pitch hold only until Unlock. Rows lie pitch bytes apart, so a pixel is
    // found with the pitch and not with the width; alpha is the last of its four bytes.
    ASSERT_TRUE(atlas->Lock(ts::kLockRead, nullptr, &pitch, &bits));
    int maxAlpha = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) {
            const uint8_t* p = bits + y * pitch + x * 4;
            if (p[3] > maxAlpha)
                maxAlpha = p[3];
            if (p[3]) {
                EXPECT_EQ(p[0], 255);
                EXPECT_EQ(p[2], 255);
            }
        }
    // A glyph that was never drawn would pass the colour checks above, since they skip clear
    // pixels. This makes sure that some pixel is close to opaque.
    EXPECT_GT(maxAlpha, 200);
    for (int y = 0; y < atlas->GetHeight(); ++y)
        EXPECT_EQ(bits[y * pitch + 255 * 4 + 3], 0);
    atlas->Unlock();

    // A second font of the same id loads from the cache, even without the
    // TrueType file, with the same glyphs.
    ts::Font again(Desc("sans16", "/nonexistent.ttf", 16));
    again.Load(&loader, &files, nullptr);
    ASSERT_TRUE(again.IsLoaded());
    for (int c = 32; c <= 255; ++c)
        EXPECT_EQ(again.GetGlyph(wchar_t(c)), font.GetGlyph(wchar_t(c))) << c;
}

TEST_F(FontFiles, ADataFontIsReadThroughTheFileSystem)
{
    // Named in another case and with backslashes, as data names it; the
    // build reads the file as every data file is read.
    fs::create_directories(dir / "data/Fonts");
    fs::copy_file(kxtest::kDejaVuSans, dir / "data/Fonts/DejaVuSans.ttf");
    ts::Font font(Desc("relative", "fonts\\DEJAVUSANS.TTF", 12));
    font.Load(&loader, &files, nullptr);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_GT(font.GetGlyph(L'W').width, font.GetGlyph(L'i').width);
    EXPECT_EQ(fs::file_size(dir / "user/fonts/relative.map"), ts::kGlyphMapBytes);

    // A name that leaves the data root is refused like any read.
    testfiles::LogWatch log;
    // The steps of this path lead back into the data root, to the very file copied above. It is
    // refused for leaving the root on the way, not for where it ends.
    ts::Font outside(Desc("outside", "..\\data\\Fonts\\DejaVuSans.ttf", 12));
    outside.Load(&loader, &files, nullptr);
    EXPECT_FALSE(outside.IsLoaded());
    EXPECT_EQ(log.Count("refused path outside the data folder"), 1);
}

TEST_F(FontFiles, UserRootCacheWinsOverTheShippedOne)
{
    ts::Rect shipped[ts::kGlyphCount], user[ts::kGlyphCount];
    TestGlyphs(shipped);
    TestGlyphs(user);
    // The two caches differ in the glyph for "A" and in the image height, 32 against 64, so the
    // checks show that the map and the image both come from the user root.
    user['A' - 32] = ts::Rect(1, 2, 3, 4);
    WriteCache(dir / "data", "f", 256, 64, shipped);
    {
        ts::Font font(Desc("f", "", 20));
        font.Load(&loader, &files, nullptr);
        ASSERT_TRUE(font.IsLoaded());
        EXPECT_EQ(font.GetGlyph(L'A'), shipped['A' - 32]);
    }
    WriteCache(dir / "user", "f", 256, 32, user);
    ts::Font font(Desc("f", "", 20));
    font.Load(&loader, &files, nullptr);
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetGlyph(L'A'), ts::Rect(1, 2, 3, 4));
    EXPECT_EQ(font.GetSurface()->GetHeight(), 32);
}

TEST_F(FontFiles, MissingOrBrokenCachesLeaveTheFontUnloaded)
{
    ts::Rect glyphs[ts::kGlyphCount];
    TestGlyphs(glyphs);
    WriteCache(dir / "data", "shortmap", 256, 64, glyphs);
    // A full map is 224 * 16 = 3584 bytes; this one is a single byte short. In each of the two
    // broken pairs the other file stays good, so one bad half is enough to leave the font
    // unloaded.
    testfiles::WriteBytes(dir / "data/fonts/shortmap.map", std::string(3583, '\0'));
    WriteCache(dir / "data", "badpng", 256, 64, glyphs);
    testfiles::WriteBytes(dir / "data/fonts/badpng.png", "not a png");
    struct Case {
        const char* id;
        std::string file;
    } cases[] = {{"shortmap", ""}, {"badpng", ""}, {"nofile", "/nonexistent/x.ttf"}, {"notafont", dir / "data/fonts/badpng.png"}};
    for (const Case& c : cases) {
        testfiles::LogWatch log;
        ts::Font font(Desc(c.id, c.file, 20));
        font.Load(&loader, &files, nullptr);
        EXPECT_FALSE(font.IsLoaded()) << c.id;
        // The log must name the font by its id: for "notafont" the file's path speaks of
        // badpng.png, which would not tell which font failed. How many lines are logged is left
        // open.
        EXPECT_GE(log.Count(c.id), 1) << c.id;
    }
}

TEST_F(FontFiles, AGlyphMapThatDoesNotFitItsAtlasIsToldAndItsStrayGlyphsDrawNothing)
{
    // Glyphs inside a 256 x 64 atlas.
    ts::Rect fitting[ts::kGlyphCount];
    // The largest glyph ends at 15 * 16 + 10 = 250 across and 2 * 20 + 20 = 60 down, inside 256 x
    // 64. Rows repeat after the third, so glyphs share places, which doesn't matter to the bounds
    // check.
    for (int i = 0; i < ts::kGlyphCount; ++i)
        fitting[i] = ts::Rect((i % 16) * 16, (i / 16 % 3) * 20, 10, 20);
    ts::Rect stray[ts::kGlyphCount];
    std::copy(std::begin(fitting), std::end(fitting), stray);
    stray['A' - 32] = ts::Rect(250, 0, 10, 20);  // past the right edge
    stray['B' - 32] = ts::Rect(0, 60, 10, 20);   // past the bottom
    stray['C' - 32] = ts::Rect(-1, 0, 10, 20);   // before the left edge
    // Empty rectangles at the origin lie inside the atlas, so the bounds check alone would pass
    // this map; it is told for having no letter with a size.
    ts::Rect zeros[ts::kGlyphCount] = {};
    struct Case {
        const char* id;
        const ts::Rect (&glyphs)[ts::kGlyphCount];
        const char* told;  // the log's words, or null when nothing is told
    } cases[] = {
        {"fits", fitting, nullptr},
        {"stray", stray, "fonts/stray.map does not fit its atlas: 3 of its 224 glyphs lie outside the 256 x 64 atlas"},
        {"zeros", zeros, "fonts/zeros.map is damaged: no letter has a size"},
    };
    for (const Case& c : cases) {
        WriteCache(dir / "data", c.id, 256, 64, c.glyphs);
        testfiles::LogWatch log;
        ts::Font font(Desc(c.id, "", 20));
        font.Load(&loader, &files, nullptr);
        ASSERT_TRUE(font.IsLoaded()) << c.id;
        EXPECT_EQ(log.Count("glyph map"), c.told ? 1 : 0) << c.id;
        if (c.told) EXPECT_EQ(log.Count(c.told), 1) << c.id;
        for (int ch = 32; ch <= 255; ++ch) {
            const ts::Rect& g = c.glyphs[ch - 32];
            // A glyph that ends exactly on the edge, at 256 or 64, still counts as inside. Stray
            // ones come back empty while the others keep their rectangles, so one bad entry does
            // not cost the whole font.
            const bool inside = g.x >= 0 && g.y >= 0 && g.x + g.width <= 256 && g.y + g.height <= 64;
            EXPECT_EQ(font.GetGlyph(wchar_t(ch)), inside ? g : ts::Rect(0, 0, 0, 0)) << c.id << " " << ch;
        }
    }

    // The cache the game builds from a real font fits its atlas.
    testfiles::LogWatch log;
    ts::Font built(Desc("built", kxtest::kDejaVuSans, 16));
    built.Load(&loader, &files, nullptr);
    ASSERT_TRUE(built.IsLoaded());
    EXPECT_EQ(log.Count("glyph map"), 0);
}

// The game's own font files that are damaged are noted for the player (the
// record the game's script reads); the user's cache and the computer's fonts
// are not the game's files.
TEST_F(FontFiles, TheGamesOwnDamagedFontFilesAreNotedForThePlayer)
{
    ts::Rect glyphs[ts::kGlyphCount];
    TestGlyphs(glyphs);
    ts::Rect beyond[ts::kGlyphCount];
    TestGlyphs(beyond);
    // An x of 1048576 is over the decoder's limit of 65536, so the map is refused while it is
    // read. The all-zero map decodes well and is found damaged only afterwards; both ways must
    // lead to a note.
    beyond['A' - 32] = ts::Rect(1 << 20, 0, 10, 20);  // beyond any atlas: the map is refused
    ts::Rect zeros[ts::kGlyphCount] = {};
    WriteCache(dir / "data", "intact", 256, 64, glyphs);
    WriteCache(dir / "data", "beyond", 256, 64, beyond);
    WriteCache(dir / "data", "zeros", 256, 64, zeros);
    WriteCache(dir / "data", "badpng", 256, 64, glyphs);
    testfiles::WriteBytes(dir / "data/fonts/badpng.png", "not a png");
    // The same refused map as "beyond", but in the user root: the font fails in the same way, yet
    // no game file is to blame and nothing may be noted.
    WriteCache(dir / "user", "usercache", 256, 64, beyond);
    testfiles::WriteBytes(dir / "data/fonts/noise.ttf", std::string(4000, '\x5a'));
    struct Case {
        const char* id;
        std::string file;
        const wchar_t* noted;  // the file noted, or null
    } cases[] = {
        {"intact", "", nullptr},
        {"beyond", "", L"fonts/beyond.map"},
        {"zeros", "", L"fonts/zeros.map"},
        {"badpng", "", L"fonts/badpng.png"},
        {"missingttf", "fonts/missing.ttf", L"fonts/missing.ttf"},
        {"noisettf", "fonts/noise.ttf", L"fonts/noise.ttf"},
        {"usercache", "", nullptr},
        {"computerfont", "/nonexistent/x.ttf", nullptr},
    };
    for (const Case& c : cases) {
        std::wstring first;
        // Empties the record, which may still hold a file from an earlier case or another test.
        // The name it hands out is cleared again after the load, so the comparison sees only what
        // this font noted.
        ts::TakeDamagedGameFiles(first);
        ts::Font font(Desc(c.id, c.file, 20));
        font.Load(&loader, &files, nullptr);
        first.clear();
        EXPECT_EQ(ts::TakeDamagedGameFiles(first), c.noted != nullptr) << c.id;
        EXPECT_EQ(first, c.noted ? c.noted : L"") << c.id;
    }
}

// The record keeps the first file noted until it is taken; a file noted
// after that is news again.
TEST(DamagedGameFiles, TheFirstFileIsKeptUntilTakenAndLaterOnesAreNewsAgain)
{
    // The first call clears whatever earlier tests left, so its result is ignored; from the second
    // on, the record is known to be empty.
    std::wstring first;
    ts::TakeDamagedGameFiles(first);
    EXPECT_FALSE(ts::TakeDamagedGameFiles(first));
    ts::NoteDamagedGameFile(L"fonts/a.map");
    ts::NoteDamagedGameFile(L"fonts/b.png");
    ASSERT_TRUE(ts::TakeDamagedGameFiles(first));
    EXPECT_EQ(first, L"fonts/a.map");
    // Taking the record drops the second file as well: b.png is never handed out, neither here nor
    // after c.ttf is noted.
    EXPECT_FALSE(ts::TakeDamagedGameFiles(first));
    ts::NoteDamagedGameFile(L"fonts/c.ttf");
    ASSERT_TRUE(ts::TakeDamagedGameFiles(first));
    EXPECT_EQ(first, L"fonts/c.ttf");
}

TEST_F(FontFiles, OutlineAtlasIsComputedCachedAndReused)
{
    ts::Font font(Desc("outlined", kxtest::kDejaVuSans, 12, 1.5f));
    font.Load(&loader, &files, nullptr);
    ASSERT_TRUE(font.IsLoaded());
    RefPtr<ts::Surface> outline = font.GetOutlineSurface();
    ASSERT_TRUE(outline);
    RefPtr<ts::Surface> atlas = font.GetSurface();
    EXPECT_EQ(outline->GetWidth(), atlas->GetWidth());
    EXPECT_EQ(outline->GetHeight(), atlas->GetHeight());
    // The 150 in the name is the outline of 1.5 times 100, so fonts of one id with different
    // outlines don't share a cached image.
    const std::string path = dir / "user/fonts/outlined_outline_150.png";
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(dir / "data/fonts"));

    // The outline covers more pixels than the glyphs themselves.
    auto inked = [](ts::Surface* s) {
        int pitch = 0, n = 0;
        uint8_t* bits = nullptr;
        s->Lock(ts::kLockRead, nullptr, &pitch, &bits);
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < s->GetWidth(); ++x)
                n += bits[y * pitch + x * 4 + 3] > 0;
        s->Unlock();
        return n;
    };
    const int glyphPixels = inked(atlas.Get());
    const int outlinePixels = inked(outline.Get());
    // The outline must have over a quarter more inked pixels than the glyphs, so 1000 glyph pixels
    // would ask for more than 1250. An outline that merely copied the glyphs would fail.
    EXPECT_GT(outlinePixels, glyphPixels + glyphPixels / 4);

    // Next time the cached image is loaded, not recomputed.
    const auto stamp = fs::last_write_time(path);
    ts::Font again(Desc("outlined", kxtest::kDejaVuSans, 12, 1.5f));
    again.Load(&loader, &files, nullptr);
    ASSERT_TRUE(again.GetOutlineSurface());
    EXPECT_EQ(inked(again.GetOutlineSurface().Get()), outlinePixels);
    // Equal pixels alone would also fit an image that was computed again and saved; the unchanged
    // write time shows that the file was left alone.
    EXPECT_EQ(fs::last_write_time(path), stamp);
}

TEST(FontOutline, DiscSpreadsOnePixel)
{
    const int w = 9, h = 9;
    // The target starts at 0x11 and not at 0, so the zero alpha checked far from the middle shows
    // that RenderOutline clears those pixels instead of skipping them.
    std::vector<uint8_t> src(w * h * 4, 0), dst(w * h * 4, 0x11);
    src[(4 * w + 4) * 4 + 3] = 255;  // one opaque pixel in the middle
    ImageData s(w, h, 4, w * 4, ts::kFormatBGRA, src.data());
    ImageData d(w, h, 4, w * 4, ts::kFormatBGRA, dst.data());
    ts::RenderOutline(s, d, ts::Color(10, 20, 30, 255), 1.0f);
    auto alpha = [&](int x, int y) { return int(dst[(y * w + x) * 4 + 3]); };
    // The colour is given as red, green, blue, but a BGRA pixel stores blue first, so 30 lands in
    // byte 0 and 10 in byte 2.
    EXPECT_EQ(dst[(4 * w + 4) * 4 + 0], 30);  // blue byte of the colour
    EXPECT_EQ(dst[(4 * w + 4) * 4 + 2], 10);
    EXPECT_GT(alpha(4, 4), 0);
    EXPECT_GT(alpha(3, 4), 0);
    EXPECT_EQ(alpha(3, 4), alpha(5, 4));  // symmetric
    EXPECT_EQ(alpha(4, 3), alpha(4, 5));
    EXPECT_EQ(alpha(0, 0), 0);  // beyond the radius
    EXPECT_EQ(alpha(8, 4), 0);

    // Radius too large, or sizes that differ: nothing is drawn.
    std::vector<uint8_t> untouched(w * h * 4, 0x11);
    std::vector<uint8_t> big = untouched;
    ImageData b(w, h, 4, w * 4, ts::kFormatBGRA, big.data());
    ts::RenderOutline(s, b, ts::Color(255, 255, 255, 255), 15.0f);
    EXPECT_EQ(big, untouched);
    // One column narrower than the source, over the same buffer and with the same pitch. The
    // buffer is known to be untouched by the call before, so any change would come from this one.
    ImageData small(w - 1, h, 4, w * 4, ts::kFormatBGRA, big.data());
    ts::RenderOutline(s, small, ts::Color(255, 255, 255, 255), 1.0f);
    EXPECT_EQ(big, untouched);
}

}  // namespace
