// TellAFriendDialog: the box the options box opens from its tell-a-friend
// button: the sender's address (item 10) and the friend's address (item
// 11), each with its label, and a body text.  Its buttons come from the
// layout's "dialog" section; the send button is button 1 with exit 0, so
// the options box decides whether to close it.  It always lets itself
// close.  Its dialog id is 7.
//
// The items are its own (made from the layout's values, not from shared
// controls).  Main thread only.
#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileTellAFriendDialog;

class TellAFriendDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 7;
  static constexpr int kSendId = 1;
  static constexpr int kSenderInputId = 10;
  static constexpr int kFriendInputId = 11;

  // Always without dialog attributes.
  TellAFriendDialog(ConfigFileTellAFriendDialog* layout, Cast* cast, int id, DialogListener* listener);

  // ---- added operations, in slot order ----------------------------------------
  virtual void SetupDialog(ConfigFileTellAFriendDialog* layout);
  // Whether the friend's address may be sent: not empty, an "@" after the
  // first character and a "." anywhere.  A refusal puts the layout's
  // "notvalid" text on the friend's label.
  virtual bool CheckEMail();
  // The sender's and the friend's texts without blanks at either end; empty
  // without the input.
  virtual std::wstring GetFrom();
  virtual std::wstring GetTo();

  void DoState(int state) override;
  bool ValidateCloseDialog(int) override { return true; }

  // The address test itself, on a text already trimmed.  A control
  // character (C0, DEL, C1) is refused too: it could change what the mail
  // relay makes of the request.
  static bool IsSendableAddress(const std::wstring& address);
  // The sender's text is not examined as an address: only a control
  // character refuses it.
  static bool IsSendableSender(const std::wstring& sender);
  // Puts the layout's "notvalid" text on the sender's label.
  void RefuseSender();

  DialogItem* GetSenderInput() const { return _senderInput; }
  DialogItem* GetFriendInput() const { return _friendInput; }
  DialogItem* GetBodyItem() const { return _body; }
  DialogItem* GetSenderLabel() const { return _senderLabel; }
  DialogItem* GetFriendLabel() const { return _friendLabel; }

 private:
  // Fields in order.
  ConfigFileTellAFriendDialog* _layout = nullptr;  // not owned
  DialogItem* _senderInput = nullptr;
  DialogItem* _friendInput = nullptr;
  DialogItem* _body = nullptr;
  DialogItem* _senderLabel = nullptr;
  DialogItem* _friendLabel = nullptr;
};
