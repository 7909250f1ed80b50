// Rich saved games: the "RGMH" header and the file under the user folder.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Builds the header of a rich saved game in memory, then writes whole files and reads them back
// from disk. SaveWriter supplies what the engine asks of a game: its name, which goes into the
// header, and the data placed between header and thumbnail. The fixture clears the target folders
// before each test. The last test checks where nothing may appear when a name or folder is
// unusable, since the return value does not tell.
class SaveWriter : public Framework {
 public:
  std::wstring GetGameName() override { return L"Jewel \u00e9"; }
  void WriteRichSavedGameAppData(void* file) override {
    // Seven bytes without a closing zero, so the thumbnail starts directly at 8232 + 7.
    std::fwrite("APPDATA", 1, 7, static_cast<FILE*>(file));
  }
};

class FrameworkSavedGame : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    // The game's own folder in the user's data, never a folder beside it.
    savedGames = fs::path(NativePath::ToUtf8(File::GetWriteFolder())) / "Saved Games";
    // Leftovers of an earlier run would blur the checks on permissions and stray files; other
    // folders of the game are not touched.
    for (const char* sub : {"Kx Saved Test", "Kx Blocked", "Kx Ok"}) fs::remove_all(savedGames / sub);
  }
  fs::path savedGames;
};

TEST_F(FrameworkSavedGame, HeaderMatchesThePublishedLayout) {
  SaveWriter fw;
  const std::vector<unsigned char> h =
      fw.RichSavedGameHeader(-2, 0x0A0B, L"{01234567-89AB-CDEF-0123-456789ABCDEF}", L"/s/x.sav");
  // 40 bytes of fixed fields and four texts of 2048 bytes each: 40 + 4 * 2048 = 8232.
  ASSERT_EQ(h.size(), 8232u);
  const unsigned char start[] = {
      'R',  'G',  'M',  'H',                                      // signature
      1,    0,    0,    0,                                        // version
      0x28, 0x20, 0,    0,                                        // header size 8232
      0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,             // thumbnail offset -2, sign-extended
      0x0B, 0x0A, 0,    0,                                        // thumbnail size
      0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,             // GUID data 1..3, little-endian
      0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,             // GUID data 4
      'J',  0,    'e',  0,    'w',  0,    'e',  0,    'l', 0, ' ', 0, 0xE9, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(h.data(), start, sizeof start));
  const unsigned char path[] = {'/', 0, 's', 0, '/', 0, 'x', 0, '.', 0, 's', 0, 'a', 0, 'v', 0, 0, 0};
  // The path is the second text, at 40 + 2048 = 2088. The two texts after it start at 4136.
  EXPECT_EQ(0, std::memcmp(&h[2088], path, sizeof path));
  for (size_t i = 4136; i < h.size(); ++i) ASSERT_EQ(h[i], 0) << "level name and comments stay empty: " << i;

  const std::vector<unsigned char> bad = fw.RichSavedGameHeader(0, 0, L"not a guid", L"");
  // Bytes 24 to 39 are the sixteen bytes of the id.
  for (size_t i = 24; i < 40; ++i) EXPECT_EQ(bad[i], 0) << "an id that does not parse is zero";
}

TEST_F(FrameworkSavedGame, FileHoldsHeaderGameDataThenThumbnail) {
  WriteFile("thumb.png", "PNGDATA!");
  SaveWriter fw;
  ASSERT_EQ(fw.WriteRichSavedGame(L"slot1", L"sav", L"Kx Saved Test", 7, L"{01234567-89AB-CDEF-0123-456789ABCDEF}",
                                  L"thumb.png"),
            1);
  const fs::path file = savedGames / "Kx Saved Test" / "slot1.sav";
  const std::string data = testsupport::ReadAll(file.string());
  // Header, the 7 bytes of APPDATA and the 8 of the thumbnail: 8247 together.
  ASSERT_EQ(data.size(), 8232u + 7 + 8);
  EXPECT_EQ(data.substr(0, 4), "RGMH");
  EXPECT_EQ(data.substr(8232), "APPDATAPNGDATA!");
  EXPECT_FALSE(fs::exists(fs::path(File::GetUserDataHome()) / "Saved Games" / "Tovo" / "Kx Saved Test"));
  // The size field follows the 8-byte offset that starts at byte 12, so its low byte is at 20.
  EXPECT_EQ(static_cast<unsigned char>(data[20]), 8) << "thumbnail size";
  struct stat st;
  ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
  // Only the owner may enter the folder; the mask strips the file type bits from st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "slot1.sav") << "no temporary file is left";
  }

  // Without a readable thumbnail the file still goes, with size 0.
  ASSERT_EQ(fw.WriteRichSavedGame(L"slot2", L"sav", L"Kx Saved Test", 7, L"", L"missing.png"), 1);
  const std::string second = testsupport::ReadAll((savedGames / "Kx Saved Test" / "slot2.sav").string());
  EXPECT_EQ(second.size(), 8232u + 7);
  EXPECT_EQ(second[20], 0);
}

// The writer answers 1 in every case; what these cases must not do is write
// a file where it does not belong.
TEST_F(FrameworkSavedGame, NothingWrittenStillAnswersOne) {
  SaveWriter fw;
  // The saved-games folder cannot be made: a file stands in its way.
  const fs::path blocker = savedGames / "Kx Blocked";
  fs::create_directories(savedGames);
  // An ordinary file under the folder's name makes creating the folder fail, even for a user with
  // full rights.
  std::ofstream(blocker) << "x";
  EXPECT_EQ(fw.WriteRichSavedGame(L"slot", L"sav", L"Kx Blocked", 0, L"", L""), 1);
  EXPECT_TRUE(fs::is_regular_file(blocker)) << "the file in the way is left alone";
  EXPECT_EQ(fw.WriteRichSavedGame(L"slot", L"sav", L"../escape", 0, L"", L""), 1) << "stays below the folder";
  // Here the file name, not the folder, tries to climb: from "Kx Ok" it would land in the
  // saved-games folder itself.
  EXPECT_EQ(fw.WriteRichSavedGame(L"../slot", L"sav", L"Kx Ok", 0, L"", L""), 1);
  // These four checks cover one level up and the saved-games folder, for the folder name and the
  // file name alike.
  EXPECT_FALSE(fs::exists(savedGames.parent_path() / "escape"));
  EXPECT_FALSE(fs::exists(savedGames / "escape"));
  EXPECT_FALSE(fs::exists(savedGames / "slot.sav"));
  EXPECT_FALSE(fs::exists(savedGames.parent_path() / "slot.sav"));
  fs::remove(blocker);
  wchar_t tiny[4];
  // Unlike the writer, this call does report failure, with 0.
  EXPECT_EQ(fw.GetSavedGamesPath(tiny, 4, L"Kx Ok"), 0) << "a path that does not fit the buffer";
}

}  // namespace
