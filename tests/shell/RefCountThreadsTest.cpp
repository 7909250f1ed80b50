// A surface held on two threads at once: the loading screen draws an image
// (the logo that turns into the main menu's backdrop) while the loading
// thread builds the menu with the same image, so both take and drop
// references to the one surface at the same time.  Not one reference may be
// lost or counted twice: a lost one frees the surface while it is drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/MemorySurface.h"
#include "shell/RefPtr.h"

namespace {

class WatchedSurface : public ts::MemorySurface {
public:
    explicit WatchedSurface(std::atomic<int>* deaths) : ts::MemorySurface(4, 4), deaths_(deaths) {}
    ~WatchedSurface() override { deaths_->fetch_add(1); }

private:
    std::atomic<int>* deaths_;
};

TEST(RefCountThreads, ReferencesTakenAndDroppedOnSeveralThreadsAtOnceAllCount)
{
    // The references the threads take and drop never reach this many, so a
    // miscount shows as a wrong count here and never frees the surface
    // under a thread that still uses it.
    constexpr int kHeld = 1 << 22;
    constexpr int kThreads = 4;
    constexpr int kRounds = 200000;

    std::atomic<int> deaths{0};
    RefPtr<ts::Surface> owner(new WatchedSurface(&deaths));
    ts::Surface* surface = owner.Get();
    for (int i = 0; i < kHeld; ++i) surface->AddRef();

    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kRounds; ++i) {
                RefPtr<ts::Surface> taken = owner;  // a copy, as an actor takes an image's cel
                RefPtr<ts::Surface> second(taken);
                second.Reset();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    const int count = surface->GetRefCount();
    EXPECT_EQ(count, kHeld + 1) << "references lost or counted twice";
    EXPECT_EQ(deaths.load(), 0);
    if (count != kHeld + 1) {
        // A miscounted surface is left as it is (its holder never goes):
        // releasing it could free it twice.
        new RefPtr<ts::Surface>(std::move(owner));
        return;
    }
    for (int i = 0; i < kHeld; ++i) surface->Release();
    EXPECT_EQ(deaths.load(), 0) << "freed while the owner still holds it";
    owner.Reset();
    EXPECT_EQ(deaths.load(), 1) << "the last release frees it, once";
}

}  // namespace
