// The host's player name on the board's side, at the edges of the control
// characters: a name holding DEL (0x7F) or a C1 character up to 0x9F
// opens no profile and leaves no player named, as the main program refuses
// it for its saves; the printable characters just outside them are taken.
#include <string>

#include "tests/match3/flow/HostedJewelSupport.h"

namespace {

class HostedPlayerNameControls : public hostedjewel::HostedJewelFixture {
 protected:
  void Select(const std::wstring& name) {
    PushUser(kHostUserPlayerName, reinterpret_cast<intptr_t>(name.c_str()), 0);
    Frame();
  }
};

TEST_F(HostedPlayerNameControls, DeleteAndTheC1CharactersAreRefusedAndTheirNeighboursTaken) {
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  const struct Case {
    const char* what;
    std::wstring name;
    bool taken;
  } cases[] = {
      {"DEL at the end", L"bell\x7f", false},
      {"DEL alone", L"\x7f", false},
      {"DEL inside", L"Ann\x7fLee", false},
      {"the last C1 character", L"c1\x9f", false},
      {"the tilde before DEL", L"Ann~", true},
      {"the no-break space after the C1 block", L"Ann\xa0Lee", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each name follows a player whose profile is open.
    Select(L"Ada");
    ASSERT_NE(Script()->GetPlayerFile(), nullptr);
    Select(c.name);
    if (c.taken) {
      EXPECT_EQ(Game()->GetPlayerName(), c.name);
      EXPECT_EQ(Game()->GetPlayerFileName(), c.name + L".cfg");
      ASSERT_NE(Script()->GetPlayerFile(), nullptr);
      EXPECT_EQ(Script()->GetPlayerFile()->GetFileName(), c.name + L".cfg");
    } else {
      EXPECT_EQ(Script()->GetPlayerFile(), nullptr);
      EXPECT_EQ(Game()->GetPlayerName(), L"");
      EXPECT_EQ(Game()->GetPlayerFileName(), L"");
      // Nor does the next round's set-up open a file for it.
      EXPECT_FALSE(Script()->ReopenPlayerFile());
    }
  }
}

}  // namespace
