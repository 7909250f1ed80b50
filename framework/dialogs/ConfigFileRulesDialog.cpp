// The rules layout.  Depends on ConfigFile's images and fonts and on the
// button control.
#include "framework/dialogs/ConfigFileRulesDialog.h"

#include <algorithm>

#include "framework/dialogs/ControlButton.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {

constexpr wchar_t kRulesRequired[] = L"NoDefault";
const Color kRulesBlack(0, 0, 0, 255);

// A NaN fails both comparisons, so the negated test sends it to 0 along with values outside the
// int range, for which the cast would be undefined. Out-of-range input is not clamped: 3e9 gives
// 0, while 7.9 gives 7.
int RulesToInt(double v) {
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return static_cast<int>(v);
}

}  // namespace

ConfigFileRulesDialog::ConfigFileRulesDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFileRulesDialog");
  _kind = L"ConfigFileRulesDialog";
  // Defaults are passed as text so that the kRulesRequired marker and plain numerals such as "1"
  // take the same path.
  auto num = [this](const wchar_t* section, const wchar_t* key, const wchar_t* def) {
    return RulesToInt(static_cast<double>(Value(section, key, def)));
  };
  const int pages = num(L"background", L"pages", kRulesRequired);
  if (pages > kMaxPages) {
    DebugVar2(0, L"%ls: %d pages, %d kept", fileName.c_str(), pages, kMaxPages);
  }
  // Just the upper end is limited: 250 becomes 100, while -3 stays -3, and then the page loop
  // below does not run.
  _pages = std::min(pages, kMaxPages);
  // Compared before any truncation, so 0.5 turns it on.
  const bool perPixel = static_cast<double>(Value(L"background", L"rulesperpixel", 0.0)) != 0.0;
  _picture = SmartNewImage(L"background", L"rulesimgname", L"rulesimgs", perPixel, 1, 1);
  _picturePos = ValueAsPoint(L"background", L"rulesimgspos", FrPoint(0, 0));
  _done = new ControlButton();
  _done->Load(this, L"donebutton");
  _next = new ControlButton();
  _next->Load(this, L"nextbutton");
  _prev = new ControlButton();
  _prev->Load(this, L"prevbutton");

  titleFont = GetFont(L"title");
  titleColour = ValueAsColor(L"title", L"col", kRulesBlack);
  titlePos = ValueAsPoint(L"title", L"pos", FrPoint(0, 0));
  titleWidth = num(L"title", L"width", kRulesRequired);
  titleJustify = num(L"title", L"justify", L"0");
  titleShadowDepth = num(L"title", L"textshadowdepth", L"1");
  textFont = GetFont(L"text");
  textColour = ValueAsColor(L"text", L"col", kRulesBlack);
  textPos = ValueAsPoint(L"text", L"pos", FrPoint(0, 0));
  textDim = ValueAsDimension(L"text", L"dim", Dimension(0, 0));
  textJustify = num(L"text", L"justify", L"0");
  textShadowDepth = num(L"text", L"textshadowdepth", L"1");

  // Sections count from 1 and the vectors from 0, so page n lands at index n - 1. Both vectors
  // grow in the same pass and keep equal lengths.
  for (int n = 1; n <= _pages; ++n) {
    const std::wstring section = L"page" + std::to_wstring(n);
    _titles.push_back(static_cast<std::wstring>(Value(section, L"title", kRulesRequired)));
    _rules.push_back(static_cast<std::wstring>(Value(section, L"rule", kRulesRequired)));
  }
}

ConfigFileRulesDialog::~ConfigFileRulesDialog() {
  delete _picture;
  ConfigFile::SafeFontDelete(titleFont);
  ConfigFile::SafeFontDelete(textFont);
  delete _done;
  delete _next;
  delete _prev;
}

// Checks against the stored texts rather than _pages, which may be negative. With three pages, 3
// reads index 2, while 0 and 4 give an empty string.
std::wstring ConfigFileRulesDialog::GetTitle(int page) const {
  if (page < 1 || page > static_cast<int>(_titles.size())) return L"";
  return _titles[static_cast<size_t>(page - 1)];
}

std::wstring ConfigFileRulesDialog::GetRule(int page) const {
  if (page < 1 || page > static_cast<int>(_rules.size())) return L"";
  return _rules[static_cast<size_t>(page - 1)];
}
