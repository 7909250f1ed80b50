// KXTournamentDialog: the tournament's message dialog (connecting, the
// connection error and the other messages of "cfg/dtournament.cfg"), laid
// out from its section by CastMemberDialogResizable::Init.  In the
// connecting message (dialog 150) button 148 leaves the board for the
// tournament room and 149 sends the request again; every button then goes
// on to the listener given at construction (the script), which may change
// the state again.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/scene/Listeners.h"

class TournamentRoomHost;

class KXTournamentDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kConnectDialogId = 150;
  static constexpr int kExperienceDialogId = 135;
  static constexpr int kLeaveButton = 148;
  static constexpr int kSendAgainButton = 149;
  static constexpr int kTournamentRoom = 7;
  static constexpr int kLeaveDelayMs = 300;
  static constexpr int kSendAgainDelayMs = 600;

  KXTournamentDialog(ConfigFile* description, Cast* cast, int id, DialogAttributes* attributes,
                     DialogListener* listener);
  ~KXTournamentDialog() override;
  KXTournamentDialog(const KXTournamentDialog&) = delete;
  KXTournamentDialog& operator=(const KXTournamentDialog&) = delete;

  void SetScript(TournamentRoomHost* script) { _script = script; }
  TournamentRoomHost* GetScript() const { return _script; }
  ConfigFile* GetDescription() const { return _description; }
  // Dialog 135 re-reads the player's tournament experience from the file.
  void InitDialogItems(int id);
  // The dialog's own answer to its buttons (dialog 150 only).
  void DialogButtonClicked(int dialog, int button, int value) override;

 private:
  // Hears the dialog's buttons: the dialog first, then the outer listener.
  class Relay : public DialogListener {
   public:
    explicit Relay(KXTournamentDialog* dialog) : _dialog(dialog) {}
    void DialogButtonClicked(int dialog, int button, int value) override;
    void DialogTimesUp(int dialog) override;
    void DialogItemSet(int dialog, int item, int sub, std::wstring text) override;
    void DialogItemSet(int dialog, int item, int sub, bool state) override;
    void DialogDetached(int dialog) override;
    KXTournamentDialog* _dialog;
    DialogListener* _outer = nullptr;
  };

  ConfigFile* _description = nullptr;
  TournamentRoomHost* _script = nullptr;
  Relay _relay{this};
};
