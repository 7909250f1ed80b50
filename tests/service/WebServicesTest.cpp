// The game's web requests against the local service: the version check
// with its news line or its update offer, tell-a-friend kept in the
// outbox, and the tracker's usage records kept in the store; each read
// with the game's own WebUpdater.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/core/Debug.h"
#include "framework/core/Tracker.h"
#include "service/ServiceStore.h"
#include "service/WebDesk.h"
#include "tests/service/ServiceFixture.h"

namespace {

// Sends the game's web requests through WebUpdater to the running service and checks both the
// reply the game sees and the rows the service leaves behind. Get, from the base fixture, runs one
// request to its end, so the rows can be queried right after it. Rows opens the database file on a
// connection of its own and so bypasses the service's store object. The product version is shared
// by the whole process, which is why it is saved before each test and put back afterwards.
class WebServicesTest : public servicetest::ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    version_ = Debug::GetProductVersion();
    // The offers in the version test are compared with this version, and the short name is what
    // the outbox rows show as the game.
    Debug::SetProductVersion(L"1.0.3");
    Debug::SetProductNameShort(L"KX3");
  }
  void TearDown() override {
    Debug::SetProductVersion(version_);
    ServiceFixture::TearDown();
  }

  // Rows of the service's own file, read as an operator would.
  std::vector<std::string> Rows(const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // The file is opened read-only while the service is still using it. If opening or preparing
    // fails, the result is empty, which no caller expects, so the test fails.
    if (sqlite3_open_v2((dataFolder_ + "/service.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
          std::string row;
          for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // A NULL column yields a null pointer and is shown as empty text.
            const unsigned char* t = sqlite3_column_text(s, c);
            row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
          }
          rows.push_back(row);
        }
      }
      sqlite3_finalize(s);
    }
    // The handle is closed even after a failed open, since SQLite normally allocates one then too.
    sqlite3_close(db);
    return rows;
  }

  std::wstring version_;
};

TEST_F(WebServicesTest, TheVersionCheckGivesTheNewsOrTheOffer) {
  ServiceStore& store = *service_->Store();
  struct Case {
    const char* name;
    const char* offerVersion;
    const char* required;
    const char* news;
    std::wstring response;
  };
  const std::string news = WebDesk::kDefaultNews;
  const std::wstring defaultNews = L"news*" + std::wstring(news.begin(), news.end()) + L"*";
  // The order matters because settings persist from case to case: a null news leaves the setting
  // alone, so the default can be seen only before the first news is stored. The star separates
  // reply fields, so one inside the news becomes a space. Version 1.0.10 is newer than 1.0.3
  // because parts compare as numbers, 10 against 3.
  const Case cases[] = {
      {"no offer: the default news", "", "0", nullptr, defaultNews},
      {"the news of the settings", "", "0", "Two new boards*today", L"news*Two new boards today*"},
      {"no news at all", "", "0", "", L"none*"},
      {"an older offer is news", "1.0.2", "0", "Hello", L"news*Hello*"},
      {"the same version is news", "1.0.3", "0", "Hello", L"news*Hello*"},
      {"a newer version is offered", "1.0.10", "0", "Hello", L"ood*http://127.0.0.1/update*New boards*"},
      {"a required one", "2", "1", "Hello", L"oof*http://127.0.0.1/update*New boards*"},
  };
  store.SetSetting("offerurl", "http://127.0.0.1/update");
  store.SetSetting("offermessage", "New boards");
  for (const Case& c : cases) {
    store.SetSetting("offerversion", c.offerVersion);
    store.SetSetting("offerrequired", c.required);
    if (c.news) store.SetSetting("news", c.news);
    const std::unique_ptr<WebUpdater> r = Get(0, L"");
    EXPECT_TRUE(r->IsConnected()) << c.name << ": " << std::string(r->GetStatusText().begin(), r->GetStatusText().end());
    EXPECT_EQ(r->GetUpdaterResponse(), c.response) << c.name;
  }
}

TEST_F(WebServicesTest, TellAFriendIsKeptInTheOutboxAndABadAddressRefused) {
  // The options dialog percent-encodes the addresses before the request.
  const std::unique_ptr<WebUpdater> sent = Get(1, L"me%40home.org", L"you%40there.net");
  EXPECT_TRUE(sent->IsConnected());
  EXPECT_TRUE(sent->IsReplyOk());
  const std::unique_ptr<WebUpdater> refused = Get(1, L"me%40home.org", L"nobody");
  EXPECT_TRUE(refused->IsConnected());
  // The refusal is carried in the reply: the request itself connected, so only IsReplyOk tells the
  // two apart.
  EXPECT_FALSE(refused->IsReplyOk());
  EXPECT_NE(refused->GetFullReply().find(L"DGU*err"), std::wstring::npos);
  // The sender's own field is kept as given; a line end in it is refused.
  EXPECT_TRUE(Get(1, L"Ann%20Smith", L"you%40there.net")->IsReplyOk());
  // %0A decodes to a line feed.
  EXPECT_FALSE(Get(1, L"Ann%0ASmith", L"you%40there.net")->IsReplyOk());
  // Four requests were sent, but the two refused ones leave no row.
  EXPECT_EQ(Rows("SELECT sender, recipient, game FROM outbox ORDER BY id"),
            (std::vector<std::string>{"me@home.org|you@there.net|KX3", "Ann Smith|you@there.net|KX3"}));
}

TEST_F(WebServicesTest, TheTrackersRecordsAreStored) {
  Tracker tracker(nullptr, nullptr);
  std::vector<bool> ok;
  // Get returns only when its request has ended, so the results are collected in the order the
  // tracker sent its records.
  tracker.SetSender([&](const std::wstring& record) { ok.push_back(Get(3, record)->IsReplyOk()); });
  tracker.SetSessionIdSource([] { return 77; });
  tracker.SetPlayerIdSource([] { return 3; });
  tracker.TrackerStartGame(L"Tournament play");
  tracker.TrackerLevelStart(100, 3);
  tracker.TrackerLevelEnd(5, 900, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Three tracker calls give two records: the level start sends none of its own.
  EXPECT_EQ(ok, (std::vector<bool>{true, true}));
  const std::vector<std::string> rows = Rows("SELECT command, query FROM usage ORDER BY id");
  ASSERT_EQ(rows.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
  // bar is the one Rows puts between columns.
  EXPECT_EQ(rows[0].rfind("startgame|cmd=startgame&id=3&session=77&", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("endlevel|cmd=endlevel&id=3&session=77&level=5&", 0), 0u) << rows[1];

  // An unknown command is refused and adds no row, so the count stays at 2.
  EXPECT_FALSE(Get(3, L"cmd=format&disk=c")->IsReplyOk());
  EXPECT_EQ(Rows("SELECT count(*) FROM usage"), std::vector<std::string>{"2"});
}

TEST_F(WebServicesTest, OutboxAndUsageOutliveARestart) {
  EXPECT_TRUE(Get(1, L"a%40b.org", L"c%40d.org")->IsReplyOk());
  EXPECT_TRUE(Get(3, L"cmd=startgame&id=1")->IsReplyOk());
  RestartService();
  EXPECT_TRUE(Get(1, L"e%40f.org", L"g%40h.org")->IsReplyOk());
  // Ordering by id also shows that rows added after the restart are numbered after the kept ones.
  EXPECT_EQ(Rows("SELECT recipient FROM outbox ORDER BY id"), (std::vector<std::string>{"c@d.org", "g@h.org"}));
  EXPECT_EQ(Rows("SELECT count(*) FROM usage"), std::vector<std::string>{"1"});
}

// These checks call WebDesk's functions directly and need no running service.
TEST(WebDeskTest, AddressesAndVersions) {
  struct Address {
    const char* text;
    bool ok;
  };
  const Address addresses[] = {{"a@b.org", true}, {"first.last@mail.example.com", true}, {"", false},
                               {"@b.org", false},  {"a@borg", false},  {"a@.org", false},
                               {"a@b.", false},    {"a b@c.org", false}, {"a@b@c.org", false}};
  for (const Address& a : addresses) EXPECT_EQ(WebDesk::IsAddress(a.text), a.ok) << a.text;
  // The address is well formed but 256 characters long, so its length alone gets it refused.
  EXPECT_FALSE(WebDesk::IsAddress(std::string(250, 'a') + "@b.org"));

  struct Versions {
    const char* offered;
    const char* running;
    bool newer;
  };
  // A missing part counts as zero, so 1.0 is not newer than 1.0.0 but 1.0.1 is newer than 1.0. An
  // empty running version is older than 1.0, and an offer that is no number is not newer.
  const Versions versions[] = {{"1.0.10", "1.0.9", true}, {"1.0.9", "1.0.10", false}, {"2", "1.9.9", true},
                               {"1.0", "1.0.0", false},   {"1.0.1", "1.0", true},      {"1.0", "", true},
                               {"x", "1.0", false}};
  for (const Versions& v : versions)
    EXPECT_EQ(WebDesk::IsNewer(v.offered, v.running), v.newer) << v.offered << " over " << v.running;
}

}  // namespace
