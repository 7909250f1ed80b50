// Data files were made for a case-insensitive file system with "\"
// separators: lookups map "\" to "/" and, when the exact path does not
// exist, match each path component case-insensitively.
#pragma once

#include <string>

namespace Whorl {

// The path to open for a data file name (the mapped name when nothing matches).
std::string ResolveDataPath(const std::string& path);

// Case-insensitive match of a name against a pattern with "*" and "?".
bool MatchPatternNoCase(const char* pattern, const char* name);

}  // namespace Whorl
