// ConfigFile: the engine's settings file (".cfg", ".plr"), read whole into a
// table from section + "/" + key to the value text.
//
//   ConfigFileRead.cpp    the format, reading, the scrambled and backup copies
//   ConfigFileLookup.cpp  look-ups with fall-backs and value expansion
//   ConfigFileWrite.cpp   changes in memory and writing back (Flush)
//   ConfigFileGuard.cpp   files that hold players' data: damage and backup
//
// Format: "[section]" lines, "key=value" lines, "#" or ";" at the start of a
// line makes it a comment and every line ends at its first "#".  Values may
// refer to the string table ("=(ID)"), to defines ("<NAME>", or ">>NAME"
// before the global settings file is loaded) and hold random ranges
// ("[1,6]", or "[[1/6]]" before the global settings file is loaded).
// Files are written to the user's application data folder only.
#pragma once

#include <atomic>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigKeyTable.h"
#include "framework/core/Debug.h"
#include "framework/core/Dimension.h"
#include "framework/core/FileTypes.h"
#include "framework/core/FrPoint.h"
#include "framework/core/MultiType.h"

class ConfigFile;
class ConfigImageLoader;
class Font;
class Image;
class ImageResource;
class InputFile;
class OutputFile;
class SaveWriter;

// The shared fonts by name, ordered by name (ConfigFileImages.cpp).
using FontMap = std::map<std::wstring, Font*>;

// One entry of a file's "sounds" section, resolved to the sound to load.
struct ConfigSound {
  std::wstring name;  // the name it is registered under
  std::wstring file;  // the sound file
  int volume = 128;
};

// The sound layer's side of the "sounds" section: it loads and registers the
// sounds a file lists and releases them when the file goes.
class ConfigSoundHandler {
 public:
  virtual ~ConfigSoundHandler() = default;
  virtual void LoadSounds(ConfigFile& file, const std::vector<ConfigSound>& sounds, bool pause) = 0;
  virtual void ReleaseSounds(ConfigFile& file) = 0;
};

class ConfigFile : public Debug {
 public:
  ConfigFile(const std::wstring& name, ConfigFile* parent, bool pauseBetweenLoads = false, bool plain = false,
             bool scrambledRequired = false, bool quiet = false, bool bareLines = false);
  explicit ConfigFile(const std::wstring& name, bool pauseBetweenLoads = false, bool plain = false,
                      bool scrambledRequired = false, bool quiet = false, bool bareLines = false);
  // The settings held in memory: `bytes` as the file `name` would hold them
  // (its scrambled copy when `scrambled`).
  ConfigFile(const std::wstring& name, const std::string& bytes, ConfigFile* parent, bool scrambled, bool bareLines);
  ~ConfigFile() override;
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // ---- reading ----------------------------------------------------------
  virtual void HandleSounds(bool pause);
  virtual bool HasContent() const { return !_keys.empty(); }
  int NumErrors() const { return _errors; }
  std::wstring GetFileName() const { return _fileName; }
  Encoding GetReadEncoding() const { return _readEncoding; }
  // The sounds of the "sounds" section, resolved (groups expanded).
  const std::vector<ConfigSound>& GetSounds() const { return _sounds; }
  // Makes the scrambled copy of a plain file; false when it does not open.
  static bool Encrypt(const std::wstring& plainName, const std::wstring& scrambledName);
  // The scrambled form of one line and its reverse.
  static std::wstring EncryptLine(const std::wstring& line, int lineNumber);
  static std::wstring DecryptLine(const std::wstring& line, int lineNumber);

  // ---- look-ups ---------------------------------------------------------
  // The value after fall-backs and expansion; "DoesNotExist" when none.
  MultiType Find(const std::wstring& section, const std::wstring& key);
  // Find, or the default; "NoDefault" asks for a reported miss and gives 0.
  MultiType Value(const std::wstring& section, const std::wstring& key, const std::wstring& def);
  MultiType Value(const std::wstring& section, const std::wstring& key, const wchar_t* def);
  MultiType Value(const std::wstring& section, const std::wstring& key, double def);
  FrPoint ValueAsPoint(const std::wstring& section, const std::wstring& key, const FrPoint& def);
  // A number read from a file as an int: truncated towards zero; 0 when it
  // lies outside int's range or is not a number.
  static int ToIntOrZero(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
    return static_cast<int>(v);
  }
  Dimension ValueAsDimension(const std::wstring& section, const std::wstring& key, const Dimension& def);
  Color ValueAsColor(const std::wstring& section, const std::wstring& key, const Color& def);
  // Only this file's own map, no fall-back.
  virtual bool ValueExists(std::wstring_view section, std::wstring_view key) const;
  std::vector<std::wstring> GetKeysInSection(const std::wstring& section) const;
  std::vector<std::wstring> GetSectionsThatStartWith(const std::wstring& prefix) const;
  // Whether this file's own map holds a key of the section.
  bool HasSection(const std::wstring& section) const;
  // For a reader that places things on a screen by the section's keys:
  // names in the log, once per section of this file, the whole section when
  // the file has none of it, else those of keys that no look-up finds, so
  // that their defaults place them (`what` says what they place).  False
  // when it named something.
  bool NoteMissingPlaces(const std::wstring& section, const std::vector<std::wstring>& keys, const wchar_t* what);

  // ---- writing ----------------------------------------------------------
  void Write(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  void Write(const std::wstring& section, const std::wstring& key, const wchar_t* value);
  void Write(const std::wstring& section, const std::wstring& key, int value);
  void Write(const std::wstring& section, const std::wstring& key, float value);
  void Write(const std::wstring& section, const std::wstring& key, const FrPoint& value);
  void Write(const std::wstring& section, const std::wstring& key, const Dimension& value);
  void Write(const std::wstring& section, const std::wstring& key, const Color& value);
  // A value held in memory only (a sprite script's run-time define): look-ups
  // see it in place of the file's own value, the file is not marked changed
  // and Flush never writes it.  A later Write or delete of the key drops it.
  void SetRunTimeValue(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  void DeleteKey(const std::wstring& section, const std::wstring& key);
  void DeleteSection(const std::wstring& section);
  virtual void AllowFlushes(bool allow) { _flushesAllowed = allow; }
  bool IsChanged() const { return _changed; }
  // Writes the whole file when it changed and flushes are allowed.  True
  // when there was nothing to write or it was written; on failure the file
  // stays marked changed and the previous file is untouched.
  bool Flush();

  // ---- process-wide -----------------------------------------------------
  static void LoadGlobals();
  static ConfigFile* GetGlobalConfig(const std::wstring& name);
  static std::wstring GetString(const std::wstring& id);
  static void DeleteGlobalConfigs();
  static void SetFastFailure(bool on);
  static void TurnEncryption(bool on);
  static bool EncryptionOn();
  // On: the scrambled copy that a read makes of a plain file is put on
  // disk by a thread of its own (the same durable write: temporary file,
  // sync, rename, sync of the folder) while the read goes on from the
  // copy's bytes in memory, so that a frame which reads a file for the
  // first time does not wait on the disk.  Off (the default): the copy is
  // on disk before the read returns.  Main thread.
  static void WriteMadeCopiesAside(bool on);
  // Returns once every copy handed to that thread is on disk (or failed,
  // the next read making it again).  Flush waits so before it writes.
  static void WaitForMadeCopies();
  // That thread's writer (its Hold keeps the copies queued: a test's way to
  // look at a read whose copy is not yet on disk).
  static SaveWriter& MadeCopyWriter();
  static ConfigFile* GlobalConfig() { return _globalCfg; }
  static ConfigFile* StringsConfig() { return _stringsCfg; }
  static void SetSoundHandler(ConfigSoundHandler* handler);

  // ---- images and fonts from values (ConfigFileImages.cpp) --------------
  // The caller owns what these return; a missing or empty value gives null.
  // A new Image from the file the value names: one frame for columns below
  // 2, else a framed Image over a new sheet that the Image deletes.
  virtual Image* NewImage(const std::wstring& section, const std::wstring& key, bool perPixelAlpha, int columns,
                          int rows);
  // The file key's image when it gives one, else an Image over the
  // registry's sheet that the resource key's value names (the sheet stays
  // the registry's).
  virtual Image* SmartNewImage(const std::wstring& section, const std::wstring& resourceKey,
                               const std::wstring& fileKey, bool perPixelAlpha, int columns, int rows);
  // "file[,columns[,rows]]" with any of "perpixel", "opaque", "rle" after
  // the file name.
  virtual ImageResource* NewImageResource(const std::wstring& section, const std::wstring& key);
  // The registered font the section names ("RegisteredFont"), else NewFont
  // of "font", "fontsize", "fontstyle".  Release with SafeFontDelete.
  virtual Font* GetFont(const std::wstring& section);
  virtual Font* NewFont(const std::wstring& section, const std::wstring& fontKey, const std::wstring& sizeKey,
                        const std::wstring& styleKey);
  virtual Font* RegisteredFont(const std::wstring& section);

  // The registered-font map, made on first use.  A font registered again
  // under a name it already holds replaces the entry; the replaced font
  // stays the map's (still counted as registered) until
  // DestroyRegisteredFonts deletes it with the others.
  static void RegisterFont(Font* font, const std::wstring& name);
  static Font* GetRegisteredFont(const std::wstring& name);
  // Removes the entry; the font is not deleted and is no longer the map's.
  static void RemoveRegisteredFont(const std::wstring& name);
  // Deletes the font unless registered: false when registered, else true.
  static bool SafeFontDelete(Font* font);
  static bool IsRegisteredFont(Font* font);
  static void DestroyRegisteredFonts();
  static FontMap* _GetRegisteredFontsMap();
  // The image loader that builds through these operations (for
  // ConfigImageLoader::Set).
  static ConfigImageLoader* SettingsImageLoader();

  static bool _fastFailure;
  static bool _disableCfgBackupGeneration;
  static int _cfgRestoreFromBackupIfSmallerThan;

  // Limits that keep expansion finite.
  static constexpr int kMaxExpansions = 64;   // replacements in one value
  static constexpr int kMaxLookupDepth = 16;  // nested look-ups (defines, parents)

  // ---- files that hold players' data (ConfigFileGuard.cpp) --------------
  using KeyMap = ConfigKeyTable;
  // Whether the entries of a file that read as whole settings lines are
  // sound for its kind (required keys there, values in their ranges).
  using SoundCheck = bool (*)(const KeyMap& keys);
  // What a guarded file's reading found in the user's folder.
  enum class Damage {
    kNone,      // the file was sound, or there was none
    kRestored,  // the file was damaged; its backup was sound and took its place
    kLost,      // the file was damaged and no sound backup was left
  };
  Damage DamageFound() const { return _damage; }
  // "<name>.damaged-YYYYMMDD-HHMMSS" for now (local time).
  static std::string DamagedName(const std::string& path);

 protected:
  // Makes this a file that holds players' data; called by a subclass's
  // constructor once the file was read.  A copy in the user's folder that
  // does not read as whole and sound (it is not a file, is cut short, holds
  // garbage or fails check) is never written over: it is moved aside as
  // DamagedName, its backup (the name read + "b") is read in its place and
  // put back when it is sound, and the loss or restore is logged.  From
  // then on every Flush keeps the previous sound file as the backup.
  // `what` names the file in those log lines ("the player list").
  void GuardAgainstDamage(SoundCheck check, const std::wstring& what);

  // The encoding the file is written back in.
  void SetReadEncoding(Encoding encoding) { _readEncoding = encoding; }

  std::wstring _kind = L"Config File";

 private:
  void Read(bool scrambledRequired, bool quiet, bool bareLines);
  void ReadLines(InputFile& in, bool scrambled, bool bareLines);
  void RestoreFromBackup(const std::wstring& chosen);
  void ParseLine(const std::wstring& line, std::wstring& section, bool bareLines);
  // Whether a line is a comment, a "[section]", a "key=value" (any line
  // with bare lines on) and holds no control character or broken one.
  static bool IsSettingsShaped(const std::wstring& line, bool bareLines);
  // Names the file in the log when it looks cut short: its last line has no
  // line end and is not a whole comment, "[section]" or "key=value"; true
  // when it did.
  static bool NoteCutShort(Debug& log, const InputFile& in, const std::wstring& lastLine, const std::wstring& name);
  // Whether a last line without its line end is not a whole comment,
  // "[section]" or "key=value" (so the file was cut in it).
  static bool IsCutLastLine(const std::wstring& lastLine);
  // Notes the game folder's file of this name among the damaged game files
  // when it does not read whole (the scrambled copy read in its place may).
  void NoteDamagedGameFile(bool scrambled, bool bareLines);
  // Find's work: true with the value in out, false when none (out as it
  // was).  Builds no key text of its own, so a miss allocates nothing.
  bool Lookup(const std::wstring& section, const std::wstring& key, std::wstring& out);
  // Value's answer when the look-up found nothing.
  MultiType Missing(const std::wstring& section, const std::wstring& key, std::wstring def);
  std::wstring Expand(const std::wstring& value);
  std::wstring DefinedValue(const std::wstring& name);
  std::wstring RandomNumber(const std::wstring& text);
  bool ParsePair(const std::wstring& section, const std::wstring& key, const wchar_t* what, int& a, int& b);
  void MarkChanged() { _changed = true; }
  // The name read and written: the scrambled copy's while scrambling is on.
  std::wstring ChosenName() const;
  // What stands at native in the user's folder, with its bytes and entries;
  // sound needs a whole settings file that passes the file's check.
  enum class OnDisk { kMissing, kSound, kDamaged };
  OnDisk Examine(const std::string& native, std::string& bytes, KeyMap& keys, Encoding& encoding);
  // Whether bytes read as a whole settings file: not empty, every line
  // ends with a line feed, holds no control code and is blank, a comment,
  // a "[section]" or holds "=" (after unscrambling when scrambled).  The
  // entries go to keys.
  bool ParseWhole(const std::string& bytes, bool scrambled, KeyMap& keys, Encoding& encoding);
  // Moves native aside as DamagedName; the new name, or "" when it stayed.
  std::string MoveAside(const std::string& native);
  // The scrambled copy `copy` that the engine made in the user's folder
  // from the game folder's plain file is made again from that file when the
  // file is newer (an updated game) or when the copy reads worse than the
  // file (more lines that are no setting, or cut short: damaged on disk, it
  // is moved aside first).  A copy of a file the game folder does not hold
  // (one the game wrote itself) is left to its readers.
  void RenewMadeCopy(const std::wstring& copy, bool bareLines);
  // Gives the copy made from the game folder's file that file's time of
  // change, so that any later version of the file counts as newer.
  static void StampMadeCopy(const std::wstring& copy, const std::wstring& plainName);
  // Encrypt's scrambled lines of `in` written to `out`; false when a write
  // failed.
  static bool WriteScrambledLines(InputFile& in, OutputFile& out, const std::wstring& plainName);
  // As Encrypt, with the copy's bytes given back in `bytes` and its commit
  // handed to the made copies' writer.
  static bool EncryptAside(const std::wstring& plainName, const std::wstring& scrambledName, std::string& bytes);
  // The lines of the bytes that are no setting (after unscrambling when
  // scrambled), a last line without its line feed counted among them.
  static int UnusableLines(const std::string& bytes, bool scrambled, bool bareLines);

  int _errors = 0;
  std::wstring _fileName;
  KeyMap _keys;
  std::map<std::wstring, std::wstring> _runTimeValues;  // same keys; never written
  bool _changed = false;
  bool _pauseBetweenLoads;
  bool _ownFastFailure;
  Encoding _readEncoding = ENCODING_UNKNOWN;
  std::vector<ConfigSound> _sounds;
  bool _soundsLoaded = false;
  bool _plain;
  ConfigFile* _parent;
  bool _flushesAllowed = true;
  SoundCheck _soundCheck = nullptr;
  std::wstring _guardWhat;
  Damage _damage = Damage::kNone;
  bool _readDamaged = false;  // the lines read held some that are no setting, or were cut short
  std::vector<std::wstring> _placesNoted;  // sections NoteMissingPlaces has looked at

  static ConfigFile* _globalCfg;
  static ConfigFile* _stringsCfg;
  static ConfigFile* _oldStringsCfg;
  static bool _encryption;
  static std::atomic<bool> _madeCopiesAside;  // read by loading threads too
  static ConfigSoundHandler* _soundHandler;
};
