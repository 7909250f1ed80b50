// ConfigFileSplash: the splash settings "cfg/splash.cfg", read once when the
// application script starts and kept for its life: the fade time of the
// screen fades, whether the main menu is left out, the default font, the
// software cursor's three pointers and its drop shadow.  The still splash
// pages (section "splashpages") are read by the script page by page.
//
// Main thread.
#pragma once

#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"

class ConfigFileSplash : public ConfigFile {
 public:
  static constexpr int kDefaultLoopMs = 32;
  static constexpr int kMinFadeTime = 1;

  // One pointer of the cursor: a strip of `frames` frames.
  struct Cursor {
    std::wstring image;
    int frames = 0;
    FrPoint hotSpot;
    int loopDelay = kDefaultLoopMs;
    int loopSpeed = kDefaultLoopMs;
  };

  explicit ConfigFileSplash(const std::wstring& fileName);
  ~ConfigFileSplash() override = default;

  std::wstring backgroundImage;
  // Never below kMinFadeTime: a fade time of 0 would hold the splash for
  // good (a state change with no delay never falls due).
  int fadeTime = kMinFadeTime;
  bool noMenu = false;  // the hosted game sets it after the script's start
  std::wstring music;
  std::wstring defaultFont;
  bool cursorsUsePerPixelAlpha = false;
  FrPoint cursorShadow;
  Cursor arrow;
  Cursor hand;
  Cursor wait;

 private:
  int Int(const std::wstring& section, const std::wstring& key, double def);
  int RequiredInt(const std::wstring& section, const std::wstring& key);
  Cursor ReadCursor(const std::wstring& section);
};
