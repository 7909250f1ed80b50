/*
 * Builds the dialog from its description section alone; the listener goes to the base class and no
 * answer is stored here.
 */
#include "match3/meta/CKX3ContestQuestionDialog.h"

CKX3ContestQuestionDialog::CKX3ContestQuestionDialog(ConfigFile* description, Cast* cast, DialogListener* listener)
    : CastMemberDialogResizable(description, cast, kDialogId, nullptr, listener) {
  SetName(L"CKX3ContestQuestionDialog");
  Init(description, L"contest_question_dialog");
}

CKX3ContestQuestionDialog::~CKX3ContestQuestionDialog() = default;
