// JewelDialogScript: the state-driven script that animates the jewel
// collection dialog.  What it does in its states, on cues and on clicks
// comes with the dialog; until then those hooks do nothing.
#pragma once

#include "framework/scene/CueListener.h"
#include "framework/scene/Listeners.h"
#include "framework/core/Script.h"

class ConfigFile;
class GameTime;

// What the script needs of the dialog that owns it.
class JewelDialogOwner {
 public:
  virtual ~JewelDialogOwner() = default;
  // The dialog's animation settings ("cfg/animations/maproomappear.cfg").
  virtual ConfigFile* GetAnimationSettings() = 0;
};

class JewelDialogScript : public Script, public CueListener, public ButtonListener {
 public:
  JewelDialogScript(JewelDialogOwner* owner, GameTime* clock);
  ~JewelDialogScript() override;

  void DoState(int state) override;
  void CuePoint(CastMember* member, int cue, int value) override;
  void ButtonClicked(int id, int button) override;

  JewelDialogOwner* GetOwner() const { return owner; }

 private:
  JewelDialogOwner* owner;  // held, not owned
};
