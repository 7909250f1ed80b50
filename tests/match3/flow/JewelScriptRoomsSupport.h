// The game script's rooms and image sets on a test's own folder: a
// Framework that hands its loading threads' jobs to the script (as the
// game's application does), an image registry over the test's own image
// list whose assets are plain counted records, and a script that shows
// its image-set bookkeeping.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ImageResources.h"
#include "match3/flow/JewelScript.h"
#include "framework/scene/AnimationManager.h"
#include "tests/framework/support/AssetTestSupport.h"
#include "tests/framework/support/CastTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace roomstest {

// Every section of the image sets the script names, each with one sheet
// named after it ("<section>_img").
inline const std::vector<std::string>& ImageSetSections() {
  static const std::vector<std::string> sections = [] {
    std::vector<std::string> s;
    for (int i = 1; i <= 4; ++i) s.push_back("brochure_images_" + std::to_string(i));
    for (int i = 1; i <= 30; ++i) s.push_back("jewel_awarded_type" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) s.push_back("trophy_awarded_type" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) s.push_back("level_images_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) s.push_back("region_images_" + std::to_string(i));
    for (const char* name : {"jewel_awarded_effects", "map_room_images", "map_room_with_tournament_images",
                             "map_room_without_tournament_images", "tournament_room_images"}) {
      s.push_back(name);
    }
    return s;
  }();
  return sections;
}

inline std::string ImageListText() {
  std::string text = "[images]\n";
  for (const std::string& section : ImageSetSections()) text += "[" + section + "]\n" + section + "_img=x.png\n";
  return text;
}

// Whether the registry holds the sheet of `section`.
inline bool SetInRegistry(const std::string& section) {
  return ImageResources::Get(std::wstring(section.begin(), section.end()) + L"_img") != nullptr;
}

// A Framework whose loading threads' jobs reach the script, as the game's
// application hands them on.
class ScriptHost : public fwtest::TestFramework {
 public:
  int LoadOtherResources(int job, bool threaded) override {
    return script ? script->LoadImageSetJob(job, threaded) : 0;
  }
  JewelScript* script = nullptr;
};

class RoomsScript : public JewelScript {
 public:
  using JewelScript::ImageSetRecord;
  using JewelScript::JewelScript;
  using JewelScript::_levelMusic;
  using JewelScript::_levelMusicLevel;
  void SetTournamentAvailable(bool on) { _tournamentAvailable = on; }
  ImageSetRecord& Brochures() { return _brochureSet; }
  ImageSetRecord& AwardSets() { return _awardSets; }
  ImageSetRecord& MapRoomSet() { return _mapRoomSet; }
  ImageSetRecord& TournamentRoomSet() { return _tournamentRoomSet; }
  int PendingDelay() const { return Script::_delay; }
  // The other areas' answers the rooms read, set by the test.
  bool GetTrophyAwarded(int trophy) override { return trophy >= 1 && trophy <= 3 && trophies[trophy - 1]; }
  int GetExperience(bool) override { return experience; }
  bool IsRestartAllowed() const override { return restartAllowed; }
  void PauseWithDim(bool focusLost, bool deactivated) override {
    JewelScript::PauseWithDim(focusLost, deactivated);
    if (GetPendingRoom() == kNoRoom) ++pauses;  // carried out, not only remembered
  }
  bool trophies[3] = {false, false, false};
  int experience = 0;
  bool restartAllowed = true;
  int pauses = 0;
  // Waits for every loading thread the loaders started.
  void JoinLoadingThreads() { _loadingThreads.clear(); }
};

// A folder of the test's own with the image list above and "game.cfg"
// allowing loading threads or not.
class RoomsFixture : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    WriteFile("cfg/images.cfg", ImageListText());
  }
  void TearDown() override {
    if (script) script->JoinLoadingThreads();
    if (host) host->script = nullptr;
    script.reset();
    registry.reset();
    host.reset();
    fwtest::FrameworkFixture::TearDown();
  }
  void Make(bool allowThreads, const std::string& gameLines = "") {
    WriteFile("game.cfg", std::string("[game]\ncheckcpu=0\nallowwebupdater=0\nallowloadingthread=") +
                              (allowThreads ? "1" : "0") + "\n" + gameLines);
    if (!host || hostAllowsThreads != allowThreads || !gameLines.empty()) {
      if (host) host->script = nullptr;
      script.reset();
      host = std::make_unique<ScriptHost>();
      hostAllowsThreads = allowThreads;
    }
    script.reset();
    registry.reset();
    if (!host->GetMainAnimationManager()) {
      host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(40, 30), false, true));
    }
    registry = std::make_unique<assettest::TestImageRegistry>(L"cfg/images.cfg", L"images", true);
    script = std::make_unique<RoomsScript>(host.get(), nullptr);
    host->script = script.get();
  }

  // Drops the script and the registry; the next Make starts afresh.
  void Remake(bool allowThreads) {
    if (script) script->JoinLoadingThreads();
    Make(allowThreads);
  }

  std::unique_ptr<ScriptHost> host;
  bool hostAllowsThreads = false;
  std::unique_ptr<assettest::TestImageRegistry> registry;
  std::unique_ptr<RoomsScript> script;
};

}  // namespace roomstest
