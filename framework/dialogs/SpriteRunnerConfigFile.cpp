/*
 * Reads the description of an animated sprite scene from a configuration file or from bytes in
 * memory into plain fields. Both constructors end in ReadDescription, which takes the main
 * settings, then the optional subtitle, then the numbered animations. Numbers pass through a
 * clamping conversion where an int is wanted, and bad entries are replaced, capped or dropped
 * rather than stopping the load. The object owns the animation records and the subtitle font.
 */
#include "framework/dialogs/SpriteRunnerConfigFile.h"

#include <climits>
#include <cmath>

#include "framework/scene/Font.h"

namespace {

constexpr wchar_t kRunnerMain[] = L"main";
constexpr wchar_t kRunnerSubtitle[] = L"subtitle";
constexpr wchar_t kRunnerAnimations[] = L"animations";
constexpr wchar_t kRunnerRequired[] = L"NoDefault";

// Casting NaN or a double outside the int range is undefined, so these are settled first: NaN
// gives 0 and 3000000000 gives INT_MAX.
int RunnerToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// AnimKey(3, L"img") gives "anim3img"; all keys of one animation share its number.
std::wstring AnimKey(int index, const wchar_t* field) { return L"anim" + std::to_wstring(index) + field; }

}  // namespace

SpriteRunnerConfigFile::SpriteRunnerConfigFile(const std::wstring& fileName) : ConfigFile(fileName) {
  ReadDescription(fileName);
}

SpriteRunnerConfigFile::SpriteRunnerConfigFile(const std::wstring& name, const std::string& bytes)
    : ConfigFile(name, bytes, nullptr, false, false) {
  ReadDescription(name);
}

void SpriteRunnerConfigFile::ReadDescription(const std::wstring& fileName) {
  SetName(L"SpriteRunnerConfigFile");
  _kind = L"SpriteRunnerConfigFile";
  // The script forgets replaced keyframe lines in the loaded copy only; the
  // shipped file is never rewritten.
  AllowFlushes(false);
  background = Text(kRunnerMain, L"background", kRunnerRequired);
  seconds = Int(kRunnerMain, L"seconds", kDefaultSeconds);
  const int millis = Int(kRunnerMain, L"framemillis", kDefaultFrameMillis);
  // Zero and negative times end up here as well if the minimum is positive; the log line keeps the
  // value that was asked for.
  if (millis < kMinFrameMillis) {
    DebugVar2(0, L"%ls: frame time %d ms is too short, %d ms used", fileName.c_str(), millis, kMinFrameMillis);
    frameMillis = kMinFrameMillis;
  } else {
    frameMillis = millis;
  }
  bgOffset = Int(kRunnerMain, L"bgoffset", 0);
  bgColor = ValueAsColor(kRunnerMain, L"bgcolor", Color(0, 0, 0, 255));
  ReadSubtitle();
  ReadAnimations();
}

SpriteRunnerConfigFile::~SpriteRunnerConfigFile() {
  // The records are held by plain pointers, so one borrowed from the list must not be used after
  // this object has gone.
  for (AnimData* data : animations) delete data;
  animations.clear();
  delete subtitleFont;  // closes its TrueType handle
  subtitleFont = nullptr;
}

int SpriteRunnerConfigFile::Int(const std::wstring& section, const std::wstring& key, double def) {
  return RunnerToInt(static_cast<double>(Value(section, key, def)));
}

int SpriteRunnerConfigFile::RequiredInt(const std::wstring& section, const std::wstring& key) {
  return RunnerToInt(static_cast<double>(Value(section, key, kRunnerRequired)));
}

std::wstring SpriteRunnerConfigFile::Text(const std::wstring& section, const std::wstring& key, const wchar_t* def) {
  return static_cast<std::wstring>(Value(section, key, def));
}

void SpriteRunnerConfigFile::ReadSubtitle() {
  // Position, shadow and colours get their defaults before the size is looked at, so they hold
  // defined values even when the early return below is taken.
  subtitlePos = FrPoint(0, 0);
  subtitleShadow = FrPoint(0, 0);
  subtitleColor = Color(0, 0, 0, 255);
  subtitleShadowColor = Color(0, 0, 0, 255);
  subtitleFontSize = Int(kRunnerSubtitle, L"fontsize", 0);
  // A font size of 0, which is also the default, is what switches the subtitle off.
  if (subtitleFontSize == 0) return;  // no subtitle: its other keys are not read
  subtitlePos = ValueAsPoint(kRunnerSubtitle, L"pos", FrPoint(0, 0));
  subtitleShadow = ValueAsPoint(kRunnerSubtitle, L"shadow", FrPoint(0, 0));
  subtitleColor = ValueAsColor(kRunnerSubtitle, L"col", Color(0, 0, 0, 255));
  subtitleShadowColor = ValueAsColor(kRunnerSubtitle, L"shadowcol", Color(0, 0, 0, 255));
  subtitleJustify = RequiredInt(kRunnerSubtitle, L"justify");
  subtitleWidth = RequiredInt(kRunnerSubtitle, L"width");
  subtitleFontName = Text(kRunnerSubtitle, L"font", kRunnerRequired);
  subtitleFontStyle = RequiredInt(kRunnerSubtitle, L"fontstyle");
  // Made last, as it needs the name, size and style read above.
  subtitleFont = new Font(subtitleFontName, subtitleFontSize, subtitleFontStyle);
}

void SpriteRunnerConfigFile::ReadAnimations() {
  // Keeps the number asked for, even when fewer are read. If 5 are named and one has no image,
  // this stays 5 while `animations` holds 4, so loops over the records must go by the size of the
  // list.
  numAnimations = Int(kRunnerAnimations, L"num", 0);
  int count = numAnimations;
  if (count > kMaxAnimations) {
    DebugVar2(0, L"%ls: %d animations asked for, the first %d read", GetFileName().c_str(), count, kMaxAnimations);
    count = kMaxAnimations;
  }
  const std::wstring section = kRunnerAnimations;
  // A negative number simply reads nothing.
  for (int i = 0; i < count; ++i) {
    auto* data = new AnimData;
    data->image = Text(section, AnimKey(i, L"img"), kRunnerRequired);
    // If anim1 has an empty image, anim2 lands at index 1 of the list though its keys still say
    // anim2, so an index in the list is not always the number in the file.
    if (data->image.empty()) {
      delete data;  // dropped: later entries move up one sprite index
      continue;
    }
    data->frames = Int(section, AnimKey(i, L"frames"), 1);
    data->pos = ValueAsPoint(section, AnimKey(i, L"pos"), FrPoint(0, 0));
    data->shadow = ValueAsPoint(section, AnimKey(i, L"shadow"), FrPoint(0, 0));
    data->priority = Int(section, AnimKey(i, L"pri"), kDefaultPriority);
    data->loops = Int(section, AnimKey(i, L"loops"), 0);
    data->speed = Int(section, AnimKey(i, L"speed"), 0);
    data->beginDelay = Int(section, AnimKey(i, L"begindelay"), 0);
    data->loopDelay = Int(section, AnimKey(i, L"loopdelay"), 0);
    data->transparency = Int(section, AnimKey(i, L"transparency"), 1);
    data->alpha = Int(section, AnimKey(i, L"alpha"), 255);
    // Any number other than 0 counts as true, and a missing key means visible; `smooth` works the
    // same way.
    data->visible = static_cast<double>(Value(section, AnimKey(i, L"visible"), 1.0)) != 0.0;
    data->smooth = static_cast<double>(Value(section, AnimKey(i, L"smooth"), 1.0)) != 0.0;
    data->scale = static_cast<float>(static_cast<double>(Value(section, AnimKey(i, L"scale"), 1.0)));
    data->rotation = static_cast<float>(static_cast<double>(Value(section, AnimKey(i, L"rotation"), 0.0)));
    data->rotationMillis = Int(section, AnimKey(i, L"rotmillis"), 0);
    data->sequence = Text(section, AnimKey(i, L"sequence"), L"");
    data->mirror = Text(section, AnimKey(i, L"mirror"), L"");
    animations.push_back(data);
  }
}
