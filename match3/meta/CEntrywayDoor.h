// CEntrywayDoor: the museum's entry door on the outside museum.  It swings
// a little while the mouse rests on it or presses it; a click (button 101)
// opens it with a sound and the opening animation (state 10 of
// "cfg/animations/entrywaydoor.cfg"), whose cycle ends on the frame
// "LASTFRAME" of the file's "Defines"; the museum is then entered, or the
// menu choice that asked for the opening is carried out.  A missing file
// or define leaves the door unable to enter.
//
// Ownership: the door owns its animation description; its cast deletes the
// door when it is removed.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/scene/CastMemberImage.h"
#include "match3/meta/MetaNumbers.h"

class Cast;
class ConfigFile;
class MuseumHost;

class CEntrywayDoor : public CastMemberImage {
 public:
  static constexpr int kButtonId = 101;
  static constexpr int kOpenState = 10;
  static constexpr int kAjarFrame = 1, kPressedFrame = 2;
  static constexpr int kSoundFadeMs = 1500;
  static constexpr int kEnterFadeMs = 1000;
  static constexpr int kBuildMuseumState = MetaState::kBuildMuseumRoom;
  static constexpr int kEntrywayScreen = 3;
  static constexpr int kMenuChoiceEntryway = 2;
  static constexpr const wchar_t* kAnimationFile = L"cfg/animations/entrywaydoor.cfg";

  CEntrywayDoor(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority, bool flag);
  ~CEntrywayDoor() override;

  void OnMouseEnter(int x, int y) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMouseOver(int x, int y, bool over) override;
  bool GetEnabled() override { return _enabled; }
  using CastMemberImage::Cue;
  void Cue(CastMember* member, int cue, int value) override;

  // Takes clicks for the script (true) or none.
  virtual void SetClickable(bool on);
  // Starts the opening; `enter` enters the museum once open, `throughMenu`
  // hands the end to the script's menu choice instead.
  virtual void Open(bool enter, bool throughMenu);
  // Leaves for the museum's entryway once the door stands open.
  virtual void EnterMuseum();

  // The frame of the fully open door, or -1 (no frame) without one.
  int LastFrame();
  ConfigFile* GetDescription() const { return _description.get(); }
  bool EntersWhenOpen() const { return _enterWhenOpen; }

 private:
  // The mouse handlers' frame and sound, unless the door is off.
  void Swing(int frame, const wchar_t* sound);

  MuseumHost* _script;
  std::unique_ptr<ConfigFile> _description;
  bool _enterWhenOpen = false;
  bool _enabled = true;
  bool _throughMenu = false;
};
