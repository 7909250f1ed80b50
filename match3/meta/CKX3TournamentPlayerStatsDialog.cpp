// The tournament statistics: construction, opening, the record's layout,
// buttons and keys, closing and deletion.
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"

#include <cstdlib>

#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/meta/CCheckbox.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialogConfigFile.h"
#include "match3/meta/TournamentRoomHost.h"

namespace {

// Shows the player's tournament record in a sub-scene of its own. The constructor builds the
// texts, boxes and buttons once and ends by calling Open, which blocks the tournament room, has
// Refresh fill and place everything, and starts the opening animation. Close gives the room its
// input back and runs the closing animation; the members stay, so the dialog can be opened again
// until DeleteMembers. After that _membersBuilt is false, and Refresh, OnButton and KeyDown return
// before they touch a member or the layout.
constexpr int kStatsPriority = 10;
constexpr int kStatsKeyEnter = 13, kStatsKeyEscape = 27, kStatsKeyPadEnter = 271;

}  // namespace

CKX3TournamentPlayerStatsDialog::CKX3TournamentPlayerStatsDialog(TournamentRoomHost* script)
    : CKX3CustomDialog(script->GetFramework(), script->GetCast(),
                       std::wstring(L"img_tournament_player_stats_dialog_back"), 0, 0, kStatsPriority, true),
      _script(script) {
  _config = std::make_unique<CKX3TournamentPlayerStatsDialogConfigFile>();
  _animConfig = script->GetCustomDialogAnimations();
  // The members go into the dialog's own cast, while the dialog itself sits in the script's cast.
  // Their coordinates therefore count from the dialog's corner, which is why the centring below
  // uses GetW() alone.
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3TournamentPlayerStatsDialogConfigFile& c = *_config;
  // The texts start empty at 0, 0; Refresh gives them content and position, since both depend on
  // the player's record.
  auto text = [&](Font* font, const Color& colour) {
    auto* t = new CastMemberTextImage(own, L"", font, colour, 0, 0, kStatsPriority, 0, 0);
    t->DeleteOnRemovedFromCast(true);
    t->Show();  // a text member starts hidden
    return t;
  };
  auto button = [&](const std::wstring& image, int id, const FrPoint& pos) {
    auto* b = new CastMemberButton(own, image, id, pos.x, pos.y, kStatsPriority);
    b->DeleteOnRemovedFromCast(true);
    b->SetButtonListener(script->GetButtonListener());
    b->SetMouseClickSound(kClickSound);
    b->SetMouseOverSound(L"AU_BUTTON_OVER");
    b->SetMouseUpSound(kClickSound);
    return b;
  };
  _nameLine = text(c.playerNameFont, c.playerNameColor);
  // The 0, 0 is only a placeholder: the button follows the name line, whose width is known once
  // Refresh has set its text.
  _changePlayerButton = button(c.changePlayerButtonImg, kChangePlayerButtonId, FrPoint(0, 0));
  // The loop variable is a reference to the pointer, so the assignment fills the array itself.
  for (CastMemberTextImage*& value : _values) value = text(c.ratingValueFont, c.ratingValueColor);
  for (int i = 0; i < kTrophies; ++i) {
    // The boxes show the profile's trophies: clicks do not change them.
    _trophyBoxes[i] = new CCheckbox(own, c.trophiesCheckboxImg, c.trophyPos[i].x, c.trophyPos[i].y, kStatsPriority);
    _trophyBoxes[i]->DeleteOnRemovedFromCast(true);
    _trophyBoxes[i]->isReadOnly = true;
  }
  _okButton = button(c.okButtonImg, kOkButtonId, c.okButtonPos);
  TakeInput();
  // Must be set before Open, which otherwise returns early and leaves the new dialog unopened.
  _membersBuilt = true;
  Open(script);
}

// The members went with DeleteMembers; the layout goes with the dialog.
CKX3TournamentPlayerStatsDialog::~CKX3TournamentPlayerStatsDialog() = default;

// Trophies count from 1 and the array from 0: trophy 3 gives index 2, while 0 or 4 gives nullptr.
CCheckbox* CKX3TournamentPlayerStatsDialog::GetTrophyBox(int trophy) const {
  return trophy >= 1 && trophy <= kTrophies ? _trophyBoxes[trophy - 1] : nullptr;
}

// ---- opening and closing ---------------------------------------------------

void CKX3TournamentPlayerStatsDialog::Open(TournamentRoomHost* script) {
  // Undoes the input lock left by an earlier Close; without it a reopened dialog would ignore its
  // buttons and keys.
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(true);
  _script = script;
  if (!_membersBuilt) return;
  _script->SetTournamentRoomInputEnabled(false);
  // Refilled on each opening, before the animation starts, so the record is current when the
  // dialog comes into view.
  Refresh();
  Hide();
  if (Framework* framework = _script->GetFramework()) MoveToPointer(framework->GetMainAnimationManager());
  ContinueAnimation(_animConfig, nullptr, kOpenState, 1);
  _okButton->SetEnabled(true);
}

void CKX3TournamentPlayerStatsDialog::Close() {
  // With input off, a second click or key during the closing animation is dropped by the checks in
  // OnButton and KeyDown.
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(false);
  if (_script) _script->SetTournamentRoomInputEnabled(true);
  ContinueAnimation(_animConfig, nullptr, kCloseState, 1);
}

// Each pointer is cleared after its Dispose, so the getters return nullptr from here on instead of
// a deleted member. The layout goes too, which ends the life of any reference taken from _config.
void CKX3TournamentPlayerStatsDialog::DeleteMembers() {
  CastMember::Dispose(_nameLine);
  _nameLine = nullptr;
  CastMember::Dispose(_changePlayerButton);
  _changePlayerButton = nullptr;
  for (CastMemberTextImage*& value : _values) {
    CastMember::Dispose(value);
    value = nullptr;
  }
  for (CCheckbox*& box : _trophyBoxes) {
    CastMember::Dispose(box);
    box = nullptr;
  }
  CastMember::Dispose(_okButton);
  _okButton = nullptr;
  _config.reset();
  _membersBuilt = false;
}

// ---- the record ------------------------------------------------------------

void CKX3TournamentPlayerStatsDialog::PlaceCentred(CastMemberTextImage* text, const std::wstring& shown, int y) {
  // The text is set first because its width decides the position: in a dialog 400 wide, a text 100
  // wide lands at x 150.
  text->SetText(shown, true);
  text->Move((GetW() - text->GetW()) / 2, y, true);
}

void CKX3TournamentPlayerStatsDialog::Refresh() {
  if (!_membersBuilt || !_script) return;
  const CKX3TournamentPlayerStatsDialogConfigFile& c = *_config;
  const int w = GetW();
  // The name line, with the change-player button after it, centred together.
  _nameLine->SetText(_script->GetTournamentPlayerName(true) + c.playerNameTextSeparator + L" " +
                         _script->GetTournamentPlayerLocation(true),
                     true);
  const int lineW = _nameLine->GetW();
  // Text, gap and button are centred as one block. With w 400, a gap of 7, a text of 150 and a
  // button of 43, lineX is 100; the button starts at 257 and ends at 300, leaving 100 on both
  // sides.
  const int lineX = (w - c.changePlayerButtonOffsetX - lineW - _changePlayerButton->GetW()) / 2;
  _nameLine->Move(lineX, c.playerNameOffsetY, true);
  // Lines up the vertical middles: a button 30 high beside a text 20 high is moved up by 5.
  _changePlayerButton->Move(lineX + lineW + c.changePlayerButtonOffsetX,
                            c.playerNameOffsetY - (_changePlayerButton->GetH() - _nameLine->GetH()) / 2, true);

  PlaceCentred(_values[kCurrentRating], std::to_wstring(_script->GetTournamentRating(true)), c.currentRatingOffsetY);
  PlaceCentred(_values[kHighestRating], std::to_wstring(_script->GetHighestRating(true)), c.highestRatingOffsetY);
  const int change = _script->GetTournamentRatingChange();
  // The sign is told by the wording, so the number is shown without it: -12 gives the down text
  // and 12. A change of 0 takes the up text.
  PlaceCentred(_values[kRatingTrend],
               (change < 0 ? c.lastRatingDownText : c.lastRatingUpText) + L" " + std::to_wstring(std::abs(change)),
               c.lastRatingOffsetY);

  // The game counts, each centred on its point.
  const struct {
    Value value;
    int count;
    FrPoint at;
  } counts[] = {
      {kPlayed, _script->GetExperience(true), c.totalPlayedCountPos},
      {kWins, _script->GetTournamentWins(true), c.winsCountPos},
      {kLosses, _script->GetTournamentLosses(true), c.lossesCountPos},
      {kTies, _script->GetTournamentTies(true), c.tiesCountPos},
  };
  for (const auto& count : counts) {
    CastMemberTextImage* t = _values[count.value];
    t->SetText(std::to_wstring(count.count), true);
    // The point's x is the middle of the number and its y the top: at x 100, a text 30 wide starts
    // at 85.
    t->Move(count.at.x - t->GetW() / 2, count.at.y, true);
  }
  PlaceCentred(_values[kBeatAverage], std::to_wstring(_script->GetBeatAveragePercent()) + L"%",
               c.ratingAverageScoreOffsetY);

  for (int i = 0; i < kTrophies; ++i) {
    CCheckbox* box = _trophyBoxes[i];
    // The flag and the frame are set together, so that the picture matches the state.
    box->isChecked = _script->GetTrophyAwarded(i + 1);
    box->SetFrame(box->isChecked ? CCheckbox::kTickedFrame : CCheckbox::kEmptyFrame, 0);
  }
}

// ---- buttons and keys ------------------------------------------------------

void CKX3TournamentPlayerStatsDialog::OnButton(int id) {
  if (!MasterInputOn() || !_membersBuilt) return;
  if (id == kChangePlayerButtonId) {
    // Close comes first because it unblocks the room, and the registration's Open blocks it again.
    // In the other order the room would take input beneath the registration.
    Close();
    _script->OpenRegistrationDialog();
  } else if (id == kOkButtonId) {
    Close();
  }
}

bool CKX3TournamentPlayerStatsDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  // True is returned on every path, also for keys the dialog has no use for.
  if (!MasterInputOn() || !_membersBuilt) return true;
  const int k = static_cast<int>(key);
  if (k == kStatsKeyEnter || k == kStatsKeyEscape || k == kStatsKeyPadEnter) {
    // OnButton plays no sound of its own; a mouse click gets it from the button, so the key has to
    // play it here.
    Sound::Play(kClickSound, nullptr, 0, 0);
    OnButton(kOkButtonId);
  }
  return true;
}
