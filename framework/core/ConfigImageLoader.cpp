/*
 * Turns settings-file keys into image requests and passes them, like font names, to whichever
 * loader is current. The static look-ups read the path from the ConfigFile, fill in a request and
 * call the virtual methods through Current(). With no loader set, a recording one stands in, and
 * its lists grow until ClearRequests empties them.
 */
#include "framework/core/ConfigImageLoader.h"

#include "framework/core/ConfigFile.h"

namespace {

// Records what was asked for and makes nothing.
class RecordingLoader : public ConfigImageLoader {
 public:
  Image* NewImage(ConfigFile&, const ConfigImageRequest& request) override {
    requests.push_back(request);
    return nullptr;
  }
  void ReleaseImage(Image*) override {}
  Font* GetRegisteredFont(const std::wstring& name) override {
    fonts.push_back(name);
    return nullptr;
  }

  std::vector<ConfigImageRequest> requests;
  std::vector<std::wstring> fonts;
};

// Built on first use, so it is ready even for a call made during static initialisation.
RecordingLoader& Standing() {
  static RecordingLoader loader;
  return loader;
}

// Not owned: a loader passed to Set must outlive its use here.
ConfigImageLoader* gLoader = nullptr;

}  // namespace

ConfigImageLoader& ConfigImageLoader::Current() { return gLoader ? *gLoader : Standing(); }
void ConfigImageLoader::Set(ConfigImageLoader* loader) { gLoader = loader; }

// Reads the standing loader's list even while another loader is set.
const std::vector<ConfigImageRequest>& ConfigImageLoader::Requests() { return Standing().requests; }
const std::vector<std::wstring>& ConfigImageLoader::FontRequests() { return Standing().fonts; }
void ConfigImageLoader::ClearRequests() {
  Standing().requests.clear();
  Standing().fonts.clear();
}

Image* ConfigImageLoader::NewImage(ConfigFile& file, const std::wstring& section, const std::wstring& key,
                                   bool perPixelAlpha, int columns, int rows) {
  ConfigImageRequest request;
  request.section = section;
  request.key = key;
  request.path = file.Value(section, key, L"").Text();
  // Leaves before the loader is called, so an empty path is not recorded either.
  if (request.path.empty()) return nullptr;
  request.perPixelAlpha = perPixelAlpha;
  request.columns = columns;
  request.rows = rows;
  return Current().NewImage(file, request);
}

Image* ConfigImageLoader::SmartNewImage(ConfigFile& file, const std::wstring& section, const std::wstring& resourceKey,
                                        const std::wstring& fileKey, bool perPixelAlpha, int columns, int rows) {
  if (!fileKey.empty()) {
    // A null answer falls through to the resource key. With the standing loader, one call can
    // therefore record two requests, the second with shared set and key empty.
    if (Image* image = NewImage(file, section, fileKey, perPixelAlpha, columns, rows)) return image;
  }
  ConfigImageRequest request;
  request.section = section;
  request.resourceKey = resourceKey;
  request.path = file.Value(section, resourceKey, L"").Text();
  if (request.path.empty()) return nullptr;
  request.perPixelAlpha = perPixelAlpha;
  request.columns = columns;
  request.rows = rows;
  request.shared = true;
  return Current().NewImage(file, request);
}

Font* ConfigImageLoader::RegisteredFont(const std::wstring& name) { return Current().GetRegisteredFont(name); }

void ConfigImageLoader::Release(Image* image) {
  // The image goes to the loader current now, not the one that made it, so release images before
  // switching loaders.
  if (image) Current().ReleaseImage(image);
}
