// Reading and rewriting one section of a ".cfg" file.
#include "shell/ConfigSection.h"

#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

namespace ts {

namespace {

// The start of an unusable line that the log quotes.
constexpr std::size_t kQuotedLineLength = 40;

// A byte no settings text holds: a control character other than the tab
// (a damaged file's binary noise).
bool HoldsControlBytes(const std::string& line)
{
    // Read as unsigned, bytes from 0x80 up are not below 0x20, so accented letters do not count as
    // control bytes.
    for (unsigned char c : line) {
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return true;
    }
    return false;
}

// Keeps the log readable: at most the first 40 bytes, with control characters, tabs included,
// shown as question marks.
std::string Quoted(const std::string& line)
{
    std::string quoted;
    for (unsigned char c : line.substr(0, kQuotedLineLength))
        quoted += c < 0x20 || c == 0x7f ? '?' : char(c);
    return quoted;
}

std::string TrimLine(const std::string& line)
{
    return ToNarrow(Trim(ToWide(line)));
}

// Text after the closing bracket is ignored, so "[video] x" gives "video". The name is left
// untouched when the answer is false.
bool IsHeader(const std::string& line, std::string& name)
{
    if (line.empty() || line[0] != '[')
        return false;
    const auto close = line.find(']');
    if (close == std::string::npos)
        return false;
    name = line.substr(1, close - 1);
    return true;
}

void Append(ByteVector& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// Either CR or LF ends a line and empty lines are dropped, so CR LF pairs need no special case:
// "a\r\n\r\nb" gives "a" and "b". A last line without an ending is kept.
void SplitLines(const std::uint8_t* bytes, std::size_t count, std::vector<std::string>& out)
{
    out.clear();
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        out.push_back(line);
}

ConfigSection::ConfigSection(const std::wstring& path) : path_(path) {}

ConfigSection::~ConfigSection() = default;

// The name is kept even when reading fails, so that Save can still write the section. Entries are
// appended to those already held, and the result is true only if there are some at the end.
bool ConfigSection::Load(const std::wstring& name)
{
    name_ = name;
    ByteVector bytes;
    if (!ReadFile(bytes))
        return false;
    std::vector<std::string> lines;
    SplitLines(bytes.data(), bytes.size(), lines);
    bool inside = false, found = false;
    int unusable = 0;
    std::string firstUnusable;
    for (const std::string& rawLine : lines) {
        const std::string line = TrimLine(rawLine);
        if (!inside) {
            std::string header;
            if (IsHeader(line, header) && ToWide(header) == name_)
                inside = found = true;
            continue;
        }
        if (!line.empty() && line[0] == '[')
            break; // only the first section of that name counts
        ConfigEntry entry;
        if (HoldsControlBytes(line)) {
            // Noise is no setting: its key would be read as one.
        } else if (!line.empty() && (line[0] == '#' || line[0] == ';')) {
            // Comments are kept whole as entries so that WriteSection can put them back in their
            // place.
            entry.kind = 0;
            entry.raw = line;
            entries_.push_back(std::move(entry));
            continue;
        } else if (const auto eq = line.find('='); eq != std::string::npos && eq > 0) {
            // The first equals sign splits the line: "a=b=c" has the value "b=c". Blanks around it
            // stay in the key and value. A line that starts with the sign has no key and is
            // counted as unusable.
            entry.kind = 1;
            entry.key = line.substr(0, eq);
            entry.value = line.substr(eq + 1);
            entries_.push_back(std::move(entry));
            continue;
        } else if (line.empty()) {
            continue;
        }
        if (unusable++ == 0)
            firstUnusable = line;
    }
    // A damaged file is told by name: what could not be used falls back to
    // the reader's defaults.
    if (!found && !bytes.empty())
        DebugStream() << "'" << ToNarrow(path_) << "' has no section [" << ToNarrow(name_)
                      << "] that can be read: its settings take their defaults";
    if (unusable > 0)
        DebugStream() << "'" << ToNarrow(path_) << "' [" << ToNarrow(name_) << "]: " << unusable
                      << (unusable == 1 ? " line is" : " lines are") << " no setting and not used (\""
                      << Quoted(firstUnusable) << "\"...)";
    return !entries_.empty();
}

// The key must match exactly, blanks included, and the first of several duplicates wins. The
// pointer lasts only until entries_ next grows.
ConfigEntry* ConfigSection::FindEntry(const std::wstring& key)
{
    const std::string narrow = ToNarrow(key);
    for (ConfigEntry& e : entries_) {
        if (e.key == narrow)
            return &e;
    }
    return nullptr;
}

std::wstring ConfigSection::GetString(const std::wstring& key, const std::wstring& defaultValue)
{
    const ConfigEntry* e = FindEntry(key);
    return e ? ToWide(e->value) : defaultValue;
}

// The default stands in for a missing key only; a value that is present always goes through
// ParseInt.
int ConfigSection::GetInt(const std::wstring& key, int defaultValue)
{
    const ConfigEntry* e = FindEntry(key);
    return e ? ParseInt(ToWide(e->value)) : defaultValue;
}

Point ConfigSection::GetPoint(const std::wstring& key, const Point& defaultValue)
{
    const ConfigEntry* e = FindEntry(key);
    return e ? ParsePoint(ToWide(e->value)) : defaultValue;
}

// When the exact search fails, SetOrAddValue compares trimmed keys, so a line written as "a = 1"
// is updated and not added twice.
void ConfigSection::SetString(const std::wstring& key, const std::wstring& value)
{
    if (ConfigEntry* e = FindEntry(key))
        e->value = ToNarrow(value);
    else
        SetOrAddValue(value, key);
}

// Note the order of the arguments: value first, then key. An empty key is refused.
bool ConfigSection::SetOrAddValue(const std::wstring& value, const std::wstring& key)
{
    if (key.empty())
        return false;
    const std::wstring wanted = Trim(key);
    // The entry count stands for "no value seen yet".
    std::size_t lastValue = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        ConfigEntry& e = entries_[i];
        if (e.kind != 1)
            continue;
        if (Trim(ToWide(e.key)) == wanted) {
            e.value = ToNarrow(value);
            return true;
        }
        lastValue = i;
    }
    ConfigEntry added;
    added.kind = 1;
    added.key = ToNarrow(key);
    added.value = ToNarrow(value);
    // A new value goes right after the last one, ahead of any trailing comments: with comment,
    // value, comment, lastValue is 1 and the insertion is at 2. Without values it goes to the end.
    const std::size_t at = lastValue == entries_.size() ? entries_.size() : lastValue + 1;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    return true;
}

int ConfigSection::CountValues() const
{
    int n = 0;
    for (const ConfigEntry& e : entries_)
        n += e.kind == 1;
    return n;
}

bool ConfigSection::ReadFile(ByteVector& out)
{
    FileSystem* fs = ActiveFileSystem();
    if (!fs)
        return false;
    // The second source is tried only when the first read fails.
    return fs->ReadAll(out, path_) || fs->ReadUserFile(out, path_, true);
}

bool ConfigSection::WriteFile(const std::uint8_t* bytes, std::size_t count)
{
    FileSystem* fs = ActiveFileSystem();
    FileRef file;
    if (!fs || !fs->OpenForWrite(file, path_, 0, true))
        return false;
    if (count > 0 && !file.Write(bytes, count)) {
        file.Reset();
        return false;
    }
    // The write counts as done only if closing succeeds too.
    return file.Close();
}

void ConfigSection::WriteSection(ByteVector& out) const
{
    Append(out, "[" + ToNarrow(name_) + "]\n");
    for (const ConfigEntry& e : entries_) {
        if (e.kind == 0)
            Append(out, e.raw + "\n");
        else if (e.kind == 1)
            Append(out, e.key + "=" + e.value + "\n");
    }
}

// Reads the file again and replaces only this section, so other sections keep their lines and
// order, though blank lines and outer blanks are lost. If nothing could be read, the section
// becomes the whole file.
bool ConfigSection::Save()
{
    ByteVector current;
    std::vector<std::string> lines;
    if (ReadFile(current))
        SplitLines(current.data(), current.size(), lines);
    ByteVector out;
    if (lines.empty()) {
        WriteSection(out);
    } else {
        bool written = false;
        bool skipping = false;
        for (const std::string& rawLine : lines) {
            const std::string line = TrimLine(rawLine);
            if (line.empty())
                continue;
            std::string header;
            const bool isHeader = IsHeader(line, header);
            if (skipping) {
                // The line that ends the skipping is not consumed: it goes on to the tests below,
                // or the next section would lose its header.
                if (!line.empty() && line[0] == '[')
                    skipping = false;
                else
                    continue;
            }
            if (isHeader && ToWide(header) == name_) {
                WriteSection(out);
                written = true;
                skipping = true;
                continue;
            }
            Append(out, line + "\n");
        }
        // The file had no such section yet, so it is added at the end.
        if (!written)
            WriteSection(out);
    }
    return WriteFile(out.data(), out.size());
}

} // namespace ts
