// The input-method handler: editing a dialog item with the editor's queue.
// Depends on InputMethod (the queue), DialogItem and CastMemberDialog (the
// item and where it stands), CastMemberText and Cast (the composition
// member) and the input-method stand-in (switching the editor off).
#include "framework/scene/ImeHandler.h"

#include <algorithm>
#include <cwchar>

#include "framework/scene/Cast.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/CastMemberText.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/InputMethod.h"
#include "platform/inputmethod/InputMethodSystem.h"

// Static, so all handlers share one buffer; ImeCheck() empties it after each result.
wchar_t ImeHandler::_resultBuffer[ImeHandler::kResultBufferUnits] = {};
bool ImeHandler::_clearResultAtFirstCheck = true;

ImeHandler::ImeHandler() : Debug(L"ImeHandler") { _available = InputMethod_Init() == InputMethodCodes::kOk; }

ImeHandler::~ImeHandler() { ReleaseComposition(); }

// The field and the listener are cleared before the deletion, so the member's removal does not
// call back into this handler, which may itself be in its destructor. A member with a cast is
// deleted through that cast, one without directly.
void ImeHandler::ReleaseComposition() {
  CastMemberText* member = _compositionText;
  _compositionText = nullptr;
  if (!member) return;
  member->SetRemoveListener(nullptr);
  if (Cast* cast = member->GetCast()) {
    cast->SafeDelete(member);
  } else {
    delete member;
  }
}

void ImeHandler::Remove(CastMember* member, bool) {
  if (member == _compositionText) _compositionText = nullptr;
}

void ImeHandler::AppendResult(const wchar_t* text) {
  if (!text) return;
  // The buffer keeps room for its terminator; a longer result is cut.
  size_t used = std::wcslen(_resultBuffer);
  for (; *text && used + 1 < static_cast<size_t>(kResultBufferUnits); ++text) _resultBuffer[used++] = *text;
  _resultBuffer[used] = L'\0';
}

// An item with 9 characters leaves room for 3. One already past 12 leaves 0, never a negative
// number, which the callers' cast to size_t would turn into a huge length.
int ImeHandler::RoomBesideItem() {
  const int held = _item ? static_cast<int>(_item->GetText().size()) : 0;
  return std::max(0, kMaxItemChars - held);
}

int ImeHandler::StartInput(DialogItem* item, Font* font) {
  if (_item || !_available) return 0;
  _item = item;
  _font = font;
  CastMemberDialog* dialog = item ? item->GetDialog() : nullptr;
  Cast* cast = dialog ? dialog->GetCast() : nullptr;
  // The member stands at the dialog's position plus the item's: a dialog at x 100 and an item at x
  // 20 give 120. A missing dialog or item counts as 0.
  const int x = (dialog ? dialog->GetX() : 0) + (item ? item->GetX() : 0);
  const int y = (dialog ? dialog->GetY() : 0) + (item ? item->GetY() : 0);
  const Color red(255, 0, 0, 255), black(0, 0, 0, 255);
  _compositionText = new CastMemberText(cast, L"", font, red, red, black, kCompositionWidth, x, y,
                                        kCompositionPriority);
  // If the cast removes the member first, Remove() nulls _compositionText, so later calls do not
  // touch a deleted member.
  _compositionText->SetRemoveListener(this);
  _compositionText->Show();
  return 1;
}

int ImeHandler::EndInput(DialogItem* item) {
  if (!_available || !item || item != _item) return 0;
  // The composition's text must be read before ReleaseComposition() gives the member up.
  // MessageChange() has already cut it to the room beside the item.
  if (_compositionText) {
    _item->SetText(_item->GetText() + _compositionText->GetText());
    _compositionText->Hide();
  }
  ReleaseComposition();
  _item = nullptr;
  _font = nullptr;
  InputMethod_Reset();
  ClearResult();
  CloseIme();
  return 1;
}

int ImeHandler::OnKeyDown(SDLKey key, SDLMod, unsigned short) {
  // Return passes to the engine when no composition is pending, so it can still act on the dialog;
  // with one pending it belongs to the editor.
  if (_item && _imeOpen && !(key == SDLK_RETURN && _compositionLength == 0)) return 0;
  return 1;
}

int ImeHandler::OnKeyUp(SDLKey, SDLMod, unsigned short) { return _item && _imeOpen ? 0 : 1; }

void ImeHandler::GetCaretColor(Color& color) {
  if (_imeOpen) color = Color(255, 0, 0, 255);
}

void ImeHandler::CloseIme() { kxime::SetOpenStatus(false); }

void ImeHandler::ImeCheck() {
  // The flag is static too, so this clearing happens once in the process, not once for each
  // handler.
  if (_clearResultAtFirstCheck) {
    _clearResultAtFirstCheck = false;
    ClearResult();
  }
  if (InputMethod_GetEventNumber() == 0) return;
  switch (InputMethod_GetCurrentMessage()) {
    case InputMethodCodes::kImeOn:
      _imeOpen = true;
      // The reset clears the whole queue, so events waiting behind this one are dropped as well.
      InputMethod_Reset();
      ClearResult();
      _compositionLength = 0;
      break;
    case InputMethodCodes::kComposition:
      MessageChange(InputMethod_GetCurrentCursorPosition());
      break;
    case InputMethodCodes::kResult: {
      // The string belongs to the front event, so it is copied into the buffer before the reset
      // below destroys that event.
      AppendResult(InputMethod_GetCurrentEditingString());
      if (_item) {
        std::wstring add(_resultBuffer);
        // With 10 characters in the item and a result of 5, only the first 2 are added.
        add.resize(std::min(add.size(), static_cast<size_t>(RoomBesideItem())));
        _item->SetText(_item->GetText() + add);
        if (_compositionText) _compositionText->SetText(L"");
      }
      // The reset empties the queue, this event with it.
      InputMethod_Reset();
      ClearResult();
      _compositionLength = 0;
      break;
    }
    case InputMethodCodes::kImeOff:
      _imeOpen = false;
      break;
    default:
      break;
  }
  // Takes off the event just handled; the cases that reset have already cleared the queue, and an
  // empty queue is accepted here.
  InputMethod_MoveNextEvent();
}

void ImeHandler::MessageChange(int cursor) {
  const wchar_t* raw = InputMethod_GetCurrentEditingString();
  const std::wstring text = raw ? raw : L"";
  const size_t room = static_cast<size_t>(RoomBesideItem());
  if (cursor == 0) {
    if (_item && _compositionText) _compositionText->SetText(L"");
    _compositionLength = 0;
    return;
  }
  // The cursor counts bytes: two a UTF-16 unit.
  const size_t at = std::min(text.size(), static_cast<size_t>(std::max(0, cursor / 2)));
  std::wstring shown = text.substr(0, at);
  if (at < text.size()) shown = text.substr(at);
  shown.resize(std::min(shown.size(), room));
  if (_compositionText) _compositionText->SetText(shown);
  // Counted after the cut, so beside a full item the length is 0 and OnKeyDown() lets Return
  // through.
  _compositionLength = static_cast<int>(shown.size());
}
