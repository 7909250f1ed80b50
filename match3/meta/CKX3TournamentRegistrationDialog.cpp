// The tournament registration: construction, opening, the keys, the
// checks of accept, the error's 4 seconds, closing and deletion.
#include "match3/meta/CKX3TournamentRegistrationDialog.h"

#include <initializer_list>

#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/CastMemberTextInput.h"
#include "framework/core/CueListener.h"
#include "match3/meta/MetaNumbers.h"
#include "match3/meta/CCheckbox.h"
#include "match3/meta/CKX3TournamentPlayerStatsDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialogConfigFile.h"
#include "match3/meta/TournamentRoomHost.h"

namespace {

// Takes the name, the location and the agreement to the rules, and stores the details once all
// three checks pass. The constructor builds the members and calls Open, which fills the inputs
// from the player file and blocks the tournament room; accept and cancel both end in Close, which
// unblocks it. Keys arrive at KeyDown, which turns Enter and Escape into the two buttons and
// withdraws the agreement when the details are edited. The rules box holds the agreement that
// accept checks, and _rulesAgreed follows it so that KeyDown knows when to untick it.
constexpr int kRegistrationPriority = 10;
constexpr int kRegKeyBackspace = 8, kRegKeyTab = 9, kRegKeyEnter = 13, kRegKeyEscape = 27, kRegKeyDelete = 127;
constexpr int kRegKeyPadPeriod = 266, kRegKeyPadEnter = 271, kRegKeyRight = 275, kRegKeyLeft = 276;

}  // namespace

CKX3TournamentRegistrationDialog::CKX3TournamentRegistrationDialog(TournamentRoomHost* script)
    : CKX3CustomDialog(script->GetFramework(), script->GetCast(),
                       std::wstring(L"img_tournament_registration_dialog_back"), 0, 0, kRegistrationPriority, true),
      _script(script) {
  _config = std::make_unique<CKX3TournamentRegistrationDialogConfigFile>();
  _animConfig = script->GetCustomDialogAnimations();
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3TournamentRegistrationDialogConfigFile& c = *_config;

  // Both inputs share this set-up and differ in font, width, limit, colour and place. The dialog
  // is their key listener, and the allowed symbols leave out the space, so names and locations are
  // single words.
  auto input = [&](Font* font, int width, int limit, Color colour, const FrPoint& pos) {
    auto* in = new CastMemberTextInput();
    in->Init(font, width, limit);
    in->SetCast(own);
    in->DeleteOnRemovedFromCast(true);
    in->SetKeyListener(this);
    in->SetAllowedSymbols(kAllowedCharacters);
    in->SetColor(colour);
    in->SetPriority(kRegistrationPriority);
    in->SetCaretVerticalOffset(0);
    in->Move(pos.x, pos.y, true);
    in->SetMouseClickSound(kClickSound);
    return in;
  };
  _nameInput = input(c.playerNameInputFont, c.playerNameInputWidth, kNameLimit, c.playerNameInputColor,
                     c.playerNameInputPos);
  _locationInput = input(c.playerLocationInputFont, c.playerLocationInputWidth, kLocationLimit,
                         c.playerLocationInputColor, c.playerLocationInputPos);

  // Not made read-only, unlike the trophy boxes of the statistics: the player ticks it directly,
  // and the dialog reads isChecked when it needs the answer.
  _rulesBox = new CCheckbox(own, c.rulesAgreementImg, c.rulesAgreementPos.x, c.rulesAgreementPos.y,
                            kRegistrationPriority);
  _rulesBox->DeleteOnRemovedFromCast(true);
  _rulesBox->SetMouseClickSound(kClickSound);
  _rulesBox->SetMouseUpSound(kClickSound);

  // Stays hidden until ShowError, which also centres it, as its width depends on the message.
  _errorText = new CastMemberTextImage(own, L"", c.errorFont, c.errorColor, 0, 0, kRegistrationPriority, 0, 0);
  _errorText->DeleteOnRemovedFromCast(true);

  auto button = [&](const std::wstring& image, int id, const FrPoint& pos) {
    auto* b = new CastMemberButton(own, image, id, pos.x, pos.y, kRegistrationPriority);
    b->DeleteOnRemovedFromCast(true);
    b->SetButtonListener(script->GetButtonListener());
    b->SetMouseClickSound(kClickSound);
    b->SetMouseOverSound(L"AU_BUTTON_OVER");
    b->SetMouseUpSound(kClickSound);
    return b;
  };
  _acceptButton = button(c.acceptButtonImg, kAcceptButtonId, c.acceptButtonPos);
  _cancelButton = button(c.cancelButtonImg, kCancelButtonId, c.cancelButtonPos);

  TakeInput();
  _rulesAgreed = false;
  // Open does nothing while this is false, so it has to be set before the call.
  _membersBuilt = true;
  Open(script);
}

// The members went with DeleteMembers; the layout goes with the dialog.
CKX3TournamentRegistrationDialog::~CKX3TournamentRegistrationDialog() = default;

// Changes the flag and the picture together but leaves _rulesAgreed alone; the callers bring that
// up to date themselves.
void CKX3TournamentRegistrationDialog::SetRulesBox(bool checked) {
  _rulesBox->isChecked = checked;
  _rulesBox->SetFrame(checked ? CCheckbox::kTickedFrame : CCheckbox::kEmptyFrame, 0);
}

// ---- opening and closing ---------------------------------------------------

void CKX3TournamentRegistrationDialog::Open(TournamentRoomHost* script) {
  // Returns before anything is touched, so a call after DeleteMembers does not block the room for
  // a dialog that cannot be shown.
  if (!_membersBuilt) return;
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(true);
  _script = script;
  // An error from an earlier visit may still be on the screen if the dialog was closed within its
  // 4 seconds.
  _errorText->Hide();
  _script->SetTournamentRoomInputEnabled(false);
  // A returning player sees the stored details agreed to; a new one the
  // player's own name, no location and the rules still to agree to.
  SetRulesBox(true);
  std::wstring name = _script->GetTournamentPlayerName(true);
  if (name.empty()) {
    name = _script->GetPlayerBaseName();
    SetRulesBox(false);
  }
  _nameInput->SetText(name);
  const std::wstring location = _script->GetTournamentPlayerLocation(true);
  _locationInput->SetText(location);
  // A stored name without a location also needs a new agreement: the name stays filled in, but the
  // box is unticked.
  if (location.empty()) SetRulesBox(false);
  // Taken after both checks, so it starts equal to what the box shows.
  _rulesAgreed = _rulesBox->isChecked;
  _nameInput->SetFocus(true);
  Hide();
  if (Framework* framework = _script->GetFramework()) MoveToPointer(framework->GetMainAnimationManager());
  ContinueAnimation(_animConfig, nullptr, kOpenState, 1);
  _cancelButton->SetEnabled(true);
}

void CKX3TournamentRegistrationDialog::Close() {
  // Input goes off at once, so another key or click during the closing animation cannot accept or
  // cancel a second time.
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(false);
  ContinueAnimation(_animConfig, nullptr, kCloseState, 1);
  if (_script) _script->SetTournamentRoomInputEnabled(true);
}

void CKX3TournamentRegistrationDialog::DeleteMembers() {
  // The list holds the members by their common base so that one loop can dispose of them. The
  // pointers are cleared afterwards because the getters and Cue still read them.
  for (CastMember* m : std::initializer_list<CastMember*>{_nameInput, _locationInput, _rulesBox, _errorText,
                                                          _acceptButton, _cancelButton}) {
    CastMember::Dispose(m);
  }
  _nameInput = _locationInput = nullptr;
  _rulesBox = nullptr;
  _errorText = nullptr;
  _acceptButton = _cancelButton = nullptr;
  _config.reset();
  _membersBuilt = false;
}

// ---- the error text --------------------------------------------------------

void CKX3TournamentRegistrationDialog::ShowError(const std::wstring& text) {
  // The text comes before the move, since centring needs the new width: a text 200 wide in a
  // dialog 500 wide starts at x 150.
  _errorText->SetText(text, true);
  _errorText->Move((GetW() - _errorText->GetW()) / 2, _config->errorOffsetY, true);
  _errorText->Show();
  // The time cue set on the next line comes back to this dialog's Cue, which hides the text after
  // kErrorShownMs.
  _errorText->SetCueListener(this);
  _errorText->SetTimeCue(kErrorShownMs);
  Sound::Play(L"AU_PROBLEM", nullptr, 0, 0);
}

void CKX3TournamentRegistrationDialog::Cue(CastMember* member, int cue, int data) {
  CastMemberImage::Cue(member, cue, data);
  // The member is not checked, so any time cue that reaches this dialog hides the error. The null
  // test covers a cue that arrives after DeleteMembers.
  if (cue == Cues::kTimeCue && _errorText) _errorText->Hide();
}

// ---- buttons ---------------------------------------------------------------

void CKX3TournamentRegistrationDialog::OnButton(int id) {
  if (!MasterInputOn() || !_membersBuilt) return;
  const CKX3TournamentRegistrationDialogConfigFile& c = *_config;
  if (id == kAcceptButtonId) {
    // The texts are read on accept and not tracked while typing. With both inputs empty only the
    // name error is shown; the location error follows on the next try.
    const std::wstring name = _nameInput->GetText();
    const std::wstring location = _locationInput->GetText();
    // The first failing check tells the player what is missing; nothing
    // is stored until all three pass.
    if (name.empty()) return ShowError(c.errorEmptyName);
    if (location.empty()) return ShowError(c.errorEmptyLocation);
    if (!_rulesBox->isChecked) return ShowError(c.errorNeedAgreeRules);
    // Clears an error from a failed try that may still be showing while the dialog closes.
    _errorText->SetText(L"", true);
    _script->SetTournamentPlayerName(name, true);
    _script->SetTournamentPlayerLocation(location, true);
    // The button appears only when the games count is above 0, so a player without a game is not
    // offered an empty record.
    if (CastMemberButton* stats = _script->GetTournamentButton(2)) stats->Show(_script->GetExperience(true) > 0);
    CKX3TournamentPlayerStatsDialog* statsDialog = _script->GetTournamentStatsDialog();
    // With the statistics on the screen the player was only changing details, so the record is
    // redrawn with the new name and location. Otherwise accepting enters the tournament after
    // kStartDelayMs.
    if (statsDialog && statsDialog->IsVisible()) {
      statsDialog->Refresh();
    } else {
      _script->GoToState(MetaState::kStartTournament, kStartDelayMs);
    }
    Close();
  } else if (id == kCancelButtonId) {
    Close();
  }
}

// ---- keys ------------------------------------------------------------------

bool CKX3TournamentRegistrationDialog::ClickWorthy(CastMemberTextInput* input, SDLKey key, unsigned short unicode,
                                                   bool alphanumeric) {
  // Only an input with the focus counts, so the caller can ask both and still play one click.
  if (!input->HasFocus()) return false;
  if (alphanumeric) return true;
  const std::wstring allowed = input->GetAllowedSymbols();
  // Catches allowed characters not flagged alphanumeric: a hyphen clicks, while a space is not in
  // the list and falls through to the key test, which gives false. A unicode of 0 means the key
  // made no character.
  if (unicode != 0 && allowed.find(static_cast<wchar_t>(unicode)) != std::wstring::npos) return true;
  const int k = static_cast<int>(key);
  return k == kRegKeyBackspace || k == kRegKeyDelete || k == kRegKeyLeft || k == kRegKeyRight ||
         k == kRegKeyPadPeriod;
}

bool CKX3TournamentRegistrationDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  if (!MasterInputOn() || !_membersBuilt) return true;
  // Asked before Tab moves the focus, so the sound goes by the input that had it when the key was
  // pressed.
  if (ClickWorthy(_nameInput, key, unicode, alphanumeric) || ClickWorthy(_locationInput, key, unicode, alphanumeric)) {
    Sound::Play(L"AU_KEYCLICK", nullptr, 0, 0);
  }
  const int k = static_cast<int>(key);
  if (k == kRegKeyTab) {
    // Tab switches between the two inputs; if neither has the focus, it goes to the name.
    if (_nameInput->HasFocus()) {
      _locationInput->SetFocus(true);
    } else {
      _nameInput->SetFocus(true);
    }
    Sound::Play(L"AU_SELECT", nullptr, 0, 0);
  } else if (k == kRegKeyEnter || k == kRegKeyPadEnter) {
    Sound::Play(kClickSound, nullptr, 0, 0);
    // Takes the same path as the button, checks included, so Enter with a missing entry shows the
    // error and keeps the dialog open.
    OnButton(kAcceptButtonId);
  } else if (k == kRegKeyEscape) {
    Sound::Play(kClickSound, nullptr, 0, 0);
    OnButton(kCancelButtonId);
  }
  // Changed details need a new agreement.  The box counts as the
  // agreement, so a tick the player clicked in is taken back as well.
  if (!_membersBuilt) return true;
  // A click on the box changes isChecked alone, so _rulesAgreed catches up here, at the next key.
  if (_rulesBox->isChecked) _rulesAgreed = true;
  // If the player ticks the box and then types A, _rulesAgreed first becomes true, then the box is
  // unticked and both are false; accepting now asks for the agreement again. Tab, Enter and the
  // arrow keys edit nothing and leave the tick.
  if (_rulesAgreed && (alphanumeric || k == kRegKeyDelete || k == kRegKeyBackspace)) {
    SetRulesBox(false);
    _rulesAgreed = false;
  }
  return true;
}
