// ScoreBox: the box under a versus avatar with the side's name (and, in
// the player's box, a caption) and a two-digit count of the gold cells the
// side turned, which bumps when it changes.  A sub-scene of its own: the
// texts and digits live in its inner cast.  Layout and colour come from
// the avatar description ("cfg/animations/avatars.cfg").  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMemberAnimationManager.h"

class CastMemberTextImage;
class ConfigFile;
class JewelBoardHost;

class ScoreBox : public CastMemberAnimationManager {
 public:
  static constexpr int kMaxShown = 99;  // two digits
  static constexpr int kBumpState = 220;
  static constexpr int kNamePriority = 100, kNameWidth = 150, kNameMargin = 50;
  static constexpr int kDigitPriority = 5;
  static constexpr float kDigitScale = 0.75f;
  static constexpr int kUnitsX = 50, kUnitsWideX = 80, kTensX = 25, kDigitsY = 24;

  // On the script's application with the image `imageName` at (x, y);
  // fills the box and shows 0.  `description` and `script` are held.
  ScoreBox(ConfigFile* description, bool player, const std::wstring& name, JewelBoardHost* script, Cast* cast,
           const std::wstring& imageName, int x, int y, int priority);

  // Shows the count (held to 0..99), with the side's bump sound once until
  // the script clears its bump-sound flag.
  void BumpScore(int value);

  CastMemberTextImage* GetNameText() const { return _nameText; }
  CastMemberTextImage* GetCaptionText() const { return _captionText; }
  CastMemberImage* GetUnitsDigit() const { return _units; }
  CastMemberImage* GetTensDigit() const { return _tens; }
  Cast* GetInnerCast();
  // The cast that holds the box.
  Cast* GetHolderCast() const { return _holder; }

 private:
  void Fill(const std::wstring& name);

  JewelBoardHost* _script;
  Cast* _holder;
  bool _player;
  CastMemberTextImage* _nameText = nullptr;
  CastMemberTextImage* _captionText = nullptr;
  CastMemberImage* _units = nullptr;
  CastMemberImage* _tens = nullptr;
  ConfigFile* _description;
};
