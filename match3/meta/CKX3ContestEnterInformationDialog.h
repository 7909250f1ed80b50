// CKX3ContestEnterInformationDialog: the contest entry's form, an e-mail
// address (input item 11 under label item 10) and a check box (item 714)
// that accepts the rules.  Buttons of its description: 1 send, 2 cancel,
// 3 read the rules.  Laid out from "contest_enter_information_dialog"; the
// label, input and texts come from the "contest_enter_information_*"
// sections of the same file.
//
// Ownership: the check box control and the two fonts it loads are the
// dialog's; the items are the dialog's item list's.  Main thread only.
#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ControlCheckBox.h"

class DialogItem;
class Font;

class CKX3ContestEnterInformationDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 157;
  static constexpr int kSendButtonId = 1;
  static constexpr int kCancelButtonId = 2;
  static constexpr int kRulesButtonId = 3;
  static constexpr int kLabelId = 10;
  static constexpr int kInputId = 11;
  static constexpr int kCheckBoxId = 714;

  CKX3ContestEnterInformationDialog(ConfigFile* description, Cast* cast, DialogListener* listener);
  ~CKX3ContestEnterInformationDialog() override;

  // The typed address without white space at either end; empty without an
  // input item.
  std::wstring GetEmail();
  // Not empty, an "@" at index 1 or later and a "." anywhere.  A failing
  // address puts the bad-address text into the label (which stays so).
  bool ValidateEmail();

  bool AreRulesAccepted() const { return _rulesAccepted; }
  void SetRulesAccepted(bool on) { _rulesAccepted = on; }
  DialogItem* GetInputItem() const { return _inputItem; }
  DialogItem* GetLabelItem() const { return _labelItem; }

 private:
  // Fields in order.
  ControlCheckBox _checkBox;
  DialogItem* _inputItem = nullptr;
  DialogItem* _labelItem = nullptr;
  bool _rulesAccepted = false;
  std::wstring _badEmailText;
  std::wstring _labelText;
  Font* _labelFont = nullptr;  // owned unless registered
  Font* _inputFont = nullptr;  // likewise
};
