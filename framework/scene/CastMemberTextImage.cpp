// Text image member: generating the picture from the text (one line or
// wrapped), justification and the two script commands.  Depends on Font
// (measuring), TextSurface (rendering lines), ImageResource and Canvas (the
// generated sheet) and the sprite it derives from.
#include "framework/scene/CastMemberTextImage.h"

#include <SDL.h>

#include <algorithm>
#include <locale>
#include <memory>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/StringUtils.h"
#include "framework/scene/TextSurface.h"

namespace {
// The size a generated picture takes when its rendering gave nothing.
constexpr int kTextImageFallbackSide = 8;
}  // namespace

// Nothing is rendered here: there is no picture until a call such as SetFont or SetText reaches
// CreateImage.
CastMemberTextImage::CastMemberTextImage() : CastMemberImage() { SetName(L"CastMemberTextImage"); }

// The base gets no image, since Init generates the first one. A width of 0 asks for a member as
// wide as its text.
CastMemberTextImage::CastMemberTextImage(Cast* cast, const std::wstring& text, Font* font, Color color, int x, int y,
                                         int priority, int width, int spacing)
    : CastMemberImage(cast, nullptr, x, y, priority, false) {
  _width = width;
  SetDimensions(width, GetH());
  _spacing = spacing;
  SetName(L"CastMemberTextImage");
  Init(text, font, color, width, spacing);
}

CastMemberTextImage::CastMemberTextImage(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                                         RemoveListener* removeListener)
    : CastMemberImage(scriptName, script, listener, removeListener) {
  SetName(L"CastMemberTextImage");
}

// The generated resource belongs to the sprite's image, deleted with it.
CastMemberTextImage::~CastMemberTextImage() { _textImage = nullptr; }

// Calls CastMember's version directly, so the direct base class has no part in setting the shadow.
void CastMemberTextImage::SetDropShadow(int dx, int dy, Color color, int alpha) {
  CastMember::SetDropShadow(dx, dy, color, alpha);
}

Dimension CastMemberTextImage::SpacedDim(const std::wstring& text) {
  if (!_font) return Dimension(0, 0);
  Dimension d = _font->TextDim(text);
  // Spacing lies between letters, so n letters have n - 1 gaps: 4 letters with spacing 3 add 9
  // pixels. The test keeps the unsigned size() - 1 from wrapping on an empty text.
  if (!text.empty()) d.w += static_cast<int>(text.size() - 1) * _spacing;
  return d;
}

void CastMemberTextImage::Init(const std::wstring& text, Font* font, const Color& color, int width, int spacing) {
  _autoSize = width == 0;
  // Only the listener goes: a text takes no input of its own, so presses on
  // its letters reach what lies below.
  _buttonListener = nullptr;
  _justify = 2;
  _text = text;
  _color = color;
  _width = width;
  SetDimensions(width, GetH());
  _spacing = spacing;
  // Text, colour, width and spacing must be stored by now, because SetFont renders the picture
  // with them.
  SetFont(font);
  _textDim = SpacedDim(text);
  // SetFont left the height one pixel above the measured text; this takes that pixel off again.
  SetDimensions(GetW(), _textDim.h);
}

void CastMemberTextImage::SetFont(Font* font) {
  _font = font;
  _ascent = font ? font->Ascent() : 0;
  SetText(_text, false);
  SetDimensions(GetW(), _textDim.h + 1);
}

void CastMemberTextImage::SetText(const std::wstring& text, bool resetSize) {
  // NewTextResource never makes a sheet narrower than the member. Without the reset, a text 80
  // wide following one 200 wide would still get a sheet of 200.
  if (resetSize) SetDimensions(0, 0);
  // An empty text becomes one space so that there is still something to measure and render.
  _text = text.empty() ? std::wstring(L" ") : text;
  CreateImage();
}

void CastMemberTextImage::SetTextNumber(int number, bool formatted) {
  SetText(formatted ? StringUtils::FormatNum(number, std::locale()) : std::to_wstring(number), false);
}

// Without regenerate the picture keeps its old colour until something else calls CreateImage.
void CastMemberTextImage::SetColor(Color& color, bool regenerate) {
  _color = color;
  if (regenerate) CreateImage();
}

void CastMemberTextImage::Justify(int justify, bool regenerate) {
  if (justify == _justify) return;
  _justify = justify;
  if (regenerate) CreateImage();
}

void CastMemberTextImage::SetSpacing(int spacing, bool regenerate) {
  if (spacing == _spacing) return;
  _spacing = spacing;
  if (regenerate) CreateImage();
}

// Unlike LineOffset this knows only centring and may go below 0.
int CastMemberTextImage::JustifyXOffset() { return _justify == 2 ? (GetW() - _textDim.w) / 2 : 0; }

// Relies on _textDim, which CreateImage must set first. A member 100 wide with text 60 wide gives
// 20 centred and 40 right-aligned; text 140 wide would give -20 centred and is held at 0.
int CastMemberTextImage::LineOffset() {
  int off = 0;
  if (_justify == 2) off = (GetW() - _textDim.w) / 2;
  else if (_justify == 3) off = GetW() - _textDim.w;
  return off < 0 ? 0 : off;
}

ImageResource* CastMemberTextImage::NewTextResource(int w, int h) {
  // The sheet is at least as wide as the member because LineOffset counts from the member's width:
  // text 80 wide centred in 200 starts at 60 and needs the room up to 140.
  auto* resource = new ImageResource(1, 1, std::max(GetW(), w), h, Canvas::kPerPixelAlphaFormat, false);
  resource->SetName(L"TextImage Resource: " + _text);
  return resource;
}

void CastMemberTextImage::CopyLine(TextSurface& line, ImageResource* into, int x, int y) {
  SDL_Surface* src = line.GetSurface();
  // A line that rendered to nothing is skipped and the rest of the picture is still made.
  if (!src || !into || !into->GetSurface()) return;
  // The copy is raw: the line is first brought to the sheet's own layout
  // (the conversion keeps its alpha channel).
  Canvas converted(SDL_ConvertSurface(src, into->GetSurface()->format, SDL_SWSURFACE));
  if (!converted.GetSurface()) return;
  SDL_Rect rect{0, 0, static_cast<Uint16>(src->w), static_cast<Uint16>(src->h)};
  converted.CopyFrameInto(&rect, into, x, y);
}

// Renders the text into a new sheet, as one line or wrapped at _width, and hands it over through
// FinishImage. The previous _textImage is overwritten, not deleted, since the sprite's image owns
// it.
void CastMemberTextImage::CreateImage() {
  // Wrapping needs a positive width, so an auto-sized text stays on one line and its "@" signs are
  // drawn as they are.
  if (!_wrap || _width <= 0) {
    TextSurface face(_text, _font, _color, 255, _spacing);
    int h = face.GetH(), w = face.GetW();
    if (h < 1) h = kTextImageFallbackSide;
    if (w < 1) w = kTextImageFallbackSide;
    _textImage = NewTextResource(w, h);
    _textDim = SpacedDim(_text);
    CopyLine(face, _textImage, LineOffset(), 0);
    FinishImage();
    return;
  }

  std::vector<std::wstring> paragraphs;
  if (_useAtAsLineBreak) StringUtils::SplitString(_text, L"@", paragraphs, false);
  else paragraphs.push_back(_text);
  std::vector<std::unique_ptr<TextSurface>> lines;
  std::vector<std::wstring> lineTexts;
  int height = 0;
  // Renders a finished line and adds its height, so the sheet can be made exactly as tall as all
  // lines together.
  auto keep = [&](const std::wstring& text) {
    lines.push_back(std::make_unique<TextSurface>(text, _font, _color, 255, _spacing));
    lineTexts.push_back(text);
    height += lines.back()->GetH();
  };
  for (std::wstring paragraph : paragraphs) {
    if (paragraph.empty()) paragraph = L" ";
    std::vector<std::wstring> words;
    StringUtils::SplitString(paragraph, L" ", words, true);
    std::wstring line;
    int lineWidth = 0;
    for (const std::wstring& word : words) {
      int wordWidth = 0;
      // A word joining a line brings one gap for each of its letters, its leading space included.
      // A word of 4 characters, 30 wide, with spacing 2 counts 38.
      if (!word.empty() && _font) wordWidth = _font->TextDim(word).w + _spacing * static_cast<int>(word.size());
      if (lineWidth + wordWidth > _width && !line.empty()) {
        keep(line);
        // Words after the first carry the space before them, which is dropped at a line start, and
        // the width is measured anew. With a box of 100, a line at 70 plus a word of 38 makes 108,
        // so the word moves down; exactly 100 would stay.
        line = word.substr(1);
        lineWidth = line.empty() ? 0 : SpacedDim(line).w;
      } else {
        // A first word wider than the box has no line to close: the line
        // starts with the whole word.
        line += word;
        lineWidth += wordWidth;
      }
    }
    if (!line.empty()) keep(line);
  }
  int width = 0;
  // Two or more lines fill the box width. A single line keeps its own width, so LineOffset can
  // still place it in the member.
  if (lines.size() >= 2) {
    width = _width;
  } else if (lines.size() == 1) {
    width = lines[0]->GetW() + (_text.empty() ? 0 : static_cast<int>(_text.size() - 1) * _spacing);
  }
  if (width < 1) width = kTextImageFallbackSide;
  if (height < 1) height = kTextImageFallbackSide;
  _textImage = NewTextResource(width, height);
  _textDim = Dimension(width, height);
  const int x = LineOffset();
  int y = 0;
  for (std::unique_ptr<TextSurface>& line : lines) {
    CopyLine(*line, _textImage, x, y);
    y += line->GetH();
    line.reset();
  }
  FinishImage();
}

void CastMemberTextImage::FinishImage() {
  _useGivenImage = true;
  SetImageResource(_textImage, 0, 0, true);
  // A fixed-width member returns to its given width and keeps only the height it has with the new
  // picture.
  if (!_autoSize) SetDimensions(_width, GetH());
  // The sheet carries its transparency per pixel, so no colour may be keyed out of it.
  if (GetImage() && GetImage()->GetCanvas()) GetImage()->GetCanvas()->ClearColorKey();
  Repaint();
  // Applies the member's current alpha to the new picture, which was rendered opaque.
  SetAlpha(GetAlpha());
}

// An absent or empty text leaves the current one alone, and an absent colour falls back to _color,
// so nothing changes. Alpha takes no part in the comparison.
void CastMemberTextImage::TrySetText() {
  if (!_animConfig) return;
  const std::wstring text = ReadString(_stateSection, L"Text", L"");
  if (!text.empty()) SetText(text, false);
  Color color = ReadColor(_stateSection, L"FontCol", _color);
  if (color.GetR() != _color.GetR() || color.GetG() != _color.GetG() || color.GetB() != _color.GetB())
    SetColor(color, true);
}

void CastMemberTextImage::TrySetSpacing() {
  if (!_animConfig) return;
  const int spacing = ReadInt(_stateSection, L"Spacing", kAbsent);
  // kAbsent marks a missing key, so a spacing of 0 in the script is a real value and is applied.
  if (spacing != kAbsent && spacing != _spacing) SetSpacing(spacing, true);
}
