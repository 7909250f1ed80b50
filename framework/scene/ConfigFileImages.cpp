// ConfigFile: images, image sheets and fonts built from the values of a
// section, and the process-wide registry of shared fonts.
#include <SDL.h>

#include <cwchar>
#include <mutex>
#include <set>
#include <vector>

#include "framework/scene/Canvas.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigImageLoader.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/core/ImageResources.h"
#include "framework/core/StringUtils.h"

namespace {

// The registered fonts, made on first use.  Fonts replaced under a name
// stay the registry's until DestroyRegisteredFonts.
struct FontRegistry {
  // Turns section values into images, sheets and fonts, and keeps the fonts that the whole process
  // shares under names. Images come either from a file named in the settings, as new objects, or
  // from the shared image registry, where only a thin Image is made over a sheet that stays there.
  // GetFont follows the same pattern: a registered font first, otherwise a new one. Callers
  // therefore cannot tell from the pointer who owns a font and release it through SafeFontDelete.
  // The registry operations take this lock, which is recursive so that one may call another while
  // holding it.
  std::recursive_mutex lock;
  FontMap* map = nullptr;
  std::vector<Font*> replaced;
};

FontRegistry& Fonts() {
  // A function-local static is built on first use, so fonts can be registered during the start-up
  // of other static objects.
  static FontRegistry registry;
  return registry;
}

// Callers hold the registry's lock. The map is made again if it is asked for after
// DestroyRegisteredFonts.
FontMap& FontsMap(FontRegistry& r) {
  if (!r.map) r.map = new FontMap;
  return *r.map;
}

SDL_PixelFormat* ImageFormat(bool perPixelAlpha) { return perPixelAlpha ? Canvas::kPerPixelAlphaFormat : nullptr; }

// An Image over the registry's sheet `name`, which stays the registry's.
Image* SharedImage(const std::wstring& name) {
  if (name.empty() || !ImageResources::_self) return nullptr;
  auto* sheet = static_cast<ImageResource*>(ImageResources::_self->GetData(name));
  if (!sheet) return nullptr;
  auto* image = new Image(sheet, 0, 0, false, false);
  // The new Image takes over the sheet's own transparency setting.
  image->UseTransparency(sheet->HasTransparency(), false);
  return image;
}

// The registry's image, or null with a line naming the image and the file
// and key that asked for it (the screen then draws nothing there).
Image* NeededSharedImage(ConfigFile& file, const std::wstring& name, const std::wstring& section,
                         const std::wstring& key) {
  Image* image = SharedImage(name);
  // An empty name means that no image was asked for, so it gives null without a report.
  if (!image && !name.empty()) {
    file.DebugSet(__FILE__, __LINE__);
    file.DebugVar2(-1, L"%ls: [%ls] %ls names the image '%ls', which the image registry does not hold "
                   L"(missing from cfg/images.cfg or not loaded): nothing is drawn there",
                   file.GetFileName().c_str(), section.c_str(), key.c_str(), name.c_str());
  }
  return image;
}

// The settings-file image loader: builds through the ConfigFile operations.
class SettingsLoader : public ConfigImageLoader {
 public:
  Image* NewImage(ConfigFile& file, const ConfigImageRequest& request) override {
    // A shared request looks the path up as a registry name; the key is used only for the report,
    // with resourceKey preferred if it is set.
    if (request.shared) return NeededSharedImage(file, request.path, request.section,
                                                  request.resourceKey.empty() ? request.key : request.resourceKey);
    return file.NewImage(request.section, request.key, request.perPixelAlpha, request.columns, request.rows);
  }
  void ReleaseImage(Image* image) override { delete image; }
  Font* GetRegisteredFont(const std::wstring& name) override { return ConfigFile::GetRegisteredFont(name); }
};

}  // namespace

ConfigImageLoader* ConfigFile::SettingsImageLoader() {
  static SettingsLoader loader;
  return &loader;
}

Image* ConfigFile::NewImage(const std::wstring& section, const std::wstring& key, bool perPixelAlpha, int columns,
                            int rows) {
  const std::wstring file = Value(section, key, L"").Text();
  if (file.empty()) return nullptr;
  // Gives other threads a moment between loads, at the cost of at least a millisecond for each.
  if (_pauseBetweenLoads) SDL_Delay(1);
  SDL_PixelFormat* format = ImageFormat(perPixelAlpha);
  // With fewer than two columns the file is loaded as a single picture and rows is ignored.
  if (columns < 2) return new Image(file, format);
  auto* sheet = new ImageResource(file, columns, rows, format, true, false);
  sheet->AllowImageDelete(true);  // the Image takes it along
  return new Image(sheet, 0, 0, false, false);
}

Image* ConfigFile::SmartNewImage(const std::wstring& section, const std::wstring& resourceKey,
                                 const std::wstring& fileKey, bool perPixelAlpha, int columns, int rows) {
  if (!fileKey.empty()) {
    // NewImage returns null only for an empty file value, so the shared image is used only when no
    // file is named, not when a file fails to load.
    if (Image* image = NewImage(section, fileKey, perPixelAlpha, columns, rows)) return image;
  }
  return NeededSharedImage(*this, Value(section, resourceKey, L"").Text(), section, resourceKey);
}

ImageResource* ConfigFile::NewImageResource(const std::wstring& section, const std::wstring& key) {
  const std::wstring value = Find(section, key).Text();
  // Find reports a missing key through this text, so it must be tested before the value is split
  // as a file name.
  if (value == L"DoesNotExist") return nullptr;
  std::vector<std::wstring> fields;
  StringUtils::SplitString(value, L",", fields, false);
  // If the split yields nothing, the whole value stands as the file name, which keeps fields[0]
  // valid below.
  if (fields.empty()) fields.push_back(value);
  int columns = 1;
  int rows = 1;
  bool perPixel = false;
  bool transparent = true;
  bool rle = false;
  // _wtoi: leading digits with an optional sign; anything else reads 0.
  auto toInt = [](const std::wstring& text) {
    const long n = std::wcstol(text.c_str(), nullptr, 10);
    // Clamps before narrowing to int: 5000000 becomes 1000000.
    return n > 1000000 ? 1000000 : (n < -1000000 ? -1000000 : static_cast<int>(n));
  };
  if (fields.size() > 1) columns = toInt(fields[1]);
  if (fields.size() > 2) rows = toInt(fields[2]);
  // Flags are matched exactly and in any position after the file name. "a.png,4,2,rle" gives 4
  // columns, 2 rows and RLE, still transparent.
  for (size_t i = 1; i < fields.size(); ++i) {
    if (fields[i] == L"perpixel") perPixel = true;
    if (fields[i] == L"opaque") transparent = false;
    if (fields[i] == L"rle") rle = true;
  }
  return new ImageResource(fields[0], columns, rows, ImageFormat(perPixel), transparent, rle);
}

Font* ConfigFile::GetFont(const std::wstring& section) {
  // A registered font stays the registry's, while one from NewFont belongs to the caller;
  // SafeFontDelete handles both.
  if (Font* font = RegisteredFont(section)) return font;
  return NewFont(section, L"font", L"fontsize", L"fontstyle");
}

Font* ConfigFile::NewFont(const std::wstring& section, const std::wstring& fontKey, const std::wstring& sizeKey,
                          const std::wstring& styleKey) {
  const std::wstring file = Value(section, fontKey, L"").Text();
  // Size defaults to 16 and style to 0; fractions are cut off.
  const int size = static_cast<int>(static_cast<double>(Value(section, sizeKey, 16.0)));
  const int style = static_cast<int>(static_cast<double>(Value(section, styleKey, 0.0)));
  if (file.empty()) return nullptr;
  if (_pauseBetweenLoads) SDL_Delay(1);
  return new Font(file, size, style);
}

Font* ConfigFile::RegisteredFont(const std::wstring& section) {
  return GetRegisteredFont(Value(section, L"RegisteredFont", L"").Text());
}

void ConfigFile::RegisterFont(Font* font, const std::wstring& name) {
  FontRegistry& r = Fonts();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  FontMap& map = FontsMap(r);
  auto it = map.find(name);
  if (it != map.end()) {
    Font* old = it->second;
    // Registering the same font again changes nothing; going on would list a font still in the map
    // as replaced.
    if (old == font) return;
    // The replaced font may still be in use: it stays the registry's.
    if (old) r.replaced.push_back(old);
    it->second = font;
    return;
  }
  map.emplace(name, font);
}

Font* ConfigFile::GetRegisteredFont(const std::wstring& name) {
  FontRegistry& r = Fonts();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  FontMap& map = FontsMap(r);
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

void ConfigFile::RemoveRegisteredFont(const std::wstring& name) {
  FontRegistry& r = Fonts();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  // Only the name goes; the font is not deleted. Unless another name or the replaced list still
  // holds it, SafeFontDelete will from now on delete it.
  FontsMap(r).erase(name);
}

bool ConfigFile::IsRegisteredFont(Font* font) {
  if (!font) return false;
  FontRegistry& r = Fonts();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  for (auto& [name, f] : FontsMap(r)) {
    if (f == font) return true;
  }
  // Replaced fonts count as registered, so a user still holding one cannot delete it through
  // SafeFontDelete.
  for (Font* f : r.replaced) {
    if (f == font) return true;
  }
  return false;
}

bool ConfigFile::SafeFontDelete(Font* font) {
  // A null font is not registered, so it reaches the delete, which does nothing, and the result is
  // true.
  if (IsRegisteredFont(font)) return false;
  delete font;
  return true;
}

void ConfigFile::DestroyRegisteredFonts() {
  FontRegistry& r = Fonts();
  std::set<Font*> fonts;
  {
    // The lock covers only the collecting and emptying; the fonts are deleted after it is
    // released. Pointers handed out earlier are invalid from then on, so users must have let go of
    // their fonts first.
    std::lock_guard<std::recursive_mutex> lock(r.lock);
    if (r.map) {
      for (auto& [name, f] : *r.map) fonts.insert(f);
    }
    fonts.insert(r.replaced.begin(), r.replaced.end());
    r.replaced.clear();
    delete r.map;
    r.map = nullptr;
  }
  // A font registered under several names is deleted once.
  for (Font* f : fonts) delete f;
}

FontMap* ConfigFile::_GetRegisteredFontsMap() {
  FontRegistry& r = Fonts();
  std::lock_guard<std::recursive_mutex> lock(r.lock);
  // The lock ends with this call, so it does not cover the caller's use of the map; the pointer
  // holds until DestroyRegisteredFonts deletes the map.
  return &FontsMap(r);
}
