// The contest's address form.  Depends on ConfigFile (fonts, points,
// colours), the check box control, DialogItem and StringUtils.
#include "match3/meta/CKX3ContestEnterInformationDialog.h"

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/DialogItem.h"

namespace {

// Builds the address form from its description and checks what was typed. The constructor adds the
// check box, label and input field, each with settings from its own section, and then lets Init
// lay out the dialog. ValidateEmail reads the address through GetEmail and reports a bad one in
// the label. Whether the rules were accepted is held separately and plays no part in that check,
// so a caller has to ask for both.
constexpr const wchar_t* kInfoTextSection = L"contest_enter_information_text";
constexpr const wchar_t* kInfoLabelSection = L"contest_enter_information_email_label";
constexpr const wchar_t* kInfoInputSection = L"contest_enter_information_email_textinput";

// Reads the value as a double and then converts it to an int; a missing key sends the text
// "NoDefault" through the same conversion.
int InfoNumber(ConfigFile* file, const wchar_t* section, const wchar_t* key) {
  return ConfigFile::ToIntOrZero(static_cast<double>(file->Value(section, key, L"NoDefault")));
}

}  // namespace

CKX3ContestEnterInformationDialog::CKX3ContestEnterInformationDialog(ConfigFile* description, Cast* cast,
                                                                     DialogListener* listener)
    : CastMemberDialogResizable(description, cast, kDialogId, nullptr, listener) {
  SetName(L"CKX3ContestEnterInformationDialog");
  _rulesAccepted = false;
  // Without a description no items are added here and both item pointers stay null, which GetEmail
  // and ValidateEmail allow for.
  if (description) {
    _checkBox.Load(description, L"contest_enter_information_checkbox");
    _checkBox.AddTo(this, kCheckBoxId, false, true);
    _labelText = description->Value(kInfoTextSection, L"enteremail", L"Input:").Text();

    _labelFont = description->GetFont(kInfoLabelSection);
    const FrPoint labelPos = description->ValueAsPoint(kInfoLabelSection, L"pos", FrPoint{0, 0});
    const int width = InfoNumber(description, kInfoLabelSection, L"width");
    const int justify = InfoNumber(description, kInfoLabelSection, L"justify");
    const int shadow = InfoNumber(description, kInfoLabelSection, L"shadowdepth");
    Color labelColour = description->ValueAsColor(kInfoLabelSection, L"col", Color{0, 0, 0, 255});
    _labelItem = AddText(_labelText, labelPos.x, labelPos.y, kLabelId, labelColour, _labelFont, justify, width);
    if (_labelItem) {
      _labelItem->SetShadowDepth(shadow);
      _labelItem->SetText(_labelText);
    }

    // Only stored now; ValidateEmail puts it into the label when an address fails.
    _badEmailText = description->Value(kInfoTextSection, L"bademail", L"invalid!").Text();

    _inputFont = description->GetFont(kInfoInputSection);
    const FrPoint inputPos = description->ValueAsPoint(kInfoInputSection, L"pos", FrPoint{0, 0});
    const Dimension dim = description->ValueAsDimension(kInfoInputSection, L"dim", Dimension{0, 0});
    const int limit = InfoNumber(description, kInfoInputSection, L"limit");
    Color textColour = description->ValueAsColor(kInfoInputSection, L"col", Color{0, 0, 0, 255});
    Color backColour = description->ValueAsColor(kInfoInputSection, L"backcol", Color{0, 0, 0, 255});
    _inputItem = AddTextInput(L"", inputPos.x, inputPos.y, dim.w, dim.h, kInputId, _inputFont, textColour, backColour,
                              limit, false, 0);
  }
  Init(description, L"contest_enter_information_dialog");
}

// SafeFontDelete takes the place of a plain delete because a font may be registered, and then it
// is not the dialog's to free.
CKX3ContestEnterInformationDialog::~CKX3ContestEnterInformationDialog() {
  // The items keep the fonts only to draw; they go with the dialog.
  ConfigFile::SafeFontDelete(_labelFont);
  ConfigFile::SafeFontDelete(_inputFont);
}

std::wstring CKX3ContestEnterInformationDialog::GetEmail() {
  // Without an input item the result is empty, which ValidateEmail rejects.
  return _inputItem ? StringUtils::Trim(_inputItem->GetText()) : std::wstring();
}

bool CKX3ContestEnterInformationDialog::ValidateEmail() {
  const std::wstring address = GetEmail();
  const size_t at = address.find(L'@', 1);
  const bool valid = !address.empty() && at != std::wstring::npos && address.find(L'.') != std::wstring::npos;
  if (!valid && _labelItem) _labelItem->SetText(_badEmailText);
  return valid;
}
