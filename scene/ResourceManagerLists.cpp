// Resource lists: the child elements of a list element define images,
// sounds, fonts and strings, and name XML documents to cache.
//
//   <appResources>
//     <string id="title" value="Hello"/>
//     <image id="bg" file="img/bg.png" cels="4" loops="2" preload="yes"/>
//     <image id="bg2" clone="bg"/>
//     <font id="big" file="fonts/a.ttf" size="24" bold="yes"/>
//     <sound id="click" file="snd/click.ogg"/>
//     <xmldata id="xml/scripts/menu.xml:menu"/>
//   </appResources>
#include "scene/ResourceManager.h"

#include <memory>

#include "scene/ResAnim.h"
#include "scene/XmlData.h"
#include "shell/Log.h"
#include "shell/Matrix4.h"
#include "shell/TextUtils.h"

namespace {

// Up to 16 numbers separated by blanks, commas, semicolons or tabs, row
// after row; missing numbers are 0.
Matrix4 ParseColorTransform(const std::wstring& text)
{
    std::vector<std::wstring> numbers;
    ts::Split(text, numbers, L" ,;\t\r\n", false);
    Matrix4 matrix;
    // Row-major: the sixth number, i = 5, goes to m[1][1]. Numbers past the sixteenth are ignored,
    // which keeps both indexes within 0 to 3.
    for (size_t i = 0; i < numbers.size() && i < 16; ++i)
        matrix.m[i / 4][i % 4] = static_cast<float>(ts::ParseFloat(numbers[i]));
    return matrix;
}

// Returns the value instead of filling an out parameter, so that an attribute can be read inside
// an expression; `def` is what the reader falls back on.
std::wstring Attribute(XmlData& entry, const wchar_t* name, const wchar_t* def)
{
    std::wstring value;
    entry.GetString(name, value, def);
    return value;
}

}  // namespace

bool ResourceManager::LoadDefinitionsFile(const std::wstring& address)
{
    XmlData list;
    // A missing, empty or malformed file has already been noted as damage inside this call. The
    // log lines below add the full address, element path included, which the damage note lacks.
    if (!LoadDataXml(list, address)) {
        if (!list.IsValid()) {
            ts::WriteLog(L"Could not read the resource list '" + address + L"'.\n");
            return true;
        }
        // The file parsed but has no such element: its root is not the list.
        ts::WriteLog(L"The resource list '" + address + L"' was not found in its file.\n");
        return true;
    }
    LoadDefinitions(list, nullptr);
    return true;
}

bool ResourceManager::LoadDefinitions(XmlData& list, std::vector<ResourceDescriptor*>* added)
{
    // The position among the children is kept by `list`, not by `entry`, so nothing called from
    // the loop may step through the same `list`. Entries take effect in document order: a clone or
    // a "#" reference sees only what was defined before it.
    for (std::unique_ptr<XmlData> entry(list.CreateFromFirstChild(L"")); entry;
         entry.reset(list.CreateFromNextChild()))
        LoadDefinition(*entry, added);
    return true;
}

// The element name selects the branch, and each branch stores its definition before any preload,
// because the loaders are given only the id.
void ResourceManager::LoadDefinition(XmlData& entry, std::vector<ResourceDescriptor*>* added)
{
    const std::wstring kind = entry.GetElementName();
    if (kind == L"string") {
        // A value beginning with "#" copies an entry defined earlier.
        SetString(Attribute(entry, L"id", L""), Attribute(entry, L"value", L""));
        return;
    }

    const std::wstring id = Attribute(entry, L"id", L"");
    const std::wstring file = Attribute(entry, L"file", L"");
    const std::wstring preload = Attribute(entry, L"preload", L"no");
    const std::wstring perm = Attribute(entry, L"perm", L"no");

    if (kind == L"image") {
        // A clone element returns before the ordinary image path: its own file, perm and preload
        // are not applied, and it is not reported through `added`.
        const std::wstring clone = Attribute(entry, L"clone", L"");
        if (!clone.empty()) {
            // The clone takes file, perm and options from its source.
            std::wstring cloneId;
            // With clone="bg" and no id, the new definition is called "bg-1", or "bg-2" if that is
            // taken. Use `cloneId` from here on, since `id` may be empty.
            CloneDefinition(cloneId, clone, id);
            if (cloneId.empty()) {
                ts::WriteLog(L"Image '" + id + L"' clones '" + clone + L"', which is not defined.\n");
                return;
            }
            const std::wstring transform = Attribute(entry, L"colorTransform", L"");
            // The transform is set on the loaded animation and not written to the definition, so a
            // clone that has one is loaded at once, whatever its preload says.
            if (!transform.empty()) {
                if (ResAnim* anim = LoadAnim(cloneId))
                    anim->SetColorTransform(ParseColorTransform(transform));
            }
            return;
        }
        auto descriptor = std::make_unique<ResourceDescriptor>();
        descriptor->kind = L"IMAGE";
        descriptor->id = id;
        descriptor->file = file;
        descriptor->perm = perm;
        descriptor->Option(imageopt::kLoops) = Attribute(entry, L"loops", L"1");
        descriptor->Option(imageopt::kCels) = Attribute(entry, L"cels", L"1");
        Attribute(entry, L"colorKey", L"no");  // accepted, not used
        descriptor->Option(imageopt::kAlphaSrc) = Attribute(entry, L"alphaSrc", L"");
        descriptor->Option(imageopt::kPreload) = preload;
        descriptor->Option(imageopt::kFormat) = Attribute(entry, L"format", L"");
        descriptor->Option(imageopt::kCrop) = Attribute(entry, L"crop", L"");
        // The hook runs before the append, so an override can still change the descriptor but
        // cannot yet find it by id.
        OnDefinitionAdded(descriptor.get());
        // The move leaves `descriptor` null; `stored` points to the same object, now owned by the
        // manager. Pointers in `added` are therefore borrowed and end with the definition.
        ResourceDescriptor* stored = AppendDefinition(std::move(descriptor));
        if (added)
            added->push_back(stored);
        // Loading goes by id and the first definition wins: if "bg" was already defined, a second
        // "bg" with preload="yes" loads the earlier one.
        if (ts::ParseBool(preload))
            LoadAnim(id);
        return;
    }

    if (kind == L"sound") {
        auto descriptor = std::make_unique<ResourceDescriptor>();
        descriptor->kind = L"SOUND";
        descriptor->id = id;
        descriptor->file = file;
        descriptor->perm = perm;
        // Kept in locals because the preload below needs them after the descriptor has been moved
        // away.
        const std::wstring group = Attribute(entry, L"group", L"1");
        const std::wstring memory = Attribute(entry, L"memory", L"no");
        descriptor->Option(soundopt::kGroup) = group;
        descriptor->Option(soundopt::kPreload) = preload;
        descriptor->Option(soundopt::kMemory) = memory;
        AppendDefinition(std::move(descriptor));
        if (ts::ParseBool(preload))
            LoadSound(id, ts::ParseInt(group), ts::ParseBool(memory));
        return;
    }

    if (kind == L"font") {
        auto descriptor = std::make_unique<ResourceDescriptor>();
        descriptor->kind = L"FONT";
        descriptor->id = id;
        descriptor->file = file;
        descriptor->perm = perm;
        descriptor->Option(fontopt::kFile) = file;
        descriptor->Option(fontopt::kSize) = Attribute(entry, L"size", L"no");
        descriptor->Option(fontopt::kBold) = Attribute(entry, L"bold", L"no");
        descriptor->Option(fontopt::kItalic) = Attribute(entry, L"italic", L"no");
        descriptor->Option(fontopt::kUnderline) = Attribute(entry, L"underline", L"no");
        descriptor->Option(fontopt::kOutline) = Attribute(entry, L"outline", L"0");
        AppendDefinition(std::move(descriptor));
        // As with images, the font is looked up by id, so this must follow the append.
        if (ts::ParseBool(preload))
            LoadFont(id);
        return;
    }

    // Here the id is itself the XML address, file and element path. The document is read at once
    // regardless of preload, and the result can be dropped because the manager keeps it cached.
    if (kind == L"xmldata")
        GetXml(id);
    // Any other element is not a resource.
}
