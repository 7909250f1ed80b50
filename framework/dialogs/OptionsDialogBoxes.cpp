// The options box's clicks: OK writing the settings, the high-detail and
// tell-a-friend boxes it opens, the send and the confirmation box.
// Depends on the two boxes, the web request of the framework and the
// script's box slots.
#include <string>

#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/StringUtils.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/HighDetailDialog.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/dialogs/TellAFriendDialog.h"

namespace {

constexpr int kMailRelayMode = 1;
constexpr int kShowLast = 200;  // Show's last value, which changes nothing

}  // namespace

void OptionsDialog::DialogButtonClicked(int dialog, int button, int value) {
  (void)value;
  PlayNamedSound(L"AU_DIALOG_SELECT");
  // Any click ends a preview, as if each slider had been released.
  StopPreviewOf(_soundsSlider);
  StopPreviewOf(_musicSlider);

  if (dialog == GetID()) {
    switch (button) {
      case kOKId:
        // The box has closed itself already.
        if (!_settingsChanged) return;
        _settingsChanged = false;
        if (_game) {
          _game->Flush();
          if (_script) _script->SetFullScreen(_game->fullscreen);
        }
        return;
      case kMoreInfoId:
        OpenHighDetailBox();
        return;
      case kTellAFriendId:
        OpenTellAFriendBox();
        return;
      default:
        return;
    }
  }
  if (dialog == TellAFriendDialog::kDialogId && button == TellAFriendDialog::kSendId) Send();
}

void OptionsDialog::ShowInFront(CastMemberDialogResizable* box) {
  Control* background = box->GetBackgroundControl();
  const FrPoint at = background ? background->GetPos() : FrPoint(-1, -1);
  box->Show(0, 0, at.x, at.y, true, kShowLast);
}

void OptionsDialog::OpenHighDetailBox() {
  if (!_script) return;
  // The old box goes before the new one is made.
  _script->ReplaceHighDetailBox(nullptr);
  auto* box = new HighDetailDialog(_highDetailLayout, GetCast(), HighDetailDialog::kDialogId, nullptr, this);
  _script->ReplaceHighDetailBox(box);
  box->SetListener(this);
  box->Init(_highDetailLayout, L"dialog");
  ShowInFront(box);
}

void OptionsDialog::OpenTellAFriendBox() {
  if (!_script) return;
  _script->ReplaceTellAFriendBox(nullptr);
  auto* box = new TellAFriendDialog(_tellAFriendLayout, GetCast(), TellAFriendDialog::kDialogId, this);
  _script->ReplaceTellAFriendBox(box);
  box->SetListener(this);
  box->Init(_tellAFriendLayout, L"dialog");
  ShowInFront(box);
}

void OptionsDialog::Send() {
  const bool waited = _sendWaiting;
  _sendWaiting = false;
  auto* box = _script ? dynamic_cast<TellAFriendDialog*>(_script->GetTellAFriendBox()) : nullptr;
  if (!box) return;
  // The box shows why on the label of the address it refuses.
  if (!box->CheckEMail()) return;
  if (!TellAFriendDialog::IsSendableSender(box->GetFrom())) {
    box->RefuseSender();
    return;
  }
  // One web request at a time: a new one would stop this thread until the
  // running one ends.  The mail waits for it with the box open, and goes
  // as soon as that request has ended.
  WebUpdater* running = _framework ? _framework->GetWebUpdater() : nullptr;
  if (running && running->IsRunning()) {
    if (!waited && UsesDebugVar()) DebugVar2(0, L"Send E-Mail waits: the previous request is still running.");
    _sendWaiting = true;
    ChangeState(kSendWaitState, kSendWaitStepMs);
    return;
  }
  const std::wstring sender = StringUtils::URLEncode(box->GetFrom());
  const std::wstring friendAddress = StringUtils::URLEncode(box->GetTo());
  if (_framework) _framework->CreateNewWebUpdater(kMailRelayMode, sender, friendAddress);
  box->DetachDialog();
  ChangeState(kConfirmationState, kConfirmationDelayMs);
}

void OptionsDialog::DoState(int state) {
  CastMemberDialogResizable::DoState(state);
  if (state == kSendWaitState) {
    if (!_sendWaiting) return;
    // A box closed meanwhile takes its mail with it.
    CastMemberDialog* box = _script ? _script->GetTellAFriendBox() : nullptr;
    if (!box || !box->GetCast()) {
      _sendWaiting = false;
      return;
    }
    Send();
    return;
  }
  if (state != kConfirmationState) return;
  AppScript::DeleteBox(_confirmation);
  _confirmation = new CastMemberDialogResizable(_tellAFriendLayout, GetCast(), kConfirmationDialogId, nullptr, this);
  _confirmation->Init(_tellAFriendLayout, L"confirmation");
  ShowInFront(_confirmation);
}
