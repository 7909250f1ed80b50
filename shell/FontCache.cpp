// The font cache: finding, building and loading the atlas and glyph map.
// Building renders the TrueType file with GDI at 4 times the font size into
// a 1024 x 4096 drawing and samples it down into the 256-pixel-wide atlas.
#include "shell/Font.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "shell/DamagedGameFiles.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/FileSystem.h"
#include "shell/FontTrueTypeNames.h"
#include "shell/HugeSurface.h"
#include "shell/ImageLoader.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"
#include "shell/TextUtils.h"

namespace ts {

namespace {

constexpr int kDrawingWidth = 1024;
constexpr int kDrawingHeight = 4096;

bool UserFileSize(FileSystem* fs, const std::wstring& path, uint32_t& size)
{
    uint64_t bytes = 0;
    int64_t time = 0;
    if (!fs->QueryLooseFile(path, 0, false, bytes, time) || bytes > UINT32_MAX)
        return false;
    size = uint32_t(bytes);
    return true;
}

// A cache file: the user root first, then the archive and the data root.
// fromGame tells whether the file is one of the game's (not of the user
// root): one that was read, or one the game has that does not read.
bool ReadCacheFile(FileSystem* fs, const std::wstring& path, ByteVector& out, bool* fromGame = nullptr)
{
    if (fromGame)
        *fromGame = false;
    if (fs->ReadUserFile(out, path, false))
        return true;
    const bool read = fs->ReadAll(out, path);
    uint32_t size = 0;
    if (fromGame)
        *fromGame = read || fs->QuerySize(path, size);
    return read;
}

// Writes a cache file into the user root, making its "fonts" folder the
// first time.
bool WriteUserFile(FileSystem* fs, const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    FileRef file;
    bool open = fs->OpenForWrite(file, path, 0, false);
    if (!open && fs->CreateDir(L"fonts", 0))
        open = fs->OpenForWrite(file, path, 0, false);
    if (!open || !file.Write(bytes.data(), bytes.size()) || !file.Close()) {
        DebugStream() << "font cache: cannot write " << path;
        return false;
    }
    return true;
}

// The atlas surface of a decoded image: one texture when the display can
// hold it, a grid of textures otherwise; the memory image itself without a
// display.
RefPtr<Surface> MakeAtlas(MemorySurface* image, Display* display, const std::wstring& name)
{
    RefPtr<Surface> surface;
    const ImageData& data = image->GetImageData();
    if (!display)
        surface = image;
    else if (FitsInTexture(display, data.width, data.height))
        surface = display->CreateSurfaceFromImageData(data);
    else
        surface = new HugeSurface(data, display);
    if (surface)
        surface->SetName(name);
    return surface;
}

RefPtr<Surface> MakeEmptyAtlas(int width, int height, int format, Display* display, const std::wstring& name)
{
    RefPtr<Surface> surface;
    if (!display) {
        MemorySurface* memory = new MemorySurface;
        memory->Create(width, height, BytesPerPixel(format), format);
        surface = memory;
    } else if (FitsInTexture(display, width, height)) {
        surface = display->CreateNativeSurface(width, height, format, 1, true, false);
    } else {
        surface = new HugeSurface(width, height, BytesPerPixel(format), format, display);
    }
    if (surface)
        surface->SetName(name);
    return surface;
}

// An image of the cache; one that came with the game and does not decode is
// a damaged game file.
RefPtr<MemorySurface> DecodeFile(FileSystem* fs, ImageLoader* loader, const std::wstring& path)
{
    ByteVector bytes;
    bool fromGame = false;
    if (!ReadCacheFile(fs, path, bytes, &fromGame)) {
        if (fromGame)
            NoteDamagedGameFile(path);
        return RefPtr<MemorySurface>();
    }
    RefPtr<MemorySurface> image(new MemorySurface);
    if (bytes.empty() || !loader->Load(image.Get(), bytes.data(), uint32_t(bytes.size()), kFormatBGRA)) {
        DebugStream() << "font cache: cannot decode " << path;
        if (fromGame)
            NoteDamagedGameFile(path);
        return RefPtr<MemorySurface>();
    }
    return image;
}

}  // namespace

std::wstring FontAtlasPath(const std::wstring& id)
{
    return L"fonts/" + id + L".png";
}

std::wstring FontMapPath(const std::wstring& id)
{
    return L"fonts/" + id + L".map";
}

std::wstring FontOutlinePath(const std::wstring& id, float outline)
{
    return L"fonts/" + id + L"_outline_" + IntToString(int(outline * 100.0f)) + L".png";
}

int AtlasDrawingHeight(int usedHeight)
{
    if (usedHeight < 256)
        return 256;
    if (usedHeight < 512)
        return 512;
    if (usedHeight < 1024)
        return 1024;
    if (usedHeight < 2048)
        return 2048;
    return 4096;
}

std::vector<uint8_t> EncodeGlyphMap(const Rect (&glyphs)[kGlyphCount])
{
    std::vector<uint8_t> out;
    out.reserve(kGlyphMapBytes);
    for (const Rect& r : glyphs)
        for (int32_t v : {r.x, r.y, r.width, r.height})
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

namespace {
// The largest glyph coordinate or size a map may hold (atlases are far smaller).
constexpr int32_t kMaxGlyphCoordinate = 1 << 16;
}  // namespace

bool DecodeGlyphMap(const std::vector<uint8_t>& bytes, Rect (&glyphs)[kGlyphCount])
{
    if (bytes.size() != kGlyphMapBytes)
        return false;
    for (int g = 0; g < kGlyphCount; ++g) {
        int32_t v[4];
        for (int k = 0; k < 4; ++k) {
            const uint8_t* p = &bytes[size_t(g) * 16 + size_t(k) * 4];
            v[k] = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        }
        // A glyph lies inside its atlas: coordinates and sizes beyond any atlas
        // mean the map is damaged, and would overflow the text measurements.
        for (int k = 0; k < 4; ++k)
            if (v[k] < (k < 2 ? -kMaxGlyphCoordinate : 0) || v[k] > kMaxGlyphCoordinate)
                return false;
        glyphs[g] = Rect(v[0], v[1], v[2], v[3]);
    }
    return true;
}

int DropGlyphsOutsideAtlas(Rect (&glyphs)[kGlyphCount], int atlasWidth, int atlasHeight)
{
    int dropped = 0;
    for (Rect& g : glyphs) {
        const int64_t right = int64_t(g.x) + g.width;
        const int64_t bottom = int64_t(g.y) + g.height;
        if (g.x < 0 || g.y < 0 || right > atlasWidth || bottom > atlasHeight) {
            g = Rect(0, 0, 0, 0);
            ++dropped;
        }
    }
    return dropped;
}

bool AnyLetterHasASize(const Rect (&glyphs)[kGlyphCount])
{
    for (int code = kFirstGlyph; code <= kLastGlyph; ++code) {
        const bool letter = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        const Rect& g = glyphs[code - kFirstGlyph];
        if (letter && g.width > 0 && g.height > 0)
            return true;
    }
    return false;
}

bool IsFontCached(FileSystem* fileSystem, Font& font)
{
    if (!fileSystem)
        return false;
    const std::wstring png = FontAtlasPath(font.GetId());
    const std::wstring map = FontMapPath(font.GetId());
    uint32_t pngSize = 0, mapSize = 0;
    if (UserFileSize(fileSystem, png, pngSize) && pngSize > 0 && UserFileSize(fileSystem, map, mapSize) &&
        mapSize == kGlyphMapBytes)
        return true;
    pngSize = mapSize = 0;
    return fileSystem->QuerySize(png, pngSize) && pngSize > 0 && fileSystem->QuerySize(map, mapSize) &&
           mapSize == kGlyphMapBytes;
}

namespace {

// A TrueType file made known to GDI for as long as the object lives: a
// relative file is a data file, read like every other (archive, then a loose
// file found without regard to case) and handed to GDI from memory; an
// absolute one (a font of the computer) is read where it is.
class FontFileResource {
public:
    FontFileResource(FileSystem* fileSystem, const std::wstring& file) : file_(file)
    {
        absolute_ = !file.empty() && (file[0] == L'/' || file[0] == L'\\');
        if (absolute_) {
            named_ = names_.Read(file);
            if (named_)
                AddFontResourceW(file.c_str());
            return;
        }
        ByteVector bytes;
        named_ = fileSystem->ReadAll(bytes, file) && names_.ReadBytes(bytes.data(), bytes.size());
        DWORD faces = 0;
        if (named_ && bytes.size() <= UINT32_MAX)
            memory_ = AddFontMemResourceEx(bytes.data(), DWORD(bytes.size()), nullptr, &faces);
    }
    ~FontFileResource()
    {
        if (absolute_ && named_)
            RemoveFontResourceW(file_.c_str());
        else if (memory_)
            RemoveFontMemResourceEx(memory_);
    }
    FontFileResource(const FontFileResource&) = delete;
    FontFileResource& operator=(const FontFileResource&) = delete;

    // True when the file's names were read (the face name is the full name).
    bool Named() const { return named_; }
    // True for a font of the computer, false for one of the game's files.
    bool Absolute() const { return absolute_; }
    const TrueTypeNames& Names() const { return names_; }

private:
    std::wstring file_;
    bool absolute_ = false;
    bool named_ = false;
    HANDLE memory_ = nullptr;
    TrueTypeNames names_;
};

// Draws the characters 32 to 255 in white on black at 4 times the font size
// into the 1024 x 4096 bottom-up drawing selected into dc, laying them out
// in rows; fills each glyph's atlas rectangle and returns the height used.
int DrawGlyphs(HDC dc, const Font& font, Rect (&glyphs)[kGlyphCount])
{
    SetMapMode(dc, MM_TEXT);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT);
    const int pad = int(font.GetOutline() + 0.9999f) + 1;
    int x = 0, y = 0;
    SIZE extent{};
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const wchar_t ch = wchar_t(c);
        extent = SIZE{};
        GetTextExtentPoint32W(dc, &ch, 1, &extent);
        const int cx = extent.cx, cy = extent.cy;
        if (cx + 8 * pad + x + 4 > kDrawingWidth) {
            x = 0;
            y = y + cy + 8 * pad + 4;
        }
        glyphs[c - kFirstGlyph] = Rect(x / 4 + pad, y / 4 + pad, cx / 4 + 1, cy / 4);
        y = (y / 4) * 4;
        ExtTextOutW(dc, (x / 4) * 4 + 4 * pad, y + 4 * pad, ETO_OPAQUE, nullptr, &ch, 1, nullptr);
        x = (x / 4) * 4 + cx + 8 * pad + 4;
    }
    return y + extent.cy + 1;
}

// Samples the drawing down into the 256-pixel-wide atlas: each atlas pixel
// is white with the average blue of a 4 x 4 block as its alpha; the last
// column and row stay clear.
RefPtr<MemorySurface> DownSample(const uint8_t* drawing, int height)
{
    RefPtr<MemorySurface> atlas(new MemorySurface(kAtlasWidth, height / 4));
    const ImageData& out = atlas->GetImageData();
    auto blue = [&](int px, int py) {
        return drawing[(size_t(kDrawingHeight - 1 - py) * kDrawingWidth + size_t(px)) * 4];
    };
    for (int j = 0; j < height / 4 - 1; ++j)
        for (int i = 0; i < kAtlasWidth - 1; ++i) {
            int sum = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    sum += blue(4 * i + dx, 4 * j + dy);
            uint8_t* p = out.data + size_t(j) * out.pitch + size_t(i) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(sum / 16);
        }
    return atlas;
}

// Renders the font's characters with GDI and samples them into an atlas;
// null (logged) when GDI cannot make the face.
RefPtr<MemorySurface> RenderAtlas(const Font& font, int size, const TrueTypeNames& names,
                                  Rect (&glyphs)[kGlyphCount])
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT gdiFont = CreateFontW(size * 4, 0, 0, 0, font.IsBold() ? FW_BOLD : FW_NORMAL, font.IsItalic(),
                                font.IsUnderline(), 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                ANTIALIASED_QUALITY, VARIABLE_PITCH, names.fullName.c_str());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kDrawingWidth;
    info.bmiHeader.biHeight = kDrawingHeight;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    RefPtr<MemorySurface> atlas;
    if (dc && gdiFont && bitmap && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, gdiFont);
        std::memset(bits, 0, size_t(kDrawingWidth) * kDrawingHeight * 4);
        const int used = DrawGlyphs(dc, font, glyphs);
        if (used > kDrawingHeight)
            DebugStream() << "font " << font.GetId() << ": glyphs do not fit the atlas (" << used << " rows)";
        atlas = DownSample(static_cast<const uint8_t*>(bits), AtlasDrawingHeight(used));
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    } else {
        DebugStream() << "font " << font.GetId() << ": GDI could not make the face " << names.fullName;
    }
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    if (gdiFont)
        DeleteObject(gdiFont);
    return atlas;
}

// The atlas as a PNG and the glyph map, into the user root.
bool WriteFontCache(FileSystem* fileSystem, const Font& font, const MemorySurface& atlas,
                    const Rect (&glyphs)[kGlyphCount])
{
    // The cache goes to the user root; nothing is written beside the game.
    fileSystem->CreateDir(L"fonts", 0);
    std::vector<uint8_t> png;
    if (!EncodePngBytes(atlas.GetImageData(), png) || !WriteUserFile(fileSystem, FontAtlasPath(font.GetId()), png))
        return false;
    return WriteUserFile(fileSystem, FontMapPath(font.GetId()), EncodeGlyphMap(glyphs));
}

}  // namespace

bool BuildFontCache(Font& font, FileSystem* fileSystem)
{
    if (!fileSystem)
        return false;
    const int size = font.GetSize();
    if (size <= 0 || size > 256) {
        DebugStream() << "font " << font.GetId() << ": size " << size << " out of range";
        return false;
    }
    const FontFileResource file(fileSystem, font.GetFile());
    if (!file.Named()) {
        DebugStream() << "font " << font.GetId() << ": no TrueType names in " << font.GetFile();
        // A font of the game's own folder, not one of the computer's.
        if (!file.Absolute())
            NoteDamagedGameFile(font.GetFile());
        return false;
    }
    Rect glyphs[kGlyphCount];
    const RefPtr<MemorySurface> atlas = RenderAtlas(font, size, file.Names(), glyphs);
    return atlas && WriteFontCache(fileSystem, font, *atlas, glyphs);
}

bool LoadFontCache(Font& font, ImageLoader* loader, FileSystem* fileSystem, Display* display)
{
    if (!loader || !fileSystem)
        return false;
    const std::wstring atlasPath = FontAtlasPath(font.GetId());
    RefPtr<MemorySurface> image = DecodeFile(fileSystem, loader, atlasPath);
    if (!image) {
        DebugStream() << "font " << font.GetId() << ": no atlas image " << atlasPath;
        return false;
    }
    font.SetAtlas(MakeAtlas(image.Get(), display, atlasPath));

    if (font.GetOutline() >= 1.0f) {
        const std::wstring outlinePath = FontOutlinePath(font.GetId(), font.GetOutline());
        RefPtr<MemorySurface> cached = DecodeFile(fileSystem, loader, outlinePath);
        if (cached) {
            font.SetOutlineAtlas(MakeAtlas(cached.Get(), display, outlinePath));
        } else {
            const ImageData& source = image->GetImageData();
            RefPtr<Surface> outline =
                MakeEmptyAtlas(source.width, source.height, source.format, display, atlasPath + L" outline");
            ImageData locked;
            if (outline && LockImageData(locked, outline.Get(), nullptr, true, true)) {
                for (int row = 0; row < locked.height; ++row)
                    std::memset(locked.data + size_t(row) * locked.pitch, 0, size_t(locked.width) * locked.bytesPerPixel);
                RenderOutline(source, locked, Color(255, 255, 255, 255), font.GetOutline());
                std::vector<uint8_t> png;
                if (EncodePngBytes(locked, png))
                    WriteUserFile(fileSystem, outlinePath, png);
                outline->Unlock();
                font.SetOutlineAtlas(outline);
            } else {
                DebugStream() << "font " << font.GetId() << ": cannot make the outline atlas";
            }
        }
    }

    ByteVector map;
    Rect glyphs[kGlyphCount];
    const std::wstring mapPath = FontMapPath(font.GetId());
    bool mapFromGame = false;
    if (!ReadCacheFile(fileSystem, mapPath, map, &mapFromGame)) {
        DebugStream() << "font " << font.GetId() << ": no glyph map " << mapPath;
        if (mapFromGame)
            NoteDamagedGameFile(mapPath);
    } else if (!DecodeGlyphMap(map, glyphs)) {
        DebugStream() << "font " << font.GetId() << ": the glyph map " << mapPath << " is damaged (not "
                      << kGlyphMapBytes << " bytes, or values beyond any atlas)";
        if (mapFromGame)
            NoteDamagedGameFile(mapPath);
    } else {
        const ImageData& atlas = image->GetImageData();
        // A map from another atlas, or a font too large for the biggest
        // atlas (its last glyphs are cut off): those glyphs draw nothing.
        const int unusable = DropGlyphsOutsideAtlas(glyphs, atlas.width, atlas.height);
        if (unusable > 0)
            DebugStream() << "font " << font.GetId() << ": the glyph map " << mapPath << " does not fit its atlas: "
                          << unusable << " of its " << kGlyphCount << " glyphs lie outside the " << atlas.width
                          << " x " << atlas.height << " atlas and draw nothing";
        if (!AnyLetterHasASize(glyphs)) {
            DebugStream() << "font " << font.GetId() << ": the glyph map " << mapPath
                          << " is damaged: no letter has a size";
            if (mapFromGame)
                NoteDamagedGameFile(mapPath);
        }
        font.SetGlyphs(glyphs);
    }
    return true;
}

}  // namespace ts
