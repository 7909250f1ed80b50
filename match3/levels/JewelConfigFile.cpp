/*
 * Turns the description into plain members in one pass that each constructor drives. ReadGame
 * comes first, because the level count it settles sizes the per-level tables and bounds the loops
 * of ReadTheRest and NotePlaces; NotePlaces comes last and only reports. The typed helpers that
 * take an ordinary default ask MayFind whether a look-up could succeed, answer the default
 * themselves when it could not, and otherwise hand the key to the inherited look-ups through
 * HeldKey. The destructor gives the images back in a set order and closes the audio output.
 */
#include "match3/levels/JewelConfigFile.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "framework/core/Audio.h"
#include "framework/core/ConfigImageLoader.h"
#include "match3/levels/JewelKeys.h"

using jewelkeys::Key;

namespace {
const wchar_t* const kRequired = L"NoDefault";
const FrPoint kOrigin(0, 0);
const Color kBlack(0, 0, 0, 255);
}  // namespace

// The order of the calls matters: numLevels holds its in-class 0 until ReadGame has run, so
// calling ReadTheRest earlier would leave its tables with one entry and skip its per-level loops.
JewelConfigFile::JewelConfigFile(const std::wstring& path, bool paceLoading)
    : ConfigFile(path, nullptr, paceLoading, false, false, false, false) {
  SetName(L"JewelConfigFile");
  ReadGame();
  ReadLevels();
  ReadSpacesItems();
  ReadTheRest();
  NotePlaces();
}

JewelConfigFile::JewelConfigFile(const std::wstring& name, const std::string& bytes)
    : ConfigFile(name, bytes, nullptr, false, false) {
  SetName(L"JewelConfigFile");
  ReadGame();
  ReadLevels();
  ReadSpacesItems();
  ReadTheRest();
  NotePlaces();
}

// True means only that a look-up is worth making, not that the key exists: with global settings
// present the answer is true for any key, since they may hold one this file lacks.
bool JewelConfigFile::MayFind(const std::wstring& section, std::wstring_view key) const {
  return ConfigFile::GlobalConfig() != nullptr || ConfigFile::ValueExists(section, key);
}

// Each call overwrites the calling thread's one string and returns a reference to it, so a second
// call while the first result is in use would change that key. The callers here pass it straight
// to a single look-up and keep no reference.
const std::wstring& JewelConfigFile::HeldKey(std::wstring_view key) {
  thread_local std::wstring held;
  held.assign(key);
  return held;
}

// Truncation makes 2.9 into 2 and -2.9 into -2, while 3000000000 is held at 2147483647 and a value
// that is not a number gives 0.
int JewelConfigFile::Int(const std::wstring& section, std::wstring_view key, double def) {
  // A missing key's whole-number default is the number its written form
  // reads back as.
  const bool whole = def == std::trunc(def) && std::fabs(def) < 1e15;
  // Only a whole default below 1e15 in size may skip the look-up; a fractional one, such as 0.5,
  // goes through Value even when the key is missing.
  const double v =
      whole && !MayFind(section, key) ? def : static_cast<double>(Value(section, HeldKey(key), def));
  // Truncated toward zero; values beyond int are held at its ends.
  if (!(v == v)) return 0;
  // The clamp has to come before the cast, because converting a double outside the range of int is
  // undefined. It would let a NaN through, which is why that case has already returned.
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

int JewelConfigFile::RequiredInt(const std::wstring& section, std::wstring_view key) {
  const double v = Value(section, HeldKey(key), kRequired);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

// The flag is tested after truncation: 0.5 counts as false, while 1, 2 and -1 count as true.
bool JewelConfigFile::Bool(const std::wstring& section, std::wstring_view key, double def) {
  return Int(section, key, def) != 0;
}

// A null def also takes the full look-up; it is tested first because wcscmp must not be given a
// null pointer.
std::wstring JewelConfigFile::Text(const std::wstring& section, std::wstring_view key, const wchar_t* def) {
  // A required key that is missing goes the long way, which reports it.
  if (def && std::wcscmp(def, kRequired) != 0 && !MayFind(section, key)) return def;
  return Value(section, HeldKey(key), def).Text();
}

FrPoint JewelConfigFile::PointValue(const std::wstring& section, std::wstring_view key, const FrPoint& def) {
  return MayFind(section, key) ? ValueAsPoint(section, HeldKey(key), def) : def;
}

Dimension JewelConfigFile::DimensionValue(const std::wstring& section, std::wstring_view key,
                                          const Dimension& def) {
  return MayFind(section, key) ? ValueAsDimension(section, HeldKey(key), def) : def;
}

Color JewelConfigFile::ColorValue(const std::wstring& section, std::wstring_view key, const Color& def) {
  return MayFind(section, key) ? ValueAsColor(section, HeldKey(key), def) : def;
}

void JewelConfigFile::ReadGame() {
  const std::wstring s = L"game";
  numLevels = Int(s, L"numlevels", 1);
  // Every per-level table is sized from this value: the music table holds
  // levels 1 to 11, so a larger count would index past it.
  if (numLevels < 0 || numLevels > kMaxLevels) {
    // Kept apart from numLevels so that the message can show both numbers: 15 is reported and
    // replaced by 11, -2 by 0.
    const int clamped = std::clamp(numLevels, 0, kMaxLevels);
    DebugVar2(0, L"numlevels %d is outside 0 to %d: %d levels are read", numLevels, kMaxLevels, clamped);
    numLevels = clamped;
  }
  maxRoundsPerLevel = Int(s, L"maxroundsperlevel", 1);
  // Every level is searched for this many rounds: a huge count would keep
  // the reader looking for rounds that are not there for hours.
  if (maxRoundsPerLevel < 0 || maxRoundsPerLevel > kMaxRoundsPerLevel) {
    const int clamped = std::clamp(maxRoundsPerLevel, 0, kMaxRoundsPerLevel);
    DebugVar2(0, L"maxroundsperlevel %d is outside 0 to %d: %d rounds are looked for", maxRoundsPerLevel,
              kMaxRoundsPerLevel, clamped);
    maxRoundsPerLevel = clamped;
  }
  finalLevel = Int(s, L"finallevel", 0);
  bonusLevel = Int(s, L"bonuslevel", 0);
  tournamentLevel = Int(s, L"tournamentlevel", 0);
  winOnFirstMove = Bool(s, L"winonfirstmove", 0);
  spaceDim = DimensionValue(s, L"spacedim", Dimension(0, 0));
  startPoints = Int(s, L"startpoints", 1);
  silverPoints = Int(s, L"silverpoints", 25);
  goldPoints = Int(s, L"goldpoints", 50);
  incPoints = Int(s, L"incpoints", 1);
  maxMultiple = Int(s, L"maxmultiple", 10);
  curseBonusDeduction = Int(s, L"cursebonusdeduction", 25);
  curseBonus = Int(s, L"cursebonus", 74);
  dialogFadeTime = Int(s, L"dialogfadetime", 200);
  dialogShadow = PointValue(s, L"dialogshadow", kOrigin);
  // One pair carries two numbers, the start in x and the maximum in y; when the key is missing
  // these are 100 and 5000.
  const FrPoint winBonus = PointValue(s, L"winbonuspoints", FrPoint(100, 5000));
  winBonusStart = winBonus.x;
  winBonusMax = winBonus.y;
  winBonusIncrement = Int(s, L"winbonusincrement", 10);
}

// Level n is stored at index n - 1. The test for n below 1 is needed for 0, which would pass the
// size test and then read before the first entry. The record stays owned by levels, so the pointer
// must not outlive this object.
const JewelLevelRecord* JewelConfigFile::GetLevel(int n) const {
  if (n < 1 || static_cast<size_t>(n) > levels.size()) return nullptr;
  return levels[n - 1].get();
}

const RoundRecord* JewelConfigFile::GetRound(int n, int r) const {
  const JewelLevelRecord* level = GetLevel(n);
  return level ? level->GetRound(r) : nullptr;
}

// Reads the sections block by block. Places and colours fall back to the origin and to black,
// whereas the widths, times and fonts here are required keys without a fallback of their own.
void JewelConfigFile::ReadTheRest() {
  // The numbered keys are built in one string, each used before the next.
  std::wstring keyText;
  // Inside this function the name hides jewelkeys::Key. The lambda returns a reference to keyText,
  // so two calls in one argument list would both end up naming the key built last.
  auto Key = [&keyText](const wchar_t* format, int n) -> const std::wstring& {
    jewelkeys::KeyTo(keyText, format, n);
    return keyText;
  };
  // Entry 0 is a spare that lets the tables be indexed by level number: 11 levels need 12 entries,
  // 0 to 11.
  const size_t perLevel = static_cast<size_t>(numLevels) + 1;
  {
    const std::wstring s = L"popuppoints";
    popupPointsColor = ColorValue(s, L"col", kBlack);
    popupPointsShadow = PointValue(s, L"shadow", kOrigin);
    popupPointsWidth = RequiredInt(s, L"width");
    popupPointsJustify = RequiredInt(s, L"justify");
    popupPointsTime = RequiredInt(s, L"time");
    popupPointsDistance = RequiredInt(s, L"distance");
    popupPointsFont = ConfigImageLoader::RegisteredFont(Text(s, L"RegisteredFont", kRequired));
  }
  {
    const std::wstring s = L"bigtext";
    for (int i = 1; i < kBigTextOffsets; ++i) bigTextOffsets[i] = Int(s, Key(L"bigtextoffset%d", i), 0);
    bonusModeCenterPos = PointValue(s, L"bonusmodecenterpos", kOrigin);
    completeCenterPos = PointValue(s, L"completecenterpos", kOrigin);
    jewelAwardedCenterPos = PointValue(s, L"jewelawardedcenterpos", kOrigin);
    readySetGoCenterPos = PointValue(s, L"readysetgocenterpos", kOrigin);
    trophyAwardedCenterPos = PointValue(s, L"trophyawardedcenterpos", kOrigin);
    bonusPos = PointValue(s, L"bonuspos", kOrigin);
    bonusDigitsPos = PointValue(s, L"bonusdigitspos", kOrigin);
    bonusDigitsOffsetPos = PointValue(s, L"bonusdigitsoffsetpos", kOrigin);
  }
  {
    const std::wstring s = L"timer";
    timerTicks = RequiredInt(s, L"ticks");
    timerPos.assign(perLevel, kOrigin);
    timerEyePos.assign(perLevel, kOrigin);
    timerEyeFlashOffset.assign(perLevel, kOrigin);
    timerTongueOffset.assign(perLevel, kOrigin);
    for (int l = 1; l <= numLevels; ++l) {
      timerPos[l] = PointValue(s, Key(L"pos%d", l), kOrigin);
      timerEyePos[l] = PointValue(s, Key(L"eyepos%d", l), kOrigin);
      timerEyeFlashOffset[l] = PointValue(s, Key(L"eyeflashoffset%d", l), kOrigin);
      timerTongueOffset[l] = PointValue(s, Key(L"tongueoffset%d", l), kOrigin);
    }
  }
  {
    const std::wstring s = L"tournament_room";
    trophy5InARowPos = PointValue(s, L"Trophy5InARowPos", kOrigin);
    trophyWon20GamesPos = PointValue(s, L"TrophyWon20GamesPos", kOrigin);
    trophyPlayedAllBoardsPos = PointValue(s, L"TrophyPlayedAllBoardsPos", kOrigin);
    jewelBoardButtonPos = PointValue(s, L"jewel_board_button_pos", kOrigin);
    playButtonPos = PointValue(s, L"play_button_pos", kOrigin);
    playerStatsButtonPos = PointValue(s, L"player_stats_button_pos", kOrigin);
    returnToMapButtonPos = PointValue(s, L"return_to_map_button_pos", kOrigin);
  }
  {
    const std::wstring s = L"menubutton";
    menuButtonPosMapRoom = PointValue(s, L"posmaproom", kOrigin);
    menuButtonPosTournamentRoom = PointValue(s, L"postournamentroom", kOrigin);
    menuButtonPos.assign(perLevel, kOrigin);
    menuButtonHotRect.assign(perLevel, kOrigin);
    menuButtonHotRectDim.assign(perLevel, Dimension(0, 0));
    for (int l = 1; l <= numLevels; ++l) {
      menuButtonPos[l] = PointValue(s, Key(L"pos%d", l), kOrigin);
      menuButtonHotRect[l] = PointValue(s, Key(L"hotrect%d", l), kOrigin);
      menuButtonHotRectDim[l] = DimensionValue(s, Key(L"hotrectdim%d", l), Dimension(0, 0));
    }
  }
  {
    const std::wstring s = L"specialbutton";
    specialButtonPos = PointValue(s, L"pos", kOrigin);
    specialButtonTarget = PointValue(s, L"target", kOrigin);
    specialButtonNumsOffset = PointValue(s, L"numsoffset", kOrigin);
    specialButtonLabelOffset = PointValue(s, L"labeloffset", kOrigin);
    specialButtonTournamentPos = PointValue(s, L"tournamentpos", kOrigin);
    specialButtonTournamentNumsOffset = PointValue(s, L"tournamentnumsoffset", kOrigin);
    specialButtonTournamentLabelOffset = PointValue(s, L"tournamentlabeloffset", kOrigin);
  }
  tournamentButtonPos = PointValue(L"tournamentbutton", L"pos", kOrigin);
  mapReturnToLobbyButtonPos = PointValue(L"map_return_to_lobby_button", L"pos", kOrigin);
  {
    const std::wstring s = L"score";
    scorePos = PointValue(s, L"pos", kOrigin);
    scoreLabelPos = PointValue(s, L"lablepos", kOrigin);
    scoreColor = ColorValue(s, L"col", kBlack);
    scoreShadow = PointValue(s, L"shadow", kOrigin);
    scoreWidth = RequiredInt(s, L"width");
    scoreLabelWidth = RequiredInt(s, L"lablewidth");
    scoreFont = ConfigImageLoader::RegisteredFont(Text(s, L"RegisteredFont", kRequired));
  }
  {
    const std::wstring s = L"silvercoinsnumber";
    silverCoinsNumberPos = PointValue(s, L"pos", kOrigin);
    silverCoinsNumberColor = ColorValue(s, L"col", kBlack);
    silverCoinsNumberShadow = PointValue(s, L"shadow", kOrigin);
    silverCoinsNumberWidth = RequiredInt(s, L"width");
    silverCoinsNumberFont = ConfigImageLoader::RegisteredFont(Text(s, L"RegisteredFont", kRequired));
  }
  ReadTournamentResults();
  {
    const std::wstring s = L"music";
    // This table has a fixed size of 12 entries, so l stays inside it only because ReadGame holds
    // numLevels to 11 at most. Entries above numLevels stay empty strings.
    for (int l = 1; l <= numLevels; ++l) ambientMusic[l] = Text(s, Key(L"AU_AMBIENT_LEVEL%d", l), kRequired);
    endRoundMusic = Text(s, L"AU_ENDROUND_MUSIC", kRequired);
  }
  {
    const std::wstring s = L"hints";
    hintPos = PointValue(s, L"hintpos", kOrigin);
    hintButtonPos = PointValue(s, L"buttonpos", kOrigin);
    hintBalloonImage = Text(s, L"balloonimgpath", L"");
    hintBalloon2Image = Text(s, L"balloon2imgpath", L"");
    hintBalloon3Image = Text(s, L"balloon3imgpath", L"");
    hintDoneSmallImage = Text(s, L"donesmallimgpath", L"");
    for (int i = 1; i < kHintImages; ++i) hintImages[i] = Text(s, Key(L"hint%dimgpath", i), L"");
  }
  scoreText = Text(L"text", L"score", kRequired);
}

// Fills no members; it hands each section's place keys to NoteMissingPlaces with a phrase for what
// they place. The keys are written out a second time here, so a place key renamed in ReadTheRest
// has to be renamed here too.
void JewelConfigFile::NotePlaces() {
  std::vector<std::wstring> timer, menu;
  for (int l = 1; l <= numLevels; ++l) {
    // Here Key is jewelkeys::Key, not the lambda of ReadTheRest. With 11 levels the loop makes 44
    // timer keys and 33 menu button keys.
    for (const wchar_t* k : {L"pos%d", L"eyepos%d", L"eyeflashoffset%d", L"tongueoffset%d"}) timer.push_back(Key(k, l));
    for (const wchar_t* k : {L"pos%d", L"hotrect%d", L"hotrectdim%d"}) menu.push_back(Key(k, l));
  }
  NoteMissingPlaces(L"timer", timer, L"the round's clock and its eyes");
  NoteMissingPlaces(L"specialbutton",
                    {L"pos", L"numsoffset", L"labeloffset", L"tournamentpos", L"tournamentnumsoffset",
                     L"tournamentlabeloffset"},
                    L"the free-gold button, its count and its label");
  NoteMissingPlaces(L"menubutton", menu, L"the round's menu button");
  NoteMissingPlaces(L"score", {L"pos", L"lablepos"}, L"the score and its label");
  NoteMissingPlaces(L"silvercoinsnumber", {L"pos"}, L"the coin count");
  NoteMissingPlaces(L"bigtext",
                    {L"readysetgocenterpos", L"completecenterpos", L"bonusmodecenterpos", L"jewelawardedcenterpos",
                     L"trophyawardedcenterpos", L"bonuspos", L"bonusdigitspos", L"bonusdigitsoffsetpos"},
                    L"the round's big texts");
  NoteMissingPlaces(L"hints", {L"hintpos", L"buttonpos"}, L"the hint balloon and its button");
  NoteMissingPlaces(L"tournament_room",
                    {L"Trophy5InARowPos", L"TrophyWon20GamesPos", L"TrophyPlayedAllBoardsPos",
                     L"jewel_board_button_pos", L"play_button_pos", L"player_stats_button_pos",
                     L"return_to_map_button_pos"},
                    L"the tournament room's trophies and buttons");
}

// The images loaded here are held as raw pointers and given back in the destructor's fourth step,
// so a new one has to be added to that list as well.
void JewelConfigFile::ReadTournamentResults() {
  const std::wstring s = L"tournamentresults";
  auto shared = [&](const wchar_t* key) { return ConfigImageLoader::SmartNewImage(*this, s, key, L"", false, 1, 1); };
  beatAverageImage = shared(L"beataverageimgname");
  beatAveragePos = PointValue(s, L"beataveragepos", kOrigin);
  bestScoreImage = shared(L"bestscoreimgname");
  bestScorePos = PointValue(s, L"bestscorepos", kOrigin);
  // One image serves two places, the opponent's and the player's, so it is loaded and released
  // once.
  coinIndicatorImage = shared(L"coinindicatorimgname");
  coinIndicatorOpponentPos = PointValue(s, L"coinindicatoropponentpos", kOrigin);
  coinIndicatorPlayerPos = PointValue(s, L"coinindicatorplayerpos", kOrigin);
  overlayImage = shared(L"overlayimgname");
  overlayPos = PointValue(s, L"overlaypos", kOrigin);
  personalBestScoreImage = shared(L"personalbestscoreimgname");
  personalBestScorePos = PointValue(s, L"personalbestscorepos", kOrigin);
  youWinImage = shared(L"youwinimgname");
  youWinPos = PointValue(s, L"youwinpos", kOrigin);
}

// The body runs before the members and the ConfigFile base are destroyed, so both are still usable
// during these steps. Audio::Close is called for any description that is destroyed, even one read
// from bytes in memory.
JewelConfigFile::~JewelConfigFile() {
  // 1. levels from the front, each one's rounds first
  while (!levels.empty()) {
    // The record leaves the vector before its rounds are destroyed, so levels does not hold a
    // half-emptied record in the meantime.
    std::unique_ptr<JewelLevelRecord> level = std::move(levels.front());
    levels.erase(levels.begin());
    while (!level->rounds.empty()) level->rounds.erase(level->rounds.begin());
    level.reset();
  }
  // 2. item and buried images, then their tables
  for (ImageTable* table : {&itemImages, &itemImagesM, &itemImagesM1, &itemImagesM2, &itemImagesFall,
                            &itemImagesFall1, &buriedImages}) {
    // The reference matters: null is written into the table itself, so no released pointer is left
    // behind.
    for (Image*& image : *table) {
      ConfigImageLoader::Release(image);
      image = nullptr;
    }
  }
  // 3. the eight space images, the timer tables, the menu-button tables and
  // the big-text offsets
  for (Image** image : {&normalSpaceImage, &silverSpaceImage, &goldSpaceImage, &miniSpace0Image, &miniSpaceImage,
                        &silverSpaceImage2, &goldSpaceImage2, &goldSpaceImage3}) {
    ConfigImageLoader::Release(*image);
    *image = nullptr;
  }
  timerPos.clear();
  timerEyePos.clear();
  timerEyeFlashOffset.clear();
  timerTongueOffset.clear();
  menuButtonPos.clear();
  menuButtonHotRect.clear();
  menuButtonHotRectDim.clear();
  bigTextOffsets.fill(0);
  // 4. the markers and the tournament-result images
  for (Image** image : {&markerMoveImage, &markerSelectImage, &beatAverageImage, &bestScoreImage,
                        &coinIndicatorImage, &overlayImage, &personalBestScoreImage, &youWinImage}) {
    ConfigImageLoader::Release(*image);
    *image = nullptr;
  }
  // 5. the audio output, then the base
  Audio::Close();
}
