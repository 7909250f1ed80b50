// CastMemberTextImage: a sprite whose picture is generated from a text.  The
// text is rendered once, line by line, into a new one-frame image resource
// (wrapped at a width, with "@" as a forced break when asked, letter
// spacing, centred or right-aligned), and from then on the member is drawn,
// faded, scaled and scripted like any image sprite.  Scripts change its
// text, colour and spacing from their states.
//
// Ownership: each generated resource goes to the sprite's image, which
// deletes it; the font is not owned.  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/Dimension.h"

class TextSurface;

class CastMemberTextImage : public CastMemberImage {
 public:
  CastMemberTextImage();
  CastMemberTextImage(Cast* cast, const std::wstring& text, Font* font, Color color, int x, int y, int priority,
                      int width, int spacing);
  // A scripted text sprite: the script's start settings set text and font.
  CastMemberTextImage(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                      RemoveListener* removeListener);
  ~CastMemberTextImage() override;

  int GetClassMemberType() override { return 11; }
  void SetDropShadow(int dx, int dy, Color color, int alpha) override;
  void Init(const std::wstring& text, Font* font, const Color& color, int width, int spacing) override;
  void TrySetText() override;
  void TrySetSpacing() override;
  void Justify(int justify, bool regenerate) override;

  virtual void CreateImage();
  virtual Color GetColor() { return _color; }
  virtual Font* GetFont() { return _font; }
  virtual std::wstring GetText() { return _text; }
  virtual void SetAutoSize(bool on) { _autoSize = on; }
  virtual void SetColor(Color& color, bool regenerate);
  virtual void SetFont(Font* font);
  virtual void SetText(const std::wstring& text, bool resetSize);
  virtual void SetTextNumber(int number, bool formatted);
  virtual int GetTextW() { return _textDim.w; }
  virtual void SetSpacing(int spacing, bool regenerate);
  virtual void SetUseAtAsLineBreak(bool on) { _useAtAsLineBreak = on; }
  virtual void SetWrap(bool on) { _wrap = on; }
  virtual int JustifyXOffset();

  // Test views.
  const Dimension& GetTextDim() const { return _textDim; }
  int GetSpacing() const { return _spacing; }
  ImageResource* GetTextImage() const { return _textImage; }

 protected:
  int _ascent = 0;
  bool _autoSize = true;
  Color _color{0, 0, 0, 255};
  Font* _font = nullptr;
  int _justify = 2;
  ImageResource* _textImage = nullptr;
  std::wstring _text;
  Dimension _textDim;
  int _width = 0;
  int _spacing = 0;
  bool _useAtAsLineBreak = false;
  bool _wrap = false;

 private:
  // Where every line starts: from the member's width and the text's, never
  // below 0.
  int LineOffset();
  // The measured size of `text` with the letter spacing (0, 0 without font).
  Dimension SpacedDim(const std::wstring& text);
  // A new one-frame resource of w x h with per-pixel alpha, named after the text.
  ImageResource* NewTextResource(int w, int h);
  // Copies a rendered line into the resource at (x, y).
  static void CopyLine(TextSurface& line, ImageResource* into, int x, int y);
  void FinishImage();
};
