// OpponentDisplay: the panel beside the player's board in a tournament game
// and against a recorded or computer opponent (game mode 5): the
// opponent's name, location, rating, score and special count, and a mini
// board that shows, cell by cell, the spaces the opponent turned gold.
// The opponent's moves arrive as MoveInfo records; once every mini space
// is gold the panel enters its bonus mode.  A sub-scene of its own: every
// text, mini space and effect lives in its inner cast.
//
// Depends on the level description, the player's rules model (the board's
// size, cells and round), the cell sprite (JewelSpace, in its mini form)
// and the script through JewelBoardHost.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/scene/CastMemberAnimationManager.h"
#include "match3/rules/JewelGameLogic.h"

class BonusImage;
class Image;
class CastMemberTextImage;
class JewelBoardHost;
class JewelConfigFile;
class JewelGame;
class JewelSpace;
class MoveInfo;

class OpponentDisplay : public CastMemberAnimationManager {
 public:
  static constexpr int kMiniCell = 13;
  static constexpr int kTextPriority = 5, kTextWidth = 200;
  static constexpr int kTextX = 18;
  static constexpr int kNameY = 13, kLocationY = 33, kRatingY = 47, kSpecialY = 238, kScoreY = 251;
  static constexpr int kBlinks = 4;
  // Effects and where they stand on the panel.
  static constexpr int kBonusModeState = 110;
  static constexpr int kBonusModeX = 10, kBonusModeY = 120;
  static constexpr int kSpecialWithCoinsState = 40, kSpecialState = 41, kCoinState = 50;
  static constexpr int kSpecialX = 16, kSpecialY2 = 197;
  static constexpr int kCoinX = 12, kCoinStep = 35, kCoinY = 100;
  static constexpr int kMiniBonusX = 4, kMiniBonusY = 104;

  // On the script's application with a copy of `picture` (the mini board's
  // picture, which stays the caller's) at (x, y).
  // `board` is the player's board view (its opponent source tells a
  // computer opponent apart; null: none).  All are held, not owned.
  OpponentDisplay(JewelBoardHost* script, Cast* cast, JewelConfigFile* config, JewelGameLogic* logic,
                  Image* picture, int x, int y, int priority, JewelGame* board = nullptr);
  // Takes every mini space out of the inner cast before the cast goes.
  ~OpponentDisplay() override;

  // The panel keeps the picture it was made from (its own picture shares
  // the picture's pixels) until it goes.
  void KeepPicture(std::unique_ptr<Image> picture);
  // The mini spaces and the texts.
  void BuildMiniBoard(const std::wstring& name, const std::wstring& location, int rating);
  void SetName(const std::wstring& name);
  void SetLocation(const std::wstring& location);
  void SetRating(int rating);
  void SetScore(int score);
  void SetSpecialCount(int count);
  void DecrementSpecialCount();
  // Adds a bonus counter's total; the last counter to finish sends the
  // script on to state 149 after 2000 ms.
  void AddScore(int points);
  // Shows one of the opponent's moves; with `once`, each of its four
  // effects plays at most once over the rest of a catch-up.
  void ApplyOpponentMove(const MoveInfo& move, bool once);
  bool IsMiniBoardComplete() const;
  void StartMiniBonusMode(bool quiet);
  void ShowMiniBonus();
  void AddMiniSpecialAnimation(bool withCoins);
  void AddMiniCoinAnimation(int index, int delay);

  // For the game flow and tests.
  int GetScore() const { return _score; }
  int GetSpecialCount() const { return _specialCount; }
  bool IsBonusMode() const { return _bonusMode; }
  JewelSpace* GetMiniSpace(int column, int row) const;
  CastMemberTextImage* GetNameText() const { return _nameText; }
  CastMemberTextImage* GetLocationText() const { return _locationText; }
  CastMemberTextImage* GetRatingText() const { return _ratingText; }
  CastMemberTextImage* GetScoreText() const { return _scoreText; }
  CastMemberTextImage* GetSpecialText() const { return _specialText; }
  Cast* GetInnerCast();
  // The cast that holds the panel.
  Cast* GetHolderCast() const { return _holder; }
  // The mini bonus counter (null until one is made and after it has gone).
  BonusImage* GetMiniBonus() const { return _miniBonus; }

 private:
  // What the mini bonus counter asks of the panel.
  class MiniBonusHost;
  static constexpr int kColumns = JewelGameLogic::kColumns;
  static constexpr int kRows = JewelGameLogic::kRows;
  enum Once { kGoldSound, kSpecialAdded, kSpecialSpent, kScoreSound, kOnceCount };

  bool OpponentGame() const;
  CastMemberTextImage* MakeText(const wchar_t* font, int y, const std::wstring& text);
  void PlaySound(const wchar_t* name);
  void PlaySoundOneOf(const wchar_t* group);

  bool _once[kOnceCount] = {false, false, false, false};
  JewelBoardHost* _script;
  JewelConfigFile* _config;
  Cast* _holder;
  JewelGameLogic* _logic;
  int _columns = 0;
  int _rows = 0;
  int _miniX = 0;
  int _miniY = 0;
  int _specialCount = 0;
  int _score = 0;
  bool _bonusMode = false;
  CastMemberTextImage* _nameText = nullptr;
  CastMemberTextImage* _locationText = nullptr;
  CastMemberTextImage* _ratingText = nullptr;
  CastMemberTextImage* _scoreText = nullptr;
  CastMemberTextImage* _specialText = nullptr;
  std::wstring _fromLabel, _ratingLabel, _scoreLabel, _specialLabel, _silverLabel;
  JewelSpace* _boardSpaces[kColumns][kRows]{};
  BonusImage* _miniBonus = nullptr;
  std::unique_ptr<MiniBonusHost> _miniBonusHost;
  JewelGame* _board;
  std::unique_ptr<Image> _picture;
};
