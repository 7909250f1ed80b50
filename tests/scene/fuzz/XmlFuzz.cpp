// Feeds arbitrary bytes to the scene's XML readers: the document through
// XmlData (every element's attributes read as each type, child paths, copies)
// and the same document as a resource list through the resource manager,
// whose images, fonts, strings and XML documents are then loaded.  The
// input is also in the (in-memory) data folder as an image and as an XML
// file, so definitions that name "in.png" or "in.xml" read it (image
// decoding itself has a target of its own); "tile.png" is a small picture
// that decodes, so a definition naming it reaches the cels, loops, crop and
// the split into textures.  The manager loads an image only when its file
// decodes; an image that cannot be read gets its placeholder's text drawn over a
// small kept picture (for a short id and path, the first time and every
// 256th time after, so that an input run alone draws it): the blurred noise
// under it is the same for every input and would cost a hundred times the
// rest of the input, and every letter of the text is hinted anew, which cost
// more than the rest of an input together.

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ImageLoader.h"
#include "shell/ImageLoaderDX.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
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
         child.reset(xml.CreateFromNextChild()))
        Walk(*child, depth + 1, budget, ids);
}

// Textures are copies in memory, at most 64 x 64 pixels: the 80 x 4 tile
// is split into cells as a large image is.
class FuzzDisplay : public kxtest::NullDisplay {
public:
    ts::TextureCaps GetTextureCaps() override { return {64, 64, false}; }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& source) override {
        RefPtr<ts::MemorySurface> surface(new ts::MemorySurface);
        surface->Create(source.width, source.height, source.bytesPerPixel, source.format);
        ImageData target = surface->GetImageData();
        ts::CopyPixels(source, target);
        return surface;
    }
};

// An 80 x 4 picture in the loader's own format, as a PNG file.
std::vector<uint8_t> TilePng() {
    std::vector<uint8_t> pixels(80 * 4 * 4, 0x80);
    ImageData image(80, 4, 4, 80 * 4, ts::kFormatBGRA, pixels.data());
    std::vector<uint8_t> bytes;
    ts::EncodePngBytes(image, bytes);
    return bytes;
}

// Loads an image only when its file decodes; for one that does not, the
// missing image's log lines and, the first time for an input, its text
// (see the top of the file).
class FuzzManager : public ResourceManager {
public:
    using ResourceManager::ResourceManager;
    ResAnim* LoadAnim(const std::wstring& id) override {
        const ResourceDescriptor* descriptor = FindDefinition(id);
        if (descriptor && !IsLoaded(id)) {
            ts::MemorySurface probe;
            if (!ResAnim::LoadImageData(probe, GetImageLoader(), GetFileSystem(), GetDisplay(), *descriptor)) {
                Missing(*descriptor);
                return nullptr;
            }
        }
        return ResourceManager::LoadAnim(id);
    }

private:
    void Missing(const ResourceDescriptor& descriptor) {
        ResAnim::LogMissingImage(descriptor);
        // On a 256 x 256 picture the two lines are drawn six times each,
        // every letter hinted anew: a picture one line high and a short id
        // and path reach every step of the drawing at a small part of the
        // cost.
        static unsigned inputs = 0;
        if (textDrawn_ || descriptor.id.size() + descriptor.file.size() > 8)
            return;
        textDrawn_ = true;
        if (inputs++ % 256 != 0)
            return;
        static ts::MemorySurface placeholder;
        if (placeholder.GetWidth() == 0)
            placeholder.Create(64, 8, 4, ts::kFormatBGRA);
        ImageData image = placeholder.GetImageData();
        ResAnim::DrawMissingImageText(image, descriptor);
    }

    bool textDrawn_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    static kxtest::MemoryFileSystem* files = [] {
        auto* f = new kxtest::MemoryFileSystem;
        ts::SetActiveFileSystem(f);
        const std::vector<uint8_t> tile = TilePng();
        f->PutData(L"tile.png", tile.data(), tile.size());
        return f;
    }();
    static ts::ImageLoaderDX loader;
    static FuzzDisplay display;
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

    FuzzManager manager(&loader, &display, files);
    gResourceManager = &manager;
    XmlData list;
    if (list.Parse(text, L"")) {
        manager.LoadDefinitions(list, nullptr);
        manager.SetStringsFromXml(list);
        int images = 0;
        for (const std::wstring& id : ids) {
            std::wstring out;
            manager.GetString(out, id, L"");
            manager.ResolveText(out, L"#" + id);
            if (images < 4 && manager.HasDefinition(id)) {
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
