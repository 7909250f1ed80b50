/*
 * Loads the main settings into plain fields once and writes changed ones back. The base
 * constructor reads the file first; the body then pulls each key through Int or Bool, which both
 * go through Number, and passes two results on to the video wrapper and to Debug. A setter updates
 * its field and the in-memory entry together, and the disk only when asked to flush.
 */
#include "framework/core/ConfigFileGame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/core/SDL_VideoWrapper.h"

namespace {

// Truncates towards zero; numbers beyond the int range saturate, NaN is 0.
int ToInt(double v) {
  // NaN fails both comparisons below, so without this test it would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  // Casting a double outside int's range is undefined, so 3000000000 stops at INT_MAX here.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

int ClampVolume(int v) { return std::clamp(v, 0, ConfigFileGame::kMaxVolume); }

}  // namespace

ConfigFileGame::ConfigFileGame(const std::wstring& name)
    : ConfigFile(name, /*pauseBetweenLoads*/ false, /*plain*/ true, /*scrambledRequired*/ false, /*quiet*/ true,
                 /*bareLines*/ false) {
  _kind = L"ConfigFileGame";
  // Set after the base has read the file, so it replaces whatever encoding that reading found.
  SetReadEncoding(ENCODING_8BIT);
  musicvol = ClampVolume(Int(L"musicvol", 64));
  soundsvol = ClampVolume(Int(L"soundsvol", 64));
  voicevol = ClampVolume(Int(L"voicevol", 64));
  highdetail = Bool(L"highdetail", true);
  fullscreen = Bool(L"fullscreen", true);
  betatracker = Bool(L"betatracker", false);
  fps = Bool(L"fps", false);
  checkcpu = Bool(L"checkcpu", true);
  cputhreshold = Int(L"cputhreshold", 400);
  appbytesperpixel = Int(L"appbytesperpixel", 32);
  appwidth = Int(L"appwidth", 800);
  appheight = Int(L"appheight", 600);
  testslow = Int(L"testslow", 0);
  audiochannels = Int(L"audiochannels", 0);
  cpusbthreshold = Int(L"cpusbthreshold", 800);
  videomemthreshold = Int(L"videomemthreshold", 4096);
  allowloadingthread = Bool(L"allowloadingthread", true);
  allowdoublebuffered = Bool(L"allowdoublebuffered", true);
  allowwebupdater = Bool(L"allowwebupdater", false);
  // A multiple of four within the range the audio device takes.
  audiobuffersize = std::clamp(Int(L"audiobuffersize", 1024), kMinAudioBuffer, kMaxAudioBuffer) & ~3;
  usecastanimatetrycatch = Int(L"usecastanimatetrycatch", 1);
  windowsdelay = Int(L"windowsdelay", 1);
  scrollbackground = Int(L"scrollbackground", 0);
  paintall = Int(L"paintall", 0);
  usenewsetframe = Int(L"usenewsetframe", 0);
  stretchwidescreen = Int(L"stretchwidescreen", 1);
  // Needs exactly 1 after truncation, so 2 leaves it off, while splashbypass accepts any number
  // from 1 up.
  const bool useDebugVar = Int(L"usedebugvar", 0) == 1;
  splashbypass = Number(L"splashbypass", 0) >= 1.0;

  SDL_VideoWrapper::ForceStretch(stretchwidescreen);
  // Changes the field only; the file's own paintall entry stays as it was.
  if (scrollbackground == 1) paintall = 1;
  // Objects constructed from now on take the switch; this file keeps its own.
  Debug::UseDebugVar(useDebugVar);
}

double ConfigFileGame::Number(const wchar_t* key, double def) { return Value(L"game", key, def); }

int ConfigFileGame::Int(const wchar_t* key, int def) { return ToInt(Number(key, def)); }

// Tests the untruncated number, so 0.5 is true here although Int would give 0.
bool ConfigFileGame::Bool(const wchar_t* key, bool def) { return Number(key, def ? 1.0 : 0.0) != 0.0; }

// The key must be the one the constructor reads, or the setting is lost at the next start. The
// clamped value is written, so field and file agree: 300 is stored as 127. Without flush the
// change waits in memory for a later Flush.
void ConfigFileGame::WriteVolume(int& field, const wchar_t* key, int volume, bool flush) {
  field = ClampVolume(volume);
  Write(L"game", key, field);
  if (flush) Flush();
}

void ConfigFileGame::WriteSwitch(bool& field, const wchar_t* key, bool on, bool flush) {
  field = on;
  // Written as 1 or 0, which Bool reads back unchanged.
  Write(L"game", key, on ? 1 : 0);
  if (flush) Flush();
}

void ConfigFileGame::SetMusicVolume(int volume, bool flush) { WriteVolume(musicvol, L"musicvol", volume, flush); }

void ConfigFileGame::SetSoundsVolume(int volume, bool flush) { WriteVolume(soundsvol, L"soundsvol", volume, flush); }

void ConfigFileGame::SetVoiceVolume(int volume, bool flush) { WriteVolume(voicevol, L"voicevol", volume, flush); }

void ConfigFileGame::SetHighDetail(bool on, bool flush) {
  highdetail = on;
  Write(L"game", L"highdetail", on ? 1 : 0);
  // Only the entry changes; the checkcpu field keeps its value until the file is next loaded. Both
  // writes come before the one flush, so they reach the disk together.
  Write(L"game", L"checkcpu", 0);
  if (flush) Flush();
}

void ConfigFileGame::SetFullScreen(bool on, bool flush) { WriteSwitch(fullscreen, L"fullscreen", on, flush); }

void ConfigFileGame::SetAllowDoubleBuffered(bool on, bool flush) {
  WriteSwitch(allowdoublebuffered, L"allowdoublebuffered", on, flush);
}
