// The museum's musics and the player's completion figures.
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "match3/JewelConfigFile.h"
#include "match3/flow/JewelScript.h"

namespace {
constexpr int kNextRoomMusic = 6;
constexpr int kEndless = -1;
// The four starts: from the beginning, or faded in at three places.
struct MusicStart {
  int fadeMs;
  double seconds;
};
constexpr MusicStart kStarts[] = {{0, 0.0}, {1000, 9.6}, {500, 46.05}, {200, 40.79}};
constexpr int kQuestSilver = 1, kQuestGold = 2, kQuestRegion = 3;
}  // namespace

int JewelScript::PickMusicStart() { return Framework::RandInt(1, 4); }

void JewelScript::PlayMusicFrom(Music* music, int fadeMs, double seconds) {
  if (fadeMs <= 0)
    Music::Play(music, kEndless);
  else
    Music::FadeIn(music, fadeMs, kEndless, seconds);
}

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
