#include "framework/dialogs/ConfigFileMenu.h"

#include <climits>
#include <cmath>

#include "framework/scene/Image.h"

namespace {

constexpr wchar_t kMenuBackground[] = L"background";
constexpr wchar_t kMenuRequired[] = L"NoDefault";

int MenuToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

ConfigFileMenu::ConfigFileMenu(const std::wstring& fileName, ConfigFile* theme, bool threaded)
    : ConfigFile(fileName, theme, threaded, false, false, false, false) {
  SetName(L"ConfigFileMenu");
  _kind = L"ConfigFileMenu";
  // The theme names the keys of the picture and the music.
  std::wstring pictureKey = L"img";
  std::wstring musicKey = L"music";
  if (theme) {
    pictureKey = static_cast<std::wstring>(theme->Value(L"theme", L"background", L"img"));
    musicKey = static_cast<std::wstring>(theme->Value(L"theme", L"music", L"music"));
  }
  backgroundImage.reset(SmartNewImage(kMenuBackground, L"imgname", pictureKey, false, 1, 1));
  music = static_cast<std::wstring>(Value(kMenuBackground, musicKey, L""));
  fadeTime = MenuToInt(static_cast<double>(Value(kMenuBackground, L"fadetime", kMenuRequired)));
  volumeSound = static_cast<std::wstring>(Value(kMenuBackground, L"volumesound", kMenuRequired));
  multilineSplit = MenuToInt(static_cast<double>(Value(L"multiline", L"split", 0.0)));
  multilineEnd = static_cast<std::wstring>(Value(L"multiline", L"end", L""));
  promoLink = static_cast<std::wstring>(Value(L"promolink", L"url", L"0"));
}

ConfigFileMenu::~ConfigFileMenu() = default;
