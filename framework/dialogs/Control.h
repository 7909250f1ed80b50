// Control: one control of a dialog description, built from a control
// section of a settings file; the dialog owns its controls and deletes
// them.  The control kinds complete the class.
#pragma once

class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;
};
