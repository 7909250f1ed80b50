// The rules box.  Depends on the shared rules layout and its button
// controls.
#include "framework/dialogs/RulesDialog.h"

#include <algorithm>

#include "framework/dialogs/ConfigFileRulesDialog.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/DialogItem.h"

RulesDialog::RulesDialog(ConfigFileRulesDialog* layout, Cast* cast, int id, DialogAttributes* attributes,
                         DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener), _layout(layout) {
  SetName(L"RulesDialog");
  // The page must be set before AddItems, which reads the title and rule of _page. AddItems is
  // virtual, but called from a constructor it runs this class's version and not a subclass's.
  _page = 1;
  AddItems();
}

RulesDialog::~RulesDialog() {
  for (auto& [control, item] : _made) {
    // The layout is shared, so a later box may have put its own item into the control by now; only
    // an item that is still this box's is cleared.
    if (item && control->GetItem() == item) control->SetItem(nullptr);
  }
}

DialogItem* RulesDialog::AddButtonControl(ControlButton* button, int id, int exitCode) {
  if (!button) return nullptr;
  button->AddTo(this, id, exitCode);
  DialogItem* item = button->GetItem();
  // The control may hold an item that is not among this box's. It is then noted as null, so
  // callers don't touch it and the destructor leaves the control alone.
  if (item && std::find(_items.begin(), _items.end(), item) == _items.end()) item = nullptr;
  _made.emplace_back(button, item);
  return item;
}

void RulesDialog::AddItems() {
  if (!_layout) return;
  ConfigFileRulesDialog& l = *_layout;
  const int pages = l.GetPages();
  _doneItem = AddButtonControl(l.GetDoneButton(), kDoneId, kConfirmId);
  if (pages > 1) {
    _nextItem = AddButtonControl(l.GetNextButton(), kNextId, 0);
    _prevItem = AddButtonControl(l.GetPrevButton(), kPrevId, 0);
    // The box opens on page 1, which has no page before it.
    if (_prevItem) _prevItem->SetInactive(true);
  }
  // One frame a page; a layout without pages still shows the first frame.
  _pictureItem = AddImage(l.GetPicture(), l.GetPicturePos().x, l.GetPicturePos().y, std::max(pages, 1), 0, true,
                          kPictureId, 1, 0);
  const std::wstring title = l.GetTitle(_page);
  _titleItem = AddText(title, l.titlePos.x, l.titlePos.y, 0, l.titleColour, l.titleFont, l.titleJustify, l.titleWidth);
  if (_titleItem) {
    _titleItem->SetShadowDepth(l.titleShadowDepth);
    _titleItem->SetText(title.empty() ? L" " : title);
  }
  const std::wstring rule = l.GetRule(_page);
  _ruleItem = AddTextBox(rule, l.textPos.x, l.textPos.y, l.textColour, l.textFont, l.textJustify, l.textDim,
                         DialogItem::kAlignCentre, 0);
  if (_ruleItem) {
    _ruleItem->SetShadowDepth(l.textShadowDepth);
    _ruleItem->SetText(rule);
  }
}

void RulesDialog::DialogButtonClicked(int, int button, int) {
  PlayNamedSound(L"AU_DIALOG_SELECT");
  if (!_layout) return;
  const int pages = _layout->GetPages();
  if (button == kNextId) {
    // With 3 pages, Next on page 2 gives page 3, which is the last, so Next goes inactive and
    // Previous active. With no pages the limit is 1 and the page stays put.
    _page = std::min(_page + 1, std::max(pages, 1));
    if (_nextItem && _page == pages) _nextItem->SetInactive(true);
    if (_prevItem) _prevItem->SetInactive(false);
  } else if (button == kPrevId) {
    _page = std::max(_page - 1, 1);
    if (_prevItem && _page == 1) _prevItem->SetInactive(true);
    if (_nextItem) _nextItem->SetInactive(false);
  } else {
    // Done and unknown buttons turn no page, so nothing is redrawn for them.
    return;
  }
  ShowPage();
}

void RulesDialog::ShowPage() {
  // _layout is used untested because DialogButtonClicked has already returned when it is null.
  const std::wstring title = _layout->GetTitle(_page);
  if (_titleItem) _titleItem->SetText(title.empty() ? L" " : title);
  if (_ruleItem) _ruleItem->SetText(_layout->GetRule(_page));
  // Pages count from 1 and frames from 0, so page 3 shows frame 2.
  if (_pictureItem) _pictureItem->SetFrame(_page - 1, 0);
  RepaintAll(nullptr);
}
