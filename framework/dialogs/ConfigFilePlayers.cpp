#include "framework/dialogs/ConfigFilePlayers.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <list>
#include <utility>

#include "framework/core/EngineRandom.h"
#include "framework/core/File.h"
#include "framework/core/StringUtils.h"

namespace {
const wchar_t* const kInfo = L"info";
const wchar_t* const kPlayers = L"players";
const wchar_t* const kIds = L"playerid";
const wchar_t* const kCount = L"count";
const int kLargestPlayerId = 2147483647;

// A whole decimal number (sign allowed) within lo..hi.
bool IntIn(const std::wstring& text, long long lo, long long hi) {
  size_t i = text.size() > 1 && text[0] == L'-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 10) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
  }
  if (text[0] == L'-') v = -v;
  return v >= lo && v <= hi;
}

// A number as the list reads it (sign, digits, a fraction that is cut
// off) whose whole part lies within lo..hi.
bool NumberIn(const std::wstring& text, long long lo, long long hi) {
  const size_t point = text.find(L'.');
  if (point == std::wstring::npos) return IntIn(text, lo, hi);
  const std::wstring whole = text.substr(0, point);
  const std::wstring fraction = text.substr(point + 1);
  if (fraction.empty() || fraction.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
  return whole == L"-" || whole.empty() ? lo <= 0 && hi >= 0 : IntIn(whole, lo, hi);
}

// The entries of one section: key (without the section) to value.
std::vector<std::pair<std::wstring, std::wstring>> Section(const ConfigFile::KeyMap& keys, const std::wstring& section) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  const std::wstring prefix = section + L"/";
  for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.emplace_back(it->first.substr(prefix.size()), it->second);
  return out;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}
}  // namespace

// The characters a settings line gives a meaning to ("[" opens a section,
// "=" ends a key, "#" and ";" begin comments, control codes end lines),
// "%" itself and blanks at either end are written as "%XX".
std::wstring ConfigFilePlayers::EscapeName(const std::wstring& name) {
  std::wstring out;
  for (size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    const bool edgeBlank = (c == L' ' || c == L'\t') && (i == 0 || i + 1 == name.size());
    if (c < 0x20 || c == 0x7f || c == L'%' || c == L'=' || c == L'[' || c == L']' || c == L'#' || c == L';' ||
        edgeBlank) {
      wchar_t hex[4];
      std::swprintf(hex, 4, L"%%%02X", static_cast<unsigned>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// "%XX" back to its character; any other "%" stays as it is, so names stored
// before escaping read as they were.
std::wstring ConfigFilePlayers::UnescapeName(const std::wstring& key) {
  std::wstring out;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] == L'%' && i + 2 < key.size()) {
      const int hi = HexDigit(key[i + 1]);
      const int lo = HexDigit(key[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<wchar_t>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += key[i];
  }
  return out;
}

bool ConfigFilePlayers::IsSoundList(const KeyMap& keys) {
  // Every write leaves at least the "info" keys: a list with no entry at all
  // is what is left of one cut short (and there is nothing in it to lose).
  if (keys.empty()) return false;
  const long long kIntMin = -2147483648LL;
  const auto players = Section(keys, kPlayers);
  for (const auto& [key, value] : players) {
    if (!NumberIn(value, kIntMin, kLargestPlayerId)) return false;
  }
  for (const auto& [key, value] : Section(keys, kIds)) {
    if (!IntIn(value, 0, kLargestPlayerId)) return false;
  }
  for (const auto& [key, value] : Section(keys, L"playerrating")) {
    if (!NumberIn(value, kIntMin, kLargestPlayerId)) return false;
  }
  const auto info = [&](const wchar_t* key) -> const std::wstring* {
    auto it = keys.find(std::wstring(kInfo) + L"/" + key);
    return it == keys.end() ? nullptr : &it->second;
  };
  if (const std::wstring* next = info(L"n"); next && !NumberIn(*next, 1, kLargestPlayerId)) return false;
  if (const std::wstring* id = info(L"curplayerid"); id && !IntIn(*id, 0, kLargestPlayerId)) return false;
  if (const std::wstring* rating = info(L"curplayerrating"); rating && !rating->empty() &&
                                                              !NumberIn(*rating, kIntMin, kLargestPlayerId))
    return false;
  // The number of players, written in the first section, tells a list cut
  // short at the end of a line from a whole one.
  const auto listed = static_cast<long long>(players.size());
  if (const std::wstring* count = info(kCount); count && !IntIn(*count, listed, listed)) return false;
  return true;
}

ConfigFilePlayers::ConfigFilePlayers(const std::wstring& name)
    : ConfigFile(name, nullptr, false, false, false, true, false) {
  GuardAgainstDamage(&IsSoundList, L"The player list");
  if (DamageFound() == Damage::kRestored) {
    std::wstring names;
    for (const std::wstring& player : GetSortedPlayers()) names += (names.empty() ? L"" : L", ") + player;
    DebugVar2(0, L"Players back from the good copy: %ls.", names.empty() ? L"none" : names.c_str());
  }
  _nextOrder = IntValue(kInfo, L"n", 1);
  _curName = UnescapeName(Value(kInfo, L"curplayer", L"").Text());
  _curId = IntValue(kInfo, L"curplayerid", 0);
  _curLocation = Value(kInfo, L"curplayerloc", L"").Text();
  _curRating = Value(kInfo, L"curplayerrating", L"").Text();
}

int ConfigFilePlayers::IntValue(const std::wstring& section, const std::wstring& key, double def) {
  const double v = Value(section, key, def);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

std::vector<std::wstring>& ConfigFilePlayers::GetSortedPlayers() {
  // A working list in descending order of value: each name goes before the
  // first entry with a strictly smaller value, so the earlier of two equal
  // keys stays first; the member list is that list reversed.
  std::list<std::pair<int, std::wstring>> working;
  for (const std::wstring& key : GetKeysInSection(kPlayers)) {
    const int value = IntValue(kPlayers, key, 0);
    auto at = std::find_if(working.begin(), working.end(), [&](const auto& e) { return e.first < value; });
    working.insert(at, {value, UnescapeName(key)});
  }
  _sorted.clear();
  for (const auto& entry : working) _sorted.insert(_sorted.begin(), entry.second);
  return _sorted;
}

void ConfigFilePlayers::AddPlayer(const std::wstring& name) {
  const std::wstring key = EscapeName(name);
  Write(kPlayers, key, _nextOrder);
  const int id = static_cast<int>(EngineRandom().RandInt(0, kLargestPlayerId));
  Write(kIds, key, id);
  ++_nextOrder;
  Write(kInfo, L"n", _nextOrder);
  WriteCount();
  Flush();
}

void ConfigFilePlayers::AddLocation(const std::wstring& name, const std::wstring& location) {
  Write(L"playerloc", EscapeName(name), location);
  Write(kInfo, L"curplayerloc", location);
  Flush();
}

void ConfigFilePlayers::AddRating(const std::wstring& name, int rating) {
  Write(L"playerrating", EscapeName(name), rating);
  Write(kInfo, L"curplayerrating", rating);
  Flush();
}

void ConfigFilePlayers::WriteCount() {
  Write(kInfo, kCount, static_cast<int>(GetKeysInSection(kPlayers).size()));
}

bool ConfigFilePlayers::IsSafeFileName(const std::wstring& name) {
  if (name.empty() || name.find(L"..") != std::wstring::npos) return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\' || c == L':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool ConfigFilePlayers::DeletePlayer(const std::wstring& name) {
  if (!ValueExists(kPlayers, EscapeName(name))) return false;
  DeleteKey(kPlayers, EscapeName(name));
  WriteCount();
  Flush();
  // The name comes from an editable file: one that could reach outside the
  // profile folder loses its key but deletes no file.
  if (!IsSafeFileName(name)) {
    DebugVar2(0, L"Player name \"%ls\" cannot name a profile file: no profile file deleted", name.c_str());
    return true;
  }
  for (const wchar_t* extension : {L".plr", L".plre", L".plrb"}) File::Delete(name + extension);
  return true;
}

void ConfigFilePlayers::SetCurrentPlayer(const std::wstring& name) {
  _curName = name;
  Write(kInfo, L"curplayer", EscapeName(name));
  _curId = IntValue(kIds, EscapeName(name), 0);
  Write(kInfo, L"curplayerid", _curId);
  Flush();
}

std::wstring ConfigFilePlayers::ContainsPlayer(const std::wstring& name) {
  std::wstring wanted = name;
  StringUtils::ToUpper(wanted);
  for (const std::wstring& stored : GetSortedPlayers()) {
    std::wstring upper = stored;
    StringUtils::ToUpper(upper);
    if (upper == wanted) return stored;
  }
  return L"";
}
