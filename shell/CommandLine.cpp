/*
 * Joins the arguments from index 1 on with blanks, stopping at the first null entry.
 */
#include "shell/CommandLine.h"

namespace ts {

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i])
            break;
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

}  // namespace ts
