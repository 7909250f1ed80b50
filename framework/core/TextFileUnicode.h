// TextFileUnicode: a line reader and writer of 8-bit or UTF-16 text files.
// Depends on Debug (its log), File (folders) and AtomicFile.
//
// Reading loads the whole file: the user's copy in the write folder when it
// exists, else the file beside the program.  A file starting FF FE is
// UTF-16 little-endian, any other 8-bit; carriage returns are dropped.
// Writing goes to the write folder through a temporary file that replaces
// the target on Close, so a failed write keeps the old file.  Misuse and
// open failures are logged as errors.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Debug.h"

class AtomicFile;

class TextFileUnicode : public Debug {
 public:
  // Unicode modes of OpenOut and Unicode().
  static constexpr int kEightBit = 1;
  static constexpr int kUtf16 = 2;
  // The largest file OpenIn reads (larger files do not open).
  static constexpr long kMaxFileSize = 256L << 20;

  // Named after the path; closed.  The first object constructed tests
  // whether files open by their full (UTF-8) name.
  explicit TextFileUnicode(const std::wstring& path);
  ~TextFileUnicode() override;
  TextFileUnicode(const TextFileUnicode&) = delete;
  TextFileUnicode& operator=(const TextFileUnicode&) = delete;

  // Opens for reading and loads the file; false (logged unless quiet) when
  // already open or when the file does not open.
  virtual bool OpenIn(bool quiet = false);
  // Opens for writing in mode kEightBit or kUtf16; false (logged) when
  // already open, when the mode is neither or when the file does not open.
  virtual bool OpenOut(int unicode);
  // The next line without its line feed; false at the end or when not
  // reading.
  virtual bool GetLine(std::wstring& line);
  // The line and CR LF; false when not writing or the write failed.
  virtual bool WriteLine(std::wstring line);
  // Closes and frees the buffers.  After writing, false when a write failed
  // or the file could not replace the target (the old file is kept).
  virtual bool Close();
  virtual int Unicode() { return _unicode; }

  // Bytes written since OpenOut.
  long BytesWritten() const { return _bytesWritten; }
  // The process-wide switch: 0 not yet tested, 1 full names work, 2 they
  // do not (names are narrowed to the low byte of each character).
  static int WideNameSwitch();

 private:
  enum State { kClosed = 0, kReading = 1, kWriting = 2 };
  std::string NativeName(const std::wstring& path) const;
  bool WriteBytes(const std::vector<unsigned char>& bytes);

  std::wstring _path;
  std::unique_ptr<AtomicFile> _out;  // the open output
  int _unicode;
  int _state = kClosed;
  std::wstring _chars;
  size_t _cursor = 0;
  long _bytesWritten = 0;
  bool _writeFailed = false;
};
