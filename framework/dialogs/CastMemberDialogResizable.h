// CastMemberDialogResizable: the dialog that lays itself out from a dialog
// description.  Init reads the layout keys of a section (over the file's
// "dialog" section), builds the controls, word-wraps the text, sizes the
// dialog around text, buttons and items, rounds the size to whole tiles of
// the background control's sheet, paints the framed background (centre
// tiles, edges, corners) into an image of that size, places the text block
// and the controls, and paints the combined labels and animations into the
// background.  Then it shows as a CastMemberDialogImage with that picture.
// The protected operations are slots that subclasses (the menu dialog)
// override.
//
//   CastMemberDialogResizable.cpp        construction, Init, the layout
//                                        keys, sizes, text, notices
//   CastMemberDialogResizablePaint.cpp   the frame, combining, mark-up text
//
// Ownership: owns the built background (the dialog's background image) and
// its text font; the text items through the dialog's item list.  Main
// thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/FrPoint.h"
#include "framework/dialogs/CastMemberDialogImage.h"

class ControlBackground;

class CastMemberDialogResizable : public CastMemberDialogImage {
 public:
  static constexpr int kMemberType = 9;
  // A side margin no section has set yet.
  static constexpr int kUnsetMargin = -999;
  // Lines a text block may be given, and the size a layout may reach.
  static constexpr int kMaxLinesLimit = 200;
  static constexpr int kMaxLayout = 4096;

  // Sets the defaults; it does not read the file (Init does).
  CastMemberDialogResizable(ConfigFile* file, Cast* cast, int priority, DialogAttributes* attributes,
                            DialogListener* listener);
  ~CastMemberDialogResizable() override;

  int GetClassMemberType() override { return kMemberType; }
  // The height of the background image (after Init, the built one).
  int GetH() const override;
  // The dialog's frame, then every animation control.
  void Animate(unsigned now) override;
  // Then, unless a press outside dismisses it, the animations start over.
  void MouseDownOutsideOfDialog() override;

  virtual FrPoint GetCfgPos() { return _cfgPos; }
  virtual void HandleButtonClicked(int, int) {}
  virtual void Init(ConfigFile* file, const std::wstring& section);
  // A small mark-up: lines split at "<BR>", "<H>" (header font), "<B>",
  // "<U>", "<I>"; a link of more than one character becomes clickable text
  // 5.  The position is not used.
  virtual void SetHTMLText(std::wstring text, std::wstring link, Color colour, FrPoint position, Font* font,
                           Font* headerFont);
  // The first button of that id becomes inactive or active.
  virtual void SetInactive(int id, bool inactive);
  virtual DialogItem* GetTextItem(int index);

  // What the layout measured and read.
  const std::wstring& GetText() const { return _text; }
  int GetTextWidth() const { return _textWidth; }
  int GetTextHeight() const { return _textHeight; }
  int GetMarginLeft() const { return _marginLeft; }
  int GetMarginRight() const { return _marginRight; }
  int GetMarginTop() const { return _marginTop; }
  int GetMarginBottom() const { return _marginBottom; }
  const std::wstring& GetControlsSection() const { return _controlsSection; }
  const std::vector<DialogItem*>& GetTextItems() const { return _textItems; }
  Image* GetBuiltBackground() const { return _builtBackground; }

 protected:
  virtual int AddTextBlock(int x, int y, int width);
  virtual void CalculateButtonDims(int& width, int& height);
  virtual void CalculateDialogDims(int& width, int& height, int& textTop, int& controlsTop, int header, int footer);
  virtual void CalculateTextDims(int& width, int& height, int wrapWidth);
  virtual int GetHeaderHeight();
  virtual void LoadConfigOptions(ConfigFile* file, const std::wstring& section);
  virtual void PaintBackground(Canvas* canvas, int width, int height, int header, int footer);
  virtual void PaintEdges(Canvas* canvas, int width, int height, int header, int footer);
  virtual void PaintCorners(Canvas* canvas, int width, int height, int header, int footer);
  virtual void PaintExtras(Canvas* canvas);
  virtual int RepositionControls(int controlsTop, int width) { (void)width; return controlsTop; }
  virtual bool UsesTiles();
  virtual void RemoveElementFromTextItems(DialogItem* item);

  // The background control, or null.
  ControlBackground* Background();
  // The tile sheet when it has a picture, else null (a layout without
  // tiles).
  Image* TileSheet();
  // The text font, else the engine's default font.
  Font* TextFont();
  // One tile of the sheet into the canvas.
  void Tile(Canvas* canvas, Image* sheet, int column, int row, int x, int y);

  // Fields in the order of the engine's dialog record.
  std::vector<DialogItem*> _textItems;
  std::wstring _sectionName;
  std::wstring _controlsSection;
  FrPoint _cfgPos{-1, -1};
  std::wstring _text;
  Image* _builtBackground = nullptr;
  int _textWidth = 0, _textHeight = 0;
  int _orientation = 2;
  int _buttonSpacing = 8;
  Font* _ownTextFont = nullptr;
  Color _fontColor{128, 128, 128, 255};
  int _vTileStep = 0;
  int _justification = 2;
  int _textCombine = 0;
  int _margin = 20;
  int _marginLeft = 20, _marginRight = 20, _marginTop = 20, _marginBottom = 20;
  int _maxLines = 10;
  FrPoint _minSize{100, 40};
  int _shortestFullLine = 200;
  int _xOffset = 0;
  int _hTileStep = 0;
  int _shadowDepth = 2;
  Color _shadowColor{0, 0, 0, 255};
  FrPoint _textOffset{0, 0};
};
