// The tell-a-friend and login layouts.  Depends on ConfigFile's values and
// fonts.
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"

#include <algorithm>

#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/scene/Font.h"

namespace {

constexpr wchar_t kRequired[] = L"NoDefault";
const Color kBlack(0, 0, 0, 255);

// The default is text, so the required marker and a numeral such as "1" can both go through one
// helper.
int Number(ConfigFile& file, const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  return ConfigFile::ToIntOrZero(static_cast<double>(file.Value(section, key, def)));
}

}  // namespace

AddressBoxText ConfigFileTellAFriendDialog::ReadBody(ConfigFile& file, const wchar_t* section) {
  AddressBoxText t;
  t.pos = file.ValueAsPoint(section, L"pos", FrPoint(0, 0));
  // The height is dropped: a dim of 300 by 80 leaves a width of 300.
  t.width = file.ValueAsDimension(section, L"dim", Dimension(0, 0)).w;
  t.justify = Number(file, section, L"justify", kRequired);
  t.font = file.GetFont(section);
  t.colour = file.ValueAsColor(section, L"col", kBlack);
  t.shadowDepth = Number(file, section, L"shadowdepth", kRequired);
  return t;
}

AddressBoxInput ConfigFileTellAFriendDialog::ReadInput(ConfigFile& file, const wchar_t* section) {
  AddressBoxInput in;
  in.pos = file.ValueAsPoint(section, L"pos", FrPoint(0, 0));
  in.dim = file.ValueAsDimension(section, L"dim", Dimension(0, 0));
  // Keeps the limit usable as a character count: 1000 becomes 254 and -5 becomes 0.
  in.limit = std::clamp(Number(file, section, L"limit", kRequired), 0, kMaxAddressChars);
  in.font = file.GetFont(section);
  in.colour = file.ValueAsColor(section, L"col", kBlack);
  in.backColour = file.ValueAsColor(section, L"backcol", kBlack);
  return in;
}

// The depth comes from the caller instead of the label's own section, which lets several labels
// share one result of LabelShadowDepth.
AddressBoxText ConfigFileTellAFriendDialog::ReadLabel(ConfigFile& file, const wchar_t* section, int shadowDepth) {
  AddressBoxText t;
  t.pos = file.ValueAsPoint(section, L"pos", FrPoint(0, 0));
  t.width = Number(file, section, L"width", kRequired);
  t.font = file.GetFont(section);
  t.colour = file.ValueAsColor(section, L"col", kBlack);
  t.shadowDepth = shadowDepth;
  // Every label takes the first label's justification when a box is built.
  t.justify = Number(file, L"info", L"justify", L"1");
  return t;
}

// The colour is checked for validity and then discarded; just the depth survives. A section
// without the key falls back to black and so gets a shadow; turning it off takes a value that
// ValidColour rejects.
int ConfigFileTellAFriendDialog::LabelShadowDepth(ConfigFile& file, const wchar_t* section) {
  const std::wstring colour = static_cast<std::wstring>(file.Value(section, L"shadowcol", L"0,0,0"));
  return ConfigFileEnterNameDialog::ValidColour(colour) ? 1 : 0;
}

std::wstring ConfigFileTellAFriendDialog::ReadText(ConfigFile& file, const wchar_t* key) {
  return static_cast<std::wstring>(file.Value(L"text", key, kRequired));
}

// Takes the pointer by reference so that the layout's own field is cleared and does not keep
// pointing at a released font.
void ConfigFileTellAFriendDialog::ReleaseFont(Font*& font) {
  ConfigFile::SafeFontDelete(font);
  font = nullptr;
}

ConfigFileTellAFriendDialog::ConfigFileTellAFriendDialog(const std::wstring& fileName, ConfigFile* parent,
                                                         bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, /*quiet*/ true, false) {
  SetName(L"ConfigFileTellAFriendDialog");
  body = ReadBody(*this, L"bodytext");
  sender = ReadInput(*this, L"textinput");
  friendInput = ReadInput(*this, L"textinput2");
  // Both labels use the depth from "info", so a shadowcol under "info2" has no effect here.
  const int depth = LabelShadowDepth(*this, L"info");
  senderLabel = ReadLabel(*this, L"info", depth);
  friendLabel = ReadLabel(*this, L"info2", depth);
  title = ReadText(*this, L"title");
  notValid = ReadText(*this, L"notvalid");
  to = ReadText(*this, L"to");
  from = ReadText(*this, L"from");
}

ConfigFileTellAFriendDialog::~ConfigFileTellAFriendDialog() {
  // The list holds addresses of the font fields so that ReleaseFont clears the fields themselves,
  // not copies. Each ReadBody, ReadInput or ReadLabel call fetched a font, so a newly added text
  // or input must be listed here too.
  for (Font** f : {&body.font, &sender.font, &friendInput.font, &senderLabel.font, &friendLabel.font}) ReleaseFont(*f);
}

ConfigFileLoginDialog::ConfigFileLoginDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  // The login layout is not derived from the tell-a-friend one; it borrows the static readers,
  // which work on whatever ConfigFile they are given.
  SetName(L"ConfigFileLoginDialog");
  using Reader = ConfigFileTellAFriendDialog;
  body = Reader::ReadBody(*this, L"bodytext");
  userInput = Reader::ReadInput(*this, L"textinput");
  passwordInput = Reader::ReadInput(*this, L"textinput2");
  const int depth = Reader::LabelShadowDepth(*this, L"info");
  label1 = Reader::ReadLabel(*this, L"info", depth);
  label2 = Reader::ReadLabel(*this, L"info2", depth);
  // The third label takes its depth from its own section, but ReadLabel still takes its
  // justification from "info".
  label3 = Reader::ReadLabel(*this, L"info3", Reader::LabelShadowDepth(*this, L"info3"));
  title = Reader::ReadText(*this, L"title");
  notValid = Reader::ReadText(*this, L"notvalid");
  userName = Reader::ReadText(*this, L"username");
  password = Reader::ReadText(*this, L"password");
}

ConfigFileLoginDialog::~ConfigFileLoginDialog() {
  for (Font** f : {&body.font, &userInput.font, &passwordInput.font, &label1.font, &label2.font, &label3.font}) {
    ConfigFileTellAFriendDialog::ReleaseFont(*f);
  }
}
