// The enter-name layout.  Depends on ConfigFile's values and fonts.
#include "framework/dialogs/ConfigFileEnterNameDialog.h"

#include <algorithm>
#include <cwchar>

#include "framework/scene/Font.h"

namespace {

constexpr wchar_t kEnterRequired[] = L"NoDefault";
const Color kEnterBlack(0, 0, 0, 255);

// Cuts the fraction off, so 3.9 gives 3. The range test is a negated "inside" test so that NaN,
// which fails every comparison, also gets def; casting NaN or an out-of-range double such as 1e10
// to int would be undefined behaviour.
int EnterToInt(double v, int def) {
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return def;
  return static_cast<int>(v);
}

}  // namespace

ConfigFileEnterNameDialog::ConfigFileEnterNameDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFileEnterNameDialog");
  auto num = [this](const wchar_t* section, const wchar_t* key, const wchar_t* def) {
    return EnterToInt(static_cast<double>(Value(section, key, def)), 0);
  };
  auto text = [this](const wchar_t* section, const wchar_t* key, const wchar_t* def) {
    return static_cast<std::wstring>(Value(section, key, def));
  };

  body.str = text(L"bodytext", L"str", kEnterRequired);
  body.pos = ValueAsPoint(L"bodytext", L"pos", FrPoint(0, 0));
  // Only the width of "dim" is kept; the height is dropped.
  body.width = ValueAsDimension(L"bodytext", L"dim", Dimension(0, 0)).w;
  body.justify = num(L"bodytext", L"justify", kEnterRequired);
  body.font = GetFont(L"bodytext");
  body.colour = ValueAsColor(L"bodytext", L"col", kEnterBlack);
  body.shadowDepth = num(L"bodytext", L"shadowdepth", kEnterRequired);

  bodyLocation.str = text(L"bodytextlocation", L"str", L"");
  bodyLocation.pos = ValueAsPoint(L"bodytextlocation", L"pos", FrPoint(0, 0));
  bodyLocation.width = ValueAsDimension(L"bodytextlocation", L"dim", Dimension(0, 0)).w;
  bodyLocation.justify = num(L"bodytextlocation", L"justify", L"1");
  bodyLocation.font = GetFont(L"bodytextlocation");
  bodyLocation.colour = ValueAsColor(L"bodytextlocation", L"col", kEnterBlack);
  bodyLocation.shadowDepth = num(L"bodytextlocation", L"shadowdepth", L"0");

  name.pos = ValueAsPoint(L"textinput", L"pos", FrPoint(0, 0));
  name.dim = ValueAsDimension(L"textinput", L"dim", Dimension(0, 0));
  // Holds the limit within 1 to 12 whatever the file says: 0 becomes 1 and 30 becomes 12. A value
  // that num cannot turn into an int arrives as 0 and so ends as 1.
  name.limit = std::clamp(num(L"textinput", L"limit", kEnterRequired), kMinNameLimit, kMaxNameLimit);
  name.font = GetFont(L"textinput");
  name.colour = ValueAsColor(L"textinput", L"col", kEnterBlack);
  name.backColour = ValueAsColor(L"textinput", L"backcol", kEnterBlack);

  location.pos = ValueAsPoint(L"textinputlocation", L"pos", FrPoint(0, 0));
  location.dim = ValueAsDimension(L"textinputlocation", L"dim", Dimension(0, 0));
  location.limit = num(L"textinputlocation", L"limit", L"14");
  location.font = GetFont(L"textinputlocation");
  location.colour = ValueAsColor(L"textinputlocation", L"col", kEnterBlack);
  location.backColour = ValueAsColor(L"textinputlocation", L"backcol", kEnterBlack);

  info.pos = ValueAsPoint(L"info", L"pos", FrPoint(0, 0));
  info.width = num(L"info", L"width", kEnterRequired);
  info.font = GetFont(L"info");
  info.colour = ValueAsColor(L"info", L"col", kEnterBlack);
  // The shadow colour is only tested, not stored: three good numbers give a shadow of depth 1,
  // anything else gives 0. A missing key falls back to "0,0,0", which passes, so turning the
  // shadow off takes a value that fails the test, such as "none".
  info.shadowDepth = ValidColour(text(L"info", L"shadowcol", L"0,0,0")) ? 1 : 0;
  info.justify = num(L"info", L"justify", L"1");

  enter1 = text(L"text", L"enter1", kEnterRequired);
  enter2 = text(L"text", L"enter2", kEnterRequired);
  cannotBeEmpty = text(L"text", L"cannotbeempty", kEnterRequired);
  alreadyInUse = text(L"text", L"alreadyinuse", kEnterRequired);
}

ConfigFileEnterNameDialog::~ConfigFileEnterNameDialog() {
  // The list holds the addresses of the members, so the null goes into the fields themselves and
  // not into copies.
  for (Font** f : {&body.font, &bodyLocation.font, &info.font, &name.font, &location.font}) {
    ConfigFile::SafeFontDelete(*f);
    *f = nullptr;
  }
}

bool ConfigFileEnterNameDialog::ValidColour(const std::wstring& text) {
  int parts[3] = {-1, -1, -1};
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t comma = text.find(L',', start);
    // The first two parts must end at a comma and the third must not: "1,2" fails on its second
    // part, "1,2,3,4" on its third.
    if ((i < 2) != (comma != std::wstring::npos)) return false;
    const std::wstring part = text.substr(start, i < 2 ? comma - start : std::wstring::npos);
    wchar_t* end = nullptr;
    // wcstol skips leading blanks and leaves end at the first character it cannot use, so a part
    // without digits leaves end at its start. A number too big for long comes back as the largest
    // long and then fails the 255 test.
    const long v = std::wcstol(part.c_str(), &end, 10);
    if (part.empty() || end == part.c_str()) return false;
    while (*end == L' ') ++end;
    if (*end != L'\0' || v < 0 || v > 255) return false;
    parts[i] = static_cast<int>(v);
    start = comma + 1;
  }
  return parts[0] >= 0;
}
