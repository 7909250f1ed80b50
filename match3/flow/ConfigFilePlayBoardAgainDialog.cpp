// The try-board-again layout.
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"

namespace {

// Handed to Value as the default of the entries for which this layout has no fallback of its own.
constexpr wchar_t kRequired[] = L"NoDefault";
const Color kBlack(0, 0, 0, 255);

}  // namespace

// Reads the whole layout once, here, into plain members. Position and size fall back to zero and
// both colours to opaque black.
ConfigFilePlayBoardAgainDialog::ConfigFilePlayBoardAgainDialog(const std::wstring& fileName, ConfigFile* parent,
                                                               bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFilePlayBoardAgainDialog");
  _kind = L"ConfigFilePlayBoardAgainDialog";
  bodyText = static_cast<std::wstring>(Value(L"bodytext", L"str", kRequired));
  bodyPos = ValueAsPoint(L"bodytext", L"pos", FrPoint(0, 0));
  bodyDim = ValueAsDimension(L"bodytext", L"dim", Dimension(0, 0));
  bodyJustify = ConfigFile::ToIntOrZero(static_cast<double>(Value(L"bodytext", L"justify", kRequired)));
  bodyFont = GetFont(L"bodytext");
  bodyColour = ValueAsColor(L"bodytext", L"col", kBlack);
  bodyShadowDepth = ConfigFile::ToIntOrZero(static_cast<double>(Value(L"bodytext", L"shadowdepth", kRequired)));
  bodyShadowColour = ValueAsColor(L"bodytext", L"shadowcol", kBlack);
  // A missing entry reads as 0 and leaves the click sound off; a value that converts to a nonzero
  // integer turns it on.
  playClick = ConfigFile::ToIntOrZero(static_cast<double>(Value(L"sound", L"playclick", 0.0))) != 0;
}

// The font obtained by GetFont in the constructor is released here, so it must not be used after
// this object.
ConfigFilePlayBoardAgainDialog::~ConfigFilePlayBoardAgainDialog() { ConfigFile::SafeFontDelete(bodyFont); }
