/*
 * Reads the whole menu description during construction and keeps it as plain fields, pictures and
 * fonts. The constructor works through the sections in a fixed order, using ReadLine, ReadButton
 * and ReadAnimation for the shapes that repeat, and the counts of buttons and animations are
 * capped before they drive a loop. Two results go beyond the object: the digit-group separator,
 * kept in a process-wide string under a lock, and the rating titles, handed to the Framework. The
 * destructor releases the pictures and the fonts.
 */
#include "framework/dialogs/ConfigFileMenu.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include <mutex>

#include "framework/core/Framework.h"
#include "framework/scene/Image.h"

namespace {

constexpr wchar_t kMenuBackground[] = L"background";
constexpr wchar_t kMenuRequired[] = L"NoDefault";
constexpr wchar_t kMenuAnimations[] = L"animations";
constexpr int kMenuButtonFrames = 4;

// Saturates before the cast, since casting NaN or an out-of-range double is undefined behaviour:
// 3.9 gives 3, 1e12 gives INT_MAX, NaN gives 0.
int MenuToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// The format must hold exactly one %d: "anim%dpos" with 2 gives "anim2pos". The buffer leaves
// ample room for the keys used here.
std::wstring MenuKeyNumbered(const wchar_t* format, int i) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, format, i);
  return buffer;
}

// The digit-group separator, shared by every number text of the run.
std::mutex gSeparatorLock;
// Hands out the shared string itself, so a caller must hold gSeparatorLock for as long as it uses
// the reference.
std::wstring& Separator() {
  static std::wstring separator = L",";
  return separator;
}

}  // namespace

MenuImageDesc::~MenuImageDesc() { delete image; }

MenuAnimationDesc::~MenuAnimationDesc() { delete image; }

ConfigFileMenu::ConfigFileMenu(const std::wstring& fileName, ConfigFile* theme, bool threaded)
    : ConfigFile(fileName, theme, threaded, false, false, false, false) {
  SetName(L"ConfigFileMenu");
  _kind = L"ConfigFileMenu";
  // 1-3. The theme names the keys of the picture and the music.
  std::wstring pictureKey = L"img";
  std::wstring musicKey = L"music";
  if (theme) {
    // The theme's values are key names, not file names: if its "background" says "img2", the
    // picture is looked up under the key "img2" of this file's background section. Without a theme
    // the keys are "img" and "music".
    pictureKey = static_cast<std::wstring>(theme->Value(L"theme", L"background", L"img"));
    musicKey = static_cast<std::wstring>(theme->Value(L"theme", L"music", L"music"));
  }
  backgroundImage.reset(SmartNewImage(kMenuBackground, L"imgname", pictureKey, false, 1, 1));
  music = static_cast<std::wstring>(Value(kMenuBackground, musicKey, L""));
  fadeTime = RequiredInt(kMenuBackground, L"fadetime");
  volumeSound = static_cast<std::wstring>(Value(kMenuBackground, L"volumesound", kMenuRequired));

  // 4. The greeting.
  ReadLine(L"welcome", welcomePos, welcomeWidth, welcomeJustify, welcomeColor, welcomeShadowColor, welcomeShadow);
  welcomeFont = GetFont(L"welcome");
  welcomePriority = RequiredInt(L"welcome", L"pri");

  // 5. Line breaks of text boxes.
  multilineSplit = Int(L"multiline", L"split", 0.0);
  multilineEnd = static_cast<std::wstring>(Value(L"multiline", L"end", L""));

  // 6. The news lines, only with a font of their own.
  newsText.clear();
  newsFont = GetFont(L"news");
  // Without a font the other news fields keep their initial values, and the required news keys are
  // not asked for.
  if (newsFont) {
    ReadLine(L"news", newsPos, newsWidth, newsJustify, newsColor, newsShadowColor, newsShadow);
    newsPriority = RequiredInt(L"news", L"pri");
    newsLineLength = RequiredInt(L"news", L"linelength");
  }

  // 7. The update button and the texts of the update offer.
  updateButton = ReadButton(L"update", true, true);
  updateAvailable = static_cast<std::wstring>(Value(L"update", L"updateavailable", L"Update Available!"));
  newerVersion = static_cast<std::wstring>(
      Value(L"update", L"newerversion", L"A newer version of the game is available."));
  newerVersionRequired = static_cast<std::wstring>(
      Value(L"update", L"newerversionrequired", L"The latest version of the game is required."));
  downloadNow = static_cast<std::wstring>(Value(L"update", L"downloadnow", L"Would you like to download it now?"));
  newsHeading = static_cast<std::wstring>(Value(L"update", L"news", L"Special News!"));
  clickYes = static_cast<std::wstring>(Value(L"update", L"clickyes", L"Click Yes to check it out now!"));

  // 8. The fixed buttons.
  playerButton = ReadButton(L"playerbutton", false, true);
  optionsButton = ReadButton(L"optionsbutton", false, true);
  rulesButton = ReadButton(L"rulesbutton", false, true);
  quitButton = ReadButton(L"quitbutton", false, true);

  // 9. The start buttons, at most ten.
  numStartButtons = RequiredInt(kMenuBackground, L"numstartbuttons");
  if (numStartButtons > kMaxStartButtons) numStartButtons = kMaxStartButtons;
  // The sections count from 1, so startButtons[0] holds "startbutton1". A count of 0 or less reads
  // none.
  for (int i = 1; i <= numStartButtons; ++i) {
    startButtons.push_back(ReadButton(MenuKeyNumbered(L"startbutton%d", i), true, false));
  }

  // 10. The animations.
  numAnimations = RequiredInt(kMenuAnimations, L"num");
  // The cap comes before the loop because each pass may load a picture: a count of 5000 is logged
  // and 100 are read.
  if (numAnimations > kMaxAnimations) {
    DebugVar2(0, L"%ls: %d menu animations asked for, %d read", fileName.c_str(), numAnimations, kMaxAnimations);
    numAnimations = kMaxAnimations;
  }
  for (int i = 1; i <= numAnimations; ++i) animations.push_back(ReadAnimation(i));
  // A negative count has read nothing; storing 0 keeps numAnimations equal to animations.size().
  if (numAnimations < 0) numAnimations = 0;

  // 11. The promotion link.
  promoLink = static_cast<std::wstring>(Value(L"promolink", L"url", L"0"));

  // 12. The separator.
  {
    const std::wstring separator = static_cast<std::wstring>(Value(L"unicode", L"numseparator", L","));
    std::lock_guard<std::mutex> lock(gSeparatorLock);
    Separator() = separator;
  }

  // 13. The rating titles.
  ReadRatingTitles();
}

ConfigFileMenu::~ConfigFileMenu() {
  // Front first, as they were read.
  while (!animations.empty()) animations.erase(animations.begin());
  while (!startButtons.empty()) startButtons.erase(startButtons.begin());
  backgroundImage.reset();
  updateButton.reset();
  playerButton.reset();
  optionsButton.reset();
  rulesButton.reset();
  quitButton.reset();
  SafeFontDelete(welcomeFont);
  SafeFontDelete(newsFont);
  welcomeFont = newsFont = nullptr;
}

// The copy is made while the lock is held, so the caller's string stays whole and unchanged even
// if another menu description is being read on the loading thread.
std::wstring ConfigFileMenu::GetNumSeparator() {
  std::lock_guard<std::mutex> lock(gSeparatorLock);
  return Separator();
}

int ConfigFileMenu::Int(const std::wstring& section, const std::wstring& key, double def) {
  return MenuToInt(static_cast<double>(Value(section, key, def)));
}

int ConfigFileMenu::RequiredInt(const std::wstring& section, const std::wstring& key) {
  return MenuToInt(static_cast<double>(Value(section, key, kMenuRequired)));
}

// Fills only the layout of a text line. The font and the priority are left to the constructor,
// which lets it pass over the news line altogether when that has no font.
void ConfigFileMenu::ReadLine(const std::wstring& section, FrPoint& pos, int& width, int& justify, Color& color,
                              Color& shadowColor, FrPoint& shadow) {
  pos = ValueAsPoint(section, L"pos", FrPoint(0, 0));
  width = RequiredInt(section, L"width");
  justify = RequiredInt(section, L"justify");
  color = ValueAsColor(section, L"col", Color(0, 0, 0, 255));
  shadowColor = ValueAsColor(section, L"shadowcol", Color(0, 0, 0, 255));
  shadow = ValueAsPoint(section, L"shadow", FrPoint(0, 0));
}

// The per-pixel flag is read first because the load takes it. The picture passes to the caller,
// which puts it in a MenuImageDesc that deletes it.
Image* ConfigFileMenu::ReadButtonPicture(const std::wstring& section) {
  const bool perPixel = Int(section, L"imgperpixel", 0.0) != 0;
  return SmartNewImage(section, L"imgname", L"img", perPixel, kMenuButtonFrames, 1);
}

std::unique_ptr<MenuImageDesc> ConfigFileMenu::ReadButton(const std::wstring& section, bool defaults,
                                                          bool pictureFirst) {
  auto desc = std::make_unique<MenuImageDesc>();
  // Exactly one of the two ReadButtonPicture calls runs; pictureFirst only decides whether it
  // comes before or after the place, priority and alpha are read.
  if (pictureFirst) desc->image = ReadButtonPicture(section);
  desc->pos = ValueAsPoint(section, L"pos", FrPoint(0, 0));
  desc->shadow = ValueAsPoint(section, L"shadow", FrPoint(0, 0));
  desc->priority = defaults ? Int(section, L"pri", 1.0) : RequiredInt(section, L"pri");
  desc->alpha = defaults ? Int(section, L"alpha", 255.0) : RequiredInt(section, L"alpha");
  if (!pictureFirst) desc->image = ReadButtonPicture(section);
  desc->perPixelAccuracy = Int(section, L"imgperpixelaccuracy", 1.0) != 0;
  return desc;
}

// All animations share one section, so the index is part of each key: animation 2 reads
// "anim2config", "anim2frames" and so on.
std::unique_ptr<MenuAnimationDesc> ConfigFileMenu::ReadAnimation(int i) {
  auto desc = std::make_unique<MenuAnimationDesc>();
  desc->config = static_cast<std::wstring>(Value(kMenuAnimations, MenuKeyNumbered(L"anim%dconfig", i), kMenuRequired));
  // A required text that is missing reads as "0": no sprite script.
  if (desc->config == L"0") desc->config.clear();
  desc->frames = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dframes", i));
  desc->pos = ValueAsPoint(kMenuAnimations, MenuKeyNumbered(L"anim%dpos", i), FrPoint(0, 0));
  desc->shadow = ValueAsPoint(kMenuAnimations, MenuKeyNumbered(L"anim%dshadow", i), FrPoint(0, 0));
  desc->priority = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dpri", i));
  desc->loops = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dloops", i));
  desc->speed = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dspeed", i));
  desc->beginDelay = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dbegindelay", i));
  desc->loopDelay = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dloopdelay", i));
  desc->transparency = RequiredInt(kMenuAnimations, MenuKeyNumbered(L"anim%dtransparency", i)) != 0;
  // Only the count given to the picture load is held within 1 to 256: 0 loads as 1 and 1000 as
  // 256. desc->frames keeps the file's own number.
  int frames = desc->frames;
  if (frames < 1) frames = 1;
  if (frames > kMaxAnimationFrames) frames = kMaxAnimationFrames;
  desc->image = SmartNewImage(kMenuAnimations, MenuKeyNumbered(L"anim%dimgname", i), MenuKeyNumbered(L"anim%dimg", i), false,
                              frames, 1);
  return desc;
}

// Titles count from 0 and the first missing or empty one ends the list: with title0, title1 and
// title3 in the file, title3 is not reached.
void ConfigFileMenu::ReadRatingTitles() {
  Framework* app = Framework::GetApp();
  for (int i = 0; i < kMaxRatingTitles; ++i) {
    const std::wstring title = static_cast<std::wstring>(Value(L"ratingTitles", MenuKeyNumbered(L"title%d", i), L""));
    if (title.empty()) break;
    const FrPoint range = ValueAsPoint(L"ratingTitles", MenuKeyNumbered(L"titlerange%d", i), FrPoint(-1, -1));
    // A missing range reads as (-1, -1). It drops this title alone and the loop goes on, unlike an
    // empty title, which stops it.
    if (range.x == -1 || range.y == -1) continue;  // no usable range
    if (app) app->AddPlayerTitle(title, range);
  }
}
