// CKX3SignInDialog: the museum's sign-in book.  The player picks a row of
// the player list (a second press within 350 ms confirms it), types a new
// name, or deletes the chosen player with the player's files, then
// confirms or cancels.  It runs the museum dialogs' pattern: a sub-scene
// of its own laid out from "sign-in_dialog", opened with state 20 and
// closed with state 100 of the dialogs' animations, the museum blocked
// while it is open, input off while it closes.
//
// Ownership: the buttons, the name input, the check mark and the rows live
// in the dialog's own cast; DeleteMembers takes them out (the cast deletes
// them) with the layout and the message box, which the dialog owns.  The
// owner calls DeleteMembers before it removes the dialog.
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/Listeners.h"
#include "match3/meta/CKX3CustomDialog.h"

class CastMemberButton;
class CastMemberDialogResizable;
class CastMemberTextImage;
class CastMemberTextInput;
class CKX3SignInDialogConfigFile;
class ConfigFile;
class Font;
class MuseumHost;

class CKX3SignInDialog : public CKX3CustomDialog, public DialogListener, public KeyListener {
 public:
  static constexpr int kOkButtonId = 601;
  static constexpr int kCancelButtonId = 602;
  static constexpr int kDeleteButtonId = 603;
  static constexpr int kOpenState = 20;
  static constexpr int kCloseState = 100;
  static constexpr int kRopeAgainState = 12;   // the close animation's point where the rope opens again
  static constexpr int kDoubleClickMs = 350;
  static constexpr int kNameLimit = 10;
  static constexpr int kStartingRating = 1500;
  // The click sounds of OK (none) and cancel, which Enter and Escape play.
  static constexpr const wchar_t* kOkClickSound = L"";
  static constexpr const wchar_t* kCancelClickSound = L"AU_GUESTBOOK_CANCEL";
  // The message boxes' dialog ids and kinds.
  static constexpr int kDeleteQuestion = 0, kBookFullQuestion = 1, kNameInUseMessage = 2, kNameRequiredMessage = 3;
  static constexpr int kYesNoKind = 2, kOkKind = 3;
  static constexpr int kYesButton = 1;
  static constexpr const wchar_t* kAllowedCharacters =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

  explicit CKX3SignInDialog(MuseumHost* script);
  ~CKX3SignInDialog() override;
  CKX3SignInDialog(const CKX3SignInDialog&) = delete;
  CKX3SignInDialog& operator=(const CKX3SignInDialog&) = delete;

  virtual void Open(MuseumHost* script);
  virtual void OnButton(int id);
  virtual void Close();
  virtual void DeleteMembers();
  virtual void RebuildPlayerList();
  virtual void SelectPlayer(int index);
  // The shown row with that name (ignoring case), -1 for none or "".
  virtual int FindPlayer(const std::wstring& name);
  virtual void UpdateLayout();
  virtual void SavePlayerOrder();
  virtual void RemovePlayer(int index);
  virtual void ShowMessageBox(const std::wstring& caption, const std::wstring& text, int dialogId, int kind, int x,
                              int y);
  virtual void SetButtonsEnabled(bool on);

  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMove(int x, int y, bool ended) override;
  void DoState(int state) override;
  using CastMemberImage::Cue;
  void Cue(CastMember* member, int cue, int data) override;
  void DialogButtonClicked(int dialogId, int button, int value) override;

  // A question's caption: the name in place of the first "%s"; every other
  // character, "%" included, stays as the layout wrote it.
  static std::wstring FormatCaption(const std::wstring& format, const std::wstring& name);
  // Whether a typed name can name the player's files: not empty, not "."
  // or "..", no folder separator.
  static bool IsUsableName(const std::wstring& name);

  bool MembersBuilt() const { return _membersBuilt; }
  CKX3SignInDialogConfigFile* GetLayout() const { return _config.get(); }
  int GetSelectedIndex() const { return _selectedIndex; }
  const std::vector<CastMemberTextImage*>& GetPlayerItems() const { return _playerItems; }
  CastMemberButton* GetOkButton() const { return _okButton; }
  CastMemberButton* GetCancelButton() const { return _cancelButton; }
  CastMemberButton* GetDeleteButton() const { return _deleteButton; }
  CastMemberTextInput* GetNameInput() const { return _nameInput; }
  CastMemberImage* GetCheckmark() const { return _checkmark; }
  CastMemberDialogResizable* GetMessageBox() const { return _messageBox; }
  int GetLastButton() const { return _lastButton; }
  // The dialog's own clock, in milliseconds.
  int Now();

 private:
  // Forgets the message box when its cast lets it go.
  class BoxWatch : public RemoveListener {
   public:
    explicit BoxWatch(CKX3SignInDialog* dialog) : _dialog(dialog) {}
    void Remove(CastMember* member, bool deleted) override;

   private:
    CKX3SignInDialog* _dialog;
  };

  void DropMessageBox();
  void PlayClickSound(const wchar_t* name);
  int RowHeight() const;

  bool _membersBuilt = false;
  MuseumHost* _script = nullptr;
  std::unique_ptr<CKX3SignInDialogConfigFile> _config;
  ConfigFile* _animConfig = nullptr;
  CastMemberDialogResizable* _messageBox = nullptr;
  Font* _messageFont = nullptr;
  int _selectedIndex = -1;
  std::vector<CastMemberTextImage*> _playerItems;
  CastMemberButton* _okButton = nullptr;
  CastMemberButton* _cancelButton = nullptr;
  CastMemberButton* _deleteButton = nullptr;
  CastMemberTextInput* _nameInput = nullptr;
  CastMemberImage* _checkmark = nullptr;
  int _lastClickTime = 0;
  int _lastButton = kCancelButtonId;
  BoxWatch _boxWatch{this};
};
