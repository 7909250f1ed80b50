// Message boxes, popup hints, the tracker's level reports and the saved
// game, in the hosted game: the box's items and pop-in, the popup's
// refusals in their order, its balloon and place, one level end per start,
// and the rich saved game with its record and the player file's keys,
// written by the save writer after the frame that made the save, in order,
// and on disk when the process has ended.
#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/CastMemberPopupDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/board/JewelScorePopup.h"
#include "framework/scene/Cast.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "tests/match3/flow/JewelScriptPauseSupport.h"

namespace {

class NoListener : public DialogListener {};

class JewelScriptDialogs : public pausetest::PauseFixture {
 protected:
  void SetUp() override {
    PauseFixture::SetUp();
    WriteFile("game.cfg", "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\n"
                          "allowwebupdater=0\ncheckcpu=0\nallowloadingthread=0\nshowhints=1\nbetatracker=1\n");
    for (const auto& [file, w] : std::vector<std::pair<std::string, int>>{
             {"frame", 60}, {"title", 200}, {"buttons", 240}, {"yes", 360}, {"balloon", 200}, {"balloon2", 220},
             {"balloon3", 240}, {"hint", 50}, {"done", 40}}) {
      SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, 30, 32, 0xFF0000, 0xFF00, 0xFF, 0);
      SDL_FillRect(s, nullptr, 0x808080);
      WriteFile("img/" + file + ".bmp", "");
      SDL_SaveBMP(s, (root / ("img/" + file + ".bmp")).string().c_str());
      SDL_FreeSurface(s);
    }
    WriteFile("cfg/messagebox.cfg",
              "[usefreegold]\ncontrols=two\ntext=0\ntitle=No more moves\nminsize=300,200\n"
              "[usefreegoldforced]\ncontrols=one\ntext=0\nminsize=300,200\n"
              "[two]\n1=bg\n2=frame\n3=yes\n4=no\n[one]\n1=bg\n2=frame\n3=yes\n"
              "[bg]\ntype=background\nimg=img/frame.bmp\ntilecols=3\ntilerows=3\n"
              "[frame]\ntype=animation\nid=20\nimg=img/buttons.bmp\nframes=2\npos=20,150\n"
              "[yes]\ntype=button\nid=1\nimg=img/yes.bmp\npos=30,150\n"
              "[no]\ntype=button\nid=2\nimg=img/yes.bmp\npos=150,150\n");
    std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
    WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}) +
                                   "\n[hints]\nhint1imgpath=img/hint.bmp\nhint2imgpath=img/hint.bmp\n"
                                   "hint5imgpath=img/hint.bmp\nhint8imgpath=img/hint.bmp\nhint12imgpath=img/hint.bmp\n"
                                   "hintpos=10,10\nballoonimgpath=img/balloon.bmp\nballoon2imgpath=img/balloon2.bmp\n"
                                   "balloon3imgpath=img/balloon3.bmp\ndonesmallimgpath=img/done.bmp\nbuttonpos=100,60\n");
  }
  // The board of that level and round, set up as the round's set-up does.
  void Board(int level, int round) {
    PushUser(kHostUserPlayBoard, level, round);
    Frame();
    JewelGameLogic* logic = Script()->GetLogic();
    ASSERT_NE(logic, nullptr);
    logic->InitRound(logic->SetLevelAndRound(level, round));
  }
  // The popup goes and answers the script, as its button does.
  void CloseHint() {
    if (CastMemberPopupDialog* popup = Script()->GetPopupHint()) {
      popup->DetachDialog();
      Script()->DialogButtonClicked(popup->GetID(), 1, 1);
    }
    Frame();
    EXPECT_EQ(Script()->GetOpenPopupHint(), 0) << "the answer closes the hint";
    for (int hint = 1; hint < JewelScript::kHintFlags; ++hint) Script()->SetHintShown(hint, false);
  }

  // A board of level 1 with Robin's player file open, and where her rich
  // saved game lies.
  void SavingBoard() {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(Board(1, 1));
    Game()->SetPlayerFileName(L"Robin.cfg");
    Script()->SetPlayerFile(std::make_unique<ConfigFile>(L"Robin.cfg", false, true));
    wchar_t folder[1024];
    ASSERT_TRUE(Game()->GetSavedGamesPath(folder, 1024, L"KestrelCrossIII"));
    saved = std::filesystem::path(std::wstring(folder)) / L"Robin (Quest Mode).KX3SaveGame";
  }
  // The game's record in the rich saved game ("" when there is none).
  std::string SavedRecord() const {
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() != static_cast<size_t>(Framework::kRichHeaderSize + Jewel::kRichRecordSize)) return "";
    return bytes.substr(Framework::kRichHeaderSize);
  }
  static int PlayerValue(ConfigFile& file, const wchar_t* section, const wchar_t* key) {
    return static_cast<int>(static_cast<double>(file.Value(section, key, -1.0)));
  }
  NoListener listener;
  std::filesystem::path saved;
};

TEST_F(JewelScriptDialogs, AMessageBoxPausesTheGameAndTakesItsTitleButtonFrameAndSounds) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  Script()->SetScreenKind(8);
  Script()->ShowMessageBox(L"usefreegold", JewelScript::kFreeGoldDialogId, &listener, 2, -1, -1, false);
  EXPECT_TRUE(Script()->IsPaused());
  CastMemberDialogResizable* box = Script()->GetMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), L"MessageBox");
  EXPECT_EQ(box->GetCast(), Script()->GetCast());
  ASSERT_NE(box->GetItemByID(20), nullptr);
  EXPECT_EQ(box->GetItemByID(20)->GetCurrentFrame(), 1) << "two buttons";
  for (int id : {1, 2}) {
    DialogItem* button = box->GetItemByID(id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetMouseClickSound(), L"AU_SELECT");
    // A press let go off the button is heard too.
    EXPECT_EQ(button->GetMouseUpSound(), L"AU_SELECT");
    EXPECT_EQ(button->GetMouseOverSound(), L"AU_BUTTON_OVER");
  }
  EXPECT_EQ(box->GetFadeOutTime(), 150);
  // The pop-in: from a tenth to 1.05 over 400 ms (the cue handling then
  // settles it to 1.0).
  EXPECT_FLOAT_EQ(box->GetScale(), 0.1f);
  Run(200);
  EXPECT_GT(box->GetScale(), 0.1f);
  EXPECT_LT(box->GetScale(), 1.05f);
  Run(300);
  EXPECT_FLOAT_EQ(box->GetScale(), 1.0f) << "the pop-in's end cue settles it";
  EXPECT_EQ(box->GetAlpha(), 255);

  // The next box takes the old one's place; one button shows frame 0.
  Script()->ShowMessageBox(L"usefreegoldforced", JewelScript::kFreeGoldDialogId, &listener, 1, 120, 80, true);
  CastMemberDialogResizable* next = Script()->GetMessageBox();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, box);
  EXPECT_EQ(next->GetItemByID(20)->GetCurrentFrame(), 0);
  EXPECT_EQ(next->GetItemByID(21), nullptr) << "this section has no title item";
  EXPECT_EQ(next->GetX(), 120);
  EXPECT_EQ(next->GetY(), 80);
  int boxes = 0;
  for (CastMember* m : Script()->GetCast()->GetCastMembers()) boxes += m->GetName() == L"MessageBox";
  EXPECT_EQ(boxes, 1);
}

// A board the host takes out at its next turn (the level clock's leave, or
// an abort) opens no popup hint: the host passes it no more clicks, and the
// hint would hold the board short of that turn, waiting for the click that
// closes it.
TEST_F(JewelScriptDialogs, NoPopupHintOpensOnABoardTheHostTakesOut) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  const struct {
    const char* name;
    int request;  // 0: none
    bool opens;
  } cases[] = {
      {"a board the host keeps", 0, true},
      {"asked to leave on the clock's time-out", kHostUserLeaveOnTimeout, false},
      {"asked to stop", kHostUserAbort, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Board(1, 1));
    if (c.request) {
      PushUser(c.request, 0, 0);
      Frame();
    }
    EXPECT_EQ(Script()->ShowPopupHint(8, 300, 300, 0), c.opens);
    EXPECT_EQ(Script()->GetOpenPopupHint(), c.opens ? 8 : 0);
    if (c.opens) CloseHint();
  }
}

TEST_F(JewelScriptDialogs, APopupHintIsRefusedForEachReasonInTurn) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_TRUE(Script()->AreHintsOn());
  const struct {
    const char* name;
    int hint, level, round;
    bool shownBefore;
    bool opens;
  } cases[] = {
      {"the move hint on the first board", 1, 1, 1, false, true},
      {"hint 6 is never offered", 6, 1, 1, false, false},
      {"hint 7 is never offered", 7, 1, 1, false, false},
      {"hint 14 is never offered", 14, 1, 1, false, false},
      {"the move hint after the first board", 1, 1, 2, false, false},
      {"the settle hint on another level", 2, 2, 1, false, false},
      {"the effect hint on another level", 8, 2, 1, false, false},
      {"hint 5 from round 2", 5, 1, 2, false, true},
      {"hint 12 anywhere", 12, 2, 2, false, true},
      {"a hint shown before", 2, 1, 1, true, false},
      {"hint 8 shows again", 8, 1, 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Board(c.level, c.round));
    if (c.shownBefore) Script()->SetHintShown(c.hint, true);
    EXPECT_EQ(Script()->ShowPopupHint(c.hint, 300, 300, 0), c.opens);
    EXPECT_EQ(Script()->GetOpenPopupHint(), c.opens ? c.hint : 0);
    if (c.hint < JewelScript::kHintFlags) {
      EXPECT_EQ(Script()->GetHintsShown()[c.hint] != 0, c.opens || c.shownBefore);
    }
    CloseHint();
  }
  // A second popup while one is open.
  ASSERT_NO_FATAL_FAILURE(Board(1, 1));
  ASSERT_TRUE(Script()->ShowPopupHint(12, 300, 300, 0));
  EXPECT_FALSE(Script()->ShowPopupHint(8, 300, 300, 0));
  EXPECT_EQ(Script()->GetOpenPopupHint(), 12);
}

TEST_F(JewelScriptDialogs, APopupStaysOnShowAndOneDisposedWithTheDialogsLeavesNoHintOpen) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(Board(1, 1));
  ASSERT_TRUE(Script()->ShowPopupHint(12, 300, 300, 0));
  CastMemberPopupDialog* popup = Script()->GetPopupHint();
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(Script()->GetPopupHint(), popup) << "the popup waits for its answer";
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(Script()->GetOpenPopupHint(), 12);
  // Disposed with the other dialogs, it gives no answer of its own.
  Script()->DisposeDialogs();
  for (int i = 0; i < 60 && Script()->GetPopupHint(); ++i) Frame();
  ASSERT_EQ(Script()->GetPopupHint(), nullptr);
  Frame();
  EXPECT_EQ(Script()->GetOpenPopupHint(), 0);
  EXPECT_TRUE(Script()->ShowPopupHint(8, 300, 300, 0)) << "a later hint opens";
}

// Points won while a hint is up rise beneath it: the hint's text is read
// whole, with no "+50" drawn over it (the cast paints its members from the
// back of its list to the front, so the front one is drawn on top).
TEST_F(JewelScriptDialogs, PointsRiseBeneathAnOpenHint) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(Board(1, 1));
  ASSERT_TRUE(Script()->ShowPopupHint(12, 300, 300, 0));
  CastMemberPopupDialog* hint = Script()->GetPopupHint();
  ASSERT_NE(hint, nullptr);
  Cast* cast = hint->GetCast();
  ASSERT_NE(cast, nullptr);
  auto* points = new JewelScorePopup(nullptr, cast, L"+50", nullptr, Color(255, 255, 255, 255), 310, 300);
  const std::vector<CastMember*>& members = cast->GetCastMembers();
  const auto hintAt = std::find(members.begin(), members.end(), hint);
  const auto pointsAt = std::find(members.begin(), members.end(), points);
  ASSERT_NE(hintAt, members.end());
  ASSERT_NE(pointsAt, members.end());
  EXPECT_LT(hintAt - members.begin(), pointsAt - members.begin()) << "the points are drawn over the hint";
  CloseHint();
  for (int i = 0; i < 60 && std::find(members.begin(), members.end(), points) != members.end(); ++i) Frame();
}

TEST_F(JewelScriptDialogs, ThePopupsBalloonAndPlaceFollowWhereTheHintIsAskedFor) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(Board(1, 2));
  const struct {
    int hint, x, y;
    int balloonWidth;
    int shownX;
  } cases[] = {
      {12, 499, 300, 200, 499 - 90},
      {12, 500, 300, 220, 500 - 150 - 90},
      {5, 376, 363, 240, 376 - 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hint " << c.hint << " at " << c.x);
    ASSERT_TRUE(Script()->ShowPopupHint(c.hint, c.x, c.y, 0));
    CastMemberPopupDialog* popup = Script()->GetPopupHint();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetW(), c.balloonWidth);
    EXPECT_EQ(popup->GetX(), c.shownX);
    EXPECT_EQ(popup->GetY(), c.y - 60);
    CloseHint();
  }
}

TEST_F(JewelScriptDialogs, ALevelEndIsReportedOncePerStart) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(Board(2, 1));
  Tracker* tracker = Script()->GetTracker();
  ASSERT_NE(tracker, nullptr);
  std::vector<std::wstring> records;
  tracker->SetSender([&records](const std::wstring& r) { records.push_back(r); });
  auto ends = [&records] {
    int n = 0;
    for (const auto& r : records) n += r.find(L"cmd=endlevel") != std::wstring::npos;
    return n;
  };
  Script()->ReportLevelEnd(1);
  EXPECT_EQ(ends(), 0) << "no start was reported";
  Script()->ReportLevelStart();
  Script()->ReportLevelEnd(4);
  Script()->ReportLevelEnd(4);
  ASSERT_EQ(ends(), 1);
  const std::wstring& end = records.back();
  EXPECT_NE(end.find(L"&endcause=4&"), std::wstring::npos) << std::string(end.begin(), end.end());
  EXPECT_NE(end.find(L"&elives=1&"), std::wstring::npos);
  EXPECT_NE(end.find(L"&level=" + std::to_wstring(Script()->GetLogic()->GetRoundRecord()->boardId) + L"&"),
            std::wstring::npos);
  EXPECT_NE(end.find(L"&misc1=1&misc2=2&misc3=2&misc4=1&misc5=1&"), std::wstring::npos) << std::string(end.begin(), end.end());
}

TEST_F(JewelScriptDialogs, TheSavedGameIsTheRichFileWithItsRecordAndThePlayerFilesKeys) {
  ASSERT_NO_FATAL_FAILURE(Begin());
  ASSERT_NO_FATAL_FAILURE(Board(1, 1));
  Game()->SetPlayerFileName(L"Robin.cfg");
  wchar_t folder[1024];
  ASSERT_TRUE(Game()->GetSavedGamesPath(folder, 1024, L"KestrelCrossIII"));
  const std::filesystem::path saved = std::filesystem::path(std::wstring(folder)) / L"Robin (Quest Mode).KX3SaveGame";

  Script()->WriteSavedGameInfo();
  Script()->WaitForSaves();
  EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing without a player file";

  Script()->SetPlayerFile(std::make_unique<ConfigFile>(L"Robin.cfg", false, true));
  Script()->SetHintShown(3, true);
  Script()->SetHintShown(15, true);
  Script()->SetBlacklisted(true);
  Script()->WriteSavedGameInfo();
  Script()->WaitForSaves();
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), static_cast<size_t>(Framework::kRichHeaderSize + Jewel::kRichRecordSize));
  EXPECT_EQ(bytes.substr(0, 4), "RGMH");
  const std::string record = bytes.substr(Framework::kRichHeaderSize);
  EXPECT_EQ(record[4], 1) << "blacklisted";
  EXPECT_EQ(record[5 + 3], 1);
  EXPECT_EQ(record[5 + 15], 1);
  EXPECT_EQ(record[5 + 2], 0);

  ConfigFile reread(L"Robin.cfg", false, true);
  EXPECT_EQ(static_cast<int>(static_cast<double>(reread.Value(L"hints", L"hint3", -1.0))), 1);
  EXPECT_EQ(static_cast<int>(static_cast<double>(reread.Value(L"hints", L"hint2", -1.0))), 0);
  EXPECT_EQ(static_cast<int>(static_cast<double>(reread.Value(L"tournament", L"blacklisted", -1.0))), 1);
  EXPECT_EQ(static_cast<int>(static_cast<double>(reread.Value(L"state", L"conseclosses", -1.0))), 0);
}

// The hint's save is written after its frame, by the save writer: the
// rich saved game with the record of the moment the hint opened, the player
// file with the keys it was given then.
TEST_F(JewelScriptDialogs, TheHintsSaveIsWrittenAfterItsFrameWithWhatItHeldWhenTheHintOpened) {
  ASSERT_NO_FATAL_FAILURE(SavingBoard());
  Script()->GetSaveWriter().Hold(true);
  ASSERT_TRUE(Script()->ShowPopupHint(1, 300, 300, 0));
  EXPECT_FALSE(std::filesystem::exists(saved)) << "the rich file is not written in the hint's frame";
  {
    ConfigFile player(L"Robin.cfg", false, true);
    EXPECT_EQ(PlayerValue(player, L"hints", L"hint1"), -1) << "nor the player file";
  }
  // What changes after the save is not in it.
  Script()->SetHintShown(5, true);
  Script()->SetBlacklisted(true);
  Script()->GetSaveWriter().Hold(false);
  Script()->WaitForSaves();
  const std::string record = SavedRecord();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record[5 + 1], 1) << "hint 1, shown by the save";
  EXPECT_EQ(record[5 + 5], 0) << "hint 5 came after it";
  EXPECT_EQ(record[4], 0) << "so did the bar";
  ConfigFile player(L"Robin.cfg", false, true);
  EXPECT_EQ(PlayerValue(player, L"hints", L"hint1"), 1);
  EXPECT_EQ(PlayerValue(player, L"hints", L"hint5"), 0);
  EXPECT_EQ(PlayerValue(player, L"tournament", L"blacklisted"), 0);
}

// While a save is being written the game's next use of the player file
// waits for it: the file is never touched by two threads at once, and a
// later save never overtakes an earlier one.
TEST_F(JewelScriptDialogs, AUseOfThePlayerFileWaitsForTheSaveBeingWritten) {
  ASSERT_NO_FATAL_FAILURE(SavingBoard());
  SaveWriter& writer = Script()->GetSaveWriter();
  writer.Hold(true);
  Script()->SetHintShown(3, true);
  Script()->WriteSavedGameInfo();
  std::thread opener([&writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    writer.Hold(false);
  });
  ConfigFile* file = Script()->GetPlayerFile();
  EXPECT_TRUE(writer.IsIdle()) << "the use came after the save was written";
  opener.join();
  ASSERT_NE(file, nullptr);
  {
    ConfigFile player(L"Robin.cfg", false, true);
    EXPECT_EQ(PlayerValue(player, L"hints", L"hint3"), 1);
  }
  Script()->SetHintShown(3, false);
  Script()->SetHintShown(4, true);
  Script()->WriteSavedGameInfo();
  Script()->WaitForSaves();
  const std::string record = SavedRecord();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record[5 + 3], 0) << "the later save is the one left";
  EXPECT_EQ(record[5 + 4], 1);
}

// A process that ends (exit) just after a save leaves it on disk: the game
// runs in a child process of its own, which ends so.
TEST_F(JewelScriptDialogs, ASaveMadeJustBeforeTheProcessEndsIsOnDisk) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a child that hangs is killed, and the case fails
    SavingBoard();
    if (HasFatalFailure()) ::_exit(2);
    Script()->SetHintShown(2, true);
    Script()->WriteSavedGameInfo();
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's game did not reach its board";
  // This process's game, started now, finds the folders the child wrote in.
  ASSERT_NO_FATAL_FAILURE(Begin());
  wchar_t folder[1024];
  ASSERT_TRUE(Game()->GetSavedGamesPath(folder, 1024, L"KestrelCrossIII"));
  saved = std::filesystem::path(std::wstring(folder)) / L"Robin (Quest Mode).KX3SaveGame";
  const std::string record = SavedRecord();
  ASSERT_FALSE(record.empty()) << "the rich saved game made before the end is on disk";
  EXPECT_EQ(record[5 + 2], 1);
  ConfigFile player(L"Robin.cfg", false, true);
  EXPECT_EQ(PlayerValue(player, L"hints", L"hint2"), 1) << "and so is the player file";
}

}  // namespace
