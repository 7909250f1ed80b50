// The round end's cases: the stand-alone game script started in a folder of
// the test's own (the hosted fixture's start-up, with a game object whose
// script is a JewelScript that notes what the round end asks of the other
// areas), driven state by state on the test's clock.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/AnimationManager.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/HostedJewelSupport.h"

namespace roundendtest {

class RoundEndScript : public JewelScript {
 public:
  using JewelScript::JewelScript;

  // Award picture sets that count as loaded.
  std::set<int> loadedJewels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::set<int> loadedTrophies{1, 2, 3};
  std::vector<int> jewelLoads, trophyLoads, bigTexts;
  bool won = true;
  bool paused = false;
  bool regionLoaded = true;
  int tournamentBoards = 0, regionLoads = 0, clearedBoards = 0, bannerShows = 0, museumInput = -1;

  bool IsJewelAwardedSetLoaded(int kind) const override {
    return loadedJewels.count(kind) > 0;
  }
  bool IsTrophyAwardedSetLoaded(int type) const override {
    return loadedTrophies.count(type) > 0;
  }
  bool LoadJewelAwardedImages(int kind, bool) override {
    jewelLoads.push_back(kind);
    return false;
  }
  bool LoadTrophyAwardedImages(int type, bool) override {
    trophyLoads.push_back(type);
    return false;
  }
  bool IsRegionSetLoaded(int) override { return regionLoaded; }
  bool LoadRegionImages(int, bool) override {
    ++regionLoads;
    return false;
  }
  void ShowBigText(int kind) override { bigTexts.push_back(kind); }
  bool IsBoardWon() const override { return won; }
  bool IsPauseFlagSet() override { return paused; }
  void ChooseTournamentBoard() override { ++tournamentBoards; }
  void ClearBoardSprites() override { ++clearedBoards; }
  void ShowWinBanner() override { ++bannerShows; }
  // The board-out's effects, counted and then run.
  int iceEffects = 0, trapOpenings = 0;
  void PlayIceOverlayAnimations() override {
    ++iceEffects;
    JewelScript::PlayIceOverlayAnimations();
  }
  void OpenMonkeyTraps() override {
    ++trapOpenings;
    JewelScript::OpenMonkeyTraps();
  }
  void SetMuseumInputEnabled(bool on) override { museumInput = on ? 1 : 0; }
  CastMember* trophyButtons[4] = {};
  CastMember* GetTrophyRoomButton(int type) override { return type >= 1 && type <= 3 ? trophyButtons[type] : nullptr; }

  // The board logic on `level`, `round` and `quest` of the test's level description.
  void Play(int level, int round, int quest) {
    EnsureLogic();
    const RoundRecord* record = _logic->SetLevelAndRound(level, round);
    _logic->SetQuestType(quest);
    _logic->InitRound(record);
  }
  void SetBoard(JewelGame* board) { _board = board; }
  void SetJewels(int a, int b) {
    _jewelPending[kSlotA] = a;
    _jewelPending[kSlotB] = b;
  }
  void SetTrophies(int t1, int t2, int t3) {
    _trophyPending[0] = t1;
    _trophyPending[1] = t2;
    _trophyPending[2] = t3;
  }
  void SetCelebrationShown(bool on) { _celebrationShown = on; }
  // The engine's options layout (the engine script deletes it).
  void UseOptionsLayout(ConfigFile* layout) {
    delete _optionsLayout;
    _optionsLayout = layout;
  }
  void SetScreenKind(int kind) { _screenKind = kind; }
  void SetRequestedLevel(int level) { _requestedLevelNumber = level; }
  ConfigFile* Settings(int index) { return _settings[index].get(); }
  JewelConfigFile* Levels() const { return _levels.get(); }
  // The change the last state asked for: its state (-1 none) and delay.
  int Delay() const { return Script::_delay; }
  int Requested() const { return Script::_delay > 0 ? _nextState : -1; }
};

class RoundEndGame : public EmbeddedJewel {
 protected:
  std::unique_ptr<JewelScript> MakeScript() override {
    AnimationManager* manager = GetMainAnimationManager();
    return std::make_unique<RoundEndScript>(this, manager ? manager->GetGameTime() : nullptr);
  }
};

inline Framework* MakeRoundEndGame() { return new RoundEndGame(); }

// The award settings of the cases: the jewel's centre offset and the
// corner inputs are the file's own, the others the defaults.
constexpr char kJewelAwarded[] =
    "[Defines]\nMOVE_TO_CENTER_X=410.9\nMOVE_TO_CENTER_Y=290\nMOVE_TO_CORNER_X=20\nMOVE_TO_CORNER_Y=-5.7\n"
    "JEWEL_CENTER_SIZE_OFFSET_X=-50\n\n"
    "[State101]\nCuePoint=101\n[State102]\nCuePoint=102\n[State103]\nAlpha=255\n[State104]\nAlpha=255\n"
    "[State105]\nAlpha=255\n[State106]\nAlpha=255\n[State113]\nAlpha=255\n[State114]\nAlpha=255\n"
    "[State115]\nAlpha=255\n";
constexpr char kTrophyAwarded[] =
    "[Defines]\nMOVE_TO_CENTER_X=400\nMOVE_TO_CENTER_Y=300\nTROPHY_CENTER_SIZE_OFFSET_Y=-70.5\n\n"
    "[State102]\nCuePoint=102\n[State104]\nAlpha=255\n[State113]\nAlpha=255\n[State114]\nAlpha=255\n"
    "[State115]\nAlpha=255\n";

class RoundEndFixture : public hostedjewel::HostedJewelFixture {
 protected:
  // What the folder holds before the game starts.
  virtual bool WithAwardSettings() const { return true; }
  virtual std::string LevelEdits(std::string levels) const { return levels; }
  // More files of the case's own.
  virtual void WriteFiles() {}

  void SetUp() override {
    HostedJewelFixture::SetUp();
    if (WithAwardSettings()) {
      WriteFile("cfg/animations/jewelawarded.cfg", kJewelAwarded);
      WriteFile("cfg/animations/trophyawarded.cfg", kTrophyAwarded);
    }
    WriteFile("cfg/animations/monkeytrap.cfg", "[Defines]\nOPENCYCLETIMEMAX=900\n");
    std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
    WriteFile("cfg/jewel.cfg", LevelEdits(std::string(std::istreambuf_iterator<char>(levels), {})));
    WriteFiles();
    FrameworkGame_SetGameMaker(&MakeRoundEndGame);
    ASSERT_TRUE(Start());
    Frame();
    // The screen shows, as after the round's fade-in, so that a fade out
    // takes its time.
    if (AnimationManager* manager = FrameworkGame_Current()->GetMainAnimationManager()) manager->SetMasterAlpha(255);
  }

  RoundEndScript* S() const {
    auto* game = dynamic_cast<Jewel*>(FrameworkGame_Current());
    return game ? dynamic_cast<RoundEndScript*>(game->GetJewelScript()) : nullptr;
  }
  // A player file of the test's own holding `text`.  Each has a name of its
  // own: a flushed file goes to the process's data folder, where a later
  // one of the same name would be read in its place.
  void UsePlayer(const std::string& text) {
    static int files = 0;
    playerName = "player" + std::to_string(++files) + ".cfg";
    WriteFile(playerName, text);
    S()->SetPlayerFile(
        std::make_unique<ConfigFile>(std::wstring(playerName.begin(), playerName.end()), nullptr, false, true));
  }
  std::string playerName;
  int PlayerInt(const wchar_t* section, const wchar_t* key) const {
    ConfigFile* file = S()->GetPlayerFile();
    return file ? static_cast<int>(static_cast<double>(file->Value(section, key, 0.0))) : -1;
  }
  // Runs `state` in the next frame; then Requested() and Delay() tell the
  // change it asked for.
  void Enter(int state) {
    S()->ChangeState(state, 1);
    Frame(10);
    ASSERT_EQ(S()->GetPrevState() == state || S()->GetState() == state, true) << state;
  }
};

}  // namespace roundendtest
