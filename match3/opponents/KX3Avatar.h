// KX3Avatar: the portrait of one side of a versus round, with a separate
// face and eyes that play the reaction animations of the avatar
// description ("cfg/animations/avatars.cfg").  The script makes the parts
// and keeps them; the avatar only moves and animates them, and does
// nothing for a part it was not given.  Main thread only.
#pragma once

#include <string>

#include "framework/core/FrPoint.h"
#include "framework/scene/CastMemberImage.h"

class ConfigFile;

class KX3Avatar : public CastMemberImage {
 public:
  static constexpr int kStartX = -500, kStartY = 0;
  static constexpr int kPriority = 80;
  // The avatar description's states.
  static constexpr int kReactionA = 130, kReactionB = 140, kReactionC = 150, kReactionD = 160;
  static constexpr int kEyes = 170;

  // The image key's picture at (-500, 0), priority 80.  `description`,
  // `eyes` and `face` are held, not owned.
  KX3Avatar(Cast* cast, const std::wstring& imageKey, int level, const std::wstring& rivalName,
            ConfigFile* description, CastMemberImage* eyes, CastMemberImage* face);

  void PlayReactionA() { PlayReaction(kReactionA); }
  void PlayReactionB() { PlayReaction(kReactionB); }
  void PlayReactionC() { PlayReaction(kReactionC); }
  void PlayReactionD() { PlayReaction(kReactionD); }
  void PlayEyesAnimation();
  // The face back at its place, shown, on its first frame.
  void ResetFace();
  void SetFaceOffset(int x, int y);
  void SetEyesOffset(int x, int y);
  // Drops both parts without deleting them (the script deletes them).
  void ForgetParts();

  const std::wstring& GetRivalName() const { return _rivalName; }
  int GetLevel() const { return _level; }
  CastMemberImage* GetFace() const { return _face; }
  CastMemberImage* GetEyes() const { return _eyes; }

 private:
  void PlayReaction(int state);

  std::wstring _rivalName;
  int _level;
  ConfigFile* _description;
  CastMemberImage* _eyes;
  CastMemberImage* _face;
  FrPoint _faceOffset;
  FrPoint _eyesOffset;
};
