// Files of the plug-in engine: the application data folder and the static
// file operations.
//
// The application data folder is where the engine writes every file and
// from which it prefers to read a written copy:
//   $XDG_DATA_HOME/<distributor folder>/<executable base name>/
// (XDG_DATA_HOME defaults to ~/.local/share), each level created 0700.
// Before the distributor folder is set it is the empty text, so paths are
// taken relative to the working folder.  Paths are wide and may use "\" or
// "/"; they reach the OS as UTF-8 (see NativePath.h).
#pragma once

#include <string>

class File {
 public:
  // ---- application data folder ----------------------------------------
  // Sets the distributor folder name.  Separators and the names "." and ".."
  // are replaced so that the name always stays one folder level.
  static void SetVendor(const std::wstring& name);
  static bool IsVendorSet();
  // The folder with its final "/"; the first call after SetVendor creates it
  // (failures are left to the later file operations) and removes temporary
  // files left there by an interrupted write.  "" before SetVendor.
  static std::wstring GetAppDataFolder();
  static std::string GetAppDataFolderAsString();
  // The running program's file name without its folder and without
  // everything from its first ".".
  static std::wstring GetAppName();
  // $XDG_DATA_HOME (or ~/.local/share), without a final "/".
  static std::string GetUserDataHome();
  // Where files are written: the application data folder, or before the
  // distributor folder is set $XDG_DATA_HOME/Tovo/<executable base name>/
  // (never the game folder).
  static std::wstring GetWriteFolder();

  // ---- static file operations -----------------------------------------
  // True when the file opens for reading (path as given).
  static bool Exists(const std::wstring& path);
  // Creates every missing folder of the path (mode 0700); true on success.
  // The working folder is never changed.
  static bool CreateFolderChain(const std::wstring& path);
  // Everything up to and including the last "\" or "/"; "" when there is
  // none or it is the first character.
  static std::wstring SplitPath(const std::wstring& path);
  // Copies the file at `path` (as given) to the write folder + path, making
  // the missing folders; an existing target is kept.  True when copied.
  static bool CopyToAppData(const std::wstring& path);
  // Size in bytes; 0 when the file does not open.
  static long FileSize(const std::wstring& path);
  // Copies the whole file to `to` (replaced atomically, folders made);
  // false when the source does not open or a write failed.
  static bool Copy(const std::wstring& from, const std::wstring& to);
  // Moves the file; true when it was moved.
  static bool Rename(const std::wstring& from, const std::wstring& to);
  // Removes the write folder + name; true on success.
  static bool Delete(const std::wstring& name);
  // Creates one folder (0700); true on success.
  static bool CreateFolder(const std::wstring& path);
  // Scrambles or unscrambles the bytes in place (its own inverse).
  static void DecryptData(unsigned char* data, unsigned len);

 private:
  static std::wstring SanitizeFolderName(const std::wstring& name);
};
