// KXResultsDialog: the results board after a tournament game: the outcome,
// both players, the scores, the rating and its change, the win record and
// the board's top score, with one badge (the top score, a personal best or
// the board's average beaten).  Laid out from section "dialog" of
// "cfg/dtournament.cfg"; FormatTournamentResults fills it once and stores
// the new rating and record in the player file.  Main thread only.
#pragma once

#include <string>

#include "framework/dialogs/CastMemberDialogResizable.h"

class JewelConfigFile;
class JewelGameTournament;
class TournamentRoomHost;

class KXResultsDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDialogId = 145;
  static constexpr size_t kLongRecord = 26;  // a longer win record takes the small font
  static constexpr int kTitleItem = 21, kOutcomeItem = 1, kBoardItem = 2, kWinnerMarkerItem = 148;

  enum class Badge { kNone, kTopScore, kPersonalBest, kBeatAverage };

  // What the board shows, worked out from the game's values.
  struct Facts {
    float result = 0.0f;
    int level = 0, round = 0, seed = 0;
    int oldRating = 0, newRating = 0;
    int wins = 0, losses = 0, ties = 0;
    int score = 0, opponentScore = 0, referenceScore = 0;
    std::wstring topName, topLocation;
    int todaysTopScore = 0;
    std::wstring todaysName, todaysLocation;
    std::wstring opponentName, opponentLocation;
    int previousBest = 0, storedBest = 0;
  };
  struct Summary {
    bool win = false, tie = false;
    std::wstring title, outcome, board;
    std::wstring ratingLabel, ratingValue, ratingChange;
    std::wstring record;
    bool smallRecord = false;
    std::wstring topLabel;
    int topScore = 0;
    std::wstring holderName, holderLocation;
    bool beatAverage = false;
    Badge badge = Badge::kNone;
  };
  // The string table's texts are looked up here.
  static Summary Summarise(const Facts& facts);

  KXResultsDialog(TournamentRoomHost* script, JewelConfigFile* levels, ConfigFile* description, Cast* cast, int id,
                  DialogAttributes* attributes, DialogListener* listener);
  ~KXResultsDialog() override;
  KXResultsDialog(const KXResultsDialog&) = delete;
  KXResultsDialog& operator=(const KXResultsDialog&) = delete;

  // Fills the board from the finished game; `previousBest` is the player's
  // best on this board before the game.
  void FormatTournamentResults(JewelGameTournament& game, int previousBest);
  const Summary& GetSummary() const { return _summary; }

 private:
  DialogItem* SetItem(int id, const std::wstring& text);
  Font* FontOf(const std::wstring& section, const std::wstring& label, const wchar_t* fallback);
  FrPoint PosOf(const std::wstring& label);
  int Width(Font* font, const std::wstring& text);

  ConfigFile* _description = nullptr;
  JewelConfigFile* _levels = nullptr;
  TournamentRoomHost* _script = nullptr;
  Summary _summary;
};
