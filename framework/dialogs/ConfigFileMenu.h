// ConfigFileMenu: the main menu's description "cfg/menu.cfg", whose parent
// is the theme settings.  So far it holds what the application script's
// states read: the background picture, the fade time, the menu music, the
// volume sound, the line-break rules of text boxes, the promotion link and
// the news text.  The menu's buttons, lines and animations come with the
// menu builder.
//
// Made on the menu loading thread or the main thread; read on the main
// thread once the menu resources are in place.
#pragma once

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"

class Image;

class ConfigFileMenu : public ConfigFile {
 public:
  ConfigFileMenu(const std::wstring& fileName, ConfigFile* theme, bool threaded);
  ~ConfigFileMenu() override;

  void SetPromo(const std::wstring& text) { promoLink = text; }
  void SetNews(const std::wstring& text) { newsText = text; }

  Image* GetBackgroundImage() const { return backgroundImage.get(); }

  std::unique_ptr<Image> backgroundImage;  // null when the description names none
  int fadeTime = 0;
  std::wstring music;
  std::wstring volumeSound;
  int multilineSplit = 0;
  std::wstring multilineEnd;
  std::wstring promoLink;  // [promolink] "url", "0" when missing
  std::wstring newsText;   // empty until a version reply brings news
};
