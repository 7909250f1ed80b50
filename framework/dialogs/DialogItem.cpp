// Dialog items: construction, fields, the text and its surfaces, the text
// box's wrap, tooltips, the input method and the clipboard.  Depends on
// CastMemberDialog (repaints, the shadow colour, the list-box entries),
// Font and TextSurface (measuring and rendering), AppScript (the multi-line
// split mode), ImeHandler and ClipboardText.
#include "framework/dialogs/DialogItem.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/ClipboardText.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImeHandler.h"
#include "framework/scene/TextSurface.h"

// Builds a dialog element and keeps its text, rendered surfaces, tooltip and input-method link up
// to date. The constructors run DialogItemInit and then add the fields of their group of kinds.
// Text changes go through SetText, which stores the string, renders it as a single surface or, for
// a text box, as a list of wrapped lines, then marks the item dirty and asks the dialog to
// repaint. Font, colour and shadow depth are baked into those surfaces, so they must be set before
// SetText runs. The dialog pointer may be null; the helpers that use it check for that.
DialogItem::DialogItem() : Debug(L"Dialog Item") {
  DialogItemInit(nullptr, 0, 0, 0, 0, 0, 0, true);
  SetName(L"Dialog Item 0");
  _framesAcross = 1;
  _rows = 1;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int framesAcross, bool immediate,
                       int rows)
    : Debug(L"Dialog Item") {
  DialogItemInit(dialog, kind, x, y, id, 0, 0, immediate);
  SetName(L"Dialog Item 1");
  // These follow DialogItemInit because it resets _framesAcross to 1. Values below 1 are raised to
  // 1, since SetImage divides by both.
  _framesAcross = framesAcross < 1 ? 1 : framesAcross;
  _rows = rows < 1 ? 1 : rows;
  _curFrame = _curRow = 0;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int width,
                       bool immediate, int textHeight, int verticalAlignment)
    : Debug(L"Dialog Item") {
  DialogItemInit(dialog, kind, x, y, id, alignment, width, immediate);
  SetName(L"Dialog Item 2");
  // For a text box this size stays in force: SetText does not measure that kind and takes its
  // frame height from here.
  _textSize = Dimension(width, textHeight);
  _verticalAlignment = verticalAlignment;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int boxWidth,
                       int boxHeight, Color& boxColour, int maxChars, bool immediate)
    : Debug(L"Dialog Item") {
  DialogItemInit(dialog, kind, x, y, id, alignment, boxWidth, immediate);
  SetName(L"Dialog Item 3");
  _boxSize = Dimension(boxWidth, boxHeight);
  _boxColour = boxColour;
  _maxChars = maxChars;
  _alignmentWidth = boxWidth;
}

// Meant for construction only: it overwrites pointers such as _tooltipConfig and _ime without
// freeing or releasing them. The surfaces and the hot rectangle are not touched and rely on their
// member initialisers.
void DialogItem::DialogItemInit(CastMemberDialog* dialog, int kind, int x, int y, int id, int alignment, int width,
                                bool immediate) {
  _dialog = dialog;
  _kind = kind;
  _x = x;
  _y = y;
  _id = id;
  _alignment = alignment;
  _alignmentWidth = width;
  _frameWidth = width;
  _immediate = immediate;
  _image = _fillImage = _thumbImage = nullptr;
  _text.clear();
  _clickSound.clear();
  _overSound.clear();
  _downSound.clear();
  _upSound.clear();
  _subId = 0;
  _exitCode = 0;
  _pin = 0;
  _shadowDepth = 0;
  _state = _committedState = false;
  _caretOn = true;
  _inactive = false;
  _visible = true;
  _dirty = true;
  _selected = _scrollPos = 0;
  _listLineHeight = 0;
  _sliderValue = 0;
  _textOffset = 0;
  _tooltipConfig = nullptr;
  _tooltip = nullptr;
  _ime = nullptr;
  _curFrame = 0;
  _frameHeight = 0;
  _framesAcross = 1;
  // The shadow colour is copied once, so a later change in the dialog does not reach this item.
  // Without a dialog the default black stays.
  if (dialog) _shadowColour = dialog->GetTextShadowColor();
}

DialogItem::~DialogItem() {
  // The input method is told to stop while the item is still whole.
  if (_ime) ReleaseIme();
  delete _hotRect;
  DeleteTextSurfaces();
  DeleteLines();
  // This reaches the cast through _dialog, so the dialog must still be alive when its items are
  // deleted.
  FreeTooltip(true);
  if (_mustDestroyImage) {
    delete _image;
    // One Image may serve in more than one role, and the comparisons make sure it is deleted once.
    if (_fillImage != _image) delete _fillImage;
    if (_thumbImage != _image && _thumbImage != _fillImage) delete _thumbImage;
  }
}

bool DialogItem::AlphaNumeric(wchar_t c) {
  return c == L' ' || c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

Cast* DialogItem::GetCast() const { return _dialog ? _dialog->GetCast() : nullptr; }
int DialogItem::GetScreenX() const { return (_dialog ? _dialog->GetX() : 0) + _x; }
int DialogItem::GetScreenY() const { return (_dialog ? _dialog->GetY() : 0) + _y; }

void DialogItem::RepaintDialog() {
  if (_dialog) _dialog->RepaintAll(nullptr);
}

// ---- simple operations -----------------------------------------------------------

void DialogItem::Move(int x, int y) {
  _x = x;
  _y = y;
  RepaintDialog();
}

void DialogItem::SetFrame(int frame, int row) {
  _curFrame = frame;
  _curRow = row;
  _dirty = true;
  RepaintDialog();
}

void DialogItem::SetImage(Image* image) {
  _image = image;
  Canvas* canvas = image ? image->GetCanvas() : nullptr;
  // A 200 by 60 canvas with 4 frames across and 2 rows gives frames of 50 by 30; a remainder is
  // dropped. SetFramesAcross does not redo this, so it has to be called before SetImage. Unlike
  // SetFrame, this only marks the item dirty and asks for no repaint.
  _frameWidth = canvas ? canvas->GetW() / _framesAcross : 0;
  _frameHeight = canvas ? canvas->GetH() / _rows : 0;
  _dirty = true;
}

void DialogItem::SetVisible(bool on) {
  _visible = on;
  _dirty = true;
  RepaintDialog();
}

void DialogItem::SetInactive(bool on) {
  _inactive = on;
  _dirty = true;
  RepaintDialog();
}

void DialogItem::RepaintAll() { RepaintDialog(); }

void DialogItem::SetExit(int exitCode) {
  if (_kind == kButton || _kind == kCustomButton) _exitCode = exitCode;
}

void DialogItem::SetCaret(bool on) {
  _caretOn = on;
  // Only a text input is marked dirty, and no repaint is requested here.
  if (_kind == kTextInput) _dirty = true;
}

void DialogItem::SetTextProperties(std::wstring text, Font* font, const Color& colour, int shadowDepth) {
  _textColour = colour;
  _font = font;
  _shadowDepth = shadowDepth;
  // Comes last because it renders with the three values set above.
  SetText(text);
}

void DialogItem::SetColor(Color& colour) {
  _textColour = colour;
  // The colour is part of the rendered surfaces, so the same text is rendered again.
  SetText(std::wstring(_text));
}

// The value is not stored in the item. Image alpha is set on the Image itself, so other items that
// use the same Image change too, and text alpha lasts only until SetText builds new surfaces.
// Check boxes and radio buttons have both parts changed.
void DialogItem::SetAlpha(int alpha) {
  const bool image = _kind == kButton || _kind == kImage || _kind == kCustomButton || _kind == kIcon ||
                     _kind == kCheckBox || _kind == kRadioButton;
  const bool text = _kind == kText || _kind == kCheckBox || _kind == kRadioButton;
  if (image && _image) _image->SetAlpha(alpha);
  if (text) {
    if (_textSurface) _textSurface->SetAlpha(alpha);
    if (_shadowSurface) _shadowSurface->SetAlpha(alpha);
  }
}

// ---- text ----------------------------------------------------------------------------

int DialogItem::TextWidth(const std::wstring& text) { return _font && !text.empty() ? _font->TextDim(text).w : 0; }

void DialogItem::SetText(const std::wstring& text) {
  _text = text;
  if (_kind != kTextBox) {
    _textSize = _font ? _font->TextDim(_text) : Dimension(0, 0);
    if (_kind == kTextInput || _kind == kListBox) {
      // A box 200 wide with a 16 wide arrow column leaves 200 - 16 - 10 = 174 for the text.
      // Characters are dropped from the end, and the rest is measured again after each one. The
      // step limit bounds that work, so a very long text can still be too wide afterwards. The
      // shortened text is what GetText returns.
      const int room = _boxSize.w - _arrowWidth - kShortenMargin;
      for (int i = 0; i < kMaxShortenSteps && _textSize.w > room && !_text.empty(); ++i) {
        _text.pop_back();
        _textSize = _font ? _font->TextDim(_text) : Dimension(0, 0);
      }
    }
    RebuildTextSurfaces();
  } else {
    CheckTextBoxSurfaces();
  }
  // Other kinds only grow: a frame 30 high with text 40 high becomes 40, and shorter text later
  // does not shrink it.
  if (_kind == kTextBox || _frameHeight < _textSize.h) _frameHeight = _textSize.h;
  _dirty = true;
  RepaintDialog();
}

void DialogItem::DeleteTextSurfaces() {
  delete _textSurface;
  delete _shadowSurface;
  // Cleared so that a second call, or the destructor, does not delete them again.
  _textSurface = _shadowSurface = nullptr;
}

void DialogItem::RebuildTextSurfaces() {
  DeleteTextSurfaces();
  // What shows: the mask character in place of every character when set.
  std::wstring shown = _text;
  // Only the rendered copy is masked; _text keeps the real characters.
  if (_maskChar != 0) shown.assign(_text.size(), _maskChar);
  // Without a shadow depth the pointer stays null from the delete above.
  if (_shadowDepth > 0) _shadowSurface = new TextSurface(shown, _font, _shadowColour, 255, 0);
  _textSurface = new TextSurface(shown, _font, _textColour, 255, 0);
}

void DialogItem::DeleteLines() {
  for (TextSurface* s : _lines) delete s;
  for (TextSurface* s : _shadowLines) delete s;
  _lines.clear();
  _shadowLines.clear();
}

bool DialogItem::EmitLine(const std::wstring& line) {
  if (_shadowDepth > 0) {
    auto* shadow = new TextSurface(line, _font, _shadowColour, 255, 0);
    // Each surface is stored before it is checked, so that on failure DeleteLines can still free
    // it. With a shadow depth, entry i of both lists belongs to the same line.
    _shadowLines.push_back(shadow);
    if (!shadow->GetSurface()) return false;
  }
  auto* face = new TextSurface(line, _font, _textColour, 255, 0);
  _lines.push_back(face);
  return face->GetSurface() != nullptr;
}

// Word mode: a word that overflows the line starts the next one without its
// leading blank.  A first word wider than the box has no line to close: it
// starts the first line whole.
void DialogItem::WrapWords(const std::wstring& paragraph, bool& failed) {
  std::vector<std::wstring> words;
  StringUtils::SplitString(paragraph, L" ", words, true);
  std::wstring line;
  int lineWidth = 0;
  for (const std::wstring& word : words) {
    const int w = TextWidth(word);
    // Widths are summed per word. In a box 100 wide, words of 40 and 45 fit with 85; a third of 60
    // would make 145, so the first two are emitted and the third opens a new line.
    if (lineWidth + w > _alignmentWidth) {
      if (!line.empty() && !EmitLine(line)) {
        failed = true;
        return;
      }
      line = !word.empty() && word[0] == L' ' ? word.substr(1) : word;
      // Measured again because the word may have lost its leading blank. Only one blank is
      // removed.
      lineWidth = TextWidth(line);
    } else {
      line += word;
      lineWidth += w;
    }
  }
  if (!line.empty() && !EmitLine(line)) failed = true;
}

// Split mode: a line may break between any two characters, but never
// before a character of the end text (closing punctuation stays on its
// line even when it overflows).  A blank that would start a line is dropped.
void DialogItem::WrapCharacters(const std::wstring& paragraph, const std::wstring& endText, bool& failed) {
  std::wstring line;
  for (wchar_t c : paragraph) {
    const bool keepsWithLine = endText.find(c) != std::wstring::npos;
    // The line is measured whole with the new character added. An empty line takes any character,
    // so even a box narrower than one character makes progress. If "abc" just fills the box and
    // "." is in the end text, "abc." stays together and the next ordinary character breaks.
    if (!line.empty() && !keepsWithLine && TextWidth(line + c) > _alignmentWidth) {
      if (!EmitLine(line)) {
        failed = true;
        return;
      }
      line.clear();
      // Only the blank that caused the break is dropped; one that follows it is kept.
      if (c == L' ') continue;
    }
    line += c;
  }
  if (!line.empty() && !EmitLine(line)) failed = true;
}

void DialogItem::CheckTextBoxSurfaces() {
  // The old lines go first, since wrapping appends to both lists.
  DeleteLines();
  std::vector<std::wstring> paragraphs;
  StringUtils::SplitString(_text, L"@", paragraphs, false);
  const bool splitMode = AppScript::GetMultilineSplit() != 0;
  const std::wstring endText = AppScript::GetMultilineEnd();
  bool failed = false;
  for (std::wstring& paragraph : paragraphs) {
    // WrapCharacters emits nothing for an empty string, so a blank stands in to keep the empty
    // line visible as a gap.
    if (paragraph.empty()) paragraph = L" ";
    if (splitMode) {
      WrapCharacters(paragraph, endText, failed);
    } else {
      WrapWords(paragraph, failed);
    }
    if (failed) {
      // All or nothing: when one line fails to render, the lines already made are dropped too, and
      // the box shows no partial text.
      DeleteLines();
      return;
    }
  }
}

// ---- tooltips ------------------------------------------------------------------------

void DialogItem::SetTooltipCfg(const std::wstring& fileName) {
  // An empty name keeps the present settings, whereas a null ConfigFile in the overload below
  // removes them along with the tooltip.
  if (fileName.empty()) return;
  SetTooltipCfg(new ConfigFile(fileName, static_cast<ConfigFile*>(nullptr), false, false, false, false, false));
}

void DialogItem::SetTooltipCfg(ConfigFile* cfg) {
  if (!cfg) {
    FreeTooltip(true);
    return;
  }
  // The item takes ownership of cfg. Setting the same object again must not delete it. A tooltip
  // member that already exists is left alone.
  if (cfg != _tooltipConfig) delete _tooltipConfig;
  _tooltipConfig = cfg;
}

// The settings are deleted in both modes. With remove off, the tooltip member is only hidden and
// stays linked to the item.
void DialogItem::FreeTooltip(bool remove) {
  delete _tooltipConfig;
  _tooltipConfig = nullptr;
  if (!_tooltip) return;
  _tooltip->Show(false);
  if (remove) {
    CastMember* tooltip = _tooltip;
    // The link is cleared before the member goes, so the item never points at a deleted tooltip. A
    // cast takes over the deletion when there is one; otherwise it happens here.
    _tooltip = nullptr;
    if (Cast* cast = GetCast()) {
      cast->SafeDelete(tooltip);
    } else {
      delete tooltip;
    }
  }
}

// ---- input method, clipboard, hot rectangle ------------------------------------------

void DialogItem::GetIme(ImeHandler* handler) {
  if (!handler) return;
  // Set before the call, so that GetImeHandler already answers while StartInput runs. A result of
  // 0 means input did not start, and the link is cleared so that ReleaseIme sends no EndInput.
  _ime = handler;
  if (handler->StartInput(this, _font) == 0) _ime = nullptr;
}

void DialogItem::ReleaseIme() {
  if (!_ime) return;
  _ime->EndInput(this);
  _ime = nullptr;
}

bool DialogItem::SetClipboardText(std::wstring& text) { return ClipboardText::Set(text); }

std::wstring DialogItem::GetClipboardText() { return ClipboardText::Get(); }

void DialogItem::SetHotRect(int x, int y, int w, int h) {
  delete _hotRect;
  // The fields are 16-bit and the casts do not clamp, so callers must pass values from -32768 to
  // 32767.
  _hotRect = new Fr::Rectangle(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                               static_cast<short>(h));
}

void DialogItem::ClearHotRect() {
  delete _hotRect;
  _hotRect = nullptr;
}
