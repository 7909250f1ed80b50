/*
 * Encodes text and writes it either to an AtomicFile, for "w", or straight to an appending stream.
 * Open picks one of the two and sets _state, which the Write methods check before they encode
 * anything. Their output goes through WriteBytes, which scrambles it if asked and records a short
 * write in _writeFailed; Close and TakeUncommitted report that failure later. Only one of _atomic
 * and _stream is set at a time, because Open closes the previous one first.
 */
#include "framework/core/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "framework/core/AtomicFile.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"

OutputFile::OutputFile(const std::wstring& path, Encryption encryption, Encoding encoding,
                       OpenMode mode)
    : _path(path), _mode(mode), _encoding(encoding), _encryption(encryption) {}

OutputFile::~OutputFile() { Close(); }

void OutputFile::SetEncoding(Encoding encoding) {
  // _state never returns to 0, so even a failed opening fixes the encoding; a file reopened by
  // Flush cannot change it midway.
  if (_state == 0) _encoding = encoding;
}

void OutputFile::SetEncryption(Encryption encryption) {
  if (_state == 0) _encryption = encryption;
}

void OutputFile::SetMode(OpenMode mode) { _mode = mode; }

bool OutputFile::OpenW() { return Open("w"); }
bool OutputFile::OpenA() { return Open("a"); }

std::wstring OutputFile::GetDefaultWorkingDirectory() {
  if (!File::IsVendorSet()) return File::GetWriteFolder();
  std::wstring folder = NativePath::FromUtf8(File::GetUserDataHome()) + L"/Tovo/" + File::GetAppName() + L"/";
  NativePath::MakeFolders(NativePath::Narrow(folder));
  return folder;
}

std::string OutputFile::TargetPath() const {
  return NativePath::Narrow(File::GetWriteFolder() + _path);
}

bool OutputFile::Open(const char* mode) {
  Close();
  // Cleared only after Close, which still needs the flag of the previous opening.
  _writeFailed = false;
  std::string target = TargetPath();
  NativePath::MakeFolders(NativePath::FolderOf(target));
  bool ok = false;
  if (mode[0] == 'w') {
    _atomic = std::make_unique<AtomicFile>(target);
    ok = _atomic->Open();
    if (!ok) _atomic.reset();
    _bomWritten = false;
  } else {
    std::string resolved = NativePath::ResolveExisting(target);
    if (!NativePath::FileExists(resolved) && File::Exists(_path)) {
      File::CopyToAppData(_path);
      // Resolved again, since the copy may have just created the file. If nothing matches, the
      // result is the target itself and O_CREAT makes it.
      resolved = NativePath::ResolveExisting(target);
    }
    int fd = ::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // An existing file already carries its mark.
      _bomWritten = ::lseek(fd, 0, SEEK_END) > 0;
      _stream = ::fdopen(fd, "ab");
      // Once fdopen succeeds the stream owns the descriptor and fclose closes both; only on
      // failure must it be closed here.
      if (!_stream) ::close(fd);
    }
    ok = _stream != nullptr;
  }
  _state = ok ? 2 : 3;
  return ok;
}

bool OutputFile::Close() {
  bool ok = !_writeFailed;
  if (_atomic) {
    // The backup path has to be known before Commit, and its outcome read before the object is
    // destroyed.
    _atomic->KeepBackup(_backup);
    ok = _atomic->Commit() && ok;
    _backupKept = _atomic->BackupKept();
    _atomic.reset();
  } else if (_stream) {
    // fclose stands first in the condition so that the stream is closed even after a failed write.
    ok = std::fclose(_stream) == 0 && ok;
    _stream = nullptr;
  } else {
    // With nothing open, a failed opening answers false; otherwise only a recorded write failure
    // does.
    return _state != 3 && ok;
  }
  _state = 1;
  return ok;
}

std::unique_ptr<AtomicFile> OutputFile::TakeUncommitted() {
  if (_state != 2 || !_atomic) return nullptr;
  std::unique_ptr<AtomicFile> taken = std::move(_atomic);
  // Set before the checks, so the file counts as closed whether the caller gets the object or
  // null.
  _state = 1;
  FILE* f = taken->Stream();
  // The fflush brings out errors, such as a full disk, that buffering has hidden so far.
  if (_writeFailed || !f || std::ferror(f) != 0 || std::fflush(f) != 0) {
    taken->Abort();
    return nullptr;
  }
  return taken;
}

// In "w" mode this already puts the new file in the target's place, and later writes append
// directly to it. Open runs even when Close failed and clears _writeFailed, so this return value
// is the caller's only notice of that failure.
bool OutputFile::Flush() {
  if (_state != 2) return false;
  bool ok = Close();
  return Open("a") && ok;
}

long OutputFile::Tell() {
  FILE* f = _atomic ? _atomic->Stream() : _stream;
  return f ? std::ftell(f) : -1;
}

int OutputFile::Seek(long offset, int whence) {
  FILE* f = _atomic ? _atomic->Stream() : _stream;
  return f ? std::fseek(f, offset, whence) : -1;
}

bool OutputFile::WriteBytes(const unsigned char* data, size_t n) {
  FILE* f = _atomic ? _atomic->Stream() : _stream;
  // An empty write answers false but does not mark the file as failed.
  if (!f || n == 0) return false;
  size_t written;
  if (_encryption == ENCRYPTION_ON) {
    // DecryptData works in place, so it gets a copy and the caller's bytes stay unchanged.
    std::vector<unsigned char> copy(data, data + n);
    File::DecryptData(copy.data(), static_cast<unsigned>(copy.size()));
    written = std::fwrite(copy.data(), 1, n, f);
  } else {
    written = std::fwrite(data, 1, n, f);
  }
  if (written != n) _writeFailed = true;
  return written == n;
}

bool OutputFile::WriteBOM() {
  // Set before writing, so the mark is tried once per opening. It passes through WriteBytes and is
  // scrambled like the text.
  _bomWritten = true;
  static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
  static const unsigned char utf16[] = {0xFF, 0xFE};
  if (_encoding == ENCODING_UTF8) return WriteBytes(utf8, 3);
  if (_encoding == ENCODING_UTF16) return WriteBytes(utf16, 2);
  return true;
}

static void AppendUtf16(std::vector<unsigned char>& out, unsigned int c) {
  out.push_back(static_cast<unsigned char>(c & 0xFF));
  out.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
}

int OutputFile::Write(const wchar_t* text, int n) {
  if (_state != 2 || !text || n <= 0) return 0;
  if (!_bomWritten && !WriteBOM()) return 0;
  std::vector<unsigned char> bytes;
  int units = 0;
  for (int i = 0; i < n; ++i) {
    auto c = static_cast<unsigned int>(text[i]);
    if (c > 0x10FFFF) c = 0xFFFD;
    switch (_encoding) {
      case ENCODING_UTF16:
        // Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
        // 0xD83D and 0xDE00, each stored low byte first.
        if (c >= 0x10000) {
          c -= 0x10000;
          AppendUtf16(bytes, 0xD800 | (c >> 10));
          AppendUtf16(bytes, 0xDC00 | (c & 0x3FF));
          units += 2;
        } else {
          AppendUtf16(bytes, c);
          units += 1;
        }
        break;
      case ENCODING_UTF8:
        if (c < 0x80) {
          bytes.push_back(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
          // For example, 0xE9 becomes C3 A9: the upper bits go into the lead byte and the low six
          // into the next.
          bytes.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
          bytes.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
          bytes.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
          bytes.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
          bytes.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else {
          bytes.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
          bytes.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
          bytes.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
          bytes.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        }
        break;
      default:
        // Only the low byte survives here, so 0x20AC is written as AC.
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        break;
    }
  }
  if (!WriteBytes(bytes.data(), bytes.size())) return 0;
  // The byte-order mark is not counted. The character 0x1F600 counts as 2 in UTF-16 and as 4 in
  // UTF-8.
  return _encoding == ENCODING_UTF16 ? units : static_cast<int>(bytes.size());
}

int OutputFile::Write(const char* text, int n) {
  if (_state != 2 || !text || n <= 0) return 0;
  if (_encoding == ENCODING_8BIT || _encoding == ENCODING_UNKNOWN) {
    return WriteBytes(reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(n)) ? n : 0;
  }
  std::wstring wide;
  wide.reserve(static_cast<size_t>(n));
  // The cast to unsigned char prevents sign extension, so byte E9 becomes character 0xE9.
  for (int i = 0; i < n; ++i) wide += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  return Write(wide.data(), n);
}

bool OutputFile::WriteLine(const std::wstring& text, bool newline) {
  // Empty text is skipped because Write answers 0 for it, which would look like a failure.
  if (!text.empty() && Write(text.data(), static_cast<int>(text.size())) == 0) return false;
  if (newline && Write(L"\r\n", 2) == 0) return false;
  return true;
}

bool OutputFile::WriteLine(const std::string& text, bool newline) {
  if (!text.empty() && Write(text.data(), static_cast<int>(text.size())) == 0) return false;
  if (newline && Write("\r\n", 2) == 0) return false;
  return true;
}
