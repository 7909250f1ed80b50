// File objects over SDL 1.2 file streams, and reading through scrambled
// copies.  Depends on AtomicFile (replacing writes), NativePath (paths) and
// Debug (the log).
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "framework/core/AtomicFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/NativePath.h"

File::File(const std::wstring& path) : _path(path) {}

// Inside a destructor the virtual call runs File::Close, not an override of a derived class. Its
// result is lost here, so a writer that must know whether the file was replaced calls Close
// itself.
File::~File() { Close(); }

void File::ReleaseStream() {
  if (_stream) {
    SDL_RWclose(_stream);  // frees the stream; C streams are closed by their owner
    _stream = nullptr;
  }
}

bool File::OpenStream(const std::string& native, const char* mode) {
  _narrow = native;
  const std::string m = mode;
  if (m == "r") {
    // Folders open with fopen on Linux but cannot be read: regular files only.
    if (NativePath::FileExists(native)) _stream = SDL_RWFromFile(native.c_str(), "rb");
    return _stream != nullptr;
  }
  if (m == "w") {
    NativePath::MakeFolders(NativePath::FolderOf(native));
    _atomic = std::make_unique<AtomicFile>(native);
    if (_atomic->Open()) _stream = SDL_RWFromFP(_atomic->Stream(), 0);
    // Without a stream the state never becomes 2 and Close would not reach the temporary file, so
    // it is dropped at once.
    if (!_stream) _atomic.reset();
    return _stream != nullptr;
  }
  int fd = -1;
  if (m == "a") {
    NativePath::MakeFolders(NativePath::FolderOf(native));
    // With O_APPEND each write lands at the end of the file, wherever Seek has moved the position.
    fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  } else if (NativePath::FileExists(native)) {  // "rw": an existing file only
    fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
  }
  if (fd < 0) return false;
  _file = ::fdopen(fd, m == "a" ? "ab" : "r+b");
  if (!_file) {
    ::close(fd);
    return false;
  }
  // The 0 tells SDL not to close the C stream, so Close can flush and close _file itself and check
  // both results.
  _stream = SDL_RWFromFP(_file, 0);
  if (!_stream) {
    std::fclose(_file);
    _file = nullptr;
  }
  return _stream != nullptr;
}

bool File::Open(std::string mode) {
  if (_state == 2) Close();
  _writeFailed = false;
  size_t dot = _path.find(L'.');
  // Points into the buffer of _path, which does not change after construction. "save.old.txt"
  // gives "old.txt".
  _extension = dot == std::wstring::npos ? nullptr : _path.c_str() + dot + 1;

  std::string m;
  for (char c : mode) {
    if (c != 'b') m += c;
  }
  // "r+b" has lost its "b" above and so becomes "rw" as well. A mode that matches no branch below
  // fails with state 3.
  if (m == "r+") m = "rw";

  // The user's copy lives in the write folder (never in the game folder).
  const std::string userPath = NativePath::ResolveExisting(NativePath::Narrow(File::GetWriteFolder() + _path));
  bool ok = false;
  if (_path.empty()) {
    ok = false;
  } else if (m == "w") {
    ok = OpenStream(userPath, "w");
  } else if (m == "a" || m == "rw") {
    std::string target = userPath;
    // Appending or updating has to start from the content beside the program. If the copy fails,
    // "rw" finds no file to open, while "a" may still create a new one.
    if (!NativePath::FileExists(target) && File::Exists(_path)) {
      File::CopyToAppData(_path);
      target = NativePath::ResolveExisting(target);
    }
    ok = OpenStream(target, m.c_str());
  } else if (m == "r") {
    ok = OpenStream(NativePath::FileExists(userPath) ? userPath : NativePath::ForReading(_path), "r");
  }
  _state = ok ? 2 : 3;
  return ok;
}

bool File::OpenR() { return Open("r"); }
bool File::OpenW() { return Open("w"); }
bool File::OpenA() { return Open("a"); }
bool File::OpenRW() { return Open("rw"); }

int File::Read(char* data, int n) {
  if (_state != 2 || !data || n <= 0) return 0;
  // Asks for one object of n bytes, so a partial read counts as a failure: with 4 bytes left, n =
  // 8 gives 0.
  return SDL_RWread(_stream, data, n, 1) == 1 ? 1 : 0;
}

int File::Write(char* data, int n) {
  if (_state != 2 || !data || n <= 0) return 0;
  if (SDL_RWwrite(_stream, data, n, 1) == 1) return 1;
  // Remembered until Close, which then aborts the temporary file even if later writes succeed.
  _writeFailed = true;
  return 0;
}

int File::Write(std::wstring text, int count) {
  if (_state != 2 || text.empty()) return 0;
  // A count of 3 cuts "saved" to "sav"; 0, a negative count, or 5 and more write all of it.
  if (count > 0 && static_cast<size_t>(count) < text.size()) text.resize(static_cast<size_t>(count));
  std::string bytes = Debug::WS2S(text);
  return Write(bytes.data(), static_cast<int>(bytes.size()));
}

int File::Seek(int offset, int whence) {
  if (_state != 2) return -1;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -2;
  if (SDL_RWtell(_stream) < 0) return -2;
  int position = SDL_RWseek(_stream, offset, whence);
  return position < 0 ? -2 : position;
}

int File::Tell() {
  if (_state != 2) return -1;
  return SDL_RWtell(_stream);
}

bool File::Close() {
  // Closing twice, or before any opening, counts as success; after a failed opening the answer is
  // false.
  if (_state != 2) return _state != 3;
  bool ok = !_writeFailed;
  // The SDL stream goes first because it wraps the C stream that is finished below, by the commit
  // or by fclose.
  ReleaseStream();
  if (_atomic) {
    if (ok) {
      ok = _atomic->Commit();
    } else {
      _atomic->Abort();  // keep the old file rather than a partly written one
    }
    _atomic.reset();
  }
  if (_file) {
    // The calls stand to the left of "&& ok" so that they run after an earlier failure too;
    // otherwise _file would stay open.
    ok = std::fflush(_file) == 0 && ok;
    ok = std::fclose(_file) == 0 && ok;
    _file = nullptr;
  }
  _state = 1;
  return ok;
}

bool File::Flush() {
  if (_state != 2) return false;
  bool ok = Close();
  // Mode "w" would start an empty temporary file that replaces the saved one at the next Close,
  // hence "a". Open runs even when Close failed, so the object can be open although the result is
  // false.
  return Open("a") && ok;
}

bool File::LoadData(char** data, int& len) {
  len = 0;
  if (!data) return false;
  *data = nullptr;
  if (!Open("r")) return false;
  // The end position is the size. The seek back to the start is needed before Read, which would
  // otherwise begin at the end.
  int size = SDL_RWseek(_stream, 0, SEEK_END);
  if (size < 0 || size > kMaxDataSize || SDL_RWseek(_stream, 0, SEEK_SET) != 0) {
    Close();
    return false;
  }
  char* buffer = new (std::nothrow) char[static_cast<size_t>(size) + 1];
  // Read refuses n = 0, so an empty file is accepted here without calling it.
  bool ok = buffer != nullptr && (size == 0 || Read(buffer, size) == 1);
  Close();
  if (!ok) {
    delete[] buffer;
    return false;
  }
  buffer[size] = 0;
  *data = buffer;
  len = size;
  return true;
}

bool File::LoadData(std::wstring& text) {
  text.clear();
  char* data = nullptr;
  int len = 0;
  if (!LoadData(&data, len)) return false;
  // Up to the first zero byte, as a narrow text (SaveData writes one).
  text = Debug::S2WS(std::string(data));
  delete[] data;
  return true;
}

bool File::SaveData(char* data, int len) {
  if (len < 0 || (!data && len > 0)) return false;
  if (!Open("w") && !Open("w")) return false;
  bool ok = len == 0 || Write(data, len) == 1;
  // Close runs even after a failed write, so that the temporary file is aborted and the state
  // reset.
  return Close() && ok;
}

bool File::SaveData(const std::wstring& text) {
  std::string bytes = Debug::WS2S(text);
  // "abc" is stored as four bytes, and the text form of LoadData stops at the fourth.
  bytes += '\0';
  return SaveData(bytes.data(), static_cast<int>(bytes.size()));
}

bool File::LoadEncryptedFile(const std::wstring& name, void** data, int* len) {
  if (!data || !len) {
    Debug log(L"File");
    log.DebugSet(__FILE__, __LINE__);
    log.DebugVar2(-1, L"LoadEncryptedFile failed - no place for the data of %ls", name.c_str());
    return false;
  }
  *data = nullptr;
  *len = 0;
  char* buffer = nullptr;
  int size = 0;
  const std::wstring scrambledName = name + L"e";
  if (File(scrambledName).LoadData(&buffer, size)) {
    DecryptData(reinterpret_cast<unsigned char*>(buffer), static_cast<unsigned>(size));
    *data = buffer;
    *len = size;
    return true;
  }
  if (!File(name).LoadData(&buffer, size)) {
    Debug log(L"File");
    log.DebugSet(__FILE__, __LINE__);
    log.DebugVar2(-1, L"LoadEncryptedFile failed - %ls does not open", name.c_str());
    return false;
  }
  // The scrambled copy goes to the user's folder, so the next read finds it.
  std::vector<char> copy(buffer, buffer + size);
  // Works on a copy because the caller receives the plain buffer.
  DecryptData(reinterpret_cast<unsigned char*>(copy.data()), static_cast<unsigned>(copy.size()));
  // A failure is only logged: the plain data is already in memory, and the next call can read the
  // plain file again.
  if (!File(scrambledName).SaveData(copy.data(), size)) {
    Debug log(L"File");
    log.DebugVar2(0, L"LoadEncryptedFile - the scrambled copy of %ls was not written", name.c_str());
  }
  *data = buffer;
  *len = size;
  return true;
}
