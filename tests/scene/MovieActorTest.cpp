// Movie items over the movie stand-in: opening at the item's dimension,
// frames drawn in order, one cue per play, the end check, properties,
// commands and the shared library binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ActorTestSupport.h"
#include "HostingTestSupport.h"
#include "MovieTestSupport.h"
#include "scene/ItemFactory.h"
#include "scene/MovieActor.h"
#include "shell/Log.h"

namespace {

class CueCounter : public Item {
public:
    explicit CueCounter(const std::wstring& name) : Item(name) {}
    void OnCue(Item* source, int, int) override {
        ++cues;
        lastSource = source;
    }
    int cues = 0;
    Item* lastSource = nullptr;
};

// Compares whole lines, so a message has to match to the last character, but it may stand anywhere
// in the history.
bool LogHas(const std::wstring& line) {
    const auto history = ts::GetLogHistory();
    return std::find(history.begin(), history.end(), line) != history.end();
}

// The folder member comes first, so it is built before the display and the items and destroyed
// after them; the test's directory therefore stays current for as long as a movie can exist.
class Movies : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        next = std::make_unique<CueCounter>(L"nextStep");
        root->AddChild(next.get());
    }
    void TearDown() override {
        // The movie goes before the item it cues, and both go before the base takes down the root
        // they were added to.
        movie.reset();
        next.reset();
        SceneTest::TearDown();
    }

    // A movie item in the root from the attributes, in their order.
    void MakeMovie(const std::string& attributes) {
        // A second call replaces the movie of the first one, so a test can compare two items in
        // turn.
        movie = std::make_unique<MovieActor>();
        movie->SetName(L"intro");
        root->AddChild(movie.get());
        auto xml = ParseElement("<item itemType=\"MovieActor\" " + attributes + "/>");
        // Attributes take effect in the order they are written. A movie attribute opens the player
        // at once, so a dimension has to stand before it to count for the opening.
        movie->ApplyProperties(*xml, movie.get());
    }
    // The blank movie "m.swf", played with the cue nextStep.
    void PlayBlankMovie() {
        kxtest::WriteFileBytes(folder.dir / "m.swf", "");
        MakeMovie("movie=\"m.swf\"");
        Command("<c type=\"FlashPlay\" cue=\"nextStep\"/>");
    }
    void Command(const std::string& element) {
        auto xml = ParseElement(element);
        std::wstring type;
        xml->GetString(L"type", type, std::wstring());
        // The command gets both its type and the whole element, from which it reads its own
        // attributes such as cue or framenum. It must report the command as handled even when
        // there is no player to act on it.
        EXPECT_TRUE(movie->HandleCommand(type, *xml));
    }
    void Draw() {
        DrawContext context;
        context.display = &display;
        movie->Draw(context);
    }
    // Pixel (x, y) of the movie's surface as r, g, b.
    std::array<int, 3> PixelAt(int x, int y) {
        ImageData image;
        // The colour is copied out before Unlock, since the pixel pointer is only good while the
        // surface is locked. Pixels are stored blue first, so the bytes are taken in the order 2,
        // 1, 0.
        EXPECT_TRUE(ts::LockImageData(image, movie->GetSurface().Get(), nullptr, true, false));
        const uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
        std::array<int, 3> rgb{p[2], p[1], p[0]};
        movie->GetSurface()->Unlock();
        return rgb;
    }

    MovieFolder folder;
    InstalledMemoryDisplay display;
    std::unique_ptr<CueCounter> next;
    std::unique_ptr<MovieActor> movie;
};

TEST_F(Movies, TheMovieOpensAtTheDimensionGivenBeforeIt) {
    kxtest::WriteFileBytes(folder.dir / "m.swf", "");
    MakeMovie("dimension=\"320,240\" movie=\"m.swf\"");
    ASSERT_TRUE(movie->HasPlayer());
    // The surface is made by drawing, not by loading, so the size can only be read after a Draw.
    Draw();
    ASSERT_TRUE(movie->GetSurface());
    EXPECT_EQ(movie->GetSurface()->GetWidth(), 320);
    EXPECT_EQ(movie->GetSurface()->GetHeight(), 240);
    EXPECT_EQ(movie->GetWidth(), 320);
    EXPECT_EQ(movie->GetSurface()->GetFormat(), 3);

    // With no dimension given, the surface comes out at 150 x 150.
    MakeMovie("movie=\"m.swf\"");
    Draw();
    EXPECT_EQ(movie->GetSurface()->GetWidth(), 150);
    EXPECT_EQ(movie->GetSurface()->GetHeight(), 150);
    EXPECT_TRUE(movie->IsA(49) && movie->IsA(11) && movie->IsA(1) && movie->IsA(0));
    EXPECT_FALSE(movie->IsA(13));
}

TEST_F(Movies, AThreeFrameSidecarIsDrawnInOrderThenStops) {
    ts::Point size(40, 30);
    // The frames are 8 x 6 but the item is 40 x 30, so each picture has to be stretched to fill
    // it.
    std::filesystem::create_directories(folder.dir / "frames");
    WriteSolidPng(folder.dir / "frames/f1.png", 8, 6, 255, 0, 0);
    WriteSolidPng(folder.dir / "frames/f2.png", 8, 6, 0, 255, 0);
    WriteSolidPng(folder.dir / "frames/f3.png", 8, 6, 0, 0, 255);
    // The frame files count from 1.
    kxtest::WriteFileBytes(folder.dir / "m.swf.cfg", "rate=10\nframes=frames/f%d.png\ncount=3\n");
    MakeMovie("dimension=\"40,30\" movie=\"m.swf\"");
    ASSERT_TRUE(movie->HasPlayer());
    EXPECT_EQ(movie->GetPlayerCount(), 3);
    Command("<c type=\"FlashPlay\" cue=\"nextStep\"/>");

    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const std::array<int, 3> expected[] = {red, green, blue};
    for (int frame = 0; frame < 3; ++frame) {
        // At 10 frames a second a frame lasts 100 ms. The clock starts at 1000, so 1050, 1150 and
        // 1250 each fall in the middle of a frame, away from rounding at its edges.
        gMovieNow = 1000 + uint32_t(frame) * 100 + 50;
        movie->Update();
        Draw();
        EXPECT_EQ(PixelAt(0, 0), expected[frame]) << "frame " << frame;
        // The far corner shows that the frame covers the whole item and not just its own 8 x 6
        // pixels.
        EXPECT_EQ(PixelAt(size.x - 1, size.y - 1), expected[frame]) << "frame " << frame;
        EXPECT_EQ(next->cues, 0);
    }
    // Three frames of 100 ms end at exactly 1300. This update both stops the movie and sends the
    // cue.
    gMovieNow = 1300;
    movie->Update();
    EXPECT_EQ(next->cues, 1);
    EXPECT_EQ(next->lastSource, movie.get());
    EXPECT_FALSE(movie->IsStarted());
    Draw();
    EXPECT_EQ(PixelAt(0, 0), blue) << "stopped on the last frame";
}

TEST_F(Movies, FrameFilesFollowTheirPattern) {
    WriteSolidPng(folder.dir / "a001.png", 4, 4, 10, 20, 30);
    kxtest::WriteFileBytes(folder.dir / "m.swf.cfg", "rate=5\nframes=a%03d.png\ncount=1\n");
    // Never played, the movie still draws its first frame; number 1 through %03d gives a001.png.
    MakeMovie("dimension=\"4,4\" movie=\"m.swf\"");
    Draw();
    EXPECT_EQ(PixelAt(1, 1), (std::array<int, 3>{10, 20, 30}));
}

TEST_F(Movies, NamesFindTheirFilesWhateverTheirCase) {
    std::filesystem::create_directories(folder.dir / "movies");
    WriteSolidPng(folder.dir / "movies/frame1.png", 4, 4, 0, 200, 0);
    kxtest::WriteFileBytes(folder.dir / "movies/intro.swf.cfg", "rate=5\nframes=FRAME%d.PNG\ncount=2\n");
    // The backslash and the capitals have to be resolved to movies/intro.swf, and the frame
    // pattern is looked up beside the movie, not in the current directory. Only the sidecar
    // exists, and that is enough to open the movie.
    MakeMovie("dimension=\"4,4\" movie=\"Movies\\Intro.swf\"");
    ASSERT_TRUE(movie->HasPlayer());
    // The count is taken from the sidecar; the second frame has no file, yet it is counted.
    EXPECT_EQ(movie->GetPlayerCount(), 2);
    Draw();
    EXPECT_EQ(PixelAt(0, 0), (std::array<int, 3>{0, 200, 0}));
}

TEST_F(Movies, WithoutASidecarAMovieIsOneBlankSecond) {
    PlayBlankMovie();
    // The blank second runs from 1000 to 2000, so 1999 is the last moment without a cue.
    gMovieNow = 1999;
    movie->Update();
    EXPECT_EQ(next->cues, 0);
    Draw();
    EXPECT_EQ(PixelAt(10, 10), (std::array<int, 3>{0, 0, 0}));
    gMovieNow = 2000;
    movie->Update();
    EXPECT_EQ(next->cues, 1);
    EXPECT_TRUE(LogHas(L"--> intro is cuing nextStep"));
    // Stopping again cues nothing: one cue per play.
    Command("<c type=\"FlashStop\"/>");
    movie->Update();
    EXPECT_EQ(next->cues, 1);
}

TEST_F(Movies, StoppingDuringPlaybackCuesAtOnce) {
    PlayBlankMovie();
    gMovieNow = 1100;
    movie->Update();
    EXPECT_EQ(next->cues, 0);
    // A stop before the end cues straight from the command, without waiting for an Update. It also
    // uses up the cue of this play, so passing the natural end later adds none.
    Command("<c type=\"FlashStop\"/>");
    EXPECT_EQ(next->cues, 1);
    gMovieNow = 5000;
    movie->Update();
    EXPECT_EQ(next->cues, 1);
}

TEST_F(Movies, WithoutStopAtEndAnEndedMovieStaysStarted) {
    PlayBlankMovie();
    movie->SetStopAtEnd(false);
    // Two seconds after the start, well past the blank movie's one second, so only the
    // switched-off end check keeps it started.
    gMovieNow = 3000;
    movie->Update();
    EXPECT_TRUE(movie->IsStarted());
    EXPECT_EQ(next->cues, 0);
}

TEST_F(Movies, AMissingCueTargetIsLoggedAndAMissingCueNameKeepsTheCue) {
    kxtest::WriteFileBytes(folder.dir / "m.swf", "");
    MakeMovie("movie=\"m.swf\"");
    movie->SetCue(L"gone");
    Command("<c type=\"FlashPlay\" cue=\"noSuchItem\"/>");
    // The play command names an item that does not exist, so the cue set before it stays in place.
    // The stop then tries that older name and logs the failure.
    EXPECT_EQ(movie->GetCue(), L"gone");
    Command("<c type=\"FlashStop\"/>");
    EXPECT_TRUE(LogHas(L"Cue target not found! intro is trying to cue gone"));
}

TEST_F(Movies, AMovieThatCannotOpenLeavesNoPlayer) {
    MakeMovie("movie=\"missing.swf\"");
    EXPECT_FALSE(movie->HasPlayer());
    EXPECT_FALSE(movie->LoadMovie(L"missing.swf"));
    // Without a player the calls fail quietly: actions return false, frame numbers are -1 and the
    // back colour reads as opaque black.
    EXPECT_FALSE(movie->PlayMovie());
    EXPECT_FALSE(movie->RewindMovie());
    EXPECT_EQ(movie->GetPlayerValue(), -1);
    EXPECT_EQ(movie->GetPlayerCount(), -1);
    EXPECT_EQ(movie->GetPlayerBackColor(), ts::Color(0, 0, 0, 255));
    Command("<c type=\"FlashGotoFrame\" framenum=\"2\"/>");
}

TEST_F(Movies, FrameCommandsMoveThePlayer) {
    // No frame pictures are written, as moving between frames does not need them. Frame values run
    // from 0 to count - 1, here 0 to 4, although the files are numbered from 1.
    kxtest::WriteFileBytes(folder.dir / "m.swf.cfg", "rate=10\nframes=f%d.png\ncount=5\n");
    MakeMovie("movie=\"m.swf\" backcolor=\"10,20,30\"");
    EXPECT_EQ(movie->GetBackColor(), ts::Color(10, 20, 30, 255));
    Command("<c type=\"FlashGotoFrame\" framenum=\"3\"/>");
    EXPECT_EQ(movie->GetPlayerValue(), 3);
    Command("<c type=\"FlashGoForward\"/>");
    EXPECT_EQ(movie->GetPlayerValue(), 4);
    Command("<c type=\"FlashGoForward\"/>");
    EXPECT_EQ(movie->GetPlayerValue(), 4) << "the last frame is the end";
    Command("<c type=\"FlashGoBackward\"/>");
    EXPECT_EQ(movie->GetPlayerValue(), 3);
    Command("<c type=\"FlashRewind\"/>");
    EXPECT_EQ(movie->GetPlayerValue(), 0);
    movie->SetPlayerBackColor(ts::Color(1, 2, 3, 9));
    // The player keeps only red, green and blue, so the alpha of 9 comes back as 255.
    EXPECT_EQ(movie->GetPlayerBackColor(), ts::Color(1, 2, 3, 255));
}

TEST_F(Movies, ALaterDimensionResizesAndRecreatesTheSurface) {
    kxtest::WriteFileBytes(folder.dir / "m.swf", "");
    MakeMovie("movie=\"m.swf\"");
    Draw();
    const int made = display.surfacesMade;
    Draw();
    EXPECT_EQ(display.surfacesMade, made) << "made once while the size stays";
    // The new size only marks the surface as stale; the next Draw replaces it.
    movie->SetProperty(L"dimension", L"64,32");
    EXPECT_TRUE(movie->IsSurfaceStale());
    Draw();
    EXPECT_EQ(movie->GetSurface()->GetWidth(), 64);
    EXPECT_EQ(movie->GetSurface()->GetHeight(), 32);
    EXPECT_EQ(PixelAt(63, 31), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(Movies, TwoItemsShareOneBindingAndAnAbsentLibraryIsAskedForOnce) {
    kxtest::WriteFileBytes(folder.dir / "m.swf", "");
    flash::SetAbsent(true);
    // The request counter runs on across tests, so only the difference is compared.
    const int before = flash::GetCommunicatorRequests();
    MovieActor a, b;
    EXPECT_FALSE(a.LoadMovie(L"m.swf"));
    EXPECT_FALSE(b.LoadMovie(L"m.swf"));
    flash::SetAbsent(false);
    // The failed attempt is remembered for all items: the library is back, but nothing asks again
    // until the binding is reset. Three loads therefore make one request.
    EXPECT_FALSE(a.LoadMovie(L"m.swf")) << "never retried";
    EXPECT_EQ(flash::GetCommunicatorRequests() - before, 1);

    MovieActor::ResetLibraryBinding();
    const int present = flash::GetCommunicatorRequests();
    EXPECT_TRUE(a.LoadMovie(L"m.swf"));
    EXPECT_TRUE(b.LoadMovie(L"m.swf"));
    // Success is shared in the same way: the second item uses what the first one obtained.
    EXPECT_EQ(flash::GetCommunicatorRequests() - present, 1);
}

TEST_F(Movies, TheFactoryMakesMovieItems) {
    BlocksItemFactory factory;
    auto xml = ParseElement("<item itemType=\"MovieActor\"/>");
    std::unique_ptr<Item> made(factory.Create(*xml));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsA(kTypeMovieActor));
    // The element gives no name, so the item is called after its type.
    EXPECT_EQ(made->GetName(), L"MovieActor");
}

TEST(MovieSidecar, UnsafeOrOutOfRangeValuesGiveTheBlankMovie) {
    MovieFolder folder;
    // One bad value discards the whole sidecar. The pattern is filled in with a frame number, so
    // it must hold exactly one number conversion, and rate and count must lie within their limits.
    const char* sidecars[] = {
        "rate=10\nframes=f%s.png\ncount=3\n",      // not a number conversion
        "rate=10\nframes=f%d%d.png\ncount=3\n",    // two conversions
        "rate=10\nframes=f%n.png\ncount=3\n",
        "rate=10\nframes=f.png\ncount=3\n",        // none
        "rate=0\nframes=f%d.png\ncount=3\n",
        "rate=10\nframes=f%d.png\ncount=10001\n",
        "rate=10\nframes=f%d.png\ncount=-1\n",
        "rate=10\nframes=f%123d.png\ncount=3\n",   // width beyond two digits
    };
    for (const char* text : sidecars) {
        kxtest::WriteFileBytes(folder.dir / "m.swf.cfg", text);
        MovieActor movie;
        // A rejected sidecar is no failure to load: the movie opens as the blank one, which has a
        // single frame, where most of these texts ask for 3.
        ASSERT_TRUE(movie.LoadMovie(L"m.swf")) << text;
        EXPECT_EQ(movie.GetPlayerCount(), 1) << text;
    }
    // A width of two digits is still accepted, so the count of 7 gets through.
    kxtest::WriteFileBytes(folder.dir / "m.swf.cfg", "rate=10\nframes=f%02d.png\ncount=7\n");
    MovieActor movie;
    ASSERT_TRUE(movie.LoadMovie(L"m.swf"));
    EXPECT_EQ(movie.GetPlayerCount(), 7);
}

}  // namespace
