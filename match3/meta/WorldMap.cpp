// The world map's input switch.
#include "match3/meta/WorldMap.h"

#include "framework/core/Framework.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMember.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/meta/MuseumHost.h"

namespace {

// Switches the map's input on or off in one sweep over its buttons and markers. Switching off only
// stops a marker's input, while switching on also resets its hover state. RestoreInput adds the
// script's menu button, which SetInputEnabled leaves alone.
void SwitchMapButton(CastMemberButton* button, bool on) {
  if (!button) return;
  button->SetEnabled(on);
  button->AllowMouseMoves(on);
  button->AllowClicks(on);
  button->AllowInput(on);
}

}  // namespace

void WorldMap::SetInputEnabled(bool on) {
  for (CastMemberButton* button : buttons) SwitchMapButton(button, on);
  AnimationManager* main = _script && _script->GetFramework() ? _script->GetFramework()->GetMainAnimationManager()
                                                              : nullptr;
  for (Marker& marker : _markers) {
    if (!marker.member) continue;
    marker.member->AllowInput(on);
    if (!on) continue;
    if (main) {
      marker.mouseX = main->GetLastMouseX();
      marker.mouseY = main->GetLastMouseY();
    }
    // The old value is saved before the next line clears it: a currentHover of 300 ends as
    // previousHover 300 and currentHover 0.
    marker.previousHover = marker.currentHover;
    marker.currentHover = marker.hoverStart = marker.hoverEnd = 0;
  }
}

void WorldMap::RestoreInput() {
  SetInputEnabled(true);
  if (_script) SwitchMapButton(_script->GetMenuButton(), true);
}
