// The sign-in book: construction, opening and closing, the player list,
// mouse, keys, buttons, the message boxes and their answers.
#include "match3/meta/CKX3SignInDialog.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/GameTime.h"
#include "framework/core/Sound.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/CastMemberTextInput.h"
#include "match3/meta/CKX3SignInDialogConfigFile.h"
#include "match3/meta/MuseumHost.h"

namespace {

// Runs the sign-in book, from building its members to handing a chosen or typed name to the host.
// Open clears the input and rebuilds the rows; mouse and keys then change the selection or the
// text, and UpdateLayout settles which of the two counts. OnButton acts on that choice, either
// closing the book or raising a message box whose answer returns through DialogButtonClicked. Most
// entry points check _membersBuilt, because DeleteMembers leaves the member pointers and the
// layout null.
constexpr int kSignInPriority = 10;
constexpr int kSignInCheckmarkPriority = 0;
// The message boxes' items: the answer buttons, the kind's icon, the caption.
constexpr int kSignInBoxYes = 1, kSignInBoxNo = 2, kSignInBoxIcon = 20, kSignInBoxCaption = 21;
// A box grows from 0.1 to 1.05 in 400 ms, then cue 2 makes Cue shrink it to 1.0 in a further 60
// ms, which gives a small bounce.
constexpr int kSignInBoxPopMs = 400, kSignInBoxFadeOutMs = 150, kSignInBoxSettleMs = 60;
constexpr float kSignInBoxStartScale = 0.1f, kSignInBoxPeakScale = 1.05f;
constexpr int kSignInBoxSettleCue = 2;
// Keys the name input takes without typing a character.
constexpr int kSignInKeyBackspace = 8, kSignInKeyDelete = 127, kSignInKeyPadPeriod = 266;
constexpr int kSignInKeyRight = 275, kSignInKeyLeft = 276;
constexpr int kSignInKeyEnter = 13, kSignInKeyPadEnter = 271, kSignInKeyEscape = 27;

}  // namespace

CKX3SignInDialog::CKX3SignInDialog(MuseumHost* script)
    : CKX3CustomDialog(script->GetFramework(), script->GetMenuCast(), std::wstring(L"img_sign-in_dialog_back"),
                       0, 0, kSignInPriority, true),
      _script(script) {
  AllowMouseMoves(true);
  AllowClicks(true);
  AllowInput(true);
  AllowKeystrokes(true);
  _config = std::make_unique<CKX3SignInDialogConfigFile>();
  _animConfig = script->GetCustomDialogAnimations();
  // Buttons, input, check mark and rows all go into the cast of the dialog's own sub-scene, not
  // the menu cast that the dialog itself was given.
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3SignInDialogConfigFile& c = *_config;
  auto button = [&](const std::wstring& image, int id, const FrPoint& pos) {
    auto* b = new CastMemberButton(own, image, id, pos.x, pos.y, kSignInPriority);
    b->SetButtonListener(script->GetButtonListener());
    b->DeleteOnRemovedFromCast(true);
    return b;
  };
  _okButton = button(c.okButtonImg, kOkButtonId, c.okButtonPos);
  _okButton->SetMouseOverSound(L"AU_BUTTON_OVER");
  _cancelButton = button(c.cancelButtonImg, kCancelButtonId, c.cancelButtonPos);
  _cancelButton->SetMouseClickSound(kCancelClickSound);
  _cancelButton->SetMouseUpSound(kCancelClickSound);
  _cancelButton->SetMouseOverSound(L"AU_BUTTON_OVER");
  _deleteButton = button(c.deleteButtonImg, kDeleteButtonId, c.deleteButtonPos);
  _deleteButton->SetMouseClickSound(L"AU_SELECT");
  _deleteButton->SetMouseUpSound(L"AU_SELECT");
  _deleteButton->SetMouseOverSound(L"AU_BUTTON_OVER");

  _nameInput = new CastMemberTextInput();
  _nameInput->Init(c.playersListFont, c.playersListItemDim.w, kNameLimit);
  _nameInput->SetCast(own);
  _nameInput->DeleteOnRemovedFromCast(true);
  _nameInput->SetKeyListener(this);
  // KeyDown reads this set back to decide whether a key counts as typing, so a change here also
  // changes which keys move the focus to the input.
  _nameInput->SetAllowedSymbols(kAllowedCharacters);
  Color colour = c.playersListColor;
  _nameInput->SetColor(colour);
  _nameInput->SetPriority(kSignInPriority);
  _nameInput->SetCaretVerticalOffset(0);
  _nameInput->Move(c.newPlayerInputPos.x, c.newPlayerInputPos.y, true);
  _nameInput->SetMouseClickSound(L"AU_SELECT");
  _nameInput->SetMouseUpSound(L"AU_SELECT");

  _checkmark = new CastMemberImage(own, c.checkmarkImg, 0, 0, kSignInCheckmarkPriority, false);
  _checkmark->DeleteOnRemovedFromCast(true);

  _selectedIndex = -1;
  UseTransparency(true);
  // Set only once all members exist: OnMove leads to UpdateLayout, which uses the input, the check
  // mark and the delete button without null checks of its own.
  _membersBuilt = true;
  _lastClickTime = 0;
}

CKX3SignInDialog::~CKX3SignInDialog() {
  // The members went with DeleteMembers; a box still shown only forgets us.
  if (_messageBox) {
    _messageBox->SetListener(nullptr);
    _messageBox->SetRemoveListener(nullptr);
  }
  // The font is fetched once by ShowMessageBox and shared by each later box, so it is released
  // here and not with a box.
  if (_messageFont) ConfigFile::SafeFontDelete(_messageFont);
}

// Gives 0 when there is no sub-scene or no clock.
int CKX3SignInDialog::Now() {
  AnimationManager* own = GetSecondaryAnim();
  GameTime* clock = own ? own->GetGameTime() : nullptr;
  return clock ? clock->Time() : 0;
}

// Gives 0 once DeleteMembers has dropped the layout; OnMouseDown refuses such a height before
// dividing by it.
int CKX3SignInDialog::RowHeight() const { return _config ? _config->playersListItemDim.h : 0; }

// A null or empty name plays nothing, so a button can go without a click sound.
void CKX3SignInDialog::PlayClickSound(const wchar_t* name) {
  if (name && *name) Sound::Play(name, nullptr, 0, 0);
}

// ---- opening and closing ---------------------------------------------------

void CKX3SignInDialog::Open(MuseumHost* script) {
  // Close turned the sub-scene's input off, so a book opened again has to turn it back on.
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(true);
  _script = script;
  if (!_membersBuilt) return;
  // The Cancel branch of OnButton gives this input back to the museum.
  _script->SetMuseumInputEnabled(false);
  _lastClickTime = 0;
  // The text must be empty before the list is rebuilt: UpdateLayout drops the selected row
  // whenever something is typed.
  _nameInput->SetText(L"");
  // This focus lasts only in an empty book; with rows present, RebuildPlayerList selects row 0 and
  // SelectPlayer takes the focus away again.
  _nameInput->SetFocus(true);
  RebuildPlayerList();
  Hide();
  ContinueAnimation(_animConfig, nullptr, kOpenState, 1);
  _cancelButton->SetEnabled(true);
}

// Input goes off before the animation starts, so presses, keys and buttons during the closing are
// ignored and a choice cannot be made twice.
void CKX3SignInDialog::Close() {
  if (GetSecondaryAnim()) GetSecondaryAnim()->SetMasterInput(false);
  ContinueAnimation(_animConfig, nullptr, kCloseState, 1);
}

void CKX3SignInDialog::DoState(int state) {
  CastMemberImage::DoState(state);
  // Only a book left through OK opens the rope at this point; _lastButton still holds the last
  // button OnButton accepted.
  if (state == kRopeAgainState && _lastButton == kOkButtonId && _script) _script->OpenLobbyRope();
}

void CKX3SignInDialog::DeleteMembers() {
  for (CastMember* m : std::initializer_list<CastMember*>{_okButton, _cancelButton, _deleteButton, _nameInput,
                                                          _checkmark}) {
    CastMember::Dispose(m);
  }
  // SetButtonsEnabled tests these pointers for null, so it can still run after the members are
  // gone.
  _okButton = _cancelButton = _deleteButton = nullptr;
  _nameInput = nullptr;
  _checkmark = nullptr;
  for (CastMemberTextImage* row : _playerItems) CastMember::Dispose(row);
  _playerItems.clear();
  _selectedIndex = -1;
  // The box would otherwise outlive the dialog it answers to.
  DropMessageBox();
  _config.reset();
  // From here on the guarded methods return at once instead of reaching the null members or the
  // dropped layout.
  _membersBuilt = false;
}

// ---- the player list -------------------------------------------------------

void CKX3SignInDialog::RebuildPlayerList() {
  if (!_membersBuilt) return;
  for (CastMemberTextImage* row : _playerItems) CastMember::Dispose(row);
  // The old rows must be gone before the loop, since FindPlayer searches this vector to spot
  // repeated names.
  _playerItems.clear();
  ConfigFilePlayers* players = _script ? _script->GetPlayers() : nullptr;
  std::vector<std::wstring> names;
  if (players) names = players->GetSortedPlayers();
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3SignInDialogConfigFile& c = *_config;
  // The limit counts names read, not rows made. With a limit of 3 and the names Ann, ann, Bob,
  // Cid, the rows are Ann and Bob; Cid, at index 3, is not reached.
  for (int i = 0; i < static_cast<int>(names.size()) && i < c.playersListItemsLimit; ++i) {
    // A name shown already (ignoring case) takes its place all the same.
    if (FindPlayer(names[i]) != -1) continue;
    auto* row = new CastMemberTextImage(own, names[i], c.playersListFont, c.playersListColor, 0, 0, kSignInPriority,
                                        c.playersListItemDim.w, 0);
    row->DeleteOnRemovedFromCast(true);
    row->Show();  // a text member starts hidden
    _playerItems.push_back(row);
  }
  // The rows were made at 0, 0; SelectPlayer ends in UpdateLayout, which puts them in place.
  SelectPlayer(_playerItems.empty() ? -1 : 0);
}

int CKX3SignInDialog::FindPlayer(const std::wstring& name) {
  if (name.empty()) return -1;
  // Lower case is applied to copies, so the rows keep the spelling they show.
  std::wstring wanted = name;
  StringUtils::ToLower(wanted);
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    std::wstring text = _playerItems[i]->GetText();
    StringUtils::ToLower(text);
    if (text == wanted) return static_cast<int>(i);
  }
  return -1;
}

// An index outside the list means no row and gives the input the focus. UpdateLayout has the last
// word, though: with text typed, even a valid index ends as -1, and with no text and rows present,
// -1 ends as 0. Callers that want a row must clear the text first.
void CKX3SignInDialog::SelectPlayer(int index) {
  if (!_membersBuilt) return;
  if (index >= 0 && index < static_cast<int>(_playerItems.size())) {
    _nameInput->SetFocus(false);
    _selectedIndex = index;
  } else {
    _nameInput->SetFocus(true);
    _selectedIndex = -1;
  }
  UpdateLayout();
}

void CKX3SignInDialog::UpdateLayout() {
  if (!_membersBuilt) return;
  const CKX3SignInDialogConfigFile& c = *_config;
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    // Rows stack downwards from the list's position: with y 100 and a row height of 20, row 3 lies
    // at 160.
    _playerItems[i]->Move(c.playersListPos.x, c.playersListPos.y + static_cast<int>(i) * RowHeight(), true);
  }
  // Typed text and a selected row exclude each other, and the text wins. Once the text is erased,
  // the first row becomes the choice again, so "nothing chosen" remains only for an empty list
  // with an empty input.
  const bool typed = !_nameInput->GetText().empty();
  if (typed) {
    _selectedIndex = -1;
  } else if (_selectedIndex == -1 && !_playerItems.empty()) {
    _selectedIndex = 0;
  }
  if (_selectedIndex >= 0 && _selectedIndex < static_cast<int>(_playerItems.size())) {
    CastMemberTextImage* row = _playerItems[_selectedIndex];
    // Centres the mark on the row: a row at y 100 and 20 high with a mark 12 high puts the mark at
    // 104.
    _checkmark->Move(c.checkmarkGuestListX, row->GetY() + (row->GetH() - _checkmark->GetH()) / 2, true);
    _checkmark->Show();
  } else if (typed) {
    _checkmark->Move(c.checkmarkNewGuestX, _nameInput->GetY() + (_nameInput->GetH() - _checkmark->GetH()) / 2, true);
    _checkmark->Show();
  } else {
    _checkmark->Hide();
  }
  // Deleting needs a row, so typing a name also disables this button.
  _deleteButton->SetEnabled(_selectedIndex >= 0 && _selectedIndex < static_cast<int>(_playerItems.size()));
}

void CKX3SignInDialog::OnMove(int x, int y, bool ended) { UpdateLayout(); }

void CKX3SignInDialog::SavePlayerOrder() {
  ConfigFilePlayers* players = _script ? _script->GetPlayers() : nullptr;
  if (!players || !_membersBuilt) return;
  // Every player keeps a place: the chosen one first, the shown rows next,
  // then everyone else in their old order (players beyond the list's
  // limit, or shown once under another case, are never dropped).
  const std::vector<std::wstring> before = players->GetSortedPlayers();
  std::vector<std::wstring> order;
  // The comparison is exact, unlike FindPlayer's, so Ann and ann each keep a place while a true
  // repeat or an empty name is skipped.
  auto place = [&order](const std::wstring& name) {
    if (!name.empty() && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  };
  const bool rowChosen = _selectedIndex >= 0 && _selectedIndex < static_cast<int>(_playerItems.size());
  if (rowChosen) {
    place(_playerItems[_selectedIndex]->GetText());
  } else {
    place(_nameInput->GetText());
  }
  for (size_t i = 0; i < _playerItems.size(); ++i) {
    if (static_cast<int>(i) != _selectedIndex) place(_playerItems[i]->GetText());
  }
  for (const std::wstring& name : before) place(name);
  // The section is written anew with the escaped name as key and the place, counted from 1, as
  // value. With rows Ann, Bob, Cid and Bob chosen, Bob gets 1, Ann 2 and Cid 3.
  players->DeleteSection(L"players");
  for (size_t i = 0; i < order.size(); ++i) {
    players->Write(L"players", ConfigFilePlayers::EscapeName(order[i]), static_cast<int>(i + 1));
  }
  players->Flush();
}

void CKX3SignInDialog::RemovePlayer(int index) {
  if (!_membersBuilt || index < 0 || index >= static_cast<int>(_playerItems.size())) return;
  // Copied first, because the row that holds the text is disposed of further down while the name
  // is still needed for the files.
  const std::wstring name = _playerItems[index]->GetText();
  if (ConfigFilePlayers* players = _script ? _script->GetPlayers() : nullptr) players->DeletePlayer(name);
  // The name comes from an editable file: only a name that stays inside
  // the profile folder names files to delete.
  if (ConfigFilePlayers::IsSafeFileName(name)) {
    for (const wchar_t* ending : {L".plre", L".plrb", L".plr"}) File::Delete(name + ending);
  }
  CastMember::Dispose(_playerItems[index]);
  _playerItems.erase(_playerItems.begin() + index);
  // Row 0 is the first remaining player; if the list is now empty, SelectPlayer treats 0 as no row
  // and focuses the input.
  SelectPlayer(0);
}

// ---- mouse and keys --------------------------------------------------------

void CKX3SignInDialog::OnMouseDown(int x, int y, int button) {
  // A closing book hears no presses: its choice is already handed on.
  if (!MasterInputOn() || !_membersBuilt) return;
  const CKX3SignInDialogConfigFile& c = *_config;
  // The layout's list position is relative to the book, so the press is converted before it is
  // compared.
  const int rx = x - GetX(), ry = y - GetY();
  const int rows = static_cast<int>(_playerItems.size());
  const int height = RowHeight();
  if (rx < c.playersListPos.x || rx > c.playersListPos.x + c.playersListItemDim.w) return;
  if (ry < c.playersListPos.y || ry > c.playersListPos.y + rows * height) return;
  // Without a row height no press can pick a row.
  if (height <= 0) return;
  const int row = (ry - c.playersListPos.y) / height;
  // The bounds above include the bottom edge. With 3 rows of 20, a press 60 below the list's top
  // passes them but gives row 3, which does not exist.
  if (row >= rows) return;
  const int now = Now();
  // Only a second press on the selected row confirms. After a press at 1000 ms, one at 1350
  // confirms, while one at 1351 just selects the row again and restarts the wait.
  if (row == _selectedIndex && now - _lastClickTime <= kDoubleClickMs) {
    _lastClickTime = 0;
    OnButton(kOkButtonId);
    return;
  }
  Sound::Play(L"AU_SELECT", nullptr, 0, 0);
  // Cleared before SelectPlayer, or UpdateLayout would drop the row just pressed.
  _nameInput->SetText(L"");
  SelectPlayer(row);
  _lastClickTime = now;
}

bool CKX3SignInDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  if (!MasterInputOn() || !_membersBuilt) return true;
  const std::wstring allowed = _nameInput->GetAllowedSymbols();
  // A key counts as typing if it is flagged alphanumeric or its character is in the input's
  // allowed set, which lets in "_" and "-".
  const bool types = alphanumeric || (unicode != 0 && allowed.find(static_cast<wchar_t>(unicode)) != std::wstring::npos);
  if (types) {
    Sound::Play(L"AU_KEYCLICK", nullptr, 0, 0);
    // With a row selected the input has no focus, so the key is passed on by hand and the first
    // letter of a new name is not lost. An input that already has the focus gets no second copy
    // from here.
    if (!_nameInput->HasFocus()) {
      _nameInput->SetFocus(true);
      _nameInput->KeyDown(key, mod, unicode, alphanumeric);
    }
  } else if (_nameInput->HasFocus()) {
    const int k = static_cast<int>(key);
    if (k == kSignInKeyBackspace || k == kSignInKeyDelete || k == kSignInKeyPadPeriod || k == kSignInKeyRight ||
        k == kSignInKeyLeft) {
      Sound::Play(L"AU_KEYCLICK", nullptr, 0, 0);
    }
  }
  const int k = static_cast<int>(key);
  // Enter and Escape take the same path as the OK and Cancel buttons, with the buttons' click
  // sounds played by hand since no button was pressed.
  if (k == kSignInKeyEnter || k == kSignInKeyPadEnter) {
    PlayClickSound(kOkClickSound);
    OnButton(kOkButtonId);
  } else if (k == kSignInKeyEscape) {
    PlayClickSound(kCancelClickSound);
    OnButton(kCancelButtonId);
  } else {
    // The key may have changed the text, so the choice between text and row is settled again.
    UpdateLayout();
  }
  return true;
}

// ---- buttons ---------------------------------------------------------------

void CKX3SignInDialog::OnButton(int id) {
  if (!MasterInputOn() || !_membersBuilt) return;
  // Recorded before any branch, because DoState consults it later, while the close animation runs.
  _lastButton = id;
  const CKX3SignInDialogConfigFile& c = *_config;
  const int rows = static_cast<int>(_playerItems.size());
  const std::wstring typed = _nameInput->GetText();
  if (id == kOkButtonId) {
    // A new name has to pass three checks in turn: usable as a file name, not among the rows, and
    // room in the list. A failed check shows a box and returns with the book still open.
    const bool newPlayer = _selectedIndex == -1 && !typed.empty();
    if (newPlayer) {
      Sound::Play(L"AU_SELECT", nullptr, 0, 0);
      // The name becomes the player's file names: one that could not name
      // a file in the profile folder is asked for again.
      if (!IsUsableName(typed)) {
        ShowMessageBox(c.nameRequiredCaption, c.nameRequiredText, kNameRequiredMessage, kOkKind, c.nameRequiredPos.x,
                       c.nameRequiredPos.y);
        return;
      }
      if (FindPlayer(typed) != -1) {
        ShowMessageBox(c.nameInUseCaption, c.nameInUseText, kNameInUseMessage, kOkKind, c.nameInUsePos.x,
                       c.nameInUsePos.y);
        return;
      }
      // With a limit of 5 and 5 rows, the player is asked to give up the last row. A yes removes
      // it, and DialogButtonClicked presses OK again.
      if (rows >= c.playersListItemsLimit) {
        const std::wstring last = rows > 0 ? _playerItems.back()->GetText() : std::wstring();
        ShowMessageBox(FormatCaption(c.deleteLastPlayerCaption, last), c.deleteLastPlayerText, kBookFullQuestion,
                       kYesNoKind, c.deleteLastPlayerPos.x, c.deleteLastPlayerPos.y);
        return;
      }
    }
    const bool rowChosen = _selectedIndex >= 0 && _selectedIndex < rows;
    if (rowChosen || (_selectedIndex == -1 && !typed.empty())) {
      Sound::Play(L"AU_MAPROOM_ENTER", nullptr, 0, 0);
      // Closing first turns the input off before the host is told of the choice.
      Close();
      if (rowChosen) {
        _script->PlayAsDialogClosed(true, _playerItems[_selectedIndex]->GetText());
      } else {
        if (ConfigFilePlayers* players = _script->GetPlayers()) {
          players->AddPlayer(typed);
          // A new player gets the starting rating of 1500 only if the host shows ratings.
          if (_script->GetShowRating()) players->AddRating(typed, kStartingRating);
        }
        _script->PlayAsDialogClosed(true, typed);
      }
      // SavePlayerOrder works out the chosen name again from the selection and the input, so
      // neither may be cleared before this call. A new player has been added by now.
      SavePlayerOrder();
      _script->OpenLobbyRope();
    } else {
      Sound::Play(L"AU_SELECT", nullptr, 0, 0);
      // Reached when there is neither a row nor any text, as in an empty book.
      ShowMessageBox(c.nameRequiredCaption, c.nameRequiredText, kNameRequiredMessage, kOkKind, c.nameRequiredPos.x,
                     c.nameRequiredPos.y);
    }
  } else if (id == kCancelButtonId) {
    // Undoes the block that Open put on the museum.
    _script->SetMuseumInputEnabled(true);
    _script->CloseGuestbook();
    Close();
  } else if (id == kDeleteButtonId) {
    if (_selectedIndex < 0 || _selectedIndex >= rows) return;
    // The -1 for x tells ShowMessageBox to leave the box where Show puts it.
    ShowMessageBox(FormatCaption(c.deletePlayerCaption, _playerItems[_selectedIndex]->GetText()), c.deletePlayerText,
                   kDeleteQuestion, kYesNoKind, -1, -1);
  }
}

bool CKX3SignInDialog::IsUsableName(const std::wstring& name) {
  return name != L"." && name != L".." && ConfigFilePlayers::IsSafeFileName(name);
}

std::wstring CKX3SignInDialog::FormatCaption(const std::wstring& format, const std::wstring& name) {
  std::wstring text = format;
  const size_t at = text.find(L"%s");
  if (at != std::wstring::npos) text.replace(at, 2, name);
  return text;
}

// ---- message boxes ---------------------------------------------------------

void CKX3SignInDialog::SetButtonsEnabled(bool on) {
  for (CastMemberButton* b : {_okButton, _cancelButton, _deleteButton}) {
    if (!b) continue;
    // Only mouse and input handling change here; the enabled state that UpdateLayout gives the
    // delete button is left alone.
    b->AllowMouseMoves(on);
    b->AllowClicks(on);
    b->AllowInput(on);
  }
}

void CKX3SignInDialog::BoxWatch::Remove(CastMember* member, bool deleted) {
  // Compared first, so the removal of an earlier box cannot clear the pointer to a newer one.
  if (member == _dialog->_messageBox) _dialog->_messageBox = nullptr;
}

void CKX3SignInDialog::DropMessageBox() {
  CastMemberDialogResizable* box = _messageBox;
  if (!box) return;
  // The pointer and the three listeners are cut before the deletion, so the dying box cannot call
  // back into the dialog.
  _messageBox = nullptr;
  box->SetListener(nullptr);
  box->SetRemoveListener(nullptr);
  box->SetCueListener(nullptr);
  // A box in a cast has to be deleted through that cast; only one without a cast is deleted
  // directly.
  if (Cast* cast = box->GetCast()) {
    cast->SafeDelete(box);
  } else {
    delete box;
  }
}

void CKX3SignInDialog::ShowMessageBox(const std::wstring& caption, const std::wstring& text, int dialogId, int kind,
                                      int x, int y) {
  if (!_script) return;
  // The book's buttons stay off until DialogButtonClicked receives an answer.
  SetButtonsEnabled(false);
  _script->DisposeDialogs();
  DropMessageBox();
  ConfigFile* layout = _script->GetMessageBoxLayout();
  auto* box = new CastMemberDialogResizable(layout, _script->GetCast(), dialogId, nullptr, this);
  _messageBox = box;
  box->DeleteOnRemovedFromCast(true);
  // Lets the dialog forget the box when the cast removes it, so _messageBox does not dangle.
  box->SetRemoveListener(&_boxWatch);
  box->SetTextShadowDepth(1);
  const FrPoint pos = layout->ValueAsPoint(L"guestbook_text", L"pos", FrPoint(0, 0));
  Color colour = layout->ValueAsColor(L"guestbook_text", L"col", Color(0, 0, 0, 255));
  const Dimension dim = layout->ValueAsDimension(L"guestbook_text", L"dim", Dimension(0, 0));
  const int justify = static_cast<int>(static_cast<double>(layout->Value(L"guestbook_text", L"justify", 1.0)));
  if (!_messageFont) _messageFont = layout->GetFont(L"guestbook_text");
  box->AddTextBox(text, pos.x, pos.y, colour, _messageFont, justify, dim, 4, 0);
  box->Init(layout, kind == kYesNoKind ? L"guestbook_yesno" : L"guestbook_ok");
  box->SetDropShadow(5, 5, Color(0, 0, 0, 255), 64);
  box->SetName(L"MessageBox");
  if (DialogItem* item = box->GetItemByID(kSignInBoxCaption)) item->SetText(caption);
  // The icon's frame follows from the kind: 2 (yes/no) shows frame 1 and 3 (OK) shows frame 2.
  if (DialogItem* item = box->GetItemByID(kSignInBoxIcon)) item->SetFrame(kind - 1, 0);
  for (int id : {kSignInBoxYes, kSignInBoxNo}) {
    DialogItem* item = box->GetItemByID(id);
    // A layout need not hold both answer buttons, so a missing one is passed over.
    if (!item) continue;
    // The hot area is inset from the frame: a 100 by 40 button gets the values 4, 4, 93 and 29.
    item->SetHotRect(4, 4, item->GetFrameWidth() - 7, item->GetFrameHeight() - 11);
    item->SetMouseClickSound(L"AU_SELECT");
    item->SetMouseUpSound(L"AU_SELECT");
    item->SetMouseOverSound(L"AU_BUTTON_OVER");
  }
  box->Show(0, 0, -1, -1, false, 200);
  box->SetAlpha(0);
  box->FadeIn(255, kSignInBoxPopMs, nullptr);
  box->SetScale(kSignInBoxStartScale, kSignInBoxStartScale);
  box->ScaleTo(kSignInBoxPeakScale, kSignInBoxPopMs, nullptr, 2, 1.0f, 0.0f);
  box->SetCueListener(this);
  // Timed to the end of the growth, when Cue takes over; the cue listener has to be set for it to
  // arrive.
  box->SetTimeCue(kSignInBoxPopMs, kSignInBoxSettleCue);
  box->SetFadeOutTime(kSignInBoxFadeOutMs);
  Sound::Play(L"AU_MESSAGEBOX_OPEN", nullptr, 0, 0);
  if (x != -1) box->Move(x, y, true);
}

void CKX3SignInDialog::Cue(CastMember* member, int cue, int data) {
  // Cue also hears other cues, so both numbers must match before the member is scaled; each cue
  // still goes on to the base class.
  if (member && cue == kSignInBoxSettleCue && data == kSignInBoxSettleCue) {
    member->ScaleTo(1.0f, kSignInBoxSettleMs, nullptr, 1, 1.0f, 0.0f);
  }
  CastMemberImage::Cue(member, cue, data);
}

void CKX3SignInDialog::DialogButtonClicked(int dialogId, int button, int value) {
  // The buttons come back for either answer, before OnButton may raise another box and turn them
  // off again.
  SetButtonsEnabled(true);
  if (button != kYesButton) return;
  if (dialogId == kDeleteQuestion) {
    // The question named the selected row; RemovePlayer checks the index, so -1 removes nothing.
    RemovePlayer(_selectedIndex);
  } else if (dialogId == kBookFullQuestion) {
    // The last row is the one the question named. The typed name is still in the input, so
    // UpdateLayout keeps the selection at -1 and the OK below takes the new player's path again,
    // now with a row fewer.
    RemovePlayer(static_cast<int>(_playerItems.size()) - 1);
    OnButton(kOkButtonId);
  }
}
