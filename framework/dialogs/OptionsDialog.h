// OptionsDialog: the engine's stock options box: full screen (item 53) and
// high detail (item 52, with a more-info button 54), the sounds (50) and
// music (51) volume sliders that let the player hear what they set, a
// tell-a-friend button (55) and the version line (item 20 of the
// description).  The settings live in "game.cfg" (ConfigFileGame): the box
// changes them in memory as the player works and writes the file when OK
// (button 1) closes it with something changed, then asks for the screen
// mode.  Esc undoes full screen and high detail (not the volumes) and
// drops the pending write.
//
// It is the listener of the boxes it opens: the high-detail box (dialog
// 6) and the tell-a-friend box (7), both kept in the application script's
// slots, and the confirmation box (8) it shows 800 ms after a send (state
// 100), which it owns.  A send is refused (the box stays open) when the
// friend's or the sender's address fails the address test, or while the
// previous web request still runs; no log line names an address.
//
// A game derives its own options box from this one: the construction
// order and the two listener operations are its slots.
//
//   OptionsDialog.cpp       construction, Init, item changes, Esc, the
//                           slider previews
//   OptionsDialogBoxes.cpp  button clicks, the boxes it opens, the send and
//                           the confirmation
//
// Main thread only; the mail request runs on its own thread and is not
// touched again.
#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlCheckBox.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlSlider.h"

class AppScript;
class Channel;
class ConfigFileGame;
class ConfigFileHighDetailDialog;
class ConfigFileTellAFriendDialog;
class Framework;

class OptionsDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 4;
  static constexpr int kOKId = 1;
  static constexpr int kVersionItemId = 20;
  static constexpr int kSoundsSliderId = 50;
  static constexpr int kMusicSliderId = 51;
  static constexpr int kHighDetailId = 52;
  static constexpr int kFullScreenId = 53;
  static constexpr int kMoreInfoId = 54;
  static constexpr int kTellAFriendId = 55;
  static constexpr int kConfirmationDialogId = 8;
  static constexpr int kConfirmationState = 100;
  static constexpr int kConfirmationDelayMs = 800;
  // A send while another web request runs waits for it, looking again
  // every step.
  static constexpr int kSendWaitState = 101;
  static constexpr int kSendWaitStepMs = 100;
  static constexpr int kMusicPreviewFadeInMs = 500;
  static constexpr int kMusicPreviewFadeOutMs = 1000;
  static constexpr int kSoundPreviewRepeats = 99;

  OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* game, ConfigFile* layout,
                ConfigFileHighDetailDialog* highDetailLayout, ConfigFileTellAFriendDialog* tellAFriendLayout,
                Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
  ~OptionsDialog() override;

  // ---- the volume conversions ---------------------------------------------------
  // A stored volume (0 to 127) as a slider's percent, and a percent as the
  // volume the mixer gets (the settings clamp it to 127).
  static int VolumeToPercent(int volume);
  static int PercentToVolume(int percent);

  // ---- overrides, in the order of the base's slots ---------------------------------
  void DoState(int state) override;
  bool EscKeyPressed() override;
  void SliderStart() override;
  void SliderStop() override;
  void Init(ConfigFile* file, const std::wstring& section) override;
  void DialogButtonClicked(int dialog, int button, int value) override;
  using CastMemberDialogResizable::DialogItemSet;
  void DialogItemSet(int dialog, int item, int value, bool on) override;

  // ---- read by tests and derived boxes ----------------------------------------------
  bool SettingsChanged() const { return _settingsChanged; }
  bool MusicPreviewOn() const { return _musicPreview; }
  Channel* GetPreviewChannel() const { return _previewChannel; }
  bool SoundsSliderControlsMusic() const { return _soundsControlMusic != 0; }
  int GetSavedFullScreen() const { return _savedFullScreen; }
  int GetSavedHighDetail() const { return _savedHighDetail; }
  CastMemberDialogResizable* GetConfirmationBox() const { return _confirmation; }
  bool IsSendWaiting() const { return _sendWaiting; }
  // The script is going: the box no longer reaches it.
  void ForgetScript() { _script = nullptr; }

 protected:
  // A label whose combine flag the box switches on.
  class CombinedLabel : public ControlLabel {
   public:
    void SetCombine(bool on) { _combine = on; }
  };
  // The slider's percent from its left image name, or false when its
  // section names no left image or does not load.
  bool LoadSlider(ControlSlider& slider, const wchar_t* section);
  // Opens a box in front of this one at its background control's place.
  void ShowInFront(CastMemberDialogResizable* box);
  void OpenHighDetailBox();
  void OpenTellAFriendBox();
  void Send();
  // SliderStop as if the slider's item were the pressed one.
  void StopPreviewOf(ControlSlider& slider);

  // Fields in order.
  ConfigFile* _layout;  // not owned
  ConfigFileGame* _game;  // not owned
  ConfigFileHighDetailDialog* _highDetailLayout;  // not owned
  Framework* _framework;  // not owned
  ControlCheckBox _fullScreenBox;
  int _useHighDetail = 0;
  ControlCheckBox _highDetailBox;
  ControlButton _moreInfoButton;
  CombinedLabel _musicLabel;
  ControlSlider _musicSlider;
  bool _musicPreview = false;
  ControlButton _okButton;
  CombinedLabel _optionsLabel;
  AppScript* _script;  // not owned
  bool _settingsChanged = false;
  CombinedLabel _soundsLabel;
  ControlSlider _soundsSlider;
  Channel* _previewChannel = nullptr;  // not owned
  int _soundsControlMusic = 0;
  ControlButton _tellAFriendButton;
  ConfigFileTellAFriendDialog* _tellAFriendLayout;  // not owned
  int _useTellAFriend = 0;
  int _savedFullScreen = -1;
  int _savedHighDetail = -1;
  CastMemberDialogResizable* _confirmation = nullptr;  // owned
  bool _sendWaiting = false;  // a send waits for the running web request
};
