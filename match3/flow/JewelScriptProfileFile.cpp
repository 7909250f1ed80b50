// The player profile's file: opening it for the host's player or the
// chosen one, and the debug listing of its contents.
#include <algorithm>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"
#include "host/HostPlayerName.h"

namespace {

constexpr int kListLevel = 8;  // the log level of the listing's lines

// The player's name of a profile file name: the name without ".plr" or
// ".cfg".
std::wstring PlayerNameOf(const std::wstring& fileName) {
  for (const wchar_t* ending : {L".plr", L".cfg"}) {
    const std::wstring e(ending);
    if (fileName.size() >= e.size() && fileName.compare(fileName.size() - e.size(), e.size(), e) == 0) {
      return fileName.substr(0, fileName.size() - e.size());
    }
  }
  return fileName;
}

bool IsHostedProfileName(const std::wstring& fileName) {
  static const std::wstring kHosted = L".cfg";
  return fileName.size() >= kHosted.size() &&
         fileName.compare(fileName.size() - kHosted.size(), kHosted.size(), kHosted) == 0;
}

}  // namespace

bool JewelScript::OpenPlayerFile(const std::wstring& fileName) {
  SetPlayerFile(nullptr);
  // The name comes from the host or the player list: one that could reach
  // another folder opens nothing, and the profile keeps no file.
  // A hosted player's profile (".cfg") goes by the host's rule, which both
  // sides share; the stand-alone player list's (".plr") by the list's own.
  const std::wstring player = PlayerNameOf(fileName);
  const bool hosted = IsHostedProfileName(fileName);
  if (hosted ? !IsHostPlayerNameTaken(player) : !ConfigFilePlayers::IsSafeFileName(player)) {
    DebugVar2(0, L"The player's name cannot name a profile file: no profile is open");
    return false;
  }
  // A new player has no file yet: that is no error.
  SetPlayerFile(std::make_unique<ConfigFile>(fileName, false, false, false, /*quiet=*/true));
  return true;
}

bool JewelScript::ReopenPlayerFile() {
  if (!_framework) {
    SetPlayerFile(nullptr);
    return false;
  }
  return OpenPlayerFile(_framework->GetPlayerFileName());
}

void JewelScript::OpenHostedPlayerFile(const std::wstring& name) {
  if (!IsHostPlayerNameTaken(name)) {
    SetPlayerFile(nullptr);
    // The previous player's names go too: no later round reopens that
    // player's file for this one.
    if (_framework) {
      _framework->SetPlayerName(L"");
      _framework->SetPlayerFileName(L"");
    }
    DebugVar2(0, L"The host's player name cannot name a profile file: no profile is open");
    return;
  }
  if (_framework) {
    _framework->SetPlayerName(name);
    _framework->SetPlayerFileName(name + L".cfg");
  }
  OpenPlayerFile(name + L".cfg");
}

std::wstring JewelScript::GetPlayerBaseName() {
  // The whole name, dots and all: two players alike up to a dot keep
  // records of their own.
  return PlayerNameOf(_framework ? _framework->GetPlayerFileName() : std::wstring());
}

void JewelScript::DumpPlayerConfig() {
  if (!PlayerFile() || !GetDebugFlag()) return;
  const auto line = [this](const std::wstring& text) { DebugVar2(kListLevel, L"%ls", text.c_str()); };
  const auto value = [this, &line](const wchar_t* section, const std::wstring& key, int def) {
    line(L"PlayerConfigFile " + key + L": " + std::to_wstring(ProfileInt(section, key, def)));
  };
  line(L"PlayerConfigFile dumping contents ----------------------------------------");
  line(L"[hints]");
  for (int i = 1; i <= kProfileHints; ++i) value(L"hints", L"hint" + std::to_wstring(i), 0);
  line(L"[jewels]");
  for (int i = 1; i <= kProfileJewels; ++i) {
    line(L"PlayerConfigFile jewel" + std::to_wstring(i) + L": " +
         std::to_wstring(ProfileInt(L"jewels", L"type" + std::to_wstring(i), 0)));
  }
  line(L"[quests]");
  const int lastLevel = _levels ? _levels->tournamentLevel : 0;
  for (int level = 1; level <= lastLevel; ++level) {
    for (int type = kSilverQuest; type <= kRegionQuest; ++type) {
      const int rounds = std::min(GetRoundCount(level, type), kLastStoredRound);
      for (int round = 1; round <= rounds; ++round) {
        const std::wstring key = type == kRegionQuest ? L"r" + std::to_wstring(level) + L"-q3"
                                                      : L"r" + std::to_wstring(level) + L"-l" + std::to_wstring(round) +
                                                            L"-q" + std::to_wstring(type);
        value(L"quests", key, 0);
      }
    }
  }
  line(L"[seed]");
  const int seeds = std::min(GetRoundCount(lastLevel, kGoldQuest), kLastStoredRound);
  for (int round = 1; round <= seeds; ++round) value(L"seed", L"seed" + std::to_wstring(round), -1);
  line(L"[state]");
  value(L"state", L"conseclosses", 0);
  line(L"[tournament]");
  for (const wchar_t* key : {L"playername", L"playerlocation"}) {
    const std::wstring text = PlayerFile()->Value(L"tournament", key, L"");
    DebugVar2(kListLevel, L"PlayerConfigFile %ls: %ls", key, text.c_str());
  }
  for (const wchar_t* key : {L"blacklisted", L"experience", L"wins", L"loses", L"ties", L"curstreak", L"beataverage"}) {
    value(L"tournament", key, 0);
  }
  value(L"tournament", L"highestrating", kStartingRating);
  value(L"tournament", L"nextrating", 1);
  for (int i = 1; i <= kRatingRing; ++i) value(L"tournament", L"rating" + std::to_wstring(i), 0);
  line(L"[trophies]");
  for (int i = 1; i <= kProfileTrophies; ++i) {
    line(L"PlayerConfigFile trophy" + std::to_wstring(i) + L": " +
         std::to_wstring(ProfileInt(L"trophies", L"type" + std::to_wstring(i), 0)));
  }
  Debug::DebugFlush();
}
