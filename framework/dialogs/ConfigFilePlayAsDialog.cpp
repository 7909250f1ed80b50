// The play-as layout.  Depends on ConfigFile's images and fonts.
#include "framework/dialogs/ConfigFilePlayAsDialog.h"

#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {
constexpr wchar_t kPlayAsRequired[] = L"NoDefault";
}  // namespace

ConfigFilePlayAsDialog::ConfigFilePlayAsDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded)
    : ConfigFile(fileName, parent, threaded, false, false, false, false) {
  SetName(L"ConfigFilePlayAsDialog");
  ok = ReadButton(L"okbutton", true);
  cancel = ReadButton(L"cancelbutton", true);
  del = ReadButton(L"deletebutton", true);
  // Without a picture named there is no Add button and nothing more of it
  // is read.
  const std::wstring addName = static_cast<std::wstring>(Value(L"addbutton", L"imgname", L""));
  // Either key is enough to have the section read; it is passed over only when both are empty.
  const std::wstring addFile = static_cast<std::wstring>(Value(L"addbutton", L"img", L""));
  if (!addName.empty() || !addFile.empty()) {
    add = ReadButton(L"addbutton", true);
    // Set from the loaded picture, not from the key: when a named picture gives no image, hasAdd
    // stays false although add.pos has been filled.
    hasAdd = add.image != nullptr;
  }
  up = ReadButton(L"upbutton", false);
  down = ReadButton(L"downbutton", false);
  listPos = ValueAsPoint(L"playerlist", L"pos", FrPoint(0, 0));
  listDim = ValueAsDimension(L"playerlist", L"dim", Dimension(0, 0));
  textColour = ValueAsColor(L"playerlist", L"textcol", Color(0, 0, 0, 255));
  highlightColour = ValueAsColor(L"playerlist", L"hilightcol", Color(0, 0, 0, 255));
  backColour = ValueAsColor(L"playerlist", L"backcol", Color(0, 0, 0, 255));
  listFont = GetFont(L"playerlist");
  welcome = static_cast<std::wstring>(Value(L"text", L"welcome", kPlayAsRequired));
  clickHere = static_cast<std::wstring>(Value(L"text", L"clickhere", kPlayAsRequired));
}

ConfigFilePlayAsDialog::~ConfigFilePlayAsDialog() {
  // Frees each picture once. add.image is still null when there is no Add button, and deleting
  // null does nothing.
  for (Button* b : {&ok, &cancel, &del, &add, &up, &down}) {
    delete b->image;
    b->image = nullptr;
  }
  ConfigFile::SafeFontDelete(listFont);
  listFont = nullptr;
}

// The button is returned by value with a plain pointer to its picture. The copy kept in the member
// is the one the destructor deletes, so a further copy must not delete it too.
ConfigFilePlayAsDialog::Button ConfigFilePlayAsDialog::ReadButton(const std::wstring& section, bool perPixelKey) {
  Button b;
  // With perPixelKey false, as for up and down, the test stops early: "perpixel" is not read and
  // the picture loads with the flag off.
  const bool perPixel = perPixelKey && static_cast<double>(Value(section, L"perpixel", 0.0)) != 0.0;
  b.image = SmartNewImage(section, L"imgname", L"img", perPixel, 1, 1);
  b.pos = ValueAsPoint(section, L"pos", FrPoint(0, 0));
  return b;
}
