/*
 * Keeps a tree of keys and typed values in memory as a flat sorted map and mirrors it in a text
 * file. For hands out one shared store per file, which is loaded when it is built; after that,
 * lookups are answered from memory and every successful change rewrites the whole file. Public
 * calls first normalise the path, then take the store's mutex, and Load and Save rely on that lock
 * being held already. The hierarchy exists only in the key strings, so parents and children are
 * found by comparing prefixes. Damaged lines are logged and skipped while the rest of the file is
 * still read.
 */
#include "framework/core/RegistryStore.h"

#include <cstdio>
#include <memory>

#include "framework/core/AtomicFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"

namespace {

// Changes ASCII letters only; bytes of other characters stay as they are, so names differing in
// the case of an accented letter remain distinct.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Escape(const std::string& s) {
  std::string out;
  // The unsigned type keeps bytes from 0x80 up out of the control character test, so they are
  // written as they are.
  for (unsigned char c : s) {
    // These characters would break the line format: the name "a=b" is written as "a%3Db". A colon
    // needs no escape because Load looks for it only after the first "=".
    if (c < 0x20 || c == '%' || c == '=' || c == '[' || c == ']' || c == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both hex digits must be present, so a "%" among the last two characters makes the whole text
    // invalid.
    if (i + 2 >= s.size()) return false;
    int hi = Hex(s[i + 1]);
    int lo = Hex(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

void LogBadData(const std::string& file, int line, const char* what) {
  Debug log(L"Registry");
  log.DebugVar2(0, L"Registry file %ls line %d: %s - skipped", NativePath::FromUtf8(file).c_str(), line, what);
}

}  // namespace

RegistryStore& RegistryStore::For(const std::string& rootName) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RegistryStore>> stores;
  std::wstring vendor = File::IsVendorSet() ? File::GetAppDataFolder() : std::wstring();
  // The distributor folder: the parent of the application data folder, or
  // the default distributor before one is set.
  std::string folder;
  if (!vendor.empty()) {
    std::string app = NativePath::Narrow(vendor);
    app.pop_back();
    folder = NativePath::FolderOf(app);
  } else {
    // Either branch has to leave a closing slash on the folder, because "Registry/" is appended
    // directly.
    folder = File::GetUserDataHome() + "/" + NativePath::Narrow(Debug::GetProductDistributor()) + "/";
  }
  std::string file = folder + "Registry/" + rootName + ".ini";
  // Held while a new store loads, so two threads asking for the same file get one instance.
  std::lock_guard<std::mutex> lock(mutex);
  // Keyed by the full file path, so a changed distributor folder leads to another store. Entries
  // are not removed, and references given out earlier stay valid.
  auto& slot = stores[file];
  if (!slot) slot.reset(new RegistryStore(file));
  return *slot;
}

RegistryStore::RegistryStore(std::string file) : _file(std::move(file)) { Load(); }

// Leading, trailing and doubled separators vanish: "\Software\\Foo\" becomes "Software\Foo" for
// display and "software\foo" as the map key. When it returns false, the display text may be half
// built and the folded one is unchanged.
bool RegistryStore::Normalize(const std::string& path, std::string& display, std::string& folded) {
  display.clear();
  size_t start = 0;
  while (start <= path.size()) {
    size_t sep = path.find('\\', start);
    if (sep == std::string::npos) sep = path.size();
    std::string part = path.substr(start, sep - start);
    start = sep + 1;
    if (part.empty()) continue;
    if (part.size() > kMaxKeyNameLength) return false;
    if (!display.empty()) display += '\\';
    display += part;
  }
  folded = Fold(display);
  return true;
}

void RegistryStore::Reload() {
  std::lock_guard<std::mutex> lock(_mutex);
  Load();
}

void RegistryStore::Load() {
  _keys.clear();
  // The root key is always present, even when the file is missing, so an empty path can be used
  // like any other key.
  _keys[""].path = "";
  FILE* f = std::fopen(_file.c_str(), "rb");
  if (!f) return;
  std::string content;
  char buffer[65536];
  size_t n;
  // Stops soon after the limit is passed, which bounds the memory used and still lets the check
  // below notice the excess.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && content.size() <= kMaxFileSize) {
    content.append(buffer, n);
  }
  std::fclose(f);
  if (content.size() > kMaxFileSize) {
    LogBadData(_file, 0, "file too large");
    return;
  }
  // Values ahead of the first section belong to the root.
  Key* current = &_keys[""];
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') {
      std::string raw, display, folded;
      if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), raw) ||
          !Normalize(raw, display, folded)) {
        LogBadData(_file, lineNumber, "bad key line");
        // Without this the values of the bad section would land in the key before it.
        current = nullptr;
        continue;
      }
      // Map elements do not move when others are inserted, so the pointer holds until the next
      // section. A repeated section adds to the same key.
      current = &_keys[folded];
      current->path = display;
      continue;
    }
    if (!current) continue;  // values of a key that was skipped
    size_t eq = line.find('=');
    size_t colon = eq == std::string::npos ? std::string::npos : line.find(':', eq);
    std::string name;
    if (eq == std::string::npos || colon == std::string::npos || !Unescape(line.substr(0, eq), name) ||
        name.size() > kMaxValueNameLength) {
      LogBadData(_file, lineNumber, "bad value line");
      continue;
    }
    std::string typeText = line.substr(eq + 1, colon - eq - 1);
    std::string hex = line.substr(colon + 1);
    // Ten digits are enough for 4294967295, the largest type accepted; a larger ten-digit number
    // is rejected after the loops.
    bool ok = !typeText.empty() && typeText.size() <= 10 && hex.size() % 2 == 0 && hex.size() / 2 <= kMaxValueSize;
    unsigned long type = 0;
    for (char c : typeText) {
      if (c < '0' || c > '9') ok = false;
      else type = type * 10 + static_cast<unsigned long>(c - '0');
    }
    Value value;
    for (size_t i = 0; ok && i < hex.size(); i += 2) {
      int hi = Hex(hex[i]);
      int lo = Hex(hex[i + 1]);
      if (hi < 0 || lo < 0) ok = false;
      else value.data.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    if (!ok || type > 0xFFFFFFFFul) {
      LogBadData(_file, lineNumber, "bad value data");
      continue;
    }
    value.name = name;
    value.type = static_cast<unsigned>(type);
    // If a name occurs twice in a key, in whatever case, the later line wins.
    current->values[Fold(name)] = std::move(value);
  }
}

// Writes every key and value into an AtomicFile, and the new content counts only once Commit
// succeeds. Callers have changed the map by then, so false speaks about the file and not about
// memory.
bool RegistryStore::Save() {
  if (!NativePath::MakeFolders(NativePath::FolderOf(_file))) return false;
  AtomicFile out(_file);
  if (!out.Open()) return false;
  FILE* f = out.Stream();
  for (const auto& [folded, key] : _keys) {
    std::fprintf(f, "[%s]\n", Escape(key.path).c_str());
    for (const auto& [foldedName, value] : key.values) {
      // The integer 42 stored by Registry::WriteInt under "Volume" becomes Volume=3:2A000000.
      std::fprintf(f, "%s=%u:", Escape(value.name).c_str(), value.type);
      for (unsigned char b : value.data) std::fprintf(f, "%02X", b);
      std::fputc('\n', f);
    }
  }
  return out.Commit();
}

bool RegistryStore::CreateKey(const std::string& path) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  // An empty path ends here as well, since the root exists, so the loop below has at least one
  // component to work on.
  if (_keys.count(folded)) return true;
  // Every missing parent is created with it.
  std::string partial;
  size_t start = 0;
  while (start <= display.size()) {
    size_t sep = display.find('\\', start);
    if (sep == std::string::npos) sep = display.size();
    partial = display.substr(0, sep);
    // For "A\B\C" this visits "a", "a\b" and "a\b\c" in turn. A parent that exists already keeps
    // its values and its spelling.
    Key& key = _keys[Fold(partial)];
    if (key.path.empty()) key.path = partial;
    start = sep + 1;
  }
  return Save();
}

bool RegistryStore::KeyExists(const std::string& path) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  return _keys.count(folded) != 0;
}

bool RegistryStore::DeleteKey(const std::string& path) {
  std::string display, folded;
  if (!Normalize(path, display, folded) || folded.empty()) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _keys.find(folded);
  if (it == _keys.end()) return false;
  const std::string childPrefix = folded + "\\";
  // In sorted order the first entry not below "a\" is a child of "a" if there is one at all, so
  // one comparison is enough. A sibling such as "ab" lacks the separator and does not match.
  auto child = _keys.lower_bound(childPrefix);
  if (child != _keys.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0) return false;
  _keys.erase(it);
  return Save();
}

bool RegistryStore::SetValue(const std::string& path, const std::string& name, unsigned type,
                             const std::vector<unsigned char>& data) {
  std::string display, folded;
  if (!Normalize(path, display, folded) || name.size() > kMaxValueNameLength || data.size() > kMaxValueSize) {
    return false;
  }
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _keys.find(folded);
  // The key is not created on demand; CreateKey has to come first.
  if (it == _keys.end()) return false;
  Value& value = it->second.values[Fold(name)];
  // Writing under another case replaces the old value and takes over the new spelling.
  value.name = name;
  value.type = type;
  value.data = data;
  return Save();
}

bool RegistryStore::GetValue(const std::string& path, const std::string& name, unsigned& type,
                             std::vector<unsigned char>& data) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _keys.find(folded);
  if (it == _keys.end()) return false;
  auto v = it->second.values.find(Fold(name));
  if (v == it->second.values.end()) return false;
  // The outputs are filled only on success, as copies made under the lock, so the caller holds
  // nothing that a later change could alter.
  type = v->second.type;
  data = v->second.data;
  return true;
}

bool RegistryStore::DeleteValue(const std::string& path, const std::string& name) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return false;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _keys.find(folded);
  if (it == _keys.end() || it->second.values.erase(Fold(name)) == 0) return false;
  return Save();
}

int RegistryStore::SubKeyCount(const std::string& path) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return -1;
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_keys.count(folded)) return -1;
  const std::string prefix = folded.empty() ? std::string() : folded + "\\";
  int count = 0;
  for (auto it = _keys.lower_bound(prefix); it != _keys.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    // Only direct children count: with "a\b", "a\b\c" and "a\d" stored, "a" has 2. For the root
    // the prefix is empty, and the length test leaves out the root's own entry.
    if (it->first.size() > prefix.size() && it->first.find('\\', prefix.size()) == std::string::npos) ++count;
  }
  return count;
}

int RegistryStore::ValueCount(const std::string& path) {
  std::string display, folded;
  if (!Normalize(path, display, folded)) return -1;
  std::lock_guard<std::mutex> lock(_mutex);
  auto it = _keys.find(folded);
  return it == _keys.end() ? -1 : static_cast<int>(it->second.values.size());
}
