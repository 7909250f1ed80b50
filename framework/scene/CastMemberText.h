// CastMemberText: a cast member that shows one block of text in a TrueType
// font.  It keeps three pre-rendered faces (normal, hover and shadow
// colour), draws a shadow copy under the face, switches to the hover face
// under the pointer, reports clicks to a ButtonListener and fades by
// rewriting the alpha of its faces (never re-rendering).
//
// Ownership: the three faces are owned; the font and the listener are not.
// Without a font nothing is measured or drawn.  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMember.h"
#include "framework/core/Color.h"
#include "framework/core/Dimension.h"

class ButtonListener;
class Font;
class TextSurface;

class CastMemberText : public CastMember {
 public:
  CastMemberText();
  CastMemberText(Cast* cast, const std::wstring& text, Font* font, Color color, Color color2, Color shadowColor,
                 int width, int x, int y, int priority);
  ~CastMemberText() override;
  CastMemberText(const CastMemberText&) = delete;
  CastMemberText& operator=(const CastMemberText&) = delete;

  int GetClassMemberType() override { return 3; }
  void OnMouseEnter(int x, int y) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMouseUp(int x, int y, int button) override;
  void OnMouseOver(int x, int y, bool over) override;
  bool Clicked(Receiver* receiver, int button) override;
  void Paint(Canvas* canvas, Fr::Rectangle* dirty) override;
  void OnAlpha(int alpha) override;

  virtual void Init(const std::wstring& text, Font* font, Color color, Color color2, Color shadowColor, int width);
  virtual void SetExtraShadow(bool on) { _extraShadow = on; }
  virtual void SetNoShadow(bool on) { _noShadow = on; }
  virtual void SetColor(Color& c);
  virtual void SetColor2(Color& c);
  virtual void SetColorBoth(Color& c);
  virtual void SetShadowColor(Color& c);
  virtual void Justify(int justify, bool) { _justify = justify; }
  virtual int JustifyOffset();
  virtual void SetShadowDist(int d) { _shadowDist = d; }
  virtual void SetFont(Font* font);
  virtual void SetText(const std::wstring& text);
  virtual void SetTextNumber(int number, bool formatted);
  virtual std::wstring GetText() { return _text; }
  virtual Font* GetFont() { return _font; }
  virtual void RefreshSurface1();
  virtual void RefreshSurface1Hi();
  virtual void RefreshSurface2();
  virtual void SetButtonListener(ButtonListener* listener) { _buttonListener = listener; }
  virtual void CheckDropShadow();
  virtual int GetActualWidth();
  virtual int GetTextW() { return _textDim.w; }

  // Test views.
  TextSurface* GetCurrentSurface() const { return _currentSurface; }
  TextSurface* GetSurface1() const { return _surface1; }
  TextSurface* GetSurface1Hi() const { return _surface1Hi; }
  TextSurface* GetSurface2() const { return _surface2; }

 protected:
  std::wstring _text;
  Dimension _textDim;
  int _justify = 1;
  int _shadowDist = 1;
  Font* _font = nullptr;
  int _ascent = 0;
  int _width = 1;
  Color _color{0, 0, 0, 255};
  Color _color2{0, 0, 0, 255};
  Color _shadowColor{0, 0, 0, 255};
  ButtonListener* _buttonListener = nullptr;
  bool _extraShadow = false;
  bool _noShadow = false;
  TextSurface* _surface1 = nullptr;
  TextSurface* _surface1Hi = nullptr;
  TextSurface* _surface2 = nullptr;
  TextSurface* _currentSurface = nullptr;

 private:
  // Sets the member's size from the box width, the text and the shadow.
  void SizeToText();
  // A new face of the text in `color`, or null without a font.
  TextSurface* Render(const Color& color);
  // Shows `face`; repaints when it changed (or always when `force`).
  void ShowFace(TextSurface* face, bool force);
};
