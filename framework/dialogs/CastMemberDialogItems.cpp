// The dialog's items: the add operations and their refusals, look-ups, check
// boxes and radio buttons by id, removals and pinned layout.  An add
// operation that refuses deletes the item it made and answers null; the
// dialog then keeps no reference to it.
#include <algorithm>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {

// The style SDL_ttf underlines with, and the plain one.
constexpr int kUnderline = 4;
constexpr int kPlain = 0;
// Where an icon sits and how many it has.
constexpr int kIconX = 10, kIconY = 10, kIconFrames = 3;
constexpr int kStandardFrames = 4;

Color White() { return Color(255, 255, 255, 255); }

}  // namespace

// Every add operation ends here once its item is accepted. From then on the dialog owns the item,
// and RemoveElementFromItems is what deletes it singly. The place in _items matters, since ItemAt
// searches from the back and prefers later items.
DialogItem* CastMemberDialog::Append(DialogItem* item) {
  _items.push_back(item);
  return item;
}

bool CastMemberDialog::ValidateText(DialogItem* item) { return item && !item->GetText().empty() && item->GetFont(); }

// The caller gets a new Image and must either have an item destroy it, through
// SetMustDestroyImage(true), or delete it. The cast gives the null a type, so the constructor
// taking a pixel format is picked.
Image* CastMemberDialog::LoadItemImage(const std::wstring& path) {
  return new Image(path, static_cast<SDL_PixelFormat*>(nullptr));
}

// ---- texts ----------------------------------------------------------------------------

DialogItem* CastMemberDialog::AddText(std::wstring text, int x, int y, int id, Color& colour, Font* font,
                                      int alignment, int width) {
  // A space stands in for empty text, because ValidateText refuses an item without any. A null
  // font is still refused.
  if (text.empty()) text = L" ";
  auto* item = new DialogItem(this, DialogItem::kText, x, y, id, alignment, width, false, 0, DialogItem::kAlignCentre);
  item->SetTextProperties(text, font, colour, _textShadowDepth);
  if (!ValidateText(item)) {
    delete item;
    return nullptr;
  }
  return Append(item);
}

// In the forms without a colour, the number of integers decides their meaning: one is y, two are x
// and y, three are y, alignment and width, four are x, y, alignment and width. So AddText(L"Hi",
// 20, 1, 300) sets y 20, alignment 1 and width 300, with x passed on as -1.
DialogItem* CastMemberDialog::AddText(std::wstring text, int y, int alignment, int width) {
  return AddText(std::move(text), -1, y, 0, _foreColor, _textFont, alignment, width);
}

DialogItem* CastMemberDialog::AddText(std::wstring text, int y) {
  return AddText(std::move(text), -1, y, 0, _foreColor, _textFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(std::wstring text, int x, int y, int alignment, int width) {
  return AddText(std::move(text), x, y, 0, _foreColor, _textFont, alignment, width);
}

DialogItem* CastMemberDialog::AddText(std::wstring text, int x, int y) {
  return AddText(std::move(text), x, y, 0, _foreColor, _textFont, 1, 0);
}

// Passes alignment 0, where the forms taking only positions pass 1, so switching between them can
// change the layout.
DialogItem* CastMemberDialog::AddText(std::wstring text, int x, int y, int id, Color& colour, Font* font) {
  return AddText(std::move(text), x, y, id, colour, font, 0, 0);
}

DialogItem* CastMemberDialog::AddClickableText(std::wstring text, int x, int y, Color& colour, Font* font,
                                               int alignment, int width, int id) {
  if (text.empty()) text = L" ";
  auto* item = new DialogItem(this, DialogItem::kClickableText, x, y, id, alignment, width, false, 0,
                              DialogItem::kAlignCentre);
  // The style is set on the font itself, which other items may share, so it is on only while
  // SetTextProperties runs. Afterwards the font is plain, whatever style it had before.
  if (font) font->SetStyle(kUnderline);
  item->SetTextProperties(text, font, colour, _textShadowDepth);
  if (font) font->SetStyle(kPlain);
  if (!ValidateText(item)) {
    delete item;
    return nullptr;
  }
  return Append(item);
}

DialogItem* CastMemberDialog::AddClickableText(std::wstring text, int x, int y, Color& colour, Font* font, int id) {
  return AddClickableText(std::move(text), x, y, colour, font, 0, 0, id);
}

DialogItem* CastMemberDialog::AddTextBox(std::wstring text, int x, int y, Color& colour, Font* font, int alignment,
                                         Dimension size, int verticalAlignment, int id) {
  // Unlike AddText, this puts no space in for empty text: there is no box and the answer is null.
  if (text.empty()) return nullptr;
  auto* item = new DialogItem(this, DialogItem::kTextBox, x, y, id, alignment, size.w, false, size.h,
                              verticalAlignment);
  item->SetTextProperties(text, font, colour, _textShadowDepth);
  if (!ValidateText(item)) {
    delete item;
    return nullptr;
  }
  return Append(item);
}

// ---- check boxes and radio buttons -----------------------------------------------------

DialogItem* CastMemberDialog::AddCheckBox(std::wstring text, int x, int y, int id, bool state, int indent,
                                          Color& colour, Font* font, bool immediate, Image* image, int textOffset) {
  auto* item = new DialogItem(this, DialogItem::kCheckBox, x, y, id, kStandardFrames, immediate, 1);
  item->SetState(state);
  item->SetCommittedState(state);
  item->SetIndent(indent);
  item->SetTextOffset(textOffset);
  item->SetTextProperties(text, font, colour, _textShadowDepth);
  // The dialog's own picture wins; the argument counts only while _checkBoxImage is null. With
  // neither, the box is refused.
  Image* face = _checkBoxImage ? _checkBoxImage : image;
  if (!ValidateText(item) || !face) {
    delete item;
    return nullptr;
  }
  item->SetImage(face);
  return Append(item);
}

DialogItem* CastMemberDialog::AddCheckBox(std::wstring text, int x, int y, int id, bool state, int indent,
                                          bool immediate, Image* image) {
  return AddCheckBox(std::move(text), x, y, id, state, indent, _foreColor, _textFont, immediate, image, 0);
}

DialogItem* CastMemberDialog::AddRadioButton(std::wstring text, int x, int y, int id, int subId, bool selected,
                                             Color& colour, Font* font, bool immediate, Image* image) {
  auto* item = new DialogItem(this, DialogItem::kRadioButton, x, y, id, kStandardFrames, immediate, 1);
  // The id names the group and the sub id the button within it, which is how
  // GetActiveRadioItemSubID can tell which one is on.
  item->SetSubID(subId);
  item->SetTextProperties(text, font, colour, _textShadowDepth);
  Image* face = _radioImage ? _radioImage : image;
  if (!ValidateText(item) || !face) {
    delete item;
    return nullptr;
  }
  item->SetImage(face);
  if (selected) {
    _radioSetting = subId;
    item->Set(&_items, true, -1, -1);
  } else {
    item->SetCommittedState(false);
  }
  return Append(item);
}

DialogItem* CastMemberDialog::AddRadioButton(std::wstring text, int x, int y, int id, int subId, bool selected,
                                             bool immediate) {
  // Passes no image of its own, so this form succeeds only when _radioImage is set.
  return AddRadioButton(std::move(text), x, y, id, subId, selected, _foreColor, _textFont, immediate, nullptr);
}

void CastMemberDialog::SetCheckBox(int id, bool on) {
  DialogItem* item = GetItemByID(id);
  // Set turns a check box over from the state it is given, so a call for a box that already has
  // the wanted value would flip it away.
  if (item && item->GetState() != on) item->Set(&_items, item->GetState(), -1, -1);
}

bool CastMemberDialog::GetCheckBox(int id) {
  DialogItem* item = GetItemByID(id);
  return item && item->GetState();
}

// Serves check boxes as well as radio buttons: the first item of either kind with both ids is
// changed, and without a match nothing happens. A check box being switched off takes the same path
// as a radio button.
void CastMemberDialog::UpdateRadioButton(int id, int subId, bool on) {
  for (DialogItem* item : _items) {
    const int kind = item->GetType();
    if ((kind != DialogItem::kCheckBox && kind != DialogItem::kRadioButton) || item->GetID() != id ||
        item->GetSubID() != subId) {
      continue;
    }
    if (kind == DialogItem::kCheckBox && on) {
      // A click turns the state over: from off, the box ends ticked.
      item->SetState(false);
      item->Set(&_items, false, -1, -1);
      return;
    }
    item->SetState(on);
    if (on) {
      item->Set(&_items, true, -1, -1);
    } else {
      // Switching off does not go through Set, so the committed state, the dirty mark and the
      // repaint are dealt with here.
      item->SetCommittedState(false);
      item->SetDirty();
      RepaintAll(nullptr);
    }
    return;
  }
}

// ---- lines, images, icons ---------------------------------------------------------------

DialogItem* CastMemberDialog::AddLine(int x, int y, int w, int h, Color& colour, int thickness) {
  auto* item = new DialogItem(this, DialogItem::kLine, x, y, -1, 0, 0, false, 0, DialogItem::kAlignCentre);
  item->SetLineSize(w, h, thickness);
  // Supplies the colour. ValidateText is not asked, as it would refuse an item without text or
  // font.
  item->SetTextProperties(L"", nullptr, colour, 0);
  return Append(item);
}

DialogItem* CastMemberDialog::AddLine(int x, int y, int w, int h) {
  // A named variable is needed because AddLine takes the colour by non-const reference, which
  // cannot bind to a temporary.
  Color white = White();
  return AddLine(x, y, w, h, white, -1);
}

DialogItem* CastMemberDialog::AddImage(Image* image, int x, int y, int framesAcross, int frame, bool transparent,
                                       int id, int rows, int row) {
  if (!image) return nullptr;
  auto* item = new DialogItem(this, DialogItem::kImage, x, y, id, framesAcross, false, rows);
  item->SetImage(image);
  if (framesAcross > 1) item->SetFrame(frame, row);
  if (transparent) SetTransparency(image);
  return Append(item);
}

DialogItem* CastMemberDialog::AddImage(std::wstring path, int x, int y, int framesAcross, int frame, bool, int id,
                                       int rows, int row) {
  Image* image = LoadItemImage(path);
  DialogItem* item = AddImage(image, x, y, framesAcross, frame, true, id, rows, row);
  // The image was made here, so the item is told to destroy it. The form taking an Image pointer
  // does not ask for that.
  if (item) item->SetMustDestroyImage(true);
  return item;
}

DialogItem* CastMemberDialog::AddIcon(int index) {
  // Icons count from 1: index 1 shows frame 0 and index 3 shows frame 2, while 0 or less adds
  // nothing.
  if (index <= 0) return nullptr;
  auto* item = new DialogItem(this, DialogItem::kIcon, kIconX, kIconY, -1, kIconFrames, false, 1);
  item->SetImage(_iconImage);
  item->SetFrame(index - 1, 0);
  return Append(item);
}

// ---- buttons ------------------------------------------------------------------------------

DialogItem* CastMemberDialog::DoAddButton(DialogItem* item, Image* image, int exitCode, int framesAcross) {
  // Takes over the item whatever happens, so callers need not delete it after a refusal. A button
  // needs its image, and a missing one is the refusal AddButton and AddCustomButton can meet.
  if (!item || !image) {
    delete item;
    return nullptr;
  }
  item->SetFramesAcross(framesAcross);
  item->SetImage(image);
  item->SetExit(exitCode);
  SetTransparency(image);
  Append(item);
  // Buttons stand in two lists: _items for hits and hovering, _buttons for AnimateInput to drop
  // highlights. ForgetItem keeps the second in step when an item is removed.
  _buttons.push_back(item);
  return item;
}

DialogItem* CastMemberDialog::AddButton(Image* image, int x, int y, int id, int exitCode) {
  auto* item = new DialogItem(this, DialogItem::kButton, x, y, id, kStandardFrames, false, 1);
  return DoAddButton(item, image, exitCode, kStandardFrames);
}

DialogItem* CastMemberDialog::AddButton(std::wstring path, int x, int y, int id, int exitCode) {
  Image* image = LoadItemImage(path);
  DialogItem* item = AddButton(image, x, y, id, exitCode);
  if (item) {
    // From here the item destroys the image, so the delete below is only for the case where no
    // item was made; doing both would free it twice.
    item->SetMustDestroyImage(true);
  } else {
    delete image;
  }
  return item;
}

DialogItem* CastMemberDialog::AddCustomButton(Image* image, int x, int y, int id, int framesAcross, int exitCode) {
  // The frame count comes from the caller, where a standard button has 4.
  auto* item = new DialogItem(this, DialogItem::kCustomButton, x, y, id, framesAcross, false, 1);
  return DoAddButton(item, image, exitCode, framesAcross);
}

DialogItem* CastMemberDialog::AddCustomButton(std::wstring path, int x, int y, int id, int framesAcross,
                                              int exitCode) {
  Image* image = LoadItemImage(path);
  DialogItem* item = AddCustomButton(image, x, y, id, framesAcross, exitCode);
  if (item) {
    item->SetMustDestroyImage(true);
  } else {
    delete image;
  }
  return item;
}

// ---- inputs, list box, slider --------------------------------------------------------------

DialogItem* CastMemberDialog::AddTextInput(std::wstring text, int x, int y, int w, int h, int id, Font* font,
                                           Color& textColour, Color& boxColour, int maxChars, bool alphanumericOnly,
                                           wchar_t maskChar) {
  if (!font) return nullptr;  // nothing to type with
  auto* item = new DialogItem(this, DialogItem::kTextInput, x, y, id, 1, w, h, boxColour, maxChars, true);
  item->SetAlphaNumericOnly(alphanumericOnly);
  item->SetCaret(false);
  item->SetMaskChar(maskChar);
  item->SetTextProperties(text, font, textColour, _textShadowDepth);
  Append(item);
  _textInputs.push_back(item);
  // With no input focused yet, this one receives the typing; others get it by a press or Tab.
  if (!_focusedInput) _focusedInput = item;
  return item;
}

DialogItem* CastMemberDialog::AddListBox(std::vector<std::wstring> entries, int selected, int x, int y, int w, int h,
                                         int id, Font* font, Color& textColour, Color& boxColour,
                                         Color& highlightColour, int arrowWidth) {
  if (!font) return nullptr;  // nothing to show the entries with
  auto* item = new DialogItem(this, DialogItem::kListBox, x, y, id, 1, w, h, boxColour, 0, true);
  _listBoxItem = item;
  item->SetArrowWidth(arrowWidth);
  item->SetTextProperties(L" ", font, textColour, _textShadowDepth);
  // The entries go in before the index that selects among them.
  item->SetListBoxEntries(std::move(entries));
  item->SetListBoxIndex(selected);
  item->SetListBoxHilightCol(highlightColour);
  return Append(item);
}

DialogItem* CastMemberDialog::AddSlider(Image* track, Image* fill, Image* thumb, int value, bool horizontal,
                                        int margin, int x, int y, int id) {
  auto* item = new DialogItem(this, DialogItem::kSlider, x, y, id, 1, true, 1);
  item->SetImage(track);
  item->SetSliderImages(fill, thumb);
  item->SetSliderValue(value);
  item->SetSliderHorizontal(horizontal);
  item->SetSliderMargin(margin);
  return Append(item);
}

DialogItem* CastMemberDialog::AddSlider(std::wstring trackPath, std::wstring fillPath, std::wstring thumbPath,
                                        int value, bool horizontal, int margin, int x, int y, int id) {
  DialogItem* item = AddSlider(LoadItemImage(trackPath), LoadItemImage(fillPath), LoadItemImage(thumbPath), value,
                               horizontal, margin, x, y, id);
  // No null test is needed, since the form taking images has no refusal and answers an item each
  // time.
  item->SetMustDestroyImage(true);
  return item;
}

// ---- look-ups and removals -------------------------------------------------------------------

DialogItem* CastMemberDialog::GetItemByID(int id) {
  // Among several items with the id, the earliest added is answered, whatever its type. For a
  // radio group that is its first button and not the selected one, which GetActiveRadioItem finds.
  for (DialogItem* item : _items) {
    if (item->GetID() == id) return item;
  }
  return nullptr;
}

DialogItem* CastMemberDialog::GetActiveRadioItem(int id) {
  for (DialogItem* item : _items) {
    if (item->GetID() == id && item->GetState()) return item;
  }
  return nullptr;
}

int CastMemberDialog::GetActiveRadioItemSubID(int id) {
  DialogItem* item = GetActiveRadioItem(id);
  // -1 stands for no active item, so a button with sub id -1 could not be told from none.
  return item ? item->GetSubID() : -1;
}

// Runs before an item is deleted and nulls the members that point at it. A new DialogItem* member
// that can refer to an item must join this list, or it would dangle after a removal. Where a
// vector does not hold the item, std::erase changes nothing.
void CastMemberDialog::ForgetItem(DialogItem* item) {
  for (DialogItem** ref : {&_pressedItem, &_focusedInput, &_firstButtonItem, &_secondButtonItem, &_enterItem,
                           &_escItem, &_upArrowItem, &_downArrowItem, &_sliderItem, &_listBoxItem}) {
    if (*ref == item) *ref = nullptr;
  }
  std::erase(_buttons, item);
  std::erase(_textInputs, item);
  std::erase(_recordedItems, item);
}

void CastMemberDialog::RemoveElementFromItems(DialogItem* item) {
  auto it = std::find(_items.begin(), _items.end(), item);
  // A pointer not in the list is only compared, never followed or deleted, so removing the same
  // item twice in a row ends here.
  if (it == _items.end()) return;
  _items.erase(it);
  ForgetItem(item);
  delete item;
}

// Ends only the button bookkeeping: the item stays in _items and is not deleted.
void CastMemberDialog::RemoveElementFromButtons(DialogItem* item) {
  auto it = std::find(_buttons.begin(), _buttons.end(), item);
  if (it != _buttons.end()) _buttons.erase(it);
}

void CastMemberDialog::ChangeToOKButton() {
  if (_firstButtonItem) {
    // Held in a local because ForgetItem nulls _firstButtonItem during the removal. For the same
    // reason a second call goes straight to the repaint.
    DialogItem* first = _firstButtonItem;
    RemoveElementFromButtons(first);
    RemoveElementFromItems(first);
  }
  Repaint();
}

void CastMemberDialog::PinAdjust(int left, int right, int top, int bottom, int topExtra, int bottomExtra) {
  for (DialogItem* item : _items) item->PinAdjust(left, right, top, bottom, topExtra, bottomExtra);
}
