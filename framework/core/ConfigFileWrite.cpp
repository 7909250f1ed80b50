// ConfigFile: changes in memory, writing back with a backup copy, and the
// process-wide settings files.
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"
#include "framework/core/OutputFile.h"

// The run-time value under the same name is dropped, so it can't go on standing beside the newly
// written one. The typed overloads below turn their value into text and end here, which keeps this
// bookkeeping in one place.
void ConfigFile::Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  const std::wstring name = section + L"/" + key;
  _runTimeValues.erase(name);
  _keys[name] = value;
  MarkChanged();
}

// Stays out of _keys and does not call MarkChanged: Flush writes only _keys, so such a value never
// reaches the file.
void ConfigFile::SetRunTimeValue(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  _runTimeValues[section + L"/" + key] = value;
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, const wchar_t* value) {
  // A null pointer is stored as an empty value. The explicit std::wstring selects the string
  // overload; passing the pointer on would call this one again.
  Write(section, key, std::wstring(value ? value : L""));
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, int value) {
  Write(section, key, std::to_wstring(value));
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, float value) {
  wchar_t text[512];
  // %f keeps six decimals, so 0.5f is stored as 0.500000 and 0.0000001f as 0.000000. Even the
  // largest float fits in 512 characters; a negative n means formatting failed, and 0 is stored.
  int n = std::swprintf(text, 512, L"%f", static_cast<double>(value));
  Write(section, key, n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring(L"0"));
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, const FrPoint& value) {
  Write(section, key, std::to_wstring(value.x) + L"," + std::to_wstring(value.y));
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, const Dimension& value) {
  Write(section, key, std::to_wstring(value.w) + L"," + std::to_wstring(value.h));
}

void ConfigFile::Write(const std::wstring& section, const std::wstring& key, const Color& value) {
  Write(section, key, std::to_wstring(value.r) + L"," + std::to_wstring(value.g) + L"," + std::to_wstring(value.b));
}

void ConfigFile::DeleteKey(const std::wstring& section, const std::wstring& key) {
  _runTimeValues.erase(section + L"/" + key);
  _keys.erase(section + L"/" + key);
  MarkChanged();
}

void ConfigFile::DeleteSection(const std::wstring& section) {
  // The slash ends the section name, so deleting "video" leaves "video2/width" alone. In the
  // ordered run-time map the matching names form one run starting at lower_bound, and erase
  // returns the next name to test.
  const std::wstring prefix = section + L"/";
  _keys.ErasePrefix(prefix);
  auto it = _runTimeValues.lower_bound(prefix);
  while (it != _runTimeValues.end() && it->first.compare(0, prefix.size(), prefix) == 0) it = _runTimeValues.erase(it);
  MarkChanged();
}

// Returns true also when there is nothing to write or flushing is not allowed, so true does not
// prove that a file was written. After false the change mark stays set and a later Flush tries
// again.
bool ConfigFile::Flush() {
  if (!_changed || !_flushesAllowed) return true;
  // A copy of this file still on its way to the disk would land over what
  // is written now.
  WaitForMadeCopies();
  const bool scrambled = _encryption && !_plain;
  const std::wstring target = ChosenName();
  // The encoding found on reading is kept, with 8-bit as the fallback. The stream itself gets no
  // encryption because the loop below scrambles line by line.
  OutputFile out(target, ENCRYPTION_NONE, _readEncoding == ENCODING_UNKNOWN ? ENCODING_8BIT : _readEncoding,
                 OPENMODE_TEXT);
  const std::string native = out.TargetPath();
  if (_soundCheck) {
    // The previous file becomes the backup copy only when it is sound; a
    // damaged one is moved aside, never written over.
    std::string bytes;
    KeyMap keys;
    Encoding encoding = ENCODING_UNKNOWN;
    switch (Examine(native, bytes, keys, encoding)) {
      case OnDisk::kSound:
        out.KeepBackup(native + "b");
        break;
      case OnDisk::kDamaged: {
        const std::string aside = MoveAside(native);
        // Returning before OpenW leaves the damaged file where it is and the changes in memory.
        if (aside.empty()) {
          DebugSet(__FILE__, __LINE__);
          DebugVar2(-1, L"%ls %ls is damaged and could not be moved aside - it is not written over", _guardWhat.c_str(),
                    _fileName.c_str());
          return false;
        }
        DebugVar2(0, L"%ls %ls was damaged on disk; it was moved aside as %ls before the new one was written.",
                  _guardWhat.c_str(), _fileName.c_str(),
                  NativePath::FromUtf8(aside.substr(aside.find_last_of('/') + 1)).c_str());
        break;
      }
      case OnDisk::kMissing:
        break;
    }
  } else if (!_disableCfgBackupGeneration) {
    // The previous file becomes the backup copy, kept by the step that
    // replaces it; a file that is only beside the program is copied.
    if (File::Exists(File::GetWriteFolder() + target)) {
      out.KeepBackup(native + "b");
    } else if (File::Exists(target) && !File::Copy(target, File::GetWriteFolder() + target + L"b")) {
      // A failed copy is only logged; the settings are still written.
      DebugVar2(0, L"BACKUP FAILED %ls", (target + L"b").c_str());
    }
  }
  bool ok = out.OpenW();
  // Counts lines from 0 as they lie in the scrambled file, blank ones included, because
  // EncryptLine takes the line's number. The first section puts a blank line at 0, its header at 1
  // and its first entry at 2.
  int lineNumber = 0;
  std::wstring previousSection;
  // Relies on _keys being in key order: a section's entries then lie together and its header is
  // written once.
  for (auto it = _keys.begin(); ok && it != _keys.end(); ++it) {
    // The first slash parts section from key, so "a/b/c" goes under [a] as "b/c=...". A name
    // without a slash becomes a section with an entry that has an empty key.
    size_t slash = it->first.find(L'/');
    std::wstring section = it->first.substr(0, slash);
    std::wstring entry = (slash == std::wstring::npos ? std::wstring() : it->first.substr(slash + 1)) + L"=" + it->second;
    if (section != previousSection) {
      if (scrambled) {
        ok = out.WriteLine(std::wstring(), true);
        ok = ok && out.WriteLine(EncryptLine(L"[" + section + L"]", lineNumber + 1), true);
        lineNumber += 2;
      } else {
        ok = out.WriteLine(L"\n[" + section + L"]", true);
      }
      previousSection = section;
    }
    if (scrambled) {
      std::wstring line = EncryptLine(entry, lineNumber);
      ok = ok && (line.empty() ? out.WriteLine(std::wstring(), true) : out.WriteLine(line, true));
      ++lineNumber;
    } else {
      ok = ok && out.WriteLine(entry, true);
    }
  }
  // Close comes first in the expression so that it runs even after a failed write, and its own
  // failure counts too.
  ok = out.Close() && ok;
  if (ok && !out.BackupKept()) DebugVar2(0, L"BACKUP FAILED %ls", (target + L"b").c_str());
  if (!ok) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(-1, L"Could not write the settings file %ls - the changes are kept", _fileName.c_str());
    return false;
  }
  _changed = false;
  return true;
}

// ---- process-wide files ---------------------------------------------------

ConfigFile* ConfigFile::GetGlobalConfig(const std::wstring& name) {
  // With encryption on, the name with "e" added is tried as given and in the write folder, then
  // the plain name; otherwise only the plain name counts. The caller owns the returned object.
  bool present = _encryption ? File::Exists(name + L"e") || File::Exists(File::GetWriteFolder() + name + L"e") ||
                                   File::Exists(name)
                             : File::Exists(name);
  return present ? new ConfigFile(name, false, false, false, false, false) : nullptr;
}

void ConfigFile::LoadGlobals() {
  // Files already loaded are kept, so a repeated call only looks again for the missing ones. The
  // mere presence of the globals file turns fast failure on.
  if (!_globalCfg) {
    _globalCfg = GetGlobalConfig(L"cfg/globals.cfg");
    if (_globalCfg) {
      _fastFailure = true;
      _globalCfg->_ownFastFailure = true;
      Debug::ShowFastFailure(true);
    }
  }
  if (!_stringsCfg) _stringsCfg = GetGlobalConfig(L"cfg/strings.cfg");
  if (!_stringsCfg && !_oldStringsCfg) _oldStringsCfg = GetGlobalConfig(L"cfg/oldstrings.cfg");
}

std::wstring ConfigFile::GetString(const std::wstring& id) {
  // Only one file is asked: an id missing from _stringsCfg is not looked for in _oldStringsCfg.
  if (_stringsCfg) return _stringsCfg->Value(L"text", id, L"");
  if (_oldStringsCfg) return _oldStringsCfg->Value(L"text", id, L"");
  return std::wstring();
}

// Nulling the pointers lets LoadGlobals load the files afresh; _fastFailure keeps its value.
void ConfigFile::DeleteGlobalConfigs() {
  delete _oldStringsCfg;
  _oldStringsCfg = nullptr;
  delete _stringsCfg;
  _stringsCfg = nullptr;
  delete _globalCfg;
  _globalCfg = nullptr;
}

void ConfigFile::SetFastFailure(bool on) {
  _fastFailure = on;
  Debug::ShowFastFailure(false);
}

void ConfigFile::TurnEncryption(bool on) { _encryption = on; }

bool ConfigFile::EncryptionOn() { return _encryption; }
