// The callback interfaces through which scenes report to games.  Each has
// empty defaults, so an implementer overrides only what it needs.  The party
// that calls a listener never owns it.
//
//   TimerListener      a Timer started, changed, ticked, stopped, expired
//   ButtonListener     a button member was clicked or hovered
//   CueListener        a member or the engine finished something (CueListener.h)
//   MouseMoveListener  the pointer moved, before the scene sees it
//   RemoveListener     a member's removal from its cast is complete
//   DraggingListener   a member is being dragged
//   Receiver           a drop or click target
//   DialogAttachListener  a dialog was attached to or detached from a cast
//   DialogListener     what the user did in a dialog
//   KeyListener        a key was typed into a text input
#pragma once

#include <SDL.h>

#include <string>

#include "framework/core/TimerListener.h"
#include "framework/core/CueListener.h"

class CastMember;
class CastMemberDialog;

class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void ButtonClicked(int id, int button) {}
  virtual void OnButtonOver(int id, bool over) {}
  virtual void OnMouseUp(int id) {}
  virtual void ButtonClickSound() {}
};

// One per animation manager; true consumes the event.
class MouseMoveListener {
 public:
  virtual ~MouseMoveListener() = default;
  virtual bool MouseMoved(int x, int y) { return false; }
  virtual bool MouseDragged(int x, int y) { return false; }
};

class RemoveListener {
 public:
  RemoveListener() = default;
  RemoveListener(const RemoveListener&) {}
  RemoveListener& operator=(const RemoveListener&) { return *this; }
  virtual ~RemoveListener() = default;
  // With deleted true the member deletes itself right after this call.
  virtual void Remove(CastMember* member, bool deleted) {}
};

class DraggingListener {
 public:
  DraggingListener() = default;
  DraggingListener(const DraggingListener&) {}
  DraggingListener& operator=(const DraggingListener&) { return *this; }
  virtual ~DraggingListener() = default;
  virtual void StartDragging(CastMember* member) {}
  // returned true after a drop that no receiver accepted.
  virtual void EndDragging(CastMember* member, bool returned) {}
  virtual void OnDrag(CastMember* member) {}
};

class Receiver {
 public:
  Receiver() = default;
  Receiver(const Receiver&) {}
  Receiver& operator=(const Receiver&) { return *this; }
  virtual ~Receiver() = default;
  virtual bool ReceiverContains(int x, int y) { return false; }
  virtual bool ReceiverAccepts(CastMember* member, bool onDrag) { return false; }
  virtual void ReceiverMoveEnded(CastMember* member) {}
};

class DialogAttachListener {
 public:
  DialogAttachListener() = default;
  DialogAttachListener(const DialogAttachListener&) {}
  DialogAttachListener& operator=(const DialogAttachListener&) { return *this; }
  virtual ~DialogAttachListener() = default;
  // top: the top dialog slot (true) or the modal slot (false).
  virtual void DialogAttached(CastMemberDialog* dialog, int id, bool top) {}
  virtual void DialogDetached(CastMemberDialog* dialog, int id, bool top) {}
};

// Told by a dialog (CastMemberDialog) what its user did; dialogId is the
// dialog's id.  A dialog tells its own operations first, then its external
// listener.  The two DialogItemSet forms differ in their last argument:
// callers pass a std::wstring for the text form (a bare literal would pick
// the bool form).
class DialogListener {
 public:
  DialogListener() = default;
  DialogListener(const DialogListener&) {}
  DialogListener& operator=(const DialogListener&) { return *this; }
  virtual ~DialogListener() = default;
  // The dialog's time-out ran out.
  virtual void DialogTimesUp(int dialogId) {}
  // A button was clicked or its key pressed.
  virtual void DialogButtonClicked(int dialogId, int itemId, int value) {}
  // A text input's text, when the dialog is confirmed.
  virtual void DialogItemSet(int dialogId, int itemId, int subId, std::wstring text) {}
  // An item's state (a slider: its value in place of subId, false).
  virtual void DialogItemSet(int dialogId, int itemId, int subId, bool state) {}
  virtual void DialogDetached(int dialogId) {}
  // A hook for listeners; dialogs never call it.
  virtual void DialogButtonClickSound() {}
};

// Told by a text input (CastMemberTextInput) about the keys typed into it;
// `text` is a copy of the input's visible text.
class KeyListener {
 public:
  KeyListener() = default;
  KeyListener(const KeyListener&) {}
  KeyListener& operator=(const KeyListener&) { return *this; }
  virtual ~KeyListener() = default;
  virtual void OnEnterKey(CastMember* member, std::wstring text) {}
  virtual void OnKeyDown(CastMember* member, SDLKey key, SDLMod modifiers, unsigned short character,
                         bool alphanumeric, std::wstring text) {}
};
