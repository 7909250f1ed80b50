// ControlListBox: a list box item of the "dim" size; its entries are the
// dialog's to fill.  Owns its font (freed with ConfigFile::SafeFontDelete).
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/dialogs/Control.h"

class Font;

class ControlListBox : public Control {
 public:
  ControlListBox() : Control(kListBox) {}
  ~ControlListBox() override;

  void AddTo(CastMemberDialog* dialog) override;
  // The box; 0 while it has no item (no font).
  int GetH() override { return _item ? _dim.h : 0; }
  int GetW() override { return _item ? _dim.w : 0; }
  // False, reading no further keys, when the section names no font.
  bool Load(ConfigFile* file, const std::wstring& section) override;

  Font* GetFont() const { return _font; }
  const Dimension& GetDim() const { return _dim; }

 private:
  Dimension _dim{0, 0};
  Font* _font = nullptr;
  Color _textColour{0, 0, 0, 255};
  Color _highlightColour{0, 0, 0, 255};
  Color _backColour{0, 0, 0, 255};
  int _buttonWidth = 16;
};
