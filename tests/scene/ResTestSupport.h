// Shared pieces of the resource tests: a private data root with a file
// system over it, a display that keeps textures as memory surfaces, PNG
// fixtures made on the fly, and a look at the log.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scene/ResourceManager.h"
#include "shell/Display.h"
#include "tests/support/NullDisplay.h"
#include "shell/FileSystem.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoader.h"
#include "shell/ImageLoaderDX.h"
#include "shell/Log.h"
#include "tests/support/TempDir.h"
#include "shell/MemorySurface.h"
#include "shell/TextUtils.h"

namespace restest {

namespace fs = std::filesystem;

using kxtest::TempDir;

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    kxtest::WriteFileBytes(path, bytes);
}

// Moves the file's modification time the given seconds later.
inline void TouchLater(const std::string& path, int seconds)
{
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A width x height image, format 3 (B, G, R, A); pixel (x, y) gets
// blue = x, green = y, red = seed, alpha = 200.
inline std::string MakePng(int width, int height, uint8_t seed = 7)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = seed;
            p[3] = 200;
        }
    ImageData image(width, height, 4, width * 4, 3, pixels.data());
    std::vector<uint8_t> bytes;
    ts::EncodePngBytes(image, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Textures are memory copies of the pixels; the largest texture side can be
// set to make images count as huge.
class MemoryDisplay : public kxtest::NullDisplay {
public:
    int maxTexture = 2048;

    ts::TextureCaps GetTextureCaps() override { return {maxTexture, maxTexture, false}; }
    void GetScreenSize(int* width, int* height) override { *width = 800; *height = 600; }
    int GetSupportedFormat(int format) override { return format == 4 ? 3 : format; }
    void WindowToLogical(ts::Point* out, const ts::Point& point) override { *out = point; }
    RefPtr<ts::Surface> CreateNativeSurface(int width, int height, int format, int, bool, bool) override
    {
        auto* surface = new ts::MemorySurface;
        surface->Create(width, height, 4, format);
        return surface;
    }
    RefPtr<ts::Surface> CreateManagedSurface(int width, int height, int format) override
    {
        return CreateNativeSurface(width, height, format, 1, true, false);
    }
    RefPtr<ts::Surface> CreateSurfaceFromImageData(const ImageData& image) override
    {
        if (image.width <= 0 || image.height <= 0 || !image.data)
            return {};
        ++texturesMade;
        auto* surface = new ts::MemorySurface;
        surface->Create(image.width, image.height, image.bytesPerPixel, image.format);
        ImageData target = surface->GetImageData();
        ts::CopyPixels(image, target);
        return surface;
    }
    RefPtr<ts::Surface> CreateDynamicSurface(int width, int height, int format) override
    {
        return CreateNativeSurface(width, height, format, 1, false, false);
    }

    std::atomic<int> texturesMade{0};  // decode-ahead workers make textures too
};

// Log lines written since construction that contain the text.
class LogWatch {
public:
    LogWatch() : marker_(L"--- resource log watch " + std::to_wstring(++Counter()) + L" ---\n")
    {
        ts::WriteLog(marker_);
    }
    int Count(const std::wstring& text) const
    {
        const auto lines = ts::GetLogHistory();
        int n = 0;
        for (auto it = lines.rbegin(); it != lines.rend() && *it != marker_; ++it)
            n += it->find(text) != std::wstring::npos;
        return n;
    }

private:
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::wstring marker_;
};

// A data root of its own with the file system over it (also the active
// one), a display and the image loader, and a resource manager that is the
// process-wide one for the test.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileSystem.SetDataRoot(ts::ToWide(root.path()));
        const std::wstring user = ts::ToWide(root / "user");
        fs::create_directories(root / "user");
        fileSystem.SetUserRoot(user.c_str());
        previousFileSystem = ts::ActiveFileSystem();
        ts::SetActiveFileSystem(&fileSystem);
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
    }
    void TearDown() override
    {
        gResourceManager = nullptr;
        manager.reset();
        ts::SetActiveFileSystem(previousFileSystem);
        ResourceManager::SetInfoTextLookup(nullptr);
    }

    void Write(const std::string& relative, const std::string& bytes) { WriteFile(root / relative, bytes); }

    TempDir root;
    ts::FileSystemWin32 fileSystem;
    ts::FileSystem* previousFileSystem = nullptr;
    MemoryDisplay display;
    ts::ImageLoaderDX loader;
    std::unique_ptr<ResourceManager> manager;
};

}  // namespace restest
