// One named section of an INI-like ".cfg" file: read through the file system
// (archive, data root, then the user root) and rewritten into the user root,
// keeping the other sections and the comments of this one.
//
// Syntax: "[name]" starts a section (names are case-sensitive); a trimmed
// line starting with "#" or ";" is a comment; other lines are key=value
// (key and value keep the blanks around "="); lines without "=" are dropped.
#pragma once

#include <string>
#include <vector>

#include "shell/FileSystem.h"
#include "shell/Point.h"

// One line of a section.
struct ConfigEntry {
    int kind = 0;       // 0: a raw line kept unchanged (a comment), 1: key and value
    std::string raw;    // kind 0
    std::string key;    // kind 1
    std::string value;  // kind 1
};

namespace ts {

// Splits bytes into lines at CR and LF; empty lines vanish.
void SplitLines(const std::uint8_t* bytes, std::size_t count, std::vector<std::string>& out);

class ConfigSection {
public:
    explicit ConfigSection(const std::wstring& path);
    virtual ~ConfigSection();

    // Reads the file and appends the entries of the first section of that
    // name.  True when the object then holds at least one entry.
    bool Load(const std::wstring& name);
    const std::wstring& GetName() const { return name_; }

    // First entry of any kind whose key equals the key byte for byte.
    ConfigEntry* FindEntry(const std::wstring& key);
    std::wstring GetString(const std::wstring& key, const std::wstring& defaultValue);
    int GetInt(const std::wstring& key, int defaultValue);
    Point GetPoint(const std::wstring& key, const Point& defaultValue);

    void SetString(const std::wstring& key, const std::wstring& value);
    // Sets the first key/value entry whose trimmed key equals the trimmed
    // key, or inserts a new one after the last key/value entry.  False for
    // an empty key.
    bool SetOrAddValue(const std::wstring& value, const std::wstring& key);
    int CountValues() const;

    // Rewrites the file into the user root with this section replaced (or
    // appended).  True only when the file was written completely.
    bool Save();

    bool ReadFile(ByteVector& out);
    // True only when the file was opened and every byte was written.
    bool WriteFile(const std::uint8_t* bytes, std::size_t count);
    void WriteSection(ByteVector& out) const;

    const std::vector<ConfigEntry>& Entries() const { return entries_; }

private:
    std::wstring path_;
    std::wstring name_;
    std::vector<ConfigEntry> entries_;
};

} // namespace ts
