// The paged collections: their page styles, the pages of the contents file,
// the page display and the pictures' release.
#include "match3/meta/PagedCollectionDialog.h"

#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "match3/meta/CollectionHost.h"

PagedCollectionDialog::PagedCollectionDialog(const Kind& kind, CollectionHost* owner, Framework* application, Cast* cast,
                                             ConfigFile* layout, const std::wstring& background)
    : CollectionDialog(owner, application, cast, layout, background), _kind(kind) {
  // The dialog's own copy of the kind is held between 1 and kMaxVariants, since the count bounds
  // the indexes into the per-variant members. At least one must exist because Open and ShowPage
  // fall back to variant 0.
  if (_kind.variants < 1) _kind.variants = 1;
  if (_kind.variants > kMaxVariants) _kind.variants = kMaxVariants;
}

PagedCollectionDialog::~PagedCollectionDialog() {
  // The members let go of the pictures at once (their removal from the
  // scene finishes later), then the entries free them.
  for (int v = 0; v < kMaxVariants; ++v) {
    if (_imageMembers[v]) _imageMembers[v]->SetImage(nullptr);
    DropMember(_imageMembers[v]);
    DropMember(_titleMembers[v]);
    DropMember(_textMembers[v]);
  }
  // _pages holds plain pointers into the entries that the variant lists own, so it is emptied
  // before them.
  _pages.clear();
  ClearPages();
}

// Items count from 1. The kind's format must take exactly one int and yield at most 63 characters,
// as the buffer also holds the terminator.
std::wstring PagedCollectionDialog::ItemSection(int item) const {
  wchar_t section[64];
  std::swprintf(section, 64, _kind.itemFormat, item);
  return section;
}

// Reads the styles in the order the kind gives. Numbers outside the variants in use are skipped,
// and a variant the order leaves out keeps its default style.
void PagedCollectionDialog::ReadStyles() {
  for (int i = 0; i < _kind.variants; ++i) {
    const int v = _kind.styleOrder[i];
    if (v >= 0 && v < _kind.variants) ReadStyle(v);
  }
}

// The variant's suffix is added to the section names: a suffix of "2" reads "title2", "text2" and
// "image2". Without a layout file the style stays as it was.
void PagedCollectionDialog::ReadStyle(int v) {
  ConfigFile* file = _layout;
  if (!file) return;
  const std::wstring suffix = _kind.suffixes[v];
  const Color black(0, 0, 0, 255);
  PageStyle& s = _styles[v];
  const std::wstring title = L"title" + suffix, text = L"text" + suffix, image = L"image" + suffix;
  s.titleFont = KeepFont(file->GetFont(title));
  s.titleColour = file->ValueAsColor(title, L"col", black);
  s.titlePos = file->ValueAsPoint(title, L"pos", FrPoint(0, 0));
  s.titleWidth = ReadInt(file, title, L"width", L"NoDefault");
  s.titleJustify = ReadInt(file, title, L"justify", 0);
  s.titleShadowColour = file->ValueAsColor(title, L"shadowcol", black);
  s.titleShadowOffset = file->ValueAsPoint(title, L"shadowpos", FrPoint(1, 1));
  s.titleShadowAlpha = ReadInt(file, title, L"shadowalpha", 255);
  s.textFont = KeepFont(file->GetFont(text));
  s.textColour = file->ValueAsColor(text, L"col", black);
  s.textPos = file->ValueAsPoint(text, L"pos", FrPoint(0, 0));
  s.textSize = file->ValueAsDimension(text, L"dim", Dimension(0, 0));
  s.textJustify = ReadInt(file, text, L"justify", 0);
  s.textShadowColour = file->ValueAsColor(text, L"shadowcol", black);
  s.textShadowOffset = file->ValueAsPoint(text, L"shadowpos", FrPoint(1, 1));
  s.textShadowAlpha = ReadInt(file, text, L"shadowalpha", 255);
  s.imagePos = file->ValueAsPoint(image, L"pos", FrPoint(0, 0));
}

// Open and BuildPages both take their count from here, so they agree on the capped number. A
// negative count becomes 0.
int PagedCollectionDialog::ItemCount(ConfigFile* contents) {
  const int n = ReadInt(contents, _kind.listSection, _kind.countKey, 0);
  if (n > kMaxItems) {
    DebugVar2(0, L"%ls lists %d items; the first %d are shown.", _kind.listSection, n, kMaxItems);
    return kMaxItems;
  }
  return n < 0 ? 0 : n;
}

// Adds one entry per variant for each item, so item i stands at index i - 1 in every variant's
// list, which Open relies on; 3 items in 2 variants make 6 entries. It appends, so the lists must
// be empty beforehand. Only the picture's name is read here, not the picture.
void PagedCollectionDialog::BuildPages(ConfigFile* contents) {
  const int n = ItemCount(contents);
  if (n < 1) return;
  for (int i = 1; i <= n; ++i) {
    const std::wstring section = ItemSection(i);
    for (int v = 0; v < _kind.variants; ++v) {
      const std::wstring suffix = _kind.suffixes[v];
      auto entry = std::make_unique<JewelPageEntry>();
      entry->title = ReadText(contents, section, (L"title" + suffix).c_str(), _kind.pageKeyDefault);
      entry->text = ReadText(contents, section, (L"text" + suffix).c_str(), _kind.pageKeyDefault);
      entry->image = ReadText(contents, section, (L"image" + suffix).c_str(), _kind.pageKeyDefault);
      entry->variant = v;
      _variantLists[v].push_back(std::move(entry));
    }
  }
}

void PagedCollectionDialog::ClearPages() {
  for (auto& list : _variantLists) list.clear();
}

// The order matters: the members drop their picture pointers first, then the page pointers go, and
// last the entries that own the pictures. The members themselves stay for the next opening.
void PagedCollectionDialog::ReleasePictures() {
  for (CastMemberImage* member : _imageMembers) {
    if (member) member->SetImage(nullptr);
  }
  _pages.clear();
  ClearPages();
}

void PagedCollectionDialog::Open(ConfigFile* contents, int buttonId) {
  const int n = ItemCount(contents);
  if (n < 1) {
    // Without a page there is nothing to show: the room stays as it is.
    DebugVar2(0, L"The collection \"%ls\" lists no items; its page does not open.", _kind.listSection);
    Hide();
    return;
  }
  BeginOpening();
  // The pages of the last opening go before the new ones are read.
  ReleasePictures();
  _releasePending = false;
  BuildPages(contents);
  _pages.clear();
  for (int i = 1; i <= n; ++i) {
    int v = VariantOf(contents, i);
    // A variant the collection does not have (an artifact level outside 0
    // to 2 in an edited profile) shows the first page, not none.
    if (v < 0 || v >= _kind.variants) v = 0;
    if (static_cast<size_t>(i - 1) < _variantLists[v].size()) _pages.push_back(_variantLists[v][i - 1].get());
  }
  if (_pages.empty()) return;
  // Turns the button into a page index: with firstButtonId 121, button 123 is item 3 and index 2.
  // A button outside the items leaves the page shown last, or the first page if that index no
  // longer exists.
  const int item = buttonId - (_kind.firstButtonId - 1);
  if (item >= 1 && item <= n) _currentPage = buttonId - _kind.firstButtonId;
  if (_currentPage < 0 || _currentPage >= PageCount()) _currentPage = 0;
  ShowPage(_currentPage);
  if (AnimationManager* scene = GetSecondaryAnim()) scene->RepaintAll(false);
}

// Makes one picture, title and text member per variant, filled from the first entry shown;
// ShowPage then swaps the contents and does not make them again. Fonts, colours and places are
// taken from the styles at this moment, so ReadStyles must have run before.
void PagedCollectionDialog::MakeMembers(JewelPageEntry* entry) {
  Cast* own = OwnCast();
  for (int v = 0; v < _kind.variants; ++v) {
    const PageStyle& s = _styles[v];
    _imageMembers[v] = new CastMemberImage(own, entry->picture.get(), s.imagePos.x, s.imagePos.y, kMemberPriority,
                                           false);
    auto* title = new CastMemberTextImage(own, entry->title, s.titleFont, s.titleColour, s.titlePos.x, s.titlePos.y,
                                          kMemberPriority, s.titleWidth, 0);
    title->Justify(s.titleJustify, false);
    title->SetBold(true);
    title->SetDropShadow(s.titleShadowOffset.x, s.titleShadowOffset.y, s.titleShadowColour, s.titleShadowAlpha);
    _titleMembers[v] = title;
    auto* text = new CastMemberTextImage(own, entry->text, s.textFont, s.textColour, s.textPos.x, s.textPos.y,
                                         kMemberPriority, s.textSize.w, 0);
    text->Justify(s.textJustify, false);
    text->SetDropShadow(s.textShadowOffset.x, s.textShadowOffset.y, s.textShadowColour, s.textShadowAlpha);
    text->SetWrap(true);
    text->SetUseAtAsLineBreak(true);
    // Comes after the layout's own justify value, which it replaces for kinds that ask for it.
    if (_kind.justifyText) text->Justify(1, true);
    _textMembers[v] = text;
  }
  _membersMade = true;
}

void PagedCollectionDialog::ShowPage(int index) {
  if (index < 0 || index >= PageCount()) return;
  _currentPage = index;
  JewelPageEntry* entry = _pages[static_cast<size_t>(index)];
  // The picture is loaded when its page is first shown and kept by the entry until the pages are
  // released. This must come before MakeMembers, which passes the picture on.
  if (!entry->picture) entry->picture = std::make_unique<Image>(entry->image, nullptr);
  if (!_membersMade) MakeMembers(entry);
  // The page shown before may have used another variant's members, so those of all variants are
  // hidden first.
  for (int v = 0; v < _kind.variants; ++v) {
    if (_imageMembers[v]) _imageMembers[v]->Hide();
    if (_titleMembers[v]) _titleMembers[v]->Hide();
    if (_textMembers[v]) _textMembers[v]->Hide();
  }
  const int v = entry->variant >= 0 && entry->variant < _kind.variants ? entry->variant : 0;
  _imageMembers[v]->SetImage(entry->picture.get());
  _titleMembers[v]->SetText(entry->title, false);
  _textMembers[v]->SetText(kTextIndent + entry->text, false);
  _imageMembers[v]->Show();
  _titleMembers[v]->Show();
  _textMembers[v]->Show();
  // Placed last, since the positions depend on the title, text and picture just set.
  if (_kind.placeMembers) PlaceMembers(v);
}

void PagedCollectionDialog::PlaceMembers(int v) {
  const PageStyle& s = _styles[v];
  CastMemberTextImage* title = _titleMembers[v];
  // Value 2 centres the title in the dialog's rectangle by its measured width. With x 100, width
  // 400 and a title 120 wide it starts at 200 - 60 + 100 = 240. Without a font the width counts as
  // 0 and the title starts at the middle.
  if (s.titleJustify == 2) {
    const int w = s.titleFont ? s.titleFont->TextDim(title->GetText()).w : 0;
    const Fr::Rectangle& r = GetFromRect();
    title->Move(r.w / 2 - w / 2 + r.x, s.titlePos.y, true);
    title->Justify(1, true);
  }
  CastMemberTextImage* text = _textMembers[v];
  // The text is centred in height between the picture's lower edge and the previous-page button. A
  // picture at y 50 and 150 high gives top 200; with the button at 400 and a text 80 high, the
  // text goes to 200 + 100 - 40 = 260. Without the button it is centred on the picture's lower
  // edge.
  const int top = _imageMembers[v]->GetH() + s.imagePos.y;
  const int bottom = _previousButton ? _previousButton->GetRect().y : top;
  const int h = text->GetFromRect().h;
  text->Move(s.textPos.x, top + (bottom - top) / 2 - h / 2, true);
}
