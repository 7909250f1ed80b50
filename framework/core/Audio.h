// Audio: opens and closes SDL_mixer's audio device and reports its format.
// Every operation is static.
#pragma once

#include "framework/core/Debug.h"

class Audio : public Debug {
 public:
  Audio() : Debug(L"Audio") {}

  // Closes the device first; true when SDL_mixer opened it.
  static bool Open(int chunkSize, int frequency, unsigned short format, int channels);
  // Closes the device as many times as it was opened.
  static void Close();
  // 0 when the device is not open.
  static int GetFrequency();
  static int GetFormat();
  static int GetChannels();
};
