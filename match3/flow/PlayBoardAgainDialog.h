// PlayBoardAgainDialog: the dialog that a lost board offers: a body text
// (one of the "TryBoardAgain" strings) and the layout's buttons; button 1
// tries the board again, any other leaves it (the script's answer).  The
// layout is not owned.  Main thread only.
#pragma once

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFilePlayBoardAgainDialog;
class DialogItem;

class PlayBoardAgainDialog : public CastMemberDialogResizable {
 public:
  PlayBoardAgainDialog(ConfigFilePlayBoardAgainDialog* settings, Cast* cast, int id, DialogListener* listener);

  // A click when the layout asks for one, then the dialog's own keys.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  void DoState(int state) override { CastMemberDialogResizable::DoState(state); }

  DialogItem* GetBodyItem() const { return _body; }
  ConfigFilePlayBoardAgainDialog* GetSettings() const { return _settings; }

  // Adds the body text from the layout.
  virtual void Build(ConfigFilePlayBoardAgainDialog* settings);

 private:
  ConfigFilePlayBoardAgainDialog* _settings = nullptr;
  DialogItem* _body = nullptr;
};
