// DialogAttributes: the look several dialogs share: a text font and a title
// font, six pictures (background, two button faces, radio button, check
// box, icon), five colours, a border width and a text shadow depth.  A
// dialog copies them into its own settings (CastMemberDialog::
// SetAttributes); this object draws nothing.
//
// Ownership: the fonts and the pixel format are not owned.  The object owns
// exactly the pictures it made from names (InitImages and InitBackImage
// with names) and deletes each of them once, when it replaces it or at the
// latest in its destructor; pictures handed in stay the caller's, except
// that DestroyImages deletes all six, whoever made them, and forgets them.
// Copying is deleted (owned pictures).  Main thread.
#pragma once

#include <SDL.h>

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"

class Font;
class Image;

class DialogAttributes : public Debug {
 public:
  enum Picture { kBackground, kFirstButton, kSecondButton, kRadio, kCheckBox, kIcon, kPictureCount };

  DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format);
  ~DialogAttributes() override;
  DialogAttributes(const DialogAttributes&) = delete;
  DialogAttributes& operator=(const DialogAttributes&) = delete;

  // Deletes each of the six pictures that is set and forgets it.
  virtual void DestroyImages();
  // The caller's pictures, not owned.
  virtual void InitImages(Image* background, Image* firstButton, Image* secondButton, Image* radio, Image* checkBox,
                          Image* icon);
  // Pictures made from names (NewImage), owned.
  virtual void InitImages(const std::wstring& background, const std::wstring& firstButton,
                          const std::wstring& secondButton, const std::wstring& radio, const std::wstring& checkBox,
                          const std::wstring& icon);
  virtual void InitBackImage(Image* background);
  virtual void InitBackImage(const std::wstring& background);
  virtual void InitColors(const Color& text, const Color& textShadow, const Color& outerBorder,
                          const Color& innerBorder, const Color& fifth);
  virtual void InitOtherAttributes(int borderWidth, int textShadowDepth);
  // Null for an empty name, else a new Image loaded from the file.
  virtual Image* NewImage(const std::wstring& name);

  Font* GetTextFont() const { return _textFont; }
  Font* GetTitleFont() const { return _titleFont; }
  SDL_PixelFormat* GetPixelFormat() const { return _pixelFormat; }
  Image* GetImage(Picture which) const { return _images[which]; }
  bool OwnsImage(Picture which) const { return _owned[which]; }
  Image* GetBackImage() const { return _images[kBackground]; }
  Image* GetFirstButtonImage() const { return _images[kFirstButton]; }
  Image* GetSecondButtonImage() const { return _images[kSecondButton]; }
  Image* GetRadioImage() const { return _images[kRadio]; }
  Image* GetCheckBoxImage() const { return _images[kCheckBox]; }
  Image* GetIconImage() const { return _images[kIcon]; }
  const Color& GetForeColor() const { return _foreColor; }
  const Color& GetTextShadowColor() const { return _textShadowColor; }
  const Color& GetOuterBorderColor() const { return _outerBorderColor; }
  const Color& GetInnerBorderColor() const { return _innerBorderColor; }
  const Color& GetFifthColor() const { return _fifthColor; }
  int GetBorderWidth() const { return _borderWidth; }
  int GetTextShadowDepth() const { return _textShadowDepth; }

 private:
  // Deletes the owned pictures among the six and forgets them.
  void DeleteOwned();
  void Replace(Picture which, Image* image, bool owned);

  Font* _textFont;
  Font* _titleFont;
  SDL_PixelFormat* _pixelFormat;
  Image* _images[kPictureCount] = {};
  bool _owned[kPictureCount] = {};
  Color _foreColor{255, 255, 255, 255};
  Color _textShadowColor{0, 0, 0, 255};
  Color _outerBorderColor{255, 255, 255, 255};
  Color _innerBorderColor{0, 0, 0, 255};
  Color _fifthColor{0, 0, 0, 255};
  int _borderWidth = 1;
  int _textShadowDepth = 0;
};
