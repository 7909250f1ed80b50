// Helpers of the stock-box tests (play-as, enter-name, delete-name, rules):
// a game folder of the test's own with small sheets (a 3 by 3 frame, the
// button faces, arrows, a slider) and layout files written as text, a
// recording application script that exposes the slots and options the
// boxes use, boxes that note the sounds they play, a players file in the
// test's folder, input through the cast on the fake clock, and
// the screen written to a PNG for looking at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/core/NativePath.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/DialogItem.h"
#include "platform/imaging/ImagingPicture.h"
#include "tests/support/SurfacePng.h"
#include "tests/framework/dialogs/DescriptionSupport.h"
#include "tests/framework/dialogs/DialogShowSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/TestSupport.h"

namespace stocktest {

using NarrowStrings = std::vector<std::string>;

inline std::string Narrow(const std::wstring& s) { return Debug::WS2S(s); }

// Records the menu hooks the boxes call; its options and menu lines are
// the test's to set.
class RecordingScript : public AppScript {
 public:
  explicit RecordingScript(Framework* fw) : AppScript(fw, nullptr) {}
  void ButtonClicked(int id, int value) override {
    calls.push_back("ButtonClicked " + std::to_string(id) + "," + std::to_string(value));
  }
  bool PlayAsDialogClosed(bool ok, std::wstring name) override {
    calls.push_back(std::string("PlayAsDialogClosed ") + (ok ? "1," : "0,") + Narrow(name));
    return AppScript::PlayAsDialogClosed(ok, name);
  }
  void DeletedPlayer(const std::wstring& name) override { calls.push_back("DeletedPlayer " + Narrow(name)); }

  using AppScript::_deleteNameLayout;
  using AppScript::_enterNameLayout;
  using AppScript::_playAsLayout;
  using AppScript::_playAsDialog;
  using AppScript::_players;
  using AppScript::_playerNameText;
  using AppScript::_ratingText;
  using AppScript::_rulesLayout;
  using AppScript::_showLocation;
  using AppScript::_showRating;

  NarrowStrings calls;
};

// The 3 by 3 frame and the dialog section every test layout starts from.
inline std::string DialogSection(int w, int h, const std::string& extraControls = "") {
  return "[dialog]\ncontrols=dialogcontrols\ntext=0\nminsize=" + std::to_string(w) + "," + std::to_string(h) +
         "\n[dialogcontrols]\n1=bg\n" + extraControls +
         "[bg]\ntype=background\nimg=img/frame.bmp\ntilecols=3\ntilerows=3\n";
}

class StockFixture : public desctest::DescriptionFixture {
 protected:
  void SetUp() override {
    DescriptionFixture::SetUp();
    SaveSheet("img/frame.bmp", 3, 20, 20, 3);
    SaveSheet("img/arrow.bmp", 4, 16, 16);
    SaveSheet("img/vtrack.bmp", 1, 8, 120);
    SaveSheet("img/strip.bmp", 3, 40, 30);
    fw = std::make_unique<fwtest::TestFramework>();
    std::filesystem::current_path(root);  // the engine moved to its program's folder
    // The players file lives in a distributor folder of the test's own.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    File::SetVendor(L"KxStock-" + NativePath::FromUtf8(std::string(info->test_suite_name()) + "-" + info->name()));
    home = testsupport::AppDataPath(L"");
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    script = std::make_unique<RecordingScript>(fw.get());
  }
  void TearDown() override {
    // The script deletes the boxes in its slots (no cast of its own holds
    // them), the cast the others.
    cast->ForceDialogsDispose(true);
    // Closed boxes are off the cast: their owner deletes them.
    for (CastMemberDialog* d : owned) AppScript::DeleteBox(d);
    owned.clear();
    script.reset();
    fw->SetMainAnimationManager(nullptr);  // the manager is the fixture's
    cast.reset();
    layouts.clear();  // after the boxes, before the fonts close
    fw.reset();
    DescriptionFixture::TearDown();
  }
  void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
  // The players file of the test's folder with these names, in order.
  ConfigFilePlayers* Players(const std::vector<std::wstring>& names) {
    auto* players = new ConfigFilePlayers(L"players.cfg");
    for (const auto& n : names) players->AddPlayer(n);
    script->_players = players;  // the script owns it
    return players;
  }
  // Frames of 10 ms, each drawn (a box paints its canvas when drawn, and
  // presses are tested against it), up to and including `until`.
  void Frames(unsigned until) {
    for (unsigned t = now_ + 10; t <= until; t += 10) {
      Frame(t);
      manager->Render();
    }
  }
  // Frames past the press guard of a newly attached box.
  void Settle() { Frames(now_ + 400); }
  // A click at the centre of the item of a dialog, on the dialog's cast.
  void Click(CastMemberDialog* d, DialogItem* item) {
    ASSERT_NE(item, nullptr);
    const int x = d->GetX() + item->GetX() + std::max(item->GetFrameWidth(), item->GetBoxSize().w) / 2;
    const int y = d->GetY() + item->GetY() + std::max(item->GetFrameHeight(), 4) / 2;
    ClickAt(x, y, d->GetCast());
  }
  // On the cast given, else the fixture's.
  void ClickAt(int x, int y, Cast* on = nullptr) {
    if (!on) on = cast.get();
    on->MouseDown(x, y, 1);
    on->MouseUp(x, y, 1);
  }
  // A click on a line of the list box (0 the first one shown).
  void ClickLine(CastMemberDialog* d, DialogItem* list, int row) {
    const int x = d->GetX() + list->GetX() + 20;
    const int y = d->GetY() + list->GetY() + row * list->GetListLineHeight() + list->GetListLineHeight() / 2;
    ClickAt(x, y);
  }
  void Key(int key, unsigned short character = 0) {
    // Through the manager, which tells the dialogs which keys are letters
    // and digits.
    manager->KeyDown(static_cast<SDLKey>(key), static_cast<SDLMod>(0), character);
  }
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<unsigned char>(c), static_cast<unsigned short>(static_cast<unsigned char>(c)));
  }
  // The screen as the manager last drew it, into the test build folder.
  void SavePicture(const std::string& name) {
    manager->DoIt();
    manager->Render();
    ASSERT_TRUE(testsupport::WriteSurfacePng(surface, std::filesystem::path(KX_TEST_BINARY_DIR) / "stock-dialogs" / (name + ".png")));
  }

  // The script on the screen's manager: its menu cast becomes the current
  // cast, on which its own boxes open.
  void ScriptOnScreen() {
    script.reset();
    fw->SetMainAnimationManager(manager.get());
    script = std::make_unique<RecordingScript>(fw.get());
  }

  std::unique_ptr<fwtest::TestFramework> fw;
  std::unique_ptr<RecordingScript> script;
  std::string home;
  // Boxes the test owns (those in the script's slots are the script's).
  std::vector<CastMemberDialog*> owned;
  // Layouts the test owns (those the script holds are the script's).
  std::vector<std::unique_ptr<ConfigFile>> layouts;
};

}  // namespace stocktest
