// cPersist: the data folder and the open containers; opens named resources
// from a container first and from a loose file in the data folder otherwise.
// Changed only by start-up and shut-down; resources open under the engine lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/Reader.h"
#include "audio/String.h"
#include "audio/Variant.h"
#include "audio/VelFile.h"

namespace Whorl {

class cPersist {
public:
    static int32_t Init(const char* folder);
    static int32_t SetDataFolder(const char* folder);
    // 0, or -1 when the container is corrupt (it is then not added).
    static int32_t AddVelFile(const cString& path);
    // 0 and a new reader (owned by the caller): a container entry, else a
    // loose-file reader (which fails only when opened).
    static int32_t OpenResource(const tVariant& name, cIReader** reader);
    static int32_t OpenVelEntry(const tVariant& name, cIReader** reader);
    static int32_t OpenDataFile(const cString& name, cIReader** reader);
    static void Shutdown();

    static const cString& DataFolder();
    static size_t ContainerCount();
    static cVelFile* Container(size_t index);
};

}  // namespace Whorl
