// JewelDialogScript: the small script that runs on a collection dialog's
// own scene.  It starts the dialog's opening and closing animations, marks
// the dialog open when the opening reaches its cue point and passes the
// dialog's button clicks on.  While the dialog's scene is paused a state
// waits and is run again 10 ms later, and clicks are ignored.
//
//   2  opening: the appear animation runs from its state 0
//   3  open: the appear animation reached its cue point 1
//   4  closing: the room takes input again, the appear animation runs
//      from its state 10 (which hides the dialog)
//
// The artifact and trophy dialogs' scripts are this script under their own
// names.  Main thread only.
#pragma once

#include <string>

#include "framework/core/Script.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Listeners.h"

class CastMemberImage;
class ConfigFile;
class GameTime;

// What the script needs of the dialog that owns it.
class JewelDialogOwner {
 public:
  virtual ~JewelDialogOwner() = default;
  // The dialog's animation settings ("cfg/animations/maproomappear.cfg").
  virtual ConfigFile* GetAnimationSettings() = 0;
  // The member the animations run on and whose cue points count: the dialog.
  virtual CastMemberImage* GetDialogMember() = 0;
  // True while the dialog's own scene is paused.
  virtual bool IsDialogPaused() = 0;
  // The room behind the dialog takes input again.
  virtual void GiveRoomInputBack() = 0;
  // One of the dialog's buttons was clicked.
  virtual void OnButton(int id) = 0;
};

class JewelDialogScript : public Script, public CueListener, public ButtonListener {
 public:
  static constexpr int kOpening = 2, kOpen = 3, kClosing = 4;
  // The appear animation's states and the cue point that ends its opening.
  static constexpr int kAppearState = 0, kAwayState = 10, kOpenedCuePoint = 1;
  static constexpr int kPausedRetryMs = 10;

  JewelDialogScript(JewelDialogOwner* owner, GameTime* clock);
  ~JewelDialogScript() override;

  void DoState(int state) override;
  using CueListener::CuePoint;
  void CuePoint(CastMember* member, int cue, int value) override;
  void ButtonClicked(int id, int button) override;

  JewelDialogOwner* GetOwner() const { return owner; }

 protected:
  // For the other collections' scripts, which differ only in their names.
  JewelDialogScript(JewelDialogOwner* owner, GameTime* clock, const std::wstring& name);

 private:
  JewelDialogOwner* owner;  // held, not owned
};
