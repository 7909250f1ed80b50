// The round's HUD: the in-game menu button, the special label and the
// tournament score display; the pointer hover over the items; the usage
// tracker; the player's rating and names.
#include <cwchar>
#include <string>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/Tracker.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/FreeGoldButton.h"

namespace {

constexpr int kMenuButtonId = 100;
constexpr int kMenuButtonPriority = 85, kSpecialLabelPriority = 77, kScorePriority = 82;
constexpr int kFreeGoldButtonId = 114, kFreeGoldButtonPriority = 78;
constexpr int kFreeGoldHotX = 20, kFreeGoldHotY = 20, kFreeGoldHotW = 62, kFreeGoldHotH = 34;
constexpr int kCentred = 2;
constexpr int kGoldQuestType = 2;

// Puts the number into a numbered key: "pos%d" with 3 gives "pos3". The finished key must fit in
// 39 characters and the terminator.
std::wstring Keyed(const wchar_t* format, int n) {
  wchar_t key[40];
  std::swprintf(key, 40, format, n);
  return key;
}

// A missing key reads as 0, and a fraction is cut off toward zero, so 12.7 gives 12.
int Number(ConfigFile* file, const wchar_t* section, const wchar_t* key) {
  return static_cast<int>(static_cast<double>(file->Value(section, key, 0.0)));
}

}  // namespace

// Can run again for each new round. The menu button, free-gold button and special label are
// replaced, since their sheets or places depend on the level or game mode. The score label and
// score text are made once and afterwards only shown, hidden and moved. Without the level layout
// nothing is changed.
void JewelScript::CreateRoundHud(int level) {
  Cast* cast = GetCast();
  ConfigFile* layout = _levels.get();
  if (!layout) return;
  // The plain counter the board model reports (its delicate items lost) is
  // answered with nothing by the board view, so no count of it is kept here
  // to clear; the cells-added count is cleared with the round's counters.

  if (_menuButton) {
    // The cast may finish the removal later, so the old button is hidden at once and does not show
    // beside its successor.
    _menuButton->Hide();
    if (Cast* own = _menuButton->GetCast()) own->SafeDelete(_menuButton);
  }
  const FrPoint at = layout->ValueAsPoint(L"menubutton", Keyed(L"pos%d", level), FrPoint(0, 0));
  _menuButton = new CastMemberButton(cast, Keyed(kMenuButtonSheet, level), kMenuButtonId, at.x, at.y,
                                     kMenuButtonPriority);
  _menuButton->SetButtonListener(this);
  // The hot rectangle is stored as two points: "hotrect" holds its corner and "hotrectdim" its
  // width and height. A missing key gives 0,0.
  const FrPoint hot = layout->ValueAsPoint(L"menubutton", Keyed(L"hotrect%d", level), FrPoint(0, 0));
  const FrPoint dim = layout->ValueAsPoint(L"menubutton", Keyed(L"hotrectdim%d", level), FrPoint(0, 0));
  _menuButton->SetHotRect(hot.x, hot.y, dim.x, dim.y);
  _menuButton->SetMouseClickSound(L"AU_MENU_CLICK");
  _menuButton->SetMouseOverSound(L"AU_BUTTON_OVER");
  _menuButton->SetMouseUpSound(L"AU_MENU_CLICK");

  // The free-gold button with its charges, and its label.
  if (FreeGoldButton* old = _freeGoldButton) {
    // Its cast may finish removing it after this script has gone.
    _freeGoldButton = nullptr;
    old->ForgetScript();
    if (Cast* own = old->GetCast()) own->SafeDelete(old);
  }
  if (_specialLabel) {
    if (Cast* own = _specialLabel->GetCast()) own->SafeDelete(_specialLabel);
    _specialLabel = nullptr;
  }
  // The placing and sheets of the free-gold button and its label follow _gameMode, while the score
  // display further down follows _tournamentMode. The two are separate fields, so one must not be
  // swapped for the other.
  const bool tournament = _gameMode == kTournamentGameMode;
  const FrPoint button = layout->ValueAsPoint(L"specialbutton", tournament ? L"tournamentpos" : L"pos", FrPoint(0, 0));
  const FrPoint digits =
      layout->ValueAsPoint(L"specialbutton", tournament ? L"tournamentnumsoffset" : L"numsoffset", FrPoint(0, 0));
  _freeGoldButton = new FreeGoldButton(this, cast, kFreeGoldButtonSheet, L"img_specialnums", L"img_btn_silver",
                                       L"img_silvernums", kFreeGoldButtonId, button.x, button.y, digits,
                                       kFreeGoldButtonPriority);
  _freeGoldButton->SetButtonListener(this);
  _freeGoldButton->SetHotRect(kFreeGoldHotX, kFreeGoldHotY, kFreeGoldHotW, kFreeGoldHotH);
  // The label's place is relative to the button: a button at 100,50 with an offset of 5,-10 puts
  // the label at 105,40.
  const FrPoint offset =
      layout->ValueAsPoint(L"specialbutton", tournament ? L"tournamentlabeloffset" : L"labeloffset", FrPoint(0, 0));
  _specialLabel = new CastMemberImage(cast, std::wstring(tournament ? kTournamentSpecialLabelSheet : kSpecialLabelSheet),
                                      button.x + offset.x, button.y + offset.y, kSpecialLabelPriority, false);
  // This must come after the new button exists: UpdateFreeGoldButton returns at once without one.
  // Here it gives the button zero charges and its disabled face until the round allows free gold.
  ResetFreeGoldCharges();

  // Caption, font, colour and shadow are read only when one of the two members is missing, so a
  // later change in the layout does not reach members already made.
  if (!_scoreLabel || !_scoreText) {
    const std::wstring caption = layout->Value(L"score", L"text", L"NoDefault");
    Font* font = ConfigFile::GetRegisteredFont(layout->Value(L"score", L"RegisteredFont", L"NoDefault"));
    const Color colour = layout->ValueAsColor(L"score", L"col", Color(0, 0, 0, 255));
    const FrPoint shadow = layout->ValueAsPoint(L"score", L"shadow", FrPoint(0, 0));
    // Both texts share font, colour, shadow and centring; only the words and the keys for place
    // and width differ.
    auto make = [&](const std::wstring& text, const wchar_t* posKey, const wchar_t* widthKey) {
      const FrPoint p = layout->ValueAsPoint(L"score", posKey, FrPoint(0, 0));
      auto* m = new CastMemberTextImage(cast, text, font, colour, p.x, p.y, kScorePriority,
                                        Number(layout, L"score", widthKey), 0);
      m->SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0, 255), 255);
      m->AllowMouseMoves(false);
      m->Justify(kCentred, true);
      return m;
    };
    // The "lable" spelling is part of the layout keys and is used again in UpdateTournamentScore,
    // so it can only change together with the layout data.
    if (!_scoreLabel) _scoreLabel = make(caption, L"lablepos", L"lablewidth");
    if (!_scoreText) _scoreText = make(L"0", L"pos", L"width");
  }
  const bool tournamentGame = _tournamentMode;
  _scoreLabel->Show(tournamentGame);
  _scoreText->Show(tournamentGame);
  if (tournamentGame) UpdateTournamentScore();
}

// Returns false until CreateRoundHud has made the score text. The number is set even while the
// text is hidden, and its visibility is left alone.
bool JewelScript::ShowScore(int score) {
  if (!_scoreText) return false;
  _scoreText->SetTextNumber(score, false);
  return true;
}

// Puts both texts back at their layout places; the number itself is set by ShowScore.
void JewelScript::UpdateTournamentScore() {
  if (!_scoreLabel || !_scoreText || !_tournamentMode || !_levels) return;
  const FrPoint label = _levels->ValueAsPoint(L"score", L"lablepos", FrPoint(0, 0));
  const FrPoint text = _levels->ValueAsPoint(L"score", L"pos", FrPoint(0, 0));
  _scoreLabel->Move(label.x, label.y, true);
  _scoreText->Move(text.x, text.y, true);
}

// Offers the last pointer position to the item of each cell. The result of IsPointOnSpace is
// dropped, so the call is made for what the item does with the position. Cells without an item are
// skipped.
void JewelScript::UpdateBoardHover() {
  if (!_logic || !_board) return;
  Cast* gameCast = GetGameCast();
  AnimationManager* manager = gameCast ? gameCast->GetAnimationManager() : nullptr;
  if (!manager) return;
  // With the pad cursor active the joystick's last position counts and the mouse's is ignored.
  const bool pad = _board->GetPadCursor();
  const int x = pad ? manager->GetLastJoystickX() : manager->GetLastMouseX();
  const int y = pad ? manager->GetLastJoystickY() : manager->GetLastMouseY();
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c)
      if (JewelItem* item = _board->GetItemSprite(c, r)) item->IsPointOnSpace(x, y);
}

int JewelScript::GetTournamentQuestValue(int round) {
  return _levels ? GetQuestProgress(_levels->tournamentLevel, round, kGoldQuestType) : 0;
}

// Tracking is off unless "usetracker" is set to something other than 0; a missing key counts as 0.
// An existing tracker is reused, and the start is reported only when the levels are loaded.
void JewelScript::StartUsageTracking() {
  ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
  if (!game || static_cast<double>(game->Value(L"game", L"usetracker", 0.0)) == 0) return;
  if (!_tracker) _tracker = new Tracker(_framework, this);  // the engine script's slot: it deletes it
  if (_levels) _tracker->TrackerStartGame(ConfigFile::GetString(L"GameMainVariation"));
}

// The flag is cleared first, so the engine's part already runs with no move pending.
void JewelScript::UpdatePlayerRating(int rating) {
  _moveMade = false;
  AnimatedAppScript::UpdatePlayerRating(rating);
}

void JewelScript::SetPlayAsNames() {
  // The name is the player list's own, without the welcome text the
  // engine's line carries.
  if (!_playerNameText || !_framework) return;
  // The same name serves for display and for the file: "Player1" gives "Player1.plr". Without a
  // player list the name is empty and the file name is just ".plr".
  const std::wstring name = _players ? _players->GetCurrentName() : std::wstring();
  _framework->SetPlayerName(name);
  _framework->SetPlayerFileName(name + L".plr");
}

// Starts play by sending the Play button's click itself. Tournament mode is cleared before the
// click so that its handling sees an ordinary game. The argument is ignored and the result is 0 in
// each case.
int JewelScript::DetermineModeToEnterOnSaveGame(std::wstring) {
  _tournamentMode = false;
  ButtonClicked(kPlayButtonId, 1);
  _resumingSavedGame = true;
  _museumStart = false;
  ReopenPlayerFile();
  return 0;
}

// Returns true only when it has asked for the museum start itself. A resumed game wins over the
// museum start, and the resume flag is used up here, so it holds for a single start.
bool JewelScript::HandleOptionalStartButtonBehavior() {
  if (_museumStart && !_resumingSavedGame) {
    ChangeState(JewelState::kMuseumStartPlay, 100);
    return true;
  }
  _resumingSavedGame = false;
  return false;
}
