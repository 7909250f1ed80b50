// The stand-alone game on the sample game folder, played by input on the
// engine's own main loop (Application::Execute, as the program runs it)
// against the local service started beside it: each start clicks the
// splash away (and the title on, when it shows); the first start reads the
// rules' pages, signs a new player in through the museum's guest book,
// walks into the map room, opens its menu, the location card, a jewel case
// of the collection and the options, goes to the tournament room,
// registers and plays: the start exchange registers the player with the
// service, which gives a new player its gentlest computer opponent, the
// tournament board dealt to the new player is played by swaps (found from
// the stones drawn on its cells, looking ahead at the waves each makes)
// until every cell is gold and no move is left and is won, the done
// exchange stores the raised rating, and the results board shows it;
// then back through the map room to the entryway and quit, answering the
// confirmation.  A second start comes back to the
// same player and the rating the game gave.  (The win celebration follows
// the final level's gold quest of the map, not a tournament game.)  Each
// start is a table of steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include <fstream>
#include <sqlite3.h>
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/MenuDialog.h"
#include "framework/dialogs/OptionsDialog.h"
#include "framework/dialogs/RulesDialog.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Image.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelScriptEventsIds.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/CEntrywayDoor.h"
#include "match3/meta/CGuestbook.h"
#include "match3/meta/JewelDialog.h"
#include "framework/scene/CastMemberTextImage.h"
#include "match3/meta/CKX3MapLocationDialog.h"
#include "match3/meta/CKX3MapLocationDialogScript.h"
#include "match3/meta/CKX3SignInDialog.h"
#include "match3/meta/CKX3TournamentRegistrationDialog.h"
#include "service/LocalService.h"
#include "match3/meta/CCheckbox.h"
#include "framework/scene/CastMemberTextInput.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/match3/SampleJewelSession.h"
#include "tests/match3/standalone/StandAlonePlay.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;
using standalonetest::Hand;
using standalonetest::PlayedJewel;
using standalonetest::Step;

// The room menu's entries (cfg/menudialog.cfg).
constexpr int kMenuLocation = 8, kMenuOptions = 7, kMenuTournament = 4;
constexpr int kRoundMenuButtonId = 100;  // a board's own menu button
constexpr int kMenuGlance = 20;  // frames a player looks at a menu before pressing
constexpr int kColumns = JewelGameLogic::kColumns, kRows = JewelGameLogic::kRows;
constexpr int kBoardPlayFrames = 9000;  // the tournament's short board, played and ended
// The results board's items ("cfg/dtournament.cfg"): the outcome, the new
// rating and the button back to the tournament room; the opponent's name
// and the two scores.
constexpr int kResultsOutcome = 1, kResultsRating = 12, kResultsBack = 146;
constexpr int kResultsOpponent = 4, kResultsScore = 9, kResultsOpponentScore = 10;

class StandAloneGamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(KX_TEST_BINARY_DIR) / "stand-alone-play";
    session.Begin(root, L"KestrelCross3Game");
    enginetest::Now() = 1000;
    // The game's own service on this machine, at the port it listens on:
    // the sample's settings name a fixed one, the run writes the real one.
    LocalService::Options o;
    o.dataFolder = (root / "service").string();
    std::string error;
    ASSERT_TRUE(service.Start(o, error)) << error;
    ASSERT_EQ(match3test::SampleJewelSession::UseServicePort(root, service.Port()), 2)
        << "the web services' port and the tournament's";
  }
  void TearDown() override {
    service.Stop();
    session.End(false);
  }

  // One start of the program: the game made, its loop run through the
  // steps, the game gone and the exit checks done, as the program's main
  // does.
  standalonetest::PlayResult Start(const std::vector<Step>& steps) {
    standalonetest::PlayResult result;
    {
      PlayedJewel made;
      game = &made;
      hand.Focus();
      char program[] = "KestrelCross3Game";
      char* argv[] = {program, nullptr};
      result = standalonetest::Play(made, hand, steps, 1, argv);
      game = nullptr;
    }
    Framework::ExitChecks();
    ConfigFile::DeleteGlobalConfigs();
    return result;
  }

  JewelScript* Script() const { return game ? game->GetJewelScript() : nullptr; }
  bool FadedIn() const {
    AnimationManager* main = game ? game->GetMainAnimationManager() : nullptr;
    return main && main->GetMasterAlpha() == 255 && !main->GetTransition();
  }
  bool InRoom(int kind) const { return Script() && Script()->GetScreenKind() == kind && FadedIn(); }
  void ClickMember(const CastMember* m, int dx = 0, int dy = 0) {
    hand.Click(m->GetX() + m->GetW() / 2 + dx, m->GetY() + m->GetH() / 2 + dy);
  }
  // The room's menu is up, faded in whole, and takes the pointer.
  bool MenuOpen() const {
    MenuDialog* menu = Script() ? Script()->GetRoomMenu() : nullptr;
    return menu && menu->IsVisible() && menu->GetAlpha() == 255 && game->GetMainAnimationManager()->MasterInput();
  }
  void ClickEntry(int id) {
    MenuDialog* menu = Script()->GetRoomMenu();
    DialogItem* item = menu->GetItemByID(id);
    ASSERT_NE(item, nullptr) << "menu entry " << id;
    hand.Wait(kMenuGlance);
    hand.Click(menu->GetX() + item->GetX() + item->GetFrameWidth() / 2,
               menu->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  // The map room's MENU button, where the player sees its word.
  void ClickMapMenuButton() {
    CastMemberButton* b = Script()->GetMenuButton();
    hand.Click(b->GetX() + b->GetW() / 2, b->GetY() + (b->GetH() - 12) / 2);
  }
  // A visible member of the menu cast by its name.
  CastMember* MenuMember(const std::wstring& name) const {
    for (CastMember* m : Script()->GetMenuCast()->GetCastMembers()) {
      if (m && m->IsVisible() && m->GetName() == name) return m;
    }
    return nullptr;
  }
  bool RulesOpen() const {
    CastMemberDialog* rules = Script() ? Script()->GetRulesDialog() : nullptr;
    return rules && rules->IsVisible() && rules->GetAlpha() == 255;
  }
  void ClickRulesItem(int id) {
    CastMemberDialog* rules = Script()->GetRulesDialog();
    DialogItem* item = rules->GetItemByID(id);
    ASSERT_NE(item, nullptr) << id;
    hand.Wait(kMenuGlance);
    hand.Click(rules->GetX() + item->GetX() + item->GetFrameWidth() / 2,
               rules->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  OptionsDialog* Options() const {
    Cast* cast = game ? game->GetMainAnimationManager()->GetCurrentCast() : nullptr;
    return cast ? dynamic_cast<OptionsDialog*>(cast->GetDialog()) : nullptr;
  }
  bool MapRoomReady() const {
    return InRoom(JewelScript::kScreenMapRoom) && Script()->GetState() == 113 && Script()->GetMenuButton() &&
           Script()->GetMenuButton()->IsVisible() && Script()->GetMenuButton()->GetEnabled() && !Script()->GetRoomMenu();
  }

  // The splash pages, clicked away, and the title, clicked on when it still
  // shows (a click on a splash page skips it): the title slides away to the
  // outside museum.
  std::vector<Step> StartSteps() {
    return {
        {"the splash", [&] { return Script() && Script()->GetScreenKind() == 0 && FadedIn(); },
         [&] {
           hand.Wait(kMenuGlance);
           hand.Click(400, 300);
         },
         900},
        {"the title",
         [&] {
           return (InRoom(JewelScript::kScreenTitle) && Script()->GetState() == JewelState::kMuseumMenu) ||
                  InRoom(JewelScript::kScreenOutsideMuseum);
         },
         [&] {
           if (Script()->GetScreenKind() != JewelScript::kScreenTitle) return;
           titleSeen = true;
           hand.Wait(kMenuGlance);
           hand.Click(400, 300);
         },
         900},
    };
  }

  // The outside museum's door, the entryway's guest book and a new player,
  // "Ada", signed in there.
  std::vector<Step> SignInSteps() {
    std::vector<Step> steps = {
      {"the outside museum",
       [&] {
         CEntrywayDoor* door = Script() ? Script()->GetEntrywayDoor() : nullptr;
         return InRoom(JewelScript::kScreenOutsideMuseum) && door && door->IsVisible() && door->GetEnabled() &&
                door->AllowClicks();
       },
       // The door's upper middle, inside its hot rectangle.
       [&] {
         linesBeforeSignIn = VisiblePlayerLines();
         LookAtTheOutside();
         char* caption = nullptr;
         SDL_WM_GetCaption(&caption, nullptr);
         windowTitle = caption ? caption : "";
         CEntrywayDoor* door = Script()->GetEntrywayDoor();
         hand.MouseTo(door->GetX() + 98, door->GetY() + 30);
         hand.Wait(2);
         hand.Click(door->GetX() + 98, door->GetY() + 30);
       },
       1500},
    };
    for (Step& step : GuestBookSignInSteps(
             hand, [this] { return Script(); }, [this](int kind) { return InRoom(kind); }, L"Ada"))
      steps.push_back(std::move(step));
    return steps;
  }

  // The map room: its menu, the location card of the player's next place
  // and the options.
  std::vector<Step> MapRoomSteps() {
    return {
        {"the map room", [&] { return MapRoomReady(); },
         [&] {
           mapRoomProfile = Script()->GetPlayerFile() ? game->GetPlayerFileName() : L"";
           linesAfterSignIn = VisiblePlayerLines();
           ClickMapMenuButton();
         },
         900},
        {"the map room's menu", [&] { return MenuOpen(); }, [&] { ClickEntry(kMenuLocation); }},
        {"the location card",
         [&] {
           CKX3MapLocationDialog* card = Script()->GetMapLocationCard();
           return card && card->IsVisible() && card->GetCardScript()->GetState() == CKX3MapLocationDialogScript::kOpen;
         },
         [&] {
           CKX3MapLocationDialog* card = Script()->GetMapLocationCard();
           locationName = card->GetNameText()->GetText();
           CastMember* ok = card->GetOkButton();
           hand.Click(card->GetX() + ok->GetX() + ok->GetW() / 2, card->GetY() + ok->GetY() + ok->GetH() / 2);
         }},
        // The first jewel case: its page, the next page, and Done.
        {"the map room after the card",
         [&] {
           CastMemberButton* jewelCase = Script()->GetMapRoomExhibit(JewelEvents::Button::kFirstJewel);
           return MapRoomReady() && jewelCase && jewelCase->GetEnabled();
         },
         [&] { ClickMember(Script()->GetMapRoomExhibit(JewelEvents::Button::kFirstJewel)); }},
        {"the jewel page", [&] { return CollectionPageOpen(); },
         [&] {
           jewelPages.push_back(PageTitle());
           firstPageText = PageWords(false);
           hand.Wait(kMenuGlance);
           ClickIn(Script()->GetJewelPage(), Script()->GetJewelPage()->GetNextButton());
         }},
        {"the next jewel page", [&] { return CollectionPageOpen() && PageWords(false) != firstPageText; },
         [&] {
           jewelPages.push_back(PageTitle());
           hand.Wait(kMenuGlance);
           ClickIn(Script()->GetJewelPage(), Script()->GetJewelPage()->GetDoneButton());
         }},
        {"the map room after the jewel pages", [&] { return MapRoomReady() && !CollectionPageShown(); },
         [&] { ClickMapMenuButton(); }},
        {"the map room's menu again", [&] { return MenuOpen(); }, [&] { ClickEntry(kMenuOptions); }},
        {"the options",
         [&] {
           OptionsDialog* options = Options();
           return options && options->IsVisible() && options->GetAlpha() == 255;
         },
         [&] {
           OptionsDialog* options = Options();
           optionsSeen = true;
           // Full screen ticked, then OK.
           hand.Wait(kMenuGlance);
           for (int id : {OptionsDialog::kFullScreenId, OptionsDialog::kOKId}) {
             DialogItem* item = options->GetItemByID(id);
             ASSERT_NE(item, nullptr) << id;
             hand.Click(options->GetX() + item->GetX() + item->GetFrameWidth() / 2,
                        options->GetY() + item->GetY() + item->GetFrameHeight() / 2);
             hand.Wait(5);
           }
         }},
        {"the full screen", [&] { return !Options() && game->GetMainAnimationManager()->IsFullScreen(); }, [] {},
         100},
        // (A collection page, the rules and the tournament round against
        // the local service come here.)
        {"the map room after the options", [&] { return MapRoomReady() && !Options(); }, [] {}},
    };
  }

  // From the map room to the tournament room, registered there and Play
  // pressed: the start exchange goes out and the board is set up.
  std::vector<Step> TournamentSteps() {
    return {
        {"the map room for the tournament", [&] { return MapRoomReady() && !Options(); },
         [&] { ClickMapMenuButton(); }},
        {"the map room's menu for the tournament", [&] { return MenuOpen(); }, [&] { ClickEntry(kMenuTournament); }},
        {"the tournament room",
         [&] {
           CastMemberButton* play = PlayTournamentButton();
           return InRoom(JewelScript::kScreenTournamentRoom) &&
                  Script()->GetState() == JewelState::kTournamentRoomSettled && play && play->IsVisible() &&
                  play->GetEnabled();
         },
         [&] { ClickMember(PlayTournamentButton()); }, 1500},
        {"the registration",
         [&] {
           CKX3TournamentRegistrationDialog* d = Script()->GetTournamentRegistrationDialog();
           return d && d->IsVisible() && d->GetAlpha() == 255 && d->MembersBuilt();
         },
         [&] {
           CKX3TournamentRegistrationDialog* d = Script()->GetTournamentRegistrationDialog();
           hand.Wait(kMenuGlance);
           // The name comes filled in with the player's; the location is typed.
           registrationName = d->GetNameInput()->GetText();
           ClickIn(d, d->GetLocationInput());
           for (wchar_t c : std::wstring(L"Leeds")) hand.Key(static_cast<SDLKey>(std::towlower(c)), c);
           ClickIn(d, d->GetRulesCheckbox());
           hand.Wait(5);
         }},
        {"the registration filled in",
         [&] {
           CKX3TournamentRegistrationDialog* d = Script()->GetTournamentRegistrationDialog();
           return d && d->IsVisible() && d->GetRulesCheckbox()->isChecked &&
                  d->GetLocationInput()->GetText() == L"Leeds";
         },
         [&] {
           CKX3TournamentRegistrationDialog* d = Script()->GetTournamentRegistrationDialog();
           ClickIn(d, d->GetAcceptButton());
         }},
        {"the tournament board",
         [&] { return InRoom(JewelScript::kScreenTournamentBoard); },
         [&] {
           tournamentPlayer = Script()->GetTournamentPlayerName(true);
           tournamentLocation = Script()->GetTournamentPlayerLocation(true);
         },
         3000},
    };
  }

  // The tournament board: the start exchange registers the player with the
  // service, the board is dealt and the player plays it by swaps (found
  // from the stones drawn on its cells) until no move is left; the done
  // exchange reports the game, the results board shows the outcome and the
  // new rating, and its button takes the player back to the tournament
  // room.
  std::vector<Step> BoardSteps() {
    return {
        {"the start exchange", [&] { return ServicePlayer("Ada", serviceLocation, serviceRating); }, [] {},
         1500},
        {"the tournament board dealt", [&] { return BoardAtRest(); }, [&] { dealtItems = VisibleItems(); },
         1500},
        {"the tournament board played", [&] { return PlayBoard(); }, [] {}, kBoardPlayFrames},
        {"the results",
         [&] {
           CastMemberDialog* results = Script()->GetResultsDialog();
           return results && results->IsVisible() && results->GetAlpha() == 255 &&
                  game->GetMainAnimationManager()->MasterInput();
         },
         [&] {
           auto* results = dynamic_cast<CastMemberDialogResizable*>(Script()->GetResultsDialog());
           ASSERT_NE(results, nullptr);
           for (int id : {kResultsOutcome, kResultsRating}) {
             DialogItem* item = results->GetItemByID(id);
             ASSERT_NE(item, nullptr) << id;
             (id == kResultsOutcome ? resultsOutcome : resultsRating) = item->GetText();
           }
           resultsWin = !results->GetItemByID(kResultsOutcome)->GetVisible();
           for (auto [id, into] : {std::pair{kResultsScore, &resultsScore}, std::pair{kResultsOpponentScore, &resultsOpponentScore}}) {
             ASSERT_NE(results->GetItemByID(id), nullptr) << id;
             *into = std::stoi(results->GetItemByID(id)->GetText());
           }
           ASSERT_NE(results->GetItemByID(kResultsOpponent), nullptr);
           resultsOpponent = results->GetItemByID(kResultsOpponent)->GetText();
           ratingAfter = Script()->GetTournamentRating(true);
           DialogItem* back = results->GetItemByID(kResultsBack);
           ASSERT_NE(back, nullptr);
           hand.Wait(kMenuGlance);
           hand.Click(results->GetX() + back->GetX() + back->GetFrameWidth() / 2,
                      results->GetY() + back->GetY() + back->GetFrameHeight() / 2);
         },
         1500},
    };
  }

  // The tournament board dealt and left at once through the board's menu
  // and its confirmation: the tournament room comes back.
  std::vector<Step> LeaveBoardSteps() {
    return {
        {"the tournament board to leave",
         [&] {
           CastMemberButton* menu = Script()->GetMenuButton();
           return BoardAtRest() && menu && menu->IsVisible() && menu->GetEnabled();
         },
         [&] { ClickMember(Script()->GetMenuButton()); }, 1500},
        {"the board's menu", [&] { return MenuOpen(); },
         [&] { ClickEntry(JewelEvents::Choice::kReturnTournament); }},
        {"the leave confirmation", [&] { return ModalBox(JewelEvents::Dialog::kReturnTournament) != nullptr; },
         [&] {
           leaveQuestion = ModalBox(JewelEvents::Dialog::kReturnTournament)->GetText();
           std::replace(leaveQuestion.begin(), leaveQuestion.end(), L'\n', L' ');
           ClickBoxItem(JewelEvents::Dialog::kConfirm);
         }},
    };
  }

  // The board still, its stones on their cells, and the player's turn.
  bool BoardAtRest() const {
    JewelGame* board = Script()->GetBoardView();
    if (!InRoom(JewelScript::kScreenTournamentBoard) || !board || !board->IsPlayerMoveAllowed() ||
        Script()->GetState() != JewelState::kTurnPoll)
      return false;
    Cast* cast = game->GetMainAnimationManager()->GetCurrentCast();
    if (cast && cast->GetModalDialog()) return false;
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        JewelItem* item = board->GetItemSprite(c, r);
        JewelSpace* space = board->GetSpace(c, r);
        if (!item || !space) continue;
        if (item->IsMoving() || item->GetX() != space->GetX() || item->GetY() != space->GetY()) return false;
      }
    return true;
  }

  // The board as the player sees it: for each cell drawn, the picture of
  // the stone that stands on it (stones of one kind show one picture), or
  // none; whether its tile has turned gold.
  struct Seen {
    const void* stone[kColumns][kRows] = {};
    bool cell[kColumns][kRows] = {};
    bool gold[kColumns][kRows] = {};
    bool operator==(const Seen& o) const {
      for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
          if (stone[c][r] != o.stone[c][r] || gold[c][r] != o.gold[c][r]) return false;
      return true;
    }
  };
  Seen LookAtBoard() const {
    Seen seen;
    JewelGame* board = Script()->GetBoardView();
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        JewelSpace* space = board->GetSpace(c, r);
        if (!space || !space->IsVisible() || !space->GetCast()) continue;
        seen.cell[c][r] = true;
        seen.gold[c][r] = space->IsGold();
        JewelItem* item = board->GetItemSprite(c, r);
        // A sprite draws its own copy of its kind's picture: the picture it
        // copies tells the kind.
        Image* picture = item && item->IsVisible() && item->GetAlpha() > 0 ? item->GetImage() : nullptr;
        if (picture) {
          seen.stone[c][r] = picture->GetImageResource() ? static_cast<const void*>(picture->GetImageResource())
                                                         : static_cast<const void*>(picture->GetCanvas());
        }
      }
    return seen;
  }
  // The cells of the runs of three or more through (c, r) on `s`.
  static int RunCells(const Seen& s, int c, int r, bool (&run)[kColumns][kRows]) {
    const void* kind = s.stone[c][r];
    if (!kind) return 0;
    auto same = [&](int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows && s.stone[x][y] == kind; };
    int left = c, right = c, low = r, high = r, n = 0;
    while (same(left - 1, r)) --left;
    while (same(right + 1, r)) ++right;
    while (same(c, low - 1)) --low;
    while (same(c, high + 1)) ++high;
    if (right - left >= 2)
      for (int x = left; x <= right; ++x) n += !run[x][r] && (run[x][r] = true);
    if (high - low >= 2)
      for (int y = low; y <= high; ++y) n += !run[c][y] && (run[c][y] = true);
    return n;
  }
  // What a swap on `s` goes on to do, as far as the stones in sight tell:
  // its runs go, the stones above fall into the cells left (towards row 0,
  // the bottom row), and the runs that makes go too, wave after wave (the
  // stones that fall in from above are not known, so they match nothing).
  // Counts the cells not yet gold that the waves cover and the points of
  // the waves (each wave's cells at the chain value, which grows by each
  // wave's cells beyond two).
  struct Outcome {
    int newGold = 0, points = 0;
  };
  static Outcome Cascade(Seen t, int c1, int r1, int c2, int r2) {
    Outcome out;
    bool covered[kColumns][kRows] = {};
    int chain = 0;
    for (bool first = true;; first = false) {
      bool run[kColumns][kRows] = {};
      int cells = 0;
      if (first) {
        cells = RunCells(t, c1, r1, run) + RunCells(t, c2, r2, run);
      } else {
        for (int c = 0; c < kColumns; ++c)
          for (int r = 0; r < kRows; ++r) cells += RunCells(t, c, r, run);
      }
      if (cells == 0) return out;
      chain += cells - 2;
      out.points += cells * chain;
      for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
          if (!run[c][r]) continue;
          out.newGold += !t.gold[c][r] && !covered[c][r];
          covered[c][r] = true;
          t.stone[c][r] = nullptr;
        }
      // The fall: in each column the stones left close up on the lowest
      // cells; the cells above them wait for stones not yet seen.
      for (int c = 0; c < kColumns; ++c) {
        int to = 0;
        for (int r = 0; r < kRows; ++r) {
          if (!t.cell[c][r]) continue;
          while (to < kRows && !t.cell[c][to]) ++to;
          if (t.stone[c][r]) {
            const void* stone = t.stone[c][r];
            t.stone[c][r] = nullptr;
            t.stone[c][to] = stone;
            ++to;
          }
        }
      }
    }
  }
  // The swap a player aiming at the gold takes: of the swaps of two
  // neighbouring cells (two stones of different pictures, or a stone and a
  // bare cell) that make a run, the one whose waves cover the most cells
  // not yet gold, then the one whose waves score most, then the lowest.
  // False when none is left.
  bool ChooseSwap(const Seen& s, int& c1, int& r1, int& c2, int& r2) const {
    int best = -1;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const int x = c + dc, y = r + dr;
          if (x >= kColumns || y >= kRows || !s.cell[c][r] || !s.cell[x][y]) continue;
          if (s.stone[c][r] == s.stone[x][y]) continue;
          if (std::any_of(tried.begin(), tried.end(), [&](const std::array<int, 4>& t) {
                return t == std::array<int, 4>{c, r, x, y};
              }))
            continue;
          Seen t = s;
          std::swap(t.stone[c][r], t.stone[x][y]);
          const Outcome o = Cascade(t, c, r, x, y);
          if (o.points == 0) continue;
          const int score = o.newGold * 10000 + o.points;
          if (score > best) {
            best = score;
            c1 = c, r1 = r, c2 = x, r2 = y;
          }
        }
    return best >= 0;
  }
  // One look at the board in play: at rest, the chosen swap is dragged
  // from one cell to its neighbour; done once the round has left play.
  bool PlayBoard() {
    // A museum jewel flying over the board.
    jewelOverBoard = jewelOverBoard || (Script()->GetJewelSprite(0) && Script()->GetJewelSprite(0)->IsVisible()) ||
                     (Script()->GetJewelSprite(1) && Script()->GetJewelSprite(1)->IsVisible());
    const int state = Script()->GetState();
    if (state >= JewelState::kBonusStart || Script()->GetResultsDialog()) return true;
    // A tip over the board: read, and closed with its button.
    if (Cast* cast = game->GetMainAnimationManager()->GetCurrentCast()) {
      CastMemberDialog* tip = cast->GetModalDialog();
      if (tip && tip->GetID() == JewelEvents::Dialog::kPopupHint) {
        if (tip->IsVisible() && tip->GetAlpha() == 255 && !tip->IsMoving()) {
          ClickDialogItem(tip, JewelEvents::Dialog::kConfirm);
        }
        return false;
      }
    }
    if (!BoardAtRest()) return false;
    const Seen now = LookAtBoard();
    // Every tile gold: the board is complete (its bonus play goes on).
    bool allGold = true;
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) allGold = allGold && (!now.cell[c][r] || now.gold[c][r]);
    boardCompleted = boardCompleted || allGold;
    if (swaps > 0 && now == beforeSwap) {
      tried.push_back(lastSwap);  // nothing changed: that swap is passed over on this board
    } else {
      tried.clear();
    }
    int c1, r1, c2, r2;
    if (!ChooseSwap(now, c1, r1, c2, r2)) {
      tried.clear();  // every swap was passed over: the board is looked at afresh
      return false;
    }
    beforeSwap = now;
    lastSwap = {c1, r1, c2, r2};
    ++swaps;
    JewelGame* board = Script()->GetBoardView();
    const JewelSpace* a = board->GetSpace(c1, r1);
    const JewelSpace* b = board->GetSpace(c2, r2);
    const int x1 = a->GetX() + a->GetW() / 2, y1 = a->GetY() + a->GetH() / 2;
    const int x2 = b->GetX() + b->GetW() / 2, y2 = b->GetY() + b->GetH() / 2;
    // A cell left selected (its ring shows) is clicked off first; then the
    // two cells are clicked, one after the other.
    JewelMarker* ring = Script()->GetMarker();
    if (JewelSpace* marked = Script()->GetMarkerSpace(); marked && ring && ring->IsVisible()) {
      hand.Click(marked->GetX() + marked->GetW() / 2, marked->GetY() + marked->GetH() / 2);
      hand.Wait(3);
    }
    hand.Click(x1, y1);
    hand.Wait(3);
    hand.Click(x2, y2);
    hand.MouseTo(20, 580);  // off the board
    hand.Wait(3);
    return false;
  }

  // Back from the tournament room to the map, into the entryway, and the
  // game quit through its own menu and the confirmation.
  std::vector<Step> LeaveSteps() {
    return {
        {"the tournament room again",
         [&] {
           CastMemberButton* back = Script()->GetReturnToMapButton();
           return InRoom(JewelScript::kScreenTournamentRoom) &&
                  Script()->GetState() == JewelState::kTournamentRoomSettled && back && back->IsVisible() &&
                  back->GetEnabled();
         },
         [&] { ClickMember(Script()->GetReturnToMapButton()); }, 1500},
        {"the map room before leaving", [&] { return MapRoomReady(); }, [&] { ClickMapMenuButton(); }, 900},
        {"the map room's menu to the entryway", [&] { return MenuOpen(); },
         [&] { ClickEntry(JewelEvents::Choice::kEntryway); }},
        {"the entryway before quitting",
         [&] {
           CastMemberButton* menu = Script()->GetMuseumMenuButton();
           return InRoom(JewelScript::kScreenEntryway) && Script()->GetState() == JewelState::kEntrywaySettled &&
                  menu && menu->IsVisible() && menu->GetEnabled();
         },
         [&] { ClickMember(Script()->GetMuseumMenuButton()); }, 900},
        {"the entryway's menu", [&] { return MenuOpen(); }, [&] { ClickEntry(JewelEvents::Choice::kQuit); }},
        {"the quit confirmation",
         [&] {
           Cast* cast = game->GetMainAnimationManager()->GetCurrentCast();
           CastMemberDialog* box = cast ? cast->GetModalDialog() : nullptr;
           return box && box->GetID() == JewelEvents::Dialog::kQuit && box->IsVisible() && box->GetAlpha() == 255;
         },
         [&] {
           auto* box = dynamic_cast<CastMemberDialogResizable*>(
               game->GetMainAnimationManager()->GetCurrentCast()->GetModalDialog());
           ASSERT_NE(box, nullptr);
           quitQuestion = box->GetText();
           std::replace(quitQuestion.begin(), quitQuestion.end(), L'\n', L' ');  // the box's wrapping
           // Its confirming button, item 1 ("Yes"), ends the game.
           DialogItem* yes = box->GetItemByID(1);
           ASSERT_NE(yes, nullptr) << "the quit box offers its Yes button";
           hand.Wait(kMenuGlance);
           hand.Click(box->GetX() + yes->GetX() + yes->GetFrameWidth() / 2,
                      box->GetY() + yes->GetY() + yes->GetFrameHeight() / 2);
         }},
    };
  }

  // The jewel collection's page, opened whole and taking the pointer.
  bool CollectionPageShown() const {
    JewelDialog* page = Script() ? Script()->GetJewelPage() : nullptr;
    return page && page->IsVisible();
  }
  bool CollectionPageOpen() const {
    JewelDialog* page = Script()->GetJewelPage();
    return CollectionPageShown() && page->GetAlpha() == 255 && page->GetDoneButton() &&
           page->GetDoneButton()->IsVisible() && page->GetNextButton() && page->GetNextButton()->IsVisible() &&
           !page->IsMoving();
  }
  // The title and the text the page shows (of the owned jewel's page or
  // the empty case's).
  std::wstring PageTitle() const { return PageWords(true); }
  std::wstring PageWords(bool title) const {
    JewelDialog* page = Script()->GetJewelPage();
    for (int variant = 0; variant < 2; ++variant) {
      CastMemberTextImage* words = title ? page->GetTitleMember(variant) : page->GetTextMember(variant);
      if (words && words->IsVisible()) return words->GetText();
    }
    return L"";
  }

  // The message box `id`, faded in whole, over the current screen.
  CastMemberDialogResizable* ModalBox(int id) const {
    Cast* cast = game ? game->GetMainAnimationManager()->GetCurrentCast() : nullptr;
    CastMemberDialog* box = cast ? cast->GetModalDialog() : nullptr;
    if (!box || box->GetID() != id || !box->IsVisible() || box->GetAlpha() != 255) return nullptr;
    return dynamic_cast<CastMemberDialogResizable*>(box);
  }
  // A button of the message box on show, where the player sees it.
  void ClickBoxItem(int id) { ClickDialogItem(game->GetMainAnimationManager()->GetCurrentCast()->GetModalDialog(), id); }
  void ClickDialogItem(CastMemberDialog* box, int id) {
    ASSERT_NE(box, nullptr);
    DialogItem* item = box->GetItemByID(id);
    ASSERT_NE(item, nullptr) << "the box offers its button " << id;
    hand.Wait(kMenuGlance);
    hand.Click(box->GetX() + item->GetX() + item->GetFrameWidth() / 2,
               box->GetY() + item->GetY() + item->GetFrameHeight() / 2);
  }
  // The stones on the board as the player sees them: each visible item
  // sprite of the game cast with where it is drawn.
  int VisibleItems() const {
    int n = 0;
    if (Cast* cast = Script()->GetGameCast()) {
      for (CastMember* m : cast->GetCastMembers()) n += m && m->IsVisible() && dynamic_cast<JewelItem*>(m) != nullptr;
    }
    return n;
  }

  // The player's row in the service's database, read as any reader of the
  // file would.
  bool ServicePlayer(const std::string& name, std::string& location, int& rating) const {
    sqlite3* db = nullptr;
    const std::string file = (root / "service" / "service.sqlite").string();
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT location, rating FROM players WHERE name = ?1", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
          found = true;
          location = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
          rating = sqlite3_column_int(q, 1);
        }
      }
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return found;
  }

  // The outside museum's menu members: the turning coin overlaps no
  // button, the door, or the portico around the door (it stands below the
  // steps).
  void LookAtTheOutside() {
    CastMember* coin = MenuMember(L"anAnimation 1");
    CEntrywayDoor* door = Script()->GetEntrywayDoor();
    if (!coin || !door) return;
    auto overlap = [](const CastMember* a, const CastMember* b) {
      return a->GetX() < b->GetX() + b->GetW() && b->GetX() < a->GetX() + a->GetW() && a->GetY() < b->GetY() + b->GetH() &&
             b->GetY() < a->GetY() + a->GetH();
    };
    coinClear = coin->GetY() > door->GetY() + door->GetH();
    for (CastMember* m : Script()->GetMenuCast()->GetCastMembers()) {
      if (m && m != coin && m->IsVisible() && dynamic_cast<CastMemberButton*>(m) && overlap(coin, m)) {
        coinClear = false;
        ADD_FAILURE() << "the coin lies over a button at " << m->GetX() << "," << m->GetY();
      }
    }
  }

  // The welcome and rating lines as the player reads them, one after the
  // other; a hidden line reads nothing.
  std::wstring VisiblePlayerLines() const {
    std::wstring lines;
    for (CastMemberText* line : {Script()->GetPlayerNameText(), Script()->GetRatingText()}) {
      if (line && line->IsVisible() && line->GetCast()) lines += (lines.empty() ? L"" : L" / ") + line->GetText();
    }
    return lines;
  }

  CastMemberButton* PlayTournamentButton() const {
    for (int i = 0; i < 3; ++i) {
      CastMemberButton* b = Script()->GetTournamentButton(i);
      if (b && b->GetID() == JewelScript::kPlayTournamentButtonId) return b;
    }
    return nullptr;
  }
  // A member of a dialog's own cast, placed from the dialog's corner.
  void ClickIn(const CastMember* dialog, const CastMember* m) {
    ASSERT_NE(m, nullptr);
    hand.Click(dialog->GetX() + m->GetX() + m->GetW() / 2, dialog->GetY() + m->GetY() + m->GetH() / 2);
    hand.Wait(3);
  }

  fs::path root;
  match3test::SampleJewelSession session;
  LocalService service;
  Hand hand;
  PlayedJewel* game = nullptr;
  std::wstring locationName, mapRoomProfile, tournamentPlayer, tournamentLocation, registrationName;
  std::string serviceLocation;
  int serviceRating = 0;
  int dealtItems = 0;
  std::wstring leaveQuestion;
  std::vector<std::wstring> jewelPages;
  std::wstring firstPageText;
  // The board's player: the board before its last swap, that swap, the
  // swaps that changed nothing on this board, and the swaps made.
  Seen beforeSwap;
  std::array<int, 4> lastSwap{};
  std::vector<std::array<int, 4>> tried;
  int swaps = 0;
  bool boardCompleted = false, jewelOverBoard = false;
  std::wstring resultsOutcome, resultsRating, resultsOpponent;
  int resultsScore = 0, resultsOpponentScore = 0;
  bool resultsWin = false;
  int ratingAfter = 0;
  std::wstring quitQuestion;
  bool titleSeen = false, optionsSeen = false, rulesSeen = false;
  std::string windowTitle;
  bool coinClear = false;
  std::wstring linesBeforeSignIn = L"(not looked at)", linesAfterSignIn = L"(not looked at)";
};

TEST_F(StandAloneGamePlay, ANewPlayerSignsInPlaysTheRoomsAndComesBackNextTime) {
  std::vector<Step> first = StartSteps();
  std::vector<Step> rest = {
      {"the outside museum's rules button",
       [&] { return InRoom(JewelScript::kScreenOutsideMuseum) && MenuMember(L"RulesButton"); },
       [&] { ClickMember(MenuMember(L"RulesButton")); }, 1500},
      {"the rules' first page", [&] { return RulesOpen(); },
       [&] {
         DialogItem* back = Script()->GetRulesDialog()->GetItemByID(RulesDialog::kPrevId);
         ASSERT_NE(back, nullptr);
         EXPECT_TRUE(back->GetInactive()) << "no page before the first";
         ClickRulesItem(RulesDialog::kNextId);
       }},
      {"the rules' next page", [&] { return RulesOpen() && Script()->GetRulesDialog()->GetItemByID(RulesDialog::kPrevId) &&
                                            !Script()->GetRulesDialog()->GetItemByID(RulesDialog::kPrevId)->GetInactive(); },
       [&] {
         rulesSeen = true;
         ClickRulesItem(RulesDialog::kDoneId);
       }},
  };
  for (Step& s : rest) first.push_back(std::move(s));
  for (const std::vector<Step>& steps : {SignInSteps(), MapRoomSteps(), TournamentSteps(), BoardSteps(), LeaveSteps()})
    first.insert(first.end(), steps.begin(), steps.end());
  const standalonetest::PlayResult one = Start(first);
  EXPECT_EQ(one.failed, "") << "after " << one.steps << " steps, " << one.frames << " frames";
  EXPECT_EQ(one.quitCode, 0);
  EXPECT_EQ(locationName, L"Rose Walk") << "a new player's card shows the first place";
  EXPECT_TRUE(optionsSeen);
  EXPECT_EQ(jewelPages, (std::vector<std::wstring>{L"An Empty Case", L"An Empty Case"}))
      << "a new player's jewel cases wait for their jewels";
  EXPECT_EQ(quitQuestion, L"Quit the game now? Your board is kept for later.")
      << "in the museum the quit asks the plain question, not the tournament game's";
  EXPECT_TRUE(rulesSeen);
  EXPECT_TRUE(coinClear) << "the coin turns below the museum's steps, clear of every button";
  EXPECT_EQ(linesBeforeSignIn, L"") << "no welcome and no rating before a player signs in";
  EXPECT_EQ(linesAfterSignIn, L"Welcome Ada / Rating: 1500") << "the signed-in player is welcomed";
  EXPECT_EQ(windowTitle, "Kestrel Cross III") << "the window bears the game's name";
  // The new player is kept in the user's folder, private to the user.
  {
    ConfigFilePlayers players(L"players.cfg");
    ASSERT_FALSE(players.GetSortedPlayers().empty());
    EXPECT_EQ(players.GetSortedPlayers().front(), L"Ada");
  }
  const std::wstring writeFolder = File::GetWriteFolder();
  const fs::path home(std::string(writeFolder.begin(), writeFolder.end()));
  EXPECT_EQ(fs::status(home).permissions() & fs::perms::all, fs::perms::owner_all);
  for (const auto& entry : fs::directory_iterator(home)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  }
  EXPECT_GE(dealtItems, 30) << "a new player is dealt the tournament board";
  EXPECT_GT(swaps, 3) << "the board is played by swaps";
  EXPECT_TRUE(boardCompleted) << "every cell of the board turned gold";
  EXPECT_FALSE(jewelOverBoard) << "a tournament game awards no museum jewel";
  // A new player's first opponent is the service's gentlest computer
  // opponent, who takes any swap after a long look: the board is won.
  EXPECT_EQ(resultsOpponent, L"Pebble");
  EXPECT_TRUE(resultsWin) << "the board is won";
  EXPECT_GT(resultsScore, resultsOpponentScore);
  {
    std::string location;
    int stored = 0;
    ASSERT_TRUE(ServicePlayer("Ada", location, stored));
    EXPECT_EQ(stored, ratingAfter) << "the done exchange stores the rating the results show";
    EXPECT_GT(stored, 1500) << "the win raises the rating";
  }
  EXPECT_EQ(resultsRating, std::to_wstring(ratingAfter)) << "the results show the new rating";
  EXPECT_EQ(registrationName, L"Ada") << "the registration offers the player's name";
  EXPECT_EQ(tournamentPlayer, L"Ada") << "the registration's name is kept";
  EXPECT_EQ(tournamentLocation, L"Leeds");
  EXPECT_EQ(serviceLocation, "Leeds") << "the start exchange registers the player with the service";
  EXPECT_EQ(serviceRating, 1500) << "a new player starts at the tournament's first rating";
  EXPECT_EQ(mapRoomProfile, L"Ada.plr") << "the map room plays on the new player's profile";
  EXPECT_FALSE(fs::exists(root / "players.cfg") || fs::exists(root / "players.cfge")) << "nothing in the game folder";

  // The second start: the same player welcomed in the museum.  The full
  // screen the options asked for is kept in the settings, but the sample
  // checks for updates at start, and a game that does opens in a window.
  std::wstring player, ratingLine;
  bool fullScreenAgain = true;
  std::vector<Step> second = StartSteps();
  second.push_back(
      {"the outside museum again",
       [&] {
         return InRoom(JewelScript::kScreenOutsideMuseum) && Script()->GetEntrywayDoor();
       },
       [&] {
         fullScreenAgain = game->GetMainAnimationManager()->IsFullScreen();
         const ConfigFileGame* settings = game->GetGameConfig();
         ASSERT_NE(settings, nullptr);
         EXPECT_TRUE(settings->fullscreen) << "the options' full screen is kept";
         EXPECT_TRUE(settings->allowwebupdater);
         // The welcome line the player reads on the screen.
         CastMemberText* welcome = Script()->GetPlayerNameText();
         if (welcome && welcome->IsVisible()) player = welcome->GetText();
         CastMemberText* rating = Script()->GetRatingText();
         if (rating && rating->IsVisible()) ratingLine = rating->GetText();
         hand.CloseWindow();
       },
       1500});
  const standalonetest::PlayResult two = Start(second);
  EXPECT_EQ(two.failed, "") << "after " << two.steps << " steps, " << two.frames << " frames";
  EXPECT_EQ(two.quitCode, 0);
  EXPECT_EQ(player, L"Welcome Ada") << "the player is welcomed back";
  EXPECT_EQ(ratingLine, L"Rating: " + std::to_wstring(ratingAfter)) << "with the tournament rating the game gave";
  EXPECT_FALSE(fullScreenAgain) << "the update check opens the game in a window";
}

// A tournament board that cannot be dealt (its round holds a single kind of
// stone besides the goal's gold, which never falls): the player reads why
// in a message box on the board, its button takes the player back to the
// tournament room, and the game is not counted.
TEST_F(StandAloneGamePlay, ATournamentBoardThatCannotBeDealtSaysSoAndGoesBackToTheTournamentRoom) {
  {
    const fs::path levels = root / "cfg" / "jewel.cfg";
    std::ifstream in(levels, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t level = text.find("[level3]");
    ASSERT_NE(level, std::string::npos);
    const size_t slot = text.find("r1item3type=", level);
    ASSERT_NE(slot, std::string::npos);
    text.replace(slot, text.find('\n', slot) - slot, "r1item3type=0");
    std::ofstream(levels, std::ios::binary | std::ios::trunc) << text;
  }
  std::wstring message;
  int experience = -1;
  std::vector<Step> steps = StartSteps();
  for (const std::vector<Step>& more : {SignInSteps(), TournamentSteps()}) steps.insert(steps.end(), more.begin(), more.end());
  steps.push_back({"the board's word",
                   [&] { return ModalBox(JewelEvents::Dialog::kRoundNotDealt) != nullptr; },
                   [&] {
                     message = ModalBox(JewelEvents::Dialog::kRoundNotDealt)->GetText();
                     std::replace(message.begin(), message.end(), L'\n', L' ');
                     ClickBoxItem(JewelEvents::Dialog::kConfirm);
                   },
                   1500});
  steps.push_back({"the tournament room after the word",
                   [&] {
                     CastMemberButton* play = PlayTournamentButton();
                     return InRoom(JewelScript::kScreenTournamentRoom) &&
                            Script()->GetState() == JewelState::kTournamentRoomSettled && play && play->IsVisible() &&
                            play->GetEnabled();
                   },
                   [&] {
                     experience = Script()->GetExperience(true);
                     hand.CloseWindow();
                   },
                   1500});
  const standalonetest::PlayResult run = Start(steps);
  EXPECT_EQ(run.failed, "") << "after " << run.steps << " steps, " << run.frames << " frames";
  EXPECT_EQ(run.quitCode, 0);
  EXPECT_EQ(message,
            L"Its stones could not be laid out with a move to make. You go back to the tournament room; the game "
            L"does not count.");
  EXPECT_EQ(experience, 0) << "the game is not counted";
}

// Two tournament games, each left from the board's menu before its fifth
// move: the confirmation says it does not count, the tournament room comes
// back and neither the player's games nor the rating the service keeps
// change.  The second board has one menu button, the one its round made:
// the first round's went with its round.
TEST_F(StandAloneGamePlay, TournamentGamesLeftBeforeTheirFifthMoveDoNotCountAndEachRoundHasOneMenuButton) {
  int experience = -1, rating = -1;
  std::vector<int> menuButtons;  // on each board: the rounds' menu buttons in the board's cast
  auto tournamentRoom = [&] {
    CastMemberButton* play = PlayTournamentButton();
    return InRoom(JewelScript::kScreenTournamentRoom) && Script()->GetState() == JewelState::kTournamentRoomSettled &&
           play && play->IsVisible() && play->GetEnabled();
  };
  auto countButtons = [&] {
    int n = 0;
    for (CastMember* m : Script()->GetGameCast()->GetCastMembers()) {
      auto* b = dynamic_cast<CastMemberButton*>(m);
      n += b && b->GetID() == kRoundMenuButtonId && b->GetImageResourceKey().rfind(L"img_btn_menu", 0) == 0;
    }
    menuButtons.push_back(n);
  };
  // While the tournament board is set up (before its counters are
  // cleared) its new menu button takes no click.
  int setUpState = 0;
  bool menuEnabledInSetUp = true;
  std::vector<Step> steps = StartSteps();
  for (const std::vector<Step>& more : {SignInSteps(), TournamentSteps()}) steps.insert(steps.end(), more.begin(), more.end());
  auto board = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return s.name == "the tournament board"; });
  ASSERT_NE(board, steps.end());
  steps.insert(board, {"the tournament board set up",
                       [&] {
                         const int state = Script()->GetState();
                         return Script()->GetScreenKind() == JewelScript::kScreenTournamentBoard &&
                                state >= JewelState::kRoundInit && state < JewelState::kClearCounters &&
                                Script()->GetMenuButton();
                       },
                       [&] {
                         setUpState = Script()->GetState();
                         menuEnabledInSetUp = Script()->GetMenuButton()->GetEnabled();
                       },
                       3000});
  std::vector<Step> leave = LeaveBoardSteps();
  leave.front().act = [&, click = leave.front().act] {
    countButtons();
    click();
  };
  steps.insert(steps.end(), leave.begin(), leave.end());
  steps.push_back({"the tournament room after the first game", tournamentRoom,
                   [&] { ClickMember(PlayTournamentButton()); }, 1500});
  steps.insert(steps.end(), leave.begin(), leave.end());
  steps.push_back({"the tournament room after the second game", tournamentRoom,
                   [&] {
                     experience = Script()->GetExperience(true);
                     rating = Script()->GetTournamentRating(true);
                     hand.CloseWindow();
                   },
                   1500});
  const standalonetest::PlayResult run = Start(steps);
  EXPECT_EQ(run.failed, "") << "after " << run.steps << " steps, " << run.frames << " frames";
  EXPECT_EQ(leaveQuestion, L"Leave this game? You have made fewer than five moves, so it does not count.");
  EXPECT_EQ(experience, 0);
  EXPECT_EQ(rating, 1500);
  EXPECT_EQ(menuButtons, (std::vector<int>{1, 1})) << "one menu button on each board";
  EXPECT_FALSE(menuEnabledInSetUp) << "in state " << setUpState;
  std::string location;
  int stored = 0;
  ASSERT_TRUE(ServicePlayer("Ada", location, stored)) << "the start exchange registered the player";
  EXPECT_EQ(stored, 1500);
}

// The window closed while the title slides away to the outside museum: the
// game ends cleanly (the slide the script owns goes with the script, and
// the screen forgets it first).
TEST_F(StandAloneGamePlay, TheWindowClosedWhileTheTitleSlidesAwayEndsTheGame) {
  const std::vector<Step> steps = {
      {"the title's slide", [&] { return Script() && Script()->GetState() == JewelState::kTitleSlide; },
       [&] {
         hand.Wait(10);
         hand.CloseWindow();
       },
       3000},
  };
  const standalonetest::PlayResult run = Start(steps);
  EXPECT_EQ(run.failed, "") << "after " << run.steps << " steps, " << run.frames << " frames";
  EXPECT_EQ(run.quitCode, 0);
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
