/*
 * Places and animates the two overlay sprites relative to the portrait's current position. The
 * stored offsets let a later call put a part back after the portrait has moved, because moving the
 * portrait does not move the parts here.
 */
#include "match3/opponents/KX3Avatar.h"

KX3Avatar::KX3Avatar(Cast* cast, const std::wstring& imageKey, int level, const std::wstring& rivalName,
                     ConfigFile* description, CastMemberImage* eyes, CastMemberImage* face)
    : CastMemberImage(cast, imageKey, kStartX, kStartY, kPriority, false),
      _rivalName(rivalName),
      _level(level),
      _description(description),
      _eyes(eyes),
      _face(face) {
  SetName(L"KX3Avatar");
}

// Leaves the face where it stands, whereas the eyes animation places its part first.
void KX3Avatar::PlayReaction(int state) {
  if (_face) _face->ContinueAnimation(_description, nullptr, state, 1);
}

void KX3Avatar::PlayEyesAnimation() {
  if (!_eyes) return;
  _eyes->Move(GetX() + _eyesOffset.x, GetY() + _eyesOffset.y, true);
  _eyes->ContinueAnimation(_description, nullptr, kEyes, 1);
}

void KX3Avatar::ResetFace() {
  if (!_face) return;
  _face->Move(GetX() + _faceOffset.x, GetY() + _faceOffset.y, true);
  _face->Show();
  _face->SetFrame(0, 0);
}

void KX3Avatar::SetFaceOffset(int x, int y) {
  _faceOffset = FrPoint(x, y);
  if (_face) _face->Move(GetX() + x, GetY() + y, true);
}

void KX3Avatar::SetEyesOffset(int x, int y) {
  _eyesOffset = FrPoint(x, y);
  if (_eyes) _eyes->Move(GetX() + x, GetY() + y, true);
}

// Afterwards every part call falls through its null check.
void KX3Avatar::ForgetParts() {
  _eyes = nullptr;
  _face = nullptr;
}
