/*
 * Gives callers a current root and path and turns their reads and writes into lookups in the
 * RegistryStore of that root. Paths are counted from the root, not from the current path, and
 * value calls act on whatever key SetKey or CreateKey last made current. Strings and integers are
 * converted to and from raw bytes here, while the store sees only a type number and data. The last
 * error is updated by some calls only, so it is meaningful right after those.
 */
#include "framework/core/Registry.h"

#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/RegistryStore.h"

namespace {

void LogError(const wchar_t* format, long code) {
  // The cast matches %d, which expects an int where the error codes are long.
  Debug log(L"Registry");
  log.DebugVar2(0, format, static_cast<int>(code));
}

}  // namespace

// The name also selects the store, and null marks a handle that is not one of the four roots.
const char* Registry::RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_USERS) return "HKEY_USERS";
  return nullptr;
}

Registry::Registry() : _root(HKEY_LOCAL_MACHINE) {}

Registry::~Registry() { ClearKey(); }

bool Registry::ClearKey() {
  _path.clear();
  _root = HKEY_LOCAL_MACHINE;
  _lazyWrite = true;
  return true;
}

bool Registry::SetRootKey(HKEY root) {
  // A refused handle leaves the old root in place. This keeps RootName(_root) non-null, which
  // matters because other methods pass it straight on as a std::string.
  if (!RootName(root)) return false;
  _root = root;
  return true;
}

// Every change of the stand-in store is written to disk at once, so the
// flush that a non-lazy registry asks for is already done.

bool Registry::CreateKey(const std::wstring& path) {
  if (!RegistryStore::For(RootName(_root)).CreateKey(Debug::WS2S(path))) {
    // Whatever made the store fail is reported as this one code, and the current path stays as it
    // was.
    _lastError = ERROR_ACCESS_DENIED;
    return false;
  }
  _lastError = ERROR_SUCCESS;
  _path = path;
  return true;
}

bool Registry::SetKey(const std::wstring& path, bool create) {
  // Selects the root key itself without asking the store; the last error is not touched.
  if (path.empty()) {
    _path.clear();
    return true;
  }
  if (create) return CreateKey(path);
  if (!RegistryStore::For(RootName(_root)).KeyExists(Debug::WS2S(path))) {
    _lastError = ERROR_FILE_NOT_FOUND;
    LogError(L"Error SK %d", _lastError);
    return false;
  }
  _lastError = ERROR_SUCCESS;
  _path = path;
  return true;
}

bool Registry::KeyExists(const std::wstring& path, HKEY root) {
  const char* name = RootName(root ? root : _root);
  if (!name || !RegistryStore::For(name).KeyExists(Debug::WS2S(path))) {
    LogError(L"Error KE %d", name ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool Registry::DeleteKey(const std::wstring& path) {
  // An absent key counts as deleted, though KeyExists still logs it. The root, given as an empty
  // path, exists but is refused by the store.
  if (!KeyExists(path)) return true;
  return RegistryStore::For(RootName(_root)).DeleteKey(Debug::WS2S(path));
}

bool Registry::ValueExists(const std::wstring& name) {
  unsigned type;
  std::vector<unsigned char> data;
  return RegistryStore::For(RootName(_root)).GetValue(Debug::WS2S(_path), Debug::WS2S(name), type, data);
}

bool Registry::DeleteValue(const std::wstring& name) {
  return RegistryStore::For(RootName(_root)).DeleteValue(Debug::WS2S(_path), Debug::WS2S(name));
}

int Registry::GetDataSize(const std::wstring& name) {
  unsigned type;
  std::vector<unsigned char> data;
  if (!RegistryStore::For(RootName(_root)).GetValue(Debug::WS2S(_path), Debug::WS2S(name), type, data)) return -1;
  return static_cast<int>(data.size());
}

unsigned long Registry::GetDataType(const std::wstring& name) {
  unsigned type;
  std::vector<unsigned char> data;
  if (!RegistryStore::For(RootName(_root)).GetValue(Debug::WS2S(_path), Debug::WS2S(name), type, data)) {
    _lastError = ERROR_FILE_NOT_FOUND;
    // A stored type of 0 looks the same as a failure; the last error tells them apart.
    return 0;
  }
  _lastError = ERROR_SUCCESS;
  return type;
}

int Registry::GetSubKeyCount() { return RegistryStore::For(RootName(_root)).SubKeyCount(Debug::WS2S(_path)); }

int Registry::GetValueCount() { return RegistryStore::For(RootName(_root)).ValueCount(Debug::WS2S(_path)); }

std::string Registry::ReadString(const std::wstring& name, const std::wstring& fallback) {
  unsigned type;
  std::vector<unsigned char> data;
  if (!RegistryStore::For(RootName(_root)).GetValue(Debug::WS2S(_path), Debug::WS2S(name), type, data) ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || data.size() > kMaxStringBytes) {
    return Debug::WS2S(fallback);
  }
  std::string text(data.begin(), data.end());
  // The text ends at the first zero byte, and data without one is taken whole.
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

int Registry::ReadInt(const std::wstring& name, int fallback) {
  unsigned type;
  std::vector<unsigned char> data;
  // Only the size is checked, not the type, so the REG_BINARY written by WriteInt and a REG_DWORD
  // both read back.
  if (!RegistryStore::For(RootName(_root)).GetValue(Debug::WS2S(_path), Debug::WS2S(name), type, data) ||
      data.size() != 4) {
    return fallback;
  }
  // Widening before the shifts keeps the top byte out of the sign bit of an int. The bytes FE FF
  // FF FF give 0xFFFFFFFE, which is -2.
  uint32_t v = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
               static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
  return static_cast<int>(v);
}

bool Registry::WriteString(const std::wstring& name, const std::wstring& value) {
  // At most 254 characters pass; at one byte each, plus the zero, they just fill the 255 bytes
  // ReadString accepts.
  if (value.size() >= kMaxStringBytes) return false;
  std::string narrow = Debug::WS2S(value);
  std::vector<unsigned char> data(narrow.begin(), narrow.end());
  data.push_back(0);
  return RegistryStore::For(RootName(_root)).SetValue(Debug::WS2S(_path), Debug::WS2S(name), REG_SZ, data);
}

bool Registry::WriteInt(const std::wstring& name, int value) {
  auto v = static_cast<uint32_t>(value);
  std::vector<unsigned char> data = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                     static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return RegistryStore::For(RootName(_root)).SetValue(Debug::WS2S(_path), Debug::WS2S(name), REG_BINARY, data);
}
