// The resizable dialog's pictures: the framed background from the tile
// sheet (centre tiles, edges, corners), the combined labels, animations and
// text lines painted into it, and the mark-up text.  Depends on Canvas,
// Image, Font (SDL_ttf styles) and the controls.
#include <SDL_ttf.h>

#include <algorithm>

#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

namespace {

// SDL_ttf's styles.
constexpr int kStylePlain = 0, kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4;
// The clickable link's item id.
constexpr int kLinkId = 5;
// Lines a mark-up text makes at most.
constexpr int kMaxMarkupLines = 200;

// The text between open and close, when both are in the line (the close
// after the open); the line is left as it was otherwise.
bool Between(std::wstring& line, const std::wstring& open, const std::wstring& close) {
  const size_t a = line.find(open);
  if (a == std::wstring::npos) return false;
  const size_t b = line.find(close, a + open.size());
  if (b == std::wstring::npos) return false;
  line = line.substr(a + open.size(), b - a - open.size());
  return true;
}

void Style(Font* font, int style) {
  if (font) font->SetStyle(style);
}

}  // namespace

void CastMemberDialogResizable::Tile(Canvas* canvas, Image* sheet, int column, int row, int x, int y) {
  sheet->SetFrame(column, row);
  AlphaBackgroundBlitDispatcher(sheet, canvas, x, y);
}

// The centre tiles and the side edges run down to the bottom edge; a bound
// one header lower would paint them into the footer band below the frame.
void CastMemberDialogResizable::PaintBackground(Canvas* canvas, int width, int height, int header, int footer) {
  Image* sheet = TileSheet();
  ControlBackground* background = Background();
  if (!canvas || !sheet || !background) return;
  const int tw = Control::FrameW(sheet), th = Control::FrameH(sheet);
  const int col = background->GetTileCols() / 2, row = background->GetTileRows() / 2;
  for (int x = tw; x < width - tw; x += tw) {
    for (int y = header + th; y < height - th - footer; y += th) Tile(canvas, sheet, col, row, x, y);
  }
}

void CastMemberDialogResizable::PaintEdges(Canvas* canvas, int width, int height, int header, int footer) {
  Image* sheet = TileSheet();
  ControlBackground* background = Background();
  if (!canvas || !sheet || !background) return;
  const int tw = Control::FrameW(sheet), th = Control::FrameH(sheet);
  const int cols = background->GetTileCols(), rows = background->GetTileRows();
  for (int x = tw; x < width - tw; x += tw) Tile(canvas, sheet, cols / 2, 0, x, header);
  for (int x = tw; x < width - tw; x += tw) Tile(canvas, sheet, cols / 2, rows - 1, x, height - th - footer);
  for (int y = header + th; y < height - th - footer; y += th) {
    Tile(canvas, sheet, 0, rows / 2, 0, y);
    Tile(canvas, sheet, cols - 1, rows / 2, width - tw, y);
  }
}

void CastMemberDialogResizable::PaintCorners(Canvas* canvas, int width, int height, int header, int footer) {
  Image* sheet = TileSheet();
  ControlBackground* background = Background();
  if (!canvas || !sheet || !background) return;
  const int tw = Control::FrameW(sheet), th = Control::FrameH(sheet);
  const int last = background->GetTileCols() - 1, bottom = background->GetTileRows() - 1;
  Tile(canvas, sheet, 0, 0, 0, header);
  Tile(canvas, sheet, last, 0, width - tw, header);
  Tile(canvas, sheet, last, bottom, width - tw, height - th - footer);
  Tile(canvas, sheet, 0, bottom, 0, height - th - footer);
}

void CastMemberDialogResizable::PaintExtras(Canvas* canvas) {
  if (!canvas) return;
  std::vector<Control*> combined;
  for (Control* control : _controls) {
    if (!control->GetCombine()) continue;
    const int kind = control->GetKind();
    if (kind != Control::kAnimation && kind != Control::kLabel) continue;
    combined.push_back(control);
    DialogItem* item = control->GetItem();
    if (!item) continue;
    if (kind == Control::kAnimation) {
      if (item->GetImage()) item->DrawImg(canvas, 0, 0);
    } else {
      item->DrawText(canvas, 0, 0, 0, 0);
    }
  }
  if (_textCombine != 0) {
    for (DialogItem* item : _textItems) {
      const int w = item->GetAlignmentWidth();
      const int tw = item->GetTextSize().w;
      int offset = 0;
      if (w > 0 && item->GetAlignment() == 2) offset = (w - tw) / 2;
      if (w > 0 && item->GetAlignment() == 3) offset = w - tw;
      item->DrawText(canvas, 0, 0, offset, 0);
    }
    while (!_textItems.empty()) RemoveElementFromTextItems(_textItems.back());
  }
  for (Control* control : combined) {
    if (DialogItem* item = control->GetItem()) RemoveElementFromItems(item);
    std::erase(_controls, control);
    delete control;
  }
}

void CastMemberDialogResizable::SetHTMLText(std::wstring text, std::wstring link, Color colour, FrPoint, Font* font,
                                            Font* headerFont) {
  if (!font) font = TextFont();
  if (!font) {
    DebugVar2(-1, L"SetHTMLText - no font to set the text in");
    return;
  }
  if (!headerFont) headerFont = font;
  const int x = _marginLeft + 10;
  int y = GetHeaderHeight() + _marginTop;
  Style(font, kStylePlain);
  bool last = false;
  for (int n = 0; !last && n < kMaxMarkupLines; ++n) {
    std::wstring line;
    const size_t br = text.find(L"<BR>");
    if (br == std::wstring::npos) {
      line = text;
      last = true;
    } else {
      line = text.substr(0, br);
      text.erase(0, br + 4);
    }
    Font* lineFont = font;
    if (Between(line, L"<H>", L"</H>")) lineFont = headerFont;
    // Each style replaces the one before; they are set on the text font.
    if (Between(line, L"<B>", L"</B>")) Style(font, kStyleBold);
    if (Between(line, L"<U>", L"</U>")) Style(font, kStyleUnderline);
    if (Between(line, L"<I>", L"</I>")) Style(font, kStyleItalic);
    if (DialogItem* item = AddText(line, x, y, 0, colour, lineFont)) {
      item->SetShadowDepth(_shadowDepth);
      item->SetText(line);
    }
    const int skip = lineFont->GetRawFont() ? TTF_FontLineSkip(lineFont->GetRawFont()) : 0;
    Style(font, kStylePlain);
    Style(headerFont, kStylePlain);
    y += skip - 2;
  }
  if (link.size() > 1) AddClickableText(link, x, y, colour, font, kLinkId);
  SetPriority(-1, false);
}
