// A museum brochure: construction, opening centred on the mouse, the close
// button and its keys, closing and deletion of the members.
#include "match3/meta/CKX3BrochureDialog.h"

#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/meta/MuseumHost.h"

namespace {

// Runs a brochure from opening to removal. The constructor builds the close button and layout,
// then calls Open, which blocks the museum and starts the opening animation. A key press goes
// through KeyDown to OnButton and on to Close, which gives the museum back and starts the closing
// animation. DeleteMembers clears _membersBuilt, after which Open no longer shows anything.
constexpr int kBrochureKeyReturn = 13, kBrochureKeyEscape = 27, kBrochureKeyPadEnter = 271;

}  // namespace

// The script is used at once and must not be null. Only a reference to kind is kept, so it must
// outlive the brochure, and its makeLayout must return a layout.
CKX3BrochureDialog::CKX3BrochureDialog(MuseumHost* script, const Kind& kind)
    : CKX3CustomDialog(script->GetFramework(), script->GetCast(), std::wstring(kind.background), 0, 0, kPriority,
                       true),
      _kind(kind),
      _script(script) {
  _config = kind.makeLayout();
  _animConfig = script->GetCustomDialogAnimations();
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  _closeButton = new CastMemberButton(own, _config->closeButtonImg, kind.closeButtonId,
                                      static_cast<int>(_config->closeButtonPos.x),
                                      static_cast<int>(_config->closeButtonPos.y), kPriority);
  _closeButton->DeleteOnRemovedFromCast(true);
  _closeButton->SetButtonListener(script->GetButtonListener());
  _closeButton->SetMouseClickSound(kCloseSound);
  _closeButton->SetMouseOverSound(kMouseOverSound);
  _closeButton->SetMouseUpSound(kCloseSound);
  TakeInput();
  // Must be set before Open, which otherwise returns without showing the brochure.
  _membersBuilt = true;
  Open(script);
}

// The button went with DeleteMembers (or goes with the brochure's cast);
// the layout goes with the brochure.
CKX3BrochureDialog::~CKX3BrochureDialog() = default;


void CKX3BrochureDialog::Open(MuseumHost* script) {
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(true);
  _script = script;
  if (!_membersBuilt || !_script) return;
  _script->SetMuseumInputEnabled(false);
  Hide();
  MoveToPointer(GetAnimationManager());
  ContinueAnimation(_animConfig, nullptr, _kind.openState, 1);
  if (_closeButton) _closeButton->SetEnabled(true);
}

void CKX3BrochureDialog::OnButton(int id) {
  if (!MasterInputOn() || id != _kind.closeButtonId) return;
  Close();
}

// Keys bypass the button and its click sound, so the sound is played here.
bool CKX3BrochureDialog::KeyDown(SDLKey key, SDLMod, unsigned short, bool) {
  if (!MasterInputOn()) return true;
  const int k = static_cast<int>(key);
  if (k == kBrochureKeyReturn || k == kBrochureKeyEscape || k == kBrochureKeyPadEnter) {
    Sound::Play(kCloseSound, nullptr, -1, 1);
    OnButton(_kind.closeButtonId);
  }
  return true;
}

void CKX3BrochureDialog::Close() {
  // Input goes off first, so that a further click or key during the closing animation does not
  // close the brochure again.
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(false);
  if (_script) _script->SetMuseumInputEnabled(true);
  // Cue point 2 at the animation's end reaches the script, which deletes us.
  ContinueAnimation(_animConfig, _script ? _script->GetCueListener() : nullptr, kCloseState, 1);
}

void CKX3BrochureDialog::DeleteMembers() {
  if (_closeButton) {
    _closeButton->DeleteOnRemovedFromCast(true);
    // Leaving the cast deletes the button, so the pointer is cleared right after; a second call
    // then finds nothing to do.
    _closeButton->SetCast(nullptr);
    _closeButton = nullptr;
  }
  _config.reset();
  _membersBuilt = false;
}
