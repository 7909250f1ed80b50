// JewelScript's brochures: a kiosk's press makes its brochure or opens it
// again, the close buttons reach their brochures, the end of a close
// animation in the entryway deletes the brochure, and the lobby's removal
// and the quitting clean-up dispose of what is left.
#include "framework/scene/Cast.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/meta/CKX3CreditsDialog.h"
#include "match3/meta/CKX3InfoKioskDialog.h"
#include "match3/meta/CKX3JewelBasicPlayDialog.h"
#include "match3/meta/CKX3TournamentInfoDialog.h"

namespace {

// The brochures by kiosk, 104 to 107, with their close buttons.
constexpr int kBrochureCloseIds[JewelScript::kBrochures] = {
    CKX3InfoKioskDialog::kCloseButtonId, CKX3CreditsDialog::kCloseButtonId, CKX3JewelBasicPlayDialog::kCloseButtonId,
    CKX3TournamentInfoDialog::kCloseButtonId};

int BrochureIndex(int kioskButton) {
  const int index = kioskButton - JewelEvents::Button::kInfoKiosk;
  return index >= 0 && index < JewelScript::kBrochures ? index : -1;
}

CKX3BrochureDialog* MakeBrochure(int index, JewelScript* script) {
  switch (index) {
    case 0: return new CKX3InfoKioskDialog(script);
    case 1: return new CKX3CreditsDialog(script);
    case 2: return new CKX3JewelBasicPlayDialog(script);
    default: return new CKX3TournamentInfoDialog(script);
  }
}

}  // namespace

CKX3BrochureDialog* JewelScript::GetBrochure(int kioskButton) const {
  const int index = BrochureIndex(kioskButton);
  return index < 0 ? nullptr : _brochures[index];
}

bool JewelScript::OpenBrochure(int button) {
  const int index = BrochureIndex(button);
  if (index < 0) return false;
  CKX3BrochureDialog*& brochure = _brochures[index];
  if (!brochure) {
    brochure = MakeBrochure(index, this);  // it opens itself
  } else {
    brochure->Open(this);
  }
  brochure->AllowDragging(true);
  return true;
}

bool JewelScript::PassToBrochure(int id) {
  for (int i = 0; i < kBrochures; ++i) {
    if (id != kBrochureCloseIds[i]) continue;
    if (!_brochures[i]) return false;
    _brochures[i]->OnButton(id);
    return true;
  }
  return false;
}

bool JewelScript::CloseBrochure(CastMember* member) {
  if (!member) return false;
  for (CKX3BrochureDialog*& brochure : _brochures) {
    if (member != brochure) continue;
    CKX3BrochureDialog* gone = brochure;
    brochure = nullptr;
    gone->DeleteMembers();
    if (Cast* cast = gone->GetCast()) {
      cast->SafeDelete(gone);
    } else {
      delete gone;
    }
    return true;
  }
  return false;
}

void JewelScript::DeleteBrochures() {
  for (CKX3BrochureDialog*& brochure : _brochures) {
    if (brochure) CloseBrochure(brochure);
  }
}

void JewelScript::DeleteBrochuresAtQuit() {
  for (CKX3BrochureDialog*& brochure : _brochures) {
    if (!brochure) continue;
    CKX3BrochureDialog* gone = brochure;
    brochure = nullptr;
    gone->DeleteMembers();
    gone->DeleteOnRemovedFromCast(true);
    if (gone->GetCast()) {
      gone->SetCast(nullptr);
    } else {
      delete gone;  // in no cast: nothing else would
    }
  }
}
