// Replacement of a file through a temporary file in the same folder.
//
// Data is written to "<target>.kxtmp-XXXXXX" (mode 0600); Commit flushes it
// to disk, renames it over the target and syncs the folder, so that neither
// a failed write nor a power cut loses the previous file.  A temporary file
// that is never committed is removed.
//
// With a backup path, the file being replaced is kept there in the same
// commit: a synced copy of it, made under a temporary name and renamed onto
// the backup just before the new file takes the target's place, so the
// folder always holds the previous file whole at one of the two names.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file; false when it cannot be made.
  bool Open();
  // The stream of the temporary file (null while not open).
  FILE* Stream() const { return _stream; }
  // Makes the written data the target's content; false (and the target
  // untouched) when any write, the flush, the sync or the rename failed.
  bool Commit();
  // Drops the temporary file.
  void Abort();
  // Where Commit keeps the file it replaces ("": nowhere, the default).
  void KeepBackup(std::string backup) { _backup = std::move(backup); }
  // After Commit: false when a backup was asked for, the target was there
  // and no copy of it could be made (the new file is committed all the same).
  bool BackupKept() const { return _backupKept; }
  const std::string& Target() const { return _target; }
  // The temporary file written while open ("" once committed or dropped).
  const std::string& TempPath() const { return _tempPath; }

  // The marker in the names of temporary files.
  static constexpr const char* kTempMarker = ".kxtmp-";
  // Removes temporary files left in `folder` and its sub-folders by a run
  // that ended before it could commit them: only names of the shape Open
  // makes ("<file>.kxtmp-" and six letters or digits), since the folder may
  // hold other programs' files whose names merely contain the marker.
  static void RemoveLeftovers(const std::string& folder);

 private:
  std::string _target;
  std::string _tempPath;
  FILE* _stream = nullptr;
  std::string _backup;
  bool _backupKept = true;
};
