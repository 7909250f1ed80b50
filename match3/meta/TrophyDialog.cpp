// The trophy pages: their texts by the trophies won, paging and the room's
// input.
#include "match3/meta/TrophyDialog.h"

#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/meta/TrophyDialogScript.h"
#include "match3/meta/CollectionHost.h"

namespace {

// Reuses one picture member and two text members for all the pages, swapping their content at each
// page turn. The constructor reads the page data and builds the text members. Open and later
// paging both go through ShowPage, which makes the picture member at its first call. The pages own
// the pictures, and the picture member only points at the one on show.
constexpr int kTrophyTypes[TrophyDialog::kPages] = {1, 3, 2};

}  // namespace

// A page outside 0 to 2 gives 0, so the index needs no check beforehand; page 1 gives type 3.
int TrophyDialog::TrophyType(int page) { return page >= 0 && page < kPages ? kTrophyTypes[page] : 0; }

TrophyDialog::TrophyDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                           std::wstring background)
    : CollectionDialog(owner, application, cast, layout, background) {
  AnimationManager* scene = GetSecondaryAnim();
  InstallScript(std::make_unique<TrophyDialogScript>(this, scene ? scene->GetGameTime() : nullptr));
  for (int i = 0; i < kPages; ++i) {
    wchar_t section[16];
    std::swprintf(section, 16, L"trophy%d", i);
    Page& p = _pages[i];
    p.image = ReadText(_layout, section, L"image", L"");
    p.title = ReadText(_layout, section, L"title", L"");
    p.text = ReadText(_layout, section, L"text", L"");
    p.textEmpty = ReadText(_layout, section, L"text_empty", L"");
  }
  const Color black(0, 0, 0, 255);
  Font* titleFont = KeepFont(_layout ? _layout->GetFont(L"title") : nullptr);
  const Color titleColour = _layout ? _layout->ValueAsColor(L"title", L"col", black) : black;
  const FrPoint titlePos = _layout ? _layout->ValueAsPoint(L"title", L"pos", FrPoint(0, 0)) : FrPoint(0, 0);
  const int titleWidth = ReadInt(_layout, L"title", L"width", kTitleWidth);
  Font* textFont = KeepFont(_layout ? _layout->GetFont(L"text") : nullptr);
  const Color textColour = _layout ? _layout->ValueAsColor(L"text", L"col", black) : black;
  const FrPoint textPos = _layout ? _layout->ValueAsPoint(L"text", L"pos", FrPoint(0, 0)) : FrPoint(0, 0);
  const int textWidth = ReadInt(_layout, L"text", L"width", kTextWidth);
  _imagePos = _layout ? _layout->ValueAsPoint(L"image", L"pos", FrPoint(0, 0)) : FrPoint(0, 0);
  Cast* own = OwnCast();
  _titleMember = new CastMemberTextImage(own, L"", titleFont, titleColour, titlePos.x, titlePos.y, kMemberPriority,
                                         titleWidth, 0);
  _titleMember->Justify(0, false);
  _titleMember->SetBold(true);
  _titleMember->SetDropShadow(2, 2, black, 255);
  _textMember = new CastMemberTextImage(own, L"", textFont, textColour, textPos.x, textPos.y, kMemberPriority,
                                        textWidth, 0);
  _textMember->Justify(0, false);
  _textMember->SetWrap(true);
  _textMember->SetUseAtAsLineBreak(true);
  _textMember->Justify(1, true);
  _textMember->SetDropShadow(1, 1, black, 255);
}

TrophyDialog::~TrophyDialog() {
  // The member must let go of the page's picture before the loop below frees it.
  if (_imageMember) _imageMember->SetImage(nullptr);
  DropMember(_imageMember);
  DropMember(_titleMember);
  DropMember(_textMember);
  for (Page& p : _pages) p.picture.reset();
}

void TrophyDialog::BlockRoom() {
  if (_owner) _owner->SetTournamentRoomInputEnabled(false);
}

void TrophyDialog::GiveRoomInputBack() { SetMenuButtonInput(true); }

void TrophyDialog::Open(int buttonId) {
  BeginOpening();
  // Pictures left from an earlier opening go first, so this opening loads its own. The pending
  // flag is cleared because the release it asks for has just been done.
  ReleasePictures();
  _releasePending = false;
  // Button 118 gives page 118 - 117 = 1. An id outside the three buttons is wrapped by ShowPage.
  ShowPage(buttonId - kFirstTrophyButtonId);
  if (AnimationManager* scene = GetSecondaryAnim()) scene->RepaintAll(false);
}

void TrophyDialog::ShowPage(int index) {
  // This is a jump to the other end and not a modulo: -1 gives page 2, and both 3 and 5 give page
  // 0.
  if (index < 0) index = kPages - 1;
  if (index >= kPages) index = 0;
  _currentPage = index;
  Page& p = _pages[index];
  // A page turned back to during the same opening still has its picture and does not load it
  // again.
  if (!p.picture) p.picture = std::make_unique<Image>(p.image, nullptr);
  if (!_imageMember) {
    _imageMember = new CastMemberImage(OwnCast(), p.picture.get(), _imagePos.x, _imagePos.y, kMemberPriority, false);
  }
  _imageMember->SetImage(p.picture.get());
  _imageMember->Show();
  _titleMember->SetText(p.title, false);
  // The award is asked for at each showing, so a trophy won since construction changes the text
  // without reading the layout again. Without an owner the page reads as not won.
  const bool won = _owner && _owner->GetTrophyAwarded(TrophyType(index));
  _textMember->SetText(kTextIndent + (won ? p.text : p.textEmpty), false);
  // Made without a text, the members show once they have one.
  _titleMember->Show();
  _textMember->Show();
}

void TrophyDialog::Close() {
  if (_owner) _owner->SetTournamentRoomInputEnabled(true);
  CollectionDialog::Close();
}

void TrophyDialog::ReleasePictures() {
  // The member stays alive without a picture; the next ShowPage gives it one.
  if (_imageMember) _imageMember->SetImage(nullptr);
  for (Page& p : _pages) p.picture.reset();
}
