// The resource manager and its files: images named in another case than the
// file on disk still see their changes, and unloading deletes resources
// after leaving the manager's lock, so other threads never wait on a release.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ResTestSupport.h"
#include "scene/Res.h"
#include "scene/ResAnim.h"
#include "scene/XmlData.h"

namespace {

using restest::TouchLater;

class ResourceFiles : public restest::ResourceTest {
protected:
    static int Red(ResAnim* anim)
    {
        auto* memory = dynamic_cast<ts::MemorySurface*>(anim->GetSurface().Get());
        return memory ? memory->GetImageData().data[2] : -1;
    }
};

TEST_F(ResourceFiles, ImagesNamedInAnotherCaseReloadWhenChanged)
{
    Write("Img/Tile.PNG", restest::MakePng(4, 4, 10));
    ResAnim* anim = manager->LoadImage(L"img\\tile.png", L"", 1, 1, L"tile", L"", L"");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(Red(anim), 10);
    Write("Img/Tile.PNG", restest::MakePng(4, 4, 20));
    TouchLater(root / "Img/Tile.PNG", 10);
    manager->ReloadChangedImages();
    EXPECT_EQ(Red(anim), 20);
}

// A resource whose deletion asks the manager something from another thread
// and waits (boundedly) for the answer: under the manager's lock the other
// thread could not answer until the deletion was over.
class ProbeRes : public Res {
public:
    static inline ResourceManager* manager = nullptr;
    static inline std::atomic<int> answeredInTime{0};
    static inline std::atomic<int> deleted{0};
    static inline std::vector<std::thread> askers;

    bool Load(const ResourceDescriptor& descriptor) override
    {
        SetId(descriptor.id);
        return true;
    }

    ~ProbeRes() override
    {
        ++deleted;
        auto state = std::make_shared<Answer>();
        askers.emplace_back([state] {
            manager->HasDefinition(L"anything");
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->cv.notify_one();
        });
        std::unique_lock<std::mutex> lock(state->mutex);
        if (state->cv.wait_for(lock, std::chrono::seconds(5), [&] { return state->done; }))
            ++answeredInTime;
    }

private:
    struct Answer {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
};

Res* MakeProbe() { return new ProbeRes; }

TEST_F(ResourceFiles, UnloadingAllDeletesOutsideTheLock)
{
    ProbeRes::manager = manager.get();
    ProbeRes::answeredInTime = 0;
    ProbeRes::deleted = 0;
    manager->SetSoundFactory(&MakeProbe);
    XmlData list;
    ASSERT_TRUE(list.Parse("<r><sound id='a' file='a.ogg'/><sound id='b' file='b.ogg' perm='yes'/>"
                           "<sound id='c' file='c.ogg'/></r>",
                           L""));
    manager->LoadDefinitions(list, nullptr);
    Res* b = nullptr;
    for (const wchar_t* id : {L"a", L"b", L"c"}) {
        Res* r = manager->LoadSound(id, 0, false);
        ASSERT_NE(r, nullptr);
        if (std::wstring(id) == L"b") {
            r->SetPerm(true);
            b = r;
        }
    }

    manager->UnloadAll(false);
    EXPECT_EQ(ProbeRes::deleted, 2);
    EXPECT_FALSE(manager->IsLoaded(L"a"));
    EXPECT_EQ(manager->FindLoaded(L"b"), b);  // the permanent one stays
    manager->UnloadAll(true);
    EXPECT_EQ(ProbeRes::deleted, 3);
    EXPECT_EQ(ProbeRes::answeredInTime, 3);
    for (std::thread& t : ProbeRes::askers)
        t.join();
    ProbeRes::askers.clear();
    manager->SetSoundFactory(nullptr);
}

}  // namespace
