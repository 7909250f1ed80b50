// The player profile's tournament record: the player's name and location
// on the server, the counts of games, the rating ring of the last ten
// ratings and the highest rating.  Each value has a cache that getters
// refresh from the file on request and setters write through on request.
#include <algorithm>
#include <string>

#include "framework/core/ConfigFile.h"
#include "match3/flow/JewelScript.h"

namespace {

constexpr const wchar_t* kSection = L"tournament";
constexpr int kNoEntry = -1;  // the read default of a ring entry not yet written

std::wstring RingKey(int entry) { return L"rating" + std::to_wstring(entry); }

bool InRing(int entry) { return entry >= 1 && entry <= JewelScript::kRatingRing; }

// The entry that holds the current rating when `next` is the one the next
// rating goes to.
int CurrentEntry(int next) { return next == 1 ? JewelScript::kRatingRing : next - 1; }

int NextEntry(int entry) { return entry == JewelScript::kRatingRing ? 1 : entry + 1; }

}  // namespace

int JewelScript::RefreshCount(int& cache, const wchar_t* key, bool fromFile) {
  if (fromFile && PlayerFile()) cache = ProfileInt(kSection, key, 0);
  return cache;
}

void JewelScript::StoreCount(int& cache, const wchar_t* key, int n, bool write) {
  cache = n;
  if (write) WriteProfile(kSection, key, cache);
}

std::wstring JewelScript::GetTournamentPlayerName(bool fromFile) {
  if (fromFile && PlayerFile())
    _tournamentPlayerName = static_cast<std::wstring>(PlayerFile()->Value(kSection, L"playername", L""));
  return _tournamentPlayerName;
}

void JewelScript::SetTournamentPlayerName(const std::wstring& name, bool write) {
  _tournamentPlayerName = name;
  if (write) WriteProfile(kSection, L"playername", name);
}

std::wstring JewelScript::GetTournamentPlayerLocation(bool fromFile) {
  if (fromFile && PlayerFile()) {
    _tournamentPlayerLocation = static_cast<std::wstring>(PlayerFile()->Value(kSection, L"playerlocation", L""));
  }
  return _tournamentPlayerLocation;
}

void JewelScript::SetTournamentPlayerLocation(const std::wstring& location, bool write) {
  _tournamentPlayerLocation = location;
  if (write) WriteProfile(kSection, L"playerlocation", location);
}

int JewelScript::GetTournamentWins(bool fromFile) { return RefreshCount(_tournamentWins, L"wins", fromFile); }
void JewelScript::SetTournamentWins(int n, bool write) { StoreCount(_tournamentWins, L"wins", n, write); }
int JewelScript::GetTournamentLosses(bool fromFile) { return RefreshCount(_tournamentLosses, L"loses", fromFile); }
void JewelScript::SetTournamentLosses(int n, bool write) { StoreCount(_tournamentLosses, L"loses", n, write); }
int JewelScript::GetTournamentTies(bool fromFile) { return RefreshCount(_tournamentTies, L"ties", fromFile); }
void JewelScript::SetTournamentTies(int n, bool write) { StoreCount(_tournamentTies, L"ties", n, write); }
int JewelScript::GetBeatAverage(bool fromFile) { return RefreshCount(_beatAverage, L"beataverage", fromFile); }
void JewelScript::SetBeatAverage(int n, bool write) { StoreCount(_beatAverage, L"beataverage", n, write); }
int JewelScript::GetExperience(bool fromFile) { return RefreshCount(_experience, L"experience", fromFile); }
void JewelScript::SetExperience(int n, bool write) { StoreCount(_experience, L"experience", n, write); }

int JewelScript::GetBeatAveragePercent() {
  const int experience = GetExperience(true);
  if (experience <= 0) return 0;
  return GetBeatAverage(true) * 100 / experience;
}

int JewelScript::GetHighestRating(bool fromFile) {
  if (fromFile && PlayerFile()) _highestRating = ProfileInt(kSection, L"highestrating", kStartingRating);
  return _highestRating;
}

void JewelScript::SetHighestRating(int rating, bool write) {
  _highestRating = std::max({_highestRating, rating, kStartingRating});
  if (write) WriteProfile(kSection, L"highestrating", _highestRating);
}

int JewelScript::GetTournamentRating(bool fromFile) {
  if (fromFile && PlayerFile()) {
    const int next = ProfileInt(kSection, L"nextrating", 0);
    // Outside the ring nothing has been stored yet: the cache stands.
    if (InRing(next)) _currentRating = ProfileInt(kSection, RingKey(CurrentEntry(next)), kStartingRating);
  }
  return _currentRating;
}

void JewelScript::SetTournamentRating(int rating, bool write) {
  _currentRating = rating;
  if (!write || !PlayerFile()) return;
  int next = ProfileInt(kSection, L"nextrating", 1);
  // A damaged counter would write outside the ring for ever after and the
  // current rating would never change again: it starts again at 1.
  if (!InRing(next)) next = 1;
  if (next == 1 && !PlayerFile()->ValueExists(kSection, RingKey(1))) {
    PlayerFile()->Write(kSection, RingKey(1), kStartingRating);
    next = 2;
  }
  PlayerFile()->Write(kSection, RingKey(next), rating);
  PlayerFile()->Write(kSection, L"nextrating", NextEntry(next));
  PlayerFile()->Flush();
}

int JewelScript::GetTournamentRatingChange() {
  if (!PlayerFile()) return 0;
  const int next = ProfileInt(kSection, L"nextrating", 0);
  if (!InRing(next)) return 0;
  const int current = CurrentEntry(next);
  const int now = ProfileInt(kSection, RingKey(current), kNoEntry);
  if (now < 0) return 0;
  // From the oldest position forward to the entry before the current one:
  // the first rating still held is the oldest.
  for (int entry = next; entry != current; entry = NextEntry(entry)) {
    const int old = ProfileInt(kSection, RingKey(entry), kNoEntry);
    if (old >= 0) return now - old;
  }
  return 0;
}
