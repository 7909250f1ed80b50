// The engine's sweep of temporary files left by an interrupted write: its
// write folder is also the main program's user folder, so only names that
// AtomicFile itself makes go; the players' saves stay, whatever they are called.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(AtomicFileLeftovers, OnlyTheEnginesOwnTemporaryNamesGo) {
  kxtest::TempDir dir;
  const std::string folder = dir / "Tovo/KXN2/";
  fs::create_directories(folder + "cfg");
  fs::create_directories(folder + "Saved Games");
  const std::vector<std::string> leftovers = {
      folder + "Ann.cfg.kxtmp-a1B2c3",
      folder + "cfg/jewel.cfge.kxtmp-000000",
      folder + "players.cfg.kxtmp-ZzZzZz",
  };
  const std::vector<std::string> kept = {
      folder + "Ann.cfg",
      // Players whose names hold the marker: their saves and backups.
      folder + "Saved Games/Ann.kxtmp-1.xml",
      folder + "Saved Games/Ann.kxtmp-ab.xml",
      folder + "Saved Games/Ann.kxtmp-ab.xml.bak",
      folder + "Saved Games/.Bo.kxtmp-.xml.finished",
      folder + "Bo.kxtmp-.cfg",
      // Near misses of the shape: a short or long tail, a tail that is no
      // mkstemp pattern, nothing before the marker.
      folder + "Notes.kxtmp-short",
      folder + "Notes.kxtmp-abcdefg",
      folder + "Notes.kxtmp-ab.cde",
      folder + ".kxtmp-abcdef",
  };
  for (const std::string& path : leftovers) std::ofstream(path) << "half";
  for (const std::string& path : kept) std::ofstream(path) << "keep";

  AtomicFile::RemoveLeftovers(folder);

  for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST(AtomicFileLeftovers, ATemporaryFileOfAnAbandonedWriteIsSweptByTheSameRule) {
  kxtest::TempDir dir;
  const std::string target = dir / "game.cfg";
  AtomicFile file(target);
  ASSERT_TRUE(file.Open());
  // The temporary file exists now, under the name the sweep looks for.
  std::vector<std::string> temps;
  for (const auto& e : fs::directory_iterator(dir.path())) temps.push_back(e.path().string());
  ASSERT_EQ(temps.size(), 1u);
  AtomicFile::RemoveLeftovers(dir.path());
  EXPECT_FALSE(fs::exists(temps[0])) << temps[0];
  file.Abort();
}

}  // namespace
