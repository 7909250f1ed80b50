// The tournament room's registration and statistics dialogs on the
// museum's test folder: their backgrounds, buttons and two-frame check
// boxes in the image registry, their layouts, the open and close states,
// a player file of the test's own, a script whose base name and trophies
// are the test's, frames on the test's clock and the dialogs' sounds on
// SDL_mixer's dummy driver (a sound counts as played while its record is
// fresh: keys are a few clock steps apart).
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Audio.h"
#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/NativePath.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/CastMemberTextInput.h"
#include "framework/scene/Font.h"
#include "match3/meta/CCheckbox.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"
#include "tests/framework/support/RegisteredSounds.h"
#include "tests/framework/support/TestSupport.h"
#include "tests/framework/support/WavTestSupport.h"
#include "tests/match3/flow/JewelScriptMuseumSupport.h"

namespace tournamentdialogtest {

class TournamentScript : public museumtest::MuseumScript {
 public:
  using MuseumScript::MuseumScript;
  std::wstring GetPlayerBaseName() override { return baseName; }
  bool GetTrophyAwarded(int trophy) override { return trophies.count(trophy) > 0; }
  void SetTournamentRoomInputEnabled(bool on) override {
    ++(on ? roomOn : roomOff);
    JewelScript::SetTournamentRoomInputEnabled(on);
  }
  int PendingDelay() const { return Script::_delay; }
  std::wstring baseName = L"Guest";
  std::set<int> trophies;
  int roomOn = 0, roomOff = 0;
};

constexpr int kRegW = 400, kRegH = 320, kStatsW = 380, kStatsH = 440;
constexpr int kErrorY = 236, kNameY = 40, kChangeOffsetX = 10;

class TournamentDialogFixture : public museumtest::MuseumFixture {
 protected:
  void SetUp() override {
    MuseumFixture::SetUp();
    // The player file's writes land in the write folder, which outlives a case.
    std::error_code error;
    std::filesystem::remove(HomeFolder() / "player.cfg", error);
    museumtest::WriteBmp(root / "img/regback.bmp", kRegW, kRegH, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/statsback.bmp", kStatsW, kStatsH, 0xE8D8B0);
    museumtest::WriteBmp(root / "img/change.bmp", 240, 40, 0x1F6F78);
    museumtest::WriteBmp(root / "img/box2.bmp", 40, 20, 0xF2C14E);
    WriteFile("cfg/images.cfg",
              "[images]\nimg_tournament_registration_dialog_back=img/regback.bmp,1,1\n"
              "img_tournament_player_stats_dialog_back=img/statsback.bmp,1,1\n"
              "img_accept=img/button.bmp,4,1\nimg_cancel=img/button.bmp,4,1\nimg_ok=img/button.bmp,4,1\n"
              "img_change=img/change.bmp,4,1\nimg_box=img/box2.bmp,2,1\n"
              "img_btn_tournament_jewel_board=img/button.bmp,4,1\nimg_btn_play_tournament=img/button.bmp,4,1\n"
              "img_btn_tournament_player_stats=img/button.bmp,4,1\n");
    WriteFile("cfg/animations/KX3CustomDialogsAnim.cfg",
              "[State50]\nShow=1\n[State60]\nShow=1\n[State100]\nChangeState=12,10\n[State12]\nHide=1\n");
  }
  void TearDown() override {
    if (script) script->PrepareToQuit();
    Frames(3, 1);
    script.reset();
    CloseAudio();
    host.reset();
    ConfigFile::DestroyRegisteredFonts();
    MuseumFixture::TearDown();
  }
  std::string CustomDialogsText() override {
    return "[tournament_registration_dialog]\nPlayerNameInputPos=150,92\nPlayerNameInputWidth=245\n"
           "PlayerNameInputFont=f14\nPlayerLocationInputPos=150,140\nPlayerLocationInputFont=f14\n"
           "RulesAgreementImg=img_box\nRulesAgreementPos=40,188\n"
           "ErrorDescriptionTextEmptyNameField=Name missing\n"
           "ErrorDescriptionTextEmptyLocationField=Location missing\n"
           "ErrorDescriptionTextNeedAgreeRulesField=Agree to the rules\n"
           "ErrorDescriptionOffsetY=236\nErrorDescriptionFont=f14\n"
           "AcceptButtonImg=img_accept\nAcceptButtonPos=60,270\nCancelButtonImg=img_cancel\nCancelButtonPos=220,270\n"
           "[tournament_player_stats_dialog]\nPlayerNameTextSeparator=,\nPlayerNameOffsetY=40\nPlayerNameFont=f14\n"
           "ChangePlayerButtonOffsetX=10\nChangePlayerButtonImg=img_change\nRatingValueFont=f14\n"
           "CurrentRatingOffsetY=100\nHighestRatingOffsetY=140\nLastRatingOffsetY=180\n"
           "LastRatingUpText=Up\nLastRatingDownText=Down\nTotalPlayedCountPos=70,250\nWinsCountPos=150,250\n"
           "LossesCountPos=230,250\nTiesCountPos=310,250\nRatingAverageScoreOffsetY=300\n"
           "Trophy1Pos=110,340\nTrophy2Pos=180,340\nTrophy3Pos=250,340\nTrophiesCheckboxImg=img_box\n"
           "OkButtonImg=img_ok\nOkButtonPos=140,396\n";
  }
  // The script on a player file with these "[tournament]" lines.
  void MakeScript(const std::string& tournamentLines) {
    WriteFile("cfg/KX3CustomDialogs.cfg", CustomDialogsText());
    host = std::make_unique<fwtest::TestFramework>();
    host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(800, 600), false, true));
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    if (!ConfigFile::GetRegisteredFont(L"f14")) ConfigFile::RegisterFont(new Font(L"fonts/DejaVuSans.ttf", 14), L"f14");
    script.reset(new TournamentScript(host.get(), nullptr));
    WriteFile("player.cfg", "[tournament]\n" + tournamentLines);
    script->SetPlayerFile(std::make_unique<ConfigFile>(L"player.cfg", nullptr, false, false, false, false, false));
    Frames(1, 1);  // the script's cast becomes the screen's
  }
  TournamentScript* Script() { return static_cast<TournamentScript*>(script.get()); }
  std::wstring Stored(const wchar_t* key) {
    ConfigFile file(L"player.cfg", nullptr, false, false, false, false, false);
    return static_cast<std::wstring>(file.Value(L"tournament", key, L""));
  }
  void Frames(int count, unsigned ms) {
    if (!host) return;
    for (int i = 0; i < count; ++i) {
      Advance(ms);
      host->DoIt();
    }
  }
  CKX3TournamentRegistrationDialog* Registration() { return script->GetTournamentRegistrationDialog(); }
  CKX3TournamentPlayerStatsDialog* Stats() { return script->GetTournamentStatsDialog(); }

  // A key as the engine delivers it, a few clock steps after the last:
  // the focused input hears it first, then the dialog.
  void Key(CastMember* dialog, int key, wchar_t ch, bool alnum) {
    Advance(Sound::kDuplicateMs + 1);
    for (CastMemberTextInput* input : CastMemberTextInput::AllInputs()) {
      if (input->HasFocus()) {
        input->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
        break;
      }
    }
    dialog->KeyDown(static_cast<SDLKey>(key), KMOD_NONE, ch, alnum);
  }
  void Type(CastMember* dialog, const std::wstring& text) {
    for (wchar_t c : text) Key(dialog, c, c, true);
  }
  // Whether the sound played since the last step of the clock.
  static bool Played(const wchar_t* name) { return !Sound::CheckSoundRecords(name); }

  // ---- sounds -------------------------------------------------------------
  void OpenAudio() { audio.Open({L"AU_SELECT", L"AU_KEYCLICK", L"AU_PROBLEM", L"AU_ENTER_LOCATION"}, 8, 100); }
  void CloseAudio() { audio.Close(); }

  testsupport::RegisteredSounds audio;
};

// A returning player's record: rating 1520 after 1500, highest 1600.
inline const char* const kReturningPlayer =
    "playername=Ann\nplayerlocation=Rome\nnextrating=3\nrating1=1500\nrating2=1520\nhighestrating=1600\n"
    "wins=3\nloses=1\nties=1\nbeataverage=2\nexperience=5\n";

}  // namespace tournamentdialogtest
