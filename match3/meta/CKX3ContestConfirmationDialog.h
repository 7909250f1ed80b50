// CKX3ContestConfirmationDialog: sends the contest entry through the
// engine's e-mail relay and tells the player how it went.  Item 10 holds
// the message; buttons 1 (acknowledge a success), 2 (give up) and 3 (try
// again) start hidden and inactive; item 42 (a "please wait" part of the
// description) goes once an answer is in.  Laid out from
// "contest_confirmation_dialog"; texts from "contest_confirmation_dialog_text".
//
// Sending runs in the dialog's own states: 1000 starts one attempt (after
// any request of the application that still runs), 1001 polls the request
// thread each frame and reads its results only once it has ended.
// Only a reply holding "DGU*ok" counts as accepted; no answer, a refusal,
// an answer without either mark, or a request object that went while the
// attempt waited all show the problem text with give-up and try-again.
// Main thread only.
#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"

class DialogItem;

class CKX3ContestConfirmationDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 158;
  static constexpr int kOkButtonId = 1;
  static constexpr int kCancelButtonId = 2;
  static constexpr int kTryAgainButtonId = 3;
  static constexpr int kMessageId = 10;
  static constexpr int kWaitItemId = 42;
  static constexpr int kAttemptState = 1000;
  static constexpr int kCollectState = 1001;
  // A request of the application still running is looked at again after this.
  static constexpr int kBusyRetryMs = 250;
  // The first look at the answer comes after this.
  static constexpr int kFirstCollectMs = 1500;
  // The relay's mode of the engine's web request.
  static constexpr int kRelayMode = 1;

  CKX3ContestConfirmationDialog(ConfigFile* description, Cast* cast, DialogListener* listener);
  ~CKX3ContestConfirmationDialog() override;

  void DoState(int state) override;
  virtual void ShowTryAgainButton(bool show);
  virtual void ShowCancelButton(bool show);
  virtual void ShowOkButton(bool show);
  // Hides try-again and starts an attempt.
  void StartSending();

  void SetSender(const std::wstring& address) { _sender = address; }
  void SetRecipient(const std::wstring& address) { _recipient = address; }
  int GetAttempts() const { return _attempts; }
  bool IsSending() const { return _sending; }
  DialogItem* GetMessageItem() const { return _messageItem; }

 private:
  void Attempt();
  void Collect();
  // The button item `id`, when there is one: shown and active, or neither.
  void ShowButton(int id, bool show);

  // Fields in order.
  std::wstring _firstTryText;
  std::wstring _problemText;
  std::wstring _confirmationText;
  std::wstring _sender;
  std::wstring _recipient;
  int _attempts = 0;
  bool _sending = false;
  DialogItem* _messageItem = nullptr;
};
