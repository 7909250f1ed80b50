// Shell settings with built-in defaults and an optional override file.
#include "shell/ShellSettings.h"

#include "shell/DebugStream.h"
#include "shell/UserFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace ts {

namespace {

constexpr const char* kDefaultArchivePassword = "qopa";
constexpr std::uint8_t kDefaultScramblerKey = 0xA5;
constexpr const char* kDefaultSurveyUrl =
    "https://responses.tovo.example/servlet/website/ResponseForm?form=KXN2-exit";
constexpr const wchar_t* kDefaultCheatsText = L"KQ";

bool IsTwoCapitals(const std::string& text)
{
    return text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z';
}

// An http: or https: address without blanks or control characters.
bool IsWebAddress(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return false;
    // Read as unsigned, bytes from 0x80 up stay above 0x20 and pass; as signed char they would be
    // negative and count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string TrimAscii(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

} // namespace

ShellSettings::ShellSettings()
    : archivePassword_(kDefaultArchivePassword), scramblerKey_(kDefaultScramblerKey),
      surveyUrl_(kDefaultSurveyUrl), cheatsText_(kDefaultCheatsText)
{
}

const ShellSettings& ShellSettings::Get()
{
    // The language runs this initialiser once, even when several threads arrive together, and the
    // object is const afterwards, so readers need no lock. LoadFile's result is dropped because
    // without a file the defaults simply stay.
    static const ShellSettings settings = [] {
        ShellSettings s;
        s.LoadFile(DefaultPath());
        return s;
    }();
    return settings;
}

std::string ShellSettings::DefaultPath()
{
    return UserFolder::DataHome() + "/KXN2/shell.cfg";
}

bool ShellSettings::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bool inShell = false;
    std::string line;
    while (std::getline(in, line)) {
        line = TrimAscii(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // For "[shell]" close is 6, and substr(1, 5) gives "shell". Another header, or one
            // without ']', switches reading off until the next "[shell]"; blanks inside the
            // brackets are not trimmed.
            inShell = close != std::string::npos && line.substr(1, close - 1) == "shell";
            continue;
        }
        // Only the first '=' splits the line, so a survey address may hold more of them in its
        // query.
        const auto eq = line.find('=');
        if (!inShell || eq == std::string::npos)
            continue;
        const std::string key = TrimAscii(line.substr(0, eq));
        const std::string value = TrimAscii(line.substr(eq + 1));
        if (key == "archivePassword") {
            if (value.size() <= 63)
                archivePassword_ = value;
            else
                DebugStream() << "shell settings: archivePassword is too long, ignored";
        } else if (key == "scramblerKey") {
            char* end = nullptr;
            errno = 0;
            // Base 0 lets the prefix choose the base: "16", "0x10" and "020" all give 16.
            const unsigned long v = std::strtoul(value.c_str(), &end, 0);
            // These tests refuse, in turn, a number too large for unsigned long, an empty value,
            // trailing text as in "12z", and numbers above 255.
            if (errno == 0 && end != value.c_str() && *end == '\0' && v <= 0xff)
                scramblerKey_ = static_cast<std::uint8_t>(v);
            else
                DebugStream() << "shell settings: scramblerKey is not a byte value, ignored";
        } else if (key == "surveyUrl") {
            if (value.size() <= kMaxUrlLength && IsWebAddress(value))
                surveyUrl_ = value;
            else
                DebugStream() << "shell settings: surveyUrl is not an http or https address, ignored";
        } else if (key == "cheatsText") {
            // Once both letters are known to be ASCII, widening byte by byte is exact.
            if (IsTwoCapitals(value))
                cheatsText_ = std::wstring(value.begin(), value.end());
            else
                DebugStream() << "shell settings: cheatsText is not two capital letters, ignored";
        }
    }
    return true;
}

} // namespace ts
