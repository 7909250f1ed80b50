// MenuLink: one of the two outside links of the main menu (the host's and
// the distributor's), read from a section of the distributor settings
// "cfg/distributor.cfg" ("hostlink" or "distlink"):
//
//   name=<key of the link's position in the menu description's section>
//   img=<picture file, four frames> or imgname=<image resource>
//   url=<address opened on a click; empty: the button is disabled>
//   shadow=<drop-shadow offset x,y>   noshadow=<non-zero: no shadow>
//   transparency=<non-zero: transparent drawing>
//   imgperpixelaccuracy=<non-zero: per-pixel hit testing, default 1>
//
// The menu builder stores the position it finds in the menu description
// here (x = -1: no link).  Main thread.
#pragma once

#include <string>

#include "framework/core/FrPoint.h"

class ConfigFile;
class Image;

class MenuLink {
 public:
  static constexpr int kFrames = 4;

  MenuLink() = default;
  ~MenuLink();
  MenuLink(const MenuLink&) = delete;
  MenuLink& operator=(const MenuLink&) = delete;

  // Reads the section of the settings; a null file or a missing section
  // leaves an unnamed link without picture or address.
  void Read(ConfigFile* settings, const std::wstring& section);

  std::wstring name;
  FrPoint pos{-1, -1};
  Image* image = nullptr;  // owned; null when none loads
  std::wstring url;
  FrPoint shadow{0, 0};
  bool noShadow = false;
  bool transparency = false;
  bool perPixelAccuracy = true;
};
