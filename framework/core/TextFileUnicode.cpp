/*
 * Turns a text file into lines and lines into a text file. OpenIn decodes the whole file into one
 * wide string, through which GetLine moves a cursor; after OpenOut, WriteLine encodes each line
 * into a temporary file that Close commits or aborts. One state field decides which calls work, so
 * an object must be closed between reading and writing. A probe run once per process settles how
 * paths become native names and which mode a new object starts with.
 */
#include "framework/core/TextFileUnicode.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "framework/core/AtomicFile.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"

namespace {

std::atomic<int> wideNameSwitch{0};
std::once_flag wideNameTest;

// Whether a file opens by its full name: creates "existcheck" in the write
// folder (the file stays, as a marker that the test ran there).
void TestWideNames() {
  std::string probe = NativePath::Narrow(File::GetWriteFolder() + L"existcheck");
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  wideNameSwitch.store(fd >= 0 ? 1 : 2, std::memory_order_release);
}

// The low byte goes first, so the mark 0xFEFF is written as FF FE, which OpenIn looks for.
void AppendUnit(std::vector<unsigned char>& out, unsigned unit) {
  out.push_back(static_cast<unsigned char>(unit & 0xFF));
  out.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
}

}  // namespace

int TextFileUnicode::WideNameSwitch() { return wideNameSwitch.load(std::memory_order_acquire); }

TextFileUnicode::TextFileUnicode(const std::wstring& path) : Debug(path), _path(path) {
  // Other threads constructing an object wait here until the probe is done, so the next line reads
  // its result and not 0.
  std::call_once(wideNameTest, TestWideNames);
  _unicode = WideNameSwitch() == 1 ? kUtf16 : kEightBit;
}

TextFileUnicode::~TextFileUnicode() { Close(); }

std::string TextFileUnicode::NativeName(const std::wstring& path) const {
  // Only a failed probe (2) leads to the fallback, which has to turn backslashes into slashes
  // itself.
  if (WideNameSwitch() != 2) return NativePath::Narrow(path);
  std::string narrow = WS2S(path);
  for (char& c : narrow) {
    if (c == '\\') c = '/';
  }
  return narrow;
}

bool TextFileUnicode::OpenIn(bool quiet) {
  if (_state != kClosed) {
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"OpenIn failed - already open");
    }
    return false;
  }
  std::string native = NativePath::ResolveExisting(NativeName(File::GetWriteFolder() + _path));
  if (!NativePath::FileExists(native)) native = NativePath::ResolveExisting(NativeName(_path));
  FILE* f = NativePath::FileExists(native) ? std::fopen(native.c_str(), "rb") : nullptr;
  if (!f) {
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"OpenIn failed - fopen returned NULL");
    }
    return false;
  }
  std::vector<unsigned char> raw;
  unsigned char chunk[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Checked before the bytes are added, so the buffer never grows past the limit; a file of
    // exactly that size is still read.
    if (raw.size() + n > static_cast<size_t>(kMaxFileSize)) {
      tooLarge = true;
      break;
    }
    raw.insert(raw.end(), chunk, chunk + n);
  }
  bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge || readError) {
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"OpenIn failed - %ls", tooLarge ? L"the file is too large" : L"the file cannot be read");
    }
    return false;
  }

  // Every failure has returned by now with the state still closed, so a failed OpenIn can be tried
  // again.
  _chars.clear();
  if (raw.size() >= 2 && raw[0] == 0xFF && raw[1] == 0xFE) {
    // UTF-16 little-endian; an odd last byte is no character.
    _chars.reserve(raw.size() / 2);
    for (size_t i = 2; i + 1 < raw.size(); i += 2) {
      unsigned c = raw[i] | (raw[i + 1] << 8);
      if (c == 0x0D) continue;
      // Joins a surrogate pair into one character: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200
      // = 0x1F600. A surrogate without its partner is kept as it is.
      if (c >= 0xD800 && c <= 0xDBFF && i + 3 < raw.size()) {
        unsigned low = raw[i + 2] | (raw[i + 3] << 8);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 2;
        }
      }
      _chars += static_cast<wchar_t>(c);
    }
  } else {
    _chars.reserve(raw.size());
    for (unsigned char b : raw) {
      if (b != 0x0D) _chars += static_cast<wchar_t>(b);
    }
  }
  _cursor = 0;
  _state = kReading;
  return true;
}

bool TextFileUnicode::OpenOut(int unicode) {
  if (_state != kClosed) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(-1, L"OpenOut failed - already open");
    return false;
  }
  if (unicode != kEightBit && unicode != kUtf16) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(-1, L"OpenOut failed - unknown unicode mode %d", unicode);
    return false;
  }
  std::string target = NativePath::ResolveExisting(NativeName(File::GetWriteFolder() + _path));
  NativePath::MakeFolders(NativePath::FolderOf(target));
  auto out = std::make_unique<AtomicFile>(target);
  if (!out->Open()) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(-1, L"OpenOut failed - fopen returned NULL");
    return false;
  }
  // The members change only once the file is open, so a failed OpenOut leaves the object closed
  // and unchanged.
  _out = std::move(out);
  _unicode = unicode;
  _bytesWritten = 0;
  _writeFailed = false;
  _state = kWriting;
  return true;
}

bool TextFileUnicode::GetLine(std::wstring& line) {
  if (UsesDebugVar()) DebugVar2(2, L"TextFileUnicode - GetLine");
  line.clear();
  if (_state != kReading || _cursor >= _chars.size()) return false;
  size_t end = _chars.find(L'\n', _cursor);
  // A last line without a line feed is still returned. "a\nb" gives two lines and "a\n" only one,
  // because the cursor is then at the end.
  if (end == std::wstring::npos) end = _chars.size();
  line.assign(_chars, _cursor, end - _cursor);
  _cursor = end < _chars.size() ? end + 1 : end;
  return true;
}

bool TextFileUnicode::WriteBytes(const std::vector<unsigned char>& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), _out->Stream()) != bytes.size()) {
    // The flag stays set until the next OpenOut: WriteLine refuses further lines and Close aborts,
    // so a file with a gap never replaces the target.
    _writeFailed = true;
    return false;
  }
  _bytesWritten += static_cast<long>(bytes.size());
  return true;
}

bool TextFileUnicode::WriteLine(std::wstring line) {
  if (_state != kWriting || _writeFailed) return false;
  std::vector<unsigned char> bytes;
  line += L"\r\n";
  if (_unicode == kUtf16) {
    bytes.reserve(line.size() * 2 + 2);
    // The byte order mark goes out with the first line only; a file closed without any line has
    // none.
    if (_bytesWritten == 0) AppendUnit(bytes, 0xFEFF);
    for (wchar_t wc : line) {
      auto c = static_cast<unsigned>(wc);
      // Values beyond the Unicode range, including negative ones after the cast, become the
      // replacement character.
      if (c > 0x10FFFF) c = 0xFFFD;
      if (c >= 0x10000) {
        // Beyond 16 bits: a surrogate pair, so nothing is lost.
        c -= 0x10000;
        // Splits what remains into two halves of 10 bits: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        AppendUnit(bytes, 0xD800 | (c >> 10));
        AppendUnit(bytes, 0xDC00 | (c & 0x3FF));
      } else {
        AppendUnit(bytes, c);
      }
    }
  } else {
    bytes.reserve(line.size());
    for (wchar_t wc : line) bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(wc) & 0xFF));
  }
  return WriteBytes(bytes);
}

// Closing an object that is not open does nothing and returns true, so the destructor can call
// this at any time.
bool TextFileUnicode::Close() {
  bool ok = true;
  if (_out) {
    if (_writeFailed) {
      _out->Abort();  // keep the old file rather than a partly written one
      ok = false;
    } else {
      ok = _out->Commit();
    }
    _out.reset();
    if (!ok) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(-1, L"Close failed - %ls was not written", _path.c_str());
    }
  }
  _chars.clear();
  // Clearing alone may keep the memory of a large file, so the string is asked to give it back.
  _chars.shrink_to_fit();
  _cursor = 0;
  _state = kClosed;
  return ok;
}
