// Dialog items: painting by kind onto the dialog's canvas.  Text-bearing
// kinds have the dialog redraw its background under their clip first.
// Depends on CastMemberDialog, Canvas, Image, TextSurface, ImeHandler and
// CastMemberText (the input method's composition member).
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImeHandler.h"
#include "framework/scene/TextSurface.h"

namespace {

// Draws a dialog item on the canvas according to its kind, and only while it is dirty and visible.
// Paint chooses the frame or the drawing routine and then clears _dirty, so nothing is drawn again
// until other code marks the item. The routines add dx and dy to the item's position and record
// the drawn area in _paintRect. Those that narrow the canvas clip put the old one back, since the
// items drawn later use the same canvas. Most text comes from surfaces rendered beforehand, but
// list rows are rendered during painting.
Fr::Rectangle ItemRect(int x, int y, int w, int h) {
  return Fr::Rectangle(static_cast<short>(x), static_cast<short>(y), static_cast<short>(w), static_cast<short>(h));
}

}  // namespace

// Shifts the text within _alignmentWidth; a width of 0 turns alignment off. Text 80 wide in a
// width of 200 starts at 60 when centred and at 120 when right-aligned.
int DialogItem::GetOffsetX() const {
  if (_alignmentWidth == 0) return 0;
  if (_alignment == kAlignCentre) return (_alignmentWidth - _textSize.w) / 2;
  if (_alignment == kAlignRight) return _alignmentWidth - _textSize.w;
  return 0;
}

bool DialogItem::HiddenByDialog() const { return _dialog && _dialog->HidesItem(this); }

// Returns whether the item was painted. A hidden item stays dirty and is drawn once it shows
// again, whereas a canvas without pixels clears the mark.
bool DialogItem::Paint(Canvas* canvas, int dx, int dy, bool front) {
  if (!_dirty || !_visible || HiddenByDialog() || !canvas) return false;
  SDL_Surface* surface = canvas->GetSurface();
  if (!surface || !surface->pixels) {
    _dirty = false;
    return false;
  }
  switch (_kind) {
    case kText:
    case kClickableText:
      DrawText(canvas, dx, dy, GetOffsetX(), 0);
      break;
    case kLine:
      _paintRect = ItemRect(_x + dx, _y + dy, _lineWidth, _lineHeight);
      canvas->FillRect(_paintRect, _textColour);
      break;
    case kButton: {
      // Later tests override earlier ones: highlight beats _state, a dialog that is not in front
      // falls back to frame 0, and an inactive item shows frame 3 whatever else is set.
      int frame = _state ? 1 : 0;
      if (_highlighted) frame = 2;
      if (!front) frame = 0;
      if (_inactive) frame = 3;
      _curFrame = frame;
      DrawImageFrame(canvas, dx, dy);
      break;
    }
    case kCheckBox:
    case kRadioButton: {
      int frame = _state ? 1 : 0;
      if (_inactive) frame = _state ? 3 : 1;
      _curFrame = frame;
      DrawImageFrame(canvas, dx, dy);
      const int fontHeight = _font ? _font->GetH() : 0;
      // The label starts one frame width to the right and is centred on the frame. With a font
      // height of 12 and a frame of 20 the result is -4 before _textOffset; DrawText subtracts it,
      // which moves the text down.
      DrawText(canvas, dx + _indent, dy, _frameWidth, (fontHeight - _frameHeight) / 2 - _textOffset);
      break;
    }
    case kImage:
    case kIcon:
      DrawImageFrame(canvas, dx, dy);
      break;
    case kCustomButton:
      // With fewer than three frames across, _curFrame stays as it was. Otherwise the last frame
      // stands for inactive, so with exactly three it is the same one as for highlight.
      if (_framesAcross >= 3) {
        int frame = _state ? 1 : 0;
        if (_highlighted) frame = 2;
        if (!front) frame = 0;
        if (_inactive) frame = _framesAcross - 1;
        _curFrame = std::min(frame, _framesAcross - 1);
      }
      DrawImageFrame(canvas, dx, dy);
      break;
    case kTextInput:
      DrawTextInput(canvas, dx, dy, kTextInputInset);
      break;
    case kListBox:
      DrawListBox(canvas, dx, dy);
      break;
    case kSlider:
      DrawSlider(canvas, dx, dy);
      break;
    case kTextBox:
      DrawTextBox(canvas, dx, dy);
      break;
    default:
      break;
  }
  _dirty = false;
  return true;
}

// Holds the image's canvas locked for the length of the blit. A null image is skipped, which lets
// DrawSlider pass parts that were not set.
void DialogItem::BlitImage(Image* image, Canvas* canvas, int x, int y) {
  if (!image) return;
  Canvas* source = image->GetCanvas();
  if (source) source->Lock();
  image->Blit(canvas, x, y);
  if (source) source->Unlock();
}

void DialogItem::DrawImageFrame(Canvas* canvas, int dx, int dy) {
  // Recorded before the image test, so _paintRect is up to date even for an item without an image.
  _paintRect = ItemRect(_x + dx, _y + dy, _frameWidth, _frameHeight);
  if (!_image) return;
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(_paintRect);
  // The image is a sheet with states across and rows down. Frame 2 of row 1 at 32 by 20 is read
  // from (64, 20). The rectangle is stored in the image itself, so it has to be set before each
  // blit.
  _image->SrcRect() = ItemRect(_curFrame * _frameWidth, _curRow * _frameHeight, _frameWidth, _frameHeight);
  if (GetDebugFlag()) _image->DebugRect(2, L"SrcRect", _image->SrcRect());
  BlitImage(_image, canvas, _x + dx, _y + dy);
  canvas->SetClipRect(oldClip);
}

// Here h moves the text right, but v is subtracted and so moves it up.
void DialogItem::DrawText(Canvas* canvas, int dx, int dy, int h, int v) {
  const int px = _x + dx + h;
  const int py = _y + dy - v + 1;
  const int tw = _textSurface ? _textSurface->GetW() : 0;
  const int th = _textSurface ? _textSurface->GetH() : 0;
  // The two extra pixels make room for the shadow, which is drawn up to 2 pixels right and down.
  _paintRect = ItemRect(px, py, tw + 2, th + 2);
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(_paintRect);
  // Runs after the clip is set, so the background is redrawn under this text and not over its
  // neighbours. The shadow and the text must follow it.
  if (_dialog) _dialog->UpdateBackground();
  if (_shadowSurface) {
    _shadowSurface->Blit(canvas, px + 1, py + 1);
    if (_shadowDepth >= 2) _shadowSurface->Blit(canvas, px + 2, py + 2);
  }
  if (_textSurface) _textSurface->Blit(canvas, px, py);
  canvas->SetClipRect(oldClip);
}

void DialogItem::DrawTextInput(Canvas* canvas, int dx, int dy, int inset) {
  // Filled before the clip narrows to the text, because the fill has to cover the whole box.
  canvas->FillRect(ItemRect(_x + dx, _y + dy, _boxSize.w, _boxSize.h), _boxColour);
  const int px = _x + dx + inset + 5;
  const int py = _y + dy + 3;
  // The shown text's width: the mask characters when the text is masked.
  const int tw = _textSurface ? _textSurface->GetW() : 0;
  const int th = _textSurface ? _textSurface->GetH() : 0;
  _paintRect = ItemRect(px, py, tw + 2, th + 2);
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(_paintRect);
  if (_shadowSurface) {
    _shadowSurface->Blit(canvas, px + 1, py + 1);
    if (_shadowDepth >= 2) _shadowSurface->Blit(canvas, px + 2, py + 2);
  }
  if (_textSurface) _textSurface->Blit(canvas, px, py);
  CastMemberText* composition = _ime ? _ime->GetCastMemberText() : nullptr;
  const int dialogX = _dialog ? _dialog->GetX() : 0;
  const int dialogY = _dialog ? _dialog->GetY() : 0;
  // Text still being composed is placed right after the entered text. It needs the dialog's
  // position added, as it is not placed relative to the dialog.
  if (composition) composition->Move(dialogX + px + tw, dialogY + py, true);
  // The clip is restored before the caret is drawn, because the caret stands at the end of the
  // text or of the composition and would be cut off by the text's rectangle.
  canvas->SetClipRect(oldClip);
  if (!_caretOn) return;
  int caretX = px + tw;
  Color caret = _textColour;
  if (_ime) {
    if (composition) caretX += composition->GetActualWidth();
    _ime->GetCaretColor(caret);
  }
  // The caret leaves 3 pixels free at the top and bottom of the box.
  canvas->FillRect(ItemRect(caretX, _y + dy + 3, kCaretWidth, _boxSize.h - 6), caret);
}

void DialogItem::DrawListBox(Canvas* canvas, int dx, int dy) {
  const Fr::Rectangle box = ItemRect(_x + dx, _y + dy, _boxSize.w, _boxSize.h);
  // A box colour with zero alpha means no fill, so what is already on the canvas stays visible.
  if (_boxColour.a != 0) canvas->FillRect(box, _boxColour);
  _paintRect = box;
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(box);
  std::vector<std::wstring> empty;
  const std::vector<std::wstring>& entries = _dialog ? _dialog->GetListBoxEntries() : empty;
  const int lineHeight = GetListLineHeight();
  const Color shadow = _dialog ? _dialog->GetTextShadowColor() : _shadowColour;
  const int inner = _boxSize.w - _arrowWidth;
  for (int i = std::max(0, _scrollPos); i < static_cast<int>(entries.size()); ++i) {
    // The row within the box, counted from the first visible entry.
    const int k = i - _scrollPos;
    // A row that starts inside the box is still drawn and cut by the clip. With a height of 100
    // and lines of 16, row 6 starts at 98 and is drawn; row 7 would start at 114 and ends the
    // loop.
    if (2 + k * lineHeight > _boxSize.h) break;  // below the box: cut by the clip anyway
    if (i == _selected) {
      canvas->FillRect(ItemRect(_x + dx, _y + dy + 2 + k * lineHeight, inner, lineHeight + 2), _highlightColour);
    }
    TextSurface face(entries[static_cast<size_t>(i)], _font, _textColour, 255, 0);
    const int h = face.GetH();
    const int c = (inner - face.GetW()) / 2;
    if (_shadowDepth > 0) {
      TextSurface back(entries[static_cast<size_t>(i)], _font, shadow, 255, 0);
      back.Blit(canvas, _x + dx + _shadowDepth + c, _y + dy + 4 + _shadowDepth + k * h);
    }
    face.Blit(canvas, _x + dx + c, _y + dy + 4 + k * h);
  }
  // The outlines come last so that rows and highlight cannot cover them; the second one frames the
  // arrow column.
  canvas->DrawRect(box, _textColour);
  canvas->DrawRect(ItemRect(box.x + _boxSize.w - _arrowWidth, box.y, _arrowWidth, _boxSize.h), _textColour);
  canvas->SetClipRect(oldClip);
}

void DialogItem::DrawTextBox(Canvas* canvas, int dx, int dy) {
  if (_lines.empty()) return;
  // The first line's height is used as the step for all lines.
  const int lineHeight = _lines[0]->GetH();
  int total = static_cast<int>(_lines.size()) * lineHeight;
  int boxHeight = _textSize.h;
  if (boxHeight <= 0) boxHeight = total;
  // Limiting the total keeps top from going negative, so text that is too tall starts at the top
  // and loses its end. Five lines of 14 make 70; in a box of 100, top is 15 when centred and 30 at
  // the bottom.
  if (total > boxHeight) total = boxHeight;
  _paintRect = ItemRect(_x + dx, _y + dy, _alignmentWidth + 2, boxHeight + 2);
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(_paintRect);
  if (_dialog) _dialog->UpdateBackground();
  int top = 0;
  if (_verticalAlignment == kAlignCentre) top = (boxHeight - total) / 2;
  if (_verticalAlignment == kAlignBottom) top = boxHeight - total;
  int offset = 0;
  int y = _y + dy + top;
  for (size_t i = 0; i < _lines.size(); ++i) {
    const int w = _lines[i]->GetW();
    // Worked out again for each line, since the lines differ in width.
    if (_alignmentWidth != 0 && _alignment == kAlignCentre) offset = (_alignmentWidth - w) / 2;
    if (_alignmentWidth != 0 && _alignment == kAlignRight) offset = _alignmentWidth - w;
    const int x = _x + dx + offset;
    // There may be fewer shadow lines than text lines; the rest are drawn without a shadow.
    if (i < _shadowLines.size()) {
      _shadowLines[i]->Blit(canvas, x + _shadowX1, y + _shadowY1);
      if (_shadowDepth >= 2) _shadowLines[i]->Blit(canvas, x + _shadowX2, y + _shadowY2);
    }
    _lines[i]->Blit(canvas, x, y);
    y += lineHeight;
  }
  canvas->SetClipRect(oldClip);
}

// Draws both track images at the same origin and lets the clip show one on each side of the split,
// then puts the thumb on top. Whole images can thus be used without scaling.
void DialogItem::DrawSlider(Canvas* canvas, int dx, int dy) {
  const int tw = _image ? _image->GetW() : 0;
  const int th = _image ? _image->GetH() : 0;
  const int kw = _thumbImage ? _thumbImage->GetW() : 0;
  const int kh = _thumbImage ? _thumbImage->GetH() : 0;
  const int m = _sliderMargin;
  const int v = _sliderValue;
  const int x = _x + dx;
  const int y = _y + dy;
  _paintRect = ItemRect(x, y, tw, th);
  const Fr::Rectangle oldClip = canvas->GetClipRect();
  canvas->SetClipRect(_paintRect);
  if (_dialog) _dialog->UpdateBackground();
  // Each part is clipped to its share of the track, inside the old clip.
  auto clipped = [&](const Fr::Rectangle& part, Image* image, int ix, int iy) {
    Fr::Rectangle clip = part - _paintRect;
    if (clip.w <= 0 || clip.h <= 0) return;
    canvas->SetClipRect(clip);
    BlitImage(image, canvas, ix, iy);
  };
  if (_sliderHorizontal) {
    const int p = (tw - m - kw) * v / 100;
    // The split lies under the thumb's centre. With a track of 220, a margin of 10, a thumb of 10
    // and value 50, p is 100 and s is 5 + 100 + 5 = 110.
    const int s = m / 2 + p + kw / 2;
    clipped(ItemRect(x, y, s, th), _image, x, y);
    clipped(ItemRect(x + s, y, tw - s, th), _fillImage, x, y);
    // For a slider, _indent is the thumb's offset across the track, not a gap before a label.
    clipped(_paintRect, _thumbImage, x + m / 2 + p, y + _indent);
  } else {
    // Inverted to match SetSlider, where 100 is at the top: with 200 pixels of travel, value 75
    // gives p = 50.
    const int p = (th - kh - m) * (100 - v) / 100;
    const int s = m / 2 + p + kw / 2;
    clipped(ItemRect(x, y, tw, s), _image, x, y);
    clipped(ItemRect(x, y + s, tw, th - s), _fillImage, x, y);
    clipped(_paintRect, _thumbImage, x + _indent, y + p);
  }
  canvas->SetClipRect(oldClip);
}
