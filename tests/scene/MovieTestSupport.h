// Pieces of the movie tests: the movie stand-in on a hand-driven clock, a
// folder of the test's own entered as the current directory, PNG frames of
// one colour and sidecars written into it.
#pragma once

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/flash/Flash.h"
#include "scene/MovieActor.h"
#include "tests/support/TempDir.h"

inline uint32_t gMovieNow = 0;
inline uint32_t MovieNow() { return gMovieNow; }

// A w x h PNG of one colour (bytes B, G, R, A).
inline void WriteSolidPng(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = b;
        pixels[i + 1] = g;
        pixels[i + 2] = r;
        pixels[i + 3] = 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_BGRA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
}

// The current directory is a fresh folder; the movie clock is the test's;
// the library binding is asked for again.
class MovieFolder {
public:
    MovieFolder() {
        char here[4096];
        previous_ = ::getcwd(here, sizeof here) ? here : "";
        EXPECT_EQ(::chdir(dir.path().c_str()), 0);
        gMovieNow = 1000;
        flash::SetClock(&MovieNow);
        flash::SetAbsent(false);
        MovieActor::ResetLibraryBinding();
    }
    ~MovieFolder() {
        flash::SetClock(nullptr);
        flash::SetAbsent(false);
        MovieActor::ResetLibraryBinding();
        if (!previous_.empty()) {
            EXPECT_EQ(::chdir(previous_.c_str()), 0);
        }
    }

    kxtest::TempDir dir;

private:
    std::string previous_;
};
