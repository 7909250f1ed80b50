// The label, input and text-box controls: the theme defaults, the text keys
// and their items.  Depends on ConfigFile (look-ups, fonts), Framework (the
// theme settings) and the dialog's text items.
#include "framework/dialogs/ControlLabel.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Font.h"

namespace {
// Characters a text input may be given room for.
constexpr int kMaxInputLimit = 1024;
// The box of an input or text box, in pixels.
constexpr int kMaxBox = 4096;

// Null when there is no application object; labels then start from their current values instead of
// the theme's.
ConfigFile* ThemeConfig() {
  Framework* app = Framework::GetApp();
  return app ? app->GetThemeConfig() : nullptr;
}
}  // namespace

ControlLabel::~ControlLabel() { ConfigFile::SafeFontDelete(_font); }

// Takes over the font passed in, whether it is kept or released, so the caller must not free it.
// Null leaves the current font in place.
void ControlLabel::ReplaceFont(Font* font, const std::wstring& where) {
  if (!font) return;
  if (!font->IsOpen()) {
    Debug log(L"Control");
    log.DebugVar2(-1, L"The font of [%ls] did not open; the label keeps its font", where.c_str());
    ConfigFile::SafeFontDelete(font);
    return;
  }
  // The look-up may hand back the font already held; releasing it first would leave the field
  // pointing at a freed font.
  if (font == _font) return;
  ConfigFile::SafeFontDelete(_font);
  _font = font;
}

bool ControlLabel::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  // The theme goes first, and its results become the defaults for the section below: a theme
  // "justify" of 1 holds unless the section has its own. A reload therefore lets theme keys
  // override values left by the previous Load.
  if (ConfigFile* theme = ThemeConfig()) {
    _justify = Int(theme, kThemeSection, L"justify", _justify);
    ReplaceFont(theme->GetFont(kThemeSection), kThemeSection);
    _colour = theme->ValueAsColor(kThemeSection, L"col", _colour);
    _shadowDepth = Int(theme, kThemeSection, L"shadowdepth", _shadowDepth);
    _shadowColour = theme->ValueAsColor(kThemeSection, L"shadowcol", _shadowColour);
  }
  Control::Load(file, section);
  _text = Text(file, section, L"str", _text);
  _dim = file->ValueAsDimension(section, L"dim", _dim);
  // Keeps both sides between 0 and 4096, so a width of -5 becomes 0 before it reaches a dialog
  // item.
  _dim.w = std::clamp(_dim.w, 0, kMaxBox);
  _dim.h = std::clamp(_dim.h, 0, kMaxBox);
  _justify = Int(file, section, L"justify", _justify);
  // A section font that is missing or does not open leaves the theme's font in use.
  ReplaceFont(file->GetFont(section), section);
  _colour = file->ValueAsColor(section, L"col", _colour);
  _shadowDepth = Int(file, section, L"shadowdepth", _shadowDepth);
  _shadowColour = file->ValueAsColor(section, L"shadowcol", _shadowColour);
  _combine = Int(file, section, L"combine", _combine ? 1 : 0) != 0;
  // A false result undoes nothing; every key read above stays applied.
  return _text != L" ";
}

Dimension ControlLabel::TextSize(const std::wstring& text) { return _font ? _font->TextDim(text) : Dimension(0, 0); }

// Needs only the font and text, so the width is known before AddTo, unlike that of an input or
// text box.
int ControlLabel::GetW() { return TextSize(_text).w; }

void ControlLabel::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  // The item starts as a single blank and gets its real text last, once the shadow colour and
  // depth are set. Only the width of the dimension is passed on.
  SetItem(dialog->AddText(L" ", _pos.x, _pos.y, _id, _colour, _font, _justify, _dim.w));
  if (!_item) return;
  _item->SetColor2(_shadowColour);
  _item->SetShadowDepth(_shadowDepth);
  _item->SetText(_text);
}

// ---- input ---------------------------------------------------------------------------

bool ControlInput::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  _backColour = file->ValueAsColor(section, L"backcol", _backColour);
  // A negative limit becomes 0 and a large one stops at 1024.
  _limit = std::clamp(Int(file, section, L"limit", _limit), 0, kMaxInputLimit);
  _alphanumeric = Int(file, section, L"alphanumeric", _alphanumeric ? 1 : 0) != 0;
  // The result is the label's, so an input whose text is still the single blank reports false
  // although its keys were read.
  return ControlLabel::Load(file, section);
}

void ControlInput::AddTo(CastMemberDialog* dialog) { AddTo(dialog, _id); }

// The id given here replaces the constructor's or the section's, and GetID then returns it.
void ControlInput::AddTo(CastMemberDialog* dialog, int id) {
  if (!dialog) return;
  _id = id;
  // Text, colours and limits all go in with the creating call, so no settings follow and a null
  // item needs no check here.
  SetItem(dialog->AddTextInput(_text, _pos.x, _pos.y, _dim.w, _dim.h, id, _font, _colour, _backColour, _limit,
                               _alphanumeric, 0));
}

// ---- text box --------------------------------------------------------------------------

void ControlTextBox::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  // The whole dimension is passed, height included, where a plain label gives only its width.
  SetItem(dialog->AddTextBox(_text, _pos.x, _pos.y, _colour, _font, _justify, _dim, 4, _id));
  if (!_item) return;
  _item->SetShadowDepth(_shadowDepth);
  _item->SetText(_text);
}
