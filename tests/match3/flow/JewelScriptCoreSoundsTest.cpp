// The script's own sounds: the game's buttons and dialog answers make no
// engine click (the game's members play their own), and an engine dialog
// that opens sounds like the game's message boxes.
#include <gtest/gtest.h>

#include "framework/core/Sound.h"
#include "tests/framework/support/RegisteredSounds.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace {

class JewelScriptCoreSounds : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    Make();
    audio.Open({L"AU_DIALOG_SELECT", L"AU_MESSAGEBOX_OPEN"}, 4, 100);
    Sound::DeleteAllSoundRecords();
  }
  void TearDown() override {
    Sound::DeleteAllSoundRecords();
    script.reset();
    audio.Close();
    MuseumFixture::TearDown();
  }
  static bool Played(const wchar_t* name) { return !Sound::CheckSoundRecords(name); }
  testsupport::RegisteredSounds audio;
};

// Ids the game does not use itself still pass through the engine's
// handlers, which are where the engine's click sound would come from.
constexpr int kUnusedButton = 999;
constexpr int kUnusedDialog = 999;

TEST_F(JewelScriptCoreSounds, ButtonsAndDialogAnswersMakeNoEngineClick) {
  const struct {
    const char* what;
    void (*press)(JewelScript&);
  } cases[] = {
      {"a button", [](JewelScript& s) { s.ButtonClicked(kUnusedButton, 0); }},
      {"a dialog's button", [](JewelScript& s) { s.DialogButtonClicked(kUnusedDialog, 1, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sound::DeleteAllSoundRecords();
    c.press(*script);
    EXPECT_FALSE(Played(L"AU_DIALOG_SELECT"));
  }
  // The sound itself plays when asked: the check above can see it.
  Sound::Play(L"AU_DIALOG_SELECT", nullptr, 0, 0);
  EXPECT_TRUE(Played(L"AU_DIALOG_SELECT"));
}

TEST_F(JewelScriptCoreSounds, AnEngineDialogOpensWithTheMessageBoxSound) {
  script->OnDialogOpen(nullptr);
  EXPECT_TRUE(Played(L"AU_MESSAGEBOX_OPEN"));
  EXPECT_FALSE(Played(L"AU_DIALOG_SELECT"));
}

}  // namespace
