// The artifact award's sounds: an artifact won on a board is announced in
// the map room once the screen is in and the room's collection stands
// (the artifact in its case), never over the board and never before the
// room has its exhibits; the map room reached from a board is the map room.
#include <gtest/gtest.h>

#include <string>

#include "match3/flow/JewelStates.h"
#include "tests/match3/flow/JewelScriptCollectionsSupport.h"

namespace {

class ArtifactScript : public collectiontest::CollectionScript {
 public:
  using CollectionScript::CollectionScript;
  // The award that a won board's quest leaves waiting (the round end's).
  void AwardArtifact(int which, int artifact) { _artifactAward[which] = artifact; }
  bool Sounding(int which) const { return _artifactSoundPlaying[which]; }
};

class JewelScriptArtifactSounds : public collectiontest::CollectionFixture {
 protected:
  void MakeArtifactScript() {
    script.reset();  // a case's script goes before its host
    host = std::make_unique<fwtest::TestFramework>();
    host->SetMainAnimationManager(new AnimationManager(host.get(), casttest::Make32(800, 600), false, true));
    registry = std::make_unique<ImageResources>(L"cfg/images.cfg", L"images", true);
    script.reset(new ArtifactScript(host.get(), nullptr));
    Frames(1, 1);
    // The engine's start-up change stays pending: the frames run the game's own work only.
    script->ChangeState(script->GetState(), 0);
    ASSERT_EQ(host->GetMainAnimationManager()->GetMasterAlpha(), 255) << "the screen is in";
  }
  ArtifactScript* A() { return static_cast<ArtifactScript*>(script.get()); }
  // The script's frame work, as the engine runs it each frame.
  void ScriptFrames(int count) {
    for (int i = 0; i < count; ++i) script->DoScript(10u * static_cast<unsigned>(i + 1));
  }
};

TEST_F(JewelScriptArtifactSounds, TheyWaitForTheMapRoomAndItsCollection) {
  struct Case {
    const char* name;
    int screenKind;
    bool exhibits;
    bool sounds;
  } cases[] = {
      {"the map room with its collection", JewelScript::kScreenMapRoom, true, true},
      {"the map room before its collection stands", JewelScript::kScreenMapRoom, false, false},
      {"the board the artifact was won on", JewelScript::kScreenQuestBoard, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeArtifactScript();
    script->SetScreenKind(c.screenKind);
    if (c.exhibits) script->ShowMapRoomExhibits();
    A()->AwardArtifact(0, 2);
    A()->AwardArtifact(1, 3);
    ScriptFrames(2);
    for (int which = 0; which < 2; ++which) {
      EXPECT_EQ(script->GetArtifactAward(which), c.sounds ? 0 : which + 2) << which;
      EXPECT_EQ(A()->Sounding(which), c.sounds) << which;
    }
    script->PrepareToQuit();
    Frames(3, 1);
  }
}

// A board leaves its own screen kind behind; the map room that follows it
// (state 113) is the map room, and announces the artifact won there.
TEST_F(JewelScriptArtifactSounds, TheMapRoomAfterABoardAnnouncesTheArtifactWonOnIt) {
  MakeArtifactScript();
  script->SetScreenKind(JewelScript::kScreenQuestBoard);
  A()->AwardArtifact(0, 2);
  script->DoState(JewelState::kMapRoom);
  EXPECT_EQ(script->GetScreenKind(), JewelScript::kScreenMapRoom);
  ScriptFrames(2);
  EXPECT_EQ(script->GetArtifactAward(0), 0);
  EXPECT_TRUE(A()->Sounding(0));
  EXPECT_FALSE(A()->Sounding(1)) << "no second artifact was won";
}

}  // namespace
