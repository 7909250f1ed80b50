// ControlButton: a button item with its exit code (1 confirms, 2 cancels,
// 0 only reports) and its Enter and Esc flags.  Owns its image.
#pragma once

#include <string>

#include "framework/dialogs/Control.h"

class ControlButton : public Control {
 public:
  ControlButton() : Control(kButton) {}
  ~ControlButton() override;

  void AddTo(CastMemberDialog* dialog) override;
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  virtual void AddTo(CastMemberDialog* dialog, int id, int exitCode);

  bool GetEnterKey() const { return _enterKey; }
  bool GetEscKey() const { return _escKey; }
  int GetExitCode() const { return _exitCode; }
  Image* GetImage() const { return _image; }

 private:
  bool _enterKey = false;
  bool _escKey = false;
  int _exitCode = 1;
  Image* _image = nullptr;
  bool _immediateAction = true;
  std::wstring _sound;
};
