// The stand-alone game on the sample game folder pointed at the local
// service by its settings files, as the stand-alone game's start writes
// them: the distributor settings' "webupdater" section ("updatehost",
// "trackhost", "port") and "tournament" section ("host", "port"), with
// "canConnect" on and the update check ("allowwebupdater" of "game.cfg")
// on.  Its start-up version check reaches the service and reads the
// service's news line; its tournament requests would go to the same port.
#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/WebUpdater.h"
#include "match3/flow/Jewel.h"
#include "match3/meta/KXTournamentSocket.h"
#include "service/LocalService.h"
#include "service/ServiceStore.h"
#include "tests/framework/support/EngineTestSupport.h"
#include "tests/match3/SampleGameFolder.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enginetest::UseSdl12DummyDrivers();
    Debug::SetClock(&enginetest::FakeTicks);
    root = fs::path(KX_TEST_BINARY_DIR) / "game-settings";
    folder.Make(KX_SAMPLE_GAME_DIR, root);
    LocalService::Options o;
    o.dataFolder = (root / "service").string();
    std::string error;
    ASSERT_TRUE(service.Start(o, error)) << error;
    service.Store()->SetSetting("news", "Ann set a new best on the harbour board today.");
    const std::string port = std::to_string(service.Port());
    // The sample names the game's own service on this machine; the
    // stand-alone run writes the port it listens on.
    Expect(root / "cfg" / "distributor.cfg", "canConnect=1");
    Expect(root / "game.cfg", "allowwebupdater=1");
    Replace(root / "cfg" / "distributor.cfg", "port=8080", "port=" + port);
    Replace(root / "cfg" / "distributor.cfg", "port=8080", "port=" + port);
    ConfigFile::DeleteGlobalConfigs();
    Framework::UseArguments({L"game"}, false);
  }
  void TearDown() override {
    game.reset();
    Debug::SetClock(nullptr);
    Framework::ExitChecks();
    Framework::UseProcessCommandLine();
    ConfigFile::DeleteGlobalConfigs();
    folder.Restore();
    enginetest::UseSdl12DummyDrivers();
  }
  static void Expect(const fs::path& path, const std::string& line) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(line), std::string::npos) << path << " has no " << line;
  }
  static void Replace(const fs::path& path, const std::string& from, const std::string& to) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << path << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // One pass of the engine's loop, 20 ms on; the version check's thread
  // works beside it, so the pass gives it a moment of real time.
  void Frame() {
    enginetest::Now() += 20;
    Application::HostedPass();
    SDL_Delay(1);
  }
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  fs::path root;
  match3test::SampleGameCopy folder;
  LocalService service;
  std::unique_ptr<Jewel> game;
};

TEST_F(GameSettingsTest, TheStartUpVersionCheckReachesTheServiceAndReadsItsNews) {
  game = std::make_unique<Jewel>();
  ASSERT_TRUE(game->OnInit(1, nullptr));
  WebUpdater* check = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        check = game->GetWebUpdater();
        return check && !check->IsRunning();
      },
      500))
      << "no version check ended";
  EXPECT_TRUE(check->IsConnected()) << std::string(check->GetStatusText().begin(), check->GetStatusText().end());
  EXPECT_EQ(check->GetUpdaterResponse(), L"news*Ann set a new best on the harbour board today.*");
  const KXTournamentSocket::Settings tournament = KXTournamentSocket::ReadSettings(game->GetDistributorConfig());
  EXPECT_EQ(tournament.host, "127.0.0.1");
  EXPECT_EQ(tournament.port, service.Port());
}

}  // namespace

#endif  // KX_SAMPLE_GAME_DIR
