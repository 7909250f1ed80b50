// velpack: packs a project XML file and its resources into a container.
//
//   velpack [--no-symbols] OUTPUT.VEL PROJECT.xml [NAME=FILE | FILE]...
//
// The project is stored as the entry the engine looks for: the container's
// file name up to its last "." followed by ".xml".  A resource given as
// NAME=FILE is stored under NAME (the name the project's sounds request);
// a plain FILE is stored under the path as written.  Unless --no-symbols is
// given, the side file OUTPUT.VEL.symboltable.xml lists every entry name.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/VelWriter.h"
#include "tools/common/ToolFiles.h"

namespace {

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int Usage() {
    std::fprintf(stderr, "usage: velpack [--no-symbols] OUTPUT.VEL PROJECT.xml [NAME=FILE | FILE]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool symbols = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-symbols") == 0)
            symbols = false;
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 2) return Usage();

    const std::string& output = args[0];
    std::vector<Whorl::tVelSource> entries;
    Whorl::tVelSource project;
    project.name = Whorl::ProjectEntryName(BaseName(output));
    if (!tools::ReadWholeFile(args[1], &project.data)) {
        std::fprintf(stderr, "velpack: cannot read %s\n", args[1].c_str());
        return 1;
    }
    entries.push_back(std::move(project));
    for (size_t i = 2; i < args.size(); ++i) {
        Whorl::tVelSource e;
        std::string file = args[i];
        size_t eq = args[i].find('=');
        if (eq != std::string::npos) {
            e.name = args[i].substr(0, eq);
            file = args[i].substr(eq + 1);
        } else {
            e.name = file;
        }
        if (e.name.empty() || !tools::ReadWholeFile(file, &e.data)) {
            std::fprintf(stderr, "velpack: cannot read %s\n", file.c_str());
            return 1;
        }
        entries.push_back(std::move(e));
    }
    std::string error;
    if (!Whorl::WriteVelContainer(output, entries, symbols, &error)) {
        std::fprintf(stderr, "velpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
