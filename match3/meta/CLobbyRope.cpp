// The lobby rope: its opening and the start of the game.
#include "match3/meta/CLobbyRope.h"

#include "framework/core/ConfigFile.h"
#include "match3/meta/MuseumHost.h"

CLobbyRope::CLobbyRope(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority,
                       bool flag)
    : CastMemberImage(cast, image, x, y, priority, flag), _script(script) {
  _description = std::make_unique<ConfigFile>(kAnimationFile);
  SetName(L"CLobbyRope");
  UseTransparency(true);
  DeleteOnRemovedFromCast(true);
}

// The description goes with the rope; nothing reads it after this.
CLobbyRope::~CLobbyRope() = default;

void CLobbyRope::Open() {
  if (_script) {
    _script->SetPendingRoom(kMapRoomScreen);
    _script->SetScreenKind(kMapRoomScreen);
  }
  if (GetFrame() == kOpenFrame) {
    CompleteOpening();
    return;
  }
  ContinueAnimation(_description.get(), this, kOpenState, 1);
}

void CLobbyRope::CuePoint(CastMember*, int, int value) {
  if (value == kOpenCuePoint) CompleteOpening();
}

void CLobbyRope::CompleteOpening() {
  if (GetFrame() != kOpenFrame || !_script) return;
  _script->SetPlayAsNames();
  // A start button of the script's own takes the player on from here.
  if (_script->HandleOptionalStartButtonBehavior()) return;
  _script->SetPendingRoom(kMapRoomScreen);
  _script->SetScreenKind(kMapRoomScreen);
  _script->SetGameVariant(1);
  _script->GoToState(kStartGameState, 1);
}
