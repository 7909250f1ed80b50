// The entry door: hover and press frames, the opening and the way in.
#include "match3/meta/CEntrywayDoor.h"

#include "framework/core/Channel.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Sound.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/core/CueListener.h"
#include "match3/meta/MuseumHost.h"

CEntrywayDoor::CEntrywayDoor(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority,
                             bool flag)
    : CastMemberImage(cast, image, x, y, priority, flag), _script(script) {
  _description = std::make_unique<ConfigFile>(kAnimationFile);
  SetName(L"CEntrywayDoor");
  AllowDragging(false);
  AllowClicks(true);
  AllowInput(false);
  UseTransparency(true);
  DeleteOnRemovedFromCast(true);
  SetID(kButtonId);
  SetButtonListener(script ? script->GetButtonListener() : nullptr);
}

// The description goes with the door; nothing reads it after this.
CEntrywayDoor::~CEntrywayDoor() = default;

int CEntrywayDoor::LastFrame() {
  if (!_description) return -1;
  return static_cast<int>(static_cast<double>(_description->Value(L"Defines", L"LASTFRAME", -1.0)));
}

// The flag also silences Swing, so a door switched off neither moves nor sounds under the mouse.
void CEntrywayDoor::SetClickable(bool on) {
  _enabled = on;
  SetButtonListener(on && _script ? _script->GetButtonListener() : nullptr);
}

// Nothing happens while a celebration is due, even if the door is enabled.
void CEntrywayDoor::Swing(int frame, const wchar_t* sound) {
  if (!_enabled || (_script && _script->IsCelebrationDue())) return;
  SetFrame(frame, 0);
  Sound::Play(sound, nullptr, 0, 0);
}

void CEntrywayDoor::OnMouseOver(int, int, bool over) {
  if (over) {
    Swing(kAjarFrame, L"AU_DOOR_CLICK");
  } else {
    Swing(0, L"AU_DOOR_CLICK1");
  }
}

void CEntrywayDoor::OnMouseDown(int, int, int) { Swing(kPressedFrame, L"AU_DOOR_CLICK2"); }
void CEntrywayDoor::OnMouseEnter(int, int) { Swing(kPressedFrame, L"AU_DOOR_CLICK2"); }
void CEntrywayDoor::OnMouseExit(int, int) { Swing(kAjarFrame, L"AU_DOOR_CLICK1"); }

void CEntrywayDoor::Open(bool enter, bool throughMenu) {
  _throughMenu = throughMenu;
  // The fade is requested before the door's sound starts, so that the sound is not yet playing
  // when the others are told to fade.
  Channel::FadeAll(kSoundFadeMs);
  Sound::Play(L"AU_DOOR_OPEN", nullptr, 0, 0);
  _enterWhenOpen = enter;
  // A door already on its last frame needs no animation, so the museum is entered at once.
  if (enter && GetFrame() == LastFrame()) {
    EnterMuseum();
    return;
  }
  ContinueAnimation(_description.get(), this, kOpenState, 1);
}

void CEntrywayDoor::Cue(CastMember* member, int cue, int value) {
  // The door's own script goes on as a sprite's does; its end stops here.
  if (cue != Cues::kAnimScript) CastMemberImage::Cue(member, cue, value);
  // The end of a cycle counts only when entry was asked for and the door really stands on its last
  // frame; after Open with enter false the door just opens.
  if (!_enterWhenOpen || cue != Cues::kCycleEnded || GetFrame() != LastFrame()) return;
  if (_throughMenu) {
    if (_script) _script->ConfirmMenuChoice(kMenuChoiceEntryway, true);
  } else {
    EnterMuseum();
  }
}

// Called too early, this only records the wish, and Cue calls it again when the opening ends,
// unless the opening goes through the menu.
void CEntrywayDoor::EnterMuseum() {
  if (GetFrame() != LastFrame()) {
    _enterWhenOpen = true;
    return;
  }
  if (!_script) return;
  if (CastMemberButton* link = _script->GetMenuLinkButton()) link->FadeHide(kEnterFadeMs, nullptr);
  // Cleared so that a later cycle end does not start the departure a second time. The room and
  // screen kind are set before the fade is requested, so they are in place when the state that
  // follows it runs.
  _enterWhenOpen = false;
  _script->SetPendingRoom(kEntrywayScreen);
  _script->SetScreenKind(kEntrywayScreen);
  _script->FadeOutThen(kEnterFadeMs, kBuildMuseumState);
}
