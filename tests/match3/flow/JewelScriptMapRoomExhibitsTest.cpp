// The map room's exhibits: one per jewel and artifact of the collections,
// each showing the page picture of what the player has earned of it,
// made once and brought up to date each time the room shows.
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/Color.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Image.h"
#include "tests/match3/flow/JewelScriptCollectionsSupport.h"

namespace {

class JewelScriptMapRoomExhibits : public collectiontest::CollectionFixture {
 protected:
  // Which of the fixture's page pictures ("img/page<n>.bmp") the exhibit
  // of button `id` shows: its blue channel is 0x78 + n; 0 when none shows.
  int ShownPicture(int id) {
    CastMemberButton* exhibit = script->GetMapRoomExhibit(id);
    if (!exhibit || !exhibit->GetImage() || !exhibit->GetImage()->GetCanvas()) return 0;
    return exhibit->GetImage()->GetCanvas()->GetPixel(1, 1).GetB() - 0x78;
  }
};

struct ExhibitCase {
  int id;
  int picture;  // of the page the player's file selects
};

TEST_F(JewelScriptMapRoomExhibits, EachShowsWhatThePlayerEarnedOfIt) {
  MakeScript();
  Script()->owned = {4};
  UseArtifactLevels("type1=2\ntype2=1\n");
  script->ShowMapRoomExhibits();
  // Jewels 121-123 are the types 3 to 5: the owned one shows its own
  // picture, the others the empty case (page 4).  Artifacts 151-154 show
  // the restored picture (3), the sketch (2) or the unknown piece (1).
  const std::vector<ExhibitCase> cases = {{121, 4}, {122, 2}, {123, 4}, {151, 3}, {152, 2}, {153, 1}, {154, 1}};
  for (const ExhibitCase& c : cases) EXPECT_EQ(ShownPicture(c.id), c.picture) << c.id;
  EXPECT_EQ(script->GetMapRoomExhibit(124), nullptr) << "no fourth jewel";
  EXPECT_EQ(script->GetMapRoomExhibit(155), nullptr) << "no fifth artifact";
  // No two exhibits share a place.
  for (const ExhibitCase& a : cases) {
    for (const ExhibitCase& b : cases) {
      if (a.id >= b.id) continue;
      CastMemberButton *p = script->GetMapRoomExhibit(a.id), *q = script->GetMapRoomExhibit(b.id);
      EXPECT_FALSE(p->GetX() == q->GetX() && p->GetY() == q->GetY()) << a.id << " and " << b.id;
    }
  }
}

TEST_F(JewelScriptMapRoomExhibits, AnAwardShowsOnTheNextVisitWithoutNewButtons) {
  MakeScript();
  script->ShowMapRoomExhibits();
  EXPECT_EQ(ShownPicture(121), 4);
  EXPECT_EQ(ShownPicture(151), 1);
  Cast* cast = script->GetGameCast();
  ASSERT_NE(cast, nullptr);
  const size_t members = cast->GetCastMembers().size();
  Script()->owned = {3};
  UseArtifactLevels("type1=1\n");
  script->ShowMapRoomExhibits();
  EXPECT_EQ(ShownPicture(121), 1) << "the jewel won is in its case";
  EXPECT_EQ(ShownPicture(151), 2) << "the half-found artifact shows its sketch";
  EXPECT_EQ(cast->GetCastMembers().size(), members);
  script->HideMapRoomExhibits();
  EXPECT_EQ(script->GetMapRoomExhibit(121), nullptr) << "hidden with the room";
}

}  // namespace
