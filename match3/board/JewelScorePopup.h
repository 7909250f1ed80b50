// JewelScorePopup: the floating points text a cell shows when it gained
// points: it waits 100 ms, rises half the distance, rises the other half
// while fading out, and then removes and deletes itself.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/scene/CastMemberText.h"

class Font;
class JewelConfigFile;

class JewelScorePopup : public CastMemberText {
 public:
  static constexpr int kClassType = 103;
  static constexpr int kStartDelayMs = 100;

  JewelScorePopup(JewelConfigFile* config, Cast* cast, const std::wstring& text, Font* font, Color color, int x,
                  int y);
  ~JewelScorePopup() override;

  int GetClassMemberType() override { return kClassType; }
  void MoveEnded() override;
  void DoState(int state) override;
  void RemovedFromCast() override;

 private:
  int _time;
  int _distance;
};
