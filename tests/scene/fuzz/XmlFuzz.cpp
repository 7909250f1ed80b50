// Feeds arbitrary bytes to the scene's XML readers: the document through
// XmlData (every element's attributes read as each type, child paths, copies)
// and the same document as a resource list through the resource manager,
// whose images, fonts, strings and XML documents are then loaded.  The
// input is also in the (in-memory) data folder as an image and as an XML
// file, so definitions that name "in.png" or "in.xml" read it (image
// decoding itself has a target of its own).

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/NullDisplay.h"

namespace {

// Nothing deeper is walked: real documents are a few levels deep.
constexpr int kMaxDepth = 12;
constexpr int kMaxElements = 400;

void Walk(XmlData& xml, int depth, int& budget, std::set<std::wstring>& ids) {
    if (depth > kMaxDepth || --budget < 0)
        return;
    std::vector<std::wstring> names;
    xml.GetAttributeNames(names);
    for (const std::wstring& name : names) {
        std::wstring s;
        ts::Rect r;
        ts::Point p;
        int i;
        double d;
        float f;
        ts::Color c;
        bool b;
        xml.GetString(name, s, L"");
        xml.GetRect(name, r, ts::Rect());
        xml.GetPoint(name, p, ts::Point());
        xml.GetInt(name, i, 0);
        xml.GetDouble(name, d, 0.0);
        xml.GetFloat(name, f, 0.0f);
        xml.GetColor(name, c, ts::Color());
        xml.GetBool(name, b, false);
        if (name == L"id" && ids.size() < 32)
            ids.insert(s);
        const std::wstring path = xml.GetElementName() + L"/" + name;
        xml.GetChildString(path, s, L"");
        xml.GetChildInt(path, i, 0);
    }
    std::unique_ptr<XmlData> copy(xml.CreateFromPath(xml.GetElementName()));
    for (std::unique_ptr<XmlData> child(xml.CreateFromFirstChild(L"")); child && budget > 0;
         child.reset(child->CreateFromNextChild()))
        Walk(*child, depth + 1, budget, ids);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    static kxtest::MemoryFileSystem* files = [] {
        auto* f = new kxtest::MemoryFileSystem;
        ts::SetActiveFileSystem(f);
        return f;
    }();
    static ts::ImageLoaderDX loader;
    static kxtest::NullDisplay display;
    files->PutData(L"in.xml", data, size);
    files->PutData(L"in.png", data, size);

    const std::string text(reinterpret_cast<const char*>(data), size);
    XmlData xml;
    std::set<std::wstring> ids;
    if (xml.Parse(text, L"")) {
        int budget = kMaxElements;
        Walk(xml, 0, budget, ids);
        xml.ToString();
    }

    ResourceManager manager(&loader, &display, files);
    gResourceManager = &manager;
    XmlData list;
    if (list.Parse(text, L"")) {
        manager.LoadDefinitions(list, nullptr);
        manager.SetStringsFromXml(list);
        // A missing image gets a drawn placeholder, which is slow: only a
        // few images are asked for per input.
        int images = 0;
        for (const std::wstring& id : ids) {
            std::wstring out;
            manager.GetString(out, id, L"");
            manager.ResolveText(out, L"#" + id);
            if (images < 2 && manager.HasDefinition(id)) {
                ++images;
                if (ResAnim* anim = manager.LoadAnim(id))
                    anim->GetSurface();
            }
            manager.LoadFont(id);
            std::wstring clone;
            manager.CloneDefinition(clone, id, L"");
        }
        manager.GetXml(L"in.xml");
        manager.ReloadChangedImages();
        manager.UnloadAll(false);
    }
    gResourceManager = nullptr;
    return 0;
}
