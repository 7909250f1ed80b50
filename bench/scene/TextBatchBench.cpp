// What the text widgets' batching costs: one frame of 200 labels of 40
// characters and 20 text blocks of 10 lines, outlined, whose batches are
// rebuilt at every draw.  BM_TextBuildBatches is the CPU time of a frame
// drawn into a display that draws nothing (layout, markup and vertices
// only); BM_TextDrawPrebuilt draws the same vertex lists, built once, through
// the real display; BM_TextFullFrame is both together.  The first over the
// second is what rebuilding every frame adds to the drawing itself.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/ResFont.h"
#include "scene/RootItem.h"
#include "scene/TextBlock.h"
#include "shell/DisplayDX.h"
#include "shell/FileSystemWin32.h"
#include "shell/ImageLoaderDX.h"
#include "shell/TextUtils.h"
#include "tests/support/NullDisplay.h"

namespace {

constexpr int kLabels = 200;
constexpr int kBlocks = 20;
constexpr const char* kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Keeps every triangle list with the transform it was drawn under.
class CaptureDisplay : public kxtest::NullDisplay {
public:
    struct List {
        Matrix4 transform;
        std::vector<TextVertex> vertices;
        int count;
        ts::Surface* surface;
    };
    void SetWorldTransform(const Matrix4& m) override { transform_ = m; }
    void DrawTriangles(const TextVertex* v, int, int count, ts::Surface* surface) override {
        lists.push_back({transform_, std::vector<TextVertex>(v, v + size_t(count) * 3), count, surface});
    }
    std::vector<List> lists;

private:
    Matrix4 transform_;
};

struct Scene {
    std::string folder;
    std::unique_ptr<ts::DisplayDX> display;
    ts::FileSystemWin32 fileSystem;
    ts::ImageLoaderDX loader;
    std::unique_ptr<ResFont> font;
    std::unique_ptr<RootItem> root;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<CaptureDisplay::List> lists;
    bool ready = false;
};

Scene* GetScene() {
    static Scene* scene = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* s = new Scene;
        char pattern[] = "/tmp/kx-textbench-XXXXXX";
        if (!mkdtemp(pattern) || !std::filesystem::exists(kTrueType)) return s;
        s->folder = pattern;
        // The font cache goes with the process.
        static std::string removeAtExit;
        removeAtExit = s->folder;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        std::filesystem::create_directories(s->folder + "/user");
        std::filesystem::copy_file(kTrueType, s->folder + "/Sans.ttf");
        s->fileSystem.SetDataRoot(ts::ToWide(s->folder));
        const std::wstring user = ts::ToWide(s->folder + "/user");
        s->fileSystem.SetUserRoot(user.c_str());
        s->display = std::make_unique<ts::DisplayDX>();
        if (!s->display->Init(800, 600, false, false, false)) return s;
        s->font = std::make_unique<ResFont>();
        s->font->SetId(L"benchfont");
        if (!s->font->Create(&s->loader, &s->fileSystem, s->display.get(), L"Sans.ttf", 14, false, false, false, 1.5f))
            return s;
        s->root = std::make_unique<RootItem>();
        s->root->SetPaused(false);
        for (int i = 0; i < kLabels; ++i) {
            auto label = std::make_unique<Label>();
            label->SetFont(s->font.get());
            label->SetPosition(ts::Point((i % 4) * 200, (i / 4) * 12));
            label->SetSize(ts::Point(200, 14));
            label->SetAlign(2, 0);
            // 40 characters shown, one colour span.
            label->SetText(L"Label " + std::to_wstring(1000 + i) + L" {c=F2C14EFF}with gold{/c} in the middle .");
            s->root->AddChild(label.get());
            s->items.push_back(std::move(label));
        }
        for (int i = 0; i < kBlocks; ++i) {
            auto block = std::make_unique<TextBlock>();
            block->SetFont(s->font.get());
            block->SetPosition(ts::Point((i % 5) * 160, (i / 5) * 150));
            block->SetSize(ts::Point(150, 150));
            std::wstring text;
            for (int line = 0; line < 10; ++line) text += L"Line " + std::to_wstring(line) + L" of block{n}";
            block->SetText(text);
            s->root->AddChild(block.get());
            s->items.push_back(std::move(block));
        }
        s->root->Update();
        CaptureDisplay capture;
        s->root->DrawRoot(&capture);
        s->lists = std::move(capture.lists);
        s->ready = true;
        return s;
    }();
    return scene;
}

// The scene, or null with the benchmark skipped when it could not be made.
Scene* ReadyScene(benchmark::State& state) {
    Scene* s = GetScene();
    if (s->ready) return s;
    state.SkipWithError("no display or font");
    return nullptr;
}

void BM_TextBuildBatches(benchmark::State& state) {
    Scene* s = ReadyScene(state);
    if (!s) return;
    kxtest::NullDisplay none;
    for (auto _ : state) s->root->DrawRoot(&none);
    state.counters["lists"] = double(s->lists.size());
}
BENCHMARK(BM_TextBuildBatches)->Unit(benchmark::kMillisecond);

void BM_TextDrawPrebuilt(benchmark::State& state) {
    Scene* s = ReadyScene(state);
    if (!s) return;
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        for (const CaptureDisplay::List& list : s->lists) {
            s->display->SetWorldTransform(list.transform);
            s->display->DrawTriangles(list.vertices.data(), 0, list.count, list.surface);
        }
        s->display->EndScene();
    }
}
BENCHMARK(BM_TextDrawPrebuilt)->Unit(benchmark::kMillisecond);

void BM_TextFullFrame(benchmark::State& state) {
    Scene* s = ReadyScene(state);
    if (!s) return;
    for (auto _ : state) {
        s->display->BeginScene(nullptr);
        s->root->DrawRoot(s->display.get());
        s->display->EndScene();
    }
}
BENCHMARK(BM_TextFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace
