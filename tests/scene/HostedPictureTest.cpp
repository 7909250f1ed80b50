// The hosted game's picture reaches the item's surface only where it
// changed: a blit of the test's own picture replaces the library's, and a
// memory surface records every lock it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "HostingTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/FrameworkGameItem.h"
#include "shell/HugeSurface.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

namespace {

using ts::Rect;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kPitch = size_t(kWidth) * 4;

// The fake game's display and what its blit answers.
std::vector<uint8_t> gPicture;
bool gBlitAnswer = true;
int gBlits = 0;
void* gBlitTarget = nullptr;  // where the last blit wrote

// As the library's blit: min(height, display height) rows of min(width,
// display width) pixels, rows `pitch` bytes apart.
bool FakeBlit(void* pixels, int width, int height, int pitch) {
    ++gBlits;
    gBlitTarget = pixels;
    if (!gBlitAnswer) return false;
    const int w = std::min(width, kWidth);
    const int h = std::min(height, kHeight);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch), gPicture.data() + size_t(y) * kPitch,
                    size_t(w) * 4);
    return true;
}

uint8_t* PixelOf(int x, int y) { return gPicture.data() + size_t(y) * kPitch + size_t(x) * 4; }

// A pixel of the game's picture changes (its blue byte is inverted).
void Touch(int x, int y) { PixelOf(x, y)[0] ^= 0xFF; }

void FillPattern() {
    gPicture.assign(kPitch * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = PixelOf(x, y);
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 3);
            p[2] = uint8_t(x ^ y);
            p[3] = 0xFF;
        }
}

// A memory surface that records the rectangle of each lock (the whole
// surface for none) and refuses locks while `refuse` is set.
class RecordingSurface : public ts::MemorySurface {
public:
    RecordingSurface(int width, int height) { Create(width, height, 4, ts::kFormatBGRX); }
    bool Lock(int mode, const Rect* rect, int* pitch, uint8_t** bits) override {
        locks.push_back(rect ? *rect : Rect(0, 0, GetWidth(), GetHeight()));
        modes.push_back(mode);
        if (refuse) {
            if (pitch) *pitch = 0;
            if (bits) *bits = nullptr;
            return false;
        }
        const bool locked = MemorySurface::Lock(mode, rect, pitch, bits);
        if (locked && pitch && shortPitch) *pitch = shortPitch;
        return locked;
    }
    std::vector<Rect> locks;
    int shortPitch = 0;  // when set, the pitch a lock answers
    std::vector<int> modes;
    bool refuse = false;
};

// "x,y wxh" for each rectangle, so a failure reads as rectangles.
std::string Describe(const std::vector<Rect>& rects) {
    std::string out;
    for (const Rect& r : rects)
        out += (out.empty() ? "" : " | ") + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height);
    return out.empty() ? "none" : out;
}
#define EXPECT_LOCKS(surface, ...) EXPECT_EQ(Describe((surface)->locks), Describe(std::vector<Rect>{__VA_ARGS__}))

class PictureGame : public FrameworkGameItem {
public:
    std::wstring GetLibraryName() override { return L"FakeGame.dll"; }
};

// The first pixel row (x, y) where the surface's picture and the game's
// differ, or "same".
std::string Compare(ts::Surface* surface) {
    ImageData image;
    if (!ts::LockImageData(image, surface, nullptr, true, false)) return "unlockable";
    std::string answer = "same";
    for (int y = 0; y < kHeight && answer == "same"; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (std::memcmp(image.data + size_t(y) * image.pitch + size_t(x) * 4, PixelOf(x, y), 4) != 0) {
                answer = std::to_string(x) + "," + std::to_string(y);
                break;
            }
    surface->Unlock();
    return answer;
}

class HostedPictureTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        FillPattern();
        gBlitAnswer = true;
        gBlits = 0;
        item = std::make_unique<PictureGame>();
        root->AddChild(item.get());
        item->StartGame(kWidth, kHeight);
        ASSERT_TRUE(item->GetInstanceData() && item->GetInstanceData()->started)
            << "the stand-in library beside the test did not start";
        Bind();
    }
    void TearDown() override {
        item.reset();
        SceneTest::TearDown();
    }

    // The test's blit in place of the library's; every engine frame is
    // copied, whatever the library would report.
    void Bind() {
        item->GetInstanceData()->blitDisplaySurface = &FakeBlit;
        item->GetInstanceData()->displayUpdated = nullptr;
    }
    // Gives the item a recording surface of this size.
    RecordingSurface* Record(int width = kWidth, int height = kHeight) {
        auto* surface = new RecordingSurface(width, height);
        item->SetSurface(RefPtr<ts::Surface>(surface));
        return surface;
    }
    // One engine frame and its copy.
    void Frame() {
        gFakeNow += 20;
        item->Update();
    }

    InstalledMemoryDisplay display;
    std::unique_ptr<PictureGame> item;
};

struct ChangeCase {
    const char* what;  // also the case's name
    void (*change)();
    std::vector<Rect> locks;  // of the frame after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class HostedPictureChanges : public HostedPictureTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(HostedPictureChanges, OnlyTheChangedRectangleIsLockedAndCopied) {
    const ChangeCase& c = GetParam();
    RecordingSurface* surface = Record();
    Frame();
    EXPECT_LOCKS(surface, Rect(0, 0, kWidth, kHeight)) << "the first copy is whole";
    surface->locks.clear();

    c.change();
    Frame();
    EXPECT_EQ(Describe(surface->locks), Describe(c.locks)) << c.what;
    for (int mode : surface->modes) EXPECT_EQ(mode, ts::kLockWrite);
    EXPECT_EQ(Compare(surface), "same") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HostedPictureChanges,
    ::testing::Values(
        ChangeCase{"nothing changed", [] {}, {}},
        ChangeCase{"one pixel", [] { Touch(300, 200); }, {Rect(300, 200, 1, 1)}},
        ChangeCase{"two far pixels",
                   [] {
                       Touch(790, 7);
                       Touch(3, 580);
                   },
                   {Rect(3, 7, 788, 574)}},
        ChangeCase{"a short run in one row",
                   [] {
                       for (int x = 40; x < 48; ++x) Touch(x, 333);
                   },
                   {Rect(40, 333, 8, 1)}},
        ChangeCase{"the first row",
                   [] {
                       for (int x = 0; x < kWidth; ++x) Touch(x, 0);
                   },
                   {Rect(0, 0, kWidth, 1)}},
        ChangeCase{"the last column",
                   [] {
                       for (int y = 0; y < kHeight; ++y) Touch(kWidth - 1, y);
                   },
                   {Rect(kWidth - 1, 0, 1, kHeight)}},
        ChangeCase{"the corners only",
                   [] {
                       Touch(0, 0);
                       Touch(kWidth - 1, kHeight - 1);
                   },
                   {Rect(0, 0, kWidth, kHeight)}},
        ChangeCase{"the whole picture",
                   [] {
                       for (int y = 0; y < kHeight; ++y)
                           for (int x = 0; x < kWidth; ++x) Touch(x, y);
                   },
                   {Rect(0, 0, kWidth, kHeight)}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(HostedPictureTest, EachFrameIsComparedWithTheOneBeforeIt) {
    // The two buffers take turns: a frame is compared with the last copy,
    // never with the one before that.
    RecordingSurface* surface = Record();
    Frame();
    struct Step {
        int x, y;  // pixel touched before the frame; x < 0: none
        std::vector<Rect> locks;
    } steps[] = {
        {10, 20, {Rect(10, 20, 1, 1)}},
        {-1, 0, {}},
        {10, 20, {Rect(10, 20, 1, 1)}},  // back as it was
        {-1, 0, {}},
        {500, 400, {Rect(500, 400, 1, 1)}},
        {600, 100, {Rect(600, 100, 1, 1)}},
    };
    for (const Step& s : steps) {
        surface->locks.clear();
        if (s.x >= 0) Touch(s.x, s.y);
        Frame();
        EXPECT_EQ(Describe(surface->locks), Describe(s.locks)) << s.x << "," << s.y;
        EXPECT_EQ(Compare(surface), "same") << s.x << "," << s.y;
    }
}

TEST_F(HostedPictureTest, ANewSurfaceALostLockOrAnEmptyBlitAreHandled) {
    RecordingSurface* first = Record();
    const RefPtr<ts::Surface> keepFirst(first);  // still looked at once replaced
    Frame();

    // The surface made again: written whole, though the picture is the same.
    RecordingSurface* second = Record();
    Frame();
    EXPECT_LOCKS(second, Rect(0, 0, kWidth, kHeight));
    EXPECT_EQ(Compare(second), "same");
    EXPECT_EQ(first->locks.size(), 1u) << "the old surface is left alone";

    // Another size: whole again, within its own size.
    RecordingSurface* small = Record(400, 300);
    Frame();
    EXPECT_LOCKS(small, Rect(0, 0, 400, 300));

    // A refused lock leaves the surface behind the picture: the next copy
    // is whole, not the next change's rectangle only.
    RecordingSurface* surface = Record();
    Frame();
    Touch(1, 1);
    surface->refuse = true;
    surface->locks.clear();
    Frame();
    EXPECT_LOCKS(surface, Rect(1, 1, 1, 1));
    surface->refuse = false;
    surface->locks.clear();
    Touch(700, 500);
    Frame();
    EXPECT_LOCKS(surface, Rect(0, 0, kWidth, kHeight));
    EXPECT_EQ(Compare(surface), "same");

    // A lock whose rows are too short for the rectangle is not written
    // into; the next copy is whole.
    surface->locks.clear();
    for (int x = 100; x < 110; ++x) Touch(x, 50);
    Touch(100, 51);
    surface->shortPitch = 4;
    Frame();
    EXPECT_LOCKS(surface, Rect(100, 50, 10, 2));
    surface->shortPitch = 0;
    EXPECT_EQ(Compare(surface), "100,50") << "nothing copied";
    surface->locks.clear();
    Frame();
    EXPECT_LOCKS(surface, Rect(0, 0, kWidth, kHeight));
    EXPECT_EQ(Compare(surface), "same");

    // No picture from the game: nothing locked, and the next picture is
    // compared with what the surface shows.
    surface->locks.clear();
    gBlitAnswer = false;
    Touch(5, 6);
    const int blits = gBlits;
    Frame();
    EXPECT_EQ(gBlits, blits + 1);
    EXPECT_TRUE(surface->locks.empty());
    gBlitAnswer = true;
    Frame();
    EXPECT_LOCKS(surface, Rect(5, 6, 1, 1));
    EXPECT_EQ(Compare(surface), "same");
}

// The game's blit of a picture that covers every pixel of the buffer it is
// given with one byte.
uint8_t gFillByte = 0;
bool FillBlit(void* pixels, int width, int height, int pitch) {
    gBlitTarget = pixels;
    for (int y = 0; y < height; ++y) std::memset(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch), gFillByte, size_t(width) * 4);
    return true;
}

// Minor page faults of this thread so far.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A board's picture goes with its host: the next host's first copy blits
// into the same buffers, and where the next game's display does not reach
// the surface shows black, never the last board's pixels.
TEST_F(HostedPictureTest, TheNextPictureTakesTheLastOnesBuffersCleared) {
    constexpr int kWide = 880, kTall = 640;  // beyond the game's 800 x 600
    RecordingSurface lastSurface(kWide, kTall), nextSurface(kWide, kTall);
    const void* used[2] = {};
    {
        HostedPicture last;
        gFillByte = 0xAB;
        for (const void*& buffer : used) {
            last.Copy(&FillBlit, lastSurface);
            buffer = gBlitTarget;
            ++gFillByte;
        }
        ASSERT_NE(used[0], used[1]);
    }
    HostedPicture next;
    next.Copy(&FakeBlit, nextSurface);
    EXPECT_TRUE(gBlitTarget == used[0] || gBlitTarget == used[1]) << "the last picture's buffers are taken";
    ImageData image;
    ASSERT_TRUE(ts::LockImageData(image, &nextSurface, nullptr, true, false));
    std::string stale = "none";
    for (int y = 0; y < kTall && stale == "none"; ++y)
        for (int x = y < kHeight ? kWidth : 0; x < kWide; ++x)
            if (image.data[size_t(y) * image.pitch + size_t(x) * 4] != 0) {
                stale = std::to_string(x) + "," + std::to_string(y);
                break;
            }
    nextSurface.Unlock();
    EXPECT_EQ(stale, "none") << "the last board's pixels beside the game's display";
}

// Buffers prepared ahead on another thread: the first copy of a new picture
// faults in none of its own pages (a picture made in the frame faults in
// both buffers' 2 x 3.3 MB, some 1,600 pages).
TEST_F(HostedPictureTest, APicturePreparedAheadIsFirstCopiedWithoutTouchingNewPages) {
    constexpr int kWide = 1111, kTall = 777;  // a size no other case keeps
    RecordingSurface surface(kWide, kTall);
    // The surface's own pages are touched before: only the picture's count.
    int pitch = 0;
    uint8_t* bits = nullptr;
    ASSERT_TRUE(surface.Lock(ts::kLockWrite, nullptr, &pitch, &bits));
    std::memset(bits, 0, size_t(pitch) * kTall);
    surface.Unlock();
    std::thread([] { HostedPicture::PrepareAhead(kWide, kTall); }).join();
    HostedPicture picture;
    gFillByte = 0x11;
    const long before = MinorFaults();
    picture.Copy(&FillBlit, surface);
    const long faults = MinorFaults() - before;
    EXPECT_LT(faults, 100) << "pages first touched by the first copy";
    surface.locks.clear();
    picture.Copy(&FillBlit, surface);
    EXPECT_LOCKS(&surface) << "the second copy compares with the first";
}

TEST_F(HostedPictureTest, APictureTooLargeToKeepIsBlitIntoTheSurfaceItself) {
    // 4200 x 4100 pixels are more than a kept picture may hold.
    static_assert(size_t(4200) * 4100 * 4 > HostedPicture::kMaxBytes);
    RecordingSurface* huge = Record(4200, 4100);
    Frame();
    EXPECT_EQ(gBlitTarget, huge->GetImageData().data);
    EXPECT_LOCKS(huge, Rect(0, 0, 4200, 4100));
    RecordingSurface* normal = Record();
    Frame();
    EXPECT_NE(gBlitTarget, normal->GetImageData().data) << "an ordinary picture is kept in memory";
}

TEST_F(HostedPictureTest, AChangeAcrossCellsOfASplitSurfaceLandsInEachCell) {
    // The item's own surface, split into cells of at most 256 pixels.
    item.reset();
    display.maxTexture = 256;
    item = std::make_unique<PictureGame>();
    root->AddChild(item.get());
    item->StartGame(kWidth, kHeight);
    ASSERT_TRUE(item->GetInstanceData() && item->GetInstanceData()->started);
    Bind();
    auto* huge = dynamic_cast<ts::HugeSurface*>(item->GetSurface().Get());
    ASSERT_NE(huge, nullptr);
    ASSERT_GT(huge->GetCells().size(), 4u);
    Frame();
    // A block around the corner of four cells, and a pixel in another.
    for (int y = 250; y < 262; ++y)
        for (int x = 250; x < 262; ++x) Touch(x, y);
    Touch(700, 590);
    Frame();
    EXPECT_EQ(Compare(huge), "same");
}

}  // namespace
