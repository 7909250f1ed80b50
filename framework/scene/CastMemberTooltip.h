// CastMemberTooltip: the small framed box of text shown beside the pointer
// when it rests on a member with tooltip settings.  The picture is generated
// from the settings: a filled box with a one-pixel border, margins and one
// or more lines, each aligned left, centred or right.  The box comes into
// view by fading in; the member that shows it fades it out again.
//
// Ownership: the tooltip owns its font (released with
// ConfigFile::SafeFontDelete, so registered fonts stay) and hands each
// generated sheet to its sprite image, which deletes it.  Not copyable.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/scene/CastMemberImage.h"
#include "framework/core/Color.h"
#include "framework/core/Dimension.h"

class ConfigFile;
class Font;
class ImageResource;

class CastMemberTooltip : public CastMemberImage {
 public:
  // The "bodytext" default: a line that the settings cannot supply.
  static constexpr const wchar_t* kMissingText = L"!!! YOU FORGET TO ADD TOOLTIP TEXT !!!";
  // The side a box takes when its size comes out below 1.
  static constexpr int kFallbackSide = 8;

  // Empty, with the settings' defaults.
  CastMemberTooltip();
  // One line in the given font (taken over) and colour; left-aligned, no
  // pointer offsets, the settings' default margins.
  CastMemberTooltip(Cast* cast, const std::wstring& text, Font* font, Color fontColor, int x, int y, int priority,
                    int spacing, int spacingVert);
  // Read from the settings file `fileName` (opened for the call) or, with
  // an empty name, from `config` (not owned).
  CastMemberTooltip(Cast* cast, const std::wstring& fileName, int x, int y, int priority, ConfigFile* config);
  ~CastMemberTooltip() override;

  int GetClassMemberType() override { return 14; }
  void SetDropShadow(int dx, int dy, Color color, int alpha) override;

  // Generates the box from the lines; nothing without lines.
  virtual void CreateImage();
  virtual Color GetColorBackground() { return _colorBackground; }
  virtual Color GetColorBorders() { return _colorBorders; }
  virtual Color GetColorFont() { return _colorFont; }
  virtual Font* GetFont() { return _font; }
  virtual std::wstring GetTextLine(int index);
  virtual int GetTextLinesCount() { return static_cast<int>(_textLines.size()); }
  virtual int GetTextW() { return _textDim.w; }
  virtual int GetTextH() { return _textDim.h; }
  virtual int GetSpacing() { return _spacing; }
  virtual int GetSpacingVert() { return _spacingVert; }
  virtual int GetFadeOutSpeed() { return _fadeOutSpeed; }
  virtual int GetFadeInSpeed() { return _fadeInSpeed; }
  virtual int GetFadeAlphaMax() { return _fadeAlphaMax; }
  virtual void SetColorBackground(Color& color, bool regenerate);
  virtual void SetColorBorders(Color& color, bool regenerate);
  virtual void SetColorFont(Color& color, bool regenerate);
  // Takes the font over (an earlier one is released) and regenerates.
  virtual void SetFont(Font* font);
  virtual void SetSpacing(int spacing, bool regenerate);
  virtual void SetSpacingVert(int spacing, bool regenerate);
  virtual void SetFadeOutSpeed(int ms) { _fadeOutSpeed = ms; }
  virtual void SetFadeInSpeed(int ms) { _fadeInSpeed = ms; }
  virtual void SetFadeAlphaMax(int alpha) { _fadeAlphaMax = alpha; }
  // The box's left edge the x offset right of (x, y), its bottom edge the
  // y offset below it.
  virtual void MoveWithOffsets(int x, int y);
  // Neither regenerates the picture: the caller calls CreateImage.
  virtual void SetTextLine(const std::wstring& text, int index);
  virtual void SetTextLinesCount(int count);

  int GetImageWidth() const { return _imageWidth; }
  int GetImageHeight() const { return _imageHeight; }
  int GetAlignment() const { return _alignment; }
  int GetMarginLeft() const { return _marginLeft; }
  int GetCursorOffsetX() const { return _cursorOffsetX; }
  int GetCursorOffsetY() const { return _cursorOffsetY; }
  ImageResource* GetTooltipImage() const { return _tooltipImage; }

 private:
  // Counts of "bodytext" lines beyond this are cut (settings are data).
  static constexpr size_t kMaxLines = 256;

  void LoadFromConfig(ConfigFile* config);
  void Init();
  void SetDefaults();
  void ReplaceFont(Font* font);

  Color _colorBackground;
  Color _colorBorders;
  Color _colorFont;
  Font* _font = nullptr;
  ImageResource* _tooltipImage = nullptr;
  std::vector<std::wstring> _textLines;
  Dimension _textDim;
  int _imageWidth = 0, _imageHeight = 0;
  int _spacing = 0;
  int _spacingVert = 0;
  int _fadeInSpeed = 250, _fadeOutSpeed = 250;
  int _fadeAlphaMax = 255;
  int _alignment = 2;
  int _marginLeft = 5, _marginRight = 5, _marginTop = 5, _marginBottom = 5;
  int _cursorOffsetX = 5, _cursorOffsetY = 5;
};
