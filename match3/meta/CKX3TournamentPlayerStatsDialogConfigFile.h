// CKX3TournamentPlayerStatsDialogConfigFile: the tournament statistics'
// layout, section "tournament_player_stats_dialog" of
// "cfg/KX3CustomDialogs.cfg": the name line and its change-player button,
// the rating lines, the four game counts, the beat-average share, the
// three trophy boxes and the OK button.  Main thread only.
#pragma once

#include <string>

#include "match3/meta/CKX3CustomDialogConfigFile.h"

class CKX3TournamentPlayerStatsDialogConfigFile : public CKX3CustomDialogConfigFile {
 public:
  CKX3TournamentPlayerStatsDialogConfigFile();

  std::wstring playerNameTextSeparator;
  int playerNameOffsetY = 50;
  Font* playerNameFont = nullptr;
  Color playerNameColor;
  int changePlayerButtonOffsetX = 7;
  std::wstring changePlayerButtonImg;
  Font* ratingValueFont = nullptr;
  Color ratingValueColor;
  int currentRatingOffsetY = 150;
  int highestRatingOffsetY = 200;
  int lastRatingOffsetY = 250;
  std::wstring lastRatingUpText;
  std::wstring lastRatingDownText;
  FrPoint totalPlayedCountPos;
  FrPoint winsCountPos;
  FrPoint lossesCountPos;
  FrPoint tiesCountPos;
  int ratingAverageScoreOffsetY = 300;
  FrPoint trophyPos[3];
  std::wstring trophiesCheckboxImg;
  std::wstring okButtonImg;
  FrPoint okButtonPos;
};
