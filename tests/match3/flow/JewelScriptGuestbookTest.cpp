// The lobby's guest book on its sprite's clock (five frames, a full swing a
// second): the hover's opening swing, a hover reversed halfway closing from
// where it got in the rest of the second, a click on the open book showing
// the players at once, a click on the closed one at the swing's end, the
// book deaf while the museum's input is off, and a book without frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/scene/AnimationManager.h"
#include "match3/meta/CGuestbook.h"
#include "tests/match3/flow/JewelScriptEntrywaySupport.h"

namespace {

using entrywaytest::kBookFrames;

class JewelScriptGuestbook : public entrywaytest::EntrywayFixture {
 protected:
  void MakeLobby() {
    MakeScript();
    host->GetMainAnimationManager()->SetCurrentCast(script->GetMenuCast());
    script->ShowLobbyProps();
    Frames(1, 1);
  }
  CGuestbook* Book() { return script->GetGuestbook(); }
  // Runs frames of `step` ms until `ms` have passed.
  void Run(unsigned ms, unsigned step = 10) { Frames(static_cast<int>(ms / step), step); }
  // Runs frames until the book's own clock reads `t`.
  void At(unsigned t) {
    while (Book()->GetCurTime() < t) {
      Advance(std::min(10u, t - Book()->GetCurTime()));
      host->DoIt();
    }
  }
};

TEST_F(JewelScriptGuestbook, TheHoverSwingsTheBookOpenOverWhatIsLeftOfASecond) {
  OpenAudio();
  MakeLobby();
  ASSERT_NE(Book(), nullptr);
  EXPECT_EQ(Book()->GetX(), 560);
  EXPECT_EQ(Book()->GetPriority(), 61);
  EXPECT_EQ(Book()->GetID(), CGuestbook::kButtonId);
  StopSounds();
  const unsigned start = Book()->GetCurTime();
  Book()->OnMouseOver(0, 0, true);
  EXPECT_EQ(Playing(L"AU_GUESTBOOK_OPEN"), 1);
  // From frame 0 of 5: four fifths of a second, as if begun 200 ms ago.
  EXPECT_EQ(Book()->GetSwingEnd(), start + 800);
  EXPECT_EQ(Book()->GetSwingStart(), start - 200);
  At(start + 400);
  EXPECT_EQ(Book()->GetFrame(), 2) << "p = 0.6 of four steps";
  At(start + 790);
  EXPECT_TRUE(Book()->IsSwinging());
  At(start + 800);
  EXPECT_FALSE(Book()->IsSwinging());
  EXPECT_EQ(Book()->GetFrame(), kBookFrames - 1);
  EXPECT_EQ(Props()->playerLists, 0) << "a hover shows no players";
}

TEST_F(JewelScriptGuestbook, LeavingHalfwayClosesFromTheFrameReachedInTheRestOfTheSecond) {
  OpenAudio();
  MakeLobby();
  Book()->OnMouseOver(0, 0, true);
  Run(400);
  ASSERT_EQ(Book()->GetFrame(), 2);
  StopSounds();
  const unsigned left = Book()->GetCurTime();
  Book()->OnMouseOver(0, 0, false);
  EXPECT_EQ(Playing(L"AU_GUESTBOOK_CLOSE"), 1);
  EXPECT_FALSE(Book()->IsOpening());
  // Frame 2 of 5 closes in three fifths of a second.
  EXPECT_EQ(Book()->GetSwingEnd(), left + 600);
  At(left + 100);
  EXPECT_EQ(Book()->GetFrame(), 2) << "p = 0.5: it starts from where it was";
  At(left + 350);
  EXPECT_EQ(Book()->GetFrame(), 1);
  At(left + 590);
  EXPECT_TRUE(Book()->IsSwinging());
  At(left + 600);
  EXPECT_FALSE(Book()->IsSwinging());
  EXPECT_EQ(Book()->GetFrame(), 0);
}

TEST_F(JewelScriptGuestbook, AClickOnTheOpenBookShowsThePlayersAtOnceWithoutTheOpeningSound) {
  OpenAudio();
  MakeLobby();
  Book()->OnMouseOver(0, 0, true);
  Run(900);
  ASSERT_EQ(Book()->GetFrame(), kBookFrames - 1);
  StopSounds();
  const int off = Props()->museumOff;
  script->ButtonClicked(CGuestbook::kButtonId, 1);
  EXPECT_EQ(Props()->playerLists, 1);
  EXPECT_FALSE(Book()->IsSwinging());
  EXPECT_FALSE(Book()->ShowsPlayersWhenOpen());
  EXPECT_EQ(Playing(L"AU_GUESTBOOK_OPEN"), 0);
  EXPECT_EQ(Props()->museumOff, off + 1);
  EXPECT_FALSE(Book()->GetEnabled());
}

TEST_F(JewelScriptGuestbook, AClickOnTheClosedBookShowsThePlayersWhenTheSwingEnds) {
  MakeLobby();
  const unsigned start = Book()->GetCurTime();
  script->ButtonClicked(103, 1);  // the map-room door opens the book too
  EXPECT_TRUE(Book()->ShowsPlayersWhenOpen());
  At(start + 790);
  EXPECT_EQ(Props()->playerLists, 0);
  // The mouse leaving the book now changes nothing: the book is off.
  Book()->OnMouseOver(0, 0, false);
  At(start + 800);
  EXPECT_EQ(Props()->playerLists, 1);
  EXPECT_EQ(Book()->GetFrame(), kBookFrames - 1);
  // The sign-in's cancel gives the museum back and closes the book.
  script->SetMuseumInputEnabled(true);
  script->CloseGuestbook();
  Run(1010);
  EXPECT_EQ(Book()->GetFrame(), 0);
  EXPECT_EQ(Props()->playerLists, 1);
}

TEST_F(JewelScriptGuestbook, ABookWithoutFramesDoesNotSwingAndAClickShowsThePlayersAtOnce) {
  WriteFile("cfg/images.cfg", "[images]\nimg_lobby_rope_strip=img/rope.bmp,9,1\n");
  MakeLobby();
  ASSERT_NE(Book(), nullptr);
  ASSERT_EQ(Book()->GetNumFrames(), 0);
  Book()->OnMouseOver(0, 0, true);
  EXPECT_FALSE(Book()->IsSwinging());
  Book()->OnMouseOver(0, 0, false);
  EXPECT_FALSE(Book()->IsSwinging());
  script->ButtonClicked(CGuestbook::kButtonId, 1);
  EXPECT_EQ(Props()->playerLists, 1);
  Run(1100);
  EXPECT_EQ(Props()->playerLists, 1);
}

}  // namespace
