// CLobbyRope: the rope that closes the museum's lobby.  Once a player has
// signed in it opens (state 10 of "cfg/animations/lobbyrope.cfg", whose
// cue point 10 comes with the rope on frame 8) and the game proper starts.
// A missing file leaves the rope waiting for frame 8.
//
// Ownership: the rope owns its animation description; its cast deletes
// the rope when it is removed.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/scene/CastMemberImage.h"

class Cast;
class ConfigFile;
class MuseumHost;

class CLobbyRope : public CastMemberImage {
 public:
  static constexpr int kOpenState = 10;
  static constexpr int kOpenCuePoint = 10;
  static constexpr int kOpenFrame = 8;
  static constexpr int kMapRoomScreen = 6;
  static constexpr int kStartGameState = 13;  // the engine's start of play
  static constexpr const wchar_t* kAnimationFile = L"cfg/animations/lobbyrope.cfg";

  CLobbyRope(MuseumHost* script, Cast* cast, const std::wstring& image, int x, int y, int priority, bool flag);
  ~CLobbyRope() override;

  using CastMemberImage::CuePoint;
  void CuePoint(CastMember* member, int cue, int value) override;

  // Starts the opening (or the game, when the rope is open already).
  virtual void Open();
  // Starts the game once the rope shows its open frame.
  virtual void CompleteOpening();

  ConfigFile* GetDescription() const { return _description.get(); }

 private:
  MuseumHost* _script;
  std::unique_ptr<ConfigFile> _description;
};
