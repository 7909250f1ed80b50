// The resource behind every text: one ts::Font (its data object), built from
// a FONT definition or directly from a file and size.
#pragma once

#include <string>

#include "scene/Res.h"

namespace ts {
class Display;
class FileSystem;
class Font;
class ImageLoader;
}  // namespace ts

class ResFont : public Res {
public:
    ResFont();

    bool IsA(int typeId) const override { return typeId == kTypeResFont || typeId == kTypeBase; }

    using Res::Load;
    // Id and perm from the definition, then Create with the file (option 1),
    // size, styles and outline.
    virtual bool Load(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                      const ResourceDescriptor& descriptor);
    // Builds and loads the font; its cache files are named after the
    // resource's id, so set the id first.  False when the font does not load.
    bool Create(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                const std::wstring& file, int size, bool bold, bool italic, bool underline, float outline);

    ts::Font* GetFont() const { return static_cast<ts::Font*>(GetData()); }
    const std::wstring& GetFile() const { return file_; }
    int GetSize() const { return size_; }

private:
    std::wstring file_;
    int size_ = 0;
};
