// FreeGoldButton: the free-gold button of a round's HUD.  It draws the
// round's free-gold charges over its own image from a digit strip and
// passes its clicks to its ButtonListener like any button.  The strip
// holds, for each button frame f, eleven cells from 11 x f: the digits 0 to
// 9, then the sign drawn before the number.  A second image and strip (the
// silver look of bonus mode) can take their place.
//
// Holds the game script, never owns it.  Main thread only.
#pragma once

#include <string>

#include "framework/core/FrPoint.h"
#include "framework/scene/CastMemberButton.h"

class ImageResource;
class MuseumHost;

class FreeGoldButton : public CastMemberButton {
 public:
  static constexpr int kCellsPerFrame = 11;
  static constexpr int kSignCell = 10;
  static constexpr int kEffectState = 15;
  static constexpr int kEffectDx = -49, kEffectDy = -14;

  FreeGoldButton(MuseumHost* script, Cast* cast, const std::wstring& imageKey, const std::wstring& digitsKey,
                 const std::wstring& altImageKey, const std::wstring& altDigitsKey, int id, int x, int y,
                 FrPoint digitsOffset, int priority);

  // The button's image, then the charges over it.
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override;
  using CastMemberImage::CuePoint;
  // Any cue point reaching the button adds the round's free-gold charges.
  void CuePoint(CastMember* member, int cue, int value) override;

  // Stores the shown number: at most 99, or 399 in bonus mode.
  void SetCharges(int charges);
  int GetCharges() const { return _charges; }
  // Asks the script for the award of free-gold charges.
  void AwardCharge();
  // The sparkle of every twelfth charge.
  void PlayChargeEffect();
  // The alternate image and strip; and back to the normal ones.
  void RefreshImage();
  void RefreshImageResource();
  const std::wstring& GetDigitsKey() const { return _digitsInUse; }
  // The script that goes before its cast: the button asks it nothing more.
  void ForgetScript() { _script = nullptr; }
  // Leaving its cast, the button is no longer the script's.
  void RemovedFromCast() override;

 private:
  // Shows the button image and takes the digit strip of these keys.
  void UseImages(const std::wstring& imageKey, const std::wstring& digitsKey);
  // Copies cell `index` of the strip to (x, y).
  void DrawCell(ImageResource* strip, SDL_Surface* target, int index, int w, int h, int x, int y);

  MuseumHost* _script;
  std::wstring _imageKey, _digitsKey, _altImageKey, _altDigitsKey;
  std::wstring _digitsInUse;
  int _charges = 0;
  FrPoint _digitsOffset;
};
