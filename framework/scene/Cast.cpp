/*
 * Runs the list of members that make up a scene: it adds and removes them, animates them each
 * frame, passes broadcasts, pauses and fades on to them, and collects the screen areas to redraw.
 * Members stand in _members by rising priority. A removal that is not quiet moves a member to
 * _removedMembers, and EndAnimationCycle later finishes it and may delete it there. Since a
 * callback can add, remove or destroy members, loops that call into them go over a Walk, a
 * registered copy of the list, and Forget blanks a destroyed member in the open walks of all live
 * casts.
 */
#include "framework/scene/Cast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <exception>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMember.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/CastMemberText.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/scene/SWFHelper.h"
#include "framework/scene/ScreenTransition.h"

namespace {
// Keeps only the low 32 bits of a 64-bit pointer, which is enough to tell objects apart in a log
// line but cannot be turned back into a pointer.
unsigned CastAddress(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

// Every live cast, so that a member's destructor reaches each one that may
// still point at it.  Main thread only, like the casts.
std::vector<Cast*>& LiveCasts() {
  static std::vector<Cast*> casts;
  return casts;
}

bool ListContains(const std::vector<CastMember*>& list, const CastMember* m) {
  return m && std::find(list.begin(), list.end(), m) != list.end();
}

// "usecastanimatetrycatch": member animation runs in a guard (on by default).
bool GuardAnimate() {
  // With no app or no game config the guard stays on; only a loaded config holding 0 turns it off.
  Framework* app = Framework::GetApp();
  ConfigFileGame* game = app ? app->GetGameConfig() : nullptr;
  return !game || game->usecastanimatetrycatch != 0;
}
}  // namespace

// Takes a snapshot of the list and registers it in _walks, where ForgetHere finds it. Members
// added later are not in the snapshot, and those destroyed later become null in it, so the loops
// here test an entry before using it.
Cast::Walk::Walk(Cast* cast, const std::vector<CastMember*>& from, bool reversed) : cast(cast) {
  // A buffer of an earlier walk keeps its capacity: no allocation per frame.
  if (!cast->_spareWalkBuffers.empty()) {
    members.swap(cast->_spareWalkBuffers.back());
    cast->_spareWalkBuffers.pop_back();
  }
  if (reversed) {
    members.assign(from.rbegin(), from.rend());
  } else {
    members.assign(from.begin(), from.end());
  }
  cast->_walks.push_back(this);
}

// Unregisters by address, so walks may nest. The emptied buffer goes back to the cast for reuse,
// up to kSpareWalkBuffers of them; beyond that its memory is simply freed.
Cast::Walk::~Walk() {
  auto& walks = cast->_walks;
  walks.erase(std::remove(walks.begin(), walks.end(), this), walks.end());
  members.clear();
  if (cast->_spareWalkBuffers.size() < kSpareWalkBuffers) cast->_spareWalkBuffers.push_back(std::move(members));
}

Cast::Cast(AnimationManager* manager, Canvas* fadeCanvas)
    : Debug(L"Cast"), _animationManager(manager), _fadeCanvas(fadeCanvas) {
  LiveCasts().push_back(this);
}

Cast::~Cast() {
  // Members waiting in _removedMembers have left _members, so DestroyCastMembers would not reach
  // them; their removal is completed first.
  EndAnimationCycle();
  _fadeCanvas = nullptr;
  DestroyCastMembers(nullptr);
  StopFullScreenFlashMovie();
  // A background rendering still open goes too.
  ReleaseFlashBackground();
  // The cast owns its background and the zoomed copy, and holds a lock on
  // the background's sheet: all three go with it.
  ReleaseBackgroundLock();
  DeleteBackground();
  FreeZoomedBackground();
  // The cast leaves the live list last, because the members deleted above find it through that
  // list when Forget runs.
  auto& casts = LiveCasts();
  casts.erase(std::remove(casts.begin(), casts.end(), this), casts.end());
}

void Cast::DestroyCastMembers(AppScript* script) {
  _receivers.clear();
  _restrictedReceivers.clear();
  _dragMember = _trackMember = _mouseOverMember = _hoverMember = _joystickOverMember = nullptr;
  // Deleted from the last to the first; each deletion takes the member out
  // of the list (Forget), so the walk is over a copy.
  Walk walk(this, _members, true);
  for (CastMember*& m : walk.members) {
    if (!m) continue;
    CastMember* member = m;
    // A member the cast does not own is only detached, and its owner goes on using it.
    if (!member->OwnedByCast()) {
      TakeOut(member);
      member->_cast = nullptr;
      continue;
    }
    // The script forgets its options or rules dialog before it goes.
    if (script) script->OptionsRulesCheck(member);
    // Destructors do not throw, so the deletion needs no guard; a member
    // deleted meanwhile has cleared its entry of this walk.
    member->_cast = nullptr;
    delete member;
  }
  _members.clear();
  ClearDirtyRects(true);
  _modalDialog = _topDialog = nullptr;
  _fpsText = nullptr;
}

// ---- members ---------------------------------------------------------------

bool Cast::Contains(const CastMember* member) const { return ListContains(_members, member); }

bool Cast::RemovedMembersContains(const CastMember* member) const { return ListContains(_removedMembers, member); }

void Cast::Add(CastMember* member) {
  if (!member || Contains(member)) return;
  // Members of class type 5 become the cursor and never enter _members, so the loops over the list
  // do not see them.
  if (member->GetClassMemberType() == 5) {
    SetCursor(member);
    return;
  }
  const int p = member->GetPriority();
  // The new member goes before the first one of equal or higher priority. Adding priority 3 to 1,
  // 3, 3, 5 puts it at index 1, ahead of the older threes.
  auto at = std::find_if(_members.begin(), _members.end(), [p](CastMember* m) { return m->GetPriority() >= p; });
  _members.insert(at, member);
  member->Repaint();
}

void Cast::TakeOut(CastMember* member) {
  auto it = std::find(_members.begin(), _members.end(), member);
  if (it != _members.end()) _members.erase(it);
}

// Takes the member out at once, while its removal is completed later by EndAnimationCycle. A quiet
// removal stops after the list and the hover pointer: no area is marked for redrawing and the
// member is not queued for RemovedFromCast.
void Cast::Remove(CastMember* member, bool quiet) {
  auto it = std::find(_members.begin(), _members.end(), member);
  if (it == _members.end()) return;
  _members.erase(it);
  if (member == _hoverMember) _hoverMember = nullptr;
  if (quiet) return;
  auto* r = new Fr::Rectangle(member->GetTotalScreenRect());
  // AddDirtyRect takes ownership only when it returns true, so a refused rectangle must be freed
  // here.
  if (!AddDirtyRect(r, false)) delete r;
  if (!RemovedMembersContains(member)) _removedMembers.push_back(member);
}

void Cast::RemoveAll() {
  const std::vector<CastMember*> members = _members;
  for (CastMember* m : members) {
    auto* r = new Fr::Rectangle(m->GetTotalScreenRect());
    if (!AddDirtyRect(r, false)) delete r;
    if (!RemovedMembersContains(m)) _removedMembers.push_back(m);
    m->_cast = nullptr;
  }
  _members.clear();
  _fpsText = nullptr;
  _hoverMember = nullptr;
}

// A member still in the list is not deleted on the spot, since a walk or a caller further up may
// be using it. It is flagged, and CompleteRemoval acts on the flag. One already waiting in
// _removedMembers is left to that queue, and one in neither list is deleted immediately.
void Cast::SafeDelete(CastMember* member) {
  if (!member) return;
  if (Contains(member)) {
    member->DeleteOnRemovedFromCast(true);
    member->SetCast(nullptr);
    if (member == _trackMember) {
      member->CancelTracking();
      _trackMember = nullptr;
    }
    if (member == _dragMember) {
      member->CancelDragging();
      _dragMember = nullptr;
    }
    return;
  }
  if (RemovedMembersContains(member)) return;
  delete member;
}

void Cast::QueueRemove(CastMember* member) {
  if (Contains(member)) SafeDelete(member);
}

void Cast::Forget(CastMember* member) {
  for (Cast* cast : LiveCasts()) cast->ForgetHere(member);
}

// Drops the pointers to the member held in the lists, input targets, dialogs and open walks. Walk
// entries are set to null and not erased, so the loops running over them keep valid iterators and
// indices.
void Cast::ForgetHere(CastMember* member) {
  TakeOut(member);
  _removedMembers.erase(std::remove(_removedMembers.begin(), _removedMembers.end(), member), _removedMembers.end());
  for (CastMember** p : {&_dragMember, &_trackMember, &_mouseOverMember, &_hoverMember, &_joystickOverMember,
                         &_cursor}) {
    if (*p == member) *p = nullptr;
  }
  for (CastMemberDialog** d : {&_modalDialog, &_topDialog, &_pressedDialog}) {
    if (*d && static_cast<CastMember*>(*d) == member) *d = nullptr;
  }
  if (_fpsText == member) _fpsText = nullptr;
  for (Walk* walk : _walks) {
    for (CastMember*& m : walk->members) {
      if (m == member) m = nullptr;
    }
  }
}

void Cast::EndAnimationCycle() {
  if (TransitionRunning()) _animationManager->GetTransition()->EndAnimationCycle();
  // Members queued while the queue is completed wait for the next frame.
  Walk walk(this, _removedMembers, false);
  _removedMembers.clear();
  // Goes by index so that CompleteRemoval can look at the same entry again after its callback.
  for (size_t i = walk.members.size(); i-- > 0;) {
    if (walk.members[i]) CompleteRemoval(walk.members[i], walk.members, i);
  }
}

// RemovedFromCast may destroy the member, so the pointer must not be followed after the call. The
// walk entry tells whether it still lives, which is why the walk and the index are passed along;
// the log line prints just the address.
void Cast::CompleteRemoval(CastMember* member, std::vector<CastMember*>& walk, size_t index) {
  try {
    member->RemovedFromCast();
  } catch (...) {
    DebugVar2(0, L"WARNING: Exception in RemovedFromCast trying to use an object already deleted - 0x%x",
              CastAddress(member));
    DebugFlush();
  }
  // Still alive (a destroyed member has cleared its entry), flagged and in
  // no cast: a subclass that completes its removal without the base's part
  // is still deleted, as its flag says.
  CastMember* alive = walk[index];
  if (alive && alive->_deleteOnRemovedFromCast && !alive->_cast) delete alive;
}

bool Cast::IsMoving() {
  for (CastMember* m : _members) {
    if (m->IsMoving()) return true;
  }
  return false;
}

// The message is taken by value because va_start may not be given a parameter of reference type.
void Cast::BroadcastToMembers(CastMember* sender, std::wstring message, ...) {
  va_list args;
  va_start(args, message);
  BroadcastToMembers(sender, static_cast<const std::wstring&>(message), args);
  va_end(args);
}

void Cast::BroadcastToMembers(CastMember* sender, const std::wstring& message, va_list args) {
  Walk walk(this, _members, false);
  for (CastMember*& m : walk.members) {
    if (!m) continue;
    // Each member reads the arguments from their start.
    va_list copy;
    va_copy(copy, args);
    m->OnBroadcast(sender, message, copy);
    va_end(copy);
  }
}

void Cast::Dump() {
  DebugVar2(0, L"START Cast::Dump, Cast Name: %ls, Cast Size: %d", GetName().c_str(), Size());
  for (CastMember* m : _members) {
    DebugVar2(0, L"CastMember Name: %ls, visible: %d", m->GetName().c_str(), m->IsVisible() ? 1 : 0);
  }
  DebugVar2(0, L"END Cast::Dump");
  DebugFlush();
}

// ---- dirty areas -----------------------------------------------------------

bool Cast::AddDirtyRect(Fr::Rectangle* r, bool evenOffScreen) {
  if (!r) return false;
  // An area off the screen is refused unless the caller insists or the animation manager keeps
  // such areas. On a refusal the caller still owns the rectangle.
  if (!evenOffScreen && !KeepsOffscreenDirtyRects() && !r->OnScreen()) return false;
  r->tag = kDirtyFrames;
  _dirtyRects.emplace_back(r);
  return true;
}

bool Cast::AddDirtyRect(int x, int y, int w, int h, bool evenOffScreen) {
  auto* r = new Fr::Rectangle(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                              static_cast<short>(h));
  if (AddDirtyRect(r, evenOffScreen)) return true;
  delete r;
  return false;
}

// Ages each area by one frame and keeps those with frames left: a tag of 2 survives the first call
// as 1 and is freed by the second. With all set, every area goes at once whatever its tag.
void Cast::ClearDirtyRects(bool all) {
  for (auto& r : _dirtyRects) {
    r->tag = all ? 0 : static_cast<short>(r->tag - 1);
    if (r->tag > 0) _keptDirtyRects.push_back(std::move(r));
  }
  _dirtyRects.clear();  // frees the rectangles that aged out
  if (all) {
    _keptDirtyRects.clear();
    return;
  }
  for (auto& r : _keptDirtyRects) _dirtyRects.push_back(std::move(r));
  _keptDirtyRects.clear();
}

// Counts only members that turn dirty in this call, so 0 means the area touched nothing new.
int Cast::MarkMoreDirty(Fr::Rectangle* r) {
  if (!r) return 0;
  int marked = 0;
  for (CastMember* m : _members) {
    if (m->IsVisible() && !m->_dirty && m->GetTotalScreenRect().Intersects(*r)) {
      m->_dirty = true;
      ++marked;
    }
  }
  return marked;
}

// ---- animation and pause ---------------------------------------------------

void Cast::ShowFPS(bool show, Font* font) {
  // Without a font nothing changes, not even the hiding. The text member is made on the first show
  // and afterwards only shown or hidden.
  if (!font) return;
  _showFps = show;
  if (show) {
    if (!_fpsText) {
      auto* text = new CastMemberText(this, L"FPS: ", font, Color(192, 192, 192, 255), Color(192, 192, 192, 255),
                                      Color(0, 0, 0, 255), 250, 20, 10, 0);
      text->SetName(L"fps");
      _fpsText = text;
    }
    _fpsText->Show();
  } else if (_fpsText) {
    _fpsText->Hide();
  }
}

int Cast::Animate(unsigned now, bool paused, int averageFps) {
  // The 32-bit unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0
  // to 0x10 is 32 ms.
  _ticks += static_cast<double>(static_cast<uint32_t>(now - _lastAnimateTime)) * _ticksPerMs;
  // Rounds the running totals and subtracts them, so fractions are carried over and not lost. At
  // 0.4 ticks a frame from zero, the totals round to 0, 1, 1, 2, 2 and the frames get 0, 1, 0, 1,
  // 0.
  _ticksThisFrame = static_cast<int>(std::floor(_ticks + 0.5) - std::floor(_prevTicks + 0.5));
  _prevTicks = _ticks;
  _lastAnimateTime = now;

  const bool guard = GuardAnimate();
  Walk walk(this, _members, true);
  for (CastMember*& entry : walk.members) {
    CastMember* m = entry;
    if (!m) continue;  // destroyed during this walk
    if (paused && m->Pauseable()) continue;
    // A member taken out by an earlier member's Animate is still in the snapshot, but has no cast
    // any more.
    if (!m->GetCast()) continue;
    if (!guard) {
      m->Animate(now);
      continue;
    }
    // A member that throws is logged and the rest still get their turn.
    try {
      m->Animate(now);
    } catch (...) {
      DebugVar2(-1, L"WARNING: In Cast Animate, uninitialized cast member caused an exception.  %d", CastAddress(m));
      DebugFlush();
    }
  }

  int result = 0;
  const unsigned ticks = Debug::Ticks();
  if (_fpsWindowStart == 0) _fpsWindowStart = ticks;
  ++_fpsFrames;
  // The window closes after more than half a second, so the frame count is doubled: 30 frames give
  // 60. Only the frame that closes a window returns the rate; the others return 0.
  if (ticks - _fpsWindowStart > 500) {
    _fpsWindowStart = ticks;
    _fps = 2 * _fpsFrames;
    _fpsFrames = 0;
    result = _fps;
  }
  if (_showFps && result > 0 && _fpsText && _fpsText->IsVisible()) {
    wchar_t text[64];
    swprintf(text, sizeof text / sizeof text[0], L"FPS: %d, Ave: %d", _fps, averageFps);
    static_cast<CastMemberText*>(_fpsText)->SetText(text);
  }

  // The cursor is not in _members, so it is animated here, also while paused, and marked dirty
  // each frame.
  if (!_fadeSpecialShown && _cursor) {
    _cursor->_dirty = true;
    _cursor->Animate(now);
  }
  AnimateFullScreenMovie();
  return result;
}

void Cast::Start() {
  _mouseOverMember = _joystickOverMember = nullptr;
  _showFps = false;
  // Zero makes the next Animate open a new measuring window.
  _fpsWindowStart = 0;
  _fps = _fpsFrames = 0;
}

void Cast::Stop() {
  if (_hoverMember) _hoverMember->OnMouseHoverEnded();
  _hoverMember = nullptr;
}

void Cast::AdjustPauseTimes(unsigned pauseMs) {
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (m) m->AdjustPauseTimes(pauseMs);
  }
}

void Cast::OnPause() {
  Walk walk(this, _members, false);
  // Hides first and notifies second, so OnPause runs with the hiding done. Only members visible
  // now are flagged, so OnResume does not show one that was hidden before the pause.
  for (CastMember* m : walk.members) {
    if (m && m->Pauseable() && m->_hideOnPause && m->IsVisible()) {
      m->_hiddenByPause = true;
      m->Hide();
    }
  }
  for (CastMember* m : walk.members) {
    if (m) m->OnPause();
  }
}

void Cast::OnResume() {
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (m && m->_hiddenByPause) {
      m->_hiddenByPause = false;
      m->Show();
    }
  }
  for (CastMember* m : walk.members) {
    if (m) m->OnResume();
  }
}

// Flags the members it hides, so that RestoreHidden brings back just those. With a fade, the
// present alpha is noted first: a member at 200 fades to 0 and is later faded in to 200 again.
void Cast::HideVisible(int fadeMs) {
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || !m->IsVisible() || m->_hiddenByCast) continue;
    m->_hiddenByCast = true;
    if (fadeMs > 0) {
      m->_alphaBeforeHide = m->GetAlpha();
      m->_hideAfterFade = true;
      m->FadeOut(0, static_cast<unsigned>(fadeMs), nullptr);
      // Without the fade layer the fade cannot run: hide now.
      if (!m->Fading()) m->Hide();
    } else {
      m->Hide();
    }
  }
}

void Cast::RestoreHidden(int fadeMs) {
  Walk walk(this, _members, false);
  for (CastMember* m : walk.members) {
    if (!m || m->IsVisible() || !m->_hiddenByCast) continue;
    m->_hiddenByCast = false;
    if (fadeMs > 0) {
      m->SetAlpha(0);
      m->Show();
      m->FadeIn(m->_alphaBeforeHide, static_cast<unsigned>(fadeMs), nullptr);
      // When no fade could start, the alpha is set directly, or the member would stay at 0 and be
      // shown but not seen.
      if (!m->Fading()) m->SetAlpha(m->_alphaBeforeHide);
    } else {
      m->Show();
    }
  }
}

// ---- cursor, dialogs ----------------------------------------------------------

void Cast::SetCursor(CastMember* cursor) {
  Framework* app = Framework::GetApp();
  // Embedded in a host, the cast keeps its cursor pointer as it was.
  if (app && app->IsEmbeddedInKXN2Host()) return;
  _cursor = cursor;
}

void Cast::SetDialog(int slot, CastMemberDialog* dialog) {
  // Slots other than 0 and 1 are ignored, and a null dialog empties its slot.
  if (slot == 0) _modalDialog = dialog;
  if (slot == 1) _topDialog = dialog;
}

// ---- helpers ------------------------------------------------------------------

bool Cast::KeepsOffscreenDirtyRects() const {
  return _animationManager && _animationManager->OffscreenDirtyRectsEnabled();
}

void Cast::RepaintAll() {
  if (_animationManager) _animationManager->RepaintAll(false);
}

bool Cast::HighDetail() const {
  Framework* app = Framework::GetApp();
  // Without an app, high detail is assumed.
  return !app || app->GetHighDetail();
}
