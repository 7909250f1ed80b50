// The property keys that several parts of the sound tree read: the hashes
// of the property names, one definition for the whole library.
#pragma once

#include <cstdint>

#include "audio/Hash.h"

namespace Whorl {

// The quoted text is what gets hashed, so it must match the property name used in the patches.
// Renaming a constant is harmless, but editing its string makes lookups miss. Being inline, each
// constant is one object shared by all sources that include it.
inline const uint32_t kAutomationKey = HashSymbolName("Automation");
inline const uint32_t kChildNameKey = HashSymbolName("ChildName");
// The constant's name is shorter than the property's, as with several keys below; search patches
// for the quoted text.
inline const uint32_t kControllerKey = HashSymbolName("AutomationController");
inline const uint32_t kCurrentClipKey = HashSymbolName("CurrentClip");
inline const uint32_t kEnabledKey = HashSymbolName("Enabled");
inline const uint32_t kIndexKey = HashSymbolName("Index");
inline const uint32_t kInsertBusKey = HashSymbolName("InsertBus");
inline const uint32_t kInsertEffectsKey = HashSymbolName("InsertEffects");
// The three loop keys here belong to the time line. The resource has loop start and end keys of
// its own further down, and the two sets are not interchangeable.
inline const uint32_t kLoopEnabledKey = HashSymbolName("TimeLineLoopEnabled");
inline const uint32_t kLoopEndKey = HashSymbolName("TimeLineLoopEndPosition");
inline const uint32_t kLoopStartKey = HashSymbolName("TimeLineLoopStartPosition");
inline const uint32_t kMasterFadeKey = HashSymbolName("MasterModeFadeTime");
inline const uint32_t kMuteKey = HashSymbolName("Mute");
// cPatchHolder::SetPatch passes over this key and kPlayerTypeKey, so a handler does not receive
// them from it.
inline const uint32_t kNameKey = HashSymbolName("Name");
inline const uint32_t kOutputBusKey = HashSymbolName("OutputBusMixerChannel");
inline const uint32_t kPanKey = HashSymbolName("Pan");
inline const uint32_t kParameterListKey = HashSymbolName("ParameterList");
inline const uint32_t kPlayerTypeKey = HashSymbolName("PlayerType");
inline const uint32_t kResourceEndKey = HashSymbolName("ResourceEndPosition");
inline const uint32_t kResourceLoopEndKey = HashSymbolName("ResourceLoopEndPosition");
inline const uint32_t kResourceLoopStartKey = HashSymbolName("ResourceLoopStartPosition");
inline const uint32_t kResourceNameKey = HashSymbolName("ResourceName");
inline const uint32_t kResourceStartKey = HashSymbolName("ResourceStartPosition");
inline const uint32_t kSoundListKey = HashSymbolName("SoundList");
inline const uint32_t kTimeLineEndKey = HashSymbolName("TimeLineEndPosition");
inline const uint32_t kTimeLineStartKey = HashSymbolName("TimeLineStartPosition");
inline const uint32_t kUrlKey = HashSymbolName("Url");
inline const uint32_t kVolumeKey = HashSymbolName("Volume");

}  // namespace Whorl
