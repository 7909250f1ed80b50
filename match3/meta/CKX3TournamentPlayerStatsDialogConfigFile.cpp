// The tournament statistics' layout keys.
#include "match3/meta/CKX3TournamentPlayerStatsDialogConfigFile.h"

// Reads the statistics dialog's layout once, at construction, from the section named to the base
// class. The dialog's constructor uses the fonts, colours, images and fixed points, while Refresh
// uses the offsets and count points each time it lays out the record. The numbers given to Int
// repeat the header's initial values, so change both together.
CKX3TournamentPlayerStatsDialogConfigFile::CKX3TournamentPlayerStatsDialogConfigFile()
    : CKX3CustomDialogConfigFile(L"tournament_player_stats_dialog", L"CKX3TournamentPlayerStatsDialogConfigFile") {
  // Refresh adds a space after this separator itself.
  playerNameTextSeparator = Text(L"PlayerNameTextSeparator");
  playerNameOffsetY = Int(L"PlayerNameOffsetY", 50);
  playerNameFont = FontOf(L"PlayerNameFont");
  playerNameColor = Colour(L"PlayerNameColor");
  changePlayerButtonOffsetX = Int(L"ChangePlayerButtonOffsetX", 7);
  changePlayerButtonImg = Text(L"ChangePlayerButtonImg");
  ratingValueFont = FontOf(L"RatingValueFont");
  ratingValueColor = Colour(L"RatingValueColor");
  currentRatingOffsetY = Int(L"CurrentRatingOffsetY", 150);
  highestRatingOffsetY = Int(L"HighestRatingOffsetY", 200);
  lastRatingOffsetY = Int(L"LastRatingOffsetY", 250);
  lastRatingUpText = Text(L"LastRatingUpText");
  lastRatingDownText = Text(L"LastRatingDownText");
  totalPlayedCountPos = Point(L"TotalPlayedCountPos");
  winsCountPos = Point(L"WinsCountPos");
  lossesCountPos = Point(L"LossesCountPos");
  tiesCountPos = Point(L"TiesCountPos");
  ratingAverageScoreOffsetY = Int(L"RatingAverageScoreOffsetY", 300);
  // Key numbers start at 1 and indices at 0, the same shift as in GetTrophyBox.
  trophyPos[0] = Point(L"Trophy1Pos");
  trophyPos[1] = Point(L"Trophy2Pos");
  trophyPos[2] = Point(L"Trophy3Pos");
  trophiesCheckboxImg = Text(L"TrophiesCheckboxImg");
  okButtonImg = Text(L"OkButtonImg");
  okButtonPos = Point(L"OkButtonPos");
}
