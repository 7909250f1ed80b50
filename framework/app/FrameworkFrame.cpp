// Framework: the frame step, the secondary animation managers, the FPS
// history and the titles by rating.
#include <algorithm>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/core/Framework.h"

// All stepping comes before any rendering, and the secondary managers go before the main one in
// both rounds. When the list changes, the rest of the secondary work is left for the next frame,
// but the main manager still steps and renders.
void Framework::DoIt() {
  _listChanged = false;
  // A registration during a manager's step ends the walk: the next frame
  // sees the new list.  Indexing (not iterators) keeps the walk safe.
  for (size_t i = 0; i < _secondaryManagers.size(); ++i) {
    AnimationManager* m = _secondaryManagers[i];
    // Stepping needs only the right cast; rendering below also needs an active owner.
    if (InCurrentCast(m)) m->DoIt();
    if (_listChanged) break;
  }
  if (_mainManager) _mainManager->DoIt();
  if (!_listChanged) {
    for (size_t i = 0; i < _secondaryManagers.size(); ++i) {
      AnimationManager* m = _secondaryManagers[i];
      if (AnimAllowedToRun(m)) {
        m->Render();
      } else if (Cast* cast = m->GetCurrentCast()) {
        // A manager that is not drawn this frame still has its cast's animation cycle ended.
        cast->EndAnimationCycle();
      }
      if (_listChanged) break;
    }
  }
  if (_mainManager) _mainManager->Render();
}

// A secondary manager belongs to the scene on screen when the topmost cast around its owner is the
// main manager's current one. Without an owner it never does.
bool Framework::InCurrentCast(AnimationManager* manager) {
  if (!manager || !_mainManager) return false;
  CastMemberAnimationManager* owner = manager->GetOwner();
  return owner && owner->GetTopmostCast() == _mainManager->GetCurrentCast();
}

bool Framework::AnimAllowedToRun(AnimationManager* manager) {
  // InCurrentCast must be asked first: it makes sure that the manager and its owner are not null.
  return InCurrentCast(manager) && manager->GetOwner()->Active();
}

// Adding a manager twice or removing an unknown one changes nothing and does not cut the frame
// short. The order of adding is the order in which managers step, render and get input.
void Framework::RegisterSecondaryAnimationManager(AnimationManager* manager, bool add) {
  auto it = std::find(_secondaryManagers.begin(), _secondaryManagers.end(), manager);
  if (add) {
    if (it != _secondaryManagers.end()) return;
    _secondaryManagers.push_back(manager);
  } else {
    if (it == _secondaryManagers.end()) return;
    _secondaryManagers.erase(it);
  }
  _listChanged = true;
}

// A dialog on the screen that is not modeless keeps presses from the
// sub-scenes.
bool Framework::ModalDialogShown() {
  Cast* cast = _mainManager ? _mainManager->GetCurrentCast() : nullptr;
  return cast && cast->IsModalDialogUp();
}

void Framework::SecondaryAnimsMouseDown(int x, int y, int button) {
  if (ModalDialogShown()) return;
  for (AnimationManager* m : _secondaryManagers) {
    if (AnimAllowedToRun(m)) m->MouseDown(x, y, button);
  }
}

void Framework::SecondaryAnimsMouseUp(int x, int y, int button) {
  if (ModalDialogShown()) return;
  for (AnimationManager* m : _secondaryManagers) {
    if (AnimAllowedToRun(m)) m->MouseUp(x, y, button);
  }
}

void Framework::SecondaryAnimsRepaintAll() {
  for (AnimationManager* m : _secondaryManagers) {
    if (AnimAllowedToRun(m)) m->RepaintAll(false);
  }
}

void Framework::SecondaryAnimsGameTime(bool run) {
  for (AnimationManager* m : _secondaryManagers) {
    if (!AnimAllowedToRun(m)) continue;
    if (run) {
      m->GetGameTime()->Start();
    } else {
      m->GetGameTime()->Stop();
    }
  }
}

void Framework::SetFPS(int fps) {
  ++_fpsSamples;
  _lastFps = fps;
  // Moves the history one place towards the front, dropping the oldest value, and leaves the last
  // place for the new one.
  std::copy(_fpsHistory + 1, _fpsHistory + kFpsHistory, _fpsHistory);
  _fpsHistory[kFpsHistory - 1] = fps;
  long long sum = 0;
  for (int v : _fpsHistory) sum += v;
  _movingAverageFps = static_cast<int>(sum / kFpsHistory);
}

// Gives 0 until the history has been filled once, because the average also counts the places not
// yet written.
int Framework::GetMovingAverageFPS() { return _fpsSamples >= kFpsHistory ? _movingAverageFps : 0; }

// Names and ranges are matched by index, so they must be added together.
void Framework::AddPlayerTitle(std::wstring title, FrPoint range) {
  _titleNames.push_back(std::move(title));
  _titleRanges.push_back(range);
}

// A range includes its lower end but not its upper. With ranges 0 to 100 and 100 to 200, rating
// 100 finds index 1; offset -1 then gives 0, and offset 1 gives -1, as there is no index 2.
int Framework::GetTitleIndexWithRating(int rating, int offset) {
  int j = -1;
  for (size_t i = 0; i < _titleRanges.size(); ++i) {
    if (_titleRanges[i].x <= rating && rating < _titleRanges[i].y) {
      j = static_cast<int>(i);
      break;
    }
  }
  // Added in 64 bits so that a very large offset cannot overflow.
  const long long k = static_cast<long long>(j) + offset;
  const long long count = static_cast<long long>(std::min(_titleNames.size(), _titleRanges.size()));
  if (k < 0 || k > count - 1) return -1;
  return static_cast<int>(k);
}

std::wstring Framework::GetPlayerTitle(int rating, int offset) {
  const int i = GetTitleIndexWithRating(rating, offset);
  return i < 0 ? std::wstring() : _titleNames[i];
}

void Framework::SetPlayerTitle(int rating, std::wstring title) {
  const int i = GetTitleIndexWithRating(rating, 0);
  if (i >= 0) _titleNames[i] = std::move(title);
}

FrPoint Framework::GetPlayerTitleRange(int rating, int offset) {
  const int i = GetTitleIndexWithRating(rating, offset);
  return i < 0 ? FrPoint(-1, -1) : _titleRanges[i];
}

// Takes an index, not a rating as SetPlayerTitle does, and ignores one outside the list.
void Framework::SetPlayerTitleRange(int index, FrPoint range) {
  if (index >= 0 && static_cast<size_t>(index) < _titleRanges.size()) _titleRanges[index] = range;
}
