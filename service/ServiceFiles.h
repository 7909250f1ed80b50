// ServiceFiles: the service's files on disk.  The data folder is the
// owner's alone (0700) and so is the store in it (0600); the port file is
// written whole or not at all (a temporary file in the same folder,
// flushed to the disk, renamed over the old one, the folder flushed), so
// a reader never sees half a number.
#pragma once

#include <string>

namespace ServiceFiles {

constexpr const char* kStoreName = "service.sqlite";

// Creates the folder (and its parents) when missing and makes it 0700.
bool PrepareDataFolder(const std::string& folder, std::string& error);
// Creates the store file 0600 when missing and makes an existing one 0600.
bool PrepareStoreFile(const std::string& path, std::string& error);
// Writes "<port>\n" into `path` as said above.
bool WritePortFile(const std::string& path, int port, std::string& error);

}  // namespace ServiceFiles
