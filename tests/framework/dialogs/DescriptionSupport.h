// Helpers of the dialog-description tests: a game folder of the test's own
// (kxtest::EnterConfigFolder) with small image sheets written as BMP files,
// settings files from text, and DejaVu Sans named by a settings key.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "tests/framework/dialogs/DialogTestSupport.h"
#include "tests/support/ConfigFolder.h"
#include "tests/support/TestFonts.h"

namespace desctest {

// The font keys of a section: DejaVu Sans at 14.
inline std::string FontKeys() { return std::string("font=") + kxtest::kDejaVuSans + "\nfontsize=14\n"; }

class DescriptionFixture : public dialogtest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = kxtest::EnterConfigFolder("dialog-descriptions", std::string(info->test_suite_name()) + "-" + info->name(),
                                     saved);
    std::filesystem::create_directories(root / "img");
    SaveSheet("img/button.bmp", 4, 60, 30);
    SaveSheet("img/box.bmp", 4, 16, 16);
    SaveSheet("img/anim.bmp", 3, 10, 10);
    SaveSheet("img/tile.bmp", 1, 20, 20);
    SaveSheet("img/track.bmp", 1, 100, 8);
    SaveSheet("img/knob.bmp", 1, 8, 16);
  }
  void TearDown() override {
    DialogFixture::TearDown();
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved);
  }
  // A sheet of frames × rows in the fixture's frame colours, saved as BMP.
  void SaveSheet(const std::string& path, int frames, int fw, int fh, int rows = 1) {
    Image* sheet = Sheet(frames, fw, fh, rows);
    ASSERT_EQ(SDL_SaveBMP(sheet->GetCanvas()->GetSurface(), (root / path).c_str()), 0);
  }
  // A settings file read from text (no file on disk).
  std::unique_ptr<ConfigFile> Settings(const std::string& text) {
    return std::make_unique<ConfigFile>(L"cfg/test.cfg", text, nullptr, false, false);
  }

  std::filesystem::path root;
  std::filesystem::path saved;
};

}  // namespace desctest
