// ConfigFile: the file format, reading, the scrambled and backup copies, the
// line scrambler and the "sounds" section.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

#include "framework/core/ConfigFile.h"
#include "framework/core/EngineSecrets.h"
#include "framework/core/File.h"
#include "framework/core/InputFile.h"
#include "framework/core/OutputFile.h"

namespace {

// The start of an unusable line that the log quotes.
constexpr size_t kQuotedLineLength = 40;

// The most entries the table makes room for before a file is read (room
// for one a line, up to this): a file of many blank or comment lines makes
// no more room than this.
constexpr size_t kMaxReservedEntries = 4096;

}  // namespace

// An object copies this flag at construction, and Missing reports an absent value when both the
// flag and the copy are set. Raising it later does not affect files already read.
bool ConfigFile::_fastFailure = false;
// While true, Read skips RestoreFromBackup and may let the made copy be written aside.
bool ConfigFile::_disableCfgBackupGeneration = true;
// A chosen file whose size is below this gives way to its backup: size 7 is replaced, size 8 is
// kept.
int ConfigFile::_cfgRestoreFromBackupIfSmallerThan = 8;
// While set, this also changes the syntax: Expand looks for <name> and [low,high] instead of
// >>name and [[low/high]], and ParseLine drops blanks at the end of keys. Files parsed before it
// is set keep those blanks in their keys.
ConfigFile* ConfigFile::_globalCfg = nullptr;
// While set, ParseLine trims values, and Expand resolves a value such as "(id)" through this
// file's "text" section. Look-ups in the strings file itself return the stored text unexpanded.
ConfigFile* ConfigFile::_stringsCfg = nullptr;
ConfigFile* ConfigFile::_oldStringsCfg = nullptr;
bool ConfigFile::_encryption = true;
std::atomic<bool> ConfigFile::_madeCopiesAside{false};
ConfigSoundHandler* ConfigFile::_soundHandler = nullptr;

// A failed read does not throw: it is counted in _errors and the table stays empty, so look-ups
// fall through to the parent, the global file or the caller's default. The parent is not owned,
// and must outlive this object because Lookup calls into it.
ConfigFile::ConfigFile(const std::wstring& name, ConfigFile* parent, bool pauseBetweenLoads, bool plain,
                       bool scrambledRequired, bool quiet, bool bareLines)
    : Debug(name),
      _fileName(name),
      _pauseBetweenLoads(pauseBetweenLoads),
      _ownFastFailure(_fastFailure),
      _plain(plain),
      _parent(parent) {
  Read(scrambledRequired, quiet, bareLines);
}

ConfigFile::ConfigFile(const std::wstring& name, bool pauseBetweenLoads, bool plain, bool scrambledRequired,
                       bool quiet, bool bareLines)
    : ConfigFile(name, nullptr, pauseBetweenLoads, plain, scrambledRequired, quiet, bareLines) {}

// The sounds are released first, while the object is still whole, and changes are flushed before
// the process-wide pointers are cleared.
ConfigFile::~ConfigFile() {
  if (_soundsLoaded && _soundHandler) _soundHandler->ReleaseSounds(*this);
  if (_changed) Flush();
  // A process-wide file deleted directly must not stay reachable.
  if (_globalCfg == this) _globalCfg = nullptr;
  if (_stringsCfg == this) _stringsCfg = nullptr;
  if (_oldStringsCfg == this) _oldStringsCfg = nullptr;
}

// For "a.cfg" the scrambled copy is "a.cfge". Unless the file is plain or scrambling is off, that
// copy is what gets read, and it is made from the plain file when neither folder has one.
void ConfigFile::Read(bool scrambledRequired, bool quiet, bool bareLines) {
  std::wstring chosen = _fileName;
  bool scrambled = false;
  if (_encryption && !_plain) {
    const std::wstring copy = _fileName + L"e";
    if (File::Exists(File::GetWriteFolder() + copy)) RenewMadeCopy(copy, bareLines);
    // Looked up after the renewal, because RenewMadeCopy may have moved a damaged copy aside and
    // then failed to make a new one. Such a file then counts as absent and takes the paths below.
    bool present = File::Exists(File::GetWriteFolder() + copy) || File::Exists(copy);
    if (!present && scrambledRequired) {
      ++_errors;
      if (!quiet) {
        DebugSet(__FILE__, __LINE__);
        DebugVar2(-1, L"FILE NOT FOUND 1!(required encrypt)! - %ls", _fileName.c_str());
      }
      return;
    }
    if (!present) {
      if (UsesDebugVar()) DebugVar2(1, L"ENCRYPTED FILE NOT FOUND 2! ENCRYPTING...%ls", _fileName.c_str());
      // RestoreFromBackup works on files on disk, where a copy written aside may not have arrived
      // yet, so this way is taken only with backups off.
      if (_madeCopiesAside.load(std::memory_order_acquire) && _disableCfgBackupGeneration) {
        // The copy is read from its bytes while its writer puts it on disk.
        std::string bytes;
        InputFile made(copy, ENCRYPTION_NONE, OPENMODE_TEXT);
        if (!EncryptAside(_fileName, copy, bytes) ||
            !made.OpenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
          ++_errors;
          if (!quiet) {
            DebugSet(__FILE__, __LINE__);
            DebugVar2(-1, L"FILE NOT FOUND 3! - %ls", _fileName.c_str());
          }
          return;
        }
        ReadLines(made, true, bareLines);
        NoteDamagedGameFile(true, bareLines);
        return;
      }
      if (!Encrypt(_fileName, copy)) {
        ++_errors;
        if (!quiet) {
          DebugSet(__FILE__, __LINE__);
          DebugVar2(-1, L"FILE NOT FOUND 3! - %ls", _fileName.c_str());
        }
        return;
      }
      // The copy gets the plain file's time of change, so RenewMadeCopy finds it outdated when the
      // game's file later carries a newer time. Equal times do not count as outdated.
      StampMadeCopy(copy, _fileName);
    }
    if (UsesDebugVar()) DebugVar2(1, L"READING FROM ENCRYPTED FILE %ls", copy.c_str());
    chosen = copy;
    scrambled = true;
  }
  if (!_disableCfgBackupGeneration) RestoreFromBackup(chosen);

  InputFile in(chosen, ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.Open()) {
    ++_errors;
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"FILE NOT FOUND 4! - %ls", _fileName.c_str());
    }
    return;
  }
  ReadLines(in, scrambled, bareLines);
  // Must follow ReadLines: for a plain file the verdict is _readDamaged, which is set there.
  NoteDamagedGameFile(scrambled, bareLines);
}

// Parses bytes already in memory, without looking for copies, renewing them or restoring a backup.
// The name serves for messages and later writes, and _plain follows from whether the bytes are
// scrambled.
ConfigFile::ConfigFile(const std::wstring& name, const std::string& bytes, ConfigFile* parent, bool scrambled,
                       bool bareLines)
    : Debug(name), _fileName(name), _pauseBetweenLoads(false), _ownFastFailure(_fastFailure), _plain(!scrambled),
      _parent(parent) {
  InputFile in(name, ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.OpenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    ++_errors;
    return;
  }
  ReadLines(in, scrambled, bareLines);
}

void ConfigFile::ReadLines(InputFile& in, bool scrambled, bool bareLines) {
  _readEncoding = in.GetEncoding();
  std::wstring line;
  std::wstring section;
  std::wstring last;  // the line read before, kept by swapping
  int unusable = 0;
  std::wstring firstUnusable;
  if (const unsigned char* data = in.GetData(); data && in.GetDataSize() > 0) {
    // One more than the feeds, for a last line without its end: 10 feeds reserve 11 entries,
    // 100000 reserve 4096. It is an estimate of room, not a limit on entries.
    const size_t feeds = static_cast<size_t>(std::count(data, data + in.GetDataSize(), '\n'));
    _keys.Reserve(std::min(feeds + 1, kMaxReservedEntries));
  }
  // Numbers start at 0 and count blank lines too, exactly as in WriteScrambledLines. DecryptLine
  // needs the same number the line was scrambled with, or the text comes out wrong.
  for (int number = 0; in.ReadLine(line); ++number) {
    if (scrambled) line = DecryptLine(line, number);
    if (!IsSettingsShaped(line, bareLines) && unusable++ == 0) firstUnusable = line;
    ParseLine(line, section, bareLines);
    last.swap(line);
  }
  // A scrambled copy ends every line; its plain file was looked at when the
  // copy was made.
  if (!scrambled && NoteCutShort(*this, in, last, _fileName)) _readDamaged = true;
  // A damaged file is named once, with what it could not use: those lines'
  // settings take the readers' defaults.
  if (unusable > 0) {
    _readDamaged = true;
    std::wstring quoted;
    // Control characters become "?" so that a damaged line cannot break up the log's own line.
    for (wchar_t c : firstUnusable.substr(0, kQuotedLineLength))
      quoted += (c < 0x20 || c == 0x7f || c == L'\xFFFD') ? L'?' : c;
    DebugVar2(-1, L"%ls: %d line(s) are no setting and were not used (the first: \"%ls\"); what they held takes "
                  L"its default",
              _fileName.c_str(), unusable, quoted.c_str());
  }
  // Comes after the last Append and before HandleSounds, which searches the table by key order.
  _keys.Seal();
  HandleSounds(_pauseBetweenLoads);
}

bool ConfigFile::IsSettingsShaped(const std::wstring& line, bool bareLines) {
  // The subtraction wraps for codes below 0x20: a tab, 9, becomes 0xFFFFFFE9, fails the quick test
  // and is let through by the second one. "A", 0x41, gives 0x21, which is below 0x5F, and is done
  // at once.
  for (wchar_t c : line) {
    // Printable ASCII, nearly every character of a file, costs one test.
    if (static_cast<uint32_t>(c) - 0x20u < 0x7fu - 0x20u) continue;
    if ((c < 0x20 && c != L'\t') || c == 0x7f || c == L'\xFFFD') return false;
  }
  // bareLines waives the shape of a line, not the character test above, so a bare line with a
  // control code is still unusable.
  if (line.empty() || line[0] == L'#' || line[0] == L';' || bareLines) return true;
  return line[0] == L'[' ? line.find(L']') != std::wstring::npos : line.find(L'=') != std::wstring::npos;
}

void ConfigFile::RestoreFromBackup(const std::wstring& chosen) {
  // The copy that will be read: the user's written one, else the shipped one.
  const std::wstring userCopy = File::GetWriteFolder() + chosen;
  const std::wstring current = File::Exists(userCopy) ? userCopy : chosen;
  if (File::Exists(current)) {
    long size = File::FileSize(current);
    if (size >= _cfgRestoreFromBackupIfSmallerThan) return;
    DebugVar2(0, L"EMPTY, TRUNCATED OR CORRUPT FILE? %ls size %d", chosen.c_str(), static_cast<int>(size));
  } else {
    DebugVar2(0, L"MISSING FILE %ls", chosen.c_str());
  }
  // The user's backup is preferred to the shipped one, even when the file found too small was the
  // shipped one. With no backup at all, the file is left as it is and read anyway.
  const std::wstring backup = File::Exists(userCopy + L"b") ? userCopy + L"b" : chosen + L"b";
  if (!File::Exists(backup)) return;
  DebugVar2(0, L"BACKUP FOUND %ls RESTORING %ls", backup.c_str(), chosen.c_str());
  // Restored into the user's folder, where the reader looks first.
  if (!File::Copy(backup, userCopy)) DebugVar2(0, L"RESTORE FAILED!");
}

bool ConfigFile::NoteCutShort(Debug& log, const InputFile& in, const std::wstring& lastLine,
                              const std::wstring& name) {
  // The data's last character: a line feed ends the last line.
  const int size = in.GetDataSize();
  const unsigned char* data = in.GetData();
  if (!data || size <= 0) return false;
  if (in.GetEncoding() == ENCODING_UTF16) {
    // A UTF-16 feed is a pair of bytes, in either order, so the last byte alone would not tell.
    if (size >= 2 && ((data[size - 2] == '\n' && data[size - 1] == 0) || (data[size - 2] == 0 && data[size - 1] == '\n')))
      return false;
  } else if (data[size - 1] == '\n') {
    return false;
  }
  if (!IsCutLastLine(lastLine)) return false;
  log.DebugVar2(-1, L"%ls looks cut short: its last line \"%ls\" has no line end and is not whole; what it lacked "
                    L"falls back to defaults",
                name.c_str(), lastLine.c_str());
  return true;
}

// Tells whether a last line without its feed lacks a needed part. "width=800" and "[video]" are
// whole; "wid", "width=", "=5" and "[vid" are cut. Text after "#" does not count, so "width= #
// wide" is cut too.
bool ConfigFile::IsCutLastLine(const std::wstring& lastLine) {
  const std::wstring_view line = std::wstring_view(lastLine).substr(0, lastLine.find(L'#'));
  if (lastLine.empty() || lastLine[0] == L'#' || lastLine[0] == L';') return false;
  if (!line.empty() && line[0] == L'[') return line.find(L']') == std::wstring_view::npos;
  const size_t eq = line.find(L'=');
  return !(eq != std::wstring_view::npos && eq > 0 && line.find_first_not_of(L" \t", eq + 1) != std::wstring_view::npos);
}

// The section is the caller's and carries over from line to line, so lines must come in file
// order. Settings before the first heading are stored under an empty section, as "/key". A "#"
// ends the line even inside a value: "name=a#b" stores "a".
void ConfigFile::ParseLine(const std::wstring& raw, std::wstring& section, bool bareLines) {
  if (raw.empty() || raw[0] == L'#' || raw[0] == L';') return;
  // The line up to its first "#", read in place: a line costs the table's
  // new entry and nothing more.
  const std::wstring_view line = std::wstring_view(raw).substr(0, raw.find(L'#'));
  if (line.empty()) return;
  if (line[0] == L'[') {
    size_t close = line.find(L']');
    section.assign(line.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1));
    return;
  }
  // The table's key "section/key", built in a buffer kept for the thread.
  thread_local std::wstring composite;
  composite.assign(section).append(1, L'/');
  // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c".
  size_t eq = line.find(L'=');
  if (eq == std::wstring_view::npos) {
    if (bareLines) {
      composite.append(line);
      // A bare line is its own value: "one" under [maps] is stored as "maps/one" with the value
      // "one".
      _keys.Append(composite, line);
    } else if (UsesDebugVar()) {
      std::wstring text = L"Bad line: " + std::wstring(line) + L" in " + _fileName;
      DebugVar2(-1, L"%ls", text.c_str());
    }
    return;
  }
  std::wstring_view key = line.substr(0, eq);
  std::wstring_view value = line.substr(eq + 1);
  if (_globalCfg) {
    size_t end = key.find_last_not_of(L' ');
    key = key.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
  }
  if (_stringsCfg) {
    size_t start = value.find_first_not_of(L" \t");
    size_t end = value.find_last_not_of(L" \t");
    // A value of nothing but blanks has no first character to start from, and becomes empty.
    value = start == std::wstring_view::npos ? std::wstring_view() : value.substr(start, end - start + 1);
  }
  composite.append(key);
  _keys.Append(composite, value);
}

// ---- the line scrambler ---------------------------------------------------

static long ScrambleTerms(size_t index, int lineNumber) {
  const EngineSecrets::LineScrambler s = EngineSecrets::LineScramblerSettings();
  const long line = lineNumber < 0 ? -static_cast<long>(lineNumber) : lineNumber;
  return static_cast<long>(index % static_cast<size_t>(s.positionPeriod)) + line % s.linePeriod + s.offset;
}

// Codes a scrambled character may not take: control codes that text files
// and line reading treat specially, and the blank that marks an unchanged
// character.
static bool Reserved(long code) {
  return code > 255 || code == 0 || (code >= 8 && code <= 13) || code == 26 || code == 32;
}

std::wstring ConfigFile::EncryptLine(const std::wstring& line, int lineNumber) {
  std::wstring out;
  for (wchar_t c : line) {
    // The position is that in the scrambled text, not in the line, because DecryptLine counts
    // there. An escaped first character fills positions 0 to 2, so the second character is shifted
    // as position 3.
    long raised = static_cast<long>(static_cast<unsigned long>(c)) + ScrambleTerms(out.size(), lineNumber);
    if (Reserved(raised)) {
      // Characters whose raised code is reserved, among them those that pass 255, go in unchanged
      // behind two blanks.
      out += L"  ";
      out += c;
    } else {
      out += static_cast<wchar_t>(raised);
    }
  }
  return out;
}

std::wstring ConfigFile::DecryptLine(const std::wstring& line, int lineNumber) {
  std::wstring out;
  size_t i = 0;
  while (i < line.size()) {
    // EncryptLine never yields a blank as a raised code, so two blanks here start an escape. An
    // escaped blank is three blanks in a row; stepping over all three keeps the last from being
    // read as the start of another mark.
    if (line[i] == L' ' && i + 2 < line.size() && line[i + 1] == L' ') {
      out += line[i + 2];
      i += 3;
      continue;
    }
    long code = static_cast<long>(static_cast<unsigned long>(line[i])) - ScrambleTerms(i, lineNumber);
    // A code below zero cannot come from EncryptLine with the same number. The replacement
    // character makes IsSettingsShaped and ParseWhole reject the line.
    out += code < 0 ? L'\xFFFD' : static_cast<wchar_t>(code);
    ++i;
  }
  return out;
}

bool ConfigFile::Encrypt(const std::wstring& plainName, const std::wstring& scrambledName) {
  InputFile in(plainName, ENCRYPTION_NONE, OPENMODE_TEXT);
  if (!in.Open()) return false;
  OutputFile out(scrambledName, ENCRYPTION_NONE, in.GetEncoding(), OPENMODE_TEXT);
  if (!out.OpenW()) return false;
  const bool ok = WriteScrambledLines(in, out, plainName);
  // Close stands first so that it is called even after a line failed to write.
  return out.Close() && ok;
}

bool ConfigFile::WriteScrambledLines(InputFile& in, OutputFile& out, const std::wstring& plainName) {
  bool ok = true;
  std::wstring line;
  std::wstring last;
  for (int number = 0; in.ReadLine(line); ++number) {
    // An empty line gets just its line end, yet still uses up a number, which keeps the later
    // lines in step with ReadLines.
    if (!line.empty()) ok = out.WriteLine(EncryptLine(line, number), false) && ok;
    // The last line is ended as well, even if the plain file's was not. UnusableLines relies on
    // this when it takes a scrambled copy without a final feed as cut.
    ok = out.WriteLine(std::wstring(L"\r\n"), false) && ok;
    last.swap(line);
  }
  Debug log(L"ConfigFile");
  NoteCutShort(log, in, last, plainName);
  return ok;
}

// ---- sounds ---------------------------------------------------------------

void ConfigFile::HandleSounds(bool pause) {
  _sounds.clear();
  // A base beyond int's range (or no number) gives 0, not an undefined cast.
  const int base = ToIntOrZero(static_cast<double>(Value(L"soundvolume", L"base", 128.0)));
  const std::wstring prefix = L"sounds/";
  // Entries come from this file's own table and are taken as written, without Expand, while the
  // base volume above goes through Value and may come from the parent or the global file.
  for (auto it = _keys.lower_bound(prefix); it != _keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    std::wstring name = it->first.substr(prefix.size());
    std::wstring file = it->second;
    int volume = base;
    size_t comma = file.find(L',');
    if (comma != std::wstring::npos) {
      // "boom,90" gives file "boom" at volume 90; text that is no number after the comma gives 0,
      // and no comma leaves the base volume.
      volume = static_cast<int>(std::wcstol(file.c_str() + comma + 1, nullptr, 10));
      file.erase(comma);
    }
    if (name.rfind(L"GROUP_", 0) == 0) {
      const std::wstring group = name.substr(6);
      // One entry stands for twenty: GROUP_hit=snd/hit becomes "hit1" with "snd/hit1.ogg" up to
      // "hit20" with "snd/hit20.ogg", all at the same volume.
      for (int i = 1; i <= 20; ++i) {
        _sounds.push_back({group + std::to_wstring(i), file + std::to_wstring(i) + L".ogg", volume});
      }
    } else if (name.rfind(L"DELAY_", 0) == 0) {
      _sounds.push_back({name.substr(6), file, volume});
    } else {
      _sounds.push_back({name, file, volume});
    }
  }
  if (_soundHandler && !_sounds.empty()) {
    // When a file is read by its constructor, the handler receives the object before that
    // constructor has returned.
    _soundHandler->LoadSounds(*this, _sounds, pause);
    _soundsLoaded = true;
  }
}

// The handler is not owned. It has to be set before a file is read to receive its sounds, and must
// stay alive while files with loaded sounds exist, since their destructor calls it.
void ConfigFile::SetSoundHandler(ConfigSoundHandler* handler) { _soundHandler = handler; }
