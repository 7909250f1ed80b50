// MessageHandler: a node with a parent link; a message travels upwards from
// the node it is sent to until some node handles it.  Message numbers are
// handed out at run time: the two of the node itself (a child added, a
// child removed) are 0 and 1, and the first number asked for afterwards is 2.
#pragma once

#include "framework/core/Debug.h"

class MessageHandler : public Debug {
 public:
  MessageHandler() = default;
  explicit MessageHandler(MessageHandler* parent);
  // Leaves the parent first, so that it hears of the removal.
  ~MessageHandler() override;
  MessageHandler(const MessageHandler&) = delete;
  MessageHandler& operator=(const MessageHandler&) = delete;

  // Tells the old parent of the removal and the new one of the addition.
  virtual void SetParent(MessageHandler* parent);
  virtual MessageHandler* GetParent() { return _parent; }
  virtual bool HasParent() { return _parent != nullptr; }
  // This node's OnMessage, then its parent's SendMessage; false when none
  // handled it.
  virtual bool SendMessage(unsigned id, void* a, void* b, void* c, void* d);
  // Handles MSGID_AddChild and MSGID_RemoveChild addressed to this node (a).
  virtual bool OnMessage(unsigned id, void* a, void* b, void* c, void* d);
  virtual void OnAddChild(MessageHandler* child) {}
  virtual void OnRemoveChild(MessageHandler* child) {}

  static unsigned GetNextMSGID();

  static const unsigned MSGID_AddChild;
  static const unsigned MSGID_RemoveChild;

 private:
  MessageHandler* _parent = nullptr;  // not owned
};
