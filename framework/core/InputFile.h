// A file the engine reads whole into memory, optionally unscrambled, with
// its text encoding detected from a byte-order mark.  The copy in the
// application data folder is preferred to the file beside the program.
#pragma once

#include <string>
#include <vector>

#include "framework/core/FileTypes.h"

class InputFile {
 public:
  // The largest file read (larger files do not open).
  static constexpr long kMaxFileSize = 256L << 20;

  InputFile(const std::wstring& path, Encryption encryption = ENCRYPTION_NONE, OpenMode mode = OPENMODE_TEXT);
  virtual ~InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Effective only while the file was never opened.
  virtual void SetEncryption(Encryption encryption);
  virtual void SetMode(OpenMode mode);
  // Reads the file; false when it does not open.
  virtual bool Open();
  // Takes the bytes as the file's (for text held in memory).
  bool OpenBytes(const unsigned char* bytes, size_t size);
  virtual Encoding GetEncoding() const { return _encoding; }
  // The bytes after the byte-order mark (null when there are none).
  virtual const unsigned char* GetData() const;
  virtual int GetDataSize() const { return _dataSize; }
  // The same, null for 8-bit text.
  virtual const unsigned char* GetWData() const;
  virtual int GetWDataSize() const { return _dataSize / 2; }
  // Wide reads are not offered: 0.
  virtual int Read(unsigned short* dest, int n);
  // Up to n bytes from the read position; 0 for UTF-16 text or at the end.
  virtual int Read(char* dest, int n);
  // The next line without its line feed; false at the end, or where a UTF-8
  // sequence runs past the end of the data.
  virtual bool ReadLine(std::wstring& line, int* length = nullptr);
  // The next line as bytes; false for UTF-16 text or at the end.
  virtual bool ReadLine(std::string& line, int* length = nullptr);
  // A new buffer of the data (the caller frees it with delete[]); its size.
  virtual int LoadData(char*& out);
  virtual void Close();
  virtual std::wstring GetFileName() const { return _path; }
  virtual int GetFileSize() const { return _fileSize; }
  virtual bool IsOpened() const { return _opened; }
  virtual int Seek(int offset);
  virtual int Tell() const { return _readPos; }

  // The running program's folder with its final "/".
  static std::wstring GetDefaultWorkingDirectory();

 protected:
  virtual void DetermineEncoding();
  // One character at the read position; false when its sequence runs past
  // the end.
  virtual bool DecodeUTF8(wchar_t& out);
  virtual bool DecodeUCS2(wchar_t& out);

 private:
  // Takes the file's bytes: unscrambles, finds the encoding, drops carriage
  // returns in text mode.
  bool Accept(std::vector<unsigned char> data);
  // Drops the carriage returns after the mark from 8-bit and UTF-8 data.
  void DropCarriageReturns();
  size_t End() const { return _markLength + static_cast<size_t>(_dataSize); }

  std::wstring _path;
  int _state = 0;  // 0 never opened, 1 closed, 2 open
  int _fileSize = 0;
  OpenMode _mode;
  Encoding _encoding = ENCODING_UNKNOWN;
  Encryption _encryption;
  std::vector<unsigned char> _buffer;
  bool _opened = false;
  size_t _markLength = 0;
  int _dataSize = 0;
  int _readPos = 0;
};
