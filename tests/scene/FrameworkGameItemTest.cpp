// The hosting item against stand-ins of the plug-in library built beside
// this test (plugin/FakeFrameworkGame.c): what it calls, in which order, with
// which event bytes, and what reaches the scene instead.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostingTestSupport.h"
#include "adventure/flow/BoardLibraryOpener.h"
#include "SceneTestSupport.h"
#include "scene/ClockHandler.h"
#include "scene/FrameworkGameItem.h"
#include "shell/HugeSurface.h"
#include "shell/InputQueue.h"
#include "shell/MemorySurface.h"

namespace {

// One log for both directions: the library's calls arrive through Record and the item's host
// events through TestGameItem. Sharing it is what lets the tests check the order between the two.
// It is global because the recorder is a plain function pointer with no context argument.
std::vector<std::string> gCalls;
void Record(const char* line) { gCalls.emplace_back(line); }

using Calls = std::vector<std::string>;

// The fake library's control exports, reached through a handle of the test's
// own on the same file the item opens.
struct FakeGame {
    // The test's own reference to the library. While it is held, the library stays loaded after
    // the item lets go, so the control functions below remain callable.
    void* handle = nullptr;
    void (*setRecorder)(void (*)(const char*)) = nullptr;
    void (*setStartupAnswer)(int) = nullptr;
    void (*setDisplayUpdatedAnswer)(int) = nullptr;
    void (*setHostEvent)(int, intptr_t, intptr_t) = nullptr;
    int (*getEvents)(unsigned char*, int) = nullptr;
    void (*reset)() = nullptr;

    bool Open(const std::string& name) {
        const std::string path = std::string(KX_TEST_BINARY_DIR) + "/lib" + name + ".so";
        // Opening a file that is already loaded gives the same library with one more reference.
        // The test's controls and the item's calls therefore work on the same state.
        handle = ::dlopen(path.c_str(), FrameworkGameItem::kLibraryOpenFlags);
        if (!handle) return false;
        setRecorder = reinterpret_cast<decltype(setRecorder)>(::dlsym(handle, "FakeGame_SetRecorder"));
        setStartupAnswer = reinterpret_cast<decltype(setStartupAnswer)>(::dlsym(handle, "FakeGame_SetStartupAnswer"));
        setDisplayUpdatedAnswer =
            reinterpret_cast<decltype(setDisplayUpdatedAnswer)>(::dlsym(handle, "FakeGame_SetDisplayUpdatedAnswer"));
        setHostEvent = reinterpret_cast<decltype(setHostEvent)>(::dlsym(handle, "FakeGame_SetHostEvent"));
        getEvents = reinterpret_cast<decltype(getEvents)>(::dlsym(handle, "FakeGame_GetEvents"));
        reset = reinterpret_cast<decltype(reset)>(::dlsym(handle, "FakeGame_Reset"));
        // The library may still hold state from earlier use. The recorder is set after the reset,
        // so the reset can't take it away again.
        reset();
        setRecorder(&Record);
        return true;
    }
    // Drops only the test's reference; the library unloads here if the item holds none. Clearing
    // the handle makes a second call harmless, and TearDown makes one after tests that closed it
    // themselves.
    void Close() {
        if (handle) ::dlclose(handle);
        handle = nullptr;
    }
    // The pushed records, 24 bytes each.
    std::vector<std::vector<uint8_t>> Events() const {
        unsigned char buffer[64 * 24];
        // The count returned is checked against the buffer's 64 records as well, so a larger count
        // would not read past the end.
        const int n = getEvents(buffer, 64);
        std::vector<std::vector<uint8_t>> out;
        for (int i = 0; i < n && i < 64; ++i) out.emplace_back(buffer + i * 24, buffer + i * 24 + 24);
        return out;
    }
};

// Lets a test choose the library by name and writes host events to the shared log, for example
// "Host 668 12 34".
class TestGameItem : public FrameworkGameItem {
public:
    explicit TestGameItem(const std::wstring& library) : library_(library) {}
    std::wstring GetLibraryName() override { return library_; }
    void OnHostEvent(int event, intptr_t value1, intptr_t value2) override {
        gCalls.push_back("Host " + std::to_string(event) + " " + std::to_string(value1) + " " +
                         std::to_string(value2));
    }

private:
    std::wstring library_;
};

// The three readers copy bytes out instead of casting, since a record is a plain byte buffer with
// no promised alignment. They don't check bounds: the offset plus the size must stay within the
// record's 24 bytes.
int32_t Word32(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
int16_t Word16(const std::vector<uint8_t>& bytes, size_t at) {
    int16_t v;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}
int64_t Word64(const std::vector<uint8_t>& bytes, size_t at) {
    int64_t v;
    std::memcpy(&v, bytes.data() + at, 8);
    return v;
}

class HostingItem : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        gCalls.clear();
    }
    void TearDown() override {
        // The item goes first, so that its shutdown call still finds the library and the fixture
        // intact. That call writes to the log, which is why the log is cleared only afterwards.
        item.reset();
        fake.Close();
        gCalls.clear();
        SceneTest::TearDown();
    }

    // A started item over the library `name` (its fake opened first when it
    // exists), in the root at (0, 0).
    void Start(const std::string& name, int startupAnswer = 1) {
        // The answer has to be in place before StartGame, which is when the library is asked. For
        // a library that does not exist the step is skipped and the item meets the missing file
        // itself.
        if (fake.Open(name)) fake.setStartupAnswer(startupAnswer);
        // The item is given a Windows-style name and turns it into the file the test opened:
        // "FakeGame.dll" becomes libFakeGame.so.
        item = std::make_unique<TestGameItem>(std::wstring(name.begin(), name.end()) + L".dll");
        // Records the kinds of the events that reach the item's handlers, which here means the
        // ones the library did not take.
        handler = new AnsweringHandler(&handlerKinds);
        item->AddHandler(handler);
        root->AddChild(item.get());
        item->StartGame(800, 600);
    }

    // Stands in for the real display when the item makes its surface. It counts the surfaces made
    // and can be given a small texture limit.
    InstalledMemoryDisplay display;
    FakeGame fake;
    std::unique_ptr<TestGameItem> item;
    AnsweringHandler* handler = nullptr;
    std::vector<int> handlerKinds;
};

// The log has to match in full and in order, so a row also proves which calls are left out.
struct LibraryCase {
    const char* library;
    int startupAnswer;
    bool pushes;   // input reaches the library
    Calls calls;   // during start, one update, a press, a user event and the end
};

class HostingLibraries : public HostingItem, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(HostingLibraries, CallOnlyWhatIsBoundAndStarted) {
    const LibraryCase& c = GetParam();
    Start(c.library, c.startupAnswer);
    // Fixes the time that the frame call passes on, which appears in the log as "DoIt 2000".
    gFakeNow = 2000;
    item->Update();
    InputEvent press = MakeEvent(kEventButtonDown, 0, 1, 1, 10, 10);
    const bool answer = item->HandleEvent(press);
    item->SendUserEvent(5, 80, 100);
    // Ended inside the test, so that the shutdown is part of the log compared below.
    item.reset();

    EXPECT_EQ(gCalls, c.calls);
    EXPECT_TRUE(answer);  // pushed, or the handler's own answer
    // Each press goes to one side only: the handlers see nothing exactly when the library took it.
    EXPECT_EQ(handlerKinds.empty(), c.pushes) << "the handler sees what is not pushed";
}

// The full sequence of a library that exports everything. 3200 is the length of one row, 800
// pixels of 4 bytes. "Push 5" is the button press and "Push 24" the user event, named by the first
// byte of their records.
const Calls kFull = {"Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200",
                     "Push 5", "Push 24", "Shutdown"};

INSTANTIATE_TEST_SUITE_P(
    Cases, HostingLibraries,
    ::testing::Values(
        LibraryCase{"FakeGame", 1, true, kFull},
        LibraryCase{"NoSuchGame", 1, false, {}},
        LibraryCase{"FakeGame", 0, false, {"Startup", "Shutdown"}},
        LibraryCase{"FakeGameNoStartup", 1, false, {"Shutdown"}},
        LibraryCase{"FakeGameNoDoIt", 1, true,
                    {"Startup", "SetCallback", "DisplayUpdated", "Blit 800x600 3200", "Push 5", "Push 24",
                     "Shutdown"}},
        LibraryCase{"FakeGameNoShutdown", 1, true,
                    {"Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Push 5",
                     "Push 24"}},
        LibraryCase{"FakeGameNoDisplayUpdated", 1, true,
                    {"Startup", "SetCallback", "DoIt 2000", "Blit 800x600 3200", "Push 5", "Push 24",
                     "Shutdown"}},
        LibraryCase{"FakeGameNoBlitDisplaySurface", 1, true,
                    {"Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Push 5", "Push 24", "Shutdown"}},
        LibraryCase{"FakeGameNoSDL_PushEvent", 1, false,
                    {"Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Shutdown"}},
        LibraryCase{"FakeGameNoSetSendHostEventCallback", 1, true,
                    {"Startup", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Push 5", "Push 24",
                     "Shutdown"}}));

TEST_F(HostingItem, AnAbsentLibraryLeavesTheItemEmptyAndIsNotRetried) {
    Start("NoSuchGame");
    // The instance data exists even when no library could be loaded, so a null module is what
    // tells an empty item.
    ASSERT_NE(item->GetInstanceData(), nullptr);
    EXPECT_EQ(item->GetInstanceData()->module, nullptr);
    EXPECT_FALSE(item->GetSurface());
    // Starting reports success without a library, and a second start changes nothing.
    EXPECT_TRUE(item->StartGame(800, 600));
    EXPECT_EQ(item->GetInstanceData()->module, nullptr);
    // No surface is made for a game that isn't there.
    EXPECT_EQ(display.surfacesMade, 0);
}

// A library opened, and its game started, on another thread and handed to
// the item: the item neither opens nor starts it again when it is the
// library it would open, and shuts down what it does not use.  The calls
// run from the hand-over to the item's end (one update between).
struct AdoptCase {
    const char* name;
    const char* adopted;  // the library handed over
    bool startedAhead;    // its game started there
    bool itemStarts;      // StartGame is called
    Calls calls;
};

TEST_F(HostingItem, AGameStartedAheadIsTakenOverOrShutDown) {
    // There is no "Startup" in this list. The test only claims through a flag that the game was
    // started ahead, so a "Startup" in the log would mean that the item had started it a second
    // time.
    const Calls started = {"SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Shutdown"};
    const AdoptCase cases[] = {
        {"its own library, started", "FakeGame", true, true, started},
        {"its own library, whose start failed", "FakeGame", false, true,
         {"Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Shutdown"}},
        // The item opens its own library; the one handed over is shut down
        // first (the stand-in without a display flag records the same
        // calls into the same recorder: each file is a library of its own).
        {"another library", "FakeGameNoDisplayUpdated", true, true,
         {"Shutdown", "Startup", "SetCallback", "DoIt 2000", "DisplayUpdated", "Blit 800x600 3200", "Shutdown"}},
        {"an item that never starts", "FakeGame", true, false, {"Shutdown"}},
        {"an item that never starts, nothing started", "FakeGame", false, false, {}},
    };
    for (const AdoptCase& c : cases) {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        // The test holds its own reference to both libraries. This installs the recorder in each
        // and keeps them loaded until the closes below.
        ASSERT_TRUE(fake.Open("FakeGame"));
        FakeGame other;
        ASSERT_TRUE(other.Open("FakeGameNoDisplayUpdated"));
        const std::string path = std::string(KX_TEST_BINARY_DIR) + "/lib" + c.adopted + ".so";
        void* ahead = ::dlopen(path.c_str(), FrameworkGameItem::kLibraryOpenFlags);
        ASSERT_NE(ahead, nullptr) << ::dlerror();
        item = std::make_unique<TestGameItem>(L"FakeGame.dll");
        root->AddChild(item.get());
        // Comes before StartGame, which then decides whether the library is the one it wants. From
        // here on the handle is the item's to close.
        item->AdoptOpenedAhead(path, ahead, c.startedAhead);
        if (c.itemStarts) {
            item->StartGame(800, 600);
            gFakeNow = 2000;
            item->Update();
            EXPECT_EQ(item->GetInstanceData()->started, true);
        }
        // Ends the item before the test closes its own references, so any handle the item failed
        // to close would keep a library loaded.
        item.reset();
        other.Close();
        fake.Close();
        // Both libraries unload at the test's own close: the item kept no
        // handle, nor the one handed over.
        Calls expected = c.calls;
        // Each library writes "Unload" when its last reference goes. Two of them at the very end
        // show that the test held the last references.
        expected.insert(expected.end(), {"Unload", "Unload"});
        EXPECT_EQ(gCalls, expected);
        // RTLD_NOLOAD opens nothing new: it answers null unless the library is still loaded. When
        // it does find it, it adds a reference, which is given back below.
        void* still = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(still, nullptr) << "a handle was kept";
        if (still) ::dlclose(still);
    }
}

// The board library's opener starts the game on its own thread; the entry
// hands both over and the item's start starts nothing.  An opener let go
// without a hand-over shuts its game down.  SDL's video driver variable,
// unset before, is unset again after the thread.
TEST_F(HostingItem, TheOpenerStartsTheGameOnItsThreadForTheItem) {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    // Copied because unsetting the variable may invalidate the pointer. Afterwards the pointer
    // serves only to tell whether the variable was set.
    const std::string saved = named ? named : "";
    ::unsetenv("SDL_VIDEODRIVER");
    // Has to be the same path the item would open by itself. With a different one the item would
    // shut the game down and open its own library, as in the case of another library above.
    const std::string path = FrameworkGameItem::LibraryPath(FrameworkGameItem::ExecutableFolder(), L"FakeGame.dll");
    for (const bool handOver : {true, false}) {
        SCOPED_TRACE(handOver ? "handed over" : "let go");
        gCalls.clear();
        ASSERT_TRUE(fake.Open("FakeGame"));
        {
            BoardLibraryOpener opener;
            opener.Start(path);
            // The opener's thread writes to the log through Record, so the log may be read only
            // once the opener has finished.
            opener.Finish();
            EXPECT_TRUE(opener.GameStarted());
            EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr);
            // The start has already happened at this point, before there is an item.
            EXPECT_EQ(gCalls, Calls({"Startup"}));
            item = std::make_unique<TestGameItem>(L"FakeGame.dll");
            root->AddChild(item.get());
            if (handOver) {
                opener.HandOver(*item);
                item->StartGame(800, 600);
            }
            // After a hand-over there is nothing left to let go of, so no shutdown is logged.
            // Without one, this is the call that shuts the game down.
            opener.Release();
        }
        const Calls expected = handOver ? Calls({"Startup", "SetCallback"}) : Calls({"Startup", "Shutdown"});
        // Compared before the item is reset; in the hand-over case its own shutdown would
        // otherwise be in the log.
        EXPECT_EQ(gCalls, expected);
        item.reset();
        fake.Close();
    }
    // Puts back the value the process had. If there was none, the variable simply stays unset.
    if (named) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

TEST_F(HostingItem, ADamagedLibraryIsNotLoadedAndIsToldApart) {
    // A copy of a real stand-in cut to half, as a broken copy leaves it: the
    // loader would fault on it.
    const std::string dir = KX_TEST_BINARY_DIR;
    const std::string cut = dir + "/libFakeGameCutToHalf.so";
    {
        std::ifstream in(dir + "/libFakeGame.so", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(bytes.empty());
        // The unnamed stream closes at the end of this statement, so the whole half is on disk
        // before the item looks at it.
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    }
    // Deletes the cut file on every way out, including an assertion that ends the test early.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } remove{cut};
    // Not through Start, whose own open of the stand-in would load it.
    item = std::make_unique<TestGameItem>(L"FakeGameCutToHalf.dll");
    root->AddChild(item.get());
    // As with an absent library, the start still reports success; only libraryDamaged in the
    // instance data tells the two apart.
    EXPECT_TRUE(item->StartGame(800, 600));
    ASSERT_NE(item->GetInstanceData(), nullptr);
    EXPECT_EQ(item->GetInstanceData()->module, nullptr);
    EXPECT_TRUE(item->GetInstanceData()->libraryDamaged);
    EXPECT_FALSE(item->GetInstanceData()->started);
    EXPECT_FALSE(item->GetSurface());
    // An update without a library must do nothing, and the empty log shows that no call was made.
    item->Update();
    EXPECT_TRUE(gCalls.empty());

    // An absent library is no damage: the item stays empty without a word.
    item.reset();
    Start("NoSuchGame");
    EXPECT_FALSE(item->GetInstanceData()->libraryDamaged);
    // A whole one is loaded as before.
    item.reset();
    // Follows a damaged and an absent library in the same test, so it also shows that neither
    // failure carries over to the next item.
    Start("FakeGame");
    EXPECT_NE(item->GetInstanceData()->module, nullptr);
    EXPECT_FALSE(item->GetInstanceData()->libraryDamaged);
}

TEST_F(HostingItem, AStartedGameGetsASurfaceCentredRotationAndOneBinding) {
    Start("FakeGame");
    ASSERT_TRUE(item->GetSurface());
    EXPECT_EQ(item->GetSurface()->GetWidth(), 800);
    EXPECT_EQ(item->GetSurface()->GetHeight(), 600);
    EXPECT_EQ(item->GetSurface()->GetFormat(), 6);
    // Half of 800 x 600, so a scaled or rotated game turns about its middle.
    EXPECT_EQ(item->GetRotationPoint(), ts::Point(400, 300));
    EXPECT_TRUE(item->GetIsOnIgnoresTrans());
    // Kept for comparison: the second start has to leave the same library in place and not open
    // another.
    void* module = item->GetInstanceData()->module;
    item->StartGame(800, 600);
    EXPECT_EQ(item->GetInstanceData()->module, module);
    EXPECT_EQ(gCalls, (Calls{"Startup", "SetCallback"})) << "a second start calls nothing";
}

TEST_F(HostingItem, EngineFramesRunAtMostEveryTenMillisecondsOfItemTime) {
    Start("FakeGame");
    gCalls.clear();
    gFakeNow = 5000;
    item->Update();
    // Four milliseconds after the first frame, so no game frame runs. The update at 5011 is 11
    // after it and runs one.
    gFakeNow = 5004;
    item->Update();
    gFakeNow = 5011;
    item->Update();
    std::vector<std::string> frames;
    // Finding the text at position 0 means the entry starts with it. The other entries are left
    // out because only the frame calls are limited in this test.
    for (const std::string& call : gCalls)
        if (call.rfind("DoIt", 0) == 0) frames.push_back(call);
    EXPECT_EQ(frames, (Calls{"DoIt 5000", "DoIt 5011"}));
}

TEST_F(HostingItem, APausedClockPausesTheHostedGame) {
    Start("FakeGame");
    auto* clock = new ClockHandler;
    // Gives the item a clock of its own that can be paused. It is handed to the item and not
    // deleted here.
    item->AddHandler(clock);
    gFakeNow = 3000;
    item->Update();
    item->SetClockPaused(true);
    gFakeNow = 3100;
    // Cleared after the running frame, so an empty log means that a paused update makes no call at
    // all, not even the question whether the display changed.
    gCalls.clear();
    item->Update();
    item->Update();
    EXPECT_TRUE(gCalls.empty()) << gCalls.size();
    item->SetClockPaused(false);
    gFakeNow = 3200;
    item->Update();
    ASSERT_FALSE(gCalls.empty());
    // Only the start of the entry is compared, so the test does not fix which time the first frame
    // after a pause carries.
    EXPECT_EQ(gCalls.front().rfind("DoIt", 0), 0u);
}

TEST_F(HostingItem, AnUnchangedDisplayIsNotCopied) {
    Start("FakeGame");
    // The game still runs its frame and is asked, but an answer of 0 saves the copy.
    fake.setDisplayUpdatedAnswer(0);
    gCalls.clear();
    gFakeNow = 4000;
    item->Update();
    EXPECT_EQ(gCalls, (Calls{"DoIt 4000", "DisplayUpdated"}));
}

TEST_F(HostingItem, HostEventsArriveInsideTheFrameBeforeTheBlit) {
    Start("FakeGame");
    // Makes the library send this event from inside its frame call. It comes back through the
    // callback installed at the start.
    fake.setHostEvent(668, 12, 34);
    gCalls.clear();
    gFakeNow = 4000;
    item->Update();
    EXPECT_EQ(gCalls, (Calls{"DoIt 4000", "Host 668 12 34", "DisplayUpdated", "Blit 800x600 3200"}));
}

TEST_F(HostingItem, TheGameShutsDownBeforeTheLibraryIsUnloaded) {
    Start("FakeGame");
    // From here on the control functions must not be called, because the library can vanish with
    // the item.
    fake.Close();  // the item holds the last reference
    gCalls.clear();
    item.reset();
    // The other order would call into code that is no longer there.
    EXPECT_EQ(gCalls, (Calls{"Shutdown", "Unload"}));
}

TEST_F(HostingItem, KeyEventsCarryTheirWordsAtTheirOffsets) {
    Start("FakeGame");
    InputEvent down = MakeEvent(kEventKeyDown, 0, 1, 30, 97, 0x40);
    // The typed character travels apart from the key code. The second event leaves it at 0, and
    // then the key code 97 takes its place in the record.
    down.w6 = 'A';
    InputEvent up = MakeEvent(kEventKeyUp, 0, 0, 30, 97, 0);  // no character: the key code
    EXPECT_TRUE(item->HandleEvent(down));
    EXPECT_TRUE(item->HandleEvent(up));
    const auto events = fake.Events();
    ASSERT_EQ(events.size(), 2u);
    // Byte 0 is the record's type, 2 for a press and 3 for a release, and byte 2 is 1 while the
    // key is down. The 32-bit words at 4, 8, 12 and 16 carry the event's code, key, modifiers and
    // character.
    EXPECT_EQ(events[0][0], 2);
    EXPECT_EQ(events[0][1], 0);
    EXPECT_EQ(events[0][2], 1);
    EXPECT_EQ(Word32(events[0], 4), 30);
    EXPECT_EQ(Word32(events[0], 8), 97);
    EXPECT_EQ(Word32(events[0], 12), 0x40);
    EXPECT_EQ(Word32(events[0], 16), 'A');
    EXPECT_EQ(events[1][0], 3);
    EXPECT_EQ(events[1][2], 0);
    EXPECT_EQ(Word32(events[1], 16), 97);
    // Events the library takes do not reach the handlers.
    EXPECT_TRUE(handlerKinds.empty());
}

TEST_F(HostingItem, PointerEventsAreMappedIntoTheItemsPixels) {
    Start("FakeGame");
    item->SetPosition(ts::Point(100, 50));
    item->SetRotationPoint(ts::Point(0, 0));  // scaled about the item's top left
    item->SetScale(2.0);
    InputQueue queue;
    // A motion event does not say which buttons are down. That is read from the queue it belongs
    // to, so the queue must be set as the event's owner.
    queue.PostButtonDown(3, 0, 0);  // the right button is held
    InputEvent motion = MakeEvent(kEventMouseMotion, 0, 0, 110, 60, 4);
    motion.w6 = 6;
    motion.owner = &queue;
    EXPECT_TRUE(item->HandleEvent(motion));
    // The middle and right buttons arrive as button 1.
    InputEvent press = MakeEvent(kEventButtonDown, 0, 0, 2, 120, 70);
    InputEvent release = MakeEvent(kEventButtonUp, 0, 0, 3, 120, 70);
    EXPECT_TRUE(item->HandleEvent(press));
    EXPECT_TRUE(item->HandleEvent(release));

    const auto events = fake.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0][0], 4);
    EXPECT_EQ(events[0][2], 4) << "button mask of button 3";
    // The point (110, 60) is (10, 10) from the item's corner, and at scale 2 that is pixel (5, 5)
    // of the game. The motion (4, 6) is halved as well, to (2, 3).
    EXPECT_EQ(Word16(events[0], 4), 5);
    EXPECT_EQ(Word16(events[0], 6), 5);
    // A motion is mapped as a vector: scaled, not moved by the position.
    EXPECT_EQ(Word16(events[0], 8), 2);
    EXPECT_EQ(Word16(events[0], 10), 3);
    for (int i : {1, 2}) {
        EXPECT_EQ(events[i][0], i == 1 ? 5 : 6);
        EXPECT_EQ(events[i][1], 0);
        EXPECT_EQ(events[i][2], 1) << "always button 1";
        EXPECT_EQ(events[i][3], i == 1 ? 1 : 0);
        // (120, 70) is 20 from the corner each way, which halves to 10.
        EXPECT_EQ(Word16(events[i], 4), 10);
        EXPECT_EQ(Word16(events[i], 6), 10);
        // The bytes after the coordinates are expected to be zero, not left over from another
        // event.
        EXPECT_EQ(Word64(events[i], 8), 0);
    }
}

TEST_F(HostingItem, AnUnscaledItemMapsTheScreenPointByItsPosition) {
    Start("FakeGame");
    item->SetPosition(ts::Point(100, 50));
    // The rotation point stays at the centre the start gave it, but without a scale it has no
    // effect: 110 - 100 and 60 - 50 both give 10.
    InputEvent press = MakeEvent(kEventButtonDown, 0, 0, 1, 110, 60);
    EXPECT_TRUE(item->HandleEvent(press));
    const auto events = fake.Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Word16(events[0], 4), 10);
    EXPECT_EQ(Word16(events[0], 6), 10);
}

TEST_F(HostingItem, UserEventsCarryPointerSizedDataWords) {
    Start("FakeGame");
    item->SendUserEvent(5, 80, 100);
    // Needs more than 32 bits, so a data word cut to an int on the way would show. The -1 sent
    // with it checks that the sign fills all eight bytes.
    const intptr_t big = intptr_t(0x123456789ab);
    item->SendUserEvent(7, big, -1);
    const auto events = fake.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][0], 24);
    EXPECT_EQ(Word32(events[0], 4), 5);
    EXPECT_EQ(Word64(events[0], 8), 80);
    EXPECT_EQ(Word64(events[0], 16), 100);
    EXPECT_EQ(Word64(events[1], 8), big) << "the whole pointer-sized word";
    EXPECT_EQ(Word64(events[1], 16), -1);
}

TEST_F(HostingItem, WhatTheGameDoesNotTakeGoesToTheHandlers) {
    Start("FakeGame");
    item->SetPosition(ts::Point(100, 50));
    InputEvent outside = MakeEvent(kEventButtonDown, 0, 0, 1, 50, 60);
    // The item starts at x 100 and is 800 wide, so 900 maps to 800, one past the last pixel 799.
    InputEvent pastEdge = MakeEvent(kEventButtonDown, 0, 0, 1, 900, 60);  // x 800 is outside
    InputEvent character = MakeEvent(kEventChar, 0, 0, 30, 97, 0);
    InputEvent wheel = MakeEvent(kEventWheel, 1);
    InputEvent doubleClick = MakeEvent(kEventDoubleClick, 0, 0, 1, 110, 60);
    InputEvent handled = MakeEvent(kEventButtonDown, 0, 0, 1, 110, 60);
    handled.handled = true;
    // The first two miss the item's area, the next three are kinds the library is not sent, and
    // the last is already marked as handled.
    for (InputEvent* e : {&outside, &pastEdge, &character, &wheel, &doubleClick, &handled}) item->HandleEvent(*e);
    EXPECT_TRUE(fake.Events().empty());
    // These are the scene's own event kinds, in the order sent. They differ from the types in the
    // pushed records, where a button press is 5 and not 6.
    EXPECT_EQ(handlerKinds, (std::vector<int>{6, 6, 4, 8, 32, 6}));

    // Handed over directly, the handled mark does not matter.
    EXPECT_TRUE(item->ForwardInputEvent(handled));
    EXPECT_EQ(fake.Events().size(), 1u);

    // A hidden or disabled item pushes nothing.
    InputEvent press = MakeEvent(kEventButtonDown, 0, 0, 1, 110, 60);
    item->SetEnabled(false);
    item->HandleEvent(press);
    item->SetEnabled(true);
    item->SetVisible(false);
    item->HandleEvent(press);
    // Still the one record from the direct call above, so neither press got through.
    EXPECT_EQ(fake.Events().size(), 1u);
}

TEST_F(HostingItem, TheBlitFillsTheItemsSurface) {
    Start("FakeGame");
    gFakeNow = 4000;
    item->Update();
    ImageData image;
    // The lock is matched by the Unlock at the end of the test.
    ASSERT_TRUE(ts::LockImageData(image, item->GetSurface().Get(), nullptr, true, false));
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {300, 200}}) {
        // Rows are stepped by the pitch the lock reports, which may be more than 800 x 4.
        const uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
        EXPECT_EQ(p[0], uint8_t(x)) << x << "," << y;
        EXPECT_EQ(p[1], uint8_t(y)) << x << "," << y;
        EXPECT_EQ(p[2], 0x80);
    }
    item->GetSurface()->Unlock();
}

TEST_F(HostingItem, TheBlitReachesEveryCellOfASplitSurface) {
    // Set before the start, because that is when the surface is made.
    display.maxTexture = 256;  // 800 x 600 needs a grid of cells
    Start("FakeGame");
    gFakeNow = 4000;
    item->Update();
    auto* huge = dynamic_cast<ts::HugeSurface*>(item->GetSurface().Get());
    // Shows that the surface really was split; on a single texture the loop below would prove
    // nothing.
    ASSERT_NE(huge, nullptr);
    ASSERT_GT(huge->GetCells().size(), 4u);
    for (const ts::HugeSurface::CellRecord& cell : huge->GetCells()) {
        ASSERT_TRUE(cell.texture);
        ImageData image;
        ASSERT_TRUE(ts::LockImageData(image, cell.texture.Get(), nullptr, true, false));
        // The last pixel of each cell is the one a copy that stops short would miss. Its value
        // must come from its place in the whole picture, so the cell's position is added to the
        // place inside the cell.
        const int x = cell.textureRect.width - 1, y = cell.textureRect.height - 1;
        const uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
        EXPECT_EQ(p[0], uint8_t(cell.position.x + x)) << cell.position.x << "," << cell.position.y;
        EXPECT_EQ(p[1], uint8_t(cell.position.y + y)) << cell.position.x << "," << cell.position.y;
        EXPECT_EQ(p[2], 0x80);
        cell.texture->Unlock();
    }
}

// A trailing ".dll" is dropped in any case, then "lib" and ".so" are put around the rest; a name
// without an ending works too. An empty path is the answer for a name that is empty, is nothing
// but the ending, or holds a separator, a drive or "..", so the result stays inside the given
// folder.
TEST(HostingLibraryPath, OnlyAPlainNameInTheGivenFolder) {
    struct Case {
        const wchar_t* name;
        const char* path;
    } cases[] = {
        {L"KestrelCross3.dll", "/game/libKestrelCross3.so"},
        {L"Game.DLL", "/game/libGame.so"},
        {L"Game", "/game/libGame.so"},
        {L"", ""},
        {L".dll", ""},
        {L"../evil.dll", ""},
        {L"sub/Game.dll", ""},
        {L"C:\\Game.dll", ""},
        {L"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameworkGameItem::LibraryPath("/game", c.name), c.path) << c.path;
    // Without a folder there is no path either. The bare file name would make the loader search
    // its own directories.
    EXPECT_EQ(FrameworkGameItem::LibraryPath("", L"Game.dll"), "");
}

}  // namespace
