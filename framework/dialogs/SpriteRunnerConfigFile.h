// SpriteRunnerConfigFile: the splash animation's description
// "cfg/splashanim.cfg".  The constructor reads the fixed sections into plain
// members: section "main" (the background, the length and the frame time),
// section "subtitle" (only when "fontsize" is not 0, with the subtitle font
// made from it) and section "animations" (one AnimData per kept entry).  The
// keyframe sections ("frame%05d-%05d") stay in the key map; the animated
// application script walks them through the ConfigFile lookups.
//
// Main thread.  Nothing is written back.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"

class Font;

// One described sprite, owned by the description.
struct AnimData {
  std::wstring image;  // "0": a placeholder sprite
  int frames = 0;
  FrPoint pos;
  FrPoint shadow;
  int priority = 0;
  int loops = 0;  // 0 no loop, below 0 endless
  int speed = 0;
  int beginDelay = 0;
  int loopDelay = 0;
  int transparency = 0;  // 1 colour key, 2 the file's own pixel format
  int alpha = 0;
  bool visible = false;
  bool smooth = false;
  float scale = 0.0f;
  float rotation = 0.0f;
  int rotationMillis = 0;
  std::wstring sequence;
  std::wstring mirror;
};

class SpriteRunnerConfigFile : public ConfigFile {
 public:
  static constexpr int kDefaultSeconds = 60;
  static constexpr int kDefaultFrameMillis = 500;
  static constexpr int kDefaultPriority = 5;
  // A shorter frame time divides by zero and asks for state changes that
  // never fall due; such a value is raised to this.
  static constexpr int kMinFrameMillis = 1;
  // Entries looked at, whatever "num" says: more sprites than this is
  // damaged data, not a splash.
  static constexpr int kMaxAnimations = 1000;
  // The background name of a description without animation.
  static constexpr const wchar_t* kNoAnimation = L"0";

  explicit SpriteRunnerConfigFile(const std::wstring& fileName);
  // The description held in memory: `bytes` as the file `name` would hold
  // them.
  SpriteRunnerConfigFile(const std::wstring& name, const std::string& bytes);
  ~SpriteRunnerConfigFile() override;
  SpriteRunnerConfigFile(const SpriteRunnerConfigFile&) = delete;
  SpriteRunnerConfigFile& operator=(const SpriteRunnerConfigFile&) = delete;

  bool HasAnimation() const { return background != kNoAnimation; }

  // Members in order.
  std::wstring background;
  int bgOffset = 0;
  Color bgColor;
  int numAnimations = 0;
  int seconds = 0;
  int frameMillis = kDefaultFrameMillis;
  std::vector<AnimData*> animations;  // owned
  FrPoint subtitlePos;
  FrPoint subtitleShadow;
  Color subtitleColor;
  Color subtitleShadowColor;
  int subtitleJustify = 0;
  int subtitleWidth = 0;
  std::wstring subtitleFontName;
  int subtitleFontStyle = 0;
  int subtitleFontSize = 0;
  Font* subtitleFont = nullptr;  // owned; null without a subtitle

 private:
  int Int(const std::wstring& section, const std::wstring& key, double def);
  int RequiredInt(const std::wstring& section, const std::wstring& key);
  std::wstring Text(const std::wstring& section, const std::wstring& key, const wchar_t* def);
  // The constructors' reading of the fields; fileName names the file in
  // messages.
  void ReadDescription(const std::wstring& fileName);
  void ReadSubtitle();
  void ReadAnimations();
};
