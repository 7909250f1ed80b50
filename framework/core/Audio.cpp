/*
 * Reads SDL_mixer's device format and open count through Query, on which closing and the getters
 * rely.
 */
#include "framework/core/Audio.h"

#include <SDL_mixer.h>

namespace {
// The device's format, or zeros (and an open count of 0) when it is closed.
struct DeviceFormat {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  int opened = 0;
};

DeviceFormat Query() {
  DeviceFormat device;
  device.opened = Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
  // The reset makes the getters report 0 and lets Close loop zero times.
  if (device.opened <= 0) device = DeviceFormat();
  return device;
}
}  // namespace

bool Audio::Open(int chunkSize, int frequency, unsigned short format, int channels) {
  Close();
  return Mix_OpenAudio(frequency, format, channels, chunkSize) == 0;
}

void Audio::Close() {
  // SDL_mixer counts opens, so a count of 2 needs two closes.
  for (int n = Query().opened; n > 0; --n) Mix_CloseAudio();
}

int Audio::GetFrequency() { return Query().frequency; }
int Audio::GetFormat() { return Query().format; }
int Audio::GetChannels() { return Query().channels; }
