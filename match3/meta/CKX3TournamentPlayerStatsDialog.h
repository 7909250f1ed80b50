// CKX3TournamentPlayerStatsDialog: the player's tournament record in the
// tournament room: the name and location (with a button to change them),
// the current and highest rating, the rating's trend, the games played,
// won, lost and tied, the share of games above the average, and the three
// tournament trophies as locked check boxes.  It runs the museum dialogs'
// pattern: a sub-scene of its own laid out from
// "tournament_player_stats_dialog", opened with state 60 and closed with
// state 100 of the dialogs' animations, the tournament room blocked while
// it is open, input off while it closes.
//
// Ownership: the texts, boxes and buttons live in the dialog's own cast;
// DeleteMembers takes them out (the cast deletes them) with the layout.
// The owner calls DeleteMembers before it removes the dialog.
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "framework/scene/Listeners.h"
#include "match3/meta/CKX3CustomDialog.h"

class CastMemberButton;
class CastMemberTextImage;
class CCheckbox;
class CKX3TournamentPlayerStatsDialogConfigFile;
class ConfigFile;
class TournamentRoomHost;

class CKX3TournamentPlayerStatsDialog : public CKX3CustomDialog, public DialogListener, public KeyListener {
 public:
  static constexpr int kChangePlayerButtonId = 1001;
  static constexpr int kOkButtonId = 1002;
  static constexpr int kOpenState = 60;
  static constexpr int kCloseState = 100;
  static constexpr int kTrophies = 3;
  static constexpr const wchar_t* kClickSound = L"AU_SELECT";
  // The value texts, in the order they are made.
  enum Value { kCurrentRating, kHighestRating, kRatingTrend, kPlayed, kWins, kLosses, kTies, kBeatAverage, kValues };

  // Builds the dialog in the script's current cast and opens it.
  explicit CKX3TournamentPlayerStatsDialog(TournamentRoomHost* script);
  ~CKX3TournamentPlayerStatsDialog() override;
  CKX3TournamentPlayerStatsDialog(const CKX3TournamentPlayerStatsDialog&) = delete;
  CKX3TournamentPlayerStatsDialog& operator=(const CKX3TournamentPlayerStatsDialog&) = delete;

  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;

  virtual void Open(TournamentRoomHost* script);
  virtual void OnButton(int id);
  // Fills the record from the player file and lays it out.
  virtual void Refresh();
  virtual void Close();
  virtual void DeleteMembers();

  bool MembersBuilt() const { return _membersBuilt; }
  CKX3TournamentPlayerStatsDialogConfigFile* GetLayout() const { return _config.get(); }
  CastMemberTextImage* GetNameLine() const { return _nameLine; }
  CastMemberButton* GetChangePlayerButton() const { return _changePlayerButton; }
  CastMemberTextImage* GetValueText(Value v) const { return _values[v]; }
  // Trophy 1 to 3.
  CCheckbox* GetTrophyBox(int trophy) const;
  CastMemberButton* GetOkButton() const { return _okButton; }

 private:
  void PlaceCentred(CastMemberTextImage* text, const std::wstring& shown, int y);

  bool _membersBuilt = false;
  TournamentRoomHost* _script = nullptr;
  std::unique_ptr<CKX3TournamentPlayerStatsDialogConfigFile> _config;
  ConfigFile* _animConfig = nullptr;
  CastMemberTextImage* _nameLine = nullptr;
  CastMemberButton* _changePlayerButton = nullptr;
  CastMemberTextImage* _values[kValues] = {};
  CCheckbox* _trophyBoxes[kTrophies] = {};
  CastMemberButton* _okButton = nullptr;
};
