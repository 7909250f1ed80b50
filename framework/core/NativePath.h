// Mapping of the engine's wide paths onto the Linux file system.
//
// The game's data files were made for a case-insensitive file system with
// "\" separators.  These helpers turn a wide path into a UTF-8 path with
// "/" separators and, for reading, match each component case-insensitively
// when the exact path does not exist.  They never change the working folder.
#pragma once

#include <string>

namespace NativePath {

// UTF-8 encoding of wide text (each wchar_t one code point; invalid code
// points become U+FFFD).
std::string ToUtf8(const std::wstring& text);
// Decoding of UTF-8 text; malformed bytes are taken one by one as Latin-1.
std::wstring FromUtf8(const std::string& text);

// The path as UTF-8 with every "\" turned into "/".
std::string Narrow(const std::wstring& path);

// The path of an existing file or folder that matches `path` (already
// narrowed) component by component, ignoring ASCII case; the narrowed path
// itself when nothing matches.
std::string ResolveExisting(const std::string& path);

// Narrow + ResolveExisting.
std::string ForReading(const std::wstring& path);

// True when `path` names an existing regular file (after case matching).
bool FileExists(const std::string& path);

// Creates every missing folder of `folder` with mode 0700 (no change of the
// working folder); true when the whole chain exists afterwards.
bool MakeFolders(const std::string& folder);

// The folder part of a narrow path ("" when it has none).
std::string FolderOf(const std::string& path);

}  // namespace NativePath
