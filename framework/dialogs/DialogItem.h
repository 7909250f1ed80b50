// DialogItem: one element of a dialog (a text, a button, a text input, a
// list box...).  Declared here with what the input-method handler works
// with: the item's text, its place inside its dialog and that dialog; the
// dialog classes complete it.  Main thread only.
#pragma once

#include <string>

#include "framework/core/Debug.h"

class CastMemberDialog;

class DialogItem : public Debug {
 public:
  DialogItem();
  ~DialogItem() override;
  DialogItem(const DialogItem&) = delete;
  DialogItem& operator=(const DialogItem&) = delete;

  virtual std::wstring GetText() { return _text; }
  virtual void SetText(const std::wstring& text);
  // The item's top-left corner inside its dialog.
  virtual int GetX() { return _x; }
  virtual int GetY() { return _y; }
  virtual void SetPosition(int x, int y);
  // The dialog that holds the item (not owned), or null.
  virtual CastMemberDialog* GetDialog() { return _dialog; }
  virtual void SetDialog(CastMemberDialog* dialog) { _dialog = dialog; }

 protected:
  std::wstring _text;
  int _x = 0, _y = 0;
  CastMemberDialog* _dialog = nullptr;
};
