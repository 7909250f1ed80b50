/*
 * Runs one worker at a time: Begin stops and waits for the earlier thread before it replaces the
 * registry pointer and the names, which OnExecute reads without a lock.
 */
#include "match3/flow/RegistryPicturesAhead.h"

#include <utility>

#include "framework/core/ImageResources.h"

RegistryPicturesAhead::~RegistryPicturesAhead() {
  // The wait belongs here, while the members the worker reads still exist.
  Stop();
  WaitForEnd();
}

bool RegistryPicturesAhead::Begin(ImageResources* registry, std::vector<std::wstring> names) {
  Stop();
  WaitForEnd();
  _registry = registry;
  _names = std::move(names);
  if (!_registry || _names.empty()) return false;
  Start();
  return GetThread() != nullptr;
}

bool RegistryPicturesAhead::IsDone() { return !IsRunning(); }

int RegistryPicturesAhead::OnExecute() {
  ConfigFile& list = _registry->GetAssetListFile();
  const std::wstring section = _registry->GetSection();
  for (const std::wstring& name : _names) {
    if (!IsRunning()) break;
    if (!_registry->GetAsset(name)) _registry->LoadAsset(&list, section, name);
  }
  SetReturnValue(1);
  return 1;
}
