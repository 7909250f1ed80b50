// Writing containers: the layout cVelFile reads, used by the packer tool
// and by tests.  Entries are stored in the order given, data after the
// directory in increasing offset order.
#pragma once

#include <string>
#include <vector>

#include "audio/String.h"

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

// The project entry name of a container file name: the name up to its last
// "." followed by ".xml" ("Music.VEL" -> "Music.xml").
cString ProjectEntryName(const cString& containerFileName);

// Writes the container (and, when asked, its side file).  Refuses two
// entries whose names hash alike.  false with a reason on failure.
bool WriteVelContainer(const std::string& path, const std::vector<tVelSource>& entries, bool withSymbolTable,
                       std::string* error);

}  // namespace Whorl
