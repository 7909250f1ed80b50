// The contest entry's sending.  Depends on the Framework's web request
// (WebUpdater), DialogItem and ConfigFile.
#include "match3/meta/CKX3ContestConfirmationDialog.h"

#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/DialogItem.h"

namespace {

// Sends one entry at a time as a small state machine. StartSending moves to the attempt state,
// where Attempt creates the web request, and the collect state then polls it until it stops
// running. Collect judges the answer and shows either the acknowledge button or the choice to give
// up or try again. _sending is true from the creation of the request until its result is
// collected, and it guards both steps.
constexpr const wchar_t* kConfirmTextSection = L"contest_confirmation_dialog_text";

}  // namespace

CKX3ContestConfirmationDialog::CKX3ContestConfirmationDialog(ConfigFile* description, Cast* cast,
                                                             DialogListener* listener)
    : CastMemberDialogResizable(description, cast, kDialogId, nullptr, listener) {
  SetName(L"CKX3ContestConfirmationDialog");
  _attempts = 0;
  _sending = false;
  if (description) {
    _firstTryText =
        description->Value(kConfirmTextSection, L"firsttry", L"Please wait while we attempt to send your entry...").Text();
    _problemText =
        description->Value(kConfirmTextSection, L"problem", L"A problem occured during entry attempt try again?").Text();
    _confirmationText = description->Value(kConfirmTextSection, L"confirmation", L"Entry attempt completed.").Text();
  }
  Init(description, L"contest_confirmation_dialog");
  // Looked up after Init, which lays out the items; a description without this item leaves the
  // pointer null, hence the checks before each use.
  _messageItem = GetItemByID(kMessageId);
  if (_messageItem) _messageItem->SetText(_firstTryText);
  for (int id : {kTryAgainButtonId, kOkButtonId, kCancelButtonId}) ShowButton(id, false);
}

CKX3ContestConfirmationDialog::~CKX3ContestConfirmationDialog() = default;

void CKX3ContestConfirmationDialog::ShowButton(int id, bool show) {
  DialogItem* item = GetItemByID(id);
  if (!item) return;
  // Both are switched together, so that a hidden button is inactive too.
  item->SetInactive(!show);
  item->SetVisible(show);
}

void CKX3ContestConfirmationDialog::ShowTryAgainButton(bool show) { ShowButton(kTryAgainButtonId, show); }
void CKX3ContestConfirmationDialog::ShowCancelButton(bool show) { ShowButton(kCancelButtonId, show); }
void CKX3ContestConfirmationDialog::ShowOkButton(bool show) { ShowButton(kOkButtonId, show); }

void CKX3ContestConfirmationDialog::StartSending() {
  ShowTryAgainButton(false);
  ChangeState(kAttemptState, 1);
}

void CKX3ContestConfirmationDialog::DoState(int state) {
  CastMemberDialogResizable::DoState(state);
  if (state == kAttemptState) {
    Attempt();
  } else if (state == kCollectState) {
    Collect();
  }
}

void CKX3ContestConfirmationDialog::Attempt() {
  // A repeated start while an answer is awaited must not create a second request.
  if (_sending) return;
  Framework* framework = Framework::GetApp();
  WebUpdater* running = framework ? framework->GetWebUpdater() : nullptr;
  if (running && running->IsRunning()) {
    // Another request is still running, so this one waits its turn: the state is entered again
    // after 250 ms, and the wait does not count as an attempt.
    ChangeState(kAttemptState, kBusyRetryMs);
    return;
  }
  ++_attempts;
  _sending = true;
  // The entry is the two addresses; the engine encodes every value it puts
  // into the request line, so a typed "&" or line break adds nothing to it.
  if (framework) framework->CreateNewWebUpdater(kRelayMode, _sender, _recipient);
  if (_attempts > 1) ShowCancelButton(true);
  // Scheduled even without a framework: Collect then finds no request and shows the problem text,
  // so the dialog does not wait forever.
  ChangeState(kCollectState, kFirstCollectMs);
}

void CKX3ContestConfirmationDialog::Collect() {
  if (!_sending) return;
  Framework* framework = Framework::GetApp();
  WebUpdater* request = framework ? framework->GetWebUpdater() : nullptr;
  if (request && request->IsRunning()) {
    // Stays in the collect state and looks again shortly; the results are not touched while the
    // request runs.
    SameState(1);
    return;
  }
  if (DialogItem* wait = GetItemByID(kWaitItemId)) wait->SetVisible(false);
  // Cleared before the buttons appear, or Attempt would turn away the next try.
  _sending = false;
  // A request that another part of the program took away gave no answer.
  bool accepted = false;
  if (request) {
    // Everything needed is copied out here, because the request must not be used after
    // ReleaseWebUpdater below.
    const std::string reply = request->GetReplyText();
    const std::wstring fullReply = request->GetFullReply();
    const std::wstring response = request->GetUpdaterResponse();
    const std::wstring status = request->GetStatusText();
    const bool connected = request->IsConnected();
    // All conditions must hold: an OK reply that also carries the error mark in either text is
    // still a failure.
    accepted = connected && request->IsReplyOk() && reply.find("DGU*err") == std::string::npos &&
               fullReply.find(L"DGU*err") == std::wstring::npos;
    framework->ReleaseWebUpdater();
    DebugVar2(0, L"msg:%ls, prob:%ls, ok:%d", response.c_str(), status.c_str(), connected ? 1 : 0);
  } else {
    DebugVar2(0, L"msg:, prob:no request, ok:0");
  }
  if (accepted) {
    if (_messageItem) _messageItem->SetText(_confirmationText);
    ShowOkButton(true);
    // Give-up may still be visible from an earlier failed attempt.
    ShowCancelButton(false);
  } else {
    if (_messageItem) _messageItem->SetText(_problemText);
    ShowCancelButton(true);
    ShowTryAgainButton(true);
  }
  RepaintAll(nullptr);
}
