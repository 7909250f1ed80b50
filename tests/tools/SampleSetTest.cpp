// The built sample set (build/game): the archive holds every input byte for
// byte under the shell's password, the shipped bitmap fonts are the ones the
// shell would build itself, and every sound event the code names plays.
#include <algorithm>
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "audio/VelaAPI.h"
#include "platform/dsound/DSoundManualClock.h"
#include "shell/FileSystemWin32.h"
#include "shell/Font.h"
#include "shell/ImageLoaderDX.h"
#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"
#include "shell/ZipArchive.h"
#include "tests/support/TempDir.h"
#include "tools/common/ToolFiles.h"

namespace {

namespace fs = std::filesystem;

#ifdef KX_HAS_SAMPLE_SET
#define SKIP_WITHOUT_SAMPLE_SET()
#else
#define SKIP_WITHOUT_SAMPLE_SET() GTEST_SKIP() << "this build makes no sample content"
#endif

TEST(SampleArchive, EveryInputReadsBackExactlyFromDataZip)
{
    SKIP_WITHOUT_SAMPLE_SET();
    std::vector<tools::NamedInput> inputs;
    std::string error;
    const std::vector<std::string> args = {"@" KX_CONTENT_BUILD_DIR "/data.zip.inputs"};
    ASSERT_TRUE(tools::ParseNamedInputs(args, &inputs, &error)) << error;
    ASSERT_GT(inputs.size(), 20u);
    ZipArchive zip;
    ASSERT_TRUE(zip.Open(ts::ShellSettings().ArchivePassword().c_str(), KX_GAME_DIR "/data.zip"));
    EXPECT_EQ(zip.EntryCount(), inputs.size());
    for (const tools::NamedInput& in : inputs) {
        std::string want;
        ASSERT_TRUE(tools::ReadWholeFile(in.file, &want)) << in.file;
        std::vector<uint8_t> got;
        EXPECT_TRUE(zip.Locate(ZipArchive::LowerName(in.name)) && zip.ReadEntry(got)) << in.name;
        zip.CloseEntry();
        EXPECT_TRUE(std::string(got.begin(), got.end()) == want) << in.name << " differs from " << in.file;
    }
}

struct FontDef {
    std::string id, file;
    int size = 0;
    bool bold = false;
    float outline = 0;
};

std::vector<FontDef> SampleFonts()
{
    std::vector<FontDef> fonts;
    TiXmlDocument doc;
    if (!doc.LoadFile(KX_CONTENT_DIR "/xml/Resources.xml") || !doc.RootElement())
        return fonts;
    const TiXmlElement* list = doc.RootElement()->FirstChildElement("appResources");
    for (const TiXmlElement* e = list ? list->FirstChildElement("font") : nullptr; e;
         e = e->NextSiblingElement("font")) {
        FontDef f;
        f.id = e->Attribute("id");
        f.file = e->Attribute("file");
        e->QueryIntAttribute("size", &f.size);
        f.bold = ts::ParseBool(ts::ToWide(e->Attribute("bold") ? e->Attribute("bold") : "no"));
        e->QueryFloatAttribute("outline", &f.outline);
        fonts.push_back(f);
    }
    return fonts;
}

ts::FontDesc Desc(const FontDef& f, const std::string& file)
{
    ts::FontDesc d;
    d.id = ts::ToWide(f.id);
    d.file = ts::ToWide(file);
    d.size = f.size;
    d.bold = f.bold;
    d.outline = f.outline;
    return d;
}

TEST(SampleFonts, ShippedFontsMeasureLikeTheShellsOwnCache)
{
    SKIP_WITHOUT_SAMPLE_SET();
    const std::vector<FontDef> fonts = SampleFonts();
    ASSERT_GE(fonts.size(), 8u);
    kxtest::TempDir dir;
    // The game's view: data.zip mounted, an empty user root.
    ts::FileSystemWin32 game;
    game.SetDataRoot(ts::ToWide(KX_GAME_DIR));
    game.SetUserRoot(ts::ToWide(dir / "player").c_str());
    fs::create_directories(dir / "player");
    ASSERT_TRUE(game.MountArchive(ts::ShellSettings().ArchivePassword().c_str(), L"data.zip"));
    ts::ImageLoaderDX loader;
    const std::wstring text = L"Wayfarer's 1,234 coins: \u00e9t\u00e9!\nNext line";
    for (const FontDef& f : fonts) {
        ts::Font shipped(Desc(f, f.file));
        shipped.Load(&loader, &game, nullptr);
        ASSERT_TRUE(shipped.IsLoaded()) << f.id;
        // Nothing was rendered: the cache came from the archive.
        EXPECT_FALSE(fs::exists(dir / ("player/fonts/" + f.id + ".png"))) << f.id;

        // The shell's own build from the same TrueType file, in a fresh root.
        ts::FileSystemWin32 own;
        const std::string root = dir / ("own-" + f.id);
        fs::create_directories(root);
        own.SetDataRoot(ts::ToWide(root));
        own.SetUserRoot(ts::ToWide(root).c_str());
        ts::Font built(Desc(f, std::string(KX_GAME_DIR) + "/" + f.file));
        built.Load(&loader, &own, nullptr);
        ASSERT_TRUE(built.IsLoaded()) << f.id;
        ASSERT_TRUE(fs::exists(root + "/fonts/" + f.id + ".png"));

        const ts::Point a = shipped.MeasureText(text, 1), b = built.MeasureText(text, 1);
        EXPECT_EQ(a.x, b.x) << f.id;
        EXPECT_EQ(a.y, b.y) << f.id;
        EXPECT_EQ(a.y, 2 * f.size);
        EXPECT_GT(a.x, f.size * 5);
        for (int c = ts::kFirstGlyph; c <= ts::kLastGlyph; ++c)
            ASSERT_TRUE(shipped.GetGlyph(wchar_t(c)) == built.GetGlyph(wchar_t(c))) << f.id << " glyph " << c;
        EXPECT_EQ(shipped.GetSurface()->GetHeight(), built.GetSurface()->GetHeight()) << f.id;
        if (f.outline >= 1.0f) {
            ASSERT_TRUE(shipped.GetOutlineSurface()) << f.id;
            EXPECT_FALSE(fs::exists(dir / ("player/" + ts::ToNarrow(ts::FontOutlinePath(ts::ToWide(f.id), f.outline)))));
        }
    }
}

// The sound events that the code names, from the content's list.
std::vector<std::string> NamedEvents()
{
    std::vector<std::string> events;
    std::ifstream in(KX_CONTENT_DIR "/required.txt");
    std::string kind, value, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        // Several parts of the game may name one event: it is checked once.
        if (words >> kind >> value && kind == "sound" &&
            std::find(events.begin(), events.end(), value) == events.end())
            events.push_back(value);
    }
    return events;
}

double Rms(const std::vector<uint8_t>& pcm)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 1 < pcm.size(); i += 2, ++n) {
        const auto s = int16_t(pcm[i] | (pcm[i + 1] << 8));
        sum += double(s) * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

class SampleSound : public ::testing::TestWithParam<std::string> {};

// The engine renders to the manual clock: the output is played by hand,
// 20 ms a block, while the library's own timer thread fills its buffer.
// Each tick of that thread (every 20 ms) refills the whole ring, which runs
// about 190 ms ahead of what is heard, so four blocks can be played per
// tick: the render runs faster than real time and still never reads past
// what was mixed.
TEST_P(SampleSound, EventRendersAudiblePcm)
{
    SKIP_WITHOUT_SAMPLE_SET();
    dsound::SetManualClock(true);
    VelaInit(KX_GAME_DIR "/audio/", nullptr);
    ASSERT_TRUE(Whorl::VelaIsInitialised());
    auto play = [](int blocks) {
        std::vector<uint8_t> heard;
        constexpr int kBlocksPerTick = 4;
        for (int i = 0; i < blocks; ++i) {
            std::vector<uint8_t> block(3528);
            dsound::AdvanceManualClock(block.data(), block.size());
            heard.insert(heard.end(), block.begin(), block.end());
            if (i % kBlocksPerTick == kBlocksPerTick - 1 || i == blocks - 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return heard;
    };
    const double before = Rms(play(3));
    VelaEvent(GetParam().c_str());
    // The ring runs about 190 ms ahead of what is heard; the shortest
    // sound (a click) lasts about 20 ms.  On a loaded machine the timer
    // thread may mix late, so the render goes on (up to 120 blocks, 2.4 s
    // of sound) until the sound was heard and 8 blocks more.
    auto peakOf = [](const std::vector<uint8_t>& pcm) {
        int16_t peak = 0;
        for (size_t i = 0; i + 1 < pcm.size(); i += 2)
            peak = std::max<int16_t>(peak, int16_t(std::abs(int16_t(pcm[i] | (pcm[i + 1] << 8)))));
        return peak;
    };
    std::vector<uint8_t> after = play(16);
    for (int more = 0; peakOf(after) <= 3000 && more < 104; more += 8) {
        const std::vector<uint8_t> next = play(8);
        after.insert(after.end(), next.begin(), next.end());
    }
    VelaShutdown();
    dsound::SetManualClock(false);
    EXPECT_EQ(before, 0.0);
    EXPECT_GT(peakOf(after), 3000) << GetParam();
    EXPECT_GT(Rms(after), 20.0) << GetParam();
}

// A board cell still to turn (plain, or silver half-way) never reads as a
// gold one: its tile is a cool colour where gold is warm (more blue than
// red), and far from gold (CIE76 colour difference), in the middle and in
// the corners that the jewels leave to see, on every cel of the strips.
struct Lab {
    double l, a, b;
};

Lab LabOf(const unsigned char* bgra)
{
    auto lin = [](unsigned char v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = lin(bgra[2]), g = lin(bgra[1]), b = lin(bgra[0]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(SampleBoardTiles, ACellStillToTurnStandsApartFromAGoldOne)
{
    SKIP_WITHOUT_SAMPLE_SET();
    struct Strip {
        cairo_surface_t* image;
        int cels;
    };
    auto load = [](const char* name) {
        const std::string file = std::string(KX_GAME_DIR) + "/img/jewel/" + name;
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << file;
        return Strip{image, cairo_image_surface_get_width(image) / 40};
    };
    auto pixel = [](const Strip& strip, int cel, int x, int y) {
        cairo_surface_flush(strip.image);
        return cairo_image_surface_get_data(strip.image) + y * cairo_image_surface_get_stride(strip.image) +
               (cel % strip.cels * 40 + x) * 4;
    };
    const Strip gold = load("goldspaceimg.png");
    ASSERT_EQ(cairo_surface_status(gold.image), CAIRO_STATUS_SUCCESS);
    const int points[][2] = {{20, 20}, {6, 6}, {33, 6}, {6, 33}};
    for (const char* name : {"normalspaceimg.png", "silverspaceimg.png"}) {
        const Strip other = load(name);
        ASSERT_EQ(cairo_surface_status(other.image), CAIRO_STATUS_SUCCESS);
        for (int cel = 0; cel < other.cels; ++cel)
            for (const auto& pt : points) {
                const unsigned char* p = pixel(other, cel, pt[0], pt[1]);
                ASSERT_EQ(p[3], 255) << name << " is solid at " << pt[0] << "," << pt[1];
                EXPECT_GE(p[0], p[2]) << name << " cel " << cel << " is cool at " << pt[0] << "," << pt[1];
                const Lab t = LabOf(p), g = LabOf(pixel(gold, cel, pt[0], pt[1]));
                const double difference = std::sqrt((t.l - g.l) * (t.l - g.l) + (t.a - g.a) * (t.a - g.a) +
                                                    (t.b - g.b) * (t.b - g.b));
                EXPECT_GE(difference, 50.0) << name << " cel " << cel << " at " << pt[0] << "," << pt[1];
            }
        cairo_surface_destroy(other.image);
    }
    cairo_surface_destroy(gold.image);
}

INSTANTIATE_TEST_SUITE_P(NamedEvents, SampleSound, ::testing::ValuesIn(NamedEvents()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
