// Which part of the picture a frame changes, from the lists of two frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/d3d8/FrameDamage.h"

namespace {

// Feeds FrameDamage lists of calls and checks which box it reports as changed between the last
// drawn frame and a newly checked one. A frame goes through BeginCheck, Add and EndCheck, then
// BeginDraw, Drawn and EndDraw. It becomes the reference for the next check when its draw repeats
// what was checked. The table cases go through Compare; the later tests drive the object by hand
// to reach frames that leave no reference.
const DamageBox kWhole{0, 0, 100, 100};

struct Call {
  uint64_t key;
  DamageBox box;
  uint64_t version = 0;
  bool texelChangeKnown = false;
  DamageBox texelChange{};
};

FrameDamage::Entry EntryOf(const Call& c) {
  FrameDamage::Entry e;
  e.key = c.key;
  e.box = c.box;
  e.versions[0] = c.version;
  e.texelChangeKnown = c.texelChangeKnown;
  e.texelChange = c.texelChange;
  return e;
}

// Lists `before` as the frame drawn, then checks `after`.
bool Compare(FrameDamage& damage, const std::vector<Call>& before, const std::vector<Call>& after, DamageBox* box) {
  damage.BeginCheck();
  for (const Call& c : before) damage.Add(EntryOf(c));
  DamageBox ignored;
  // The result is dropped because no frame is drawn yet to compare with; the check is needed so
  // that the draw below has a list to match.
  damage.EndCheck(kWhole, &ignored);
  damage.BeginDraw();
  for (const Call& c : before) {
    // Sets stage 0 and leaves zero in the other stages.
    const uint64_t versions[FrameDamage::kStages] = {c.version};
    damage.Drawn(c.key, versions);
  }
  // If the draw did not match its check, `before` would be no reference and the second check would
  // have nothing to compare with.
  EXPECT_TRUE(damage.EndDraw());
  damage.BeginCheck();
  for (const Call& c : after) damage.Add(EntryOf(c));
  return damage.EndCheck(kWhole, box);
}

struct DamageCase {
  const char* name;
  std::vector<Call> before, after;
  // What EndCheck must return. When false, `expected` is not read and the box must be the whole
  // picture.
  bool partial;
  DamageBox expected;
};

const DamageBox kBack{0, 0, 100, 100};
const DamageBox kA{10, 10, 20, 20};
const DamageBox kB{50, 50, 60, 60};
const DamageBox kC{30, 70, 40, 80};

class FrameDamageCases : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamageCases, TheChangedBoxIsTheUnionOfTheCallsThatDiffer) {
  const DamageCase& c = GetParam();
  FrameDamage damage;
  DamageBox box;
  EXPECT_EQ(Compare(damage, c.before, c.after, &box), c.partial);
  if (c.partial) {
    EXPECT_EQ(box, c.expected) << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2;
  } else {
    EXPECT_EQ(box, kWhole);
  }
}

// The result is a single box, so distant changes join: two 5 x 5 corners span the full 100 x 100
// and give a whole redraw. "moved" joins 10,10-20,20 with 30,70-40,80 into 10,10-40,80. In "texels
// matched from the end" the box starts at 10,10, not 12,12: the last call counts with its whole
// box although its texel change is given. An unchanged frame is partial with an empty box.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageCases,
    ::testing::Values(
        DamageCase{"same", {{1, kBack}, {2, kA}, {3, kB}}, {{1, kBack}, {2, kA}, {3, kB}}, true, DamageBox{}},
        // A sprite moved: its old and new places.
        DamageCase{"moved", {{1, kBack}, {2, kA}, {3, kB}}, {{1, kBack}, {9, kC}, {3, kB}}, true,
                   DamageBox{10, 10, 40, 80}},
        // One call more or one less in the middle: only its box.
        DamageCase{"added", {{1, kBack}, {2, kA}, {3, kB}}, {{1, kBack}, {2, kA}, {7, kC}, {3, kB}}, true, kC},
        DamageCase{"removed", {{1, kBack}, {2, kA}, {7, kC}, {3, kB}}, {{1, kBack}, {2, kA}, {3, kB}}, true, kC},
        DamageCase{"added last", {{1, kBack}, {2, kA}}, {{1, kBack}, {2, kA}, {7, kC}}, true, kC},
        // Other texels where the check placed them, or the whole call where it could not.
        DamageCase{"texels placed", {{1, kBack, 5}, {2, kA}}, {{1, kBack, 6, true, kC}, {2, kA}}, true, kC},
        DamageCase{"texels unplaced", {{1, kBack, 5}, {2, kA, 5}}, {{1, kBack, 5}, {2, kA, 6}}, true, kA},
        DamageCase{"texels matched from the end", {{1, kBack}, {4, kB}, {2, kA, 5}},
                   {{1, kBack}, {8, kC}, {2, kA, 6, true, DamageBox{12, 12, 13, 13}}}, true,
                   DamageBox{10, 10, 60, 80}},
        // Most of the picture changed: drawn whole.
        DamageCase{"background changed", {{1, kBack}, {2, kA}}, {{11, kBack}, {2, kA}}, false, {}},
        DamageCase{"boxes far apart", {{1, kBack}, {2, DamageBox{0, 0, 5, 5}}, {3, DamageBox{95, 95, 100, 100}}},
                   {{1, kBack}, {4, DamageBox{0, 0, 5, 5}}, {5, DamageBox{95, 95, 100, 100}}}, false, {}},
        DamageCase{"a box past the picture is cut", {{1, kBack}}, {{1, kBack}, {2, DamageBox{90, 90, 130, 130}}},
                   true, DamageBox{90, 90, 100, 100}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "added last"
      // becomes "added_last".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(FrameDamageTest, ABoxAroundCoordinatesPadsThemAndHoldsWhatIsNoNumberOrFarOut) {
  const double nan = std::nan("");
  struct Around {
    const char* name;
    double x1, y1, x2, y2;
    int pad;
    DamageBox expected;  // clipped to the whole picture
  };
  // Edges round outwards and then grow by the pad: 10.2 gives 8 and 30.5 gives 33. A NaN in x
  // alone still yields the whole picture, in y too. A box wholly outside must come out of the
  // clipping equal to a default box.
  const Around cases[] = {
      {"inside", 10.2, 20.7, 30.5, 40.0, 2, DamageBox{8, 18, 33, 42}},
      {"far out", -1e30, -1e30, 1e30, 1e30, 2, kWhole},
      {"not a number", nan, 5, nan, 6, 2, kWhole},
      {"past the picture", 150, 150, 160, 160, 2, DamageBox{}},
  };
  for (const Around& c : cases) {
    const DamageBox box = DamageBox::Around(c.x1, c.y1, c.x2, c.y2, c.pad).Clipped(kWhole);
    EXPECT_EQ(box, c.expected) << c.name << ": " << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2;
  }
}

TEST(FrameDamageTest, NothingIsComparedWithoutADrawnFrameOrWithAFrameItCannotFollow) {
  FrameDamage damage;
  DamageBox box;
  // The first frame: nothing drawn yet.
  damage.BeginCheck();
  damage.Add(EntryOf({1, kBack}));
  EXPECT_FALSE(damage.EndCheck(kWhole, &box));
  damage.BeginDraw();
  const uint64_t none[FrameDamage::kStages] = {};
  damage.Drawn(1, none);
  EXPECT_TRUE(damage.EndDraw());
  EXPECT_TRUE(damage.HasDrawnFrame());
  // A call it cannot follow.
  damage.BeginCheck();
  damage.Add(EntryOf({1, kBack}));
  // The list equals the drawn one, so this mark alone makes the check fail.
  damage.MarkUnfollowable();
  EXPECT_FALSE(damage.EndCheck(kWhole, &box));
  // Drawn as checked, that frame is no reference either.
  damage.BeginDraw();
  damage.Drawn(1, none);
  EXPECT_FALSE(damage.EndDraw());
  // The reference gained from the first frame is lost as well, not kept for a later check.
  EXPECT_FALSE(damage.HasDrawnFrame());
}

TEST(FrameDamageTest, AFrameDrawnOtherwiseThanCheckedIsNoReference) {
  struct Stray {
    const char* name;
    std::vector<uint64_t> keys;
    uint64_t version;
  };
  // The check lists keys 1 and 2, both at version 0; each row departs from that in one way.
  const Stray strays[] = {{"another key", {1, 3}, 0}, {"one call less", {1}, 0}, {"one call more", {1, 2, 2}, 0},
                          {"other texels", {1, 2}, 9}};
  for (const Stray& s : strays) {
    FrameDamage damage;
    DamageBox box;
    damage.BeginCheck();
    damage.Add(EntryOf({1, kBack}));
    damage.Add(EntryOf({2, kA}));
    damage.EndCheck(kWhole, &box);
    damage.BeginDraw();
    for (uint64_t key : s.keys) {
      // Only key 2 takes the row's version, so in "other texels" the first call still matches and
      // the second one strays.
      const uint64_t versions[FrameDamage::kStages] = {key == 2 ? s.version : 0};
      damage.Drawn(key, versions);
    }
    EXPECT_FALSE(damage.EndDraw()) << s.name;
    EXPECT_FALSE(damage.HasDrawnFrame()) << s.name;
  }
}

}  // namespace
