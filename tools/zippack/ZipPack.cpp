// zippack: writes the game's data archive.
//
//   zippack OUTPUT.zip [NAME=FILE | FILE | @LIST]...
//
// Every entry is encrypted with the archive password of the shell's
// settings (their built-in value: the archive ships to every player, so a
// player's own settings file plays no part), so the game opens it as it
// opens its own data.  The password is never printed.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/ShellSettings.h"
#include "tools/common/ToolFiles.h"
#include "tools/zippack/ZipWriter.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zippack OUTPUT.zip [NAME=FILE | FILE | @LIST]...\n");
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    std::vector<tools::NamedInput> inputs;
    std::string error;
    if (!tools::ParseNamedInputs(args, &inputs, &error)) {
        std::fprintf(stderr, "zippack: %s\n", error.c_str());
        return 1;
    }
    tools::ZipWriter zip(ts::ShellSettings().ArchivePassword());
    for (const tools::NamedInput& in : inputs) {
        std::string bytes;
        if (!tools::ReadWholeFile(in.file, &bytes)) {
            std::fprintf(stderr, "zippack: cannot read %s\n", in.file.c_str());
            return 1;
        }
        if (!zip.Add(in.name, bytes, &error)) {
            std::fprintf(stderr, "zippack: %s\n", error.c_str());
            return 1;
        }
    }
    if (!tools::WriteFileReplacing(argv[1], zip.Build(), &error)) {
        std::fprintf(stderr, "zippack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
