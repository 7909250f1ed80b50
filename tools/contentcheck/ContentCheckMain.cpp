// contentcheck: checks a built game folder against the list of what the
// code names.
//
//   contentcheck GAME_FOLDER REQUIRED.txt
//
// Prints one line per problem and a summary, with the time the first list
// took to load from the archive; exits 1 when anything is wrong.
#include <cstdio>
#include <string>

#include "tools/common/ToolFiles.h"
#include "tools/contentcheck/ContentCheck.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contentcheck GAME_FOLDER REQUIRED.txt\n");
        return 2;
    }
    std::string required;
    if (!tools::ReadWholeFile(argv[2], &required)) {
        std::fprintf(stderr, "contentcheck: cannot read %s\n", argv[2]);
        return 2;
    }
    tools::ContentReport report;
    const bool ok = tools::CheckContent(argv[1], required, &report);
    for (const std::string& e : report.errors)
        std::printf("contentcheck: %s\n", e.c_str());
    if (!ok)
        return 2;
    std::printf("contentcheck: %zu lists, %zu images, %zu fonts, %zu sounds, %zu files; %zu problems\n",
                report.lists, report.images, report.fonts, report.sounds, report.files, report.errors.size());
    if (report.firstListMs >= 0)
        std::printf("contentcheck: the first list and its images and fonts loaded from data.zip in %.1f ms\n",
                    report.firstListMs);
    return report.errors.empty() ? 0 : 1;
}
