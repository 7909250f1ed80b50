#include "framework/core/MessageHandler.h"

// Handed out before the first message number is asked for: the two numbers
// below are defined in this file right after it, so they are 0 and 1.
static unsigned& NextMsgId() {
  static unsigned next = 0;
  return next;
}

const unsigned MessageHandler::MSGID_AddChild = MessageHandler::GetNextMSGID();
const unsigned MessageHandler::MSGID_RemoveChild = MessageHandler::GetNextMSGID();

unsigned MessageHandler::GetNextMSGID() { return NextMsgId()++; }

MessageHandler::MessageHandler(MessageHandler* parent) { SetParent(parent); }

MessageHandler::~MessageHandler() { MessageHandler::SetParent(nullptr); }

void MessageHandler::SetParent(MessageHandler* parent) {
  if (_parent) SendMessage(MSGID_RemoveChild, _parent, this, nullptr, nullptr);
  _parent = parent;
  if (parent) SendMessage(MSGID_AddChild, parent, this, nullptr, nullptr);
}

bool MessageHandler::SendMessage(unsigned id, void* a, void* b, void* c, void* d) {
  if (OnMessage(id, a, b, c, d)) return true;
  return _parent ? _parent->SendMessage(id, a, b, c, d) : false;
}

bool MessageHandler::OnMessage(unsigned id, void* a, void* b, void* c, void* d) {
  if (a != this) return false;
  if (id == MSGID_AddChild) {
    OnAddChild(static_cast<MessageHandler*>(b));
    return true;
  }
  if (id == MSGID_RemoveChild) {
    OnRemoveChild(static_cast<MessageHandler*>(b));
    return true;
  }
  return false;
}
