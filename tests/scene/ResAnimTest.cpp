// ResAnim: the cel grid, surfaces by memory mode and size, the alpha source,
// the missing-image placeholder, the blur and reloading changed files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "ResTestSupport.h"
#include "scene/ResAnim.h"
#include "shell/CellSurface.h"
#include "shell/HugeSurface.h"
#include "scene/XmlData.h"

namespace {

using restest::TouchLater;

// Checks how an image becomes a surface cut into a grid of cels, partly on bare ResAnim objects
// with surfaces in memory and partly through the resource manager. In the manager tests PNG files
// are written to the test root, definitions are read from XML, and loading returns a resource
// whose surface, grid and file time are then read back. The display's texture count and size limit
// show which kind of surface was chosen. Single bytes are compared through a helper that reads
// memory surfaces and gives null for other kinds, so its result is checked first where the kind is
// in question.
class ResAnimTest : public restest::ResourceTest {
protected:
    void Define(const std::string& entry)
    {
        // The entry is wrapped in a root element of its own, so a test can pass several images in
        // one string.
        XmlData list;
        ASSERT_TRUE(list.Parse("<r>" + entry + "</r>", L""));
        manager->LoadDefinitions(list, nullptr);
    }
    // Pixel (x, y) of a surface, as its bytes.
    static const uint8_t* Pixel(ts::Surface* surface, int x, int y)
    {
        auto* memory = dynamic_cast<ts::MemorySurface*>(surface);
        if (!memory)
            return nullptr;
        const ImageData& d = memory->GetImageData();
        // The pointer leads into the surface's own memory, so it is valid only while that surface
        // lives. Rows are pitch bytes apart, which need not equal the width times the pixel size.
        return d.data + y * d.pitch + x * d.bytesPerPixel;
    }
};

RefPtr<ts::Surface> Blank(int width, int height)
{
    // Handing the new surface to a RefPtr on return gives it its owner; no caller has to delete
    // it.
    auto* s = new ts::MemorySurface;
    s->Create(width, height, 4, 3);
    return s;
}

ts::Rect CelRect(const ResAnim& anim, int loop, int cel)
{
    // The RefPtr keeps the cel alive while its rectangle is read. A cel that is missing, or that
    // is the whole surface and no cell, gives the rectangle of -1s, which matches no expected
    // value.
    RefPtr<ts::Surface> s = anim.GetCel(loop, cel);
    auto* c = dynamic_cast<ts::CellSurface*>(s.Get());
    return c ? c->GetRect() : ts::Rect(-1, -1, -1, -1);
}

}  // namespace

TEST(ResAnimGrid, CelsAreColumnsAndLoopsAreRows)
{
    // Cel sizes are whole divisions: 100 / 3 = 33, so the third cel starts at 66 and ends before
    // 99. Asking for 9 x 9 cels of a 4 x 2 image is cut to 4 x 2, which keeps every cel at least
    // one pixel large.
    struct Case {
        int width, height, cels, loops;
        int wantCels, wantLoops;
        ts::Rect last;  // the last cel's rectangle
    } cases[] = {
        {256, 128, 4, 2, 4, 2, {192, 64, 64, 64}},
        {100, 10, 3, 1, 3, 1, {66, 0, 33, 10}},  // the last column is in no cel
        {30, 30, 1, 3, 1, 3, {0, 20, 30, 10}},
        {8, 8, 0, -2, 1, 1, {0, 0, 8, 8}},       // counts below 1 count as 1
        {4, 2, 9, 9, 4, 2, {3, 1, 1, 1}},        // never more cels than pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.cels << "/" << c.loops);
        ResAnim anim;
        RefPtr<ts::Surface> surface = Blank(c.width, c.height);
        EXPECT_TRUE(anim.SetSurface(nullptr, surface, c.cels, c.loops));
        EXPECT_EQ(anim.GetCels(), c.wantCels);
        EXPECT_EQ(anim.GetLoops(), c.wantLoops);
        EXPECT_EQ(anim.GetSurface(), surface);
        // A grid of one cel has no cell surface around it, so CelRect would not work here and the
        // surfaces are compared directly.
        if (c.wantCels * c.wantLoops == 1) {
            EXPECT_EQ(anim.GetCel(0, 0), surface);  // the surface itself
        } else {
            EXPECT_EQ(CelRect(anim, c.wantLoops - 1, c.wantCels - 1), c.last);
        }
    }
}

TEST(ResAnimGrid, GetCelIndexesRowAfterRowAndWraps)
{
    ResAnim anim;
    EXPECT_EQ(anim.GetCel(0, 0), nullptr);  // nothing loaded
    anim.SetSurface(nullptr, Blank(256, 128), 4, 2);
    EXPECT_EQ(CelRect(anim, 0, 0), ts::Rect(0, 0, 64, 64));
    EXPECT_EQ(CelRect(anim, 0, 3), ts::Rect(192, 0, 64, 64));
    EXPECT_EQ(CelRect(anim, 1, 1), ts::Rect(64, 64, 64, 64));  // index 5
    // The index is loop x cels + cel, taken modulo the 8 cels: loop 2 gives 8, which is 0 again,
    // and cel 9 of loop 0 gives 1.
    EXPECT_EQ(anim.GetCel(2, 0), anim.GetCel(0, 0));            // wraps
    EXPECT_EQ(anim.GetCel(0, 9), anim.GetCel(0, 1));
    // The caller gets a reference of its own.
    RefPtr<ts::Surface> cel = anim.GetCel(1, 1);
    // The count is compared with itself and not with a fixed number, since the resource holds
    // references of its own.
    const int count = cel->GetRefCount();
    { RefPtr<ts::Surface> more = anim.GetCel(1, 1); EXPECT_EQ(cel->GetRefCount(), count + 1); }
    EXPECT_EQ(cel->GetRefCount(), count);
}

TEST(ResAnimFormats, NamesMapToShellFormats)
{
    // An empty name means no choice and gives 0, while an unknown one gives 3, the same as 8888. A
    // name has to match in full: 88 is not taken as the start of 888.
    struct Case {
        const char* name;
        int format;
    } cases[] = {{"", 0}, {"8888", 3}, {"888", 5}, {"565", 7}, {"4444", 8}, {"1555", 10}, {"bogus", 3}, {"88", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ResAnim::PixelFormatFromName(c.name), c.format) << c.name;
}

TEST(ResAnimAlpha, AlphaComesFromTheLayoutsChannel)
{
    // alpha source pixel bytes 10, 20, 30, 40
    struct Case {
        int format;
        int alphaWidth;
        uint8_t expected;
    } cases[] = {{3, 2, 30}, {4, 2, 10}, {7, 2, 99}, {3, 3, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Every byte starts at 99, so a pixel that was not written can be told from each of the
        // source values.
        std::vector<uint8_t> main(2 * 1 * 4, 99);
        ImageData image(2, 1, 4, 8, c.format, main.data());
        std::vector<uint8_t> alpha(static_cast<size_t>(c.alphaWidth) * 4);
        for (size_t i = 0; i < alpha.size(); i += 4) {
            alpha[i] = 10; alpha[i + 1] = 20; alpha[i + 2] = 30; alpha[i + 3] = 40;
        }
        ImageData source(c.alphaWidth, 1, 4, c.alphaWidth * 4, 3, alpha.data());
        ResAnim::ApplyAlphaSource(image, source);
        // Bytes 3 and 7 are the alpha of the first and the second pixel.
        EXPECT_EQ(main[3], c.expected);
        EXPECT_EQ(main[7], c.expected);
        EXPECT_EQ(main[0], 99);  // colour untouched
    }
}

TEST(ResAnimBlur, WeightsFallOffSquared)
{
    // One bright pixel in the middle of a black 9 x 9 image: the horizontal
    // pass gives 255 x 25 / 85 = 75, the vertical 75 x 25 / 85 = 22.
    std::vector<uint8_t> pixels(9 * 9 * 4, 0);
    // First byte of pixel (4,4), in rows of nine pixels of four bytes.
    pixels[(4 * 9 + 4) * 4] = 255;
    ImageData image(9, 9, 4, 36, 3, pixels.data());
    // Source and target are the same image, so the blur has to work in place. With radius 4 a
    // pixel at distance d weighs (5 - d) squared: 25 in the middle, then 16, 9, 4 and 1 on both
    // sides, 85 in all.
    ResAnim::BlurImage(image, image, 4);
    EXPECT_EQ(pixels[(4 * 9 + 4) * 4], 22);
    // Next to it: weights 16 (horizontal) and 25 (vertical):
    // 255 x 16 / 85 = 48, then 48 x 25 / 85 = 14.
    EXPECT_EQ(pixels[(4 * 9 + 5) * 4], 14);
    // The other channels were black and stay black, as each channel is blurred by itself.
    EXPECT_EQ(pixels[(4 * 9 + 4) * 4 + 1], 0);

    // A constant image stays constant, edges included (weights renormalise).
    std::vector<uint8_t> flat(5 * 3 * 4, 77);
    ImageData f(5, 3, 4, 20, 3, flat.data());
    ResAnim::BlurImage(f, f, 4);
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 77), static_cast<long>(flat.size()));

    // Too wide a radius, or sizes that differ: nothing happens.
    ResAnim::BlurImage(image, image, 16);
    EXPECT_EQ(pixels[(4 * 9 + 4) * 4], 22);
    std::vector<uint8_t> other(4 * 4 * 4, 5);
    ImageData o(4, 4, 4, 16, 3, other.data());
    ResAnim::BlurImage(image, o, 1);
    EXPECT_EQ(other[0], 5);
}

TEST_F(ResAnimTest, MissingImageLoadsAsALabelledPlaceholder)
{
    Define("<image id='ghost' file='img/ghost.png' cels='2'/>");
    restest::LogWatch log;
    // A missing file does not make the load fail: the caller gets a usable resource and the log
    // tells what is wrong.
    ResAnim* anim = manager->LoadAnim(L"ghost");
    ASSERT_NE(anim, nullptr);
    // One entry of two lines that names what is missing.
    EXPECT_EQ(log.Count(L"ERROR: can't load or find animation:\nid: 'ghost' path: 'img/ghost.png'\n"), 1);
    RefPtr<ts::Surface> surface = anim->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 256);
    EXPECT_EQ(surface->GetHeight(), 256);
    EXPECT_EQ(anim->GetCels(), 2);  // the grid still applies
    // No file was read, so there is no time to remember.
    EXPECT_EQ(anim->GetFileTime(), 0);

    // Blurred noise sits near the middle grey; the text shows as light lines.
    ImageData pixels;
    ASSERT_TRUE(ts::LockImageData(pixels, surface.Get(), nullptr, true, false));
    int light = 0;
    int middle = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // The tests are on ranges, because the placeholder is noise and its exact bytes are
            // not fixed here.
            const uint8_t* p = pixels.data + y * pixels.pitch + x * 4;
            EXPECT_EQ(p[3], 255);
            if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250)
                ++light;
            else if (p[0] > 60 && p[0] < 200)
                ++middle;
        }
    surface->Unlock();
    // The two bounds are loose: some 500 light pixels are enough to show there is text, and more
    // than half of the 65536 pixels must be grey.
    EXPECT_GT(light, 500);
    EXPECT_GT(middle, 256 * 256 / 2);
}

TEST_F(ResAnimTest, SurfaceKindFollowsModeAndSize)
{
    Write("img/a.png", restest::MakePng(40, 20));
    Define("<image id='tex' file='img/a.png' cels='2' crop='5,6,7,8'/>");
    ResAnim* tex = manager->LoadAnim(L"tex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(display.texturesMade, 1);
    // Only the first two crop numbers show up here, as the offset. The grid still divides the full
    // width of 40, so the second cel starts at 20.
    EXPECT_EQ(tex->GetOffset(), ts::Point(5, 6));
    EXPECT_EQ(CelRect(*tex, 0, 1), ts::Rect(20, 0, 20, 20));
    EXPECT_NE(tex->GetFileTime(), 0);  // a loose file: its time is known

    // The same file under a new id becomes a resource of its own. The last argument asks for it to
    // stay in memory, which is why the texture count does not grow and its bytes can be read.
    ResAnim* ram = manager->LoadImage(L"img/a.png", L"", 1, 1, L"ram", L"", L"ram");
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(display.texturesMade, 1);  // kept in memory, no texture
    const uint8_t* p = Pixel(ram->GetSurface().Get(), 3, 2);
    ASSERT_NE(p, nullptr);
    // The test picture holds x in byte 0 and y in byte 1, so pixel (3,2) reads 3 and 2, with an
    // alpha of 200.
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[3], 200);

    // Both sides of the 40 x 20 image are now over the limit, so one texture cannot hold it. To
    // the caller the huge surface still looks like one image, and cels are cut from it as usual.
    display.maxTexture = 16;
    ResAnim* huge = manager->LoadImage(L"img/a.png", L"", 2, 1, L"huge", L"", L"");
    ASSERT_NE(huge, nullptr);
    EXPECT_NE(dynamic_cast<ts::HugeSurface*>(huge->GetSurface().Get()), nullptr);
    EXPECT_EQ(huge->GetSurface()->GetWidth(), 40);
    EXPECT_EQ(CelRect(*huge, 0, 1), ts::Rect(20, 0, 20, 20));

    // The single-texture flag ignores the grid.
    display.maxTexture = 2048;
    Define("<image id='grid' file='img/a.png' cels='4' loops='2'/>");
    ResourceDescriptor* d = manager->FindDefinition(L"grid");
    // The option is set on the definition before the first load, since it is read while loading;
    // the 4 x 2 grid then becomes a single cel.
    d->Option(imageopt::kSingleTexture) = L"1";
    ResAnim* single = manager->LoadAnim(L"grid");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetCels(), 1);
    EXPECT_EQ(single->GetLoops(), 1);
}

TEST_F(ResAnimTest, AlphaSourceOfTheSameSizeReplacesAlpha)
{
    Write("img/a.png", restest::MakePng(8, 8));
    Write("img/mask.png", restest::MakePng(8, 8, 77));
    Write("img/small.png", restest::MakePng(4, 4, 77));
    Define("<image id='masked' file='img/a.png' alphaSrc='img/mask.png'/>"
           "<image id='wrong' file='img/a.png' alphaSrc='img/small.png'/>"
           "<image id='gone' file='img/a.png' alphaSrc='img/none.png'/>");
    // A mask of another size, or one that is missing, leaves the image's own alpha of 200 and does
    // not stop the load.
    struct Case {
        const wchar_t* id;
        uint8_t alpha;
    } cases[] = {{L"masked", 77}, {L"wrong", 200}, {L"gone", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::ToNarrow(c.id));
        ResAnim* anim = manager->LoadAnim(c.id);
        ASSERT_NE(anim, nullptr);
        const uint8_t* p = Pixel(anim->GetSurface().Get(), 5, 5);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[3], c.alpha);
        // Byte 0 still holds the x of pixel (5,5), so only the alpha was replaced.
        EXPECT_EQ(p[0], 5);
    }
}

TEST_F(ResAnimTest, ChangedFilesReloadWhenTheSizeIsUnchanged)
{
    Write("img/a.png", restest::MakePng(8, 8, 7));
    ResAnim* anim = manager->LoadImage(L"img/a.png", L"", 1, 1, L"live", L"", L"");
    ASSERT_NE(anim, nullptr);
    // The bare pointer is kept on purpose, to show later that a reload writes into the same
    // surface and does not swap it. The resource holds the reference that keeps it alive.
    ts::Surface* surface = anim->GetSurface().Get();
    EXPECT_EQ(Pixel(surface, 1, 1)[2], 7);

    manager->ReloadChangedImages();  // unchanged: nothing happens
    EXPECT_EQ(Pixel(surface, 1, 1)[2], 7);

    Write("img/a.png", restest::MakePng(8, 8, 99));
    TouchLater(root / "img/a.png", 10);
    manager->ReloadChangedImages();
    EXPECT_EQ(anim->GetSurface().Get(), surface);  // same surface, new pixels
    EXPECT_EQ(Pixel(surface, 1, 1)[2], 99);

    Write("img/a.png", restest::MakePng(16, 8, 55));
    TouchLater(root / "img/a.png", 20);
    manager->ReloadChangedImages();
    // Holders of the surface and its cels count on its size, so the 16 x 8 picture is passed over
    // as a whole: the size stays 8 and the pixels keep the 99 of the last reload.
    EXPECT_EQ(surface->GetWidth(), 8);  // another size is not applied
    EXPECT_EQ(Pixel(surface, 1, 1)[2], 99);
}

TEST_F(ResAnimTest, ForgettingTheDefinitionLeavesTheResourceWhole)
{
    Write("img/a.png", restest::MakePng(8, 8));
    ResAnim* anim = manager->LoadImage(L"img/a.png", L"", 1, 1, L"a", L"", L"");
    ASSERT_NE(anim, nullptr);
    // The definition goes away while the resource made from it is still in use, so the resource
    // must not depend on the manager's entry.
    manager->RemoveDefinition(manager->FindDefinition(L"a"));
    ASSERT_NE(anim->GetDescriptor(), nullptr);
    EXPECT_EQ(anim->GetDescriptor()->file, L"img/a.png");
    Write("img/a.png", restest::MakePng(8, 8, 1));
    TouchLater(root / "img/a.png", 10);
    manager->ReloadChangedImages();  // reads its own copy of the definition
    // The new byte can only have come from the file named in the resource's own descriptor.
    EXPECT_EQ(Pixel(anim->GetSurface().Get(), 0, 0)[2], 1);
}
