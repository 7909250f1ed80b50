// CKX3ContestQuestionDialog: the contest's first question, enter (button 1)
// or not (button 2), laid out from "contest_question_dialog" of the
// contest settings.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogResizable.h"

class CKX3ContestQuestionDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 155;
  static constexpr int kEnterButtonId = 1;
  static constexpr int kDeclineButtonId = 2;

  CKX3ContestQuestionDialog(ConfigFile* description, Cast* cast, DialogListener* listener);
  ~CKX3ContestQuestionDialog() override;
};
