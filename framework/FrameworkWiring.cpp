// Framework: the points where the loading-thread layer plugs in: the image
// registry ("cfg/images.cfg"), the web updater and the decode lock.  Until
// that layer is linked the registry and the updater stay empty and there is
// no decode lock to free.
#include "framework/Framework.h"

void Framework::MakeImageRegistry() { _imageRegistry = nullptr; }
void Framework::DeleteImageRegistry() { _imageRegistry = nullptr; }
void Framework::MakeWebUpdater(int, const std::wstring&, const std::wstring&) { _webUpdater = nullptr; }
bool Framework::WebUpdaterRunning() { return false; }
void Framework::DeleteWebUpdater() { _webUpdater = nullptr; }
void Framework::DeleteDecodeLock() {}
