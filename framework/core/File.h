// Files of the plug-in engine: the application data folder, the static
// file operations and File objects over SDL file streams.
//
// The application data folder is where the engine writes every file and
// from which it prefers to read a written copy:
//   $XDG_DATA_HOME/<distributor folder>/<executable base name>/
// (XDG_DATA_HOME defaults to ~/.local/share), each level created 0700.
// Before the distributor folder is set it is the empty text, so paths are
// taken relative to the working folder.  Paths are wide and may use "\" or
// "/"; they reach the OS as UTF-8 (see NativePath.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct SDL_RWops;
class AtomicFile;

// A File object reads, writes or appends one file through an SDL file
// stream (stream members in FileStream.cpp).  Reads prefer the copy in the
// write folder to the file beside the program; writes always go to the
// write folder.  "w" writes a temporary file that replaces the target on
// Close or Flush, so a failed write keeps the old file; "a" and "rw" work
// on the user's copy in place (a file that exists only beside the program
// is copied there first).  New files get mode 0600.
class File {
 public:
  explicit File(const std::wstring& path);
  virtual ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // The text narrowed to bytes (low byte of each character): at most
  // `count` characters when 0 < count < length, else all.  1 when written;
  // 0 when not open, the text is empty or the write failed.
  virtual int Write(std::wstring text, int count = -1);
  // Opens, reads the whole file into a new buffer (delete[]; one zero byte
  // follows the data) and closes.  False when it does not open, is larger
  // than kMaxDataSize or cannot be read whole; the outputs are then null/0.
  virtual bool LoadData(std::wstring& text);
  virtual bool LoadData(char** data, int& len);
  // Replaces the file with the narrowed text followed by one zero byte.
  virtual bool SaveData(const std::wstring& text);
  // Replaces the file with the bytes; false when it does not open or a write
  // failed (the old file is then kept).
  virtual bool SaveData(char* data, int len);
  // Mode "r", "w", "a" or "rw" ("b" is ignored; "r+" means "rw").  True when open (state 2);
  // state 3 when it failed.  An open stream is closed first.
  virtual bool Open(std::string mode);
  virtual bool OpenR();
  virtual bool OpenW();
  virtual bool OpenA();
  virtual bool OpenRW();
  // One block of n bytes: 1 when the whole block was read, else 0.
  virtual int Read(char* data, int n);
  // -1 when not open; -2 when the position cannot be read or moved; else the
  // new position.  whence is SEEK_SET, SEEK_CUR or SEEK_END.
  virtual int Seek(int offset, int whence);
  // Makes what was written durable and reopens for appending.
  virtual bool Flush();
  // Closes (state 1).  False when a write of this opening failed or the
  // written file could not replace the target.
  virtual bool Close();
  virtual int Tell();
  virtual std::wstring GetFileName() { return _path; }
  // 0 never opened, 1 closed, 2 open, 3 opening failed.
  virtual int GetState() { return _state; }

  // Reads `name` through its scrambled copy name + "e": when that opens
  // (user's copy first, then beside the program) it is read and
  // unscrambled; otherwise the plain file is read and a scrambled copy is
  // written to the write folder, so that the next read finds it.  The
  // buffer (delete[] as char[]) is always plain.  False when an output
  // pointer is null or neither file opens.
  static bool LoadEncryptedFile(const std::wstring& name, void** data, int* len);

  // The largest file LoadData reads.
  static constexpr long kMaxDataSize = 256L << 20;

 protected:
  // One block of n bytes: 1 when written, else 0.
  virtual int Write(char* data, int n);
  // The character after the first "." of the path; null when there is none.
  const wchar_t* _extension = nullptr;

 private:
  bool OpenStream(const std::string& native, const char* mode);
  void ReleaseStream();

  std::wstring _path;
  std::string _narrow;  // the native path of the open stream
  SDL_RWops* _stream = nullptr;
  FILE* _file = nullptr;  // "a" and "rw": the C stream under _stream
  int _state = 0;
  bool _writeFailed = false;
  std::unique_ptr<AtomicFile> _atomic;  // "w": the file that replaces the target

 public:
  // ---- application data folder ----------------------------------------
  // Sets the distributor folder name.  Separators and the names "." and ".."
  // are replaced so that the name always stays one folder level.
  static void SetVendor(const std::wstring& name);
  static bool IsVendorSet();
  // The folder with its final "/", under the current user data home; the
  // first call after SetVendor or after that home changed creates it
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
  // (never the game folder); either follows the current user data home.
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
