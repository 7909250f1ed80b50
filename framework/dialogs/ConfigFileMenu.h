// ConfigFileMenu: the main menu's description "cfg/menu.cfg", whose parent
// is the theme settings, read whole at construction: the background
// picture, the fade time, the menu music and volume sound, the greeting
// and news lines, the update offer's button and texts, the fixed buttons,
// up to ten start buttons, the decorative animations, the promotion link,
// the line-break rules of text boxes, the digit-group separator and the
// rating titles (written into the Framework's title list).  It makes no
// cast member: the application script's menu builder does.
//
// Made on the menu loading thread or the main thread; read on the main
// thread once the menu resources are in place (the menu-loaded flag is the
// hand-over).  The separator and the title list are process-wide and are
// written only here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"

class Font;
class Image;

// One picture button of the menu.
struct MenuImageDesc {
  MenuImageDesc() = default;
  MenuImageDesc(const MenuImageDesc&) = delete;
  MenuImageDesc& operator=(const MenuImageDesc&) = delete;
  ~MenuImageDesc();

  Image* image = nullptr;  // owned; four frames; null when none loads
  FrPoint pos{0, 0};
  FrPoint shadow{0, 0};
  int priority = 0;
  int alpha = 0;
  bool perPixelAccuracy = true;
};

// One decorative animation of the menu.
struct MenuAnimationDesc {
  MenuAnimationDesc() = default;
  MenuAnimationDesc(const MenuAnimationDesc&) = delete;
  MenuAnimationDesc& operator=(const MenuAnimationDesc&) = delete;
  ~MenuAnimationDesc();

  Image* image = nullptr;  // owned; null when none loads
  FrPoint pos{0, 0};
  FrPoint shadow{0, 0};
  int priority = 0;
  std::wstring config;  // a sprite script run in place of the image; may be empty
  int frames = 0;
  int loops = 0;
  int speed = 0;
  int beginDelay = 0;
  int loopDelay = 0;
  bool transparency = false;
};

class ConfigFileMenu : public ConfigFile {
 public:
  static constexpr int kMaxStartButtons = 10;
  // Limits on counts the file gives, so a bad value cannot make the reading
  // run away: animations, an animation's frames, rating titles.
  static constexpr int kMaxAnimations = 100;
  static constexpr int kMaxAnimationFrames = 256;
  static constexpr int kMaxRatingTitles = 1000;

  ConfigFileMenu(const std::wstring& fileName, ConfigFile* theme, bool threaded);
  ~ConfigFileMenu() override;

  void SetPromo(const std::wstring& text) { promoLink = text; }
  void SetNews(const std::wstring& text) { newsText = text; }
  // The digit-group separator ("," until a menu description sets one).
  static std::wstring GetNumSeparator();

  Image* GetBackgroundImage() const { return backgroundImage.get(); }

  // Fields in order.
  std::unique_ptr<Image> backgroundImage;  // null when the description names none
  int fadeTime = 0;
  std::wstring music;
  std::wstring volumeSound;
  FrPoint welcomePos{0, 0};
  int welcomeWidth = 0;
  int welcomeJustify = 0;
  Color welcomeColor{0, 0, 0, 255};
  Color welcomeShadowColor{0, 0, 0, 255};
  FrPoint welcomeShadow{0, 0};
  int welcomePriority = 0;
  Font* welcomeFont = nullptr;  // released with SafeFontDelete
  int multilineSplit = 0;
  std::wstring multilineEnd;
  FrPoint newsPos{0, 0};
  int newsWidth = 0;
  int newsJustify = 0;
  Color newsColor{0, 0, 0, 255};
  Color newsShadowColor{0, 0, 0, 255};
  FrPoint newsShadow{0, 0};
  int newsPriority = 0;
  Font* newsFont = nullptr;  // null: no news is ever shown
  int newsLineLength = 0;
  std::unique_ptr<MenuImageDesc> updateButton;
  std::wstring updateAvailable;
  std::wstring newerVersion;
  std::wstring newerVersionRequired;
  std::wstring downloadNow;
  std::wstring newsHeading;
  std::wstring clickYes;
  std::unique_ptr<MenuImageDesc> playerButton;
  std::unique_ptr<MenuImageDesc> optionsButton;
  std::unique_ptr<MenuImageDesc> rulesButton;
  std::unique_ptr<MenuImageDesc> quitButton;
  int numAnimations = 0;
  std::vector<std::unique_ptr<MenuAnimationDesc>> animations;
  int numStartButtons = 0;
  std::vector<std::unique_ptr<MenuImageDesc>> startButtons;
  std::wstring promoLink;  // [promolink] "url", "0" when missing
  std::wstring newsText;   // empty until a version reply brings news

 private:
  int Int(const std::wstring& section, const std::wstring& key, double def);
  int RequiredInt(const std::wstring& section, const std::wstring& key);
  // A button's section; `defaults` gives "pri" 1 and "alpha" 255, else both
  // are required.  The update button reads "imgperpixel" and the picture
  // first, the start buttons after "alpha".
  std::unique_ptr<MenuImageDesc> ReadButton(const std::wstring& section, bool defaults, bool pictureFirst);
  Image* ReadButtonPicture(const std::wstring& section);
  std::unique_ptr<MenuAnimationDesc> ReadAnimation(int index);
  void ReadLine(const std::wstring& section, FrPoint& pos, int& width, int& justify, Color& color,
                Color& shadowColor, FrPoint& shadow);
  void ReadRatingTitles();
};
