// Framework: the points where the loading-thread layer plugs in: the image
// registry ("cfg/images.cfg", section "images") with the settings-file image
// loader that builds over it, the web updater (its hosts, port and
// time-outs from the distributor settings) and the decode lock.
#include "framework/scene/Canvas.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigImageLoader.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/WebUpdater.h"

void Framework::MakeImageRegistry() {
  delete _imageRegistry;
  _imageRegistry = new ImageResources(L"cfg/images.cfg", L"images", true);
  ConfigImageLoader::Set(ConfigFile::SettingsImageLoader());
}

void Framework::DeleteImageRegistry() {
  if (&ConfigImageLoader::Current() == ConfigFile::SettingsImageLoader()) ConfigImageLoader::Set(nullptr);
  delete _imageRegistry;
  _imageRegistry = nullptr;
}

void Framework::MakeWebUpdater(int mode, const std::wstring& a, const std::wstring& b) {
  if (_distributorConfig) WebUpdater::ReadSettings(*_distributorConfig);
  _webUpdater = new WebUpdater(this, mode, a, b);
}

bool Framework::WebUpdaterRunning() { return _webUpdater && _webUpdater->IsRunning(); }

// Deleting an updater whose request still runs waits for it; the request's
// time-outs bound that wait.
void Framework::DeleteWebUpdater() {
  delete _webUpdater;
  _webUpdater = nullptr;
}

void Framework::DeleteDecodeLock() { Canvas::DeleteDecodeLock(); }
