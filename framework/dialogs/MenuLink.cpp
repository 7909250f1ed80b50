/*
 * Loads one link's texts, flags and picture from a settings section and owns the picture, which
 * the next Read or the destructor deletes.
 */
#include "framework/dialogs/MenuLink.h"

#include "framework/core/ConfigFile.h"
#include "framework/scene/Image.h"

MenuLink::~MenuLink() { delete image; }

void MenuLink::Read(ConfigFile* settings, const std::wstring& section) {
  delete image;
  // Null settings return just below; a stale pointer would then be deleted again by the
  // destructor.
  image = nullptr;
  if (!settings) return;
  auto flag = [&](const wchar_t* key, double def) { return static_cast<double>(settings->Value(section, key, def)) != 0; };
  name = static_cast<std::wstring>(settings->Value(section, L"name", L""));
  url = static_cast<std::wstring>(settings->Value(section, L"url", L""));
  shadow = settings->ValueAsPoint(section, L"shadow", FrPoint(0, 0));
  noShadow = flag(L"noshadow", 0);
  transparency = flag(L"transparency", 0);
  perPixelAccuracy = flag(L"imgperpixelaccuracy", 1);
  image = settings->SmartNewImage(section, L"imgname", L"img", flag(L"imgperpixel", 0), kFrames, 1);
}
