// The shared dialog look and the pictures it owns.
#include "framework/dialogs/DialogAttributes.h"

#include "framework/scene/Image.h"

// Keeps one set of dialog fonts, pictures, colours and sizes for others to read through the
// getters. Each picture slot pairs a pointer with an owned flag, and the Init methods keep the two
// in step, so that DeleteOwned, run before a new set is stored and from the destructor, frees only
// what was made here. Both fonts and the pixel format are stored as given and are not freed.
DialogAttributes::DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format)
    : Debug(L"Dialog Attributes"), _textFont(textFont), _titleFont(titleFont), _pixelFormat(format) {}

DialogAttributes::~DialogAttributes() { DeleteOwned(); }

void DialogAttributes::DeleteOwned() {
  for (int i = 0; i < kPictureCount; ++i) {
    // The flag is read for both steps and cleared last. Pictures that are not owned keep their
    // pointers.
    if (_owned[i]) delete _images[i];
    if (_owned[i]) _images[i] = nullptr;
    _owned[i] = false;
  }
}

void DialogAttributes::Replace(Picture which, Image* image, bool owned) {
  // Handing back the picture already in the slot must not delete it; only its owned flag changes
  // then. A null picture is never marked as owned.
  if (_owned[which] && _images[which] != image) delete _images[which];
  _images[which] = image;
  _owned[which] = owned && image != nullptr;
}

void DialogAttributes::DestroyImages() {
  for (int i = 0; i < kPictureCount; ++i) {
    // Borrowed pictures are deleted here too, so callers must not use theirs afterwards, and one
    // Image must not sit in two slots.
    delete _images[i];
    _images[i] = nullptr;
    _owned[i] = false;  // the destructor must not delete them again
  }
}

void DialogAttributes::InitImages(Image* background, Image* firstButton, Image* secondButton, Image* radio,
                                  Image* checkBox, Image* icon) {
  // Owned pictures go first, so the ones passed in must not be among them.
  DeleteOwned();
  Image* given[kPictureCount] = {background, firstButton, secondButton, radio, checkBox, icon};
  for (int i = 0; i < kPictureCount; ++i) {
    _images[i] = given[i];
    _owned[i] = false;
  }
}

void DialogAttributes::InitImages(const std::wstring& background, const std::wstring& firstButton,
                                  const std::wstring& secondButton, const std::wstring& radio,
                                  const std::wstring& checkBox, const std::wstring& icon) {
  DeleteOwned();
  // The order must match the Picture enum, since the index is the slot.
  const std::wstring* names[kPictureCount] = {&background, &firstButton, &secondButton, &radio, &checkBox, &icon};
  for (int i = 0; i < kPictureCount; ++i) {
    _images[i] = NewImage(*names[i]);
    _owned[i] = _images[i] != nullptr;
  }
}

void DialogAttributes::InitBackImage(Image* background) { Replace(kBackground, background, false); }

void DialogAttributes::InitBackImage(const std::wstring& background) {
  // The slot is emptied first, so the old picture is gone before the new one is loaded.
  Replace(kBackground, nullptr, false);
  Replace(kBackground, NewImage(background), true);
}

void DialogAttributes::InitColors(const Color& text, const Color& textShadow, const Color& outerBorder,
                                  const Color& innerBorder, const Color& fifth) {
  _foreColor = text;
  _textShadowColor = textShadow;
  _outerBorderColor = outerBorder;
  _innerBorderColor = innerBorder;
  _fifthColor = fifth;
}

void DialogAttributes::InitOtherAttributes(int borderWidth, int textShadowDepth) {
  _borderWidth = borderWidth;
  _textShadowDepth = textShadowDepth;
}

Image* DialogAttributes::NewImage(const std::wstring& name) {
  if (name.empty()) return nullptr;
  // The typed null selects the constructor that takes a pixel format; _pixelFormat is not passed
  // on.
  return new Image(name, static_cast<SDL_PixelFormat*>(nullptr));
}
