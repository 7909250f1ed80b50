// The play-as box: construction, the boxes it opens, its buttons and those
// of its enter-name and delete-name boxes, a new player, deleting one and
// closing.  Depends on the players file, the application script and the
// two stacked boxes with their layouts.
#include "framework/dialogs/PlayAsDialog.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Framework.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/DeleteNameDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/EnterNameDialog.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"

namespace {

constexpr int kPlayAsShowLast = 200;  // Show's last value, which changes nothing

// A number of the players file, truncated; the default when it is none.
int PlayAsRatingOf(ConfigFilePlayers* players, const std::wstring& name) {
  // The name is escaped before it serves as a key, as everywhere in this box where a player's
  // value is read. A player with no entry comes out as 1500, the same number as kNewPlayerRating.
  const double v = static_cast<double>(players->Value(L"playerrating", ConfigFilePlayers::EscapeName(name), L"1500"));
  // Written as a negated range test so that NaN, for which both comparisons are false, also gives
  // the default. The test has to come before the cast, because converting a double outside the int
  // range is undefined.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return PlayAsDialog::kNewPlayerRating;
  return static_cast<int>(v);
}

// Shows a stacked box where its background control says (-1 centres).
void PlayAsShowStacked(CastMemberDialogResizable* box) {
  Control* background = box->GetBackgroundControl();
  const FrPoint at = background ? background->GetPos() : FrPoint(-1, -1);
  box->Show(0, 0, at.x, at.y, true, kPlayAsShowLast);
}

}  // namespace

// A null layout leaves the box without items, and a picture or slider may yield none, so the item
// pointers are tested for null wherever the other methods use them.
PlayAsDialog::PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout, AppScript* script, Cast* cast,
                           int id, DialogAttributes* attributes, Framework* engine, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, attributes, listener),
      _players(players),
      _layout(layout),
      _script(script),
      _engine(engine) {
  SetName(L"PlayAsDialog");
  if (!layout) return;
  ConfigFilePlayAsDialog& l = *layout;
  _okButton = AddButton(l.ok.image, l.ok.pos.x, l.ok.pos.y, kOkId, kConfirmId);
  _cancelButton = AddButton(l.cancel.image, l.cancel.pos.x, l.cancel.pos.y, kCancelId, kCancelId);
  if (l.hasAdd) {
    _hasAdd = true;
    _addButton = AddButton(l.add.image, l.add.pos.x, l.add.pos.y, kAddId, 0);
  }
  _deleteButton = AddButton(l.del.image, l.del.pos.x, l.del.pos.y, kDeleteId, 0);
  // Return and Escape answer as OK and Cancel unless the dialog
  // description marks other buttons.
  if (_okButton) SetEnterKeyItem(_okButton);
  if (_cancelButton) SetEscKeyItem(_cancelButton);

  std::vector<std::wstring> lines;
  if (!_hasAdd) lines.push_back(l.clickHere);
  if (_players) {
    for (const std::wstring& name : _players->GetSortedPlayers()) lines.push_back(name);
  }
  // -1 equals no line, so the first click on the list can't pass for the second of a pair.
  _lastClicked = -1;
  // Only a list without any line starts with Delete inactive. Where there is a click-here line
  // Delete stays active, and OpenDeleteName turns the click away instead.
  if (lines.empty() && _deleteButton) {
    _deleteButton->SetInactive(true);
    RepaintAll(nullptr);
  }

  const int buttonWidth = static_cast<int>(static_cast<double>(
      layout->Value(L"playerlist", L"buttonwidth", static_cast<double>(kDefaultButtonWidth))));
  _list = AddListBox(lines, 0, l.listPos.x, l.listPos.y, l.listDim.w, l.listDim.h, kListId, l.listFont, l.textColour,
                     l.backColour, l.highlightColour, buttonWidth);
  if (_list) _list->SetShadowDepth(1);

  _upButton = AddButton(l.up.image, l.up.pos.x, l.up.pos.y, kUpId, 0);
  _downButton = AddButton(l.down.image, l.down.pos.x, l.down.pos.y, kDownId, 0);
  if (l.up.image) l.up.image->UseTransparency(false, false);
  if (l.down.image) l.down.image->UseTransparency(false, false);
  // The list's arrows show only while there is something to scroll to.
  if (_upButton) SetUpArrowItem(_upButton);
  if (_downButton) SetDownArrowItem(_downButton);

  const std::wstring knob = static_cast<std::wstring>(layout->Value(L"slider", L"knobimage", L""));
  // The slider is optional: without a knob image, or when its section does not load, _slider stays
  // null and the list is scrolled by the arrows and keys alone.
  if (!knob.empty() && _sliderControl.Load(layout, L"slider")) {
    _sliderControl.AddTo(this, kSliderId, kSliderRange);
    _slider = GetItemByID(kSliderId);
    if (_slider) SetSliderItem(_slider);
  }
  CheckArrows();
}

PlayAsDialog::~PlayAsDialog() = default;

// A false result also promises that _list exists and that there is at least one line.
// OpenDeleteName, the OK button and ValidateCloseDialog use _list without a test of their own on
// the strength of it, so keep that first check.
bool PlayAsDialog::OnClickHereLine() {
  if (_listBoxEntries.empty() || !_list) return true;
  return !_hasAdd && _list->GetListBoxIndex() == 0;
}

int PlayAsDialog::LastScrollPos() {
  const int lines = _list ? _list->GetListBoxNumLines() : 0;
  // With 12 lines and 8 visible rows this gives 4; with 5 lines the difference is -3 and the
  // result is 0, so a short list stays at its top.
  return std::max(0, static_cast<int>(_listBoxEntries.size()) - lines);
}

// ---- the stacked boxes ------------------------------------------------------------------

void PlayAsDialog::OpenEnterName() {
  // Delete is off while a name is being entered. NewPlayer turns it on again, and so does Cancel
  // in the enter-name box if the list has lines.
  if (_deleteButton) _deleteButton->SetInactive(true);
  if (!_script) return;
  _script->ReplaceEnterNameDialog(nullptr);
  auto* layout = dynamic_cast<ConfigFileEnterNameDialog*>(_script->GetEnterNameLayout());
  if (!layout) {
    DebugVar2(0, L"PlayAsDialog - no enter-name layout");
    return;
  }
  // GetNameList returns a copy of the lines, which includes the click-here line when there is no
  // Add button. The form with the extra empty string is used when locations are shown.
  EnterNameDialog* box =
      _script->GetShowLocation()
          ? new EnterNameDialog(layout, _cast, kEnterNameDialogId, L"", GetNameList(), L"", this)
          : new EnterNameDialog(layout, _cast, kEnterNameDialogId, L"", GetNameList(), this);
  // From here the script owns the box and the local pointer is only borrowed. NewPlayer and
  // ValidateCloseDialog later fetch the box from this slot to read what was typed.
  _script->ReplaceEnterNameDialog(box);
  // The flag is passed on only while a box is being opened, so a later SetUppercaseOnly does not
  // reach one that is already there.
  box->SetUppercaseOnly(_uppercaseOnly);
  box->Init(layout, L"dialog");
  PlayAsShowStacked(box);
}

void PlayAsDialog::OpenDeleteName() {
  if (OnClickHereLine()) return;
  // The line is remembered now because the deletion waits for OK in the stacked box; DeletePlayer
  // works from _deleteIndex and not from whatever is selected by then.
  _deleteIndex = _list->GetListBoxIndex();
  const std::wstring name = _listBoxEntries[static_cast<size_t>(_deleteIndex)];
  if (!_script) return;
  _script->ReplaceDeleteNameDialog(nullptr);
  auto* layout = dynamic_cast<ConfigFileDeleteNameDialog*>(_script->GetDeleteNameLayout());
  if (!layout) {
    DebugVar2(0, L"PlayAsDialog - no delete-name layout");
    return;
  }
  auto* box = new DeleteNameDialog(layout, _cast, kDeleteNameDialogId, nullptr, name, this);
  _script->ReplaceDeleteNameDialog(box);
  box->SetListener(this);
  box->Init(layout, L"dialog");
  PlayAsShowStacked(box);
}

// ---- buttons ------------------------------------------------------------------------------

void PlayAsDialog::DialogButtonClicked(int dialog, int button, int value) {
  // All three boxes report here and share button numbers, so the dialog id must be looked at
  // before the button. Calls made by the code itself, such as those from Animate and
  // DelKeyPressed, play the sound too.
  PlayNamedSound(L"AU_DIALOG_SELECT");
  if (dialog == kPlayAsDialogId) {
    switch (button) {
      case kOkId:
        if (OnClickHereLine()) {
          // OK without a chosen player is handled like a click on the list: DialogItemSet sees the
          // same condition and opens name entry.
          DialogItemSet(kPlayAsDialogId, kListId, 0, false);
        } else if (_script && _script->PlayAsDialogClosed(true, _list->GetListBoxSelectedText()) &&
                   _script->GetGameVariant() != -1) {
          // Reached only when PlayAsDialogClosed returned true; the variant is read after that
          // call, and -1 means that no start button is waiting. Otherwise the variant is passed on
          // as the number of the button clicked.
          _script->ButtonClicked(_script->GetGameVariant(), value);
        }
        break;
      case kCancelId:
        if (_script) _script->UnsetGameVariant();
        break;
      case kUpId:
        if (_list) _list->ListBoxScrollUp();
        break;
      case kDownId:
        if (_list) _list->ListBoxScrollDown();
        break;
      case kAddId:
        OpenEnterName();
        break;
      case kDeleteId:
        OpenDeleteName();
        break;
      default:
        break;
    }
  } else if (dialog == kEnterNameDialogId) {
    auto* box = _script ? dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog()) : nullptr;
    if (button == kOkId) {
      NewPlayer();
    } else if (button == kCancelId) {
      if (box) box->ResetName();
      // Undoes what OpenEnterName did to Delete, except when the list is empty and there is
      // nothing to delete.
      if (!_listBoxEntries.empty() && _deleteButton) _deleteButton->SetInactive(false);
    }
  } else if (dialog == kDeleteNameDialogId && button == kOkId) {
    DeletePlayer();
  }
}

void PlayAsDialog::NewPlayer() {
  auto* box = _script ? dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog()) : nullptr;
  // The enter-name box judges its own text; if it refuses, neither the list nor the players file
  // is touched.
  if (!box || !box->ValidateCloseDialog(kOkId)) return;
  const std::wstring name = box->GetTextInputString();
  _listBoxEntries.push_back(name);
  if (_list) {
    // The new line is selected and scrolled into view. If it is the ninth line and 8 rows are
    // visible, the index becomes 8 and the scroll position 1.
    _list->SetListBoxIndex(static_cast<int>(_listBoxEntries.size()) - 1);
    _list->SetListBoxScrollPos(LastScrollPos());
  }
  if (_deleteButton) _deleteButton->SetInactive(false);
  CheckArrows();
  RepaintAll(nullptr);
  if (_players) {
    // The player has to be in the file before ValidateCloseDialog runs below, since that looks the
    // selected line up in GetSortedPlayers.
    _players->AddPlayer(name);
    if (_script->GetShowLocation()) _players->AddLocation(name, box->GetLocationInputString());
  }
  // _script needs no test here: the box was fetched through it, so it can't be null.
  if (_script->GetGameVariant() == -1) return;
  // A start button waits: the new player starts it at once.
  ValidateCloseDialog(kOkId);
  DialogListener* outside = _listener;  // the detach may forget it
  DetachDialog();
  // This box's own OK handling comes first, which lets the script start the waiting variant before
  // the outside listener hears of the click.
  DialogButtonClicked(kPlayAsDialogId, kOkId, 1);
  if (outside) outside->DialogButtonClicked(kPlayAsDialogId, kOkId, 1);
  if (_cast) _cast->ForceDialogsDispose(false);
  _pressedItem = nullptr;
}

void PlayAsDialog::DeletePlayer() {
  // Also covers the initial -1, when no delete-name box has been opened yet.
  if (_deleteIndex < 0 || _deleteIndex >= static_cast<int>(_listBoxEntries.size())) return;
  // Copied before the erase, because the file, the script and the name line are all dealt with
  // after the line has gone.
  const std::wstring name = _listBoxEntries[static_cast<size_t>(_deleteIndex)];
  _listBoxEntries.erase(_listBoxEntries.begin() + _deleteIndex);
  if (!_listBoxEntries.empty() && _list) {
    const int count = static_cast<int>(_listBoxEntries.size());
    if (_deleteIndex >= count || _list->GetListBoxIndex() >= count) {
      _list->SetListBoxIndex(static_cast<int>(_listBoxEntries.size()) - 1);
    }
    _list->SetListBoxScrollPos(LastScrollPos());
  }
  CastMemberText* nameLine = _script ? _script->GetPlayerNameText() : nullptr;
  const std::wstring welcome = _layout ? _layout->welcome : L"";
  // Asked after the selection was corrected. Without an Add button, deleting the only player
  // leaves the click-here line selected, so the welcome text returns and the engine's player name
  // is emptied.
  if (OnClickHereLine()) {
    // The menu may have no player-name line (no welcome font).
    if (nameLine) nameLine->SetText(welcome);
    if (_deleteButton) _deleteButton->SetInactive(true);
    if (_engine) _engine->SetPlayerName(L"");
  }
  CheckArrows();
  RepaintAll(nullptr);
  // Keeps Animate from opening name entry by itself once the user has emptied the list.
  _playerDeleted = true;
  if (_players) _players->DeletePlayer(name);
  if (_script) _script->DeletedPlayer(name);
  DeletedPlayer(name);
  if (nameLine && !nameLine->GetText().empty() && _players && name == _players->GetCurrentName()) {
    nameLine->SetText(welcome);
  }
}

void PlayAsDialog::DeletedPlayer(const std::wstring& name) {
  CastMemberText* nameLine = _script ? _script->GetPlayerNameText() : nullptr;
  // A size of 1 means only the click-here line when there is no Add button, but one remaining
  // player when there is. ScriptDeletedPlayer does nothing in this class and is there for
  // subclasses to override.
  if ((nameLine && !nameLine->GetText().empty()) || _listBoxEntries.size() == 1) {
    // The rating line exists only with the rating option.
    CastMemberText* rating = _script ? _script->GetRatingText() : nullptr;
    if (_players && name == _players->GetCurrentName() && _script && _script->GetShowRating() && rating) {
      rating->SetText(L"");
    }
    ScriptDeletedPlayer(name);
  }
}

// ---- closing ------------------------------------------------------------------------------

bool PlayAsDialog::ValidateCloseDialog(int) {
  // The click-here line is no player, so the close is refused and the click is sent on as OK,
  // which leads to name entry.
  if (OnClickHereLine()) {
    DialogButtonClicked(kPlayAsDialogId, kOkId, 1);
    return false;
  }
  if (!_players || !_script) return true;
  const std::vector<std::wstring>& sorted = _players->GetSortedPlayers();
  const int index = PlayerIndex(_list->GetListBoxIndex());
  if (index < 0 || index >= static_cast<int>(sorted.size())) return true;
  // A copy, since `sorted` refers to the players file's own list and AddLocation and AddRating
  // below write to that file.
  const std::wstring name = sorted[static_cast<size_t>(index)];
  const bool location = _script->GetShowLocation();
  const bool rated = _script->GetShowRating();
  auto* box = dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog());
  int rating = kNewPlayerRating;
  std::wstring where;
  // The enter-name box can still be in the script's slot, and its text tells whether the chosen
  // player was just entered there. Such a player keeps the rating of 1500 and takes the location
  // typed in the box.
  if (box && name == box->GetTextInputString()) {
    // The player just made here.
    if (location) where = box->GetLocationInputString();
  } else {
    if (rated) rating = PlayAsRatingOf(_players, name);
    if (location) where = static_cast<std::wstring>(_players->Value(L"playerloc", ConfigFilePlayers::EscapeName(name), L"????"));
  }
  if (location) _players->AddLocation(name, where);
  if (rated) _players->AddRating(name, rating);
  return true;
}
