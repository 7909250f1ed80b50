/*
 * Ties a scene member to its cast, keeps its place on screen and reports what must be redrawn.
 * Moves, resizes, Show and Hide go through SetDirtyRect, which offers the cast a rectangle;
 * UpdateIfNeeded later paints the member into an area it is given. SetDirtyRect ignores a hidden
 * member, so hiding reports before the visible flag drops and showing reports after it is set.
 * Several geometry getters refill a rectangle stored in the member and return a reference to it,
 * so a caller that needs the value across another call must copy it. Removal from a cast ends in
 * RemovedFromCast, where the member may delete itself.
 */
#include "framework/scene/CastMember.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberAnimationManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/scene/Listeners.h"

// Init copies this into each new member, so a later change leaves the _gravity of existing members
// as it was.
int CastMember::_systemGravity = 600;

namespace {
// The %x in the log format takes an unsigned int, so where pointers are 64 bits wide only the low
// half is kept. The result is for log text and must not be turned back into a pointer.
unsigned MemberAddress(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }
}  // namespace

CastMember::CastMember(const std::wstring& name) : Debug(name) { Init(); }

CastMember::CastMember(Cast* cast, int x, int y, int priority) : Debug(L"CastMember 2") {
  _rect.Set(static_cast<short>(x), static_cast<short>(y), 0, 0);
  _priority = _prevPriority = priority;
  // Init has to run before SetCast because it clears _visible, which SetCast then sets. It leaves
  // the rectangle and priority alone, so the values stored above survive.
  Init();
  SetCast(cast);
}

// Runs only during construction, so the virtual calls at its end reach the versions of this class
// and not those of a subclass.
void CastMember::Init() {
  _mouseClickSound.clear();
  _mouseOverSound.clear();
  _moveOvershoot = _scaleOvershoot = _rotateOvershoot = 1.0;
  _gravity = _systemGravity;
  _velX = _velY = 0;
  _exactX = _exactY = 0;
  _trackState = 1;
  _blinkCount = 1;
  _blinkOnTime = _blinkOffTime = 100;
  _alpha = 255;
  _shadowDx = _shadowDy = 0;
  _shadowAlpha = 128;
  _allowInput = _allowDragging = _allowClicks = _allowKeystrokes = _allowNegativePriority = false;
  _allowTracking = _highestPriorityOnDrag = _skewTowardTop = _smoothing = _perPixelAccuracy = true;
  _pauseable = _scaleOriginCentered = _stopAtRest = true;
  _dirty = true;
  _visible = false;
  SetUnscaled();
  ResetScript();
}

CastMember::~CastMember() {
  // Out of every list and pointer of every cast first, so nothing reaches
  // this member once it is gone.
  Cast::Forget(this);
  // The tooltip member is not owned here, so only the link back to this member is cut.
  if (_tooltip) _tooltip->_tooltipOwner = nullptr;
  // The owner may already have dropped this tooltip or taken another, so its pointer is cleared
  // only if it still points here.
  if (_tooltipOwner && _tooltipOwner->_tooltip == this) _tooltipOwner->_tooltip = nullptr;
  delete _tooltipConfig;
  delete _hotRect;
  delete _transparentColor;
  if (_scaledSurface) Canvas::FreeSurface(_scaledSurface);
}

// ---- membership ---------------------------------------------------------------

void CastMember::Dispose(CastMember* member) {
  if (!member) return;
  if (!member->GetCast()) {
    delete member;
    return;
  }
  // The flag must be set before the member leaves, because RemovedFromCast reads it to decide
  // whether to delete.
  member->DeleteOnRemovedFromCast(true);
  member->SetCast(nullptr);
}

// With null the member only leaves: it keeps its animation manager, clock and visible flag from
// the old cast.
void CastMember::SetCast(Cast* cast) {
  if (_cast) _cast->Remove(this, cast != nullptr);
  _cast = cast;
  if (!cast) return;
  _animationManager = cast->GetAnimationManager();
  // Taking over the manager's clock means that timers started before the first frame count from
  // the present time and not from a stale one.
  _curTime = _animationManager ? _animationManager->GetTime() : 0;
  cast->Add(this);
  Show();
  // Show does nothing for a member of size 0, such as one just built by the second constructor, so
  // the flag is set here in any case.
  _visible = true;
}

Cast* CastMember::GetDefaultCast() {
  AnimationManager* m = GetDefaultAnimationManager();
  return m ? m->GetCurrentCast() : nullptr;
}

AnimationManager* CastMember::GetDefaultAnimationManager() {
  Framework* app = Framework::GetApp();
  return app ? app->GetMainAnimationManager() : nullptr;
}


// ---- visibility and painting -----------------------------------------------------

void CastMember::Show() {
  if (_visible || _rect.w <= 0 || _rect.h <= 0 || !_cast) return;
  _visible = true;
  Repaint();
}

void CastMember::Show(bool show) {
  if (show) {
    Show();
  } else {
    Hide();
  }
}

void CastMember::Hide() {
  if (!_visible) return;
  // Must come before the flag is cleared, or the area would not be reported and the old picture
  // would stay on screen.
  Repaint();
  _visible = false;
}

void CastMember::Repaint() {
  if (_visible) SetDirtyRect();
}

void CastMember::SetDirtyRect() {
  if (!_visible || !_cast) return;
  auto* r = new Fr::Rectangle(GetTotalScreenRect());
  // The cast keeps the rectangle when it answers true; on false it is still ours and would leak
  // without the delete.
  if (!_cast->AddDirtyRect(r, false)) delete r;
}

Fr::Rectangle& CastMember::GetDirtyRect() {
  if (_dirty) return GetTotalScreenRect();
  // A member that is not dirty answers an empty rectangle, so callers always get a valid
  // reference.
  _dirtyRect.Set(0, 0, 0, 0);
  return _dirtyRect;
}

void CastMember::Update(Canvas* canvas, Fr::Rectangle* clip) {
  if (_visible) Paint(canvas, clip);
}

bool CastMember::UpdateIfNeeded(Canvas* canvas, Fr::Rectangle* area, bool force) {
  if (force) {
    Update(canvas, area);
    return false;
  }
  if (_dirty && area && GetTotalScreenRect().QuickIntersects(*area)) {
    Update(canvas, area);
    return false;
  }
  // Areas off screen still matter to a cast that keeps them, so the shortcut below is taken only
  // when no cast up the chain does.
  if (CheckHostsForOffscreenDirtyRectsEnabled()) return false;
  if (!_rect.OnScreen()) {
    _dirty = false;
    return true;
  }
  return false;
}

bool CastMember::CheckHostsForOffscreenDirtyRectsEnabled() {
  if (_cast && _cast->KeepsOffscreenDirtyRects()) return true;
  CastMemberAnimationManager* host = _animationManager ? _animationManager->GetOwner() : nullptr;
  // A host is never this member; nested hosts are bounded like sub-scenes.
  for (int depth = 0; host && host != this && depth < CastMemberAnimationManager::kMaxNesting; ++depth) {
    if (host->_cast && host->_cast->KeepsOffscreenDirtyRects()) return true;
    host = host->_animationManager ? host->_animationManager->GetOwner() : nullptr;
  }
  return false;
}

// ---- geometry -----------------------------------------------------------------

void CastMember::Move(int x, int y, bool notify) {
  // The old area has to be reported before the rectangle changes, since it can't be worked out
  // afterwards.
  SetDirtyRect();
  _rect.SetPoint(static_cast<short>(x), static_cast<short>(y));
  Repaint();
  if (notify) OnMove(x, y, false);
  // This does not depend on notify: the listener hears of any move made while the cast has a drag
  // member.
  if (_draggingListener && _cast && _cast->GetDragMember()) _draggingListener->OnDrag(this);
}

void CastMember::MoveRel(int dx, int dy) { Move(GetX() + dx, GetY() + dy, true); }

// Uses the unscaled size and whole-number halves: a width of 5 centred at x 100 starts at 98.
void CastMember::CenterAt(int x, int y, bool notify) { Move(x - GetW() / 2, y - GetH() / 2, notify); }

void CastMember::SetDimensions(int w, int h) {
  SetDirtyRect();
  _rect.SetDim(static_cast<short>(w), static_cast<short>(h));
  SetDirtyRect();
}

Fr::Rectangle& CastMember::GetFromRect() {
  _fromRect.Set(0, 0, _rect.w, _rect.h);
  return _fromRect;
}

Fr::Rectangle& CastMember::GetScaledRect() {
  const bool unscaled = _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f;
  // A class that sets _scaledRectFollowsSurface must also override the GetScaled getters, which
  // answer 0 in the base.
  if (unscaled || !_scaledRectFollowsSurface) return _rect;
  _scaledRect.Set(static_cast<short>(GetScaledX()), static_cast<short>(GetScaledY()),
                  static_cast<short>(GetScaledWidth()), static_cast<short>(GetScaledHeight()));
  return _scaledRect;
}

Fr::Rectangle& CastMember::GetShadowRect() {
  const Fr::Rectangle& s = GetScaledRect();
  _shadowRect.Set(static_cast<short>(s.x + _shadowDx), static_cast<short>(s.y + _shadowDy), s.w, s.h);
  return _shadowRect;
}

// The shadow widens the area by the size of its scaled offset, and a negative offset also moves
// the origin. For an unscaled member at 100, 50 of size 40 by 20 with offset -6, 4, the result is
// at 94, 50 with size 46 by 24.
void CastMember::SetTotalScreenRect() {
  const Fr::Rectangle s = GetScaledRect();
  const int sx = static_cast<int>(_scaleX * static_cast<float>(_shadowDx));
  const int sy = static_cast<int>(_scaleY * static_cast<float>(_shadowDy));
  _totalScreenRect.Set(s.x, s.y, static_cast<short>(s.w + std::abs(sx)), static_cast<short>(s.h + std::abs(sy)));
  if (_shadowDx < 0) _totalScreenRect.x = static_cast<short>(s.x + sx);
  if (_shadowDy < 0) _totalScreenRect.y = static_cast<short>(s.y + sy);
}

Fr::Rectangle& CastMember::GetTotalScreenRect() {
  SetTotalScreenRect();
  return _totalScreenRect;
}

bool CastMember::Contains(int x, int y) {
  int left = _rect.x, top = _rect.y, w = _rect.w, h = _rect.h;
  if (!ScaleIsFullSize()) {
    left = GetScaledX();
    top = GetScaledY();
    w = GetScaledWidth();
    h = GetScaledHeight();
  }
  if (y < top || y >= top + h) return false;
  // The height test also keeps h - 1 from being a zero divisor below.
  if (_skew == 0 || h <= 1) {
    // A single row has no slope to narrow it by.
    return x >= left && x < left + w;
  }
  // Rows count from the wide edge, and each one narrows evenly on both sides. With w 100, h 11,
  // skew 50 and the top narrow, the top line is row 10, rowW is 50 and x counts from left + 25 up
  // to left + 74; the bottom line is row 0 and has the full width.
  const int row = _skewTowardTop ? (top + h - 1 - y) : (y - top);
  const int rowW =
      static_cast<int>(w - static_cast<double>(_skew) / (h - 1) * row * w / 100.0);
  const int start = left + (w - rowW) / 2;
  return x >= start && x < start + rowW;
}


// The larger of the two axis distances, not the straight line: 3 across and 7 down gives 7.
int CastMember::GetPrevDistance() { return std::max(std::abs(GetX() - _prevX), std::abs(GetY() - _prevY)); }

void CastMember::SetHotRect(int x, int y, int w, int h) {
  delete _hotRect;
  _hotRect = new Fr::Rectangle(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                               static_cast<short>(h));
}

void CastMember::ClearHotRect() {
  delete _hotRect;
  _hotRect = nullptr;
}

bool CastMember::ForceOnScreen(bool doIt) {
  if (!doIt) return false;
  int W = 0, H = 0;
  if (_animationManager && _animationManager->GetSurface()) {
    W = _animationManager->GetSurface()->w;
    H = _animationManager->GetSurface()->h;
  }
  // The sums below place the unscaled rectangle so that a scaled one sharing its centre meets the
  // edge. With w 100 scaled to 200, the left edge gives x 50; on a screen 800 wide the right edge
  // gives x 650, which puts the centre at 700 and the scaled right side at 800.
  const Fr::Rectangle s = GetScaledRect();
  const int w = GetW(), h = GetH();
  int x = GetX(), y = GetY();
  bool changed = false;
  if (s.x < 0) {
    x = (s.w - w) / 2;
    changed = true;
  }
  if (s.y < 0) {
    y = (s.h - h) / 2;
    changed = true;
  }
  // Tested after the left edge, so the right edge wins when the area sticks out on both sides.
  if (s.x + s.w >= W) {
    x = W + (w - s.w) / 2 - w;
    changed = true;
  }
  if (s.y + s.h >= H) {
    y = H + (h - s.h) / 2 - h;
    changed = true;
  }
  if (!changed) return false;
  SetDirtyRect();
  _rect.SetPoint(static_cast<short>(x), static_cast<short>(y));
  // The stored return position moves too, so that a later move back to it also ends on screen.
  SetPrevPosition(x, y);
  Repaint();
  return true;
}

SDL_PixelFormat* CastMember::GetSWPixelFormat() {
  if (_animationManager && _animationManager->GetSurface()) return _animationManager->GetSurface()->format;
  SDL_Surface* video = SDL_GetVideoSurface();
  return video ? video->format : nullptr;
}


// ---- priority, switches ---------------------------------------------------------

void CastMember::SetPriority(int priority, bool allowNegative) {
  // Must run before the assignment, as it saves the outgoing priority.
  SetPrevPri(_priority);
  _priority = (priority < 1 && !_allowNegativePriority && !allowNegative) ? 1 : priority;
  if (_cast) {
    // The member is taken out quietly and added again because the cast places it by priority on
    // Add; _cast itself does not change.
    _cast->Remove(this, true);
    _cast->Add(this);
  }
}

void CastMember::UseTransparentBackground(Color c) {
  _transparentBackground = true;
  delete _transparentColor;
  _transparentColor = new Color(c);
}

void CastMember::SetTooltipCfg(ConfigFile* cfg) {
  if (!cfg) {
    FreeTooltip(true);
    return;
  }
  // Ownership passes to the member. Handing in the settings it already holds must not delete them,
  // hence the comparison.
  if (cfg != _tooltipConfig) delete _tooltipConfig;
  _tooltipConfig = cfg;
}

void CastMember::SetTooltipCfg(const std::wstring& name) {
  if (!name.empty()) SetTooltipCfg(new ConfigFile(name));
}

void CastMember::FreeTooltip(bool alsoMember) {
  delete _tooltipConfig;
  _tooltipConfig = nullptr;
  if (alsoMember && _tooltip) {
    CastMember* tooltip = _tooltip;
    // The pointer is cleared first, so nothing can reach the tooltip through this member while it
    // is being deleted.
    _tooltip = nullptr;
    if (_cast) {
      _cast->SafeDelete(tooltip);
    } else {
      delete tooltip;
    }
  }
}

// ---- groups and broadcasts -----------------------------------------------------

void CastMember::AddToGroup(CastMember* member) {
  // Duplicates are accepted, and RemoveFromGroup takes out one entry per call, so a member added
  // twice must be removed twice.
  if (member) _group.push_back(member);
}

void CastMember::RemoveFromGroup(CastMember* member) {
  auto it = std::find(_group.begin(), _group.end(), member);
  if (it != _group.end()) _group.erase(it);
}

void CastMember::GroupHide() {
  // Hide is virtual and may change the group, so the loop walks a copy.
  const std::vector<CastMember*> group = _group;
  for (CastMember* m : group) m->Hide();
}

void CastMember::GroupShow(bool show) {
  const std::vector<CastMember*> group = _group;
  for (CastMember* m : group) m->Show(show);
}

void CastMember::GroupSafeDelete() {
  if (!_cast) return;
  while (!_group.empty()) {
    CastMember* m = _group.front();
    // Each entry leaves the list before the recursion, so groups that contain each other still
    // come to an end.
    _group.erase(_group.begin());
    m->GroupSafeDelete();
  }
  _cast->SafeDelete(this);
}

void CastMember::BroadcastToSiblings(CastMember* sender, const std::wstring& message, va_list args) {
  if (_cast) _cast->BroadcastToMembers(sender, message, args);
}

// The message is taken by value because va_start must not be given a reference parameter.
void CastMember::BroadcastToSiblings(CastMember* sender, std::wstring message, ...) {
  va_list args;
  va_start(args, message);
  BroadcastToSiblings(sender, static_cast<const std::wstring&>(message), args);
  va_end(args);
}

// Passes the arguments on to the va_list overload, so a subclass need only override that one to
// receive both forms.
void CastMember::OnBroadcast(CastMember* sender, std::wstring message, ...) {
  va_list args;
  va_start(args, message);
  OnBroadcast(sender, static_cast<const std::wstring&>(message), args);
  va_end(args);
}

// ---- removal --------------------------------------------------------------------

void CastMember::RemovedFromCast() {
  if (_removeListener) {
    try {
      _removeListener->Remove(this, _deleteOnRemovedFromCast);
    } catch (...) {
      DebugVar2(0, L"WARNING: Exception during RemovedFromCast - 0x%x, 0x%x", MemberAddress(this),
                MemberAddress(_removeListener));
      DebugFlush();
      // A listener that threw is not called again, and the removal carries on as usual.
      _removeListener = nullptr;
    }
  }
  // Destructors do not throw, and a member already deleted has left every
  // cast, so it never reaches this point twice: no guard is needed here.
  if (_deleteOnRemovedFromCast) delete this;
}
