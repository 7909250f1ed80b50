// The shell's built-in keys as settings: the data archive's password, the
// byte scrambler's key, the exit survey's address and the text that turns the
// game's cheat keys on.  Built-in defaults; an
// optional file "$XDG_DATA_HOME/KXN2/shell.cfg" (section "[shell]", keys
// "archivePassword", "scramblerKey", "surveyUrl" and "cheatsText") may override them.  Read once, at first use.  These
// values are never logged.
#pragma once

#include <cstdint>
#include <string>

namespace ts {

class ShellSettings {
public:
    // Built-in defaults only.
    ShellSettings();

    // The process-wide settings: defaults, then the optional file.
    static const ShellSettings& Get();
    // Where the optional file lives.
    static std::string DefaultPath();

    // Overrides the values that the file sets.  False when it cannot be read.
    // A malformed value keeps the current one.
    bool LoadFile(const std::string& path);

    const std::string& ArchivePassword() const { return archivePassword_; }
    std::uint8_t ScramblerKey() const { return scramblerKey_; }
    // The exit survey's web response form (http: or https:).
    const std::string& SurveyUrl() const { return surveyUrl_; }
    // The "enabled" text of the game's cheats block that turns the cheat
    // keys on: two upper-case ASCII letters, compared exactly.
    const std::wstring& CheatsText() const { return cheatsText_; }

    // Longest survey address taken from the file.
    static constexpr std::size_t kMaxUrlLength = 2048;

private:
    std::string archivePassword_;
    std::uint8_t scramblerKey_;
    std::string surveyUrl_;
    std::wstring cheatsText_;
};

} // namespace ts
