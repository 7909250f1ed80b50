/*
 * Turns recorded moves into a running score, a special count and gold cells on a grid of small
 * sprites, with sounds and effects along the way. BuildMiniBoard has to run before the first move,
 * because cells without a sprite are skipped and the setters ignore texts that do not exist yet.
 * ApplyOpponentMove then drives nearly everything else, up to the switch to bonus mode when the
 * grid is complete. End-of-board bonus points take a separate path: they come in through AddScore,
 * which also reports to the script that a counter has finished.
 */
#include "match3/opponents/OpponentDisplay.h"

#include <algorithm>
#include <cwchar>
#include <locale>
#include <utility>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/StringUtils.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelEffectSprite.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "match3/levels/RoundRecord.h"
#include "match3/opponents/BonusImage.h"
#include "match3/opponents/JewelOpponentSource.h"
#include "match3/opponents/MoveInfo.h"

namespace {
using L = JewelGameLogic;
using Anim = JewelBoardHost::Anim;
const Color kPanelTextColour(224, 207, 129, 255);
const Color kPanelShadow(25, 16, 4, 255);
constexpr int kPanelShadowStrength = 128;
constexpr int kPanelCentred = 2;
// Upper bound for a kind used as an index into the item images.
constexpr int kKindsSize = JewelConfigFile::kItemKinds;
}  // namespace

OpponentDisplay::OpponentDisplay(JewelBoardHost* script, Cast* cast, JewelConfigFile* config, JewelGameLogic* logic,
                                 Image* picture, int x, int y, int priority, JewelGame* board)
    : CastMemberAnimationManager(script ? script->GetApplication() : nullptr, cast, picture, x, y, priority,
                                 true),
      _script(script),
      _config(config),
      _holder(cast),
      _logic(logic),
      _board(board) {
  SetName(L"OpponentDisplay");
  // Without a rules model both sizes stay 0. GetMiniSpace then answers null for every cell and the
  // loops of BuildMiniBoard never run, so they never reach the null model.
  if (_logic) {
    _columns = kColumns;
    _rows = kRows;
  }
  // The AI labels in a tournament game against the computer.
  JewelOpponentSource* source = _board ? _board->GetOpponentSource() : nullptr;
  // All the conditions are needed: a computer opponent outside tournament mode still gets the
  // plain labels.
  const bool computer = _script && _script->IsTournamentMode() && source && source->IsComputerOpponent();
  _fromLabel = ConfigFile::GetString(computer ? L"OpponentFromAI" : L"OpponentFrom");
  _ratingLabel = ConfigFile::GetString(computer ? L"OpponentRatingAI" : L"OpponentRating");
  _scoreLabel = ConfigFile::GetString(L"OpponentScore");
  _specialLabel = ConfigFile::GetString(L"OpponentSpecial");
  _silverLabel = ConfigFile::GetString(L"OpponentSilver");
}

// The mini counter's host: sounds and the tournament flag come from the
// script, the count goes to the panel's score.
class OpponentDisplay::MiniBonusHost : public BonusImageHost {
 public:
  explicit MiniBonusHost(OpponentDisplay* panel) : _panel(panel) {}
  void PlayBonusSound(const std::wstring& name) override {
    if (_panel->_script) _panel->_script->PlaySound(name);
  }
  bool IsBonusTournament() override { return _panel->_script && _panel->_script->IsTournamentMode(); }
  int GetBonusLevel() override { return _panel->_logic ? _panel->_logic->GetLevelNumber() : 0; }
  void OnBonusCounterReady(int state) override {
    if (_panel->_script) _panel->_script->OnMiniBonusCounterReady(state);
  }
  void OnBonusPointsCounted(int) override {}
  void SetBonusCounterDone(bool) override {}
  OpponentDisplay* GetBonusPanel() override { return _panel; }
  // Only the mini counter belongs to this panel; a request for the other one gets null.
  BonusImage* GetBonusCounter(bool mini) override { return mini ? _panel->_miniBonus : nullptr; }
  // Clearing the pointer keeps the panel's destructor from calling a counter that has already
  // gone.
  void ForgetBonusCounter(bool mini) override {
    if (mini) _panel->_miniBonus = nullptr;
  }

 private:
  OpponentDisplay* _panel;
};

void OpponentDisplay::KeepPicture(std::unique_ptr<Image> picture) { _picture = std::move(picture); }

OpponentDisplay::~OpponentDisplay() {
  // A counter still in the inner cast outlives its host.
  if (_miniBonus) _miniBonus->SetHost(nullptr);
  // Walks the full array rather than the sizes in use; unused slots are null and are skipped.
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      JewelSpace* space = _boardSpaces[c][r];
      _boardSpaces[c][r] = nullptr;
      if (!space) continue;
      if (space->GetCast()) {
        // The flag must be set before the cast is cleared, since leaving the cast is what deletes
        // the space. The pointer must not be used after that.
        space->DeleteOnRemovedFromCast(true);
        space->SetCast(nullptr);
      } else {
        // A space in no cast has nothing to delete it on removal, so it is deleted directly.
        delete space;
      }
    }
}

Cast* OpponentDisplay::GetInnerCast() {
  return GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
}

bool OpponentDisplay::OpponentGame() const {
  return _script && _script->GetGameMode() == JewelBoardHost::kGameModeOpponent;
}

JewelSpace* OpponentDisplay::GetMiniSpace(int column, int row) const {
  // Recorded cells arrive here unchecked, so this range test is what protects the array. A null
  // answer means either outside the grid or a cell the round does not have.
  if (column < 0 || column >= _columns || row < 0 || row >= _rows) return nullptr;
  return _boardSpaces[column][row];
}

void OpponentDisplay::PlaySound(const wchar_t* name) {
  if (_script) _script->PlaySound(name);
}

void OpponentDisplay::PlaySoundOneOf(const wchar_t* group) {
  if (_script) _script->PlaySoundOneOf(group);
}

CastMemberTextImage* OpponentDisplay::MakeText(const wchar_t* font, int y, const std::wstring& text) {
  auto* t = new CastMemberTextImage(GetInnerCast(), text, ConfigFile::GetRegisteredFont(font), kPanelTextColour, kTextX, y,
                                    kTextPriority, kTextWidth, 0);
  t->Justify(kPanelCentred, true);
  t->SetDropShadow(2, 2, kPanelShadow, kPanelShadowStrength);
  t->Show();
  return t;
}

void OpponentDisplay::BuildMiniBoard(const std::wstring& name, const std::wstring& location, int rating) {
  Cast* inner = GetInnerCast();
  const RoundRecord* round = _logic ? _logic->GetRoundRecord() : nullptr;
  if (round) {
    // Without a round record both offsets stay 0.
    _miniX = round->miniRowOffset.x;
    _miniY = round->miniRowOffset.y;
  }
  // 1. A mini space on every cell of the round.
  for (int r = 0; r < _rows; ++r)
    for (int c = 0; c < _columns; ++c) {
      // A slot already filled is kept, and a cell missing from the round leaves its slot null,
      // which the completeness test later ignores.
      if (_boardSpaces[c][r] || _logic->GetItem(c, r) == L::kNoCell) continue;
      auto* space = new JewelSpace(_config, inner, _script, _board, c, r, _config ? _config->miniSpace0Image : nullptr,
                                   nullptr, _config ? _config->miniSpaceImage : nullptr);
      // Columns grow to the right and rows towards smaller y. With offsets (20, 200), column 2,
      // row 3 lands at x = 20 + 26 + 1 = 47 and y = 200 - 39 + 1 = 162.
      space->Move(_miniX + kMiniCell * c + 1, _miniY - kMiniCell * r + 1, true);
      space->UseTransparency(true);
      space->UsePerPixelAccuracy(false);
      space->SetName(L"Opponent Space");
      space->SetMini(true);
      space->SetPresent(true);
      space->Show();
      _boardSpaces[c][r] = space;
    }
  // 2. The texts; an opponent game shows only the name and the rating.
  const bool opponentGame = OpponentGame();
  _nameText = MakeText(L"FONT20", kNameY, name);
  if (!opponentGame) {
    // Made empty and filled through the setter, so that the label prefix is put together in one
    // place.
    _locationText = MakeText(L"FONT12", kLocationY, L"");
    SetLocation(location);
  }
  // With no location line in an opponent game, the rating moves up into its place, from y 47 to y
  // 33.
  _ratingText = MakeText(L"FONT12", opponentGame ? kLocationY : kRatingY, L"");
  SetRating(rating);
  if (!opponentGame) {
    _scoreText = MakeText(L"FONT20", kScoreY, L"");
    SetScore(0);
    _specialText = MakeText(L"FONT14", kSpecialY, L"");
    SetSpecialCount(0);
  }
}

void OpponentDisplay::SetName(const std::wstring& name) {
  if (_nameText) _nameText->SetText(name, false);
}

void OpponentDisplay::SetLocation(const std::wstring& location) {
  if (_locationText) _locationText->SetText(_fromLabel + L" " + location, false);
}

void OpponentDisplay::SetRating(int rating) {
  if (_ratingText) _ratingText->SetText(_ratingLabel + L" " + std::to_wstring(rating), false);
}

// Changes only the text. The total lives in _score, so the next AddScore or scoring move
// overwrites a value passed here directly.
void OpponentDisplay::SetScore(int score) {
  if (_scoreText) _scoreText->SetText(_scoreLabel + L" " + StringUtils::FormatNum(score, std::locale()), false);
}

// Like SetScore, this leaves the stored count alone. The label follows the mode at the time of the
// call.
void OpponentDisplay::SetSpecialCount(int count) {
  if (_specialText)
    _specialText->SetText((_bonusMode ? _silverLabel : _specialLabel) + L" " + std::to_wstring(count), false);
}

void OpponentDisplay::DecrementSpecialCount() {
  _specialCount = std::max(0, _specialCount - 1);
  SetSpecialCount(_specialCount);
}

// FinishBonusCounter must be called once for each finished counter; a result of 0 means none is
// still counting.
void OpponentDisplay::AddScore(int points) {
  _score += points;
  SetScore(_score);
  if (_script && _script->FinishBonusCounter() == 0)
    _script->ChangeStateAfter(JewelBoardHost::kStateBonusCounted, JewelBoardHost::kBonusCountedDelayMs);
}

// The order of the steps matters: whether a cell turned decides on the score sound, and the
// completeness test must see this move's cells already gold. Each effect tests its flag before
// setting it, so the first move of a catch-up still plays it.
void OpponentDisplay::ApplyOpponentMove(const MoveInfo& move, bool once) {
  // 1. The move's cells turn gold.  The cells come from recorded data: one
  // outside the grid is logged and skipped like a cell without a space.
  bool turned = false;
  for (const FrPoint& cell : move.cells) {
    JewelSpace* space = GetMiniSpace(cell.x, cell.y);
    if (!space) {
      DebugVar2(-1, L"_boardSpaces[space._x][space._y] was NULL!! space number %d, %d", cell.x, cell.y);
      continue;
    }
    space->ResetState(L::kGold);
    // Set for every cell that has a space, even one that was gold before.
    turned = true;
  }
  // 2.
  if (turned) {
    if (!_once[kGoldSound]) PlaySoundOneOf(L"AU_MINIGOLD");
    if (once) _once[kGoldSound] = true;
  }
  // 3.
  if (move.points != 0 && !move.bonus) {
    // Points of the bonus record are left out here because AddScore brings in the counted bonus.
    _score += move.points;
    SetScore(_score);
    // A move that turned cells has the gold sound already, so the score sound is kept for moves
    // that only bring points.
    if (!turned) {
      if (!_once[kScoreSound]) PlaySoundOneOf(L"AU_MINISCORECHANGED");
      if (once) _once[kScoreSound] = true;
    }
  }
  // 4.
  if (move.goldGained != 0) {
    // Gains are booked before spending. From a count of 0, a move that gains 1 and spends 1 goes
    // to 1 and back to 0; the other way round the clamp would hold it at 0 and the gain would
    // leave 1.
    _specialCount += move.goldGained;
    SetSpecialCount(_specialCount);
    if (!_once[kSpecialAdded]) AddMiniSpecialAnimation(true);
    if (once) _once[kSpecialAdded] = true;
  }
  // 5.
  if (move.goldUsed != 0) {
    _specialCount = std::max(0, _specialCount - move.goldUsed);
    SetSpecialCount(_specialCount);
    if (!_once[kSpecialSpent]) {
      if (_specialText) _specialText->Blink(kBlinks);
      PlaySound(L"AU_FREE_GOLD_AWARDED");
    }
    if (once) _once[kSpecialSpent] = true;
  }
  // 6.
  if (!_bonusMode && IsMiniBoardComplete()) StartMiniBonusMode(once);
}

// Cells without a space do not count against completion, but a grid with no space at all is not
// complete, so an unbuilt panel cannot enter bonus mode.
bool OpponentDisplay::IsMiniBoardComplete() const {
  bool any = false;
  for (int c = 0; c < _columns; ++c)
    for (int r = 0; r < _rows; ++r)
      if (const JewelSpace* space = _boardSpaces[c][r]) {
        if (!space->IsGold()) return false;
        any = true;
      }
  return any;
}

void OpponentDisplay::StartMiniBonusMode(bool quiet) {
  // An opponent game has no special text and never sets the bonus flag.
  if (OpponentGame()) return;
  _bonusMode = true;
  // The count is unchanged; the call rewrites the text with the silver label, so the flag must be
  // set first.
  SetSpecialCount(_specialCount);
  // During a catch-up the mode and the label change, but no banner appears.
  if (quiet) return;
  auto* banner = new CastMemberImage(GetInnerCast(), std::wstring(L"img_minibonusmode"), kBonusModeX, kBonusModeY,
                                     kTextPriority, false);
  banner->SetName(L"Mini Bonus Mode");
  banner->UseSmoothing(true);
  banner->UseTransparency(true);
  banner->SetDropShadow(12, 12, Color(0, 0, 0, 255), 80);
  banner->Hide();
  ConfigFile* bounce = _script ? _script->GetAnimation(Anim::kBigTextBounce) : nullptr;
  if (bounce) banner->ContinueAnimation(bounce, nullptr, kBonusModeState, 1);
}

void OpponentDisplay::ShowMiniBonus() {
  // The opponent's own bonus counter, counted up beside the mini board.
  if (!_miniBonusHost) _miniBonusHost = std::make_unique<MiniBonusHost>(this);
  // The counter keeps a raw pointer to its host, so the host is made once, owned by the panel and
  // reused.
  _miniBonus = new BonusImage(true, _miniBonusHost.get(), GetInnerCast(), _config, L"img_minibonus",
                              L"img_minibonusnums", kMiniBonusX, kMiniBonusY);
}

void OpponentDisplay::AddMiniSpecialAnimation(bool withCoins) {
  // 1. Three coins in one of three staggered orders.
  if (withCoins) {
    // The row is picked at random and the column is the coin's index. The second row gives the
    // coins delays of 201, 1 and 221, so the middle coin starts first.
    static const int kDelays[3][3] = {{1, 151, 301}, {201, 1, 221}, {301, 151, 1}};
    const int pick = Framework::RandInt(1, 3) - 1;
    for (int i = 0; i < 3; ++i) AddMiniCoinAnimation(i, kDelays[pick][i]);
  }
  // 2.
  ConfigFile* description = _script ? _script->GetAnimation(_bonusMode ? Anim::kSilver : Anim::kSpecial) : nullptr;
  auto* sprite = new JewelEffectSprite(description, nullptr, nullptr, nullptr);
  sprite->SetCast(GetInnerCast());
  sprite->StartAnimation(withCoins ? kSpecialWithCoinsState : kSpecialState, false);
  sprite->SetName(L"Mini Special Animation");
  sprite->Move(kSpecialX, kSpecialY2, true);
}

void OpponentDisplay::AddMiniCoinAnimation(int index, int delay) {
  // The bonus flag picks the coin's picture only; its animation comes from the special description
  // in both modes.
  const int kind = _bonusMode ? L::kFreeGold : L::kRationedGold;
  Image* image = _config && kind < kKindsSize ? _config->itemImagesM[static_cast<size_t>(kind)] : nullptr;
  // The three coins stand at x = 12, 47 and 82.
  auto* coin = new JewelEffectSprite(GetInnerCast(), image, kCoinX + kCoinStep * index, kCoinY, kTextPriority, nullptr);
  coin->SetName(L"Mini Coin Animation");
  // No pointer to the coin is kept, so it has to delete itself when it leaves the cast.
  coin->DeleteOnRemovedFromCast(true);
  coin->Hide();
  ConfigFile* special = _script ? _script->GetAnimation(Anim::kSpecial) : nullptr;
  if (special) coin->ContinueAnimation(special, nullptr, kCoinState, delay);
}
