// The animated application script: construction, the splash states, the
// skip keys, the description with its keyframe table, and the cleanup.
#include "framework/dialogs/AnimatedAppScript.h"

#include <climits>
#include <functional>

#include "framework/core/Channel.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/ConfigFileSplash.h"
#include "framework/dialogs/SpriteRunnerConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/ScreenTransitionCrossFade.h"

namespace {

void AnimatedSdlDelay(unsigned ms) { SDL_Delay(ms); }

// The decimal digits from `at` up to the first other character; 0 without
// digits, INT_MAX at most.
int AnimatedDigits(const std::wstring& text, size_t at) {
  // The wider type holds the one step past INT_MAX before the test, so a long run of digits cannot
  // overflow.
  long long v = 0;
  for (size_t i = at; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    v = v * 10 + (text[i] - L'0');
    if (v > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(v);
}

// Builds the section name that BeginDescribed takes apart: frame 12 and sprite 3 give
// frame00012-00003.
std::wstring AnimatedSectionName(int frame, int sprite) {
  wchar_t name[64];
  swprintf(name, sizeof name / sizeof name[0], L"frame%05d-%05d", frame, sprite);
  return name;
}

constexpr size_t kAnimatedFrameDigitsAt = 5;  // after "frame"

}  // namespace

// Set by CreateSplashObjects; the next animation end clears it and moves on to the next splash
// page, which a show begun otherwise does not do.
bool AnimatedAppScript::_splashPending = false;
AnimatedAppScript::Delay AnimatedAppScript::_delay = &AnimatedSdlDelay;

void AnimatedAppScript::SetDelay(Delay delay) { _delay = delay ? delay : &AnimatedSdlDelay; }

void AnimatedAppScript::Wait(unsigned ms) { _delay(ms); }

AnimatedAppScript::AnimatedAppScript(Framework* framework, GameTime* time) : AppScript(framework, time) {
  SetName(L"AnimatedAppScript");
  _splashImage = nullptr;
  if (UsesDebugVar()) DebugVar2(1, L"AnimatedAppScript Constructor called");
}

AnimatedAppScript::~AnimatedAppScript() {
  // Hosted, this runs on the host's thread while it shuts down: no waiting.
  const bool hosted = _framework && _framework->IsEmbeddedInKXN2Host();
  CleanUpAnimation(hosted ? 0 : 1);
  delete _music;
  _music = nullptr;
}

// ---- states and keys ---------------------------------------------------------------

int AnimatedAppScript::TotalFrames() const {
  if (!_description || _description->frameMillis <= 0) return 0;
  // The division comes first and drops its remainder: 30 ms a frame gives 33 frames a second, so
  // 10 seconds are 330 frames; above 1000 ms a frame the total is 0.
  const long long total = static_cast<long long>(1000 / _description->frameMillis) * _description->seconds;
  if (total > INT_MAX) return INT_MAX;
  if (total < INT_MIN) return INT_MIN;
  return static_cast<int>(total);
}

void AnimatedAppScript::DoState(int state) {
  AppScript::DoState(state);
  switch (state) {
    case State::kStart:
      // State 1 builds the splash: its pictures are built meanwhile.
      StartSplashSheetsAhead();
      break;
    case State::kMenuLoading:
      if (_hasAnimation) {
        ChangeState(State::kAnimationFrame, kFirstFrameDelayMs);
      } else {
        ChangeState(State::kAnimationEnd, kNoAnimationDelayMs);
      }
      break;
    case State::kAnimationFrame: {
      // The count is raised before use, so the first frame shown is 1 and the last is total - 1;
      // keyframes of frame 0 are not reached from here. Without a description the total is 0, and
      // the branch that reads it is not taken.
      ++_currentFrame;
      const int total = TotalFrames();
      if (_currentFrame < total) {
        ChangeState(State::kAnimationFrame, _description->frameMillis);
        ShowStuffAtFrame();
      } else {
        _currentFrame = total;
        ChangeState(State::kAnimationEnd, kLastFrameDelayMs);
      }
      break;
    }
    case State::kAnimationEnd:
      // The shell's fades that follow are refused while a transition runs:
      // a cross-fade of the last frames (or of a skipped show) ends now.
      EndCrossFades();
      if (_splashPending) {
        _splashPending = false;
        ChangeState(State::kNextSplashPage, 1);
      }
      break;
    case State::kAnimationSkip:
      ChangeState(State::kAnimationEnd, 1);
      break;
    default:
      break;
  }
}

bool AnimatedAppScript::KeyUp(SDLKey key, SDLMod mod, unsigned short character, bool alphanumeric) {
  if (_subScript) _subScript->KeyUp(key, mod, character, alphanumeric);
  const bool skipKey = key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_ESCAPE;
  if (skipKey && GetState() == State::kAnimationFrame) {
    ChangeState(State::kAnimationSkip, kSkipDelayMs);
    return true;
  }
  return false;
}

void AnimatedAppScript::CreateSplashObjects() {
  _splashPending = true;
  BeginAnimation(kDescriptionFile, false);
  SetupSprites();
  ChangeState(State::kMenuLoading, SplashFadeTime());
}

// Starts the loading before state 0 comes. The sheets flag is set only when a worker really began,
// so otherwise state 0 tries again.
void AnimatedAppScript::PrepareStartAhead() {
  if (!_splashConfig) _splashConfig = new ConfigFileSplash(kSplashSettingsFile);
  if (_framework) _framework->MakeCursorImagesAhead(_splashConfig);
  StartSplashSheetsAhead();
  _sheetsStartedAhead = _sheetsAhead != nullptr;
}

void AnimatedAppScript::StartSplashSheetsAhead() {
  // The one state 0 after PrepareStartAhead finds the worker started.
  if (_sheetsStartedAhead) {
    _sheetsStartedAhead = false;
    return;
  }
  if (!_framework || !_framework->AllowLoadingThread()) return;
  // The description as state 1 reads it: its background and its sheets.
  SpriteRunnerConfigFile description(kDescriptionFile);
  if (!description.HasAnimation()) return;
  std::vector<SplashSheetsAhead::Sheet> sheets;
  // SplashSheet later asks for a sheet by file, frame count and format, so these entries must be
  // put together from the same values, prefix and format rule that BeginDescribed uses.
  sheets.push_back({_pathPrefix + description.background, 1, nullptr});
  for (const AnimData* data : description.animations) {
    SDL_PixelFormat* format = data->transparency == 2 ? Canvas::kPerPixelAlphaFormat : nullptr;
    sheets.push_back({_pathPrefix + data->image, data->frames, format});
  }
  _sheetsAhead = std::make_unique<SplashSheetsAhead>();
  if (!_sheetsAhead->Begin(std::move(sheets))) _sheetsAhead.reset();
}

// Gives the sheet built ahead when there is one, else builds it now; a null from Take is the
// normal fallback, not an error.
ImageResource* AnimatedAppScript::SplashSheet(const std::wstring& file, int frames, SDL_PixelFormat* format) {
  if (_sheetsAhead)
    if (ImageResource* built = _sheetsAhead->Take(file, frames, format)) return built;
  return new ImageResource(file, frames, 1, format, true, false);
}

void AnimatedAppScript::DeleteSplashObjects() {
  _sheetsAhead.reset();
  CleanUpAnimation(1);
  delete _music;
  _music = nullptr;
}

// ---- the description and its keyframes --------------------------------------------

void AnimatedAppScript::BeginAnimation(std::wstring fileName, bool pause) {
  // The file is read through a callback so that BeginDescribed can clear the previous description
  // before the new one is made.
  BeginDescribed([&] { return new SpriteRunnerConfigFile(fileName); }, pause);
}

void AnimatedAppScript::BeginAnimationFromBytes(const std::wstring& name, const std::string& bytes, bool pause) {
  BeginDescribed([&] { return new SpriteRunnerConfigFile(name, bytes); }, pause);
}

void AnimatedAppScript::BeginDescribed(const std::function<SpriteRunnerConfigFile*()>& read, bool pause) {
  // A second description replaces the first with all it made.
  if (_description) CleanUpAnimation(0);
  _currentFrame = 0;
  _description = read();
  if (!_description->HasAnimation()) {
    _hasAnimation = false;
    return;
  }
  _hasAnimation = true;
  for (const std::wstring& name : _description->GetSectionsThatStartWith(L"frame")) {
    // From frame00012-00003 come frame 12 and sprite 3; without a dash the sprite is 0.
    const int frame = AnimatedDigits(name, kAnimatedFrameDigitsAt);
    const size_t dash = name.find(L'-');
    const int sprite = dash == std::wstring::npos ? 0 : AnimatedDigits(name, dash + 1);
    for (const std::wstring& key : _description->GetKeysInSection(name)) {
      // Within a section the key is the command's argument and the value is its number.
      const double value = static_cast<double>(_description->Value(name, key, L"NoDefault"));
      // Casting NaN or a number outside int's range is undefined, so those become command 0; value
      // != value is true only for NaN.
      const int command = value >= static_cast<double>(INT_MAX) || value <= static_cast<double>(INT_MIN) || value != value
                              ? 0
                              : static_cast<int>(value);
      AddKeyframeChange(frame, command, key, sprite);
      if (pause) Wait(kPauseMs);
    }
  }
  // One image is added per animation entry, in the entries' order; the sheet arguments match those
  // StartSplashSheetsAhead listed.
  for (AnimData* data : _description->animations) {
    SDL_PixelFormat* format = data->transparency == 2 ? Canvas::kPerPixelAlphaFormat : nullptr;
    ImageResource* sheet = SplashSheet(_pathPrefix + data->image, data->frames, format);
    if (sheet->UsesDebugVar()) sheet->DebugVar2(1, L"AllowImageDelete(%d)", 1);
    sheet->AllowImageDelete(true);  // the image takes it along
    _images.push_back(new Image(sheet, 0, 0, false, false));
    if (pause) Wait(kPauseMs);
  }
}

// Keeps at most one change for each sprite and command in a frame. The same argument again changes
// nothing; a different one replaces the old and goes to the end: with a and then b for sprite 3,
// command 5, only b is left, run after the changes already listed.
void AnimatedAppScript::AddKeyframeChange(int frame, int command, std::wstring argument, int sprite) {
  std::vector<KeyframeChange*>& changes = _keyframes[frame];
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    KeyframeChange* change = *it;
    if (change->sprite != sprite || change->command != command) continue;
    if (change->argument == argument) return;
    if (UsesDebugVar()) DebugVar2(1, L"DELETING DUPLICATE FRAME!! %d", command);
    // Only the loaded description forgets the line; the file stays.
    if (_description) _description->DeleteKey(AnimatedSectionName(frame, sprite), change->argument);
    delete change;
    changes.erase(it);
    break;
  }
  changes.push_back(new KeyframeChange{sprite, command, std::move(argument)});
}

void AnimatedAppScript::DeleteKeyFrame(int frame) {
  auto it = _keyframes.find(frame);
  if (it == _keyframes.end()) return;
  for (KeyframeChange* change : it->second) delete change;
  _keyframes.erase(it);
}

void AnimatedAppScript::ShowStuffAtFrame() {
  CollectCrossFades();
  // The index operator would add an empty entry for every frame without changes, so the lookup
  // uses find.
  auto it = _keyframes.find(_currentFrame);
  if (it == _keyframes.end()) return;
  const std::vector<KeyframeChange*>& changes = it->second;
  for (size_t i = 0; i < changes.size(); ++i) {
    const KeyframeChange* change = changes[i];
    // Sprite numbers come from the description's section names and may have no sprite; such a
    // change is skipped.
    if (change->sprite < 0 || static_cast<size_t>(change->sprite) >= _sprites.size()) continue;
    ProcessSpriteCommand(_sprites[static_cast<size_t>(change->sprite)], change->command, change->argument);
  }
}

// ---- the cleanup ----------------------------------------------------------------------

void AnimatedAppScript::CollectCrossFades() {
  // Frees each fade except the one the manager is still running, which it goes on using; without a
  // manager all of them go.
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  ScreenTransition* running = manager ? manager->GetTransition() : nullptr;
  for (auto it = _crossFades.begin(); it != _crossFades.end();) {
    if (static_cast<ScreenTransition*>(*it) == running) {
      ++it;
      continue;
    }
    delete *it;
    it = _crossFades.erase(it);
  }
}

void AnimatedAppScript::EndCrossFades() {
  AnimationManager* manager = _framework ? _framework->GetMainAnimationManager() : nullptr;
  if (manager) {
    ScreenTransition* running = manager->GetTransition();
    // Only a transition from this script's own list is ended; one started elsewhere keeps running.
    for (ScreenTransitionCrossFade* fade : _crossFades) {
      if (static_cast<ScreenTransition*>(fade) == running) {
        manager->EndScreenTransitionNow();
        break;
      }
    }
  }
  CollectCrossFades();
}

void AnimatedAppScript::FreeBackgroundImage() {
  if (!_splashImage) return;
  // The image may still be held by a running cross-fade, as the background or by the cast, so each
  // lets go of it before the delete.
  EndCrossFades();
  ReleaseBackground(_splashImage);
  if (Cast* cast = GetCast()) {
    if (cast->GetBackground() == _splashImage) cast->SetBackground(static_cast<Image*>(nullptr));
  }
  delete _splashImage;
  _splashImage = nullptr;
}

// Ends the show and frees what it made. A nonzero fade fades sounds and music out and blocks the
// caller for one kCleanupWaitMs, or two when music plays; with 0 nothing waits here. The order
// below matters, since users go before what they use, and the pointers and lists are emptied so
// that a second call finds nothing to free.
void AnimatedAppScript::CleanUpAnimation(int fade) {
  if (fade != 0) {
    Channel::FadeAll(kFadeOutSoundsMs);
    if (Music::IsPlaying()) {
      Music::FadeOut(kFadeOutMusicMs);
      Wait(kCleanupWaitMs);
    }
    Wait(kCleanupWaitMs);
  }
  // Nothing may still draw what goes below.
  EndCrossFades();
  // The subtitle goes before the description, whose font it shows.
  if (_subtitle) {
    _subtitle->Hide();
    // The cast that holds it deletes it; another cast would delete it at once
    // while its own still held it.
    Cast* cast = _subtitle->GetCast() ? _subtitle->GetCast() : GetCast();
    if (cast) {
      cast->SafeDelete(_subtitle);
    } else {
      delete _subtitle;
    }
    _subtitle = nullptr;
  }
  // Everything the description made goes with it (and is freed also when
  // there was none, so nothing added by hand outlives the cleanup).
  for (CastMemberImage* sprite : _sprites) {
    // There are three cases: a sprite still in a cast is left to it, one already in a cast's
    // removed list is left alone because that cast deletes it, and any other is deleted here; a
    // plain delete for all would free some twice.
    if (sprite->GetCast()) {
      sprite->SetCast(nullptr);  // the cast deletes it once it is out
    } else if (!_menuCast.RemovedMembersContains(sprite) &&
               !(_gameCast && _gameCast->RemovedMembersContains(sprite))) {
      delete sprite;  // made without a cast: nobody else deletes it
    }
  }
  _sprites.clear();
  for (auto& entry : _soundCache) delete entry.second;
  _soundCache.clear();
  for (Image* image : _images) delete image;
  _images.clear();
  while (!_keyframes.empty()) DeleteKeyFrame(_keyframes.begin()->first);
  delete _description;
  // With no description TotalFrames gives 0, so a frame state still due ends the show instead of
  // reading freed data.
  _description = nullptr;
  delete _music;
  _music = nullptr;
  FreeBackgroundImage();
  _hasAnimation = false;
}
