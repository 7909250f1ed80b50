// Cast: the ordered set of members one scene shows.  The member list is
// sorted by ascending priority, index 0 first; among equal priorities the
// member inserted last comes first, so it is painted on top and sees input
// first.  Painting walks the list back to front.
//
//   Cast.cpp         membership, removals and their completion, dirty lists,
//                    animation, pause, hiding, broadcasts, the dump
//   CastPaint.cpp    painting, the fade overlay, the low-detail fade,
//                    backgrounds
//   CastInput.cpp    input routing, the dialog slots, receivers and the
//                    drop and click searches
//
// The cast owns its members, both dirty lists, the background image and its
// zoomed copy; not its animation manager, the fade canvas, receivers,
// listeners or the input catcher.  A member that is destroyed by any path
// leaves every list and pointer of every cast (Forget), including a copy of
// the list that Animate or a broadcast is walking; the guards around deletes
// and member calls catch C++ exceptions only.
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/core/Rectangle.h"

class AnimationManager;
class AppScript;
class Canvas;
class CastMember;
class CastMemberDialog;
class CastMemberText;
class DialogAttachListener;
class Font;
class Image;
class InputCatcher;
class Receiver;

class Cast : public Debug {
 public:
  // Tag of a rectangle new in the dirty list: it is painted in this frame
  // and the next.
  static constexpr short kDirtyFrames = 2;

  explicit Cast(AnimationManager* manager = nullptr, Canvas* fadeCanvas = nullptr);
  // Completes pending removals, deletes every member, the background and its
  // zoomed copy, and releases the background's registry lock.
  ~Cast() override;
  Cast(const Cast&) = delete;
  Cast& operator=(const Cast&) = delete;

  // Empties the receiver lists, forgets the pointed-at members and deletes
  // every member from the last to the first (the script first forgets its
  // dialogs); then all dirty rectangles go.
  void DestroyCastMembers(AppScript* script);
  AnimationManager* GetAnimationManager() const { return _animationManager; }
  void SetAnimationManager(AnimationManager* manager) { _animationManager = manager; }

  // ---- members ---------------------------------------------------------
  // Inserts before the first member of greater or equal priority and
  // repaints it; null or a member already in the list: nothing.
  void Add(CastMember* member);
  // Takes the member out of the list.  Unless quiet, its area becomes dirty
  // and it waits for RemovedFromCast at the end of the frame.
  void Remove(CastMember* member, bool quiet);
  void RemoveAll();
  // A member of the cast is flagged for deletion and removed (deleted at the
  // end of the frame); one outside the cast and not queued is deleted now;
  // one already queued: nothing more.
  void SafeDelete(CastMember* member);
  // A member of the cast: as SafeDelete.  Others: nothing.
  void QueueRemove(CastMember* member);
  bool Contains(const CastMember* member) const;
  bool RemovedMembersContains(const CastMember* member) const;
  int Size() const { return static_cast<int>(_members.size()); }
  size_t MemberCount() const { return _members.size(); }
  std::vector<CastMember*>& GetCastMembers() { return _members; }
  // Completes the frame's removals (walking the queue from its end);
  // members queued meanwhile wait for the next frame.
  virtual void EndAnimationCycle();
  bool IsMoving();
  void BroadcastToMembers(CastMember* sender, std::wstring message, ...);
  void BroadcastToMembers(CastMember* sender, const std::wstring& message, va_list args);
  void Dump();

  // ---- dirty areas and painting -------------------------------------------
  // Takes r (tag 2) when it is on screen, when evenOffScreen is set or when
  // the manager keeps off-screen areas; otherwise false and r stays the
  // caller's.
  bool AddDirtyRect(Fr::Rectangle* r, bool evenOffScreen);
  bool AddDirtyRect(int x, int y, int w, int h, bool evenOffScreen);
  // Ages every rectangle by one frame (all: drops them all).
  void ClearDirtyRects(bool all);
  // Every visible member not yet dirty that meets r becomes dirty; answers
  // how many.
  int MarkMoreDirty(Fr::Rectangle* r);
  const std::vector<std::unique_ptr<Fr::Rectangle>>& GetDirtyRects() const { return _dirtyRects; }
  // Paints the members back to front into the canvas's dirty rectangles,
  // with the fade overlay under the fade priority.
  void Paint(Canvas* canvas, bool force, int minPriority, int maxPriority);
  void PaintBackground(Canvas* canvas, Fr::Rectangle* area);
  void PaintCursor(Canvas* canvas, bool unused);
  void AddCursorDirty();
  // The low-detail fade: coarse darkened blocks in place of the members
  // behind the fade priority.  True when it drew.
  bool FadeSpecial(Canvas* canvas);
  // Fills the canvas with blocks of 256 − fade alpha pixels (10..200), each
  // the darkened average of four of its corner pixels.
  void FadeBlocks(Canvas* canvas);
  // The canvas row at which the scrolling background's row 0 is drawn, for
  // "scrollbackground" s > 0 at the tick count.
  static int BackgroundScrollRow(unsigned ticks, int s);

  // ---- background -------------------------------------------------------
  // The image becomes the background (the previous one is not deleted).
  void SetBackground(Image* image);
  // A new image over the registry's sheet of that name, whose asset the cast
  // locks (the previous background is deleted and its lock released).
  void SetBackground(const std::wstring& name);
  // A Flash movie's frame drawn into the background: only with Flash
  // available; otherwise logged, and the background stays.
  void SetBackground(const std::wstring& name, int frame);
  Image* GetBackground() const { return _background; }
  void DeleteBackground();
  void SetBackgroundOffset(int offset, Color& fill);
  void ZoomBackground(float zoom, int offsetX, int offsetY);
  SDL_Surface* GetZoomedBackground() const { return _zoomedBackground; }

  // ---- fade overlay -------------------------------------------------------
  void SetFadeCanvas(Canvas* canvas) { _fadeCanvas = canvas; }
  Canvas* GetFadeCanvas() const { return _fadeCanvas; }
  void SetFadeColor(Color c);
  void SetFadePriority(int priority);
  int GetFadePriority() const { return _fadePriority; }
  // Limited to 255; below 255 the overlay is on with alpha 255 − a.
  void AdjustAlpha(int a);
  int GetFadeAlpha() const { return _fadeAlpha; }
  bool IsFadeActive() const { return _fadeActive; }
  bool FadeSpecialShown() const { return _fadeSpecialShown; }

  // ---- animation and pause ------------------------------------------------
  // One frame for every member (pauseable ones stand still when paused);
  // answers the FPS of a window completed in this call, else 0.
  int Animate(unsigned now, bool paused, int averageFps);
  // The FPS display: nothing without a font; the first showing makes the
  // text member "fps" of this cast at (20, 10), hiding hides it.
  void ShowFPS(bool show, Font* font);
  CastMember* GetFpsText() const { return _fpsText; }
  void Start();
  void Stop();
  void SetTicksPerSecond(double t) { _ticksPerMs = t / 1000; }
  int GetTicksThisFrame() const { return _ticksThisFrame; }
  void PauseVelocity() { _velocityPaused = true; }
  void UnpauseVelocity() { _velocityPaused = false; }
  bool VelocityPaused() const { return _velocityPaused; }
  void AdjustPauseTimes(unsigned pauseMs);
  void OnPause();
  void OnResume();
  void HideVisible(int fadeMs);
  void RestoreHidden(int fadeMs);

  // ---- cursor, dialogs, pointed-at members ----------------------------------
  // The software cursor (not in the member list); unchanged when hosted.
  void SetCursor(CastMember* cursor);
  CastMember* GetCursor() const { return _cursor; }
  // The dialog of the top slot when it is set, else of the modal slot.
  CastMemberDialog* GetDialog() const { return _topDialog ? _topDialog : _modalDialog; }
  // Slot 0: the modal dialog; slot 1: the top dialog.
  void SetDialog(int slot, CastMemberDialog* dialog);
  CastMemberDialog* GetModalDialog() const { return _modalDialog; }
  CastMemberDialog* GetTopDialog() const { return _topDialog; }
  CastMember* GetDragMember() const { return _dragMember; }
  void SetDragMember(CastMember* m) { _dragMember = m; }
  CastMember* GetTrackMember() const { return _trackMember; }
  void SetTrackMember(CastMember* m) { _trackMember = m; }
  CastMember* GetMouseOverMember() const { return _mouseOverMember; }
  void SetMouseOverMember(CastMember* m) { _mouseOverMember = m; }
  CastMember* GetHoverMember() const { return _hoverMember; }
  void SetHoverMember(CastMember* m) { _hoverMember = m; }
  CastMember* GetJoystickOverMember() const { return _joystickOverMember; }
  void SetJoystickOverMember(CastMember* m) { _joystickOverMember = m; }

  // ---- input routing and dialogs (CastInput.cpp) ---------------------------
  // Attaches the dialog to the modal slot or, with asTop, the top slot; a
  // null dialog detaches the top dialog, else the modal one.  Refused
  // (false, nothing changes) when detaching with both slots empty, when a
  // top dialog is up, as top without a modal dialog, or normally over a
  // modal dialog that is not modeless.  Detaching the modal dialog answers
  // false.  Unless keepPointer (never for top) the dragged, tracked and
  // pointed-at members are released.  Presses for kDialogPressGuardMs
  // afterwards are ignored.
  bool AttachDialog(CastMemberDialog* dialog, bool keepPointer, bool asTop);
  // Detaches (when detachFirst) and removes every dialog member; answers
  // whether there was one.
  bool ForceDialogsDispose(bool detachFirst);
  bool TopDialogUp() const { return _topDialog != nullptr; }
  bool ModalDialogUp() const;
  bool IsModalDialogUp() const;
  void SetDialogAttachListener(DialogAttachListener* listener) { _dialogAttachListener = listener; }
  static constexpr unsigned kDialogPressGuardMs = 350;
  // The cancelling release and move sent to members when a dialog comes.
  static constexpr int kCancelPosition = 10000;

  // Canvas coordinates; members are visited front to back.
  void MouseDown(int x, int y, int button);
  void MouseUp(int x, int y, int button);
  void MouseDrag(int x, int y);
  void MouseMove(int x, int y);
  void MouseHover(int x, int y);
  // Answers whether the hover goes on.
  bool MouseHoverEnded(int x, int y, bool sameMemberCheck);
  void JoystickButtonDown(int x, int y, int button);
  void JoystickButtonUp(int x, int y, int button);
  void JoystickTriggerMove(int a, int b, int c, int d);
  void JoystickMove(int x, int y, int a, int b, int c, int d);
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric);
  bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric);
  void SetInputCatcher(InputCatcher* catcher) { _inputCatcher = catcher; }
  InputCatcher* GetInputCatcher() const { return _inputCatcher; }
  void Dragging(CastMember* m) { _dragMember = m; }
  void Tracking(CastMember* m) { _trackMember = m; }
  CastMember* GetDragObj() const { return _dragMember; }
  CastMember* GetTrackObj() const { return _trackMember; }
  void CancelDragging();
  void CancelTracking();
  void ResetMouseOverObj() { _mouseOverMember = nullptr; }
  // The handled flags of the last routed event of each kind.
  bool MouseDownHandled() const { return _mouseDownHandled; }
  bool MouseUpHandled() const { return _mouseUpHandled; }
  bool MouseDragHandled() const { return _mouseDragHandled; }
  bool MouseMoveHandled() const { return _mouseMoveHandled; }
  // Cleared by the manager before it delivers a queued event.
  void ClearMouseHandled() { _mouseDownHandled = _mouseUpHandled = false; }
  void ClearJoystickHandled() { _joystickButtonDownHandled = _joystickButtonUpHandled = false; }
  CastMemberDialog* GetPressedDialog() const { return _pressedDialog; }
  unsigned GetDialogAttachTime() const { return _dialogAttachTime; }

  // Receivers: drop and click targets; restricted ones are skipped.
  void AddReceiver(Receiver* r);
  void RemoveReceiver(Receiver* r);
  void RemoveAllReceivers() { _receivers.clear(); }
  bool ReceiversContains(const Receiver* r) const;
  void SetRestrictionOn(Receiver* r);
  void LiftRestrictionOn(Receiver* r);
  void RemoveAllRestricted() { _restrictedReceivers.clear(); }
  bool RestrictedContains(const Receiver* r) const;
  // The receiver that accepts m dropped at its centre, else at one of its
  // quarter points; null when none (the InputCatcher is told).
  Receiver* DetermineReceiverOnDrag(CastMember* m);
  Receiver* DetermineReceiverOnClick(CastMember* m);

  // ---- full-screen Flash movie ------------------------------------------
  // Stops a movie that is shown; answers whether the new one started, which
  // needs the Flash player (false while it is not available).
  bool StartFullScreenFlashMovie(const std::wstring& name, int level, bool keepLastFrame, int startFrame,
                                 int stopFrame);
  void StopFullScreenFlashMovie();
  // The movie is shown and its window answers that it plays.
  bool IsFullScreenFlashMoviePlaying() const;
  int GetFlashLevel() const { return _flashLevel; }
  Image* GetFlashFrameImage() const;
  // Once a frame while a movie is shown: a playing movie is stepped and
  // its frames copied; a stopped one is closed (its last frame kept in the
  // background when asked).
  void AnimateFullScreenMovie();

  // True when the manager's canvas keeps dirty rectangles for areas off
  // screen (Canvas::EnableOffscreenDirtyRects).
  bool KeepsOffscreenDirtyRects() const;

  // Called by a member's destructor: the member leaves every list and
  // pointer of every live cast.
  static void Forget(CastMember* member);

 private:
  void ForgetHere(CastMember* member);
  void RoutePadButton(int x, int y, int button, bool down);
  bool RouteKey(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric, bool down);
  void RepaintAll();
  bool HighDetail() const;
  // The manager runs a screen transition that has begun and not ended.
  bool TransitionRunning() const;
  bool ManagerMasterFadeIsFull() const { return false; }
  void TakeOut(CastMember* member);
  void FreeZoomedBackground();
  void ReleaseBackgroundLock();
  void BlitFadeCanvas(Canvas* canvas, Fr::Rectangle* area);
  void CompleteRemoval(CastMember* member, std::vector<CastMember*>& walk, size_t index);

  // A copy of a member list being walked; Forget clears its entries.
  struct Walk {
    // A copy of `from`, back to front when reversed.
    Walk(Cast* cast, const std::vector<CastMember*>& from, bool reversed);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    Cast* cast;
    std::vector<CastMember*> members;
  };

  std::vector<CastMember*> _members;
  std::vector<std::unique_ptr<Fr::Rectangle>> _dirtyRects;
  std::vector<std::unique_ptr<Fr::Rectangle>> _keptDirtyRects;
  std::vector<CastMember*> _removedMembers;
  std::vector<Receiver*> _receivers;
  std::vector<Receiver*> _restrictedReceivers;
  AnimationManager* _animationManager;
  Image* _background = nullptr;
  SDL_Surface* _zoomedBackground = nullptr;
  int _zoomOffsetX = 0, _zoomOffsetY = 0;
  CastMember* _dragMember = nullptr;
  CastMember* _trackMember = nullptr;
  CastMember* _mouseOverMember = nullptr;
  CastMember* _hoverMember = nullptr;
  CastMember* _joystickOverMember = nullptr;
  CastMemberDialog* _modalDialog = nullptr;
  CastMemberDialog* _topDialog = nullptr;
  int _fadeAlpha = 255;
  Canvas* _fadeCanvas;
  bool _fadeActive = false;
  int _fadePriority = -2;
  CastMemberDialog* _pressedDialog = nullptr;
  CastMember* _cursor = nullptr;
  InputCatcher* _inputCatcher = nullptr;
  CastMember* _fpsText = nullptr;  // a text member, in _members
  bool _showFps = false;
  unsigned _fpsWindowStart = 0;
  int _fps = 0;
  int _fpsFrames = 0;
  DialogAttachListener* _dialogAttachListener = nullptr;
  int _backgroundOffset = 0;
  Color _backgroundFill{0, 0, 0, 255};
  std::wstring _backgroundName;
  unsigned _dialogAttachTime = 0;
  double _ticks = 0;
  double _prevTicks = 0;
  unsigned _lastAnimateTime = 0;
  bool _fadeSpecialShown = true;
  bool _fullScreenMovie = false;
  int _flashLevel = 0;
  double _ticksPerMs = 0.1;
  bool _velocityPaused = false;
  int _ticksThisFrame = 0;
  bool _mouseDownHandled = false, _mouseUpHandled = false, _mouseDragHandled = false, _mouseMoveHandled = false;
  bool _joystickButtonDownHandled = false, _joystickButtonUpHandled = false, _joystickTriggerHandled = false,
       _joystickMoveHandled = false;

  // Walks nest (a broadcast from inside Animate); more spare buffers than
  // this are not kept.
  static constexpr size_t kSpareWalkBuffers = 4;
  std::vector<Walk*> _walks;  // copies being walked, innermost last
  std::vector<std::vector<CastMember*>> _spareWalkBuffers;
};
