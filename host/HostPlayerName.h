// The rule for a player name that the main program hands to the hosted game:
// both sides keep a file under it ("Saved Games\<name>.xml" here, the
// game's "<name>.cfg" there), so both take and refuse the same names.
#pragma once

#include <string>
#include <string_view>

#include "host/HostedTempFileName.h"
#include "platform/text/Utf8.h"

// Longest ending either side adds to a player's name in a file's name: the
// hosted game's saved-game record of a tournament ("<name> (Tournament
// Mode).KX3SaveGame") while it is written through its temporary file
// ("....kxtmp-XXXXXX").  The others are shorter: "<name>.xml.bak" here, its
// parked copy ".<name>.xml.bak.gone.kxtmp" (20), a finished game's
// ".<name>.xml.finished" (14), the game's "<name>.cfgeb" and its temporary
// file there (19).
constexpr std::size_t kHostPlayerNameEndingBytes =
    std::string_view(" (Tournament Mode).KX3SaveGame").size() + kHostedTempEndingBytes;
constexpr std::size_t kHostPlayerFileNameMaxBytes = 255;

// Not empty, no "..", no '/' or '\', no control character (C0, DEL, C1),
// and short enough in UTF-8 (the encoding both sides name their files in,
// kxtext::WideToUtf8 with "?" for what it cannot encode) to name a file with
// its ending.  A refused name is refused, never rewritten.
inline bool IsHostPlayerNameSafe(const std::wstring& name) {
    if (name.empty() || name.find(L"..") != std::wstring::npos) return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7f && c <= 0x9f)) return false;
    }
    return kxtext::WideToUtf8(name, U'?').size() + kHostPlayerNameEndingBytes <= kHostPlayerFileNameMaxBytes;
}

// Whether two player names are one player: equal ignoring ASCII case, as
// the file lookup of both sides compares them, so that both name one file.
// A players list holds one name of such a pair: the one listed first is
// kept, and a new name that is one player with a listed name is refused.
inline bool IsSameHostPlayerName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// The main program's own files beside the players' saves in "Saved Games"
// ("Profiles.xml", "LatestUser.xml", "highScores.xml"): a player of such a
// name would write her save over one of them.
inline bool IsMainProgramOwnName(std::wstring_view name) {
    for (std::wstring_view own : {L"Profiles", L"LatestUser", L"highScores"}) {
        if (IsSameHostPlayerName(name, own)) return true;
    }
    return false;
}

// The hosted game's own settings beside its players' profiles: "game.cfg",
// with its scrambled ("game.cfge") and backup ("game.cfgb", "game.cfgeb")
// twins.  A player's profile is "<name>.cfg" with the same twins, so only
// the name "game" reaches them.
inline bool IsHostedGameOwnName(std::wstring_view name) {
    return IsSameHostPlayerName(name, L"game");
}

// A name that either side keeps a file of its own under: no new player takes
// it in either program.
inline bool IsHostPlayerNameReserved(std::wstring_view name) {
    return IsMainProgramOwnName(name) || IsHostedGameOwnName(name);
}

// Whether the hosted game keeps a profile for the player: a safe name that
// is no one's file of its own in either program.  A player of a refused
// name (one the main program took before its names were refused) plays
// without a profile, and the game's own files stay as they are.
inline bool IsHostPlayerNameTaken(const std::wstring& name) {
    return IsHostPlayerNameSafe(name) && !IsHostPlayerNameReserved(name);
}
