// JewelScript: the image sets of the rooms, rounds and awards, loaded on the
// calling thread or handed to a loading thread, and their releases.  The
// claims each family's loads follow are ImageSetClaims.h's.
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

// The longest name here, a trophy section with an 11-character number, takes 30 characters, well
// within the 64. A longer format has to keep to that size, terminator included.
std::wstring SectionName(const wchar_t* format, int number) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], format, number);
  return name;
}

}  // namespace

// True means that a loading thread has taken the job; false tells the caller to load the set
// itself.
bool JewelScript::RequestOnThread(ImageSetRecord& record, int job) {
  // A set that has no job of its own loads on the calling thread.
  if (job == ImageSetJob::kNone) return false;
  // The request is marked before the thread exists, because the thread may run the job at once and
  // drop the request itself. Marked afterwards, a finished load could be left looking requested.
  record.MarkRequested();
  auto thread = std::make_unique<LoadingThread>(_framework, job, true);
  if (!thread->GetThread()) {
    // No thread: the caller loads the set itself rather than leave its
    // waiting state polling for a load that never comes.
    record.DropRequest();
    return false;
  }
  // The list owns the thread object from here on; the local pointer would otherwise destroy it on
  // return.
  _loadingThreads.push_back(std::move(thread));
  return true;
}

// RequestOnThread comes last because it has effects: the earlier tests must all allow a thread
// before a request is marked.
bool JewelScript::HandToThread(ImageSetRecord& record, int job, bool background) {
  return background && _framework && _framework->AllowLoadingThread() && RequestOnThread(record, job);
}

// A background load passes through here twice: the first call hands the job over and returns, then
// the job calls again with background false and does the work. True therefore means loaded,
// requested or under way, not that the images are ready.
bool JewelScript::LoadNumberedSet(ImageSetRecord& record, const wchar_t* format, int number, int job,
                                  bool background) {
  if (record.IsBusy(background) || record.Loaded() == number) return true;
  if (HandToThread(record, job, background)) return true;
  if (!record.ClaimUnloaded(number)) return true;  // begun or just finished by another thread
  // The request goes only after the claim is held; in the other order there would be a moment with
  // neither mark, and another caller could take the set for idle.
  record.DropRequest();
  const int previous = record.Loaded();
  // With set 3 loaded and 5 wanted, section 3 is purged before section 5 is loaded, so the two are
  // not held at once. Finish then records 5 as the loaded number.
  if (previous != ImageSetClaims::kNone && previous != number) ImageResources::Purge(SectionName(format, previous));
  ImageResources::Load(SectionName(format, number));
  record.Finish(number);
  return true;
}

// The record gives up its number in the same call that reads it, and only a number actually taken
// is purged. With nothing to take, this does nothing.
void JewelScript::ReleaseNumberedSet(ImageSetRecord& record, const wchar_t* format) {
  const int loaded = record.TakeForRelease();
  if (loaded != ImageSetClaims::kNone) ImageResources::Purge(SectionName(format, loaded));
}

// Kinds count from 1 and index the flags directly, so the array needs kindCount + 1 elements.
// Jewels and trophies share one claim and one effects section, so their loads exclude each other.
// Only a kind out of range returns false; true does not promise that this kind is loaded, which
// its own flag tells.
bool JewelScript::LoadAwardSet(std::atomic<bool>* kinds, int kindCount, const wchar_t* format, int kind, int job,
                               bool background) {
  if (kind < 1 || kind > kindCount) return false;
  if (_awardSets.IsBusy(background)) return true;
  // The acquire pairs with the release store made after each load, so a thread that sees a flag
  // set also sees what the loading thread wrote before it.
  if (kinds[kind].load(std::memory_order_acquire) && _awardEffectsLoaded.load(std::memory_order_acquire)) {
    return true;
  }
  if (HandToThread(_awardSets, job, background)) return true;
  if (!_awardSets.Claim()) return true;
  _awardSets.DropRequest();
  // The kind and the effects are checked apart, since either may be there already: after a release
  // that kept the effects, only the kind's section is loaded again.
  if (!kinds[kind].load(std::memory_order_acquire)) {
    ImageResources::Load(SectionName(format, kind));
    kinds[kind].store(true, std::memory_order_release);
  }
  if (!_awardEffectsLoaded.load(std::memory_order_acquire)) {
    ImageResources::Load(kAwardEffectsSection);
    _awardEffectsLoaded.store(true, std::memory_order_release);
  }
  _awardSets.Finish();
  return true;
}

// Nothing is released while an award load is running, and the call does not wait for it. The
// effects serve both jewels and trophies, so a caller that still needs the other family's award
// passes keepEffects as true.
void JewelScript::ReleaseAwardSets(std::atomic<bool>* kinds, int kindCount, const wchar_t* format,
                                   bool keepEffects) {
  if (_awardSets.IsLoading()) return;
  for (int kind = 1; kind <= kindCount; ++kind) {
    // The exchange reads and clears the flag in one step, so a loaded section is purged once even
    // if two releases meet.
    if (kinds[kind].exchange(false, std::memory_order_acq_rel)) ImageResources::Purge(SectionName(format, kind));
  }
  if (!keepEffects && _awardEffectsLoaded.exchange(false, std::memory_order_acq_rel)) {
    ImageResources::Purge(kAwardEffectsSection);
  }
}

bool JewelScript::IsAwardSetLoading() const { return _awardSets.IsPending(); }

// The course is that of LoadNumberedSet, with one fixed value in place of a number. There is no
// earlier set to purge, and the record is finished only after the last section is loaded, so a set
// of several sections never counts as loaded by halves.
bool JewelScript::LoadSingleSet(ImageSetRecord& record, const wchar_t* const* sections, int count, int job,
                                bool background) {
  if (record.IsBusy(background) || record.Loaded() == ImageSetClaims::kSingleSet) return true;
  if (HandToThread(record, job, background)) return true;
  if (!record.ClaimUnloaded(ImageSetClaims::kSingleSet)) return true;
  record.DropRequest();
  for (int i = 0; i < count; ++i) ImageResources::Load(sections[i]);
  record.Finish(ImageSetClaims::kSingleSet);
  return true;
}

void JewelScript::ReleaseSingleSet(ImageSetRecord& record, const wchar_t* const* sections, int count) {
  if (record.TakeForRelease() != ImageSetClaims::kSingleSet) return;
  for (int i = 0; i < count; ++i) ImageResources::Purge(sections[i]);
}

const wchar_t* JewelScript::MapRoomVariantSection() const {
  return _tournamentAvailable ? kMapRoomWithTournament : kMapRoomWithoutTournament;
}

bool JewelScript::LoadBrochureImages(int number, bool background) {
  // The job carries both the family and the number, so that LoadImageSetJob can find its way back
  // to this method from the one integer.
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
  // The variant is chosen at the time of the call, so a background load picks it when the job runs
  // and not when it was requested.
  const wchar_t* const sections[] = {MapRoomVariantSection(), kMapRoomSection};
  return LoadSingleSet(_mapRoomSet, sections, 2, ImageSetJob::Encode(ImageSetFamily::kMapRoom, 0), background);
}

bool JewelScript::LoadTournamentRoomImages(bool background) {
  const wchar_t* const sections[] = {kTournamentRoomSection};
  return LoadSingleSet(_tournamentRoomSet, sections, 1, ImageSetJob::Encode(ImageSetFamily::kTournamentRoom, 0),
                       background);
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
  const wchar_t* const sections[] = {MapRoomVariantSection(), kMapRoomSection};
  ReleaseSingleSet(_mapRoomSet, sections, 2);
}

void JewelScript::ReleaseTournamentRoomImages() {
  const wchar_t* const sections[] = {kTournamentRoomSection};
  ReleaseSingleSet(_tournamentRoomSet, sections, 1);
}

bool JewelScript::IsJewelAwardedSetLoaded(int kind) const {
  // The range is tested first, as the kind is used as an index. The shared effects are not covered
  // by this answer.
  return kind >= 1 && kind <= kJewelKinds && _jewelAwardedLoaded[kind].load(std::memory_order_acquire);
}

bool JewelScript::IsTrophyAwardedSetLoaded(int trophy) const {
  return trophy >= 1 && trophy <= kTrophyKinds && _trophyAwardedLoaded[trophy].load(std::memory_order_acquire);
}

// Each load is called with background false because the job is the handed-over work itself; with
// true it could be handed to yet another thread instead of being loaded. The result is 0 for a job
// of no family and 1 otherwise, whatever the load returned.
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
