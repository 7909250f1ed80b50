// Registry: a thin wrapper over the system registry, kept on Linux in our
// stand-in store (RegistryStore.h).  Paths and names are narrowed with
// Debug's wide-to-narrow conversion.
#pragma once

#include <cstdint>
#include <string>

// Root keys and value types of the registry (the platform's values).
using HKEY = struct HKEY__*;
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u));
constexpr unsigned long REG_SZ = 1;
constexpr unsigned long REG_EXPAND_SZ = 2;
constexpr unsigned long REG_BINARY = 3;
constexpr unsigned long REG_DWORD = 4;
// The success code is shared by the registry and pad stand-ins; whichever
// header comes first defines it.
#ifndef KX_ERROR_SUCCESS_DEFINED
#define KX_ERROR_SUCCESS_DEFINED
constexpr long ERROR_SUCCESS = 0;
#endif
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_ACCESS_DENIED = 5;

class Registry {
 public:
  Registry();
  ~Registry();

  // Path "", root HKEY_LOCAL_MACHINE, lazy write on; true.
  bool ClearKey();
  // Accepts only the four predefined root keys.
  bool SetRootKey(HKEY root);
  HKEY GetRootKey() const { return _root; }
  std::wstring GetCurrentPath() const { return _path; }
  bool PathIsValid() const { return !_path.empty(); }
  void SetLazyWrite(bool lazy) { _lazyWrite = lazy; }
  long GetLastError() const { return _lastError; }

  // Creates the key (and its parents) and makes it current.
  bool CreateKey(const std::wstring& path);
  // Makes an existing (or, with create, a new) key current; "" empties the
  // current path.  Logs "Error SK %d" when the key cannot be opened.
  bool SetKey(const std::wstring& path, bool create);
  // Logs "Error KE %d" when the key does not exist.  A null root means the
  // current root.
  bool KeyExists(const std::wstring& path, HKEY root = nullptr);
  // True when the key is absent or was deleted; false for a key with sub-keys.
  bool DeleteKey(const std::wstring& path);

  bool ValueExists(const std::wstring& name);
  bool DeleteValue(const std::wstring& name);
  // Size in bytes, -1 on failure.
  int GetDataSize(const std::wstring& name);
  // The value's type, 0 on failure.
  unsigned long GetDataType(const std::wstring& name);
  int GetSubKeyCount();
  int GetValueCount();

  // A REG_SZ or REG_EXPAND_SZ value that fits 255 bytes (its terminating
  // zero included); otherwise the fallback, narrowed.
  std::string ReadString(const std::wstring& name, const std::wstring& fallback);
  // A 4-byte value as a little-endian signed integer, else the fallback.
  int ReadInt(const std::wstring& name, int fallback);
  // Only values shorter than 255 characters; stored as REG_SZ with its zero.
  bool WriteString(const std::wstring& name, const std::wstring& value);
  // The 4 bytes of the value as REG_BINARY.
  bool WriteInt(const std::wstring& name, int value);

  static constexpr size_t kMaxStringBytes = 255;

 private:
  static const char* RootName(HKEY root);

  long _lastError = 0;
  HKEY _root;
  bool _lazyWrite = true;
  std::wstring _path;
};
