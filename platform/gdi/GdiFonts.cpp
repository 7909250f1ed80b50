// Font resources and fonts: the faces of added files, with their names read
// from the files' name tables, and fonts made from them by face name.
#include <ft2build.h>
#include "platform/text/Utf8.h"
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

namespace {

// Keeps the list of added font faces and makes fonts from it. AddFaces opens each face of a file
// or memory block with FreeType, reads its names and vertical metrics, and appends it under a key:
// the file path, or a made-up key for memory fonts. CreateFontW picks the best face by name and
// works out em size, ascent and descent, and LoadGlyph later uses these to load or render one
// character. Files are counted per path, so their faces leave the list only with the last removal.
// List, counts and FreeType faces are shared state, guarded by GdiLock, which the public calls
// take.
std::vector<std::shared_ptr<Face>>& Faces()
{
    static std::vector<std::shared_ptr<Face>> faces;
    return faces;
}

// How many times each file was added and not yet removed.
std::map<std::wstring, int>& AddCounts()
{
    static std::map<std::wstring, int> counts;
    return counts;
}

std::string Utf8(const std::wstring& text)
{
    return kxtext::WideToUtf8(text);
}

// Name `id` of the face: the Windows Unicode record first, else a Macintosh
// Roman one (taken as Latin-1).
std::wstring SfntName(FT_Face face, FT_UShort id)
{
    std::wstring mac;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id)
            continue;
        // The first non-empty Microsoft record returns at once; a Macintosh one is only
        // remembered, as a better record may still follow.
        if (name.platform_id == TT_PLATFORM_MICROSOFT) {
            std::wstring out;
            for (FT_UInt b = 0; b + 1 < name.string_len; b += 2) {
                // These names are stored as big-endian 16-bit units, so bytes 0x00 0x41 give
                // 0x0041. The loop bound drops an odd last byte.
                unsigned unit = unsigned(name.string[b]) << 8 | name.string[b + 1];
                out += wchar_t(unit);
            }
            if (!out.empty())
                return out;
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && mac.empty()) {
            for (FT_UInt b = 0; b < name.string_len; ++b)
                mac += wchar_t(name.string[b]);
        }
    }
    return mac;
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    // std::equal reads as much of `b` as `a` is long, so the sizes must be compared first.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

}  // namespace

Face::~Face()
{
    // For a memory font, FreeType reads from `bytes` until the face is closed. Members are
    // destroyed after this body, so the bytes are still there.
    if (face)
        FT_Done_Face(face);
}

bool LoadGlyph(Font& font, wchar_t ch, bool render, int* advance)
{
    FT_Face face = font.face->face;
    // Set on every call because fonts of different sizes may share one face, whose size is
    // whatever the last call left. At 72 dpi a point is a pixel, so emSize is in 1/64 pixel.
    if (FT_Set_Char_Size(face, 0, font.emSize, 72, 72) != 0)
        return false;
    // A character the face lacks gives index 0, the font's missing-glyph shape, and does not fail.
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ch));
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (font.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (font.synthBold) {
            // At least one pixel, or 1/24 of the em for large text: 20 pixels give 1280 / 24 = 53,
            // raised to 64, and 48 pixels give 3072 / 24 = 128, two pixels.
            extra = std::max<FT_Pos>(64, font.emSize / 24);
            // Only the horizontal strength is set, so emboldening does not make the glyph taller
            // than its cell allows.
            FT_Outline_EmboldenXY(&slot->outline, extra, 0);
        }
        if (font.synthItalic) {
            // 0x366A / 0x10000 is about 0.21, the shift to the right for each unit of height.
            // Points on the baseline stay put and the advance is unchanged.
            FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // The emboldening does not alter the slot's advance, so `extra` is added here to keep bold
    // glyphs apart. Adding 32 rounds to whole pixels: 650 becomes 10.
    if (advance)
        *advance = int((slot->advance.x + extra + 32) >> 6);
    if (render && FT_Render_Glyph(slot, font.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return false;
    return true;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Adds the faces of one font, read from a file (bytes null) or from memory
// that the faces keep alive; `key` names the addition.  Caller holds the lock.
int AddFaces(FT_Library library, const std::wstring& key, const std::string& path,
             const std::shared_ptr<std::vector<unsigned char>>& bytes)
{
    auto open = [&](FT_Long index, FT_Face* out) {
        if (bytes)
            return FT_New_Memory_Face(library, bytes->data(), FT_Long(bytes->size()), index, out);
        return FT_New_Face(library, path.c_str(), index, out);
    };
    FT_Face probe = nullptr;
    // Index -1 asks FreeType only whether it knows the format and how many faces there are; a
    // collection holds several.
    if (open(-1, &probe) != 0)
        return 0;
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    int added = 0;
    for (FT_Long i = 0; i < count && i < 64; ++i) {
        auto face = std::make_shared<Face>();
        // FreeType does not copy a memory font, so each face holds a share of the bytes.
        face->bytes = bytes;
        // Skipping a face releases its shared pointer, and the destructor closes what was opened.
        // Bitmap-only faces are skipped because sizes here are arbitrary.
        if (open(i, &face->face) != 0 || !FT_IS_SCALABLE(face->face))
            continue;
        // LoadGlyph looks characters up by Unicode value, so that character map is chosen here.
        FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
        face->file = key;
        face->family = SfntName(face->face, TT_NAME_ID_FONT_FAMILY);
        if (face->family.empty() && face->face->family_name)
            for (const char* c = face->face->family_name; *c; ++c)
                face->family += wchar_t(static_cast<unsigned char>(*c));
        face->fullName = SfntName(face->face, TT_NAME_ID_FULL_NAME);
        if (face->fullName.empty())
            face->fullName = face->family;
        face->bold = (face->face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        face->italic = (face->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face->face, FT_SFNT_OS2));
        // FreeType marks an absent OS/2 table with version 0xFFFF. Then the general ascender and
        // descender serve; the descender is negative below the baseline, so it is negated.
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            face->winAscent = os2->usWinAscent;
            face->winDescent = os2->usWinDescent;
        } else {
            face->winAscent = face->face->ascender;
            face->winDescent = -face->face->descender;
        }
        // CreateFontW divides by this sum, so a face without a positive one must not enter the
        // list.
        if (face->winAscent + face->winDescent <= 0)
            continue;
        Faces().push_back(std::move(face));
        ++added;
    }
    return added;
}

void DropFaces(const std::wstring& key)
{
    // Fonts made from a face keep it alive until they are deleted.
    auto& faces = Faces();
    // Matches by key, so all faces of one file or memory block go together.
    faces.erase(std::remove_if(faces.begin(), faces.end(), [&](const auto& f) { return f->file == key; }),
                faces.end());
}

}  // namespace

int AddFontResourceW(LPCWSTR file)
{
    if (!file || !*file)
        return 0;
    std::lock_guard<std::mutex> lock(GdiLock());
    FT_Library library = Library();
    if (!library)
        return 0;
    // Paths are compared exactly as given, so two spellings of one path count as separate
    // additions.
    auto known = AddCounts().find(file);
    if (known != AddCounts().end()) {
        ++known->second;
        return int(std::count_if(Faces().begin(), Faces().end(), [&](const auto& f) { return f->file == file; }));
    }
    const int added = AddFaces(library, file, Utf8(file), nullptr);
    // A file that yields no face is not recorded, so a later call tries it afresh.
    if (added > 0)
        AddCounts()[file] = 1;
    return added;
}

HANDLE AddFontMemResourceEx(const void* font, DWORD size, void* reserved, DWORD* count)
{
    (void)reserved;
    if (count)
        *count = 0;
    if (!font || size == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(GdiLock());
    FT_Library library = Library();
    if (!library)
        return nullptr;
    static uintptr_t next = 0;
    // Numbers start at 1, which keeps a valid handle from being null. The handle is this number,
    // not an address.
    const uintptr_t id = ++next;
    // Keys of memory fonts cannot be file paths: those never start with NUL.
    const std::wstring key = std::wstring(1, L'\0') + L"memory:" + std::to_wstring(id);
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<const unsigned char*>(font),
                                                              static_cast<const unsigned char*>(font) + size);
    const int added = AddFaces(library, key, std::string(), bytes);
    if (added == 0)
        return nullptr;
    if (count)
        *count = DWORD(added);
    return reinterpret_cast<HANDLE>(id);
}

BOOL RemoveFontMemResourceEx(HANDLE handle)
{
    if (!handle)
        return FALSE;
    std::lock_guard<std::mutex> lock(GdiLock());
    const std::wstring key =
        std::wstring(1, L'\0') + L"memory:" + std::to_wstring(reinterpret_cast<uintptr_t>(handle));
    const size_t before = Faces().size();
    DropFaces(key);
    // A handle is given out only when faces were added, so an unchanged list means an unknown or
    // already removed handle.
    return Faces().size() != before;
}

BOOL RemoveFontResourceW(LPCWSTR file)
{
    if (!file)
        return FALSE;
    std::lock_guard<std::mutex> lock(GdiLock());
    const std::wstring name = file;
    auto known = AddCounts().find(name);
    if (known == AddCounts().end())
        return FALSE;
    // After two additions the first removal brings the count to 1 and stops here; the second
    // reaches 0 and drops the faces.
    if (--known->second > 0)
        return TRUE;
    AddCounts().erase(known);
    DropFaces(name);
    return TRUE;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName)
{
    (void)width, (void)escapement, (void)orientation, (void)strikeOut, (void)charSet, (void)outPrecision,
        (void)clipPrecision, (void)pitchAndFamily;
    std::lock_guard<std::mutex> lock(GdiLock());
    const std::wstring wanted = faceName ? faceName : L"";
    const bool wantBold = weight >= 600;
    const bool wantItalic = italic != 0;
    std::shared_ptr<Face> best;
    int bestScore = -1;
    for (const auto& f : Faces()) {
        int score;
        // A full name scores 100 and beats any family match, which reaches at most 50 + 10 + 5 =
        // 65. Among family matches the right weight counts more than the right slant.
        if (SameText(f->fullName, wanted))
            score = 100;
        else if (SameText(f->family, wanted))
            score = 50 + (f->bold == wantBold ? 10 : 0) + (f->italic == wantItalic ? 5 : 0);
        else
            continue;
        // Strictly greater, so of equal matches the face added first wins.
        if (score > bestScore) {
            bestScore = score;
            best = f;
        }
    }
    if (!best)
        return nullptr;
    Font* font = new Font;
    font->face = best;
    const int units = best->winAscent + best->winDescent;
    const int upem = best->face->units_per_EM ? best->face->units_per_EM : 2048;
    if (height == 0)
        height = 16;
    if (height > 0) {
        // A cell of 20 with ascent 1854, descent 434 and 2048 units per em gives 20 * 2048 / 2288
        // = 17.9 pixels, stored as 1146.
        font->emSize = FT_F26Dot6(std::lround(double(height) * upem / units * 64.0));
        font->ascent = int(std::lround(double(best->winAscent) * height / units));
        // Taken as the remainder rather than rounded on its own, so that ascent and descent add up
        // to exactly the height asked for: 16 + 4 = 20 here.
        font->descent = height - font->ascent;
    } else {
        // The em size is given directly and the cell follows from it: -20 with the same face gives
        // ascent 18 and descent 4, a cell of 22.
        font->emSize = FT_F26Dot6(-height) * 64;
        font->ascent = int(std::lround(double(best->winAscent) * -height / upem));
        font->descent = int(std::lround(double(best->winDescent) * -height / upem));
    }
    // Made-up styles apply only where the chosen face lacks them, so a bold face is not emboldened
    // again.
    font->synthBold = wantBold && !best->bold;
    font->synthItalic = wantItalic && !best->italic;
    font->underline = underline != 0;
    font->antialiased = quality != NONANTIALIASED_QUALITY;
    // Without this, Find would not know the handle, and SelectObject and DeleteObject would refuse
    // it.
    Track(font);
    return reinterpret_cast<HFONT>(font);
}
