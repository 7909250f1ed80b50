// The try-board-again layout.
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"

namespace {

constexpr wchar_t kRequired[] = L"NoDefault";
const Color kBlack(0, 0, 0, 255);

int ToInt(double v) {
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
  return static_cast<int>(v);
}

}  // namespace

ConfigFilePlayBoardAgainDialog::ConfigFilePlayBoardAgainDialog(const std::wstring& fileName, ConfigFile* parent,
                                                               bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFilePlayBoardAgainDialog");
  _kind = L"ConfigFilePlayBoardAgainDialog";
  bodyText = static_cast<std::wstring>(Value(L"bodytext", L"str", kRequired));
  bodyPos = ValueAsPoint(L"bodytext", L"pos", FrPoint(0, 0));
  bodyDim = ValueAsDimension(L"bodytext", L"dim", Dimension(0, 0));
  bodyJustify = ToInt(static_cast<double>(Value(L"bodytext", L"justify", kRequired)));
  bodyFont = GetFont(L"bodytext");
  bodyColour = ValueAsColor(L"bodytext", L"col", kBlack);
  bodyShadowDepth = ToInt(static_cast<double>(Value(L"bodytext", L"shadowdepth", kRequired)));
  bodyShadowColour = ValueAsColor(L"bodytext", L"shadowcol", kBlack);
  playClick = ToInt(static_cast<double>(Value(L"sound", L"playclick", 0.0))) != 0;
}

ConfigFilePlayBoardAgainDialog::~ConfigFilePlayBoardAgainDialog() { ConfigFile::SafeFontDelete(bodyFont); }
