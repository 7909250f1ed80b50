// JewelScript's museum props: the outside museum's entry door, the lobby's
// guest book and rope, their share of the museum's input, and the calls
// that the buttons, the menu and the sign-in make of them.
#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/CLobbyRope.h"

namespace {

constexpr const wchar_t* kLobbySection = L"museum_lobby";
// The part of the door's picture that takes the mouse.
constexpr int kDoorHotX = 55, kDoorHotY = 10, kDoorHotW = 87, kDoorHotH = 168;

struct PropPlace {
  int x = 0, y = 0, priority = 0;
};

// Without a layout the place is 0, 0 with priority 0, and a null priorityKey leaves the priority
// at 0. Fractions are cut off, not rounded: 12.9 becomes 12.
PropPlace LobbyPlace(ConfigFile* layout, const wchar_t* posKey, const wchar_t* priorityKey) {
  PropPlace place;
  if (!layout) return place;
  const FrPoint pos = layout->ValueAsPoint(kLobbySection, posKey, FrPoint(0, 0));
  place.x = static_cast<int>(pos.x);
  place.y = static_cast<int>(pos.y);
  if (priorityKey) place.priority = static_cast<int>(static_cast<double>(layout->Value(kLobbySection, priorityKey, 0.0)));
  return place;
}

// Hidden, out of its cast (which deletes it) or deleted, forgotten.
template <typename Prop>
void DropProp(Prop*& prop) {
  if (!prop) return;
  Prop* gone = prop;
  // The caller's pointer is cleared through the reference before the prop is hidden or deleted, so
  // nothing called from there can reach it again.
  prop = nullptr;
  gone->Hide();
  if (Cast* cast = gone->GetCast()) {
    cast->SafeDelete(gone);
  } else {
    delete gone;
  }
}

void SwitchProp(CastMember* prop, bool on) {
  prop->AllowMouseMoves(on);
  prop->AllowClicks(on);
  prop->AllowInput(on);
}

}  // namespace

// The door is made once and reused. Its hot area, clickability and first frame are set again on
// each call, so a door left open or switched off comes back closed and usable.
void JewelScript::ShowEntrywayDoor() {
  if (!_entrywayDoor) {
    const PropPlace at = LobbyPlace(GetMenuConfig(), L"enter_button_pos", nullptr);
    _entrywayDoor = new CEntrywayDoor(this, GetMenuCast(), L"img_entryway_door", at.x, at.y, kEntrywayDoorPriority,
                                      false);
  }
  // The rectangle is given as left, top, width and height: it covers x from 55 to 142 and y from
  // 10 to 178 of the picture.
  _entrywayDoor->SetHotRect(kDoorHotX, kDoorHotY, kDoorHotW, kDoorHotH);
  _entrywayDoor->SetClickable(true);
  _entrywayDoor->SetFrame(0, 0);
  _entrywayDoor->Show();
}

void JewelScript::ShowLobbyProps() {
  ConfigFile* layout = GetMenuConfig();
  if (!_guestbook) {
    const PropPlace at = LobbyPlace(layout, L"guestbook_pos", L"guestbook_priority");
    _guestbook = new CGuestbook(this, GetMenuCast(), L"img_guestbook", at.x, at.y, at.priority, false);
    _guestbook->SetMouseDownSound(L"AU_MAPROOM_DOOR_CLICKED");
    _guestbook->SetMouseUpSound(L"AU_MAPROOM_DOOR_CLICKED");
  }
  _guestbook->Show();
  if (!_lobbyRope) {
    const PropPlace at = LobbyPlace(layout, L"rope_pos", L"rope_priority");
    _lobbyRope = new CLobbyRope(this, GetMenuCast(), L"img_lobby_rope_strip", at.x, at.y, at.priority, false);
    // The rope is scenery to the mouse: its input is switched off once here, and
    // SetMuseumPropsInputEnabled leaves it out so that it is not switched on by accident.
    _lobbyRope->AllowInput(false);
    _lobbyRope->AllowMouseMoves(false);
  }
  _lobbyRope->Show();
}

// Props that do not exist are skipped, and the setting is not remembered: a door made later by
// ShowEntrywayDoor starts out clickable whatever was asked here.
void JewelScript::SetMuseumPropsInputEnabled(bool on) {
  if (_entrywayDoor) {
    _entrywayDoor->SetClickable(on);
    SwitchProp(_entrywayDoor, on);
  }
  if (_guestbook) {
    _guestbook->SetClickable(on);
    SwitchProp(_guestbook, on);
  }
}

void JewelScript::DeleteEntrywayDoor() { DropProp(_entrywayDoor); }

void JewelScript::DeleteLobbyProps() {
  DropProp(_guestbook);
  DropProp(_lobbyRope);
}

// Changes the clickable mark alone; the mouse, click and input switches that
// SetMuseumPropsInputEnabled sets along with it stay as they are.
void JewelScript::SetEntrywayDoorClickable(bool on) {
  if (_entrywayDoor) _entrywayDoor->SetClickable(on);
}

// False tells the caller that there is no door, so nothing will open. True says that the opening
// was asked for, not that it has ended.
bool JewelScript::OpenEntrywayDoor(bool enter, bool throughMenu) {
  if (!_entrywayDoor) return false;
  _entrywayDoor->Open(enter, throughMenu);
  return true;
}

bool JewelScript::OpenGuestbook() {
  if (!_guestbook) return false;
  _guestbook->SetOpen(true);
  return true;
}

void JewelScript::OpenLobbyRope() {
  if (_lobbyRope) _lobbyRope->Open();
}

void JewelScript::CloseGuestbook() {
  if (_guestbook) _guestbook->Close();
}
