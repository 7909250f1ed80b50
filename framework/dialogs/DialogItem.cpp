// Dialog items: the part the input-method handler uses.
#include "framework/dialogs/DialogItem.h"

DialogItem::DialogItem() : Debug(L"DialogItem") {}

DialogItem::~DialogItem() = default;

void DialogItem::SetText(const std::wstring& text) { _text = text; }

void DialogItem::SetPosition(int x, int y) {
  _x = x;
  _y = y;
}
