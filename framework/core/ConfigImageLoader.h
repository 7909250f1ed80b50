// ConfigImageLoader: how settings-file readers get their images and fonts.
//
// A reader asks for an image by the key that holds its path (or, for a
// shared image, by the resource key beside it) and for a font by its
// registered name; the loader set here answers.  Until the sprite layer can
// make images, the standing loader makes none: it records each request
// (section, key, path, alpha flag, frame layout) and answers null, so a
// reader's image members stay empty and its callers cope with that.
#pragma once

#include <string>
#include <vector>

class ConfigFile;
class Font;
class Image;

// One image asked for through a settings file.
struct ConfigImageRequest {
  std::wstring section;
  std::wstring key;          // the key whose value is the image path
  std::wstring path;         // that value
  std::wstring resourceKey;  // shared images: the key naming the image resource
  bool perPixelAlpha = false;
  int columns = 1;
  int rows = 1;
  bool shared = false;  // asked through the shared-image loader
};

class ConfigImageLoader {
 public:
  virtual ~ConfigImageLoader() = default;
  // A new image the caller owns (release it with ReleaseImage), or null.
  virtual Image* NewImage(ConfigFile& file, const ConfigImageRequest& request) = 0;
  virtual void ReleaseImage(Image* image) = 0;
  // A registered font (not owned by the caller), or null.
  virtual Font* GetRegisteredFont(const std::wstring& name) = 0;

  // The loader in use: the one set last, else the standing one.
  static ConfigImageLoader& Current();
  // Null puts the standing loader back.
  static void Set(ConfigImageLoader* loader);

  // ---- the standing loader's record --------------------------------------
  static const std::vector<ConfigImageRequest>& Requests();
  static const std::vector<std::wstring>& FontRequests();
  static void ClearRequests();

  // The three look-ups of a settings file, through the current loader.
  // NewImage: the key's value is the path; an empty value asks for nothing.
  static Image* NewImage(ConfigFile& file, const std::wstring& section, const std::wstring& key, bool perPixelAlpha,
                         int columns, int rows);
  // SmartNewImage: the file key first (when given), else the shared image
  // resource that the resource key's value names.
  static Image* SmartNewImage(ConfigFile& file, const std::wstring& section, const std::wstring& resourceKey,
                              const std::wstring& fileKey, bool perPixelAlpha, int columns, int rows);
  static Font* RegisteredFont(const std::wstring& name);
  // Releases an image made through NewImage or SmartNewImage; null is fine.
  static void Release(Image* image);
};
