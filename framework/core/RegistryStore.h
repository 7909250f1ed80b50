// Our stand-in for the system registry: one INI file per root key,
//   $XDG_DATA_HOME/<distributor folder>/Registry/<ROOT NAME>.ini
// (folders 0700, file 0600, replaced atomically after every change).  Key
// paths are "\"-separated and, like value names, compared without regard
// to ASCII case.  Each section is one key; each line one value:
//   name=<type>:<hex bytes>
// with "%", "=", "[", "]" and control characters in names written as %XX.
// All operations are thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

class RegistryStore {
 public:
  // Limits of the stand-in (those of the registry it replaces).
  static constexpr size_t kMaxKeyNameLength = 255;     // one path component
  static constexpr size_t kMaxValueNameLength = 16383;
  static constexpr size_t kMaxValueSize = 1 << 20;     // bytes of one value
  static constexpr size_t kMaxFileSize = 16u << 20;    // bytes read back

  // The store of a root key name ("HKEY_CURRENT_USER", ...), loaded from
  // its file in the current distributor folder on first use.
  static RegistryStore& For(const std::string& rootName);

  bool CreateKey(const std::string& path);
  bool KeyExists(const std::string& path);
  // Fails for a key that still has sub-keys (as the registry does).
  bool DeleteKey(const std::string& path);
  bool SetValue(const std::string& path, const std::string& name, unsigned type,
                const std::vector<unsigned char>& data);
  bool GetValue(const std::string& path, const std::string& name, unsigned& type,
                std::vector<unsigned char>& data);
  bool DeleteValue(const std::string& path, const std::string& name);
  // -1 when the key does not exist.
  int SubKeyCount(const std::string& path);
  int ValueCount(const std::string& path);

  const std::string& FilePath() const { return _file; }
  // Reads the file again, dropping what is held in memory.
  void Reload();

 private:
  explicit RegistryStore(std::string file);
  struct Value {
    std::string name;  // as written
    unsigned type = 0;
    std::vector<unsigned char> data;
  };
  struct Key {
    std::string path;                    // as written
    std::map<std::string, Value> values;  // by lower-cased name
  };
  // Lower-cased path without empty components; false when a component is
  // too long.
  static bool Normalize(const std::string& path, std::string& display, std::string& folded);
  void Load();
  bool Save();

  std::mutex _mutex;
  std::string _file;
  std::map<std::string, Key> _keys;  // by lower-cased path; "" is the root
};
