// The contest state and its ending.  Depends on ConfigFile, the engine's
// game settings (through the Framework) and File.
#include "match3/meta/ContestState.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/Framework.h"
#include "match3/meta/MuseumHost.h"

// `file` has been moved from by the time the body runs, so the address is read through `settings`.
// A null file is allowed and leaves the default address.
ContestState::ContestState(MuseumHost* owner, std::unique_ptr<ConfigFile> file, const std::wstring& defaultAddress)
    : script(owner), settings(std::move(file)) {
  recipient = settings ? settings->Value(L"contest", L"address", defaultAddress).Text() : defaultAddress;
}

// Defined here because the header only forward-declares ConfigFile, and unique_ptr needs the full
// type to delete it.
ContestState::~ContestState() = default;

// A null contest is accepted: the file is still deleted, and the lines go to a local log.
void DisableContest(ContestState* contest) {
  Debug fallback(L"Contest");
  Debug& log = contest && contest->script ? contest->script->GetLog() : fallback;
  log.DebugVar2(0, L"Disabling contest...");
  if (File::Delete(ContestState::kScrambledName)) {
    log.DebugVar2(0, L"\tContest successfully DISABLED!");
  } else {
    log.DebugVar2(0, L"\tUnable to disable contest?");
  }
  // Reached whether or not the deletion worked, so an acknowledged entry is marked even when the
  // file stays.
  if (!contest || !contest->entered) return;
  Framework* framework = contest->script ? contest->script->GetFramework() : nullptr;
  if (ConfigFile* game = framework ? framework->GetGameConfig() : nullptr) {
    game->Write(L"game", ContestState::kEnteredKey, 1);
    game->Flush();
  }
  log.DebugVar2(0, L"\tMarked contest as entered!");
}
