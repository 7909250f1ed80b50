// The background control: its sheet, fill colour, bands, shadow and fades.
// Depends on ConfigFile, Image and Canvas (the sheet's colour key).
#include "framework/dialogs/ControlBackground.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"

namespace {
// Columns and rows a tile sheet may be cut into.
constexpr int kMaxTiles = 64;
// The bands above and below the frame, in pixels.
constexpr int kMaxBand = 2048;
}  // namespace

ControlBackground::~ControlBackground() { delete _image; }

// True also guarantees a non-null image and canvas, which Load relies on when it reads the pixel.
bool ControlBackground::SheetHasColorKey() const {
  Canvas* sheet = _image ? _image->GetCanvas() : nullptr;
  return sheet && sheet->HasColorKey();
}

bool ControlBackground::Load(ConfigFile* file, const std::wstring& section) {
  if (!file) return false;
  Control::Load(file, section);
  // The tile counts must be read before the image, because NewImage cuts the sheet by them.
  _tileCols = std::clamp(Int(file, section, L"tilecols", _tileCols), 1, kMaxTiles);
  _tileRows = std::clamp(Int(file, section, L"tilerows", _tileRows), 1, kMaxTiles);
  const bool perPixel = Int(file, section, L"perpixel", 0) != 0;
  // A non-empty "imgname" decides the source alone; the file keys are then not tried, even if no
  // shared image comes back.
  if (!Text(file, section, L"imgname", L"").empty()) {
    _image = SharedImage(file, _image, section, L"imgname");
  } else {
    Image* before = _image;
    _image = NewImage(file, _image, section, L"img", perPixel, _tileCols, _tileRows);
    // NewImage returns the old pointer when it loads nothing, so an unchanged pointer means "img"
    // gave no sheet and "tileimage" gets its turn.
    if (_image == before) _image = NewImage(file, _image, section, L"tileimage", perPixel, _tileCols, _tileRows);
  }
  // A sheet with a colour key supplies the fill colour from its top left pixel, and "fillcolor" is
  // then ignored.
  if (SheetHasColorKey()) {
    _fillColor = _image->GetCanvas()->GetPixel(0, 0);
  } else {
    _fillColor = file->ValueAsColor(section, L"fillcolor", _fillColor);
  }
  _dimAlpha = Int(file, section, L"dimalpha", _dimAlpha);
  _shadowOffset = file->ValueAsPoint(section, L"shadow", _shadowOffset);
  _shadowColor = file->ValueAsColor(section, L"shadowcol", _shadowColor);
  // Here -1 stands for a missing key. The shared time goes first so that the single ones can
  // override it: "fadetime" 300 with "fadeouttime" 100 gives 300 in and 100 out.
  const int both = Int(file, section, L"fadetime", -1);
  if (both != -1) _fadeInTime = _fadeOutTime = both;
  const int in = Int(file, section, L"fadeintime", -1);
  if (in != -1) _fadeInTime = in;
  const int out = Int(file, section, L"fadeouttime", -1);
  if (out != -1) _fadeOutTime = out;
  // Zero or negative times are raised to 1, including any kept from the defaults.
  _fadeInTime = std::max(_fadeInTime, 1);
  _fadeOutTime = std::max(_fadeOutTime, 1);
  _fadeTime = _fadeInTime;
  _headerHeight = std::clamp(Int(file, section, L"headerheight", _headerHeight), 0, kMaxBand);
  _footerHeight = std::clamp(Int(file, section, L"footerheight", _footerHeight), 0, kMaxBand);
  // False only says there is no sheet; the colours, bands and times read above stay in force.
  return _image != nullptr;
}

// SetItem is not called here, so the control adds nothing that the layout could move.
void ControlBackground::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  dialog->SetDropShadow(_shadowOffset.x, _shadowOffset.y, _shadowColor, 64);
  dialog->SetFadeInTime(_fadeInTime);
  dialog->SetFadeOutTime(_fadeOutTime);
}

// The size is that of one tile when the sheet was cut into a grid, not of the whole sheet.
int ControlBackground::GetW() { return _image ? Control::FrameW(_image) : 0; }
int ControlBackground::GetH() { return _image ? Control::FrameH(_image) : 0; }
