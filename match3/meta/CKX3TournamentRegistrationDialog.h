// CKX3TournamentRegistrationDialog: the tournament room's registration.
// The player gives the name (at most 10 characters) and the location (at
// most 14) under which the online tournament lists the player, and agrees
// to the tournament's rules; accepting stores both in the player file and,
// unless the statistics dialog is on the screen, starts the tournament.  A
// failed check shows its error text for 4 seconds.  It runs the museum
// dialogs' pattern: a sub-scene of its own laid out from
// "tournament_registration_dialog", opened with state 50 and closed with
// state 100 of the dialogs' animations, the tournament room blocked while
// it is open, input off while it closes.
//
// Ownership: the inputs, the check box, the error text and the buttons
// live in the dialog's own cast; DeleteMembers takes them out (the cast
// deletes them) with the layout.  The owner calls DeleteMembers before it
// removes the dialog.  Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/scene/Listeners.h"
#include "match3/meta/CKX3CustomDialog.h"

class CastMemberButton;
class CastMemberTextImage;
class CastMemberTextInput;
class CCheckbox;
class CKX3TournamentRegistrationDialogConfigFile;
class ConfigFile;
class TournamentRoomHost;

class CKX3TournamentRegistrationDialog : public CKX3CustomDialog, public DialogListener, public KeyListener {
 public:
  static constexpr int kAcceptButtonId = 901;
  static constexpr int kCancelButtonId = 902;
  static constexpr int kOpenState = 50;
  static constexpr int kCloseState = 100;
  static constexpr int kNameLimit = 10;
  static constexpr int kLocationLimit = 14;
  static constexpr int kErrorShownMs = 4000;
  static constexpr int kStartDelayMs = 500;  // accepted: the tournament starts after this
  static constexpr const wchar_t* kClickSound = L"AU_SELECT";
  static constexpr const wchar_t* kAllowedCharacters =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

  // Builds the dialog in the script's current cast and opens it.
  explicit CKX3TournamentRegistrationDialog(TournamentRoomHost* script);
  ~CKX3TournamentRegistrationDialog() override;
  CKX3TournamentRegistrationDialog(const CKX3TournamentRegistrationDialog&) = delete;
  CKX3TournamentRegistrationDialog& operator=(const CKX3TournamentRegistrationDialog&) = delete;

  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  using CastMemberImage::Cue;
  void Cue(CastMember* member, int cue, int data) override;

  // Shows the dialog filled from the player file; nothing once the
  // members are deleted.
  virtual void Open(TournamentRoomHost* script);
  virtual void OnButton(int id);
  virtual void DeleteMembers();

  bool MembersBuilt() const { return _membersBuilt; }
  bool RulesAgreed() const { return _rulesAgreed; }
  CKX3TournamentRegistrationDialogConfigFile* GetLayout() const { return _config.get(); }
  CastMemberTextInput* GetNameInput() const { return _nameInput; }
  CastMemberTextInput* GetLocationInput() const { return _locationInput; }
  CCheckbox* GetRulesCheckbox() const { return _rulesBox; }
  CastMemberTextImage* GetErrorText() const { return _errorText; }
  CastMemberButton* GetAcceptButton() const { return _acceptButton; }
  CastMemberButton* GetCancelButton() const { return _cancelButton; }

 private:
  void SetRulesBox(bool checked);
  void ShowError(const std::wstring& text);
  void Close();
  bool ClickWorthy(CastMemberTextInput* input, SDLKey key, unsigned short unicode, bool alphanumeric);

  bool _membersBuilt = false;
  TournamentRoomHost* _script = nullptr;
  std::unique_ptr<CKX3TournamentRegistrationDialogConfigFile> _config;
  ConfigFile* _animConfig = nullptr;
  CastMemberTextInput* _nameInput = nullptr;
  CastMemberTextInput* _locationInput = nullptr;
  CCheckbox* _rulesBox = nullptr;
  CastMemberTextImage* _errorText = nullptr;
  CastMemberButton* _acceptButton = nullptr;
  CastMemberButton* _cancelButton = nullptr;
  bool _rulesAgreed = false;
};
