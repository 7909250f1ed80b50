/*
 * Turns a font definition, or a file with a size and styles, into a loaded font owned by the
 * resource as its data. The definition path parses the option texts and hands them to the direct
 * path, which names the font after the resource's current id; the id therefore has to be set
 * first.
 */
#include "scene/ResFont.h"

#include <memory>

#include "shell/Font.h"
#include "shell/TextUtils.h"

ResFont::ResFont() = default;

bool ResFont::Load(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                   const ResourceDescriptor& descriptor)
{
    SetId(descriptor.id);
    SetPerm(ts::ParseBool(descriptor.perm));
    const std::wstring& file = descriptor.Option(fontopt::kFile);
    const int size = ts::ParseInt(descriptor.Option(fontopt::kSize));
    const bool bold = ts::ParseBool(descriptor.Option(fontopt::kBold));
    const bool italic = ts::ParseBool(descriptor.Option(fontopt::kItalic));
    const bool underline = ts::ParseBool(descriptor.Option(fontopt::kUnderline));
    const float outline = static_cast<float>(ts::ParseFloat(descriptor.Option(fontopt::kOutline)));
    return Create(loader, fileSystem, display, file, size, bold, italic, underline, outline);
}

bool ResFont::Create(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                     const std::wstring& file, int size, bool bold, bool italic, bool underline, float outline)
{
    file_ = file;
    size_ = size;
    ts::FontDesc desc;
    desc.id = GetId();
    desc.file = file;
    desc.bold = bold;
    desc.italic = italic;
    desc.underline = underline;
    desc.size = size;
    desc.outline = outline;
    auto font = std::make_unique<ts::Font>(desc);
    font->Load(loader, fileSystem, display);
    if (!font->IsLoaded())
        return false;
    // Ownership moves here only after a successful load; on failure the unique_ptr deletes the new
    // font and an earlier one stays in place.
    SetOwnedData(font.release());
    return true;
}
