// The loading-thread jobs of the game script's image sets.  Each family of
// sets has a range of jobs of its own, kFamilyJobs wide, so a job names
// exactly one family and one number: a number the range cannot hold makes
// no job at all rather than run into the next family's range.  Encode and
// Decode are the only places that know the numbering.
#pragma once

enum class ImageSetFamily : int {
  kNone = 0,
  kBrochure,
  kJewelAwarded,
  kLevel,
  kMapRoom,
  kRegion,
  kTournamentRoom,
  kTrophyAwarded,
};

struct ImageSetJob {
  // No job: the set is loaded on the calling thread instead.
  static constexpr int kNone = 0;
  // The first family's first job, above the script's other loading jobs
  // (the room picture's).
  static constexpr int kFirst = 1000;
  // Jobs of one family: numbers 0 to kFamilyJobs - 1.
  static constexpr int kFamilyJobs = 1000;
  static constexpr int kFamilies = static_cast<int>(ImageSetFamily::kTrophyAwarded);
  static constexpr int kLast = kFirst + kFamilies * kFamilyJobs - 1;

  ImageSetFamily family = ImageSetFamily::kNone;
  int number = 0;

  // Whether `family` is one set only (its one number is 0).
  static constexpr bool IsSingleSet(ImageSetFamily family) {
    return family == ImageSetFamily::kMapRoom || family == ImageSetFamily::kTournamentRoom;
  }

  // The job of set `number` of `family`, or kNone when the family has no
  // such number.
  static constexpr int Encode(ImageSetFamily family, int number) {
    const int index = static_cast<int>(family) - 1;
    if (index < 0 || index >= kFamilies) return kNone;
    if (number < 0 || number >= kFamilyJobs || (IsSingleSet(family) && number != 0)) return kNone;
    return kFirst + index * kFamilyJobs + number;
  }

  // The family and number of `job`; family kNone for a job of no image set.
  static constexpr ImageSetJob Decode(int job) {
    if (job < kFirst || job > kLast) return {};
    const ImageSetJob decoded{static_cast<ImageSetFamily>((job - kFirst) / kFamilyJobs + 1),
                              (job - kFirst) % kFamilyJobs};
    if (IsSingleSet(decoded.family) && decoded.number != 0) return {};
    return decoded;
  }
};

static_assert(ImageSetJob::Decode(ImageSetJob::Encode(ImageSetFamily::kRegion, 0)).family == ImageSetFamily::kRegion);
static_assert(ImageSetJob::Encode(ImageSetFamily::kLevel, ImageSetJob::kFamilyJobs) == ImageSetJob::kNone);
