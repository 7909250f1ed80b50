// A museum brochure: construction, opening centred on the mouse, the close
// button and its keys, closing and deletion of the members.
#include "match3/meta/CKX3BrochureDialog.h"

#include "framework/core/Sound.h"
#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelScript.h"

namespace {

constexpr int kBrochureKeyReturn = 13, kBrochureKeyEscape = 27, kBrochureKeyPadEnter = 271;
constexpr int kDefaultScreenW = 800, kDefaultScreenH = 600;

// A start of `size` that keeps [start, start + size) inside [0, screen); a
// page larger than the screen keeps its top left corner on it.
int KeepOnScreen(int start, int size, int screen) { return std::max(0, std::min(start, screen - size)); }

}  // namespace

CKX3BrochureDialog::CKX3BrochureDialog(JewelScript* script, const Kind& kind)
    : CastMemberAnimationManager(script->GetFramework(), script->GetCast(), std::wstring(kind.background), 0, 0,
                                 kPriority, true),
      _kind(kind),
      _script(script) {
  _config = kind.makeLayout();
  _animConfig = script->GetCustomDialogAnimations();
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  _closeButton = new CastMemberButton(own, _config->closeButtonImg, kind.closeButtonId,
                                      static_cast<int>(_config->closeButtonPos.x),
                                      static_cast<int>(_config->closeButtonPos.y), kPriority);
  _closeButton->DeleteOnRemovedFromCast(true);
  _closeButton->SetButtonListener(script);
  _closeButton->SetMouseClickSound(kCloseSound);
  _closeButton->SetMouseOverSound(kMouseOverSound);
  _closeButton->SetMouseUpSound(kCloseSound);
  UseTransparency(true);
  AllowMouseMoves(true);
  AllowClicks(true);
  AllowInput(true);
  AllowKeystrokes(true);
  _membersBuilt = true;
  Open(script);
}

// The button went with DeleteMembers (or goes with the brochure's cast);
// the layout goes with the brochure.
CKX3BrochureDialog::~CKX3BrochureDialog() = default;

bool CKX3BrochureDialog::MasterInputOn() { return GetSecondaryAnim() && GetSecondaryAnim()->MasterInput(); }

void CKX3BrochureDialog::Open(JewelScript* script) {
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(true);
  _script = script;
  if (!_membersBuilt || !_script) return;
  _script->SetMuseumInputEnabled(false);
  Hide();
  // Centred on the pointer of the scene it is shown in (halves cut toward
  // zero), but wholly on the screen: a kiosk near an edge would push the
  // page partly off it.
  if (AnimationManager* manager = GetAnimationManager()) {
    Canvas* screen = manager->GetScreenBuffer();
    const int screenW = screen ? screen->GetW() : kDefaultScreenW;
    const int screenH = screen ? screen->GetH() : kDefaultScreenH;
    Move(KeepOnScreen(manager->GetLastMouseX() - GetW() / 2, GetW(), screenW),
         KeepOnScreen(manager->GetLastMouseY() - GetH() / 2, GetH(), screenH), true);
  }
  ContinueAnimation(_animConfig, nullptr, _kind.openState, 1);
  if (_closeButton) _closeButton->SetEnabled(true);
}

void CKX3BrochureDialog::OnButton(int id) {
  if (!MasterInputOn() || id != _kind.closeButtonId) return;
  Close();
}

bool CKX3BrochureDialog::KeyDown(SDLKey key, SDLMod, unsigned short, bool) {
  if (!MasterInputOn()) return true;
  const int k = static_cast<int>(key);
  if (k == kBrochureKeyReturn || k == kBrochureKeyEscape || k == kBrochureKeyPadEnter) {
    Sound::Play(kCloseSound, nullptr, -1, 1);
    OnButton(_kind.closeButtonId);
  }
  return true;
}

void CKX3BrochureDialog::Close() {
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(false);
  if (_script) _script->SetMuseumInputEnabled(true);
  // Cue point 2 at the animation's end reaches the script, which deletes us.
  ContinueAnimation(_animConfig, _script, kCloseState, 1);
}

void CKX3BrochureDialog::DeleteMembers() {
  if (_closeButton) {
    _closeButton->DeleteOnRemovedFromCast(true);
    _closeButton->SetCast(nullptr);
    _closeButton = nullptr;
  }
  _config.reset();
  _membersBuilt = false;
}
