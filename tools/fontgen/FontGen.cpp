// fontgen: builds the bitmap fonts ("fonts/<id>.png", "fonts/<id>.map" and
// the outline atlases) of every font defined by the given resource lists.
//
//   fontgen CONTENT_ROOT FONT_ROOT OUTPUT_FOLDER LIST.xml...
//
// The lists (paths relative to CONTENT_ROOT, such as "xml/Resources.xml")
// are read by the game's own resource manager and every font is loaded the
// way the game loads it: its TrueType file is found under FONT_ROOT (the
// game folder) and the cache the shell builds lands in
// OUTPUT_FOLDER/fonts/.  OUTPUT_FOLDER/fonts.list then names each file as
// "NAME=FILE" for the archive packer.
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "scene/ResFont.h"
#include "scene/ResourceManager.h"
#include "shell/FileSystemWin32.h"
#include "shell/Font.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tools/common/ToolFiles.h"

namespace fs = std::filesystem;

namespace {

// Ids of every "font" element of the document, in document order.
bool FontIds(const std::string& path, std::vector<std::string>* ids)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str())) {
        std::fprintf(stderr, "fontgen: %s: %s\n", path.c_str(), doc.ErrorDesc());
        return false;
    }
    // Depth first, document order.
    std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* e) {
        if (e->ValueStr() == "font" && e->Attribute("id"))
            ids->push_back(e->Attribute("id"));
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            walk(c);
    };
    if (doc.RootElement())
        walk(doc.RootElement());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: fontgen CONTENT_ROOT FONT_ROOT OUTPUT_FOLDER LIST.xml...\n");
        return 2;
    }
    const fs::path content = fs::absolute(argv[1]);
    const fs::path fontRoot = fs::absolute(argv[2]);
    const fs::path output = fs::absolute(argv[3]);
    std::error_code ec;
    // A cache left from an earlier run would be loaded instead of rebuilt.
    fs::remove_all(output / "fonts", ec);
    fs::create_directories(output, ec);

    // Resource lists are read through the process-wide file system (the
    // content sources); fonts through the manager's (the game folder, with
    // the caches written into the output folder).
    ts::FileSystemWin32 sources;
    sources.SetDataRoot(content.wstring());
    sources.SetUserRoot(output.wstring().c_str());
    ts::SetActiveFileSystem(&sources);
    ts::FileSystemWin32 fonts;
    fonts.SetDataRoot(fontRoot.wstring());
    fonts.SetUserRoot(output.wstring().c_str());
    ts::ImageLoaderDX loader;
    ResourceManager manager(&loader, nullptr, &fonts);

    int failures = 0;
    std::set<std::string> seen;
    std::string list;
    for (int i = 4; i < argc; ++i) {
        const std::string relative = argv[i];
        std::vector<std::string> ids;
        if (!FontIds((content / relative).string(), &ids))
            return 1;
        // Every element of the document, as the game reads each list.
        TiXmlDocument doc;
        doc.LoadFile((content / relative).string().c_str());
        for (const TiXmlElement* e = doc.RootElement() ? doc.RootElement()->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement())
            manager.LoadDefinitionsFile(ts::ToWide(relative + ":" + e->ValueStr()));
        for (const std::string& id : ids) {
            if (!seen.insert(id).second)
                continue;
            ResFont* res = manager.LoadFont(ts::ToWide(id));
            ts::Font* font = res ? res->GetFont() : nullptr;
            if (!font) {
                std::fprintf(stderr, "fontgen: font %s of %s does not build (is its TrueType file under %s?)\n",
                             id.c_str(), relative.c_str(), fontRoot.string().c_str());
                ++failures;
                continue;
            }
            std::vector<std::wstring> files = {ts::FontAtlasPath(font->GetId()), ts::FontMapPath(font->GetId())};
            if (font->GetOutline() >= 1.0f)
                files.push_back(ts::FontOutlinePath(font->GetId(), font->GetOutline()));
            for (const std::wstring& f : files) {
                const fs::path built = output / fs::path(f);
                if (!fs::exists(built)) {
                    std::fprintf(stderr, "fontgen: font %s: %s was not written\n", id.c_str(),
                                 built.string().c_str());
                    ++failures;
                }
                list += ts::ToNarrow(f) + "=" + built.string() + "\n";
            }
        }
    }
    ts::SetActiveFileSystem(nullptr);
    std::string error;
    if (!tools::WriteFileReplacing((output / "fonts.list").string(), list, &error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    return failures ? 1 : 0;
}
