// The high-detail layout.  Depends on the text box and button controls.
#include "framework/dialogs/ConfigFileHighDetailDialog.h"

#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlLabel.h"

namespace {

// The explanation is combined into the box's picture once a box adds it,
// whatever its section says.
class HighDetailBodyText : public ControlTextBox {
 public:
  bool Load(ConfigFile* file, const std::wstring& section) override {
    const bool loaded = ControlTextBox::Load(file, section);
    _combine = true;
    return loaded;
  }
};

}  // namespace

ConfigFileHighDetailDialog::ConfigFileHighDetailDialog(const std::wstring& fileName, ConfigFile* parent,
                                                       bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFileHighDetailDialog");
  _bodyText = new HighDetailBodyText();
  _bodyText->Load(this, L"bodytext");
  _okButton = new ControlButton();
  _okButton->Load(this, L"okbutton");
}

ConfigFileHighDetailDialog::~ConfigFileHighDetailDialog() {
  delete _bodyText;
  delete _okButton;
}
