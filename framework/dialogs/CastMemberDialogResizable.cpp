// The self-laying-out dialog: construction, Init in its steps, the layout
// keys, the sizes of text, buttons and the whole dialog, the text block,
// the animation controls and the button look-ups.  Depends on ConfigFile,
// Framework (the application size, the default font), the controls, Font,
// Canvas and Image.
#include "framework/dialogs/CastMemberDialogResizable.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {

constexpr const wchar_t* kDefaultsSection = L"dialog";
constexpr const wchar_t* kOverflow = L"Text in CastMemberDialogResizable exceeded space to provided to display it.";

int Int(ConfigFile* file, const std::wstring& section, const wchar_t* key, int def) {
  const double v = static_cast<double>(file->Value(section, key, static_cast<double>(def)));
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return def;
  return static_cast<int>(v);
}

// Negative values are kept down to -limit, so offsets and margins may point either way; limit
// itself must not be negative.
int Bounded(int v, int limit) { return std::clamp(v, -limit, limit); }

}  // namespace

CastMemberDialogResizable::CastMemberDialogResizable(ConfigFile*, Cast* cast, int priority,
                                                     DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogImage(cast, priority, attributes, listener) {
  SetName(L"CastMemberDialogResizable");
}

CastMemberDialogResizable::~CastMemberDialogResizable() {
  // _backgroundImage may be an alias of the built picture. It is cleared before the delete so that
  // the base class destructors, which run later, do not find a dangling pointer.
  if (_backgroundImage == _builtBackground) _backgroundImage = nullptr;
  delete _builtBackground;
  _builtBackground = nullptr;
  ConfigFile::SafeFontDelete(_ownTextFont);
  _ownTextFont = nullptr;
  while (!_textItems.empty()) RemoveElementFromTextItems(_textItems.back());
}

int CastMemberDialogResizable::GetH() const { return _backgroundImage ? _backgroundImage->GetH() : _rect.h; }

ControlBackground* CastMemberDialogResizable::Background() {
  return dynamic_cast<ControlBackground*>(GetBackgroundControl());
}

// Returns the sheet only if both frame sides are positive. CalculateDialogDims takes remainders by
// these sizes, so a null here means laying out without tiles.
Image* CastMemberDialogResizable::TileSheet() {
  ControlBackground* background = Background();
  Image* sheet = background ? background->GetImage() : nullptr;
  return sheet && Control::FrameW(sheet) > 0 && Control::FrameH(sheet) > 0 ? sheet : nullptr;
}

// A font from the configuration wins over the application's font 0. The result is null when there
// is neither, so callers have to check it.
Font* CastMemberDialogResizable::TextFont() {
  if (_ownTextFont) return _ownTextFont;
  Framework* app = Framework::GetApp();
  return app ? app->GetFont(0) : nullptr;
}

int CastMemberDialogResizable::GetHeaderHeight() {
  ControlBackground* background = Background();
  return background ? background->GetHeaderHeight() : 0;
}

bool CastMemberDialogResizable::UsesTiles() {
  ControlBackground* background = Background();
  return background && (background->GetTileCols() > 1 || background->GetTileRows() > 1);
}

// ---- the layout keys -------------------------------------------------------------------

void CastMemberDialogResizable::LoadConfigOptions(ConfigFile* file, const std::wstring& section) {
  // Init runs this for the defaults section and then for the dialog's own. Most keys pass the
  // current member as their default, so the second pass changes just what its section sets.
  if (!file) return;
  // Unlike most keys below, these two start from a fixed default in each pass, so what the
  // defaults section gave is not carried over.
  _controlsSection = file->Value(section, L"controls", L"NoDefault").Text();
  _text = file->Value(section, L"text", L"NoDefault").Text();
  if (_text == L"0") _text.clear();
  _cfgPos = file->ValueAsPoint(section, L"pos", _cfgPos);
  _maxLines = std::clamp(Int(file, section, L"maxlines", _maxLines), 0, kMaxLinesLimit);
  _shortestFullLine = Bounded(Int(file, section, L"shortestfullline", _shortestFullLine), kMaxLayout);
  _textCombine = Int(file, section, L"textcombine", 0);
  _margin = Bounded(Int(file, section, L"margin", _margin), kMaxLayout);
  // A side that no section has set yet takes the margin.
  for (int* side : {&_marginLeft, &_marginRight, &_marginTop, &_marginBottom}) {
    if (*side == kUnsetMargin) *side = _margin;
  }
  // The key for a single side overrides the margin filled in above: starting from unset sides,
  // margin 10 with marginleft 4 gives 4 on the left and 10 on the other three.
  _marginLeft = Bounded(Int(file, section, L"marginleft", _marginLeft), kMaxLayout);
  _marginRight = Bounded(Int(file, section, L"marginright", _marginRight), kMaxLayout);
  _marginTop = Bounded(Int(file, section, L"margintop", _marginTop), kMaxLayout);
  _marginBottom = Bounded(Int(file, section, L"marginbottom", _marginBottom), kMaxLayout);
  _sortControls = Int(file, section, L"sort", _sortControls ? 1 : 0) != 0;
  _justification = Int(file, section, L"justify", _justification);
  _xOffset = Bounded(Int(file, section, L"xoffset", _xOffset), kMaxLayout);
  _buttonSpacing = Bounded(Int(file, section, L"buttonspacebetween", _buttonSpacing), kMaxLayout);
  _orientation = Int(file, section, L"orientation", _orientation);
  _minSize = file->ValueAsPoint(section, L"minsize", _minSize);
  _minSize.x = std::clamp(_minSize.x, 0, kMaxLayout);
  _minSize.y = std::clamp(_minSize.y, 0, kMaxLayout);
  _shadowDepth = Int(file, section, L"shadowdepth", _shadowDepth);
  _shadowColor = file->ValueAsColor(section, L"shadowcol", _shadowColor);
  _fontColor = file->ValueAsColor(section, L"fontcolor", _fontColor);
  _textOffset = file->ValueAsPoint(section, L"textoffset", _textOffset);
  _textOffset.x = Bounded(_textOffset.x, kMaxLayout);
  _textOffset.y = Bounded(_textOffset.y, kMaxLayout);
  // The defaults section begins a new layout, so the font of an earlier Init is dropped here. If
  // neither section names a font, the text falls back to the application's.
  if (section == kDefaultsSection) {
    ConfigFile::SafeFontDelete(_ownTextFont);
    _ownTextFont = nullptr;
  }
  if (Font* font = file->GetFont(section)) {
    // A font that did not open is released at once and the current one stays in use.
    if (!font->IsOpen()) {
      DebugVar2(-1, L"The font of [%ls] did not open; the text keeps its font", section.c_str());
      // The font from GetFont belongs to this code, which either releases it here or keeps it as
      // _ownTextFont.
      ConfigFile::SafeFontDelete(font);
    } else if (font != _ownTextFont) {
      // The comparison above keeps the font from being deleted when the same one comes back.
      ConfigFile::SafeFontDelete(_ownTextFont);
      _ownTextFont = font;
    }
  }
}

// ---- Init ------------------------------------------------------------------------------

void CastMemberDialogResizable::Init(ConfigFile* file, const std::wstring& section) {
  if (!file) return;
  _sectionName = section;
  // Marking the sides unset lets the margin key fill them again; otherwise a second Init would
  // keep the margins of the first.
  _marginLeft = _marginRight = _marginTop = _marginBottom = kUnsetMargin;
  // Defaults come first so that the dialog's own section can override them. When the dialog is the
  // defaults section itself, one pass is enough.
  if (section != kDefaultsSection) LoadConfigOptions(file, kDefaultsSection);
  LoadConfigOptions(file, section);
  // The controls have to exist before the lines below, because the background control, its tile
  // sheet and the button sizes are all looked up among them.
  AddControlsFromConfig(file, _controlsSection);

  ControlBackground* background = Background();
  Image* sheet = TileSheet();
  const int header = background ? background->GetHeaderHeight() : 0;
  const int footer = background ? background->GetFooterHeight() : 0;
  const Color fill = background ? background->GetFillColor() : Color(2, 5, 9, 255);
  if (!sheet) {
    DebugVar2(-1, L"Init [%ls] - %ls; laid out without tiles or frame, over the fill colour", section.c_str(),
              background ? L"the background's tile sheet did not load" : L"no background control");
  }
  int width = 0, height = 0, textTop = 0, controlsTop = 0;
  CalculateDialogDims(width, height, textTop, controlsTop, header, footer);
  SetDimensions(width, height);

  Framework* app = Framework::GetApp();
  int appW = app ? app->GetAppWidth() : 0, appH = app ? app->GetAppHeight() : 0;
  if (!app) ScreenSize(appW, appH);
  // -1 means centred, separately for each axis: an application 800 wide and a dialog 300 wide give
  // x = 250.
  const int x = _cfgPos.x == -1 ? (appW - width) / 2 : _cfgPos.x;
  const int y = _cfgPos.y == -1 ? (appH - height) / 2 : _cfgPos.y;
  Move(x, y, true);

  Canvas* canvas = nullptr;
  SDL_PixelFormat* f = AlphaBlendedDialogBackgroundsEnabled() ? nullptr : GetSWPixelFormat();
  if (!f) {
    canvas = new Canvas(width, height, Canvas::kPerPixelAlphaFormat);
  } else {
    canvas = new Canvas(SDL_CreateRGBSurface(0, width, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                             f->Amask));
  }
  canvas->SetName(L"CastMemberDialogResizable Canvas");
  // The canvas needs a base colour wherever tiles may leave it bare: no sheet, header or footer
  // strips, or a sheet with a colour key.
  if (!sheet || header > 0 || footer > 0 || (background && background->SheetHasColorKey())) {
    canvas->Clear(fill);
    // With a sheet the fill is also passed on as the transparent background colour. Without one
    // the fill is the visible background and stays as it is.
    if (sheet) UseTransparentBackground(fill);
  }
  if (sheet) {
    // Background, then edges, then corners: whatever is painted later covers what it overlaps.
    PaintBackground(canvas, width, height, header, footer);
    PaintEdges(canvas, width, height, header, footer);
    PaintCorners(canvas, width, height, header, footer);
  }
  // A second layout frees the picture the first one built.
  if (_backgroundImage == _builtBackground) _backgroundImage = nullptr;
  delete _builtBackground;
  // The image now holds the canvas and is told to delete it, so the canvas must not be freed here.
  // The raw pointer stays valid for PaintExtras below, which still draws into this picture.
  _builtBackground = new Image(canvas);
  _builtBackground->ForceCanvasDelete();
  _backgroundImage = _builtBackground;
  _canvas.reset();  // Show makes the dialog's canvas of the new size

  // The tile step is one more than the pixels that rounding to whole tiles added, so half of it
  // shares the extra height between top and bottom.
  textTop += _vTileStep / 2 + _textOffset.y;
  int textX = _hTileStep / 2 + _marginLeft + _textOffset.x;
  const int room = width - _marginRight - _marginLeft;
  // Justification 2 centres the block between the margins. With width 400, both margins 20 and
  // text 200 wide, room is 360 and the text starts at 80 + 20 = 100, plus the text offset. Text
  // that fills the room keeps the left start.
  if (_justification == 2 && _textWidth < room) textX = (room - _textWidth) / 2 + _marginLeft + _textOffset.x;
  AddTextBlock(textX, textTop, _textWidth);
  RepositionControls(controlsTop, width);
  PinAdjust(_marginLeft, _marginRight, _marginTop, _marginBottom, header, footer);
  PaintExtras(canvas);
  AllowDragging(true);
}

// ---- sizes -------------------------------------------------------------------------------

void CastMemberDialogResizable::CalculateDialogDims(int& width, int& height, int& textTop, int& controlsTop,
                                                    int header, int) {
  // Text is measured first, since its width and height decide both the dialog's width and where
  // the controls begin.
  CalculateTextDims(_textWidth, _textHeight, _shortestFullLine);
  int bw = 0, bh = 0;
  CalculateButtonDims(bw, bh);
  Image* sheet = TileSheet();
  const int tileW = sheet ? Control::FrameW(sheet) : 0;
  const int tileH = sheet ? Control::FrameH(sheet) : 0;
  int w = std::max(_textWidth, bw) + _marginLeft + _marginRight;
  const int top = _marginTop + header + _vTileStep / 2;
  textTop = controlsTop = top;
  // The button spacing separates text from controls, so without text the controls start at the top
  // and no gap is added.
  if (_textHeight != 0) controlsTop = top + _textHeight + _buttonSpacing;
  int h = controlsTop + bh + _marginBottom;
  for (DialogItem* item : _items) {
    // Items placed by coordinates must fit too: one at x 50, 100 wide, with a right margin of 10
    // asks for a width of 160. Text uses its measured size if that exceeds its frame, while inputs
    // and list boxes use their box.
    int iw = item->GetFrameWidth(), ih = item->GetFrameHeight();
    if (item->GetType() == DialogItem::kText || item->GetType() == DialogItem::kClickableText) {
      iw = std::max(iw, item->GetTextSize().w);
      ih = std::max(ih, item->GetTextSize().h);
    } else if (item->GetType() == DialogItem::kTextInput || item->GetType() == DialogItem::kListBox) {
      iw = item->GetBoxSize().w;
      ih = item->GetBoxSize().h;
    }
    w = std::max(w, item->GetX() + iw + _marginRight);
    h = std::max(h, item->GetY() + ih + _marginBottom);
  }
  // The lower limits of 1 and header + 1 keep the remainders below from being taken of negative
  // numbers.
  w = std::clamp(std::max(w, _minSize.x), 1, kMaxLayout);
  h = std::clamp(std::max(h, _minSize.y), header + 1, kMaxLayout);
  if (tileW > 0 && tileH > 0) {
    // Rounds the width up to whole tiles. With tiles 32 wide, w = 100 gives a step of 32 - 99 % 32
    // = 29 and a width of 128; w = 128 gives a step of 1 and stays 128. The height works the same
    // way, but the header is left out of the rounding, so it is the part below it that fills whole
    // tiles.
    _hTileStep = tileW - (w - 1) % tileW;
    width = w + _hTileStep - 1;
    _vTileStep = tileH - (h - header - 1) % tileH;
    height = h + _vTileStep - 1;
  } else {
    // Without a sheet nothing is rounded.
    _hTileStep = _vTileStep = 1;
    width = w;
    height = h;
  }
}

// Measures the block of buttons that the layout places itself. Orientation 1 stacks them, so the
// widest sets the width and the heights add up; otherwise they stand in a row, where the tallest
// sets the height and the widths add up.
void CastMemberDialogResizable::CalculateButtonDims(int& width, int& height) {
  width = height = 0;
  int count = 0;
  for (Control* control : _controls) {
    const int kind = control->GetKind();
    if (kind != Control::kButton && kind != Control::kCheckBox && kind != Control::kRadio &&
        kind != Control::kRadioSet) {
      continue;
    }
    // A control with a position of its own and no pin is not part of the block and is skipped.
    if (!(control->GetPin() > 0 || (control->GetPos().x == -1 && control->GetPos().y == -1))) continue;
    ++count;
    if (_orientation == 1) {
      width = std::max(width, control->GetW());
      height += control->GetH();
    } else {
      height = std::max(height, control->GetH());
      width += control->GetW();
    }
  }
  // Gaps lie between buttons, one fewer than the buttons: three of height 20 with spacing 5 need
  // 60 + 10 = 70.
  if (_orientation == 1 && count > 1) height += (count - 1) * _buttonSpacing;
}

// Wraps _text in place and then measures it. The line breaks are written into the string itself,
// where AddTextBlock later finds them, so this has to run first. Empty text or a missing font
// leaves 0 x 0, which CalculateDialogDims treats as no text.
void CastMemberDialogResizable::CalculateTextDims(int& width, int& height, int wrapWidth) {
  width = height = 0;
  if (_text.empty()) return;
  Font* font = TextFont();
  if (!font || !font->IsOpen()) {
    DebugVar2(-1, L"CalculateTextDims - no font to measure the text with");
    return;
  }
  // A font that opened no face measures 0 high: count it as 1.
  const int lineHeight = std::max(font->TextDim(L"heightTest").h, 1);
  // An @ in the configured text stands for a line break.
  std::replace(_text.begin(), _text.end(), L'@', L'\n');
  size_t start = 0;  // where the current segment starts
  size_t pos = 0;
  int lines = 0;
  bool wrapped = false;
  bool cut = false;
  while (pos < _text.size()) {
    size_t end = _text.find_first_of(L" \n", pos);
    if (end == std::wstring::npos) end = _text.size();
    // Measures from the start of the segment, not just the latest word, so the width grows word by
    // word until it passes the limit.
    const Dimension d = font->TextDim(_text.substr(start, end - start));
    // The break goes after the word that passes wrapWidth, not before it, so a wrapped line is
    // longer than the limit. With a limit of 100 and words adding 40 each, the widths run 40, 80,
    // 120 and the break follows the third word. The last word has no separator after it to turn
    // into a break.
    if (d.w > wrapWidth && end < _text.size()) {
      _text[end] = L'\n';
      wrapped = true;
      // A segment may already hold line breaks, so its height is divided by the line height
      // instead of counting it as one.
      lines += d.h / lineHeight;
      start = end + 1;
      // The text is cut once the count exceeds _maxLines, and the line that exceeded it is kept.
      // With _maxLines 3 and single-line segments the fourth line stays, which matches the n <=
      // _maxLines loop in AddTextBlock.
      if (lines > _maxLines) {
        _text.erase(end);
        cut = true;
        if (GetDebugFlag()) DebugVar2(1, kOverflow);
        break;
      }
    }
    pos = end + 1;
  }
  // This check just logs an overflow and leaves the text as it is.
  if (!wrapped && !cut) {
    const int last = font->TextDim(_text.substr(std::min(start, _text.size()))).h / lineHeight;
    if (last + lines > _maxLines && GetDebugFlag()) DebugVar2(1, kOverflow);
  }
  const Dimension whole = font->TextDim(_text);
  width = whole.w + _textOffset.x;
  height = whole.h + _textOffset.y;
}

// ---- the text block ------------------------------------------------------------------------

int CastMemberDialogResizable::AddTextBlock(int x, int y, int width) {
  if (_text.empty()) return y;
  while (!_textItems.empty()) RemoveElementFromTextItems(_textItems.back());
  Font* font = TextFont();
  size_t start = 0;
  // The end position counts as a start too, so text ending in a line break gets an empty last
  // line. For "a\nb" the starts are 0 and 2, and the next one, 4, ends the loop.
  for (int n = 0; n <= _maxLines && start <= _text.size(); ++n) {
    size_t end = _text.find(L'\n', start);
    if (end == std::wstring::npos) end = _text.size();
    const std::wstring line = _text.substr(start, end - start);
    DialogItem* item = AddText(line, x, y, 0, _fontColor, font, _justification, width);
    if (item) {
      item->SetShadowDepth(_shadowDepth);
      item->SetText(line);
      _textItems.push_back(item);
      y += item->GetTextSize().h;
    } else if (font) {
      // A line for which no item was made still takes up its height, so the following lines keep
      // their places.
      y += font->TextDim(L"heightTest").h;
    }
    start = end + 1;
  }
  return y;
}

void CastMemberDialogResizable::RemoveElementFromTextItems(DialogItem* item) {
  // The pointer leaves _textItems before the item is removed from the dialog, so the list never
  // holds a removed item. The loops that call this with back() end because each call shortens the
  // list. An item not in the list is ignored.
  auto it = std::find(_textItems.begin(), _textItems.end(), item);
  if (it == _textItems.end()) return;
  _textItems.erase(it);
  RemoveElementFromItems(item);
}

DialogItem* CastMemberDialogResizable::GetTextItem(int index) {
  if (index < 0 || index >= static_cast<int>(_textItems.size())) return nullptr;
  return _textItems[static_cast<size_t>(index)];
}

// ---- buttons and animations -------------------------------------------------------------------

void CastMemberDialogResizable::SetInactive(int id, bool inactive) {
  for (DialogItem* button : _buttons) {
    // The search stops at the first button with this id; an unknown id changes nothing and causes
    // no repaint.
    if (button->GetID() != id) continue;
    button->SetInactive(inactive);
    button->SetDirty();
    // Without an area this marks the background dirty as well, so the next Paint draws the
    // background and the items anew, not just this button.
    RepaintAll(nullptr);
    return;
  }
}

void CastMemberDialogResizable::Animate(unsigned now) {
  CastMemberDialogImage::Animate(now);
  for (Control* control : _controls) {
    if (control->GetKind() != Control::kAnimation) continue;
    // The cast is checked in addition to the kind, so a control that reports the animation kind
    // but is of another class is passed over.
    if (auto* animation = dynamic_cast<ControlAnimation*>(control)) animation->Animate(now);
  }
}

void CastMemberDialogResizable::MouseDownOutsideOfDialog() {
  CastMemberDialogImage::MouseDownOutsideOfDialog();
  // Animations restart only in a dialog that stays open after a click outside it.
  if (_disposeOnOutsideClick) return;
  // The dialog manager's clock is preferred, and the current time stands in when there is no
  // manager.
  const int now = _dialogManager ? static_cast<int>(_dialogManager->GetTime()) : static_cast<int>(GetCurTime());
  for (Control* control : _controls) {
    if (control->GetKind() != Control::kAnimation) continue;
    if (auto* animation = dynamic_cast<ControlAnimation*>(control)) animation->Reset(now);
  }
}
