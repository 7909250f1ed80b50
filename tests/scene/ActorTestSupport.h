// Shared pieces of the actor, cycler and XML tests: a main root item on the
// hand-driven clock together with a resource manager over a private data
// root, memory surfaces of chosen pixels, and animations cut from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ResTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/Actor.h"
#include "scene/ResAnim.h"
#include "scene/XmlData.h"
#include "shell/MemorySurface.h"
#include "shell/PixelFormat.h"

// Resources and a main root item, unpaused, on the hand-driven clock.
class ActorSceneTest : public restest::ResourceTest {
protected:
    void SetUp() override {
        restest::ResourceTest::SetUp();
        root = InstallMainRoot();
    }
    void TearDown() override {
        RemoveMainRoot(root);
        restest::ResourceTest::TearDown();
    }

    RootItem* root = nullptr;
};

// A width x height surface (bytes B, G, R, A) whose every pixel has the
// given alpha; the red byte holds x and the green byte y.
inline RefPtr<ts::Surface> MakeSurface(int width, int height, uint8_t alpha = 255) {
    auto* surface = new ts::MemorySurface(width, height);
    const ImageData& image = surface->GetImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.data + size_t(y) * image.pitch + size_t(x) * 4;
            p[0] = 0;
            p[1] = uint8_t(y);
            p[2] = uint8_t(x);
            p[3] = alpha;
        }
    return RefPtr<ts::Surface>(surface);
}

inline void SetPixelAlpha(ts::Surface* surface, int x, int y, uint8_t alpha) {
    const ImageData& image = static_cast<ts::MemorySurface*>(surface)->GetImageData();
    image.data[size_t(y) * image.pitch + size_t(x) * 4 + 3] = alpha;
}

// An animation of `cels` x `loops` cels of cel x cel pixels each.
inline std::unique_ptr<ResAnim> MakeAnim(int cels, int loops = 1, int cel = 8) {
    auto anim = std::make_unique<ResAnim>();
    anim->SetSurface(nullptr, MakeSurface(cels * cel, loops * cel), cels, loops);
    return anim;
}

// One element parsed from text (its root element).
inline std::unique_ptr<XmlData> ParseElement(const std::string& text) {
    auto xml = std::make_unique<XmlData>();
    EXPECT_TRUE(xml->Parse(text, L"")) << text;
    return xml;
}
