// JewelScript: the image sets of the rooms, rounds and awards, loaded on the
// calling thread or handed to a loading thread, and their releases.
//
// Every set is a section of the image registry.  The families (each with a
// range of loading-thread jobs of its own, ImageSetJob.h):
//   brochures        "brochure_images_%d", one at a time
//   jewel awarded    "jewel_awarded_type%d" + the shared effects
//   levels           "level_images_%d", one at a time
//   map room         the variant for the tournament + "map_room_images"
//   regions          "region_images_%d", one at a time
//   tournament room  "tournament_room_images"
//   trophy awarded   "trophy_awarded_type%d" + the shared effects
#include <cwchar>
#include <string>

#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/LoadingThread.h"
#include "match3/flow/JewelScript.h"

namespace {

constexpr const wchar_t* kBrochureSection = L"brochure_images_%d";
constexpr const wchar_t* kJewelAwardedSection = L"jewel_awarded_type%d";
constexpr const wchar_t* kTrophyAwardedSection = L"trophy_awarded_type%d";
constexpr const wchar_t* kAwardEffectsSection = L"jewel_awarded_effects";
constexpr const wchar_t* kLevelSection = L"level_images_%d";
constexpr const wchar_t* kRegionSection = L"region_images_%d";
constexpr const wchar_t* kMapRoomSection = L"map_room_images";
constexpr const wchar_t* kMapRoomWithTournament = L"map_room_with_tournament_images";
constexpr const wchar_t* kMapRoomWithoutTournament = L"map_room_without_tournament_images";
constexpr const wchar_t* kTournamentRoomSection = L"tournament_room_images";
constexpr int kSingleSetLoaded = 1;

std::wstring SectionName(const wchar_t* format, int number) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], format, number);
  return name;
}

}  // namespace

bool JewelScript::ClaimLoad(ImageSetRecord& record) {
  return !record.loading.exchange(true, std::memory_order_acq_rel);
}

bool JewelScript::ClaimUnloaded(ImageSetRecord& record, int wanted) {
  if (!ClaimLoad(record)) return false;
  if (record.loaded.load(std::memory_order_acquire) != wanted) return true;
  // A loading thread finished this very set between the caller's look and
  // the claim: nothing is left to load.
  record.loading.store(false, std::memory_order_release);
  return false;
}

bool JewelScript::RequestOnThread(ImageSetRecord& record, int job) {
  // A set that has no job of its own loads on the calling thread.
  if (job == ImageSetJob::kNone) return false;
  record.requested.store(true, std::memory_order_release);
  auto thread = std::make_unique<LoadingThread>(_framework, job, true);
  if (!thread->GetThread()) {
    // No thread: the caller loads the set itself rather than leave its
    // waiting state polling for a load that never comes.
    record.requested.store(false, std::memory_order_release);
    return false;
  }
  _loadingThreads.push_back(std::move(thread));
  return true;
}

bool JewelScript::LoadNumberedSet(ImageSetRecord& record, const wchar_t* format, int number, int job,
                                  bool background) {
  if ((background && record.requested.load(std::memory_order_acquire)) ||
      record.loading.load(std::memory_order_acquire)) {
    return true;
  }
  if (record.loaded.load(std::memory_order_acquire) == number) return true;
  if (background && _framework && _framework->AllowLoadingThread() && RequestOnThread(record, job)) return true;
  if (!ClaimUnloaded(record, number)) return true;  // begun or just finished by another thread
  record.requested.store(false, std::memory_order_release);
  const int previous = record.loaded.load(std::memory_order_acquire);
  if (previous != -1 && previous != number) ImageResources::Purge(SectionName(format, previous));
  ImageResources::Load(SectionName(format, number));
  record.loaded.store(number, std::memory_order_release);
  record.loading.store(false, std::memory_order_release);
  return true;
}

void JewelScript::ReleaseNumberedSet(ImageSetRecord& record, const wchar_t* format) {
  if (record.loading.load(std::memory_order_acquire)) return;
  const int loaded = record.loaded.exchange(-1, std::memory_order_acq_rel);
  if (loaded != -1) ImageResources::Purge(SectionName(format, loaded));
}

bool JewelScript::LoadAwardSet(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, int kind, int job,
                               bool background) {
  if (kind < 1 || kind > kindCount) return false;
  if ((background && _awardSets.requested.load(std::memory_order_acquire)) ||
      _awardSets.loading.load(std::memory_order_acquire)) {
    return true;
  }
  if (kinds[kind].load(std::memory_order_acquire) && _awardEffectsLoaded.load(std::memory_order_acquire)) {
    return true;
  }
  if (background && _framework && _framework->AllowLoadingThread() && RequestOnThread(_awardSets, job)) return true;
  if (!ClaimLoad(_awardSets)) return true;
  _awardSets.requested.store(false, std::memory_order_release);
  if (!kinds[kind].load(std::memory_order_acquire)) {
    ImageResources::Load(SectionName(format, kind));
    kinds[kind].store(true, std::memory_order_release);
  }
  if (!_awardEffectsLoaded.load(std::memory_order_acquire)) {
    ImageResources::Load(kAwardEffectsSection);
    _awardEffectsLoaded.store(true, std::memory_order_release);
  }
  _awardSets.loading.store(false, std::memory_order_release);
  return true;
}

void JewelScript::ReleaseAwardSets(std::atomic<bool>* kinds, int kindCount, const wchar_t* format,
                                   bool keepEffects) {
  if (_awardSets.loading.load(std::memory_order_acquire)) return;
  for (int kind = 1; kind <= kindCount; ++kind) {
    if (kinds[kind].exchange(false, std::memory_order_acq_rel)) ImageResources::Purge(SectionName(format, kind));
  }
  if (!keepEffects && _awardEffectsLoaded.exchange(false, std::memory_order_acq_rel)) {
    ImageResources::Purge(kAwardEffectsSection);
  }
}

const wchar_t* JewelScript::MapRoomVariantSection() const {
  return _tournamentAvailable ? kMapRoomWithTournament : kMapRoomWithoutTournament;
}

bool JewelScript::LoadBrochureImages(int number, bool background) {
  return LoadNumberedSet(_brochureSet, kBrochureSection, number, ImageSetJob::Encode(ImageSetFamily::kBrochure, number), background);
}

bool JewelScript::LoadLevelImages(int level, bool background) {
  return LoadNumberedSet(_levelSet, kLevelSection, level, ImageSetJob::Encode(ImageSetFamily::kLevel, level), background);
}

bool JewelScript::LoadRegionImages(int level, bool background) {
  return LoadNumberedSet(_regionSet, kRegionSection, level, ImageSetJob::Encode(ImageSetFamily::kRegion, level), background);
}

bool JewelScript::LoadJewelAwardedImages(int kind, bool background) {
  return LoadAwardSet(_jewelAwardedLoaded, kJewelKinds, kJewelAwardedSection, kind, ImageSetJob::Encode(ImageSetFamily::kJewelAwarded, kind),
                      background);
}

bool JewelScript::LoadTrophyAwardedImages(int trophy, bool background) {
  return LoadAwardSet(_trophyAwardedLoaded, kTrophyKinds, kTrophyAwardedSection, trophy,
                      ImageSetJob::Encode(ImageSetFamily::kTrophyAwarded, trophy), background);
}

bool JewelScript::LoadMapRoomImages(bool background) {
  if ((background && _mapRoomSet.requested.load(std::memory_order_acquire)) ||
      _mapRoomSet.loading.load(std::memory_order_acquire)) {
    return true;
  }
  if (_mapRoomSet.loaded.load(std::memory_order_acquire) == kSingleSetLoaded) return true;
  if (background && _framework && _framework->AllowLoadingThread() && RequestOnThread(_mapRoomSet, ImageSetJob::Encode(ImageSetFamily::kMapRoom, 0))) {
    return true;
  }
  if (!ClaimUnloaded(_mapRoomSet, kSingleSetLoaded)) return true;
  _mapRoomSet.requested.store(false, std::memory_order_release);
  ImageResources::Load(MapRoomVariantSection());
  ImageResources::Load(kMapRoomSection);
  _mapRoomSet.loaded.store(kSingleSetLoaded, std::memory_order_release);
  _mapRoomSet.loading.store(false, std::memory_order_release);
  return true;
}

bool JewelScript::LoadTournamentRoomImages(bool background) {
  if ((background && _tournamentRoomSet.requested.load(std::memory_order_acquire)) ||
      _tournamentRoomSet.loading.load(std::memory_order_acquire)) {
    return true;
  }
  if (_tournamentRoomSet.loaded.load(std::memory_order_acquire) == kSingleSetLoaded) return true;
  if (background && _framework && _framework->AllowLoadingThread() &&
      RequestOnThread(_tournamentRoomSet, ImageSetJob::Encode(ImageSetFamily::kTournamentRoom, 0))) {
    return true;
  }
  if (!ClaimUnloaded(_tournamentRoomSet, kSingleSetLoaded)) return true;
  _tournamentRoomSet.requested.store(false, std::memory_order_release);
  ImageResources::Load(kTournamentRoomSection);
  _tournamentRoomSet.loaded.store(kSingleSetLoaded, std::memory_order_release);
  _tournamentRoomSet.loading.store(false, std::memory_order_release);
  return true;
}

void JewelScript::ReleaseBrochureImages() { ReleaseNumberedSet(_brochureSet, kBrochureSection); }
void JewelScript::ReleaseLevelImages() { ReleaseNumberedSet(_levelSet, kLevelSection); }
void JewelScript::ReleaseRegionImages() { ReleaseNumberedSet(_regionSet, kRegionSection); }

void JewelScript::ReleaseJewelAwardedImages(bool keepEffects) {
  ReleaseAwardSets(_jewelAwardedLoaded, kJewelKinds, kJewelAwardedSection, keepEffects);
}

void JewelScript::ReleaseTrophyAwardedImages(bool keepEffects) {
  ReleaseAwardSets(_trophyAwardedLoaded, kTrophyKinds, kTrophyAwardedSection, keepEffects);
}

void JewelScript::ReleaseMapRoomImages() {
  if (_mapRoomSet.loading.load(std::memory_order_acquire)) return;
  if (_mapRoomSet.loaded.exchange(-1, std::memory_order_acq_rel) != kSingleSetLoaded) return;
  ImageResources::Purge(MapRoomVariantSection());
  ImageResources::Purge(kMapRoomSection);
}

void JewelScript::ReleaseTournamentRoomImages() {
  if (_tournamentRoomSet.loading.load(std::memory_order_acquire)) return;
  if (_tournamentRoomSet.loaded.exchange(-1, std::memory_order_acq_rel) != kSingleSetLoaded) return;
  ImageResources::Purge(kTournamentRoomSection);
}

bool JewelScript::IsJewelAwardedSetLoaded(int kind) const {
  return kind >= 1 && kind <= kJewelKinds && _jewelAwardedLoaded[kind].load(std::memory_order_acquire);
}

bool JewelScript::IsTrophyAwardedSetLoaded(int trophy) const {
  return trophy >= 1 && trophy <= kTrophyKinds && _trophyAwardedLoaded[trophy].load(std::memory_order_acquire);
}

int JewelScript::LoadImageSetJob(int job, bool) {
  const ImageSetJob set = ImageSetJob::Decode(job);
  switch (set.family) {
    case ImageSetFamily::kBrochure: LoadBrochureImages(set.number, false); break;
    case ImageSetFamily::kJewelAwarded: LoadJewelAwardedImages(set.number, false); break;
    case ImageSetFamily::kLevel: LoadLevelImages(set.number, false); break;
    case ImageSetFamily::kMapRoom: LoadMapRoomImages(false); break;
    case ImageSetFamily::kRegion: LoadRegionImages(set.number, false); break;
    case ImageSetFamily::kTournamentRoom: LoadTournamentRoomImages(false); break;
    case ImageSetFamily::kTrophyAwarded: LoadTrophyAwardedImages(set.number, false); break;
    case ImageSetFamily::kNone: return 0;
  }
  return 1;
}
