// ControlBackground: the frame and fade settings of a dialog description:
// the tile sheet the resizable dialog paints its frame from (a grid of
// "tilecols" by "tilerows"), the fill colour, the header and footer bands,
// the drop shadow and the fade times.  It makes no item.  Owns its sheet.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/dialogs/Control.h"

class ControlBackground : public Control {
 public:
  ControlBackground() : Control(kBackground) {}
  ~ControlBackground() override;

  // The drop shadow and the fade times go to the dialog.
  void AddTo(CastMemberDialog* dialog) override;
  int GetH() override;
  int GetW() override;
  bool Load(ConfigFile* file, const std::wstring& section) override;

  Image* GetImage() const { return _image; }
  int GetDimAlpha() const { return _dimAlpha; }
  int GetHeaderHeight() const { return _headerHeight; }
  int GetFooterHeight() const { return _footerHeight; }
  int GetFadeTime() const { return _fadeTime; }
  int GetFadeInTime() const { return _fadeInTime; }
  int GetFadeOutTime() const { return _fadeOutTime; }
  const FrPoint& GetShadowOffset() const { return _shadowOffset; }
  const Color& GetShadowColor() const { return _shadowColor; }
  int GetTileRows() const { return _tileRows; }
  int GetTileCols() const { return _tileCols; }
  const Color& GetFillColor() const { return _fillColor; }
  // True when the sheet has a colour key.
  bool SheetHasColorKey() const;

 private:
  Image* _image = nullptr;
  int _dimAlpha = 160;
  int _headerHeight = 1;
  int _footerHeight = 0;
  int _fadeTime = 1;
  int _fadeInTime = 1;
  int _fadeOutTime = 1;
  FrPoint _shadowOffset{7, 7};
  Color _shadowColor{0, 0, 0, 255};
  int _tileRows = 1;
  int _tileCols = 1;
  Color _fillColor{2, 5, 9, 255};
};
