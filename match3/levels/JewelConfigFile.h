// JewelConfigFile: the match-three game's level description ("cfg/jewel.cfg"),
// read once and completely by the constructor: the game constants, the level,
// round and item-slot records, the board's space, marker and item images, the
// screen places of the board's texts and buttons, the music names and the
// hint images.  Other parts look further keys of the same file up at run time
// through the inherited ConfigFile look-ups.
//
//   JewelConfigFile.cpp        the constants, the remaining sections, destruction
//   JewelConfigFileLevels.cpp  levels, rounds and item slots
//   JewelConfigFileImages.cpp  the "spacesitems" section
//
// Depends on framework/ConfigFile and the image seam (ConfigImageLoader).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "match3/levels/JewelLevelRecord.h"

class Font;
class Image;

class JewelConfigFile : public ConfigFile {
 public:
  static constexpr int kMaxLevels = 11;      // the music table holds levels 1 to 11
  static constexpr int kItemKinds = 31;      // item kinds 0 to 30
  static constexpr int kBigTextOffsets = 12;  // entries 1 to 11
  static constexpr int kHintImages = 16;     // entries 1 to 15
  static constexpr int kMaxFrames = 256;     // frames of one item strip
  static constexpr int kMaxRoundsPerLevel = 100;  // rounds looked for in one level

  JewelConfigFile(const std::wstring& path, bool paceLoading);
  // Reads the description from bytes already in memory; name stands for the
  // file in messages.
  JewelConfigFile(const std::wstring& name, const std::string& bytes);
  ~JewelConfigFile() override;

  // The n-th level (1-based position) or null.
  const JewelLevelRecord* GetLevel(int n) const;
  // Round r of the n-th level, both by position, or null.
  const RoundRecord* GetRound(int n, int r) const;

  using ImageTable = std::array<Image*, kItemKinds>;

  // 1. levels
  std::vector<std::unique_ptr<JewelLevelRecord>> levels;
  // 2. game constants
  Dimension spaceDim;
  int numLevels = 0;
  int maxRoundsPerLevel = 0;
  int finalLevel = 0;
  int bonusLevel = 0;
  int tournamentLevel = 0;
  bool winOnFirstMove = false;
  int startPoints = 0;
  int incPoints = 0;
  int maxMultiple = 0;
  int silverPoints = 0;
  int goldPoints = 0;
  int curseBonusDeduction = 0;
  int curseBonus = 0;
  int dialogFadeTime = 0;
  FrPoint dialogShadow;
  int winBonusStart = 0;
  int winBonusMax = 0;
  int winBonusIncrement = 0;
  // 3. board images
  FrPoint itemShadow;
  Image* normalSpaceImage = nullptr;
  Image* silverSpaceImage = nullptr;
  Image* goldSpaceImage = nullptr;
  Image* miniSpace0Image = nullptr;
  Image* miniSpaceImage = nullptr;
  Image* silverSpaceImage2 = nullptr;
  Image* goldSpaceImage2 = nullptr;
  Image* goldSpaceImage3 = nullptr;
  Image* markerMoveImage = nullptr;
  Image* markerSelectImage = nullptr;
  std::array<int, kItemKinds> itemMouseOverLastFrame{};
  ImageTable itemImages{};
  ImageTable itemImagesM{};
  ImageTable itemImagesM1{};
  ImageTable itemImagesM2{};
  ImageTable itemImagesFall{};
  ImageTable itemImagesFall1{};
  ImageTable buriedImages{};
  // 4. points pop-up
  Color popupPointsColor;
  FrPoint popupPointsShadow;
  int popupPointsWidth = 0;
  int popupPointsJustify = 0;
  Font* popupPointsFont = nullptr;  // registered, not owned
  int popupPointsTime = 0;
  int popupPointsDistance = 0;
  // 5. big texts
  std::array<int, kBigTextOffsets> bigTextOffsets{};
  FrPoint bonusModeCenterPos, completeCenterPos, jewelAwardedCenterPos, readySetGoCenterPos, trophyAwardedCenterPos,
      bonusPos, bonusDigitsPos, bonusDigitsOffsetPos;
  // 6. round timer, numLevels + 1 entries indexed by level number
  std::vector<FrPoint> timerPos, timerEyePos, timerEyeFlashOffset, timerTongueOffset;
  int timerTicks = 0;
  // 7. tournament room
  FrPoint trophy5InARowPos, trophyWon20GamesPos, trophyPlayedAllBoardsPos, jewelBoardButtonPos, playButtonPos,
      playerStatsButtonPos, returnToMapButtonPos;
  // 8. menu buttons, numLevels + 1 entries indexed by level number
  std::vector<FrPoint> menuButtonPos, menuButtonHotRect;
  std::vector<Dimension> menuButtonHotRectDim;
  FrPoint menuButtonPosMapRoom, menuButtonPosTournamentRoom;
  // 9. special button
  FrPoint specialButtonLabelOffset, specialButtonPos, specialButtonTarget, specialButtonNumsOffset,
      specialButtonTournamentLabelOffset, specialButtonTournamentPos, specialButtonTournamentNumsOffset;
  // 10. single buttons
  FrPoint tournamentButtonPos, mapReturnToLobbyButtonPos;
  // 11. score
  FrPoint scorePos, scoreLabelPos, scoreShadow;
  Color scoreColor;
  int scoreWidth = 0;
  int scoreLabelWidth = 0;
  Font* scoreFont = nullptr;  // registered, not owned
  // 12. silver coin count
  FrPoint silverCoinsNumberPos;
  Color silverCoinsNumberColor;
  FrPoint silverCoinsNumberShadow;
  int silverCoinsNumberWidth = 0;
  Font* silverCoinsNumberFont = nullptr;  // registered, not owned
  // 13. tournament results
  Image* beatAverageImage = nullptr;
  FrPoint beatAveragePos;
  Image* bestScoreImage = nullptr;
  FrPoint bestScorePos;
  Image* coinIndicatorImage = nullptr;
  FrPoint coinIndicatorOpponentPos, coinIndicatorPlayerPos;
  Image* overlayImage = nullptr;
  FrPoint overlayPos;
  Image* personalBestScoreImage = nullptr;
  FrPoint personalBestScorePos;
  Image* youWinImage = nullptr;
  FrPoint youWinPos;
  // 14. music, indexed by level number
  std::array<std::wstring, kMaxLevels + 1> ambientMusic;
  std::wstring endRoundMusic;
  // 15. hints
  FrPoint hintPos, hintButtonPos;
  std::wstring hintBalloonImage, hintBalloon2Image, hintBalloon3Image, hintDoneSmallImage;
  std::array<std::wstring, kHintImages> hintImages;
  // 16. text
  std::wstring scoreText;

 private:
  // Reading helpers: a number truncated toward zero, a flag (int not 0).
  // Keys are taken as views: a missing key is answered without a string
  // being made for it, and a found one is read through HeldKey.
  int Int(const std::wstring& section, std::wstring_view key, double def);
  int RequiredInt(const std::wstring& section, std::wstring_view key);
  bool Bool(const std::wstring& section, std::wstring_view key, double def);
  std::wstring Text(const std::wstring& section, std::wstring_view key, const wchar_t* def);
  // The inherited pair and colour look-ups, answering a missing key's
  // default at once.
  FrPoint PointValue(const std::wstring& section, std::wstring_view key, const FrPoint& def);
  Dimension DimensionValue(const std::wstring& section, std::wstring_view key, const Dimension& def);
  Color ColorValue(const std::wstring& section, std::wstring_view key, const Color& def);
  // False when no look-up can answer the key.  Only while the description
  // is read: the file has no parent and no run-time values yet, so with no
  // global settings its own keys are all a look-up finds.  Most keys of a
  // description are missing, and a missing key's default needs no look-up.
  bool MayFind(const std::wstring& section, std::wstring_view key) const;
  // The key as the inherited look-ups take it, in a string kept for the
  // thread (valid until the thread's next call).
  static const std::wstring& HeldKey(std::wstring_view key);

  void ReadGame();
  void ReadLevels();
  // section is the level's ("level<n>").
  std::unique_ptr<RoundRecord> ReadRound(const std::wstring& section, int level, int round);
  int ReadSlot(RoundRecord& round, const std::wstring& section, int level, int k, int into);
  void ReadSpacesItems();
  void ReadTheRest();
  void ReadTournamentResults();
  // Names in the log the sections and keys that place the round's and the
  // tournament room's items and that the file lacks.
  void NotePlaces();
};
