// ControlLabel and the controls built on its text keys: ControlInput (a text
// input) and ControlTextBox (a wrapped text box).  A label starts from the
// theme's section "controllabel" (justification, font, colours, shadow),
// then reads its own section.  Each owns the font it loaded (freed with
// ConfigFile::SafeFontDelete, so a registered font stays).
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/dialogs/Control.h"

class Font;

class ControlLabel : public Control {
 public:
  ControlLabel() : Control(kLabel) {}
  ~ControlLabel() override;

  void AddTo(CastMemberDialog* dialog) override;
  // A label takes no height in stacked layouts.
  int GetH() override { return 0; }
  // The text's width in the label's font.
  int GetW() override;
  // True unless the text stayed the single blank.
  bool Load(ConfigFile* file, const std::wstring& section) override;

  const std::wstring& GetText() const { return _text; }
  const Dimension& GetDim() const { return _dim; }
  int GetJustify() const { return _justify; }
  Font* GetFont() const { return _font; }
  const Color& GetColor() const { return _colour; }
  int GetShadowDepth() const { return _shadowDepth; }
  const Color& GetShadowColor() const { return _shadowColour; }

  // The theme section every label starts from.
  static constexpr const wchar_t* kThemeSection = L"controllabel";

 protected:
  explicit ControlLabel(int kind) : Control(kind) {}
  // The text's size in the font (0 by 0 without one).
  Dimension TextSize(const std::wstring& text);
  // The font takes the place of the current one, which is freed; a font
  // that did not open is freed and changes nothing.
  void ReplaceFont(Font* font, const std::wstring& where);

  std::wstring _text = L" ";
  Dimension _dim{40, 15};
  int _justify = 2;
  Font* _font = nullptr;
  Color _colour{0, 0, 0, 255};
  int _shadowDepth = 2;
  Color _shadowColour{0, 0, 0, 255};
};

class ControlInput : public ControlLabel {
 public:
  ControlInput() : ControlLabel(kInput) { _id = 6; }

  void AddTo(CastMemberDialog* dialog) override;
  // The field's box; 0 while it has no item.
  int GetH() override { return _item ? _dim.h : 0; }
  int GetW() override { return _item ? _dim.w : 0; }
  bool Load(ConfigFile* file, const std::wstring& section) override;
  virtual void AddTo(CastMemberDialog* dialog, int id);

  int GetLimit() const { return _limit; }
  bool GetAlphaNumeric() const { return _alphanumeric; }
  const Color& GetBackColor() const { return _backColour; }

 private:
  Color _backColour{0, 0, 0, 255};
  int _limit = 12;
  bool _alphanumeric = true;
};

class ControlTextBox : public ControlLabel {
 public:
  ControlTextBox() : ControlLabel(kTextBox) {}

  void AddTo(CastMemberDialog* dialog) override;
  // The box, once its item exists.
  int GetH() override { return _item ? _dim.h : 0; }
  int GetW() override { return _item ? _dim.w : 0; }
};
