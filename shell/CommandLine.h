// The program's 8-bit command line as the application keeps it: the
// arguments after the program's name, one blank between two.
#pragma once

#include <string>

namespace ts {

std::string JoinCommandLine(int argc, const char* const* argv);

}  // namespace ts
