// The artifact of a region, by the quest just completed and what the
// player's file already holds: a silver artifact is given once, a gold one
// replaces it, and a silver region played again neither lowers a gold
// artifact nor announces an award a second time.
#include <ostream>
#include <string>

#include "tests/match3/flow/JewelScriptRoundEndSupport.h"

namespace {

using roundendtest::RoundEndFixture;

struct ArtifactCase {
  const char* name;
  int quest;   // the quest just completed on level 1 (artifact type 1)
  int before;  // "artifacts" "type1" in the file, -1: no entry
  int after;
  bool awarded;
};
void PrintTo(const ArtifactCase& c, std::ostream* os) { *os << c.name; }

class ArtifactAward : public RoundEndFixture, public ::testing::WithParamInterface<ArtifactCase> {};

TEST_P(ArtifactAward, StoresAndAnnouncesOnlyAnImprovement) {
  const ArtifactCase& c = GetParam();
  std::string player = c.before < 0 ? "" : "[artifacts]\ntype1=" + std::to_string(c.before) + "\n";
  // Both rounds of level 1 completed for the quest: the region is done.
  const std::string q = std::to_string(c.quest);
  player += "[quests]\nr1-l1-q" + q + "=1\nr1-l2-q" + q + "=1\n";
  S()->Play(1, 1, c.quest);
  UsePlayer(player);
  EXPECT_EQ(S()->AwardArtifacts(), c.awarded);
  EXPECT_EQ(PlayerInt(L"artifacts", L"type1"), c.after);
  // The award sequence announces the artifact given, and only that one.
  EXPECT_EQ(S()->GetNewAward(2), c.awarded);
  EXPECT_EQ(S()->GetArtifactAward(0), c.awarded && c.quest == 1 ? 1 : 0);
  EXPECT_EQ(S()->GetArtifactAward(1), c.awarded && c.quest == 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArtifactAward,
    ::testing::Values(ArtifactCase{"SilverFirstTime", 1, -1, 1, true},
                      ArtifactCase{"SilverAgainOverSilver", 1, 1, 1, false},
                      ArtifactCase{"SilverOverGold", 1, 2, 2, false},
                      ArtifactCase{"GoldOverSilver", 2, 1, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
