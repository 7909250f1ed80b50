// CastMemberImage: a cast member that shows an image's frames.  Here is what
// the engine core relies on: looping through the frames.
#pragma once

#include "framework/CastMember.h"

class Image;

class CastMemberImage : public CastMember {
 public:
  explicit CastMemberImage(Image* image = nullptr, const std::wstring& name = L"CastMemberImage")
      : CastMember(name), _image(image) {}

  // Plays `frames` frames in a loop `repeats` times (-1 endless) from
  // `first`, `delay` ms a frame.
  virtual void Loop(int frames, int repeats, int first, int delay);
  int GetLoopFrames() const { return _loopFrames; }
  int GetLoopRepeats() const { return _loopRepeats; }
  int GetLoopDelay() const { return _loopDelay; }
  Image* GetImage() const { return _image; }

 private:
  Image* _image;
  int _loopFrames = 0;
  int _loopRepeats = 0;
  int _loopFirst = 0;
  int _loopDelay = 0;
};
