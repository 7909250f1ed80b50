// The animated application script's sprites: making them, their start
// settings, the global defaults and the sprite commands of the keyframes.
#include <algorithm>
#include <climits>
#include <cwchar>
#include <exception>

#include "framework/core/Channel.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/AnimatedAppScript.h"
#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"
#include "framework/scene/ScreenTransitionCrossFade.h"

namespace {

// A decimal integer with an optional sign, up to the first other
// character; 0 without digits; kept in int range.
int CommandInt(const std::wstring& text) {
  // Digits are gathered in a long long so that one digit past the int range still fits. " -12px"
  // gives -12. "3000000000" leaves the loop once v passes INT_MAX and is clamped to 2147483647;
  // with a minus sign it becomes -2147483648.
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long v = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    v = v * 10 + (text[i] - L'0');
    if (v > INT_MAX) break;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A decimal fraction; 0 when the text starts with none.
double CommandFactor(const std::wstring& text) {
  const wchar_t* begin = text.c_str();
  wchar_t* end = nullptr;
  // wcstod leaves end at begin when it can read no number, and it also accepts the word "nan". The
  // v != v test is true only for NaN, so that becomes 0 too. "0.5x" gives 0.5.
  const double v = std::wcstod(begin, &end);
  return end == begin || v != v ? 0.0 : v;
}

// A negative time becomes 0 here. Cast straight to unsigned, -1 would turn into 4294967295 ms, a
// fade or move lasting weeks.
unsigned CommandMs(int ms) { return static_cast<unsigned>(std::max(ms, 0)); }

}  // namespace

// ---- the sprites -----------------------------------------------------------------------

void AnimatedAppScript::SetupSprites() {
  // Image i belongs to description entry i, so the loop ends at the shorter of the two lists, and
  // at once without a description.
  for (size_t i = 0; _description && i < _images.size() && i < _description->animations.size(); ++i) {
    AnimData* data = _description->animations[i];
    auto* sprite = new CastMemberImage(GetCast(), _images[i], data->pos.x, data->pos.y, data->priority, false);
    GetDefaultStuff(static_cast<int>(i), sprite, data);
    sprite->DeleteOnRemovedFromCast(true);
    sprite->AllowInput(false);
    sprite->AllowDragging(false);
    sprite->AllowClicks(false);
    _sprites.push_back(sprite);
  }
  // Runs even when no sprite was made: it also installs the background, which the loop above
  // doesn't touch.
  ResetGlobalAnimationDefaults();
}

// Puts a sprite into the start state its entry describes. The ID is the entry's index plus
// kSpriteIdBase, so entry 2 gets ID 102. ID and name are set before the placeholder check, so a
// placeholder can still be found by them.
void AnimatedAppScript::GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data) {
  if (!sprite || !data) return;
  sprite->SetID(index + kSpriteIdBase);
  sprite->SetName(data->image);
  if (data->image == SpriteRunnerConfigFile::kNoAnimation) return;  // a placeholder keeps its start state
  sprite->Move(data->pos.x, data->pos.y, true);
  sprite->SetAlpha(data->alpha);
  if (data->transparency == 1) sprite->UseTransparency(true);
  // A count of 0 rests the sprite on frame 0. Negative counts are all passed on as -1, so -5 and
  // -1 behave alike; a positive count goes through unchanged.
  if (data->loops == 0) {
    sprite->StopLooping(0);
  } else {
    sprite->Loop(data->speed, data->loops < 0 ? -1 : data->loops, data->beginDelay, data->loopDelay);
  }
  if (data->visible) {
    sprite->Show();
  } else {
    sprite->Hide();
  }
  sprite->UseSmoothing(data->smooth);
  // With a time above 0 the sprite gets a timed Rotate. Otherwise the angle is applied at once,
  // and only if the entry or the sprite has one other than 0, so an unrotated sprite is left
  // alone.
  if (data->rotationMillis > 0) {
    sprite->Rotate(data->rotation, data->rotationMillis);
  } else if (data->rotation != 0.0f || sprite->GetRotation() != 0.0f) {
    sprite->RotateTo(data->rotation, 0, nullptr);
  }
  if (data->scale != 1.0f || sprite->GetScaleX() != 1.0f || sprite->GetScaleY() != 1.0f) {
    sprite->ScaleTo(data->scale, 0, nullptr, 0.0f);
  }
  if (data->mirror == L"h") {
    sprite->MirrorHorizontal(true);
  } else if (data->mirror == L"v") {
    sprite->MirrorVertical(true);
  } else {
    sprite->MirrorVertical(false);
    sprite->MirrorHorizontal(false);
  }
  // Uses the same text format as a keyframe's sequence command. It must follow the loop settings
  // above, because that command asks whether the sprite is looping and, if not, starts a loop of
  // its own.
  if (!data->sequence.empty()) ProcessSpriteCommand(sprite, Command::kFrameSequence, data->sequence);
}

// Brings what the sprites share back to its start: zoom, music, sound channels, subtitle and
// background. The subtitle is only blanked, not removed, so ShowSubtitle can reuse it.
void AnimatedAppScript::ResetGlobalAnimationDefaults() {
  Cast* cast = GetCast();
  if (cast) cast->ZoomBackground(1.0f, 0, 0);
  if (Music::IsPlaying()) Music::Stop();
  Channel::StopAll();
  if (_subtitle) _subtitle->SetText(L"");
  // Must come before _splashImage is overwritten below, or the old image would lose its only owner
  // while a cast might still draw it.
  FreeBackgroundImage();
  // The description's background, built ahead when it was (as the Image of
  // a file builds it: one frame, the default format, its own sheet).
  ImageResource* ahead = _sheetsAhead ? _sheetsAhead->Take(BackgroundFile(L""), 1, nullptr) : nullptr;
  _splashImage = ahead ? new Image(ahead, 0, 0, true, false) : new Image(BackgroundFile(L""), nullptr);
  if (cast) {
    Color fill = _description ? _description->bgColor : Color(0, 0, 0, 255);
    cast->SetBackgroundOffset(_description ? _description->bgOffset : 0, fill);
    cast->SetBackground(_splashImage);
  }
}

// An empty name stands for the description's own background, so a cross-fade or background command
// without an argument returns to it. Without a description the result is the prefix plus
// kNoAnimation.
std::wstring AnimatedAppScript::BackgroundFile(const std::wstring& name) const {
  if (!name.empty()) return _pathPrefix + name;
  return _pathPrefix + (_description ? _description->background : std::wstring(SpriteRunnerConfigFile::kNoAnimation));
}

// ---- the commands --------------------------------------------------------------------------

void AnimatedAppScript::ProcessSpriteCommand(CastMemberImage* sprite, int command, std::wstring argument) {
  std::vector<std::wstring> parts;
  // The parts serve the commands with several values. The whole argument is passed along as well,
  // since a subtitle may itself contain commas.
  StringUtils::SplitString(argument, L",", parts, false);
  const bool guarded = (command >= Command::kVisibility && command <= Command::kFrameSequence) ||
                       command == Command::kMusic || command == Command::kZoom || command == Command::kSound;
  // Mirror, smoothing, cross-fade, background, subtitle and unknown commands run outside the try,
  // so an exception from one of them reaches the caller.
  if (!guarded) {
    SpriteCommand(sprite, command, argument, parts);
    return;
  }
  try {
    SpriteCommand(sprite, command, argument, parts);
  } catch (const std::exception& e) {
    // This command ends here; the frame goes on with the next change.
    DebugVar2(0, L"Sprite command %d (%ls) failed: %s", command, argument.c_str(), e.what());
  }
}

// Carries out one command. Parts are positional, and a command with fewer parts than it needs does
// nothing. Only commands 0 to 10 act on a sprite; those from 93 up work on music, sound,
// background or subtitle and accept a null one.
void AnimatedAppScript::SpriteCommand(CastMemberImage* sprite, int command, const std::wstring& argument,
                                      const std::vector<std::wstring>& parts) {
  const size_t n = parts.size();
  auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::wstring(); };
  if (command <= Command::kSmoothing && command >= Command::kVisibility && !sprite) return;
  switch (command) {
    case Command::kVisibility: {
      const std::wstring word = part(0);
      const int time = n > 1 ? CommandInt(parts[1]) : kDefaultFadeMs;
      const bool hasAlpha = n > 2;
      int alpha = hasAlpha ? CommandInt(parts[2]) : 0;
      if (word == L"show") {
        sprite->Show();
      } else if (word == L"hide") {
        sprite->Hide();
      } else if (word == L"fadein") {
        // "fadein" alone starts from invisible and rises to 255 in 1000 ms. "fadein,500,128"
        // leaves the sprite's present alpha as the start and goes to 128 in 500 ms.
        if (!hasAlpha) {
          sprite->SetAlpha(0);
          sprite->Show();
          alpha = 255;
        }
        sprite->FadeIn(alpha, CommandMs(time), nullptr);
      } else if (word == L"fadeout") {
        // The target is 0 in both forms. Without a third part the sprite is first made fully
        // opaque and shown; with one, the fade starts from the alpha it has now.
        if (!hasAlpha) {
          sprite->SetAlpha(255);
          sprite->Show();
        }
        sprite->FadeOut(0, CommandMs(time), nullptr);
      }
      break;
    }
    case Command::kAlpha: sprite->SetAlpha(CommandInt(argument)); break;
    case Command::kPriority: sprite->SetPriority(CommandInt(argument), false); break;
    case Command::kMove:
      // "100,50,400" moves the sprite to (100, 50) in 400 ms.
      if (n >= 3) sprite->MoveTo(CommandInt(parts[0]), CommandInt(parts[1]), CommandMs(CommandInt(parts[2])), false, 1.0f);
      break;
    case Command::kScale:
      // The factor is read as a fraction; CommandInt would cut "1.5" down to 1.
      if (n >= 2) sprite->ScaleTo(static_cast<float>(CommandFactor(parts[0])), CommandInt(parts[1]), nullptr, 0.0f);
      break;
    case Command::kTurn:
      if (n >= 2) {
        const int angle = CommandInt(parts[0]);
        const int time = CommandInt(parts[1]);
        // "0,0" is the stop signal for a turning sprite; other pairs go to Rotate. The kRotate
        // command below differs in calling RotateTo, with a target angle.
        if (angle == 0 && time == 0) {
          sprite->StopRotating(false);
        } else {
          sprite->Rotate(static_cast<float>(angle), time);
        }
      }
      break;
    case Command::kRotate:
      if (n >= 2) sprite->RotateTo(static_cast<float>(CommandInt(parts[0])), CommandInt(parts[1]), nullptr);
      break;
    case Command::kLoop:
      if (n >= 2) sprite->Loop(CommandInt(parts[0]), CommandInt(parts[1]), 0, 0);
      break;
    case Command::kFrameSequence:
      // The comma decides, not the number of parts: a text with one is a list of frames, a text
      // without one is a single frame to rest on, or -1.
      if (argument.find(L',') != std::wstring::npos) {
        const int last = sprite->GetNumFrames() - 1;
        std::vector<int> frames;
        frames.reserve(std::min<size_t>(n, CastMemberImage::kMaxFrameSequence));
        for (size_t i = 0; i < n && i < static_cast<size_t>(CastMemberImage::kMaxFrameSequence); ++i) {
          // Frame numbers past the end are pulled back to the last frame: with 8 frames, "0,3,12"
          // becomes 0, 3, 7. Entries beyond kMaxFrameSequence are dropped.
          frames.push_back(std::min(CommandInt(parts[i]), last));
        }
        // A resting sprite would not step through its new sequence, so an endless loop is started
        // first. One already looping keeps its own speed and count.
        if (!sprite->GetLooping()) sprite->Loop(kSequenceLoopSpeed, -1, 0, 0);
        sprite->NewFrameSequence(frames.data(), static_cast<int>(frames.size()), true);
      } else {
        const int frame = CommandInt(argument);
        if (frame == -1) {
          sprite->NewFrameSequence(nullptr, 0, true);
        } else {
          sprite->StopLooping(frame);
        }
      }
      break;
    case Command::kMirror:
      // The two directions add up: "v" followed later by "h" requests both, until "off" clears
      // them.
      if (argument == L"v") {
        sprite->MirrorVertical(true);
      } else if (argument == L"h") {
        sprite->MirrorHorizontal(true);
      } else if (argument == L"off") {
        sprite->MirrorHorizontal(false);
        sprite->MirrorVertical(false);
      }
      break;
    case Command::kSmoothing: sprite->UseSmoothing(argument != L"off"); break;
    case Command::kCrossFade: CrossFadeTo(argument); break;
    case Command::kMusic: PlayMusic(parts); break;
    case Command::kBackground: {
      // The old image is let go before its pointer is replaced; FreeBackgroundImage works on
      // _splashImage, so the order can't be swapped.
      FreeBackgroundImage();
      _splashImage = new Image(BackgroundFile(argument), nullptr);
      if (Cast* cast = GetCast()) cast->SetBackground(_splashImage);
      break;
    }
    case Command::kSubtitle: ShowSubtitle(argument); break;
    case Command::kZoom:
      if (n >= 3) {
        if (Cast* cast = GetCast()) {
          cast->ZoomBackground(static_cast<float>(CommandFactor(parts[0])), CommandInt(parts[1]), CommandInt(parts[2]));
        }
      }
      break;
    case Command::kSound: PlaySound(parts); break;
    default: break;
  }
}

// Fades from the present background to a new one. The new image becomes _splashImage at once,
// before the fade has ended, so later background commands deal with the new picture. The old one
// is handed to the transition if the manager's cast shows it, and otherwise freed here.
void AnimatedAppScript::CrossFadeTo(const std::wstring& name) {
  // One cross-fade at a time: the manager runs only one transition, and a
  // replaced one would never hand over its picture.
  EndCrossFades();
  auto* image = new Image(BackgroundFile(name), nullptr);
  Image* previous = _splashImage;
  _splashImage = image;
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  Cast* cast = manager ? manager->GetCast() : nullptr;
  auto* fade = new ScreenTransitionCrossFade(manager, image, kCrossFadeMs, nullptr);
  if (previous && cast && cast->GetBackground() == previous) {
    fade->DeletePrevBackgroundImage();  // the transition frees it when the new one is in
  } else if (previous) {
    // The casts must drop the picture before the delete, or they would keep a pointer to freed
    // memory.
    ReleaseBackground(previous);
    delete previous;
  }
  if (!manager) {
    delete fade;
    if (Cast* own = GetCast()) own->SetBackground(image);
    return;
  }
  // The script owns the fade, so it is recorded before it starts; EndCrossFades and
  // CollectCrossFades can then find it.
  _crossFades.push_back(fade);
  fade->Start();
}

void AnimatedAppScript::PlayMusic(const std::vector<std::wstring>& parts) {
  if (parts.empty()) return;
  const std::wstring& name = parts[0];
  const int fade = parts.size() > 1 ? CommandInt(parts[1]) : 0;
  const int loops = parts.size() > 2 ? CommandInt(parts[2]) : -1;
  const double position = parts.size() > 3 ? CommandFactor(parts[3]) : 0.0;
  // Returns before the delete below: the music object must stay alive while it fades out.
  if (name == L"fadeout") {
    Music::FadeOut(fade);
    return;
  }
  delete _music;
  // Cleared before the new object is made. If that throws, ProcessSpriteCommand catches it and the
  // script runs on, so _music must not still point at the deleted one.
  _music = nullptr;
  const std::wstring file = _pathPrefix + name;
  _music = new Music(file.c_str());
  if (fade > 0) {
    Music::FadeIn(_music, fade, loops, position);
  } else {
    Music::Play(_music, loops);
  }
}

// Loads a sound on its first use and plays it from the cache afterwards. The key is the name
// without the path prefix.
void AnimatedAppScript::PlaySound(const std::vector<std::wstring>& parts) {
  if (parts.empty()) return;
  const std::wstring& name = parts[0];
  const int loops = parts.size() > 1 ? CommandInt(parts[1]) : 0;
  // This reference points into the map, and looking up a new name inserts a null entry. After a
  // failed load the entry is erased, so the next command tries again; the reference must not be
  // used after that.
  Sound*& cached = _soundCache[name];
  if (!cached) cached = Sound::LoadSound(_pathPrefix + name, false);
  if (!cached) {
    _soundCache.erase(name);
    return;
  }
  cached->Play(loops, nullptr);
}

// Creates the subtitle on first use and afterwards only changes its text, so font, colours and
// position come from the description in force at that first call. Without a description or
// subtitle font nothing is shown.
void AnimatedAppScript::ShowSubtitle(const std::wstring& text) {
  if (_subtitle) {
    _subtitle->SetText(text);
    return;
  }
  if (!_description || !_description->subtitleFont) return;
  const SpriteRunnerConfigFile& d = *_description;
  _subtitle = new CastMemberText(GetCast(), text, d.subtitleFont, d.subtitleColor, d.subtitleColor,
                                 d.subtitleShadowColor, d.subtitleWidth, d.subtitlePos.x, d.subtitlePos.y, 0);
  // The cast owns the subtitle and deletes it on removal; _subtitle only refers to it and must not
  // be deleted separately.
  _subtitle->DeleteOnRemovedFromCast(true);
  _subtitle->SetDropShadow(d.subtitleShadow.x, d.subtitleShadow.y, d.subtitleShadowColor, kSubtitleShadowStrength);
  _subtitle->Justify(d.subtitleJustify, true);
  _subtitle->SetName(L"Subtitle");
  _subtitle->Show();
}
