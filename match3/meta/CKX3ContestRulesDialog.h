// CKX3ContestRulesDialog: the contest's rules, a long text shown through a
// window (the text area, an animation control) that a slider (item 42)
// scrolls: 100 shows the top, 0 the bottom.  Button 1 of its description
// accepts the rules, any other declines them.  Laid out from
// "contest_rules_dialog"; the text from "contest_rules_message".
//
// Ownership: the two controls and the rendered text (in no cast) are the
// dialog's.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlSlider.h"

class CastMemberTextImage;

class CKX3ContestRulesDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 156;
  static constexpr int kAcceptButtonId = 1;
  static constexpr int kSliderId = 42;
  static constexpr int kTopPercent = 100;

  CKX3ContestRulesDialog(ConfigFile* description, Cast* cast, DialogListener* listener);
  ~CKX3ContestRulesDialog() override;

  // Copies the window of the text that `percent` of the slider selects
  // onto the text area's picture.
  void ScrollText(int percent);
  // The top row of the text shown by the last ScrollText.
  int GetTextOffset() const { return _offset; }
  CastMemberTextImage* GetTextImage() const { return _textImage; }
  ControlAnimation& GetTextArea() { return _textArea; }

 private:
  // Fields in order.
  ControlAnimation _textArea;
  ControlSlider _slider;
  CastMemberTextImage* _textImage = nullptr;  // owned, in no cast
  int _offset = 0;
};
