// JewelScript: the least of other areas' operations that the pause, hints
// and saved games call, until those areas bring their own.
#include "match3/flow/JewelScript.h"

#include "framework/core/Framework.h"








// The application's player file name up to the first "." (core).
std::wstring JewelScript::GetPlayerBaseName() {
  const std::wstring file = _framework ? _framework->GetPlayerFileName() : std::wstring();
  return file.substr(0, file.find(L'.'));
}
