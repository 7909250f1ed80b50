// The options box: construction, Init, item changes, Esc and the slider
// previews.  Depends on the game settings, the engine's volume and detail
// switches, the script's menu music and volume sound, and the controls.
#include "framework/dialogs/OptionsDialog.h"

#include "framework/core/Channel.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"

namespace {

int LayoutNumber(ConfigFile* layout, const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  if (!layout) return 0;
  const double v = static_cast<double>(layout->Value(section, key, def));
  // The negated range test also catches NaN, which fails both comparisons. Converting such a
  // value, or one outside the int range, would be undefined behaviour, so both give 0.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return static_cast<int>(v);  // truncated
}

std::wstring LayoutText(ConfigFile* layout, const wchar_t* section, const wchar_t* key) {
  return layout ? static_cast<std::wstring>(layout->Value(section, key, L"")) : std::wstring();
}

}  // namespace

// The factor is 1/128 and the result is truncated: 64 gives 50, and 127 gives 99.2, so 99.
int OptionsDialog::VolumeToPercent(int volume) { return static_cast<int>(volume * 0.0078125 * 100); }

// Integer division rounds down, so a round trip can lose a step: 127 becomes 99 percent, and 99 *
// 128 / 100 gives 126. A full 100 gives 128, one above the stored range.
int OptionsDialog::PercentToVolume(int percent) { return percent * 128 / 100; }

OptionsDialog::OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* game, ConfigFile* layout,
                             ConfigFileHighDetailDialog* highDetailLayout,
                             ConfigFileTellAFriendDialog* tellAFriendLayout, Cast* cast, int id,
                             DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener),
      _layout(layout),
      _game(game),
      _highDetailLayout(highDetailLayout),
      _framework(framework),
      _script(script),
      _tellAFriendLayout(tellAFriendLayout) {
  SetName(L"OptionsDialog");
  // Without a layout no control is loaded or added, so the steps below can use the layout
  // untested.
  if (!layout) return;

  _fullScreenBox.Load(layout, L"fullscreen");
  _okButton.Load(layout, L"okbutton");
  _useTellAFriend = LayoutNumber(layout, L"tellafriend", L"use", L"NoDefault");
  if (_useTellAFriend != 0) _tellAFriendButton.Load(layout, L"tellafriendbutton");
  _useHighDetail = LayoutNumber(layout, L"highdetail", L"use", L"NoDefault");
  if (_useHighDetail != 0) {
    _highDetailBox.Load(layout, L"highdetail");
    _moreInfoButton.Load(layout, L"moreinfo");
  }

  _okButton.AddTo(this, kOKId, kConfirmId);

  const int musicPercent = VolumeToPercent(game ? game->musicvol : 0);
  const int soundsPercent = VolumeToPercent(game ? game->soundsvol : 0);

  if (LoadSlider(_soundsSlider, L"soundsslider")) {
    _soundsSlider.AddTo(this, kSoundsSliderId, soundsPercent);
    // Read only when the sounds slider loaded; just the value 1 makes that slider drive the music
    // volume too.
    if (LayoutNumber(layout, L"soundsslider", L"soundcontrolsmusic", L"0") == 1) _soundsControlMusic = 1;
  }
  if (LoadSlider(_musicSlider, L"musicslider")) _musicSlider.AddTo(this, kMusicSliderId, musicPercent);

  for (auto [label, section] : {std::pair{&_optionsLabel, L"optionslabel"}, std::pair{&_musicLabel, L"musiclabel"},
                                std::pair{&_soundsLabel, L"soundslabel"}}) {
    if (!label->Load(layout, section)) continue;
    label->AddTo(this);
    label->SetCombine(true);
  }

  if (_useHighDetail != 0) {
    _highDetailBox.AddTo(this, kHighDetailId, game && game->highdetail, true);
    // The first load shows whether the section gives a picture; without one the box has no
    // more-info button.
    if (_moreInfoButton.GetImage()) {
      _moreInfoButton.Load(layout, L"moreinfo");
      _moreInfoButton.AddTo(this, kMoreInfoId, 0);
    }
  }
  if (_useTellAFriend != 0) _tellAFriendButton.AddTo(this, kTellAFriendId, 0);

  bool fullScreen = game && game->fullscreen;
  // By default the check box shows the mode the screen is really in, which can differ from the
  // stored setting. The stored value stands when this is switched off or there is no animation
  // manager.
  if (LayoutNumber(layout, L"fullscreen", L"reflectreality", L"1") == 1) {
    AnimationManager* manager = framework ? framework->GetMainAnimationManager() : nullptr;
    if (manager) fullScreen = manager->IsFullScreen();
  }
  const bool immediate = LayoutNumber(layout, L"fullscreen", L"immediateaction", L"1") == 1;
  _fullScreenBox.AddTo(this, kFullScreenId, fullScreen, immediate);

  // -1 means the player has not touched the setting. DialogItemSet stores the old value at the
  // first change and EscKeyPressed puts it back.
  _savedFullScreen = -1;
  _savedHighDetail = -1;
}

OptionsDialog::~OptionsDialog() {
  // A preview still playing ends with the box.
  StopPreviewOf(_soundsSlider);
  StopPreviewOf(_musicSlider);
  AppScript::DeleteBox(_confirmation);
  _confirmation = nullptr;
  // The boxes this one opened stay in the script's slots: they no longer
  // report here.
  if (_script) {
    for (CastMemberDialog* box : {_script->GetHighDetailBox(), _script->GetTellAFriendBox()}) {
      // Only a box that still reports here is cut off; one that has been given another listener
      // keeps it.
      if (box && box->GetListener() == static_cast<DialogListener*>(this)) box->SetListener(nullptr);
    }
  }
}

bool OptionsDialog::LoadSlider(ControlSlider& slider, const wchar_t* section) {
  std::wstring left = LayoutText(_layout, section, L"leftimagename");
  // The image resource name comes first, the picture file second; with neither, the slider is left
  // out of the box.
  if (left.empty()) left = LayoutText(_layout, section, L"leftimage");
  if (left.empty()) return false;
  return slider.Load(_layout, section);
}

void OptionsDialog::Init(ConfigFile* file, const std::wstring& section) {
  CastMemberDialogResizable::Init(file, section);
  // Looked up after the base Init so that an item made from the description can be found; without
  // item 20 no version is shown.
  if (DialogItem* version = GetItemByID(kVersionItemId)) version->SetText(L"ver " + Debug::GetProductVersion());
}

// Applies each change at once but only in memory. _settingsChanged is what later makes the OK
// click write the file, so every case that changes a setting must set it.
void OptionsDialog::DialogItemSet(int, int item, int value, bool on) {
  // Values set while the box is not shown are not the player's changes: they must neither mark the
  // settings as changed nor fill the saved values.
  if (!IsShown()) return;
  switch (item) {
    case kFullScreenId:
      if (!GetAnimationManager()) return;
      // The item reports its new state, so the old one is the opposite. Only the first change is
      // kept: with full screen off at first, the clicks on, off, on leave 0 saved.
      if (_savedFullScreen == -1) _savedFullScreen = on ? 0 : 1;
      PlayNamedSound(L"AU_DIALOG_SELECT");
      _settingsChanged = true;
      if (_game) _game->SetFullScreen(on, false);
      break;
    case kHighDetailId:
      if (_savedHighDetail == -1) _savedHighDetail = on ? 0 : 1;
      if (_framework) _framework->SetHighDetail(on);
      PlayNamedSound(L"AU_DIALOG_SELECT");
      _settingsChanged = true;
      if (_game) _game->SetHighDetail(on, false);
      break;
    case kSoundsSliderId: {
      const int volume = PercentToVolume(value);
      _settingsChanged = true;
      if (_game) _game->SetSoundsVolume(volume, false);
      if (_framework) _framework->SetVolumeSounds(volume);
      // One slider for both: the music follows with the same volume, so 50 percent sets both to
      // 64.
      if (_soundsControlMusic != 0) {
        if (_game) _game->SetMusicVolume(volume, false);
        if (_framework) _framework->SetVolumeMusic(volume);
      }
      break;
    }
    case kMusicSliderId: {
      const int volume = PercentToVolume(value);
      if (_framework) _framework->SetVolumeMusic(volume);
      _settingsChanged = true;
      if (_game) _game->SetMusicVolume(volume, false);
      break;
    }
    default:
      break;
  }
}

bool OptionsDialog::EscKeyPressed() {
  // Dropped first, so that a later OK click finds nothing to write.
  _settingsChanged = false;
  if (_savedFullScreen != -1 && _game) _game->SetFullScreen(_savedFullScreen != 0, false);
  if (_savedHighDetail != -1) {
    if (_framework) _framework->SetHighDetail(_savedHighDetail != 0);
    if (_game) _game->SetHighDetail(_savedHighDetail != 0, false);
  }
  // Forgets the old values once restored; the next change after this saves a fresh one.
  _savedFullScreen = -1;
  _savedHighDetail = -1;
  return CastMemberDialogResizable::EscKeyPressed();
}

// Starts the sample heard while a slider is held. _pressedItem tells which slider it is, so it
// must be set before this call.
void OptionsDialog::SliderStart() {
  DialogItem* pressed = _pressedItem;
  if (!pressed) return;
  if (pressed == _musicSlider.GetItem()) {
    // Music already playing lets the player hear the volume by itself. _musicPreview stays false,
    // so SliderStop will not fade out music this box did not start.
    if (Music::IsPlaying()) return;
    _musicPreview = true;
    Music::FadeIn(_script ? _script->GetMenuMusic() : nullptr, kMusicPreviewFadeInMs, -1, 0);
  } else if (pressed == _soundsSlider.GetItem() && _soundsControlMusic == 0) {
    // The channel is kept so that SliderStop can stop exactly this one; when none is given, there
    // is no preview.
    _previewChannel = Channel::GetChannel(-1);
    if (_previewChannel) {
      _previewChannel->Play(_script ? _script->GetVolumeSound() : nullptr, kSoundPreviewRepeats, -1, nullptr, L"", -1,
                            1);
    }
  }
}

// Ends only what SliderStart began and then clears its mark, so a second call for the same slider
// does nothing.
void OptionsDialog::SliderStop() {
  DialogItem* pressed = _pressedItem;
  if (!pressed) return;
  if (pressed == _musicSlider.GetItem()) {
    if (!_musicPreview) return;
    _musicPreview = false;
    Music::FadeOut(kMusicPreviewFadeOutMs);
  } else if (pressed == _soundsSlider.GetItem()) {
    if (!_previewChannel) return;
    _previewChannel->Stop();
    _previewChannel = nullptr;
  }
}

void OptionsDialog::StopPreviewOf(ControlSlider& slider) {
  if (!slider.GetItem()) return;
  DialogItem* saved = _pressedItem;
  // SliderStop chooses the preview by _pressedItem, so the slider's item stands in for the call
  // and the real pressed item is put back afterwards. A press in progress on another item is not
  // lost.
  _pressedItem = slider.GetItem();
  // A virtual call: a derived box's SliderStop runs here too, except from this class's destructor,
  // where the derived part is already gone.
  SliderStop();
  _pressedItem = saved;
}
