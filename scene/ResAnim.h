// The resource behind every picture the scene draws: one image file decoded
// into a surface and cut into a grid of cels; columns are the frames (cels)
// of an animation and rows its alternative sequences (loops).  Cels are
// views of the one surface, not copies.  An image that cannot be found or
// decoded still loads, as a generated placeholder that names the missing id
// and path.
//
// Depends on the shell's file system, image loader, display and surfaces.
// Loading threads may load resources (the display makes textures for them);
// drawing and reloading run on the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/Res.h"
#include "shell/ImageData.h"
#include "shell/Matrix4.h"
#include "shell/Point.h"
#include "shell/RefPtr.h"
#include "shell/Surface.h"

namespace ts {
class Display;
class FileSystem;
class ImageLoader;
class MemorySurface;
}  // namespace ts

class ResAnim : public Res {
public:
    ResAnim();
    ~ResAnim() override;

    bool IsA(int typeId) const override { return typeId == kTypeResAnim || typeId == kTypeBase; }

    using Res::Load;
    // Stores the surface and cuts it into loops x cels cells, row after row.
    // Counts below 1 count as 1, and a grid never has more cels than the
    // surface has pixel columns (or loops than rows).  Always true.
    virtual bool SetSurface(ts::Display* display, const RefPtr<ts::Surface>& surface, int cels, int loops);
    virtual bool Load(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display,
                      const ResourceDescriptor& descriptor);
    // Decodes the file again when its last-write time changed and copies the
    // pixels in when size and format are unchanged.  Main thread.
    virtual void ReloadIfChanged(ts::ImageLoader* loader, ts::FileSystem* fileSystem, ts::Display* display);
    // The cel at (loop x cels + cel) modulo the cel count; null when there
    // are no cels.  The caller holds its own reference.
    virtual RefPtr<ts::Surface> GetCel(int loop, int cel) const;
    virtual void Reserved() {}
    // Colour transforms have no effect in this program.
    virtual void SetColorTransform(const Matrix4& matrix) {}
    // The whole image (null before a load).
    virtual RefPtr<ts::Surface> GetSurface() const { return surface_; }

    int GetLoops() const { return loops_; }
    int GetCels() const { return cels_; }
    // The x and y of the definition's crop rectangle.
    const ts::Point& GetOffset() const { return offset_; }
    // Last-write time of the loose file when it was loaded (0: unknown, and
    // the resource is never reloaded).
    int64_t GetFileTime() const { return fileTime_; }
    // A copy of the definition it was loaded from (the manager may forget
    // the definition while the resource stays loaded).
    const ResourceDescriptor* GetDescriptor() const { return descriptor_ ? &*descriptor_ : nullptr; }

    // --- image helpers ---------------------------------------------------
    // Format option name -> shell format id: "" 0, "8888" 3, "888" 5,
    // "565" 7, "4444" 8, "1555" 10, anything else 3.
    static int PixelFormatFromName(const std::string& name);
    // Reads and decodes the definition's file (and its alpha source) into
    // `surface`.  False when the file is missing, empty or undecodable.
    static bool LoadImageData(ts::MemorySurface& surface, ts::ImageLoader* loader, ts::FileSystem* fileSystem,
                              ts::Display* display, const ResourceDescriptor& descriptor);
    // Replaces the alpha bytes of `image` (format 3 or 4) by a channel of
    // `alpha` (decoded in format 3) when both have the same size.
    static void ApplyAlphaSource(ImageData& image, const ImageData& alpha);
    // The two log lines of a missing image.
    static void LogMissingImage(const ResourceDescriptor& descriptor);
    // Fills `surface` with the 256 x 256 placeholder: blurred noise with the
    // id and the path written over it.
    static void MakeMissingImage(ts::MemorySurface& surface, ts::Display* display,
                                 const ResourceDescriptor& descriptor);
    // A separable blur with weights (radius + 1 - |k|)^2 over 4-byte pixels;
    // nothing unless both images have the same size and 2 x radius < 31.
    // Source and destination may be the same image.
    static void BlurImage(const ImageData& source, ImageData& destination, int radius);
    static void DrawMissingImageText(ImageData& image, const ResourceDescriptor& descriptor);
    // Last-write time of data root + path, 0 when it cannot be queried.
    static int64_t QueryFileTime(ts::FileSystem* fileSystem, const std::wstring& path);

private:
    int loops_ = 0;
    int cels_ = 0;
    std::vector<RefPtr<ts::Surface>> celList_;
    RefPtr<ts::Surface> surface_;
    std::optional<ResourceDescriptor> descriptor_;
    ts::Point offset_;
    int64_t fileTime_ = 0;
};
