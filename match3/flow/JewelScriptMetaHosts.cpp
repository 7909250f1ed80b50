// JewelScript: what the meta-game's rooms, props and dialogs ask of the
// script through their hosts (MuseumHost, TournamentRoomHost,
// CollectionHost) that is not one of the script's own operations.
#include <string>

#include "match3/flow/JewelScript.h"

ConfigFile* JewelScript::GetSettingsFileNamed(const std::wstring& name) {
  for (int i = 0; i < kSettingsFiles; ++i) {
    if (name == kSettingsFileNames[i]) return GetSettingsFile(i);
  }
  return nullptr;
}
