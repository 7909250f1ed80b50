// ControlCheckBox and the controls built on it: ControlRadio (one radio
// button, always reporting at once) and ControlRadioSet (one radio button
// per "text1", "text2", ... entry).  Each reads its own keys before the
// label's and owns its box image (a sheet of 4 frames across, kept whole:
// the item shows the frame of its state).
#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/ControlLabel.h"

class ControlCheckBox : public ControlLabel {
 public:
  ControlCheckBox() : ControlLabel(kCheckBox) {}
  ~ControlCheckBox() override;

  void AddTo(CastMemberDialog* dialog) override;
  // Box, indent and text across; the taller of box and text.  0 without a
  // box image or without an item.
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  virtual void AddTo(CastMemberDialog* dialog, int id, bool state, bool immediate);

  Image* GetImage() const { return _image; }
  bool GetState() const { return _state; }
  int GetIndent() const { return _indent; }
  bool GetImmediateAction() const { return _immediateAction; }

 protected:
  explicit ControlCheckBox(int kind) : ControlLabel(kind) {}
  // The size of one entry of the text in the label's font beside the box.
  int EntryW(const std::wstring& text);
  int EntryH(const std::wstring& text);

  Image* _image = nullptr;
  bool _state = false;
  int _indent = 8;
  bool _immediateAction = false;
  int _textYOffset = 0;
};

class ControlRadio : public ControlCheckBox {
 public:
  ControlRadio() : ControlCheckBox(kRadio) {}

  void AddTo(CastMemberDialog* dialog) override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  using ControlCheckBox::AddTo;
  virtual void AddTo(CastMemberDialog* dialog, int id, int subId, bool state, bool immediate);

  int GetSubID() const { return _subId; }

 protected:
  explicit ControlRadio(int kind) : ControlCheckBox(kind) {}

  // Radio buttons report each change at once; no key sets it.
  bool _radioImmediate = true;
  int _subId = 0;
};

class ControlRadioSet : public ControlRadio {
 public:
  // Entries a set reads at most.
  static constexpr int kMaxEntries = 64;

  ControlRadioSet() : ControlRadio(kRadioSet) {}

  void AddTo(CastMemberDialog* dialog) override;
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;
  // Places each entry's item below the one before, 10 apart.
  void Move(int x, int y) override;

  const std::vector<std::wstring>& GetEntries() const { return _entries; }
  const std::vector<DialogItem*>& GetRadioItems() const { return _radioItems; }

 private:
  std::vector<std::wstring> _entries;
  std::vector<DialogItem*> _radioItems;
  int _spacing = 10;
  int _setSubId = 0;
};
