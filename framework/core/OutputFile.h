// A file the engine writes: text in 8-bit, UTF-16 or UTF-8 form with a
// byte-order mark, optionally scrambled.  Depends on File (folders) and
// AtomicFile.
//
// The target is the application data folder + path (before the distributor
// folder is known: the default working folder, never the game folder).
// "w" writes a new file through a temporary one that replaces the target
// on Close, so a failed write keeps the old file; "a" appends (a file that
// exists only beside the program is first copied into the data folder).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "framework/core/FileTypes.h"

class AtomicFile;

class OutputFile {
 public:
  OutputFile(const std::wstring& path, Encryption encryption = ENCRYPTION_NONE,
             Encoding encoding = ENCODING_8BIT, OpenMode mode = OPENMODE_BINARY);
  virtual ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Effective only while the file was never opened.
  virtual void SetEncoding(Encoding encoding);
  virtual void SetEncryption(Encryption encryption);
  virtual void SetMode(OpenMode mode);
  virtual bool OpenW();
  virtual bool OpenA();
  // Writes n characters in the encoding; the units written (bytes for 8-bit
  // and UTF-8, characters for UTF-16); 0 when not open or n <= 0.
  virtual int Write(const wchar_t* text, int n);
  // 8-bit: the bytes as they are; other encodings: each byte as a character.
  virtual int Write(const char* text, int n);
  virtual bool WriteLine(const std::wstring& text, bool newline);
  virtual bool WriteLine(const std::string& text, bool newline);
  // Makes what was written durable and reopens for appending.
  virtual bool Flush();
  // Closes; for "w" this replaces the target.  False when any write of this
  // opening failed or the target could not be replaced.
  virtual bool Close();
  // "w": what was written, flushed to the temporary file but not yet put in
  // the target's place: the caller commits it (possibly on another thread)
  // or drops it.  Null, with the temporary file removed, when the file is
  // not open for "w" or a write failed.  The file counts as closed after.
  std::unique_ptr<AtomicFile> TakeUncommitted();
  virtual std::wstring GetFileName() const { return _path; }
  virtual bool IsOpened() const { return _state == 2; }
  virtual long Tell();
  virtual int Seek(long offset, int whence);

  // "w": the file being replaced is kept at `backup` (a native path) in
  // the same step that replaces it; BackupKept tells after Close whether
  // that worked.
  void KeepBackup(const std::string& backup) { _backup = backup; }
  bool BackupKept() const { return _backupKept; }
  // The native path the file is written to.
  std::string TargetPath() const;
  // The folder used before the distributor folder is set:
  // $XDG_DATA_HOME/Tovo/<executable base name>/, created on first use.
  static std::wstring GetDefaultWorkingDirectory();

 protected:
  virtual bool Open(const char* mode);
  virtual bool WriteBOM();
  bool WriteBytes(const unsigned char* data, size_t n);

 private:
  std::wstring _path;
  int _state = 0;  // 0 never opened, 1 closed, 2 open, 3 opening failed
  bool _bomWritten = false;
  OpenMode _mode;
  Encoding _encoding;
  Encryption _encryption;
  FILE* _stream = nullptr;              // append mode
  std::unique_ptr<AtomicFile> _atomic;  // write mode
  bool _writeFailed = false;
  std::string _backup;
  bool _backupKept = true;
};
