// The asset manager's loading, locking and purging on a test manager whose
// assets count their releases, and the registry read and filled from two
// threads at once (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <thread>

#include "tests/framework/support/AssetTestSupport.h"
#include "tests/support/ConfigFolder.h"

using assettest::Releases;
using assettest::TestImageRegistry;
using assettest::TestManager;

namespace {

// Every test gets its own config folder with one list file of three sections: three names under
// images, two under menu and 200 under many. A manager is built over that list with images as its
// default section, then driven through loading, locking and purging. Results are read back as the
// number of assets held, the lock count per name, and a release counter outside the manager, which
// shows whether an asset was kept or dropped and made again.
class AssetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = kxtest::EnterConfigFolder("assets", info->name(), saved_);
    assettest::WriteList(root_ / "cfg/assets.cfg",
                         "[images]\na=a.png\nb=b.png\nc=c.png\n[menu]\nm1=m1.png\nm2=m2.png\n[many]\n" + ManyKeys());
    // The counter outlives a single test, and managers add to it when they are destroyed, so exact
    // totals need it to start from zero.
    Releases() = 0;
  }
  // The current directory belongs to the whole process, and the managers open their list by a
  // relative path.
  void TearDown() override { std::filesystem::current_path(saved_); }
  // Gives k0 to k199, distinct names that share one image file. The threaded tests repeat the
  // number 200, so change them together.
  static std::string ManyKeys() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "k" + std::to_string(i) + "=k.png\n";
    return text;
  }

  std::filesystem::path root_;
  std::filesystem::path saved_;
};

TEST_F(AssetManagerTest, LoadOneAssetKeepsOnlyThatAssetWithItsLockCount) {
  TestManager m(L"cfg/assets.cfg", L"images", true);
  m.LoadAssets(L"images");
  ASSERT_EQ(m.AssetCount(), 3u);
  m.LockAsset(L"a");
  Asset* a = m.LoadOneAsset(L"images", L"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(m.GetAsset(L"a"), a);
  EXPECT_EQ(m.GetAsset(L"b"), nullptr);
  EXPECT_EQ(m.GetAsset(L"c"), nullptr);
  EXPECT_EQ(m.ReferenceCountAsset(L"a"), 1);  // as before the call
  // Only b and c go. A third release would mean that a had been dropped and loaded again.
  EXPECT_EQ(Releases(), 2);
}

TEST_F(AssetManagerTest, LoadOneAssetOfAnUnlockedAssetLeavesItUnlocked) {
  TestManager m(L"cfg/assets.cfg", L"images", true);
  m.LoadAssets(L"images");
  m.LoadOneAsset(L"images", L"b");
  EXPECT_NE(m.GetAsset(L"b"), nullptr);
  EXPECT_EQ(m.ReferenceCountAsset(L"b"), 0);
  EXPECT_EQ(m.AssetCount(), 1u);
}

TEST_F(AssetManagerTest, PurgeLeavesATwiceLockedAssetAndCountsItAsAFailure) {
  TestManager m(L"cfg/assets.cfg", L"images", true);
  m.LoadAssets(L"images");
  m.LockAsset(L"b");
  m.LockAsset(L"b");
  m.PurgeAssets(L"images");
  EXPECT_NE(m.GetAsset(L"b"), nullptr);
  EXPECT_EQ(m.AssetCount(), 1u);
  EXPECT_EQ(Releases(), 2);
  // The purge took no lock away itself: two locks less this one leave one, so the next purge must
  // still spare b.
  m.UnlockAsset(L"b");
  m.PurgeAssets(L"images");
  EXPECT_NE(m.GetAsset(L"b"), nullptr) << "one lock is left";
  m.UnlockAsset(L"b");
  m.PurgeAssets(L"images");
  EXPECT_EQ(m.GetAsset(L"b"), nullptr);
  // The total is a and c from the first purge plus b from the last.
  EXPECT_EQ(Releases(), 3);
}

TEST_F(AssetManagerTest, LoadingASectionTwiceLoadsNothingTheSecondTime) {
  TestManager m(L"cfg/assets.cfg", L"images", true);
  m.LoadAssets(L"menu");
  EXPECT_EQ(m.loads, 2);
  m.LoadAssets(L"menu");
  EXPECT_EQ(m.loads, 2);
  EXPECT_EQ(m.AssetCount(), 2u);
}

TEST_F(AssetManagerTest, LocksCountOnlyLoadedAssetsAndMayGoBelowZero) {
  TestManager m(L"cfg/assets.cfg", L"images", true);
  m.LockAsset(L"a");  // not loaded: only logged
  EXPECT_EQ(m.ReferenceCountAsset(L"a"), 0);
  EXPECT_EQ(m.GetAsset(L"a"), nullptr);
  // Unlike GetAsset, GetData loads a missing name. The earlier lock was not remembered, so a
  // starts at 0 and one unlock gives -1.
  ASSERT_NE(m.GetData(L"a"), nullptr);  // loads from the default section
  m.UnlockAsset(L"a");
  EXPECT_EQ(m.ReferenceCountAsset(L"a"), -1);
  EXPECT_EQ(m.GetData(L"nosuch"), nullptr);
}

TEST_F(AssetManagerTest, DeletingTheManagerReleasesEveryAsset) {
  {
    TestManager m(L"cfg/assets.cfg", L"images", true);
    m.LoadAssets(L"images");
    m.LoadAssets(L"menu");
  }
  // The inner scope has ended, so the destructor has run: three images and two menu entries make
  // five.
  EXPECT_EQ(Releases(), 5);
}

TEST_F(AssetManagerTest, TheNewestImageRegistryIsTheStaticOneUntilItGoes) {
  {
    TestImageRegistry registry(L"cfg/assets.cfg", L"images", true);
    EXPECT_EQ(ImageResources::_self, &registry);
    ImageResources::Load(L"images");
    EXPECT_EQ(ImageResources::ReferenceCount(L"a"), 0);
    ImageResources::Lock(L"a");
    EXPECT_EQ(ImageResources::ReferenceCount(L"a"), 1);
    EXPECT_NE(ImageResources::Get(L"c"), nullptr);
    ImageResources::Purge(L"images");
    EXPECT_NE(registry.GetAsset(L"a"), nullptr);
    EXPECT_EQ(registry.GetAsset(L"c"), nullptr);
  }
  EXPECT_EQ(ImageResources::_self, nullptr);
  EXPECT_EQ(ImageResources::Get(L"a"), nullptr);
}

// A loading thread fills the registry while this thread reads it; the map
// stays whole and every asset is made exactly once.
TEST_F(AssetManagerTest, RegistryReadAndFilledFromTwoThreads) {
  TestImageRegistry registry(L"cfg/assets.cfg", L"images", true);
  std::thread loader([&] { registry.LoadAssets(L"many"); });
  int seen = 0;
  // Ends only once all 200 names are stored. Each pass looks up 29 names, k0 to k196 in steps of
  // 7, while the loader may be inserting.
  while (registry.AssetCount() < 200) {
    for (int i = 0; i < 200; i += 7) {
      if (registry.GetAsset(L"k" + std::to_wstring(i))) ++seen;
    }
  }
  loader.join();
  for (int i = 0; i < 200; ++i) EXPECT_NE(ImageResources::Get(L"k" + std::to_wstring(i)), nullptr);
  EXPECT_EQ(registry.loads, 200);
  EXPECT_GT(seen, 0);
}

// Two threads loading the same names race to store them: one asset each
// survives and the losers are released.
TEST_F(AssetManagerTest, TwoLoadersOfOneSectionKeepOneAssetPerName) {
  TestImageRegistry registry(L"cfg/assets.cfg", L"images", true);
  std::thread first([&] { registry.LoadAssets(L"many"); });
  std::thread second([&] { registry.LoadAssets(L"many"); });
  first.join();
  second.join();
  EXPECT_EQ(registry.AssetCount(), 200u);
  // Loads beyond one per name must each be matched by a release: 230 loads would mean 30 releases.
  // The registry is still alive here, so its own clean-up adds nothing.
  EXPECT_EQ(Releases(), registry.loads - 200);
}

}  // namespace
