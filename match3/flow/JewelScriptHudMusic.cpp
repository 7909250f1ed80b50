// The museum's and the title's musics and the player's completion figures.
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"

namespace {
// Values of _musicState, which is also set to 0 whenever a music is stopped or faded out. The
// starting code tests for 0 before it plays anything.
constexpr int kNextRoomMusic = 6;
constexpr int kHudMuseumMusic = 2;
constexpr int kHudTitleMusic = 7;
// A music state the outside museum keeps playing (besides the title's).
constexpr int kHudOutsideKeptMusic = 1;
constexpr int kEndless = -1;
// The four starts: from the beginning, or faded in at three places.
struct MusicStart {
  int fadeMs;
  double seconds;
};
// Indexed by the drawn start minus one. The first entry has no fade and so takes the plain Play
// path; the other three fade in at their offset in seconds.
constexpr MusicStart kStarts[] = {{0, 0.0}, {1000, 9.6}, {500, 46.05}, {200, 40.79}};
constexpr int kQuestSilver = 1, kQuestGold = 2, kQuestRegion = 3;
}  // namespace

// Both bounds are drawn, so the result is 1 to 4 and counts from one.
int JewelScript::PickMusicStart() { return Framework::RandInt(1, 4); }

// Without a fade the offset is ignored and the music plays from its beginning.
void JewelScript::PlayMusicFrom(Music* music, int fadeMs, double seconds) {
  if (fadeMs <= 0)
    Music::Play(music, kEndless);
  else
    Music::FadeIn(music, fadeMs, kEndless, seconds);
}

// A drawn 3 picks kStarts[2]: a fade of 500 ms starting at 46.05 s. The state is set even when the
// music is null, so callers check the pointer first; otherwise the state would name a music that
// never started and block later starts.
void JewelScript::PlayMuseumMusic(int kind) {
  Music* music = (kind == kNextRoomMusic ? _nextRoomMusic : _museumMusic).get();
  int start = PickMusicStart();
  if (start < 1 || start > 4) start = 1;
  if (music) PlayMusicFrom(music, kStarts[start - 1].fadeMs, kStarts[start - 1].seconds);
  _musicState = kind;
}

int JewelScript::CountCompletedLocations(int level, int questType) {
  int done = 0;
  const int rounds = GetRoundCount(level, questType);
  for (int r = 1; r <= rounds; ++r) done += IsQuestCompleted(level, r, questType) ? 1 : 0;
  return done;
}

// Each level below the final one adds its silver rounds plus one for the region to the total;
// levels 1 to the bonus level add their gold rounds. The division truncates, so 299 of 300 gives
// 99 and not 100. An empty total gives 0.
int JewelScript::GetCompletionPercent() {
  if (!_levels) return 0;
  const int finalLevel = _levels->finalLevel, bonusLevel = _levels->bonusLevel;
  long long done = 0, total = 0;
  for (int level = 1; level < finalLevel; ++level) {
    done += CountCompletedLocations(level, kQuestSilver) + CountCompletedLocations(level, kQuestRegion);
    total += GetRoundCount(level, kQuestSilver) + 1;
  }
  for (int level = 1; level <= bonusLevel; ++level) {
    done += CountCompletedLocations(level, kQuestGold);
    total += GetRoundCount(level, kQuestGold);
  }
  return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

bool JewelScript::IsAwardAnnouncementDue() const {
  return _artifactAward[0] != 0 || _artifactAward[1] != 0 || _artifactSoundPlaying[0] || _artifactSoundPlaying[1] ||
         _trophySoundPlaying || _trophyAnnouncing;
}

void JewelScript::LoadMuseumMusics(bool nextRoomOnly) {
  ConfigFileMenu* menu = GetMenuConfig();
  if (!menu) return;
  // A music already held is kept. An absent or empty entry leaves the pointer null, so the next
  // call looks it up again.
  auto load = [menu](std::unique_ptr<Music>& music, const wchar_t* key) {
    if (music) return;
    const std::wstring file = static_cast<std::wstring>(menu->Value(L"background", key, L""));
    if (!file.empty()) music.reset(Music::LoadMusic(file));
  };
  if (!nextRoomOnly) load(_museumMusic, L"museummusic");
  load(_nextRoomMusic, L"museummusicnextroom");
}

// Afterwards the state is either the kept one or 0, so a caller needs to start a music only when
// it finds 0. A music that already fits the room plays on without a restart.
void JewelScript::StopMusicForRoom(int keep) {
  if (_musicState == keep) return;
  Music::Stop();
  _musicState = 0;
}

// An award still due or sounding holds the room music back, and nothing here retries: the method
// has to be called again once the award is over.
void JewelScript::PlayRoomMusic() {
  if (IsAwardAnnouncementDue()) return;
  LoadMuseumMusics(false);
  if (_screenKind == kScreenEntryway || _screenKind == kScreenTournamentRoom) {
    StopMusicForRoom(kNextRoomMusic);
    if (_musicState == 0 && _nextRoomMusic) PlayMuseumMusic(kNextRoomMusic);
  } else if (_screenKind == kScreenMapRoom) {
    StopMusicForRoom(kHudMuseumMusic);
    if (_musicState == 0 && _museumMusic) PlayMuseumMusic(kHudMuseumMusic);
  }
}

void JewelScript::StartMenuMusic() {
  // The title music is the one start here that does not ask for endless play. If something already
  // plays or the splash is skipped, control falls through and the next room's music is loaded
  // ahead.
  if (_screenKind == kScreenTitle && _musicState == 0 && !_skipSplash) {
    Music::Play(GetMenuMusic(), 1);
    _musicState = kHudTitleMusic;
    return;
  }
  if (!_nextRoomMusic) LoadMuseumMusics(true);
  if (_screenKind == kScreenOutsideMuseum) {
    if (_musicState != kHudOutsideKeptMusic && _musicState != kHudTitleMusic) {
      Music::Stop();
      _musicState = 0;
    }
  } else if (_screenKind == kScreenEntryway) {
    StopMusicForRoom(kNextRoomMusic);
    if (_musicState == 0 && _nextRoomMusic) PlayMuseumMusic(kNextRoomMusic);
  }
}
