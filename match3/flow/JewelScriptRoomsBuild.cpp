// JewelScript: building the museum's rooms, their menu dialog, their input
// switches and ambient sprites, and clearing the board screen before a
// room is shown.
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/FreeGoldButton.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/flow/JewelStates.h"

namespace {

constexpr int kMenuDialogLayout = 1;  // "cfg/menudialog.cfg" among the settings files
constexpr int kGearAnimations = 27;   // "cfg/animations/gear.cfg"
constexpr int kRoomPriority = 85;
// The rooms' menu button keeps its lower edge out of the hot spot.
constexpr int kMenuButtonRim = 12;
constexpr int kRoomMenuShowMs = 200;
constexpr int kRestartItem = 5;
constexpr int kLastMenuItem = 9;
constexpr int kFullOpacity = 255;
// The ambient animation states of each room: two sprites, the first state
// and the one after it.
constexpr int kTournamentAmbience = 5;
constexpr int kLobbyAmbience = 7;
constexpr int kOutsideAmbience = 9;

struct RoomMenuSection {
  const wchar_t* section;
  const wchar_t* name;
};

RoomMenuSection RoomMenuFor(int screenKind, bool tournamentAvailable) {
  switch (screenKind) {
    case JewelScript::kScreenOutsideMuseum:
      return {L"outsidemuseummenudialog", L"OutsideMuseumMenuDialog"};
    case JewelScript::kScreenMapRoom:
      return tournamentAvailable ? RoomMenuSection{L"maproomdialog", L"MapRoomMenuDialog"}
                                 : RoomMenuSection{L"maproomaltdialog", L"MapRoomMenuAltDialog"};
    case JewelScript::kScreenTournamentRoom:
      return {L"tournamentroommenudialog", L"TournamentRoomMenuDialog"};
    case JewelScript::kScreenQuestBoard:
      return {L"locationdialog", L"MapLocationMenuDialog"};
    case JewelScript::kScreenTournamentBoard:
      return {L"tournamentmenudialog", L"TournamentMenuDialog"};
    default:
      return {L"entrywaymenudialog", L"EntrywayMenuDialog"};
  }
}

void SwitchButton(CastMemberButton* button, bool on) {
  if (!button) return;
  button->SetEnabled(on);
  button->AllowMouseMoves(on);
  button->AllowClicks(on);
  button->AllowInput(on);
}

// The trophy images: full, then the empty form of a trophy not yet won.
struct TrophyImage {
  const wchar_t* key;  // the position's key in "tournament_room"
  const wchar_t* image;
  const wchar_t* emptyImage;
  int id;
};
constexpr TrophyImage kTrophyRoomLayout[JewelScript::kTrophyKinds] = {
    {L"Trophy5InARowPos", L"img_trophy_5_in_a_row", L"img_trophy_5_in_a_row_empty",
     JewelScript::kTrophyFiveInARowId},
    {L"TrophyWon20GamesPos", L"img_trophy_won_20_games", L"img_trophy_won_20_games_empty",
     JewelScript::kTrophyTwentyWinsId},
    {L"TrophyPlayedAllBoardsPos", L"img_trophy_played_all_boards", L"img_trophy_played_all_boards_empty",
     JewelScript::kTrophyAllBoardsId},
};

struct TournamentButton {
  const wchar_t* key;
  const wchar_t* image;
  int id;
};
constexpr TournamentButton kTournamentButtons[3] = {
    {L"jewel_board_button_pos", L"img_btn_tournament_jewel_board", JewelScript::kPlayTournamentButtonId},
    {L"play_button_pos", L"img_btn_play_tournament", JewelScript::kPlayTournamentButtonId},
    {L"player_stats_button_pos", L"img_btn_tournament_player_stats", JewelScript::kTournamentStatsButtonId},
};
constexpr int kStatsButton = JewelScript::kStatsButtonSlot;

}  // namespace

CastMemberButton* JewelScript::GetTrophyButton(int trophy, bool empty) const {
  if (trophy < 1 || trophy > kTrophyKinds) return nullptr;
  return empty ? _trophyEmptyButtons[trophy - 1] : _trophyButtons[trophy - 1];
}

void JewelScript::DeleteMember(CastMember*& member) {
  if (!member) return;
  if (Cast* cast = member->GetCast()) {
    cast->SafeDelete(member);
  } else {
    delete member;
  }
  member = nullptr;
}

CastMemberButton* JewelScript::MakeRoomButton(Cast* cast, const wchar_t* image, int id, int x, int y, int priority,
                                              const wchar_t* click, const wchar_t* over) {
  auto* button = new CastMemberButton(cast, image, id, x, y, priority);
  button->DeleteOnRemovedFromCast(true);
  button->SetButtonListener(this);
  button->SetMouseDownSound(click);
  button->SetMouseUpSound(click);
  button->SetMouseOverSound(over);
  return button;
}

// ---- the room menu ---------------------------------------------------------

void JewelScript::ShowRoomMenuDialog() {
  if (_roomMenu) {
    CastMember* old = _roomMenu;
    DeleteMember(old);
    _roomMenu = nullptr;
  }
  ConfigFile* layout = _settings[kMenuDialogLayout].get();
  Cast* cast = GetCast();
  if (!layout || !cast) return;
  const RoomMenuSection room = RoomMenuFor(_screenKind, _tournamentAvailable);
  auto* dialog = new MenuDialog(layout, cast, kRoomMenuDialogId, this);
  dialog->DeleteOnRemovedFromCast(true);
  dialog->Init(layout, room.section);
  dialog->SetName(room.name);
  const FrPoint pos = layout->ValueAsPoint(room.section, L"pos", FrPoint(0, 0));
  const int orientation = static_cast<int>(static_cast<double>(layout->Value(room.section, L"orientation", 1.0)));
  int y = static_cast<int>(pos.y);
  if (orientation == 1) y -= dialog->GetH();  // opens upward from the point
  dialog->Show(0, 0, static_cast<int>(pos.x), y, false, kRoomMenuShowMs);
  dialog->DisposeOnMouseDownOutside();
  if (!IsRestartAllowed()) dialog->SetInactive(kRestartItem, true);
  for (int id = 1; id <= kLastMenuItem; ++id) {
    if (DialogItem* item = dialog->GetItemByID(id)) {
      item->SetHotRect(4, 4, item->GetFrameWidth() - 3, item->GetFrameHeight() - 11);
    }
  }
  _roomMenu = dialog;
  PauseWithDim(false, false);
}

// ---- input -----------------------------------------------------------------

void JewelScript::SetMuseumInputEnabled(bool on) {
  SetContestButtonEnabled(on);
  SetMuseumPropsInputEnabled(on);
  for (CastMemberButton* button : _lobbyButtons) SwitchButton(button, on);
  // The museum's menu button too: while the door opens or a page is up
  // over the room, its menu does not open.
  SwitchButton(_museumMenuButton, on);
}

void JewelScript::SetTournamentRoomInputEnabled(bool on) {
  SwitchButton(_tournamentMenuButton, on);
  for (int i = 0; i < kTrophyKinds; ++i) {
    SwitchButton(_trophyButtons[i], on);
    SwitchButton(_trophyEmptyButtons[i], on);
  }
  for (CastMemberButton* button : _tournamentButtons) SwitchButton(button, on);
  SwitchButton(_returnButton, on);
}

// ---- ambience --------------------------------------------------------------

void JewelScript::StartAmbience(int first, bool fadeIn) {
  DeleteRoomMemberList();
  ConfigFile* gear = _settings[kGearAnimations].get();
  for (int i = 0; i < 2; ++i) {
    auto* sprite = new CastMemberImage(L"", gear, nullptr, nullptr);
    sprite->DeleteOnRemovedFromCast(true);
    sprite->StartAnimation(first + i, false);
    if (fadeIn) {
      // Hidden, then shown from transparent: a fade alone leaves a hidden
      // sprite hidden.
      sprite->Hide();
      sprite->FadeShow(kFullOpacity, kRoomFadeMs, nullptr);
    }
    _roomMembers.push_back(sprite);
  }
}

void JewelScript::StartTournamentRoomAmbience() { StartAmbience(kTournamentAmbience, false); }
void JewelScript::StartLobbyAmbience() { StartAmbience(kLobbyAmbience, false); }
void JewelScript::StartOutsideAmbience(bool fadeIn) { StartAmbience(kOutsideAmbience, fadeIn); }

// ---- removals --------------------------------------------------------------

void JewelScript::DeleteOutsideMuseumObjects() {
  RemoveEnterContestSprite();
  DeleteEntrywayDoor();
  // The title's logo and shine stand over the outside museum only.
  for (CastMemberImage** title : {&_titleLogo, &_titleShine}) {
    CastMember* member = *title;
    DeleteMember(member);
    *title = nullptr;
  }
  _titleShowing = false;
  for (CastMemberImage*& sprite : _outsideSprites) {
    CastMember* member = sprite;
    DeleteMember(member);
    sprite = nullptr;
  }
}

void JewelScript::DeleteMuseumObjects() {
  DeleteOutsideMuseumObjects();
  // The celebration's scene goes too, so that the next celebration makes it
  // anew and nothing of it stands over the newspaper.
  for (CastMemberImage** scene :
       {&_characters, &_photographers, &_photoFlashes[0], &_photoFlashes[1], &_photoFlashes[2]}) {
    CastMember* member = *scene;
    DeleteMember(member);
    *scene = nullptr;
  }
}

// ---- the tournament room ---------------------------------------------------

void JewelScript::BuildTournamentRoom() {
  ReleaseLevelImages();
  StartTournamentRoomAmbience();
  Cast* cast = GetGameCast();
  AnimationManager* manager = MainManager();
  auto newBackground = [&] {
    if (!cast) return;
    cast->SetBackground(static_cast<Image*>(nullptr));
    delete _background;
    _background = new Image(std::wstring(L"img_tournament_room"), false);
    cast->SetBackground(_background);
  };
  newBackground();
  if (manager) manager->FadeIn(kRoomFadeMs, nullptr, false);
  if (!cast) return;

  JewelConfigFile* levels = _levels.get();
  auto point = [&](const wchar_t* section, const wchar_t* key) {
    return levels ? levels->ValueAsPoint(section, key, FrPoint(0, 0)) : FrPoint(0, 0);
  };
  const FrPoint menuPos = point(L"menubutton", L"postournamentroom");
  if (!_tournamentMenuButton) {
    _tournamentMenuButton = MakeRoomButton(cast, L"img_menu_button", kRoomMenuButtonId, static_cast<int>(menuPos.x),
                                           static_cast<int>(menuPos.y), kRoomPriority, L"AU_MENU_CLICK",
                                           L"AU_BUTTON_OVER");
    _tournamentMenuButton->SetHotRect(0, 0, _tournamentMenuButton->GetW(),
                                      _tournamentMenuButton->GetH() - kMenuButtonRim);
  } else {
    _tournamentMenuButton->Move(static_cast<int>(menuPos.x), static_cast<int>(menuPos.y), false);
    _tournamentMenuButton->Show();
  }

  // A trophy won since the last visit shows in its case at once: its
  // just-awarded mark goes, so no award sequence follows in the room.
  AwardTrophies();
  for (int& trophy : _trophyPending) trophy = 0;

  for (int i = 0; i < kTrophyKinds; ++i) {
    const FrPoint pos = point(L"tournament_room", kTrophyRoomLayout[i].key);
    if (!_trophyButtons[i]) {
      _trophyButtons[i] = MakeRoomButton(cast, kTrophyRoomLayout[i].image, kTrophyRoomLayout[i].id, static_cast<int>(pos.x),
                                         static_cast<int>(pos.y), kRoomPriority, L"AU_TROPHY_CLICK",
                                         L"AU_ARTIFACT_TINGE");
      _trophyEmptyButtons[i] = MakeRoomButton(cast, kTrophyRoomLayout[i].emptyImage, kTrophyRoomLayout[i].id,
                                              static_cast<int>(pos.x), static_cast<int>(pos.y), kRoomPriority,
                                              L"AU_TROPHY_CLICK", L"AU_ARTIFACT_TINGE");
    }
    const bool won = GetTrophyAwarded(i + 1);
    _trophyButtons[i]->Show(won);
    _trophyEmptyButtons[i]->Show(!won);
  }

  for (int i = 0; i < 3; ++i) {
    if (!_tournamentButtons[i]) {
      const FrPoint pos = point(L"tournament_room", kTournamentButtons[i].key);
      _tournamentButtons[i] = MakeRoomButton(cast, kTournamentButtons[i].image, kTournamentButtons[i].id,
                                             static_cast<int>(pos.x), static_cast<int>(pos.y), kRoomPriority,
                                             L"AU_TOURNAMENT_CLICK", L"AU_TOURNAMENT_MOUSE_OVER");
    } else {
      _tournamentButtons[i]->Show();
    }
  }
  _tournamentButtons[kStatsButton]->Show(GetExperience(false) > 0);

  if (!_returnButton) {
    const FrPoint pos = point(L"tournament_room", L"return_to_map_button_pos");
    _returnButton = MakeRoomButton(cast, L"img_btn_return_to_map_from_tournament", kReturnToMapButtonId,
                                   static_cast<int>(pos.x), static_cast<int>(pos.y), kRoomPriority,
                                   L"AU_DOOR_CLICKED_IN_MAPROOM", L"AU_MAPROOM_DOOR_MOUSE_OVER");
    _returnButton->SetPriority(_tournamentButtons[kStatsButton]->GetPriority() + 1);
  } else {
    _returnButton->Show();
  }

  SetTournamentRoomInputEnabled(true);
  newBackground();
}

// ---- the map room -----------------------------------------------------------

// The map room offers its menu through the in-game menu button, which the
// location card's choice switches off and the card's closing on again. A
// round makes its own in its place; without one the room makes it here.
// Its place is the level description's "posmaproom", or the tournament
// room's where that is not given (the same button in the same corner).
void JewelScript::ShowMapRoomMenuButton() {
  Cast* cast = GetGameCast();
  JewelConfigFile* levels = _levels.get();
  if (!cast || !levels) return;
  const FrPoint at = levels->ValueAsPoint(L"menubutton", L"posmaproom", levels->menuButtonPosTournamentRoom);
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  if (_menuButton && _menuButton->GetCast() != cast) {
    CastMember* old = _menuButton;
    DeleteMember(old);
    _menuButton = nullptr;
  }
  if (!_menuButton) {
    _menuButton = MakeRoomButton(cast, L"img_menu_button", kRoomMenuButtonId, x, y, kRoomPriority, L"AU_MENU_CLICK",
                                 L"AU_BUTTON_OVER");
  } else {
    _menuButton->Move(x, y, true);
  }
  _menuButton->SetHotRect(0, 0, _menuButton->GetW(), _menuButton->GetH() - kMenuButtonRim);
  _menuButton->SetAlpha(kFullOpacity);
  _menuButton->Show();
  SwitchButton(_menuButton, true);
}

// ---- the museum rooms -------------------------------------------------------

void JewelScript::BuildMuseumRoom(bool fromSlide) {
  StartMenuMusic();
  if (_museumMenuButton && !_museumMenuButton->IsVisible()) _museumMenuButton->Show();
  ClearBoardSprites();
  if (_screenKind == kScreenOutsideMuseum) {
    BuildOutsideMuseum(fromSlide);
  } else {
    BuildEntryway();
  }
  SetMuseumInputEnabled(true);
}

JewelScript::RoomBackgrounds::~RoomBackgrounds() {
  Cast* menu = script->GetMenuCast();
  if (menu && menu->GetBackground() == script->_menuBackground) menu->SetBackground(static_cast<Image*>(nullptr));
  Cast* game = script->_gameCast;
  if (game && game->GetBackground() == script->_background) game->SetBackground(static_cast<Image*>(nullptr));
  delete script->_menuBackground;
  delete script->_background;
  script->_menuBackground = nullptr;
  script->_background = nullptr;
}

void JewelScript::ReplaceMenuBackground(Image* image) {
  Cast* menu = GetMenuCast();
  if (menu->GetBackground() == _menuBackground) menu->SetBackground(static_cast<Image*>(nullptr));
  if (_menuBackground != image) delete _menuBackground;
  _menuBackground = image;
  if (image) menu->SetBackground(image);
}

namespace {

struct OutsideSprite {
  const wchar_t* image;
  int x, y, priority;
  bool pauseable;
};
// The birds (they fly on through a pause), the fountains and the car.
constexpr OutsideSprite kOutsideSprites[4] = {
    {L"img_birds", 650, 0, 50, false},
    {L"img_fountain_left", 125, 132, 50, true},
    {L"img_fountain_right", 715, 274, 50, true},
    {L"img_car", 817, 429, 20, true},
};
constexpr int kBirds = 0, kFountainLeft = 1, kFountainRight = 2, kCar = 3;
constexpr int kBirdsState = 30, kFountainState = 20, kCarState = 40, kCarCelebrationState = 39;
constexpr int kCarParkedX = 800;
constexpr int kTitleAnimations = 16;  // "cfg/animations/titlescreen.cfg"
// The museum menu button's frame keeps its lower edge out of the hot spot.
constexpr int kOutsideMenuButtonRim = 7, kLobbyMenuButtonRim = 12;

// Moves the museum menu button to its place of the main menu's layout.
void PlaceMuseumMenuButton(CastMemberButton* button, ConfigFile* layout, const wchar_t* key, int rim) {
  if (!button || !layout) return;
  const FrPoint at = layout->ValueAsPoint(L"menubutton", key, FrPoint(0, 0));
  button->Move(static_cast<int>(at.x), static_cast<int>(at.y), true);
  button->SetHotRect(0, 0, button->GetW(), button->GetH() - rim);
}

struct LobbyButton {
  const wchar_t* image;
  int id;
  const wchar_t* posKey;
  const wchar_t* priorityKey;
  const wchar_t* click;
  const wchar_t* over;
};
constexpr LobbyButton kLobbyButtons[5] = {
    {L"img_btn_maproom_enter", JewelScript::kMapRoomDoorId, L"enter_map_button_pos", L"enter_map_button_priority",
     L"AU_MAPROOM_DOOR_CLICKED", L"AU_MAPROOM_DOOR_MOUSE_OVER"},
    {L"img_btn_museum_info_kiosk", JewelScript::kInfoKioskId, L"info_kiosk_button_pos",
     L"info_kiosk_button_priority", L"AU_BROCHURE_CLICKED", L"AU_BROCHURE_MOUSE_OVER"},
    {L"img_btn_museum_credits_kiosk", JewelScript::kCreditsKioskId, L"credits_button_pos",
     L"credits_button_priority", L"AU_BROCHURE_CLICKED", L"AU_BROCHURE_MOUSE_OVER"},
    {L"img_btn_jewel_basic_play", JewelScript::kBasicPlayKioskId, L"jewel_basic_play_button_pos",
     L"jewel_basic_play_button_priority", L"AU_BROCHURE_CLICKED", L"AU_BROCHURE_MOUSE_OVER"},
    {L"img_btn_tournament_info", JewelScript::kTournamentInfoKioskId, L"tournament_info_button_pos",
     L"tournament_info_button_priority", L"AU_BROCHURE_CLICKED", L"AU_BROCHURE_MOUSE_OVER"},
};

}  // namespace

void JewelScript::BuildOutsideMuseum(bool fromSlide) {
  DeleteLobbyObjects();
  for (CastMemberButton*& button : _lobbyButtons) {
    if (button) button->Hide();
  }
  ReleaseMapRoomImages();
  ReleaseJewelAwardedImages(false);
  StartOutsideAmbience(fromSlide);
  for (CastMemberButton* button : _startButtons) {
    if (button) button->Hide();
  }
  // The rest but the contest's sign needs the main menu's layout.
  if (GetMenuConfig()) BuildOutsideMuseumScene(fromSlide);
  if (!_celebrationDue) ShowEnterContestSprite();
}

void JewelScript::BuildOutsideMuseumScene(bool fromSlide) {
  Cast* menu = GetMenuCast();
  if (!fromSlide) ReplaceMenuBackground(new Image(std::wstring(L"img_outside_museum_background"), false));
  ShowEntrywayDoor();
  ConfigFile* title = _settings[kTitleAnimations].get();
  for (int i = 0; i < 4; ++i) {
    if (!_outsideSprites[i]) {
      const OutsideSprite& s = kOutsideSprites[i];
      auto* sprite = new CastMemberImage(menu, s.image, s.x, s.y, s.priority, false);
      sprite->DeleteOnRemovedFromCast(true);
      sprite->SetPauseable(s.pauseable);
      sprite->Hide();
      _outsideSprites[i] = sprite;
    }
  }
  _outsideSprites[kBirds]->ContinueAnimation(title, nullptr, kBirdsState, 1);
  if (_outsideSprites[kCar]->GetX() >= kCarParkedX) {
    _outsideSprites[kCar]->ContinueAnimation(title, nullptr, _celebrationDue ? kCarCelebrationState : kCarState, 1);
  }
  for (int fountain : {kFountainLeft, kFountainRight}) {
    _outsideSprites[fountain]->ContinueAnimation(title, nullptr, kFountainState, 1);
    // Made hidden: shown from transparent on the first visit, kept after.
    _outsideSprites[fountain]->FadeShow(kFullOpacity, kRoomFadeMs, nullptr);
  }
  if (_celebrationDue) {
    // The game was won: the celebration takes the outside museum over.
    ChangeState(JewelState::kCelebrate);
  } else {
    if (_hostButton) {
      _hostButton->SetAlpha(0);
      _hostButton->Hide();
      _hostButton->FadeShow(kFullOpacity, kRoomFadeMs, nullptr);
    }
    if (_winBannerFile) ShowWinBanner();
  }
  Sound::FadeIn(L"AU_OUTSIDE_AMBIENCE", kRoomFadeMs, -1, nullptr, 0, 0);
  // The title's music, when it still plays, is no room's music.
  _musicState = 0;
  PlaceMuseumMenuButton(_museumMenuButton, GetMenuConfig(), L"pos", kOutsideMenuButtonRim);
  if (_museumMenuButton) {
    _museumMenuButton->Show();
    _museumMenuButton->SetAlpha(kFullOpacity);
  }
}


void JewelScript::BuildEntryway() {
  DeleteOutsideMuseumObjects();
  DeleteWinBanner();
  DeleteMuseumObjects();
  DeleteNewspaper();
  if (_screenKind == kScreenEntryway) LoadMapRoomImages(true);
  StartLobbyAmbience();
  BuildSignInDialog();
  ConfigFileMenu* layout = GetMenuConfig();
  ReplaceMenuBackground(nullptr);
  if (layout && layout->GetBackgroundImage()) GetMenuCast()->SetBackground(layout->GetBackgroundImage());
  for (CastMemberButton* button : _startButtons) {
    if (button) button->Show();
  }
  // The lobby's sprites need the main menu's layout.
  if (!layout) return;
  PlaceMuseumMenuButton(_museumMenuButton, layout, L"lobbypos", kLobbyMenuButtonRim);
  for (int i = 0; i < 5; ++i) {
    const LobbyButton& b = kLobbyButtons[i];
    if (!_lobbyButtons[i]) {
      const FrPoint pos = layout->ValueAsPoint(L"museum_lobby", b.posKey, FrPoint(0, 0));
      const int priority = static_cast<int>(static_cast<double>(layout->Value(L"museum_lobby", b.priorityKey, 0.0)));
      _lobbyButtons[i] = MakeRoomButton(GetMenuCast(), b.image, b.id, static_cast<int>(pos.x),
                                        static_cast<int>(pos.y), priority, b.click, b.over);
    }
    _lobbyButtons[i]->Show();
  }
  ShowLobbyProps();
}

// ---- the board screen ------------------------------------------------------

void JewelScript::ClearBoardSprites() {
  // 1. The gold shimmer's sweep stops; the board's sprites are gone.
  _sweepRunning = false;
  _sweepKind = kShimmerSetKind;
  _boardSpritesAbsent = true;
  // 2.
  if (_logic && _board) {
    for (int column = 0; column < JewelGameLogic::kColumns; ++column) {
      for (int row = 0; row < JewelGameLogic::kRows; ++row) {
        if (JewelItem* item = _board->GetItemSprite(column, row)) {
          item->SetSpace(nullptr);
          item->SetCast(nullptr);
          _board->SetItemSprite(column, row, nullptr);
        }
        if (JewelSpace* space = _board->GetSpace(column, row)) {
          space->SetItem(nullptr);
          _board->SetSpace(column, row, nullptr);
          // The space goes with the board: its cast frees it as it lets it go.
          if (space->GetCast()) {
            space->DeleteOnRemovedFromCast(true);
            space->SetCast(nullptr);
          } else {
            delete space;
          }
        }
      }
    }
  }
  // 3. The free-gold button and its label, and the tournament's message
  // and results dialogs.
  auto drop = [this](auto*& member) {
    CastMember* gone = member;
    member = nullptr;
    DeleteMember(gone);
  };
  if (_freeGoldButton) _freeGoldButton->ForgetScript();  // its cast may finish removing it later
  drop(_freeGoldButton);
  drop(_specialLabel);
  drop(_tournamentDialog);
  drop(_resultsDialog);
  // 4. The HUD hides; of the big texts "go" goes, and none is current any
  // more, so that the next round's "ready" shows at once.
  auto hide = [](CastMember* member) {
    if (member) member->Hide();
  };
  for (VersusSide* side : {&_rivalSide, &_playerSide}) {
    hide(side->scoreBox);
    hide(side->scoreShadow);
  }
  hide(_gameLogo);
  hide(_menuButton);
  HideMapRoomExhibits();
  hide(_scoreLabel);
  hide(_scoreText);
  for (auto& [slot, member] : _bigTextMembers) {
    if (!member) continue;
    if (slot == kBigGo) {
      drop(member);
    } else {
      member->FadeStop();
      member->Hide();
    }
  }
  _bigTextShowing = 0;
  _bigTextMember = nullptr;
  _bigTextPausedState = -1;
  _bigTextWaiting = 0;
  // 5. The marker is parked.
  if (_marker) {
    _marker->SetMode(0);
    SetMarkerSpace(nullptr);
    ParkMarker();
  }
  // 6.
  if (_logic) _logic->ResetLevelAndRound();
}
