// The delete-name layout.  Depends on the label, text box and button
// controls.
#include "framework/dialogs/ConfigFileDeleteNameDialog.h"

#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"

namespace {

// The text and the question are always combined into the box's picture,
// whatever their sections say.
class CombinedTextBox : public ControlTextBox {
 public:
  CombinedTextBox() { _combine = true; }
  // The base Load may set the flag from the section, so it is forced again afterwards; the result
  // still reports the base's own success.
  bool Load(ConfigFile* file, const std::wstring& section) override {
    const bool loaded = ControlTextBox::Load(file, section);
    _combine = true;
    return loaded;
  }
};

class CombinedLabel : public ControlLabel {
 public:
  CombinedLabel() { _combine = true; }
  // Same order as in the text box: load first, then force the flag.
  bool Load(ConfigFile* file, const std::wstring& section) override {
    const bool loaded = ControlLabel::Load(file, section);
    _combine = true;
    return loaded;
  }
};

}  // namespace

// The controls read their sections from this object, so they are loaded in the body, once the
// ConfigFile base has been constructed. Load is virtual, so both combined controls go through
// their overrides.
ConfigFileDeleteNameDialog::ConfigFileDeleteNameDialog(const std::wstring& fileName, ConfigFile* parent,
                                                       bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFileDeleteNameDialog");
  _bodyText = new CombinedTextBox();
  _bodyText->Load(this, L"bodytext");
  _deleteText = new CombinedLabel();
  _deleteText->Load(this, L"deletetext");
  _yesButton = new ControlButton();
  _yesButton->Load(this, L"yesbutton");
  _noButton = new ControlButton();
  _noButton->Load(this, L"nobutton");
  // The default ends in a space to keep a name that follows it a separate word, as in "Delete " +
  // "Ann" + "?".
  _beforeName = static_cast<std::wstring>(Value(L"deletetext2", L"beforename", L"Delete "));
  _afterName = static_cast<std::wstring>(Value(L"deletetext2", L"aftername", L"?"));
}

// Owns the four controls, so pointers to them must not be used after this.
ConfigFileDeleteNameDialog::~ConfigFileDeleteNameDialog() {
  delete _bodyText;
  delete _deleteText;
  delete _yesButton;
  delete _noButton;
}
