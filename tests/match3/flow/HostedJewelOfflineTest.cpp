// The hosted and the stand-alone game read the same settings files.  With
// every outside service switched on there and the splash pages not skipped,
// the hosted game still skips the splash and the title and reaches no
// tournament, update check, usage tracking or mail; the stand-alone game on
// the same files shows the splash and may go online.  The files themselves
// keep what they said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "match3/flow/EmbeddedJewel.h"
#include "match3/flow/Jewel.h"
#include "match3/flow/JewelScript.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace {

// The settings of a game that may go online: the services' host is this
// machine's, on a port where nothing listens, so a request ends at once.
constexpr const char kOnlineGame[] =
    "[game]\nfullscreen=0\nappwidth=800\nappheight=600\nappbytesperpixel=32\ncheckcpu=0\nallowloadingthread=0\n"
    "splashbypass=0\nallowwebupdater=1\nusetracker=1\nbetatracker=1\ntournament=1\ndisabletournament=0\n";
constexpr const char kOnlineDistributor[] =
    "[distributor]\nfolder=Tovo\nname=Tovo\ncanConnect=1\n"
    "[webupdater]\nupdatehost=127.0.0.1\ntrackhost=127.0.0.1\nport=9\nconnecttimeout=200\n"
    "[tournament]\nhost=127.0.0.1\nport=9\n";

class HostedJewelOffline : public fwtest::FrameworkFixture {
 protected:
  void SetUp() override {
    fwtest::FrameworkFixture::SetUp();
    WriteFile("game.cfg", kOnlineGame);
    WriteFile("cfg/distributor.cfg", kOnlineDistributor);
    std::ifstream levels(std::string(KX_TEST_DATA_DIR) + "/jewel.cfg", std::ios::binary);
    WriteFile("cfg/jewel.cfg", std::string(std::istreambuf_iterator<char>(levels), {}));
  }
  void TearDown() override {
    game.reset();
    fwtest::FrameworkFixture::TearDown();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int Setting(ConfigFile* file, const wchar_t* section, const wchar_t* key) {
    return static_cast<int>(static_cast<double>(file->Value(section, key, -1.0)));
  }

  std::unique_ptr<Jewel> game;
};

TEST_F(HostedJewelOffline, TheHostedGameSkipsTheSplashAndStaysOfflineWhateverTheFilesSay) {
  struct Case {
    const char* name;
    bool hosted;
  };
  for (const Case& c : {Case{"hosted", true}, Case{"stand-alone", false}}) {
    SCOPED_TRACE(c.name);
    game.reset();
    ConfigFile::DeleteGlobalConfigs();
    if (c.hosted) {
      game = std::make_unique<EmbeddedJewel>();
    } else {
      game = std::make_unique<Jewel>();
    }
    ConfigFileGame* settings = game->GetGameConfig();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->splashbypass, c.hosted) << "the engine's splash pages";
    // The museum's title reads the file's value.
    EXPECT_EQ(Setting(settings, L"game", L"splashbypass"), c.hosted ? 1 : 0);
    EXPECT_EQ(Setting(game->GetDistributorConfig(), L"distributor", L"canConnect"), c.hosted ? 0 : 1);

    ASSERT_TRUE(game->OnInit(1, nullptr));
    ASSERT_NE(game->GetJewelScript(), nullptr);
    EXPECT_EQ(game->GetJewelScript()->IsTournamentAvailable(), !c.hosted);
    EXPECT_EQ(game->GetWebUpdater() != nullptr, !c.hosted) << "the update check at start";
    // A request made later (the tell-a-friend mail, a tracker's record) is not made either.
    for (const auto& [mode, first, second] : {std::tuple{1, L"me@example.com", L"you@example.com"},
                                              std::tuple{3, L"cmd=startgame", L""}}) {
      game->ReleaseWebUpdater();
      game->CreateNewWebUpdater(mode, first, second);
      EXPECT_EQ(game->GetWebUpdater() != nullptr, !c.hosted) << "request " << mode;
    }
    game->OnExit();
  }
  EXPECT_EQ(Read("game.cfg"), kOnlineGame) << "the hosted game's values were never written";
  EXPECT_EQ(Read("cfg/distributor.cfg"), kOnlineDistributor);
}

}  // namespace
