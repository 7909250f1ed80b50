// PlayAsDialog: the box in which the player is chosen from the players
// file, added (through the stacked enter-name box) or deleted (through the
// stacked delete-name box), with OK (1), Cancel (2), Add (51, when the
// layout has one), Delete (100), scroll-up (3) and scroll-down (4)
// buttons, the list (5) and an optional slider (50).
//
// The list lines are the dialog's list-box lines.  Without an Add button
// line 0 is the click-here line and line k is player k - 1; with one, line
// k is player k.  Apart from the click-here line the lines always equal
// the players file's GetSortedPlayers(), in the same order.
//
// The enter-name and delete-name boxes live in the application script's
// slots (the script owns them); this box listens to their buttons.  A
// first start with no player opens name entry by itself, once, when this
// box is on top.
//
//   PlayAsDialog.cpp       construction, the boxes it opens, the buttons,
//                          a new player, deleting, closing
//   PlayAsDialogInput.cpp  list clicks, the slider, the keys, Animate
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ControlSlider.h"

class AppScript;
class ConfigFilePlayAsDialog;
class ConfigFilePlayers;
class Framework;

class PlayAsDialog : public CastMemberDialogResizable {
 public:
  // Item ids.
  static constexpr int kOkId = 1;
  static constexpr int kCancelId = 2;
  static constexpr int kUpId = 3;
  static constexpr int kDownId = 4;
  static constexpr int kListId = 5;
  static constexpr int kSliderId = 50;
  static constexpr int kAddId = 51;
  static constexpr int kDeleteId = 100;
  // Dialog ids of this box and of the boxes it opens.
  static constexpr int kPlayAsDialogId = 1;
  static constexpr int kEnterNameDialogId = 2;
  static constexpr int kDeleteNameDialogId = 3;
  // Two clicks on one line closer than this act as Return.
  static constexpr unsigned kDoubleClickMs = 500;
  static constexpr int kDefaultButtonWidth = 16;
  static constexpr int kSliderRange = 100;
  static constexpr int kNewPlayerRating = 1500;
  // Keys of ArrowKeyPressed.
  static constexpr int kKeyUp = 273;
  static constexpr int kKeyDown = 274;

  PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout, AppScript* script, Cast* cast, int id,
               DialogAttributes* attributes, Framework* engine, DialogListener* listener);
  ~PlayAsDialog() override;

  // ---- added operations, in slot order --------------------------------------
  virtual void DeletedPlayer(const std::wstring& name);
  virtual bool PlayerIsSelected() { return true; }
  virtual void ScriptDeletedPlayer(const std::wstring&) {}
  virtual void SetUppercaseOnly(bool on) { _uppercaseOnly = on; }
  virtual std::vector<std::wstring> GetNameList() { return _listBoxEntries; }

  // ---- overridden ---------------------------------------------------------------
  void Animate(unsigned now) override;
  bool ValidateCloseDialog(int button) override;
  bool DelKeyPressed() override;
  bool ArrowKeyPressed(int key) override;
  void DialogButtonClicked(int dialog, int button, int value) override;
  using CastMemberDialogResizable::DialogItemSet;
  void DialogItemSet(int dialog, int item, int value, bool flag) override;

  // ---- read by tests and subclasses ------------------------------------------------
  DialogItem* GetList() const { return _list; }
  DialogItem* GetDeleteButton() const { return _deleteButton; }
  DialogItem* GetAddButton() const { return _addButton; }
  DialogItem* GetSlider() const { return _slider; }
  bool HasAddButton() const { return _hasAdd; }
  bool PlayerDeleted() const { return _playerDeleted; }
  bool AutoOpened() const { return _autoOpened; }

 protected:
  // True when the selection is the click-here line or there is no line.
  bool OnClickHereLine();
  void OpenEnterName();
  void OpenDeleteName();
  void NewPlayer();
  void DeletePlayer();
  // The scroll position that shows the end of the list.
  int LastScrollPos();
  // The player of a list line (the click-here line shifts the others).
  int PlayerIndex(int line) const { return _hasAdd ? line : line - 1; }

  // Fields in order.
  ConfigFilePlayers* _players;       // not owned
  ConfigFilePlayAsDialog* _layout;   // not owned
  AppScript* _script;                // not owned
  Framework* _engine;                // not owned
  DialogItem* _okButton = nullptr;
  DialogItem* _cancelButton = nullptr;
  DialogItem* _addButton = nullptr;
  DialogItem* _deleteButton = nullptr;
  DialogItem* _upButton = nullptr;
  DialogItem* _downButton = nullptr;
  DialogItem* _list = nullptr;
  DialogItem* _slider = nullptr;
  ControlSlider _sliderControl;
  bool _hasAdd = false;
  bool _uppercaseOnly = false;
  bool _playerDeleted = false;
  bool _autoOpened = false;
  int _lastClicked = -1;
  unsigned _lastClickTime = 0;
  int _deleteIndex = -1;
};
