/*
 * Both calls ignore their parameters and return false.
 */
#include "framework/core/AutoUpdater.h"

bool AutoUpdater::HandleUpdate(const std::wstring&) { return false; }

bool AutoUpdater::HandleUpdateNew(const std::wstring&) { return false; }
