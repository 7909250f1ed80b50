// The tell-a-friend box.  Depends on the layout's values and the dialog's
// text items.
#include "framework/dialogs/TellAFriendDialog.h"

#include "framework/core/StringUtils.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "framework/dialogs/DialogItem.h"

// The null passed to the base class is the absent dialog attributes. SetupDialog is virtual, but
// called from here it runs this class's version, since a derived part does not exist yet.
TellAFriendDialog::TellAFriendDialog(ConfigFileTellAFriendDialog* layout, Cast* cast, int id,
                                     DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, nullptr, listener) {
  SetupDialog(layout);
}

void TellAFriendDialog::SetupDialog(ConfigFileTellAFriendDialog* layout) {
  SetName(L"TellAFriendDialog");
  _layout = layout;
  // Without a layout every item stays null: GetFrom and GetTo then answer empty strings,
  // CheckEMail answers false, and no label is touched.
  if (!layout) return;
  auto input = [this](AddressBoxInput& in, int id) {
    // Any character may be typed: addresses need "@" and ".".
    return AddTextInput(L"", in.pos.x, in.pos.y, in.dim.w, in.dim.h, id, in.font, in.colour, in.backColour, in.limit,
                        false, 0);
  };
  _senderInput = input(layout->sender, kSenderInputId);
  _friendInput = input(layout->friendInput, kFriendInputId);
  AddressBoxText& b = layout->body;
  _body = AddText(L"", b.pos.x, b.pos.y, 0, b.colour, b.font, b.justify, b.width);
  // AddText's answer is tested before use, and the getters and refusals below test the kept items
  // again.
  if (_body) {
    _body->SetShadowDepth(b.shadowDepth);
    _body->SetText(layout->title);
  }
  auto label = [this](AddressBoxText& t, const std::wstring& text) {
    DialogItem* item = AddText(L"", t.pos.x, t.pos.y, 0, t.colour, t.font, t.justify, t.width);
    if (item) {
      item->SetShadowDepth(t.shadowDepth);
      item->SetText(text);
    }
    return item;
  };
  _senderLabel = label(layout->senderLabel, layout->from);
  _friendLabel = label(layout->friendLabel, layout->to);
}

void TellAFriendDialog::DoState(int state) { CastMemberDialog::DoState(state); }

std::wstring TellAFriendDialog::GetFrom() {
  return _senderInput ? StringUtils::Trim(_senderInput->GetText()) : std::wstring();
}

std::wstring TellAFriendDialog::GetTo() {
  return _friendInput ? StringUtils::Trim(_friendInput->GetText()) : std::wstring();
}

namespace {

bool HasControlCharacter(const std::wstring& text) {
  for (wchar_t c : text) {
    // Blank (0x20) and 0xa0 lie just outside the two ranges and pass; a tab or line break inside
    // the text does not.
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return true;
  }
  return false;
}

}  // namespace

bool TellAFriendDialog::IsSendableAddress(const std::wstring& address) {
  // The search for "@" starts at index 1, so "a.b@c" passes while "@b.c" fails. On a one-character
  // text it starts at the end and simply finds nothing.
  if (address.empty() || HasControlCharacter(address)) return false;
  // The "@" may not be the first character; a dot anywhere counts.
  return address.find(L'@', 1) != std::wstring::npos && address.find(L'.') != std::wstring::npos;
}

// An empty sender passes, because the test finds no character to refuse.
bool TellAFriendDialog::IsSendableSender(const std::wstring& sender) { return !HasControlCharacter(sender); }

bool TellAFriendDialog::CheckEMail() {
  // The text tested is the trimmed one that GetTo hands out, so blanks around an address do not
  // refuse it.
  if (IsSendableAddress(GetTo())) return true;
  if (_friendLabel && _layout) _friendLabel->SetText(_layout->notValid);
  return false;
}

// Only shows the refusal; IsSendableSender makes the test and leaves the label alone.
void TellAFriendDialog::RefuseSender() {
  if (_senderLabel && _layout) _senderLabel->SetText(_layout->notValid);
}
