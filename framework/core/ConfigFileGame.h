// ConfigFileGame: "game.cfg", the engine's main settings.  Its section
// "game" is read into fields when the file is constructed; six settings are
// written back through setters.  A missing file or key gives the defaults
// silently; a value that is no number reads as 0.  Always plain and always
// written back in 8-bit form.
#pragma once

#include "framework/core/ConfigFile.h"

class ConfigFileGame : public ConfigFile {
 public:
  explicit ConfigFileGame(const std::wstring& name = L"game.cfg");

  // Volumes are clamped to 0..127.  With `flush` the file is written now.
  void SetMusicVolume(int volume, bool flush);
  void SetSoundsVolume(int volume, bool flush);
  void SetVoiceVolume(int volume, bool flush);
  // Also writes "checkcpu" 0: no further processor test.
  void SetHighDetail(bool on, bool flush);
  void SetFullScreen(bool on, bool flush);
  void SetAllowDoubleBuffered(bool on, bool flush);

  static constexpr int kMaxVolume = 127;
  static constexpr int kMinAudioBuffer = 256;
  static constexpr int kMaxAudioBuffer = 4096;

  int musicvol = 64;
  int soundsvol = 64;
  int voicevol = 64;
  bool highdetail = true;
  bool fullscreen = true;
  bool betatracker = false;
  bool fps = false;
  bool checkcpu = true;
  int cputhreshold = 400;
  int cpusbthreshold = 800;
  int videomemthreshold = 4096;
  int appbytesperpixel = 32;
  int appwidth = 800;
  int appheight = 600;
  int testslow = 0;
  int audiochannels = 0;
  bool allowloadingthread = true;
  bool allowdoublebuffered = true;
  int audiobuffersize = 1024;
  bool allowwebupdater = false;
  int scrollbackground = 0;
  int paintall = 0;
  int windowsdelay = 1;
  int usenewsetframe = 0;
  int usecastanimatetrycatch = 1;
  int stretchwidescreen = 1;
  bool splashbypass = false;

 private:
  double Number(const wchar_t* key, double def);
  int Int(const wchar_t* key, int def);
  bool Bool(const wchar_t* key, bool def);
  void WriteVolume(int& field, const wchar_t* key, int volume, bool flush);
  void WriteSwitch(bool& field, const wchar_t* key, bool on, bool flush);
};
