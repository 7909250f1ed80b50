/*
 * Draws a button with a number laid over it, cut cell by cell from a digit strip. SetCharges
 * stores the number within its limits and repaints, and Paint then draws the base image first and
 * the digits on top. A cue point does not change the number here; it only asks the script for the
 * award. UseImages switches picture and strip together, so the two looks never mix. The script
 * pointer may be null and is dropped when the button leaves its cast.
 */
#include "match3/meta/FreeGoldButton.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/core/ImageResources.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/ImageResource.h"
#include "match3/meta/MetaNumbers.h"
#include "match3/meta/MuseumHost.h"

namespace {

constexpr const wchar_t* kSilverAnimation = L"cfg/animations/silver.cfg";

}  // namespace

FreeGoldButton::FreeGoldButton(MuseumHost* script, Cast* cast, const std::wstring& imageKey,
                               const std::wstring& digitsKey, const std::wstring& altImageKey,
                               const std::wstring& altDigitsKey, int id, int x, int y, FrPoint digitsOffset,
                               int priority)
    : CastMemberButton(cast, imageKey, id, x, y, priority),
      _script(script),
      _imageKey(imageKey),
      _digitsKey(digitsKey),
      _altImageKey(altImageKey),
      _altDigitsKey(altDigitsKey),
      _digitsInUse(digitsKey),
      _digitsOffset(digitsOffset) {
  SetName(L"FreeGoldButton");
}

void FreeGoldButton::SetCharges(int charges) {
  // The limit is read at this call only, so a change of bonus mode does not adjust a number
  // already stored.
  const int cap = _script && _script->IsBonusMode() ? MetaFreeGold::kMaxBonusCharges
                                                    : MetaFreeGold::kMaxCharges;
  _charges = std::clamp(charges, 0, cap);
  Repaint();
}

void FreeGoldButton::AwardCharge() {
  if (_script) _script->AddFreeGoldCharges();
}

void FreeGoldButton::CuePoint(CastMember*, int, int) { AwardCharge(); }

void FreeGoldButton::RemovedFromCast() {
  // The script's pointer is cleared only if it still names this button, so a replacement stays
  // registered. This has to come before _script is set to null.
  if (_script && _script->GetFreeGoldButton() == this) _script->SetFreeGoldButton(nullptr);
  _script = nullptr;
  CastMemberButton::RemovedFromCast();
}

void FreeGoldButton::PlayChargeEffect() {
  ConfigFile* silver = _script ? _script->GetSettingsFileNamed(kSilverAnimation) : nullptr;
  auto* sparkle = new CastMemberImage(L"", silver, nullptr, nullptr);
  // Nothing here keeps the sparkle, so its removal from the cast is what deletes it.
  sparkle->DeleteOnRemovedFromCast(true);
  sparkle->SetCast(GetCast());
  sparkle->StartAnimation(kEffectState, false);
  sparkle->Move(GetX() + kEffectDx, GetY() + kEffectDy, true);
}

void FreeGoldButton::RefreshImage() { UseImages(_altImageKey, _altDigitsKey); }

void FreeGoldButton::RefreshImageResource() { UseImages(_imageKey, _digitsKey); }

void FreeGoldButton::UseImages(const std::wstring& imageKey, const std::wstring& digitsKey) {
  // Binding the key the button already holds would let go of its picture
  // before taking it again, and the registry may drop it meanwhile.
  if (GetImageResourceKey() != imageKey) SetImageResource(imageKey);
  _digitsInUse = digitsKey;
  Repaint();
}

void FreeGoldButton::DrawCell(ImageResource* strip, SDL_Surface* target, int index, int w, int h, int x, int y) {
  SDL_Rect src{static_cast<Sint16>(index * w), 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
  // SDL_BlitSurface takes the size from the source rectangle and ignores the target's width and
  // height.
  SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(strip->GetSurface(), &src, target, &dst);
}

void FreeGoldButton::Paint(Canvas* canvas, Fr::Rectangle* clip) {
  CastMemberButton::Paint(canvas, clip);
  SDL_Surface* target = canvas ? canvas->GetSurface() : nullptr;
  ImageResource* strip = ImageResources::Get(_digitsInUse);
  // Without a strip, or with one of no frames, there is nothing to draw
  // the digits from.
  if (!target || !strip || !strip->GetSurface() || strip->GetNumFrames() <= 0) return;
  // 1.
  const Fr::Rectangle savedClip = canvas->GetClipRect();
  // The canvas is shared with other painting, so the old clip is put back at the end; the early
  // return above comes before any change to it.
  if (clip) canvas->SetClipRect(*clip);
  SDL_Surface* cells = strip->GetSurface();
  SDL_SetAlpha(cells, SDL_SRCALPHA, static_cast<Uint8>(std::clamp(GetAlpha(), 0, 255)));
  // 2.
  const int w = cells->w / strip->GetNumFrames();
  const int h = cells->h;
  // Frame 2 starts at cell 22, so its digit 5 is cell 27.
  const int first = kCellsPerFrame * GetFrame();
  // 3.
  const int c = _charges;
  // A negative gap makes neighbouring cells overlap, which closes up longer numbers.
  const int gap = c >= 100 ? -7 : (c >= 10 ? -6 : 0);
  const int lead = c >= 100 ? -3 : (c >= 10 ? 1 : w / 2 - 2);
  const int frame = GetFrame();
  // The digits move with the button's look: two pixels down on frame 1, one up on frame 2.
  const int dy = frame == 1 ? 2 : (frame == 2 ? -1 : 0);
  // 4.
  int x = GetX() + _digitsOffset.x + lead;
  const int y = GetY() + _digitsOffset.y + dy;
  DrawCell(strip, target, first + kSignCell, w, h, x, y);
  // 5.
  if (c >= 100) {
    // With cells 20 wide and 250 charges, the sign is at -3 from the offset, the hundreds at 11,
    // the tens at 24 and the units at 37. With 42 charges the sign is at 1, the tens at 19 and the
    // units at 33.
    x += w / 2 + 4;
    DrawCell(strip, target, first + c / 100, w, h, x, y);
  } else if (c >= 10) {
    x += 4;
  }
  // 6.
  if (c >= 10) {
    x += w + gap;
    // The remainder keeps a zero in the middle: 205 draws 2, 0 and 5.
    DrawCell(strip, target, first + (c % 100) / 10, w, h, x, y);
  }
  // 7.
  x += w + gap;
  DrawCell(strip, target, first + c % 10, w, h, x, y);
  canvas->SetClipRect(savedClip);
}
