// Writing containers: the layout cVelFile reads, used by the packer tool,
// the tests and the benchmarks; built as its own library (writer/), which
// libVelaAPI.so does not hold.  Entries are stored in the order given, data after the
// directory in increasing offset order.
#pragma once

#include <string>
#include <vector>

#include "audio/String.h"
#include "audio/VelFile.h"

namespace Whorl {

struct tVelSource {
    cString name;      // the entry's name (hashed with HashSymbolName)
    std::string data;  // its bytes
};

// The bytes of a container holding the entries.
std::string BuildVelContainer(const std::vector<tVelSource>& entries);

// The side file "<container>.symboltable.xml": one Property per entry name
// (Key the name, Value its hash in hexadecimal).
std::string BuildSymbolTableXml(const std::vector<tVelSource>& entries);

// Writes the container (and, when asked, its side file).  Refuses two
// entries whose names hash alike.  false with a reason on failure.
bool WriteVelContainer(const std::string& path, const std::vector<tVelSource>& entries, bool withSymbolTable,
                       std::string* error);

}  // namespace Whorl
