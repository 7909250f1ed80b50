// Helpers of the showing and input tests: a dialog and a listener that write
// every notice (and the dialog every sound it plays) into one shared log in
// the order they come, and a fixture with the standard button pictures, a
// settable time-out refusal and helpers that press, drag and release
// through the cast at least 350 ms after the attach.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "tests/framework/dialogs/DialogTestSupport.h"

namespace dialogshowtest {

using Log = std::vector<std::string>;

inline std::string Narrow(const std::wstring& s) { return Debug::WS2S(s); }

// Notes what it is told, as "<who> <notice> ...".
class LogListener : public DialogListener {
 public:
  LogListener(Log* log, std::string who) : log_(log), who_(std::move(who)) {}
  void DialogTimesUp(int) override { log_->push_back(who_ + " timesup"); }
  void DialogButtonClicked(int, int itemId, int value) override {
    log_->push_back(who_ + " clicked " + std::to_string(itemId) + "," + std::to_string(value));
  }
  void DialogItemSet(int, int itemId, int subId, std::wstring text) override {
    log_->push_back(who_ + " text " + std::to_string(itemId) + "," + std::to_string(subId) + "," + Narrow(text));
  }
  void DialogItemSet(int, int itemId, int subId, bool state) override {
    log_->push_back(who_ + " set " + std::to_string(itemId) + "," + std::to_string(subId) + "," +
                    (state ? "1" : "0"));
  }
  void DialogDetached(int) override { log_->push_back(who_ + " detached"); }

 private:
  Log* log_;
  std::string who_;
};

class LogDialog : public CastMemberDialog {
 public:
  LogDialog(Cast* cast, Log* log, DialogListener* listener)
      : CastMemberDialog(cast, 7, nullptr, listener), log_(log), own_(log, "dialog") {}
  void DialogTimesUp(int id) override { own_.DialogTimesUp(id); }
  void DialogButtonClicked(int id, int itemId, int value) override { own_.DialogButtonClicked(id, itemId, value); }
  void DialogItemSet(int id, int itemId, int subId, std::wstring text) override {
    own_.DialogItemSet(id, itemId, subId, text);
  }
  void DialogItemSet(int id, int itemId, int subId, bool state) override {
    own_.DialogItemSet(id, itemId, subId, state);
  }
  void DialogDetached(int id) override { own_.DialogDetached(id); }
  bool ValidateCloseDialog(int) override { return validate; }
  int State() { return GetState(); }
  bool Closing() const { return _closing; }

  bool validate = true;

 protected:
  void PlayNamedSound(const std::wstring& name) override { log_->push_back("sound " + Narrow(name)); }

 private:
  Log* log_;
  LogListener own_;
};

class ShowFixture : public dialogtest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    log.clear();
    now_ = 0;  // the clock starts over when a case sets the fixture up again
    // The plain dialog of the base fixture goes; this one logs.
    cast->Remove(dialog, true);
    delete dialog;
    dialog = nullptr;
    shown = new LogDialog(cast.get(), &log, &outside);
    okFace = Sheet(4, 100, 30);
    cancelFace = Sheet(4, 100, 30);
    shown->SetButtonImages(okFace, cancelFace);
    shown->AddText(L"Play again?", 10, 10, 0, black, font.get());
  }
  // The button of that id, in screen coordinates: its centre.
  int CentreX(DialogItem* item) { return shown->GetX() + item->GetX() + item->GetFrameWidth() / 2; }
  int CentreY(DialogItem* item) { return shown->GetY() + item->GetY() + item->GetFrameHeight() / 2; }
  // A frame far enough after the attach for presses to count.
  void PastTheGuard() { FramesUntil(now_ + 400); }
  void Click(DialogItem* item) {
    cast->MouseDown(CentreX(item), CentreY(item), 1);
    cast->MouseUp(CentreX(item), CentreY(item), 1);
  }
  bool Key(SDLKey key, int mod = 0, unsigned short character = 0, bool alphanumeric = false) {
    return cast->KeyDown(key, static_cast<SDLMod>(mod), character, alphanumeric);
  }

  Color black{0, 0, 0, 255};
  Color white{255, 255, 255, 255};
  Log log;
  LogListener outside{&log, "listener"};
  LogDialog* shown = nullptr;
  Image* okFace = nullptr;
  Image* cancelFace = nullptr;
};

}  // namespace dialogshowtest
