// RegistryPicturesAhead: named pictures of the image registry decoded on a
// thread of their own, so that the state which later makes members of them
// finds them in the registry instead of decoding them in its frame.  The
// versus round's set-up (its rival's and player's avatars, their faces and
// eyes, the turn display and the score boxes) names its pictures when the
// round's game mode is known, some seconds before its first set-up state.
//
// The worker loads each name as the registry's own look-up would
// (ImageResources::LoadAsset, made outside the registry's lock and stored
// unless the main thread stored one first); a name the registry already
// holds is left alone.  The main thread never waits for it but when it
// names a new set or goes: a picture the worker has not reached is decoded
// by the main thread as before.
//
// Begin, IsDone and the destructor: the main thread.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Thread.h"

class ImageResources;

class RegistryPicturesAhead : public Thread {
 public:
  RegistryPicturesAhead() = default;
  // Tells the worker to stop after the picture at hand and waits for it.
  ~RegistryPicturesAhead() override;
  RegistryPicturesAhead(const RegistryPicturesAhead&) = delete;
  RegistryPicturesAhead& operator=(const RegistryPicturesAhead&) = delete;

  // Waits for the worker of an earlier set, then starts one over `names`
  // of `registry`'s own section; false when there is nothing to load or no
  // worker could start.
  bool Begin(ImageResources* registry, std::vector<std::wstring> names);
  // Whether the last set's worker has ended (true when none was started).
  bool IsDone();

  int OnExecute() override;

 private:
  ImageResources* _registry = nullptr;  // not owned; outlives the worker
  std::vector<std::wstring> _names;     // the worker's until it has ended
};
