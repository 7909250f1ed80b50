// Tooltip member: its settings, the generated box and its placement beside
// the pointer.  Depends on the sprite (CastMemberImage), the settings file
// (values and fonts), TextSurface and Font (lines and their size) and
// ImageResource (the generated sheet).
#include "framework/scene/CastMemberTooltip.h"

#include <algorithm>
#include <memory>

#include "framework/scene/Canvas.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/TextSurface.h"

namespace {
// Builds the tooltip's picture from a set of appearance values and a list of text lines. The
// constructors set the defaults first, then lay arguments or settings-file values over them, and
// end in Init, which generates the box and starts the fade only if there is a line to show.
// CreateImage does the real work: it measures the lines, makes a sheet of the resulting size,
// draws into it and hands it to the sprite. Setters only change the stored values unless they are
// told to regenerate, so several changes can share one CreateImage call. The font goes through
// ReplaceFont, which keeps registered fonts alive.
int TooltipNumber(ConfigFile* config, const wchar_t* section, const wchar_t* key, double def) {
  // The cast drops the fraction, so a setting of 2.9 is used as 2.
  return static_cast<int>(static_cast<double>(config->Value(section, key, def)));
}
}  // namespace

void CastMemberTooltip::SetDefaults() {
  _colorBackground = Color(255, 255, 225, 255);
  _colorBorders = Color(0, 0, 0, 255);
  _colorFont = Color(0, 0, 128, 255);
  _spacing = _spacingVert = 0;
  _marginLeft = _marginRight = _marginTop = _marginBottom = 5;
  _fadeInSpeed = _fadeOutSpeed = 250;
  _fadeAlphaMax = 255;
  _alignment = 2;
  _cursorOffsetX = _cursorOffsetY = 5;
}

// There are no lines yet, so Init returns at once: no picture and no fade-in until the caller adds
// lines and calls CreateImage.
CastMemberTooltip::CastMemberTooltip() : CastMemberImage() {
  SetName(L"CastMemberTooltip");
  SetDefaults();
  Init();
}

CastMemberTooltip::CastMemberTooltip(Cast* cast, const std::wstring& text, Font* font, Color fontColor, int x, int y,
                                     int priority, int spacing, int spacingVert)
    : CastMemberImage(cast, nullptr, x, y, priority, false) {
  SetName(L"CastMemberTooltip");
  SetDefaults();
  _font = font;
  _colorFont = fontColor;
  _spacing = spacing;
  _spacingVert = spacingVert;
  // 0 matches neither the centred (2) nor the right-aligned (3) case in CreateImage, so the line
  // starts at the left margin.
  _alignment = 0;
  _cursorOffsetX = _cursorOffsetY = 0;
  _textLines.push_back(text);
  Init();
}

CastMemberTooltip::CastMemberTooltip(Cast* cast, const std::wstring& fileName, int x, int y, int priority,
                                     ConfigFile* config)
    : CastMemberImage(cast, nullptr, x, y, priority, false) {
  SetName(L"CastMemberTooltip");
  SetDefaults();
  if (!fileName.empty()) {
    // The file object lives only for this block; the colours, numbers and lines are copied into
    // members and the font pointer is kept beyond it.
    ConfigFile own(fileName, nullptr, false, false, false, false, false);
    LoadFromConfig(&own);
  } else {
    // With a null config the load logs and returns, which leaves the defaults and no lines, so
    // Init then generates nothing.
    LoadFromConfig(config);
  }
  Init();
}

CastMemberTooltip::~CastMemberTooltip() {
  ConfigFile::SafeFontDelete(_font);
  _font = nullptr;
  // The sheet belongs to the sprite's image, which deletes it.
  _tooltipImage = nullptr;
}

void CastMemberTooltip::Init() {
  if (_textLines.empty()) return;
  CreateImage();
  // Alpha goes to 0 before Show, so the box is not seen at full strength before the fade begins.
  SetAlpha(0);
  // Now that it has a size it can be shown, and so fade in.
  Show();
  // The speed is clamped before the cast because a negative value would turn into a huge unsigned
  // duration.
  FadeIn(_fadeAlphaMax, static_cast<unsigned>(std::max(0, _fadeInSpeed)), nullptr);
}

void CastMemberTooltip::ReplaceFont(Font* font) {
  // Setting the font already held must not release it, or the member would keep a dangling
  // pointer.
  if (font != _font) ConfigFile::SafeFontDelete(_font);
  _font = font;
}

void CastMemberTooltip::LoadFromConfig(ConfigFile* config) {
  if (!config) {
    DebugVar2(0, L"LoadFromConfig : NULL parameter.");
    return;
  }
  _colorBackground = config->ValueAsColor(L"background", L"backcolor", Color(255, 255, 225, 255));
  _colorBorders = config->ValueAsColor(L"background", L"borderscolor", Color(0, 0, 0, 255));
  ReplaceFont(config->GetFont(L"font"));
  _colorFont = config->ValueAsColor(L"font", L"fontcolor", Color(0, 0, 128, 255));
  _spacing = TooltipNumber(config, L"font", L"spacing", 0);
  _spacingVert = TooltipNumber(config, L"font", L"spacingvert", 0);
  _marginLeft = TooltipNumber(config, L"margins", L"left", 5);
  _marginRight = TooltipNumber(config, L"margins", L"right", 5);
  _marginTop = TooltipNumber(config, L"margins", L"top", 5);
  _marginBottom = TooltipNumber(config, L"margins", L"bottom", 5);
  _fadeInSpeed = TooltipNumber(config, L"appearance", L"fadein", 250);
  _fadeOutSpeed = TooltipNumber(config, L"appearance", L"fadeout", 250);
  _fadeAlphaMax = TooltipNumber(config, L"appearance", L"fadealphamax", 255);
  _alignment = TooltipNumber(config, L"appearance", L"alignment", 2);
  _cursorOffsetX = TooltipNumber(config, L"appearance", L"cursoroffsetx", 5);
  _cursorOffsetY = TooltipNumber(config, L"appearance", L"cursoroffsety", 5);
  _textLines.clear();
  // Each key of the section gives one line, in the order GetKeysInSection returns them; the key
  // names themselves are not shown.
  for (const std::wstring& key : config->GetKeysInSection(L"bodytext")) {
    if (_textLines.size() >= kMaxLines) {
      DebugVar2(0, L"LoadFromConfig : more than %d lines of bodytext, the rest is left out.",
                static_cast<int>(kMaxLines));
      break;
    }
    _textLines.push_back(config->Value(L"bodytext", key, kMissingText));
  }
}

void CastMemberTooltip::CreateImage() {
  if (_textLines.empty()) return;
  std::vector<std::unique_ptr<TextSurface>> renderings;
  int maxW = 0, sumH = 0;
  size_t longest = 0;
  for (size_t i = 0; i < _textLines.size(); ++i) {
    // All lines are rendered before the sheet exists, because its size depends on the widest
    // rendering and the sum of the heights.
    renderings.push_back(std::make_unique<TextSurface>(_textLines[i], _font, _colorFont, 255, _spacing));
    maxW = std::max(maxW, renderings.back()->GetW());
    sumH += renderings.back()->GetH();
    // Longest means most characters, not most pixels; of equal lines the first one stays. It only
    // feeds _textDim, while the box width comes from maxW.
    if (_textLines[i].size() > _textLines[longest].size()) longest = i;
  }
  int w = maxW + _marginLeft + _marginRight;
  int h = sumH + _marginTop + _marginBottom + static_cast<int>(_textLines.size() - 1) * _spacingVert;
  // Negative margins or spacing can push a side below 1, and a sheet needs a positive size.
  if (w < 1) w = kFallbackSide;
  if (h < 1) h = kFallbackSide;

  // The sheet is never narrower than the sprite's current width, but the box drawn in it is only w
  // wide; _imageWidth records w.
  _tooltipImage = new ImageResource(1, 1, std::max(w, GetW()), h, nullptr, false);
  _tooltipImage->SetName(L"TextImage Resource: " + _textLines[0]);
  const std::wstring& longLine = _textLines[longest];
  _textDim = _font ? _font->TextDim(longLine) : Dimension(0, 0);
  // Spacing counts once per gap, so n characters add n - 1 gaps; without the test an empty line
  // would subtract one.
  if (!longLine.empty()) _textDim.w += static_cast<int>(longLine.size() - 1) * _spacing;

  const Fr::Rectangle box(0, 0, static_cast<short>(w), static_cast<short>(h));
  _tooltipImage->FillRect(box, _colorBackground);
  _tooltipImage->DrawRect(box, _colorBorders);
  int y = _marginTop;
  for (size_t i = 0; i < renderings.size(); ++i) {
    const std::wstring& line = _textLines[i];
    const int lineW = _font ? _font->TextDim(line).w : 0;
    int x;
    if (_alignment == 2) {
      // Centres the line including its character gaps. With w 100, ten characters, spacing 1 and a
      // text width of 60, x is (100 - 9 - 60) / 2 = 15.
      x = (w - (static_cast<int>(line.size()) - 1) * _spacing - lineW) / 2;
    } else if (_alignment == 3) {
      x = w - lineW - _marginRight;
    } else {
      x = _marginLeft;
    }
    // A line wider than the room left for it starts at the box's left edge rather than outside the
    // sheet.
    if (x < 0) x = 0;
    renderings[i]->Blit(_tooltipImage, x, y);
    y += renderings[i]->GetH() + _spacingVert;
    renderings[i].reset();
  }

  _useGivenImage = true;
  SetImageResource(_tooltipImage, 0, 0, false);
  if (GetImage() && GetImage()->GetCanvas()) GetImage()->GetCanvas()->ClearColorKey();
  _imageWidth = w;
  _imageHeight = h;
  // The sprite's position is taken as the pointer's, and the box is raised by its height. From
  // (100, 200) with offsets of 5 and h 30 it goes to (105, 175), so its bottom edge lies at 205.
  Move(GetX() + _cursorOffsetX, GetY() + _cursorOffsetY - h, true);
  Repaint();
  // Sets the current alpha again, now that the sprite has a new image.
  SetAlpha(GetAlpha());
}

void CastMemberTooltip::SetDropShadow(int dx, int dy, Color color, int alpha) {
  CastMember::SetDropShadow(dx, dy, color, alpha);
}

std::wstring CastMemberTooltip::GetTextLine(int index) {
  // An index outside the list gives an empty string, the same result as an empty line.
  if (index < 0 || index >= GetTextLinesCount()) return std::wstring();
  return _textLines[static_cast<size_t>(index)];
}

void CastMemberTooltip::SetColorBackground(Color& color, bool regenerate) {
  _colorBackground = color;
  if (regenerate) CreateImage();
}

void CastMemberTooltip::SetColorBorders(Color& color, bool regenerate) {
  _colorBorders = color;
  if (regenerate) CreateImage();
}

void CastMemberTooltip::SetColorFont(Color& color, bool regenerate) {
  _colorFont = color;
  if (regenerate) CreateImage();
}

void CastMemberTooltip::SetFont(Font* font) {
  ReplaceFont(font);
  CreateImage();
  SetDimensions(GetW(), _textDim.h + 1);
}

void CastMemberTooltip::SetSpacing(int spacing, bool regenerate) {
  // An unchanged value returns before the regenerate flag is looked at, so this call cannot be
  // used to force a new picture.
  if (spacing == _spacing) return;
  _spacing = spacing;
  if (regenerate) CreateImage();
}

void CastMemberTooltip::SetSpacingVert(int spacing, bool regenerate) {
  if (spacing == _spacingVert) return;
  _spacingVert = spacing;
  if (regenerate) CreateImage();
}

// Uses the height stored by the last CreateImage, so the box must be generated first; until then
// the height counts as 0.
void CastMemberTooltip::MoveWithOffsets(int x, int y) { Move(x + _cursorOffsetX, y + _cursorOffsetY - _imageHeight, true); }

void CastMemberTooltip::SetTextLine(const std::wstring& text, int index) {
  if (index < 0 || index >= GetTextLinesCount()) return;
  _textLines[static_cast<size_t>(index)] = text;
}

void CastMemberTooltip::SetTextLinesCount(int count) {
  // Growing appends empty lines and shrinking drops them from the end; -1 becomes 0 and 300
  // becomes 256.
  _textLines.resize(static_cast<size_t>(std::clamp(count, 0, static_cast<int>(kMaxLines))));
}
