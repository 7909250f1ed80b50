// JewelScript: the round end's look-ups into the other areas: the region
// set, the trophy room's buttons, the pause flag and the loading threads.
#include "match3/flow/JewelScript.h"

#include "framework/scene/CastMemberButton.h"

bool JewelScript::IsRegionSetLoaded(int level) { return GetLoadedLevelSet() == level; }

CastMember* JewelScript::GetTrophyRoomButton(int type) {
  if (type < 1 || type > kTrophies) return nullptr;
  if (CastMemberButton* won = GetTrophyButton(type, false)) return won;
  return GetTrophyButton(type, true);
}

bool JewelScript::IsPauseFlagSet() { return IsPaused(); }

// Each thread finishes the set it is loading before it goes.
void JewelScript::StopLoadingThreads() { _loadingThreads.clear(); }

void JewelScript::ForgetEndedLoadingThreads() {
  std::erase_if(_loadingThreads, [](const std::unique_ptr<LoadingThread>& thread) { return !thread->IsRunning(); });
}
