/*
 * Loads a whole file or byte block into memory and serves reads from that buffer. Open() and
 * OpenBytes() both end in Accept(), which decrypts, detects the encoding from the leading mark
 * and, in text mode, strips carriage returns. The read methods share one position, counted from
 * the buffer's start with the mark included, so mixed calls continue where the last one stopped.
 * Encryption and mode must be chosen before opening, because Accept() applies them once to the
 * stored bytes.
 */
#include "framework/core/InputFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/File.h"
#include "framework/core/NativePath.h"

InputFile::InputFile(const std::wstring& path, Encryption encryption, OpenMode mode)
    : _path(path), _mode(mode), _encryption(encryption) {}

void InputFile::SetEncryption(Encryption encryption) {
  // Ignored once an open has set _state to 1, even if the read then failed.
  if (_state == 0) _encryption = encryption;
}

void InputFile::SetMode(OpenMode mode) {
  if (_state == 0) _mode = mode;
}

bool InputFile::Open() {
  std::string native;
  // The written copy in the user's folder is preferred.
  std::wstring folder = File::GetWriteFolder();
  if (!folder.empty() && NativePath::FileExists(NativePath::ForReading(folder + _path))) {
    native = NativePath::ForReading(folder + _path);
  } else {
    native = NativePath::ForReading(_path);
  }
  if (!NativePath::FileExists(native)) return false;
  FILE* f = std::fopen(native.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> data;
  unsigned char chunk[65536];
  size_t n;
  bool ok = true;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Checked before appending, so the buffer stays within kMaxFileSize and a file of exactly that
    // size still loads.
    if (data.size() + n > static_cast<size_t>(kMaxFileSize)) {
      ok = false;
      break;
    }
    data.insert(data.end(), chunk, chunk + n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  _state = 1;
  if (!ok) return false;
  return Accept(std::move(data));
}

bool InputFile::OpenBytes(const unsigned char* bytes, size_t size) {
  if (size > static_cast<size_t>(kMaxFileSize)) return false;
  _state = 1;
  return Accept(std::vector<unsigned char>(bytes, bytes + size));
}

bool InputFile::Accept(std::vector<unsigned char> data) {
  // Decryption comes first because the mark and the carriage returns can only be recognised in
  // plain bytes.
  if (_encryption == ENCRYPTION_ON) File::DecryptData(data.data(), static_cast<unsigned>(data.size()));
  _buffer = std::move(data);
  _fileSize = static_cast<int>(_buffer.size());
  _opened = true;
  DetermineEncoding();
  if (_mode == OPENMODE_TEXT) {
    // Drop carriage returns from the data after the mark.
    if (_encoding == ENCODING_UTF16) {
      std::vector<unsigned char> out(_buffer.begin(), _buffer.begin() + static_cast<long>(_markLength));
      size_t i = _markLength;
      // Steps in two-byte units, low byte first, so a 0x0D that is half of another character
      // survives, as in U+010D (bytes 0D 01). An odd last byte is copied unchanged.
      for (; i + 1 < _buffer.size(); i += 2) {
        if (_buffer[i] == 0x0D && _buffer[i + 1] == 0) continue;
        out.push_back(_buffer[i]);
        out.push_back(_buffer[i + 1]);
      }
      if (i < _buffer.size()) out.push_back(_buffer[i]);
      _buffer.swap(out);
    } else {
      DropCarriageReturns();
    }
  }
  // Taken after stripping, so it counts the kept bytes without the mark, while _fileSize still
  // includes the dropped returns.
  _dataSize = static_cast<int>(_buffer.size() - _markLength);
  _readPos = static_cast<int>(_markLength);
  return true;
}

void InputFile::DropCarriageReturns() {
  // In place, a run between two returns at a time: most files have none.
  unsigned char* const data = _buffer.data();
  const size_t size = _buffer.size();
  size_t from = _markLength;
  if (from >= size) return;
  auto* cr = static_cast<unsigned char*>(std::memchr(data + from, 0x0D, size - from));
  if (!cr) return;
  // Kept bytes go to `to` and reading continues at `from`. For "a\rb\rc" they start at 1 and 2,
  // moving "b" makes them 2 and 4, moving "c" makes them 3 and 6, and the buffer shrinks to 3.
  size_t to = static_cast<size_t>(cr - data);
  from = to + 1;
  while (from < size) {
    cr = static_cast<unsigned char*>(std::memchr(data + from, 0x0D, size - from));
    const size_t run = (cr ? static_cast<size_t>(cr - data) : size) - from;
    std::memmove(data + to, data + from, run);
    to += run;
    from += run + 1;
  }
  _buffer.resize(to);
}

void InputFile::DetermineEncoding() {
  _markLength = 0;
  _encoding = ENCODING_8BIT;
  // Data without a mark stays 8-bit, even if its bytes happen to be UTF-8.
  if (_buffer.size() <= 1) return;
  if (_buffer[0] == 0xFF && _buffer[1] == 0xFE) {
    _encoding = ENCODING_UTF16;
    _markLength = 2;
  } else if (_buffer.size() > 2 && _buffer[0] == 0xEF && _buffer[1] == 0xBB && _buffer[2] == 0xBF) {
    _encoding = ENCODING_UTF8;
    _markLength = 3;
  }
}

const unsigned char* InputFile::GetData() const {
  return _opened && _dataSize > 0 ? _buffer.data() + _markLength : nullptr;
}

const unsigned char* InputFile::GetWData() const {
  return _encoding == ENCODING_8BIT ? nullptr : GetData();
}

int InputFile::Read(unsigned short*, int) { return 0; }

int InputFile::Read(char* dest, int n) {
  if (!_opened || !dest || n <= 0 || _encoding == ENCODING_UTF16) return 0;
  size_t pos = static_cast<size_t>(_readPos);
  if (pos >= End()) return 0;
  size_t count = std::min(static_cast<size_t>(n), End() - pos);
  std::memcpy(dest, _buffer.data() + pos, count);
  _readPos += static_cast<int>(count);
  return static_cast<int>(count);
}

bool InputFile::DecodeUTF8(wchar_t& out) {
  size_t pos = static_cast<size_t>(_readPos);
  unsigned char b = _buffer[pos];
  // The lead byte gives the length; one that cannot start a sequence (0x80 to 0xC1, or above 0xF4)
  // becomes a single character of its own value.
  size_t len = b <= 0xC1 ? 1 : b <= 0xDF ? 2 : b <= 0xEF ? 3 : b <= 0xF4 ? 4 : 1;
  if (pos + len > End()) return false;
  // The mask strips the length bits: for C3 A9, 0xFF >> 3 is 0x1F, which leaves 3, and (3 << 6) |
  // 0x29 gives 0xE9.
  unsigned long c = len == 1 ? b : (b & (0xFFu >> (len + 1)));
  for (size_t k = 1; k < len; ++k) c = (c << 6) | (_buffer[pos + k] & 0x3F);
  if (c > 0x10FFFF) c = 0xFFFD;
  out = static_cast<wchar_t>(c);
  _readPos += static_cast<int>(len);
  return true;
}

bool InputFile::DecodeUCS2(wchar_t& out) {
  size_t pos = static_cast<size_t>(_readPos);
  auto unit = [&](size_t at) -> unsigned {
    return at + 1 < End() ? static_cast<unsigned>(_buffer[at] | (_buffer[at + 1] << 8)) : 0u;
  };
  unsigned c = unit(pos);
  // A lone last byte decodes as 0 and moves the position by one, not two, so it cannot pass the
  // end.
  size_t used = std::min<size_t>(2, End() - pos);
  // A surrogate pair becomes one character.
  if (c >= 0xD800 && c <= 0xDBFF) {
    unsigned low = unit(pos + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
      // unpaired half is passed on as it is.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      used = 4;
    }
  }
  out = static_cast<wchar_t>(c);
  _readPos += static_cast<int>(used);
  return true;
}

// An empty line returns true with length 0; false means nothing was left or a sequence was cut
// off, and then `length` is not written.
bool InputFile::ReadLine(std::wstring& line, int* length) {
  line.clear();
  if (!_opened || static_cast<size_t>(_readPos) >= End()) return false;
  while (static_cast<size_t>(_readPos) < End()) {
    wchar_t c;
    if (_encoding == ENCODING_UTF16) {
      DecodeUCS2(c);
    } else if (_encoding == ENCODING_UTF8) {
      if (!DecodeUTF8(c)) {
        _readPos = static_cast<int>(End());  // a cut-off sequence ends the reading
        return false;
      }
    } else {
      // 8-bit text: the bytes up to the line feed, each a character.
      const unsigned char* begin = _buffer.data() + _readPos;
      const size_t left = End() - static_cast<size_t>(_readPos);
      const auto* feed = static_cast<const unsigned char*>(std::memchr(begin, '\n', left));
      const size_t n = feed ? static_cast<size_t>(feed - begin) : left;
      // Each byte widened as it is (no sign: the bytes are unsigned), into
      // the line's own room: assigning the byte range would build a
      // temporary string for every line.
      line.resize(n);
      std::copy(begin, begin + n, line.begin());
      // Steps over the line feed without storing it; a last line that has none ends at the end of
      // the data.
      _readPos += static_cast<int>(feed ? n + 1 : n);
      break;
    }
    if (c == L'\n') break;
    line += c;
  }
  if (length) *length = static_cast<int>(line.size());
  return true;
}

// Hands the bytes over undecoded, so a UTF-8 line keeps its multi-byte sequences and `length`
// counts bytes.
bool InputFile::ReadLine(std::string& line, int* length) {
  line.clear();
  if (!_opened || _encoding == ENCODING_UTF16 || static_cast<size_t>(_readPos) >= End()) return false;
  while (static_cast<size_t>(_readPos) < End()) {
    char c = static_cast<char>(_buffer[static_cast<size_t>(_readPos++)]);
    if (c == '\n') break;
    line += c;
  }
  if (length) *length = static_cast<int>(line.size());
  return true;
}

// The array comes from new[] and belongs to the caller; it has one byte more than the data for the
// closing zero.
int InputFile::LoadData(char*& out) {
  out = new (std::nothrow) char[static_cast<size_t>(_dataSize) + 1];
  if (!out) return 0;
  int saved = _readPos;
  // Borrows the shared position to read from just after the mark, then puts it back so that line
  // reading in progress is not disturbed.
  _readPos = static_cast<int>(_markLength);
  int n = Read(out, _dataSize);
  _readPos = saved;
  out[n] = 0;
  return _dataSize;
}

void InputFile::Close() {
  if (_state == 2) _state = 1;
}

int InputFile::Seek(int offset) {
  if (!_opened || offset < 0) return -1;
  // The offset counts from after the mark but the result includes it: Seek(10) in a long enough
  // marked UTF-8 file returns 13. Offsets past the end stop there.
  _readPos = static_cast<int>(std::min(_markLength + static_cast<size_t>(offset), End()));
  return _readPos;
}

std::wstring InputFile::GetDefaultWorkingDirectory() {
  // Worked out on the first call and kept. readlink adds no closing zero, so the string is built
  // from the returned length; if the link cannot be read, "./" stands in.
  static const std::wstring folder = [] {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("./");
    return NativePath::FromUtf8(NativePath::FolderOf(path));
  }();
  return folder;
}
