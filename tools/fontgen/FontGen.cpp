// fontgen: builds the bitmap fonts ("fonts/<id>.png", "fonts/<id>.map" and
// the outline atlases) of every font defined by the given resource lists.
//
//   fontgen CONTENT_ROOT FONT_ROOT OUTPUT_FOLDER LIST.xml...
//
// The lists (paths relative to CONTENT_ROOT, such as "xml/Resources.xml")
// are read by the game's own resource manager and every font is loaded the
// way the game loads it: its TrueType file is found under FONT_ROOT (the
// game folder) and the cache the shell builds lands in
// OUTPUT_FOLDER/fonts/<id>/fonts/.  OUTPUT_FOLDER/fonts.list then names
// each file as "NAME=FILE" for the archive packer.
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
    // content sources); fonts through the manager's (the game folder as the
    // data root for their TrueType files).
    ts::FileSystemWin32 sources;
    sources.SetDataRoot(content.wstring());
    sources.SetUserRoot(output.wstring().c_str());
    ts::SetActiveFileSystem(&sources);
    ts::ImageLoaderDX loader;

    // Every list element of every document, as the game reads each list,
    // and the fonts they define (each once, where first defined).
    std::vector<std::wstring> addresses;
    std::vector<std::pair<std::string, std::string>> fontsToBuild;  // id, list file
    std::set<std::string> seen;
    for (int i = 4; i < argc; ++i) {
        const std::string relative = argv[i];
        std::vector<std::string> ids;
        if (!FontIds((content / relative).string(), &ids))
            return 1;
        TiXmlDocument doc;
        doc.LoadFile((content / relative).string().c_str());
        for (const TiXmlElement* e = doc.RootElement() ? doc.RootElement()->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement())
            addresses.push_back(ts::ToWide(relative + ":" + e->ValueStr()));
        for (const std::string& id : ids)
            if (seen.insert(id).second)
                fontsToBuild.emplace_back(id, relative);
    }

    int failures = 0;
    std::string list;
    for (const auto& [id, relative] : fontsToBuild) {
        // Each font builds into a cache folder of its own (the shell's
        // build makes "fonts" there), as a fresh player's would.
        const fs::path cache = output / "fonts" / id;
        fs::create_directories(cache, ec);
        ts::FileSystemWin32 files;
        files.SetDataRoot(fontRoot.wstring());
        files.SetUserRoot(cache.wstring().c_str());
        ResourceManager manager(&loader, nullptr, &files);
        for (const std::wstring& address : addresses)
            manager.LoadDefinitionsFile(address);
        ResFont* res = manager.LoadFont(ts::ToWide(id));
        ts::Font* font = res ? res->GetFont() : nullptr;
        if (!font) {
            std::fprintf(stderr, "fontgen: font %s of %s does not build (is its TrueType file under %s?)\n",
                         id.c_str(), relative.c_str(), fontRoot.string().c_str());
            ++failures;
            continue;
        }
        std::vector<std::wstring> made = {ts::FontAtlasPath(font->GetId()), ts::FontMapPath(font->GetId())};
        if (font->GetOutline() >= 1.0f)
            made.push_back(ts::FontOutlinePath(font->GetId(), font->GetOutline()));
        for (const std::wstring& f : made) {
            const fs::path built = cache / fs::path(f);
            if (!fs::exists(built)) {
                std::fprintf(stderr, "fontgen: font %s: %s was not written\n", id.c_str(), built.string().c_str());
                ++failures;
            }
            list += ts::ToNarrow(f) + "=" + built.string() + "\n";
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
