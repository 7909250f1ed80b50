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
#include "tests/match3/SampleJewelSession.h"

#ifdef KX_SAMPLE_GAME_DIR

namespace {

namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(KX_TEST_BINARY_DIR) / "game-settings";
    session.Begin(root);
    LocalService::Options o;
    o.dataFolder = (root / "service").string();
    std::string error;
    ASSERT_TRUE(service.Start(o, error)) << error;
    service.Store()->SetSetting("news", "Ann set a new best on the harbour board today.");
    // The sample names the game's own service on this machine; the
    // stand-alone run writes the port it listens on.
    Expect(root / "cfg" / "distributor.cfg", "canConnect=1");
    Expect(root / "game.cfg", "allowwebupdater=1");
    ASSERT_EQ(match3test::SampleJewelSession::UseServicePort(root, service.Port()), 2)
        << "the web services' port and the tournament's";
  }
  void TearDown() override {
    game.reset();
    session.End();
  }
  static void Expect(const fs::path& path, const std::string& line) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(line), std::string::npos) << path << " has no " << line;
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
  match3test::SampleJewelSession session;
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
