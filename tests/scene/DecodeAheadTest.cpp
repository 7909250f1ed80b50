// Images decoded ahead on worker threads: one decode per id however many
// threads ask for it at once, and the workers load only defined images.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "scene/DecodeAhead.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/scene/ResTestSupport.h"

namespace {

// The real decoder, counting its decodes by image width (each test image
// has a width of its own) and slow enough that requests made together
// overlap.
class CountingLoader : public ts::ImageLoaderDX {
public:
    bool Load(ts::MemorySurface* target, const uint8_t* bytes, uint32_t count, int format) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool ok = ts::ImageLoaderDX::Load(target, bytes, count, format);
        std::lock_guard<std::mutex> hold(mutex);
        ++decodes[target->GetWidth()];
        return ok;
    }
    int Decodes(int width) {
        std::lock_guard<std::mutex> hold(mutex);
        return decodes[width];
    }

    std::mutex mutex;
    std::map<int, int> decodes;
};

class DecodeAheadTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        counted = std::make_unique<ResourceManager>(&counting, &display, &fileSystem);
        // Widths 11, 12, 13 name the three images.
        for (int i = 1; i <= 3; ++i) Write("img/i" + std::to_string(i) + ".png", restest::MakePng(10 + i, 5));
        XmlData list;
        ASSERT_TRUE(list.Parse("<r><list>"
                               "<image id='one' file='img/i1.png'/>"
                               "<image id='two' file='img/i2.png'/>"
                               "<image id='three' file='img/i3.png'/>"
                               "<font id='face' file='fonts/none.ttf' size='12'/>"
                               "</list></r>",
                               L"list"));
        counted->LoadDefinitions(list, nullptr);
    }
    void TearDown() override {
        counted.reset();
        ResourceTest::TearDown();
    }

    CountingLoader counting;
    std::unique_ptr<ResourceManager> counted;
};

TEST_F(DecodeAheadTest, ThreadsAskingForOneImageShareOneDecode) {
    constexpr int kThreads = 6;
    std::vector<ResAnim*> got(kThreads, nullptr);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();
            got[t] = counted->LoadAnim(L"one");
        });
    for (std::thread& thread : threads) thread.join();
    ASSERT_NE(got[0], nullptr);
    for (ResAnim* anim : got) EXPECT_EQ(anim, got[0]);
    EXPECT_EQ(counting.Decodes(11), 1);
    EXPECT_EQ(got[0]->GetSurface()->GetWidth(), 11);
}

TEST_F(DecodeAheadTest, WorkersLoadTheDefinedImagesAndNothingElse) {
    ResAnim* before = counted->LoadAnim(L"three");
    ASSERT_NE(before, nullptr);
    restest::LogWatch log;
    {
        DecodeAhead ahead(*counted, {L"one", L"missing", L"face", L"two", L"three", L"one"}, 3);
        // The build asks for one while the workers run: it gets the workers'
        // decode or makes the only one.
        EXPECT_NE(counted->LoadAnim(L"two"), nullptr);
        ahead.Wait();
    }
    EXPECT_TRUE(counted->IsLoaded(L"one"));
    EXPECT_TRUE(counted->IsLoaded(L"two"));
    EXPECT_FALSE(counted->IsLoaded(L"missing"));
    // A font's id is not decoded as an image (nor loaded as a font).
    EXPECT_FALSE(counted->IsLoaded(L"face"));
    EXPECT_EQ(counted->LoadAnim(L"three"), before);
    for (int width : {11, 12, 13}) EXPECT_EQ(counting.Decodes(width), 1) << "width " << width;
    EXPECT_EQ(log.Count(L"could not create resource"), 0);
}

}  // namespace
