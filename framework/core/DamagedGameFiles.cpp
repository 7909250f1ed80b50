#include "framework/core/DamagedGameFiles.h"

#include <mutex>

#include "framework/core/NativePath.h"

namespace {

struct DamageNotes {
  std::mutex mutex;
  std::wstring first;
  bool told = false;
};

DamageNotes& DamageNotesState() {
  static DamageNotes noted;
  return noted;
}

}  // namespace

void DamagedGameFiles::Note(const std::wstring& file) {
  DamageNotes& s = DamageNotesState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.first.empty()) s.first = file.empty() ? std::wstring(L"?") : file;
}

bool DamagedGameFiles::TakeUntold(std::wstring& first) {
  DamageNotes& s = DamageNotesState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.first.empty() || s.told) return false;
  s.told = true;
  first = s.first;
  return true;
}

bool DamagedGameFiles::IsGameFolderFile(const std::wstring& file) {
  // Relative names are the game folder's (the working folder); the user's
  // copies are read through absolute paths of the write folder.
  if (file.empty() || file[0] == L'/') return false;
  return NativePath::FileExists(NativePath::ForReading(file));
}

void DamagedGameFiles::Reset() {
  DamageNotes& s = DamageNotesState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.first.clear();
  s.told = false;
}
