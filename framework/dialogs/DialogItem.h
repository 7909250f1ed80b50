// DialogItem: one element of a dialog (CastMemberDialog): a text, a line, a
// button, a check box, a radio button, an image, a custom button, an icon, a
// text input, a list box, a slider, a clickable text or a wrapped text box.
// Items are not cast members: their dialog owns them, paints them onto its
// own canvas and routes the mouse and the keyboard to them.  Positions are
// relative to the dialog's top-left corner.
//
//   DialogItem.cpp        construction, fields, text and its surfaces, the
//                         text box's wrap, tooltips, input method, clipboard
//   DialogItemPaint.cpp   Paint by kind
//   DialogItemInput.cpp   Contains, Set, InsertText, the slider, the list
//                         box, highlight swaps, PinAdjust
//
// Ownership: the item owns its hot rectangle, text and shadow surfaces, the
// text box's line surfaces and its tooltip settings, and, with the
// must-destroy-image flag, its image (a slider also its fill and thumb
// images).  Never its font, dialog or input-method handler.  Copying is
// deleted (owned surfaces).  Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/core/Dimension.h"
#include "framework/core/Rectangle.h"

class Canvas;
class Cast;
class CastMember;
class CastMemberDialog;
class ConfigFile;
class Font;
class Image;
class ImeHandler;
class TextSurface;

class DialogItem : public Debug {
 public:
  // Item kinds.
  enum Kind {
    kText = 1,
    kLine = 2,
    kButton = 3,
    kCheckBox = 4,
    kRadioButton = 5,
    kImage = 6,
    kCustomButton = 7,
    kIcon = 8,
    kTextInput = 9,
    kListBox = 10,
    kSlider = 11,
    kClickableText = 12,
    kTextBox = 13,
  };
  // Characters a too wide text input or list-box text loses at most.
  static constexpr int kMaxShortenSteps = 500;
  // Room kept right of a text input's or list box's text beyond the arrow
  // column.
  static constexpr int kShortenMargin = 10;
  // The left inset of a text input's text inside its box.
  static constexpr int kTextInputInset = 2;
  static constexpr int kCaretWidth = 3;
  // Alignment codes: horizontal 2 centres, 3 aligns right; vertical 2
  // centres, 5 bottom.
  static constexpr int kAlignCentre = 2;
  static constexpr int kAlignRight = 3;
  static constexpr int kAlignBottom = 5;
  // Pin bits of PinAdjust.
  static constexpr int kPinLeft = 0x01, kPinRight = 0x02, kPinTop = 0x04, kPinBottom = 0x08;
  static constexpr int kPinCentreX = 0x10, kPinCentreY = 0x20, kPinGrid5 = 0x40;

  DialogItem();
  // Images, buttons, check boxes, radio buttons, icons and sliders.
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int framesAcross, bool immediate, int rows);
  // Texts, clickable texts, text boxes and lines.
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int width, bool immediate,
             int textHeight, int verticalAlignment);
  // Text inputs and list boxes.
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int boxWidth, int boxHeight,
             Color& boxColour, int maxChars, bool immediate);
  ~DialogItem() override;
  DialogItem(const DialogItem&) = delete;
  DialogItem& operator=(const DialogItem&) = delete;

  virtual void SetUppercaseOnly(bool on) { _uppercaseOnly = on; }
  virtual bool GetUppercaseOnly() { return _uppercaseOnly; }

  // ---- fields ---------------------------------------------------------------
  int GetType() const { return _kind; }
  int GetID() const { return _id; }
  int GetSubID() const { return _subId; }
  void SetSubID(int id) { _subId = id; }
  int GetX() const { return _x; }
  int GetY() const { return _y; }
  int GetFrameWidth() const { return _frameWidth; }
  int GetFrameHeight() const { return _frameHeight; }
  Image* GetImage() const { return _image; }
  std::wstring GetText() const { return _text; }
  Font* GetFont() const { return _font; }
  int GetMaxChars() const { return _maxChars; }
  bool GetState() const { return _state; }
  void SetState(bool on) { _state = on; }
  bool GetCommittedState() const { return _committedState; }
  void SetCommittedState(bool on) { _committedState = on; }
  bool GetVisible() const { return _visible; }
  bool GetInactive() const { return _inactive; }
  bool GetHighlighted() const { return _highlighted; }
  bool IsDirty() const { return _dirty; }
  bool AlphaNumericOnly() const { return _alphanumericOnly; }
  void SetAlphaNumericOnly(bool on) { _alphanumericOnly = on; }
  bool MustDestroyImage() const { return _mustDestroyImage; }
  void SetMustDestroyImage(bool on) { _mustDestroyImage = on; }
  bool ImmediateAction() const { return _immediate; }
  ConfigFile* GetTooltipCfg() const { return _tooltipConfig; }
  CastMember* GetTooltip() const { return _tooltip; }
  Fr::Rectangle& GetPaintRect() { return _paintRect; }
  const Dimension& GetTextSize() const { return _textSize; }
  const Dimension& GetBoxSize() const { return _boxSize; }
  int GetIndent() const { return _indent; }
  void SetIndent(int indent) { _indent = indent; }
  void SetTextOffset(int offset) { _textOffset = offset; }
  void SetSpecialMode(bool on) { _specialMode = on; }
  bool GetSpecialMode() const { return _specialMode; }
  void SetShadowDepth(int depth) { _shadowDepth = depth; }
  int GetSliderValue() const { return _sliderValue; }
  void SetSliderValue(int value) { _sliderValue = value; }
  void SetSliderImages(Image* fill, Image* thumb) { _fillImage = fill; _thumbImage = thumb; }
  void SetSliderHorizontal(bool on) { _sliderHorizontal = on; }
  void SetSliderMargin(int margin) { _sliderMargin = margin; }
  void SetPin(int pin) { _pin = pin; }
  void SetNoMargins(bool on) { _noMargins = on; }
  void SetDirty() { _dirty = true; }
  int GetListBoxScrollPos() const { return _scrollPos; }
  int GetExit() const { return _exitCode; }
  void SetFramesAcross(int n) { _framesAcross = n < 1 ? 1 : n; }
  int GetFramesAcross() const { return _framesAcross; }
  int GetCurrentFrame() const { return _curFrame; }
  int GetCurrentRow() const { return _curRow; }
  void SetLineSize(int w, int h, int thickness) { _lineWidth = w; _lineHeight = h; _lineThickness = thickness; }
  void SetMaskChar(wchar_t c) { _maskChar = c; }
  wchar_t GetMaskChar() const { return _maskChar; }
  void SetArrowWidth(int w) { _arrowWidth = w; }
  bool GetCaret() const { return _caretOn; }
  ImeHandler* GetImeHandler() const { return _ime; }
  const std::wstring& GetMouseClickSound() const { return _clickSound; }
  const std::wstring& GetMouseOverSound() const { return _overSound; }
  const std::wstring& GetMouseDownSound() const { return _downSound; }
  const std::wstring& GetMouseUpSound() const { return _upSound; }
  void SetMouseClickSound(std::wstring name) { _clickSound = std::move(name); }
  void SetMouseOverSound(std::wstring name) { _overSound = std::move(name); }
  void SetMouseDownSound(std::wstring name) { _downSound = std::move(name); }
  void SetMouseUpSound(std::wstring name) { _upSound = std::move(name); }
  void SetSoundPlayed(bool on) { _soundPlayed = on; }
  bool GetSoundPlayed() const { return _soundPlayed; }
  void SetColor2(Color c) { _shadowColour = c; }
  void SetBoxColor(Color& c) { _boxColour = c; }
  const Color& GetTextColor() const { return _textColour; }
  // The text-input character test: a blank, digits, A to Z, a to z and "_".
  static bool AlphaNumeric(wchar_t c);
  CastMemberDialog* GetDialog() const { return _dialog; }
  Cast* GetCast() const;
  int GetScreenX() const;
  int GetScreenY() const;
  const std::vector<TextSurface*>& GetTextBoxLines() const { return _lines; }
  TextSurface* GetTextSurface() const { return _textSurface; }

  // ---- operations -----------------------------------------------------------
  // Sets the position and repaints the whole dialog.
  void Move(int x, int y);
  void SetFrame(int frame, int row);
  // Frame size from the image's canvas, frames across and rows.
  void SetImage(Image* image);
  void SetVisible(bool on);
  void SetInactive(bool on);
  void RepaintAll();
  // Buttons and custom buttons only.
  void SetExit(int exitCode);
  void SetCaret(bool on);
  void SetTextProperties(std::wstring text, Font* font, const Color& colour, int shadowDepth);
  void SetColor(Color& colour);
  // Measures, shortens (text inputs, list boxes), renders the surfaces and
  // wraps a text box.
  void SetText(const std::wstring& text);
  // Text-input typing and pasting: true when taken.
  bool InsertText(std::wstring text);
  // True when it drew.  front: the dialog is its cast's front dialog.
  bool Paint(Canvas* canvas, int dx, int dy, bool front);
  // Screen coordinates; only the kinds that can be hit answer true.
  bool Contains(int screenX, int screenY);
  // A click: true when the value changed.
  bool Set(std::vector<DialogItem*>* items, bool flag, int screenX, int screenY);
  // True when the highlight changed; refused in special mode unless forced.
  bool SwapImages(bool highlighted, bool force);
  // Screen coordinates; answers the value.
  int SetSlider(int mouseX, int mouseY);
  void PinAdjust(int left, int right, int top, int bottom, int topExtra, int bottomExtra);
  void PinAdjust(int margin, int topExtra, int bottomExtra) {
    PinAdjust(margin, margin, margin, margin, topExtra, bottomExtra);
  }
  void SetAlpha(int alpha);
  // Draws the image's current frame, or the text, straight into a canvas
  // (a background the item is combined into); h and v shift the text.
  void DrawImg(Canvas* canvas, int dx, int dy) { DrawImageFrame(canvas, dx, dy); }
  void DrawText(Canvas* canvas, int dx, int dy, int h, int v);
  int GetAlignment() const { return _alignment; }
  int GetAlignmentWidth() const { return _alignmentWidth; }

  // ---- list box (nothing for other kinds) --------------------------------------
  void SetListBoxEntries(std::vector<std::wstring> entries);
  void SetListBoxIndex(int index);
  int GetListBoxIndex() const;
  std::wstring GetListBoxSelectedText() const;
  int GetListBoxNumLines();
  void SetListBoxScrollPos(int pos);
  void ListBoxScrollUp();
  void ListBoxScrollDown();
  void SetListBoxHilightCol(Color c) { _highlightColour = c; }
  // The height of one list line ("L" in the font), at least 1.
  int GetListLineHeight();

  // ---- tooltips, input method, clipboard, hot rectangle ----------------------
  void SetTooltipCfg(const std::wstring& fileName);
  void SetTooltipCfg(ConfigFile* cfg);
  void FreeTooltip(bool remove);
  // The dialog's tooltip member for the item (the dialog makes it).
  void SetTooltip(CastMember* member) { _tooltip = member; }
  void GetIme(ImeHandler* handler);
  void ReleaseIme();
  bool SetClipboardText(std::wstring& text);
  std::wstring GetClipboardText();
  void SetHotRect(int x, int y, int w, int h);
  void ClearHotRect();

 private:
  void DialogItemInit(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int width,
                      bool immediate);
  void RebuildTextSurfaces();
  void DeleteTextSurfaces();
  void DeleteLines();
  // The text box's wrap into line surfaces.
  void CheckTextBoxSurfaces();
  // Renders one wrapped line (and its shadow); false when it failed.
  bool EmitLine(const std::wstring& line);
  void WrapWords(const std::wstring& paragraph, bool& failed);
  void WrapCharacters(const std::wstring& paragraph, const std::wstring& endText, bool& failed);
  int TextWidth(const std::wstring& text);
  int GetOffsetX() const;
  bool HiddenByDialog() const;
  void DrawImageFrame(Canvas* canvas, int dx, int dy);
  void DrawTextInput(Canvas* canvas, int dx, int dy, int inset);
  void DrawListBox(Canvas* canvas, int dx, int dy);
  void DrawTextBox(Canvas* canvas, int dx, int dy);
  void DrawSlider(Canvas* canvas, int dx, int dy);
  void BlitImage(Image* image, Canvas* canvas, int x, int y);
  void RepaintDialog();

  // Fields in the order of the engine's item record.
  CastMemberDialog* _dialog = nullptr;
  Fr::Rectangle _paintRect{0, 0, 0, 0};
  Fr::Rectangle* _hotRect = nullptr;
  int _kind = 0;
  int _id = 0;
  int _subId = 0;
  int _x = 0, _y = 0;
  int _lineWidth = 0, _lineHeight = 0;
  std::wstring _text;
  Font* _font = nullptr;
  int _lineThickness = 0;
  int _indent = 8;
  TextSurface* _textSurface = nullptr;
  TextSurface* _shadowSurface = nullptr;
  Dimension _textSize;
  Dimension _boxSize;
  std::vector<TextSurface*> _lines;
  std::vector<TextSurface*> _shadowLines;
  int _verticalAlignment = 0;
  int _selected = 0;
  int _scrollPos = 0;
  Color _highlightColour{0, 0, 0, 255};
  int _listLineHeight = 0;
  int _arrowWidth = 16;
  bool _caretOn = true;
  int _maxChars = 0;
  wchar_t _maskChar = 0;
  Color _textColour{0, 0, 0, 255};
  Color _shadowColour{0, 0, 0, 255};
  Color _boxColour{0, 0, 0, 255};
  int _alignment = 0;
  int _alignmentWidth = 0;
  bool _inactive = false;
  bool _dirty = true;
  bool _visible = true;
  bool _state = false;
  bool _committedState = false;
  Image* _image = nullptr;
  int _frameWidth = 0, _frameHeight = 0;
  int _framesAcross = 1, _curFrame = 0;
  int _rows = 1, _curRow = 0;
  bool _highlighted = false;
  int _exitCode = 0;
  bool _mustDestroyImage = false;
  bool _immediate = false;
  bool _alphanumericOnly = true;
  bool _uppercaseOnly = false;
  int _sliderValue = 0;
  bool _sliderHorizontal = false;
  int _sliderMargin = 0;
  Image* _fillImage = nullptr;
  Image* _thumbImage = nullptr;
  int _textOffset = 0;
  ConfigFile* _tooltipConfig = nullptr;
  CastMember* _tooltip = nullptr;
  bool _specialMode = false;
  int _shadowDepth = 0;
  ImeHandler* _ime = nullptr;
  int _shadowX1 = 1, _shadowX2 = 2, _shadowY1 = 1, _shadowY2 = 2;
  std::wstring _clickSound, _overSound, _downSound, _upSound;
  bool _soundPlayed = false;
  int _pin = 0;
  bool _noMargins = false;
};
