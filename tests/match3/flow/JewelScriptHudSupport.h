// Helpers of the HUD and screen tests: the game script over a test cast of
// the hand-driven manager (32-bit surfaces), in a folder of the test's own
// with its settings files and image registry, the board model on a round
// of its own, and the script's sounds, musics and host events recorded.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/CastMemberCursor.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelItem.h"
#include "match3/board/JewelMarker.h"
#include "match3/board/JewelSpace.h"
#include "tests/match3/rules/JewelBoardText.h"
#include "tests/match3/board/JewelSpriteRig.h"
#include "tests/match3/board/RecordingBoardHost.h"
#include "tests/support/ConfigFolder.h"

namespace hudtest {

class RecordingFramework : public fwtest::TestFramework {
 public:
  using fwtest::TestFramework::SetCursor;
  std::vector<int> events;
  bool highDetail = false;
  void SendKXN2HostEvent(int event, void*, void*) override { events.push_back(event); }
  bool GetHighDetail() override { return highDetail; }
};

struct MusicStart {
  Music* music;
  int fadeMs;
  double seconds;
};

// The script with its casts the test's and its sounds and musics noted.
class HudScript : public JewelScript {
 public:
  HudScript(Framework* framework, Cast* cast) : JewelScript(framework, nullptr), cast(cast) {}
  using JewelScript::_levels;
  using JewelScript::_logic;
  using JewelScript::_museumMusic;
  using JewelScript::_nextRoomMusic;
  // An artifact award waiting for its announcement.
  void SetArtifactAwardWaiting(int artifact) { _artifactAward[0] = artifact; }
  void SetSplashSkipped(bool on) { _skipSplash = on; }

  // The main menu layout (the engine script deletes it).
  void UseMenuLayout(ConfigFileMenu* layout) { _menuConfig = layout; }
  Cast* GetCast() override { return current ? current : cast; }
  Cast* GetGameCast() override { return cast; }
  Cast* GetMenuCast() override { return menu ? menu : JewelScript::GetMenuCast(); }

  int PlayHudSound(const wchar_t* name, int loops) override {
    sounds.emplace_back(name);
    return nextChannel++;
  }
  void StopHudChannel(int channel) override { stopped.push_back(channel); }
  int PickMusicStart() override { return forcedStart > 0 ? forcedStart : JewelScript::PickMusicStart(); }
  void PlayMusicFrom(Music* music, int fadeMs, double seconds) override { musics.push_back({music, fadeMs, seconds}); }
  void FadeOutMusicFor(int ms) override { musicFades.push_back(ms); }
  // The tournament messages' settings: `messages` as the file's text.
  std::unique_ptr<ConfigFile> OpenTournamentMessages() override {
    ++messageOpens;
    return std::make_unique<ConfigFile>(L"memory.cfg", messages, nullptr, false, false);
  }
  std::string messages;
  int messageOpens = 0;
  unsigned clock = 0;
  unsigned GetGameClock() override { return clock; }
  std::vector<int> musicFades;

  // The profile's answers, as a table the test fills.
  int roundCount[12][4] = {};
  int completed[12][4] = {};  // the first n rounds are completed
  int GetRoundCount(int level, int questType) override {
    return level >= 0 && level < 12 && questType >= 0 && questType < 4 ? roundCount[level][questType] : 0;
  }
  bool IsQuestCompleted(int level, int round, int questType) override {
    return level >= 0 && level < 12 && questType >= 0 && questType < 4 && round <= completed[level][questType];
  }

  Cast* cast;             // the game cast
  Cast* menu = nullptr;   // the menu cast (the script's own when none)
  Cast* current = nullptr;  // the current cast (the game cast when none)
  std::vector<std::wstring> sounds;
  std::vector<int> stopped;
  std::vector<MusicStart> musics;
  int nextChannel = 7;
  int forcedStart = 0;
};

class HudFixture : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = kxtest::EnterConfigFolder("jewel-hud", std::string(info->test_suite_name()) + "-" + info->name(), saved);
    Framework::UseArguments({L"game"}, false);
    AnimatedAppScript::SetDelay(&NoWait);  // the script's clean-up waits for nothing
    WriteFile("cfg/animations/bigtextbounce.cfg", kBounce);
  }
  void TearDown() override {
    ForgetSprites();
    script.reset();
    cast.reset();  // the members go before the registry's sheets
    registry.reset();
    framework.reset();
    Framework::ExitChecks();
    Framework::UseProcessCommandLine();
    ConfigFile::DeleteGlobalConfigs();
    std::filesystem::current_path(saved);
    AnimatedAppScript::SetDelay(nullptr);
    Format32Fixture::TearDown();
  }
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }
  // The script over the model of one round of level `level`, its level
  // description holding `description` besides the model's records.
  void Make(int level = 1, int round = 1, const std::string& description = "") {
    if (!framework) framework = std::make_unique<RecordingFramework>();
    script = std::make_unique<HudScript>(framework.get(), cast.get());
    rig.config = jeweltest::MakeConfig();
    rig.round = jeweltest::AddRound(*rig.config, jeweltest::MakeRound(level, round, 1, jeweltest::BoardRig::CommonKinds()));
    rig.logic = std::make_unique<jeweltest::TestLogic>(nullptr, &rig.host, rig.config.get(), false);
    rig.logic->SetListener(&rig.listener);
    rig.logic->SetLevelAndRound(level, round);
    rig.logic->InitRound(rig.round);
    if (!description.empty()) {
      ConfigFile text(L"memory.cfg", description, nullptr, false, false);
      for (const wchar_t* section : {L"bigtext", L"spacesitems"})
        for (const std::wstring& key : text.GetKeysInSection(section))
          rig.config->Write(section, key, static_cast<std::wstring>(text.Value(section, key, L"")));
    }
    script->_levels = std::move(rig.config);
    script->_logic = std::move(rig.logic);
    logic = script->_logic.get();
  }
  // The level description names `level` its final level (whose boards
  // count as gold quests whatever quest they were set to).
  void MakeFinalLevel(int level) { script->_levels->finalLevel = level; }
  // A sheet of cols x rows frames of w x h, each frame filled with the
  // colour (tag, 10 x frame, 10 x row + 5), registered as `key`.
  void Sheet(const std::string& key, int tag, int cols, int rows, int w, int h) {
    SDL_Surface* s = casttest::Make32(cols * w, rows * h);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        SDL_Rect rect{static_cast<Sint16>(c * w), static_cast<Sint16>(r * h), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)};
        SDL_FillRect(s, &rect, SDL_MapRGB(s->format, tag, 10 * c, 10 * r + 5));
      }
    SDL_SaveBMP(s, (root / (key + ".bmp")).string().c_str());
    SDL_FreeSurface(s);
    images += key + "=" + key + ".bmp," + std::to_string(cols) + "," + std::to_string(rows) + "\n";
  }
  // The registry over the sheets made so far.
  void Registry() {
    WriteFile("cfg/images.cfg", "[images]\n" + images);
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
  }
  // The board view over the script's model with the cells and items of
  // `items` (cells at (200 + 40 c, 500 - 40 r)), and the script's marker.
  void Sprites(const jeweltest::Board& items, const jeweltest::Board& spaces = {}) {
    jeweltest::SetBoard(*logic, items, spaces);
    strip.Reset();  // an earlier board's strip: its image before its sheet
    strip.Make(4);
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) {
      script->_levels->itemImages[k] = strip.image.get();
      script->_levels->itemImagesM[k] = strip.image.get();
      script->_levels->itemImagesFall[k] = strip.image.get();
    }
    script->_levels->markerMoveImage = script->_levels->markerSelectImage = strip.image.get();
    host.cast = cast.get();
    marker = new JewelMarker(cast.get(), strip.image.get());
    host.marker = marker;
    script->SetMarker(marker);
    board = std::make_unique<JewelGame>(&host, logic, script->_levels.get(), marker, FrPoint(200, 500));
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        if (JewelSpace* old = board->GetSpace(c, r)) {
          board->SetSpace(c, r, nullptr);
          if (old->GetCast()) old->SetCast(nullptr); else delete old;
        }
        const bool present = logic->GetItem(c, r) != JewelGameLogic::kNoCell;
        auto* s = new JewelSpace(script->_levels.get(), present ? cast.get() : nullptr, &host, board.get(), c, r,
                                 strip.image.get(), strip.image.get(), strip.image.get());
        s->Move(200 + 40 * c, 500 - 40 * r, true);
        s->SetPresent(present);
        board->SetSpace(c, r, s);
        const int kind = logic->GetItem(c, r);
        if (kind > 0) {
          auto* i = new JewelItem(cast.get(), &host, board.get(), strip.image.get(), strip.image.get(), kind, 3);
          i->Move(s->GetX(), s->GetY(), true);
          i->SetSpace(s);
          s->SetItem(i);
          board->SetItemSprite(c, r, i);
        }
      }
    script->SetBoardView(board.get());
  }
  // The board view goes (its sprites leave the cast while the model
  // lives), and the description forgets the strip's images it does not own.
  void ForgetSprites() {
    board.reset();
    if (!script || !script->_levels) return;
    JewelConfigFile& d = *script->_levels;
    for (auto* table : {&d.itemImages, &d.itemImagesM, &d.itemImagesM1, &d.itemImagesFall}) table->fill(nullptr);
    d.markerMoveImage = d.markerSelectImage = nullptr;
  }
  CastMemberCursor* Cursor() {
    auto* cursor = new CastMemberCursor(cast.get(), nullptr, {}, nullptr, {}, nullptr, {}, 0, 0, 0, 0, 0, 0);
    framework->SetCursor(cursor);  // the engine object's
    return cursor;
  }

  static void NoWait(unsigned) {}
  static constexpr const char* kBounce =
      "[Defines]\nSOUND_VALUE=AU_NONE\n"
      "[State2]\nShow=1\n[State3]\nShow=1\n[State8]\nShow=1\n[State19]\nShow=1\n"
      "[State128]\nShow=1\n[State129]\nShow=1\n[State131]\nShow=1\n[State157]\nShow=1\n";

  std::filesystem::path root, saved;
  std::string images;
  std::unique_ptr<RecordingFramework> framework;
  std::unique_ptr<ImageResources> registry;
  jeweltest::BoardRig rig;
  std::unique_ptr<HudScript> script;
  JewelGameLogic* logic = nullptr;
  jeweltest::Strip strip;
  jeweltest::RecordingBoardHost host;
  JewelMarker* marker = nullptr;  // the cast's
  std::unique_ptr<JewelGame> board;
};

}  // namespace hudtest
