// Text member: faces, size, justification, painting and pointer feedback.
// Depends on Font (measuring), TextSurface (rendering and silhouettes),
// Canvas (clipping and blits) and Application (the drop-shadow switch).
#include "framework/scene/CastMemberText.h"

#include <cstdlib>
#include <locale>

#include "framework/core/Application.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Listeners.h"
#include "framework/core/StringUtils.h"
#include "framework/scene/TextSurface.h"

// Shows a text by rendering it ahead of time in up to three colours and choosing one rendering to
// blit. A change of text or font runs through SetFont or SetText, which measure, resize and
// rebuild all three faces, while a colour setter rebuilds just the faces it affects.
// _currentSurface owns nothing: it points at the normal or the hover face, or is null, so it has
// to be reset whenever a face is deleted. Pointer events only move that pointer, and Paint reads
// whatever it holds.
CastMemberText::CastMemberText() : CastMember() {}

CastMemberText::CastMemberText(Cast* cast, const std::wstring& text, Font* font, Color color, Color color2,
                               Color shadowColor, int width, int x, int y, int priority)
    : CastMember(cast, x, y, priority) {
  Init(text, font, color, color2, shadowColor, width);
}

CastMemberText::~CastMemberText() {
  _currentSurface = nullptr;
  delete _surface1;
  delete _surface1Hi;
  delete _surface2;
}

// May run again on a live member, so the old faces are deleted first. SetFont comes after text,
// width and colours are stored because it renders with them.
void CastMemberText::Init(const std::wstring& text, Font* font, Color color, Color color2, Color shadowColor,
                          int width) {
  _font = nullptr;
  _buttonListener = nullptr;
  _extraShadow = _noShadow = false;
  delete _surface1;
  delete _surface1Hi;
  delete _surface2;
  _surface1 = _surface1Hi = _surface2 = _currentSurface = nullptr;
  _justify = 1;
  _shadowDist = 1;
  _text = text;
  _width = width < 1 ? 1 : width;
  _color = color;
  _color2 = color2;
  _shadowColor = shadowColor;
  SetFont(font);
  // Differing colours mean there is a hover face worth showing, so input is switched on. Equal
  // colours leave the input flags as they were.
  if (color.GetR() != color2.GetR() || color.GetG() != color2.GetG() || color.GetB() != color2.GetB() ||
      color.GetA() != color2.GetA()) {
    AllowInput(true);
    AllowClicks(true);
  }
}

// The shadow may fall to either side, so its absolute distance widens the box: width 100, text
// height 20 and distance -2 give 102 x 22.
void CastMemberText::SizeToText() {
  const int d = std::abs(_shadowDist);
  SetDimensions(_width + d, _textDim.h + d);
}

void CastMemberText::SetFont(Font* font) {
  Repaint();
  _font = font;
  // Without a font there is no ascent to read: nothing is measured or drawn.
  _ascent = font ? font->Ascent() : 0;
  SetText(_text);
  SizeToText();
  Repaint();
}

void CastMemberText::SetText(const std::wstring& text) {
  Repaint();
  _text = text;
  _textDim = _font ? _font->TextDim(_text) : Dimension(0, 0);
  SizeToText();
  // Each refresh of a main face selects the normal one, so a new text drops the hover look until
  // the next pointer event.
  RefreshSurface2();
  RefreshSurface1();
  RefreshSurface1Hi();
  Repaint();
}

void CastMemberText::SetTextNumber(int number, bool formatted) {
  SetText(formatted ? StringUtils::FormatNum(number, std::locale()) : std::to_wstring(number));
}

TextSurface* CastMemberText::Render(const Color& color) {
  if (!_font) return nullptr;
  return new TextSurface(_text, _font, color, 255, 0);
}

void CastMemberText::RefreshSurface1() {
  // Cleared before the delete so that the pointer never refers to a freed face.
  if (_currentSurface == _surface1) _currentSurface = nullptr;
  delete _surface1;
  _surface1 = Render(_color);
  _currentSurface = _surface1;
}

void CastMemberText::RefreshSurface1Hi() {
  if (_currentSurface == _surface1Hi) _currentSurface = nullptr;
  delete _surface1Hi;
  _surface1Hi = Render(_color2);
  _currentSurface = _surface1;
}

void CastMemberText::RefreshSurface2() {
  delete _surface2;
  _surface2 = Render(_shadowColor);
}

void CastMemberText::SetColor(Color& c) {
  _color = c;
  RefreshSurface1();
  Repaint();
}

// Switches input on even when the new colour equals the normal one, unlike Init, which compares
// them.
void CastMemberText::SetColor2(Color& c) {
  _color2 = c;
  RefreshSurface1Hi();
  AllowInput(true);
  AllowClicks(true);
  Repaint();
}

void CastMemberText::SetColorBoth(Color& c) {
  _color = _color2 = c;
  RefreshSurface1();
  RefreshSurface1Hi();
  Repaint();
}

void CastMemberText::SetShadowColor(Color& c) {
  _shadowColor = c;
  RefreshSurface2();
  Repaint();
}

// With GetW() 101, shadow distance 1 and text 41 wide, centring (2) gives 30 and right alignment
// (3) gives 59. Text wider than the member gives a negative offset when centred, and Paint's clip
// cuts both ends.
int CastMemberText::JustifyOffset() {
  if (_justify == 2) return (GetW() - _textDim.w) / 2;
  if (_justify == 3) return GetW() - _shadowDist - _textDim.w;
  return 0;
}

int CastMemberText::GetActualWidth() { return _surface1 ? _surface1->GetW() : 0; }

bool CastMemberText::Clicked(Receiver*, int button) {
  if (_buttonListener) _buttonListener->ButtonClicked(GetID(), button);
  return false;
}

// Builds the silhouette on first need and keeps it with the shadow face. RefreshSurface2 replaces
// that face, so the next Paint builds a new one.
void CastMemberText::CheckDropShadow() {
  const FrPoint shadow = GetShadowPos();
  if ((shadow.x == 0 && shadow.y == 0) || !Application::DropShadowsAllowed() || !_surface2 ||
      _surface2->GetDropShadow())
    return;
  // The qualified name matters: this class has its own _shadowColor, for the shadow copy, which
  // hides the base member's drop-shadow colour.
  Color color = CastMember::_shadowColor;
  _surface2->CreateDropShadow(color, _shadowAlpha);
  _surface2->SetAlpha(GetAlpha());
}

void CastMemberText::Paint(Canvas* canvas, Fr::Rectangle*) {
  if (!canvas) return;
  CheckDropShadow();
  const int off = JustifyOffset();
  const int x = GetX(), y = GetY();
  // Drawn before the clip is narrowed to the member, since a drop shadow may reach outside its
  // box. Its offset follows the scale: 4 at scale 0.5 becomes 2.
  if (ShowDropShadow() && _surface2 && _surface2->GetDropShadow()) {
    // Through the video wrapper, as the faces are: on a wide-screen display
    // both move into the game area together.
    const FrPoint shadow = GetShadowPos();
    SDL_Surface* silhouette = _surface2->GetDropShadow();
    SDL_Rect from = {0, 0, static_cast<Uint16>(silhouette->w), static_cast<Uint16>(silhouette->h)};
    SDL_Rect to = {static_cast<Sint16>(x + off + static_cast<int>(shadow.x * GetScaleX())),
                   static_cast<Sint16>(y + static_cast<int>(shadow.y * GetScaleY())), 0, 0};
    if (canvas->GetSurface()) SDL_VideoWrapper::SDL_BlitSurfaceWrapper(silhouette, &from, canvas->GetSurface(), &to);
  }
  const Fr::Rectangle clip = canvas->GetClipRect();
  canvas->SetClipRect(GetRect());
  // The shadow copies go first so that the face covers them; the extra one lies a pixel further
  // right and down.
  if (!_noShadow && _surface2) {
    _surface2->Blit(canvas, x + _shadowDist + off, y + _shadowDist);
    if (_extraShadow) _surface2->Blit(canvas, x + _shadowDist + off + 1, y + _shadowDist + 1);
  }
  if (_currentSurface) _currentSurface->Blit(canvas, x + off, y);
  canvas->SetClipRect(clip);
}

void CastMemberText::ShowFace(TextSurface* face, bool force) {
  const bool changed = face != _currentSurface;
  _currentSurface = face;
  // Without a font both faces are null, so nothing counts as changed and only a forced call
  // repaints.
  if (changed || force) Repaint();
}

void CastMemberText::OnMouseEnter(int, int) { ShowFace(_surface1Hi, false); }
void CastMemberText::OnMouseDown(int, int, int) { ShowFace(_surface1Hi, false); }
void CastMemberText::OnMouseExit(int, int) { ShowFace(_surface1, false); }
void CastMemberText::OnMouseUp(int, int, int) { ShowFace(_surface1, false); }
void CastMemberText::OnMouseOver(int, int, bool over) { ShowFace(over ? _surface1Hi : _surface1, true); }

// Reads the alpha from GetAlpha() and ignores the argument. Faces without a surface are skipped.
void CastMemberText::OnAlpha(int) {
  for (TextSurface* face : {_surface1, _surface1Hi, _surface2}) {
    if (face && face->GetSurface()) face->SetAlpha(GetAlpha());
  }
  Repaint();
}
