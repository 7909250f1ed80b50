/*
 * Copies the splash settings into public fields in a single pass during construction. Numbers pass
 * through Int or RequiredInt, which differ in the default they hand to Value and both end in
 * SplashToInt, so an oversized number saturates. ReadCursor runs once per pointer section and
 * fills one Cursor from it.
 */
#include "framework/dialogs/ConfigFileSplash.h"

#include <climits>
#include <cmath>

namespace {

constexpr wchar_t kSplashBackground[] = L"background";
constexpr wchar_t kSplashRequired[] = L"NoDefault";

// NaN must be caught first: it fails both range tests and would reach the cast, which is undefined
// for it. 1e12 gives INT_MAX and -3.7 gives -3.
int SplashToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

ConfigFileSplash::ConfigFileSplash(const std::wstring& fileName) : ConfigFile(fileName) {
  SetName(L"ConfigFileSplash");
  _kind = L"ConfigFileSplash";
  backgroundImage = static_cast<std::wstring>(Value(kSplashBackground, L"img", kSplashRequired));
  const int fade = RequiredInt(kSplashBackground, L"fadetime");
  // Tested after truncation, so 0.9 has already become 0 and is raised to 1, as a negative value
  // is.
  if (fade < kMinFadeTime) {
    DebugVar2(0, L"%ls: fade time %d is too short, %d ms used", fileName.c_str(), fade, kMinFadeTime);
    fadeTime = kMinFadeTime;
  } else {
    fadeTime = fade;
  }
  music = static_cast<std::wstring>(Value(kSplashBackground, L"music", L""));
  // Truncated before the test, so 0.5 still counts as off.
  noMenu = Int(kSplashBackground, L"nomenu", 0) != 0;
  defaultFont = static_cast<std::wstring>(Value(kSplashBackground, L"defaultfont", L"fonts/arial.ttf"));
  cursorsUsePerPixelAlpha = Int(kSplashBackground, L"cursorsuseperpixelalpha", 0) != 0;
  cursorShadow = ValueAsPoint(kSplashBackground, L"cursorshadow", FrPoint(4, 4));
  arrow = ReadCursor(L"arrowcursor");
  hand = ReadCursor(L"handcursor");
  wait = ReadCursor(L"waitcursor");
}

int ConfigFileSplash::Int(const std::wstring& section, const std::wstring& key, double def) {
  return SplashToInt(static_cast<double>(Value(section, key, def)));
}

int ConfigFileSplash::RequiredInt(const std::wstring& section, const std::wstring& key) {
  return SplashToInt(static_cast<double>(Value(section, key, kSplashRequired)));
}

ConfigFileSplash::Cursor ConfigFileSplash::ReadCursor(const std::wstring& section) {
  Cursor c;
  c.image = static_cast<std::wstring>(Value(section, L"img", kSplashRequired));
  c.frames = RequiredInt(section, L"frames");
  c.hotSpot = ValueAsPoint(section, L"hotspot", FrPoint(0, 0));
  c.loopDelay = Int(section, L"loopdelay", kDefaultLoopMs);
  c.loopSpeed = Int(section, L"loopspeed", kDefaultLoopMs);
  return c;
}
