/*
 * Stores the loop settings as given; a later call replaces them all.
 */
#include "framework/CastMemberImage.h"

void CastMemberImage::Loop(int frames, int repeats, int first, int delay) {
  _loopFrames = frames;
  _loopRepeats = repeats;
  _loopFirst = first;
  _loopDelay = delay;
}
