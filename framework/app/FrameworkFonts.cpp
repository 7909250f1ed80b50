// Framework: the nine engine fonts and the registered fonts of
// "cfg/fonts.cfg".
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/core/Framework.h"

namespace {

// The nine fonts in slot order: size (0 default, 1 small, 2 dialog) and style.
struct FrameworkFontSlot {
  int size;
  int style;
};
constexpr FrameworkFontSlot kFrameworkFontSlots[Framework::kFontCount] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 4}, {2, 1},
};

}  // namespace

void Framework::CreateFrameworkFonts() {
  const int sizes[3] = {GetDefaultFontSize(), GetDefaultSmallFontSize(), GetDefaultDialogSize()};
  for (int i = 0; i < kFontCount; ++i) {
    delete _fonts[i];
    _fonts[i] = new Font(GetDefaultFontName(), sizes[kFrameworkFontSlots[i].size], kFrameworkFontSlots[i].style);
  }
}

void Framework::CloseFrameworkFonts() {
  for (Font*& font : _fonts) {
    delete font;
    font = nullptr;
  }
}

// Every key of "registeredfonts" names a section holding "font",
// "fontsize" and "fontstyle"; the font goes into the registry under the
// section's name.
void Framework::CreateRegisteredFonts(ConfigFile* fonts) {
  if (!fonts) return;
  for (const std::wstring& key : fonts->GetKeysInSection(L"registeredfonts")) {
    const std::wstring section = fonts->Value(L"registeredfonts", key, L"").Text();
    if (section.empty()) continue;
    const std::wstring file = fonts->Value(section, L"font", L"").Text();
    const int size = static_cast<int>(static_cast<double>(fonts->Value(section, L"fontsize", 16.0)));
    const int style = static_cast<int>(static_cast<double>(fonts->Value(section, L"fontstyle", 0.0)));
    ConfigFile::RegisterFont(new Font(file, size, style), section);
  }
}
