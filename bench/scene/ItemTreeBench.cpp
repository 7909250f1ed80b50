// The item tree's per-frame cost: update and draw of a 5,000-item tree with
// a few modifiers on each item, and mass creation and destruction.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scene/Modifier.h"
#include "scene/RootItem.h"

namespace {

// A modifier that does a little work each step, as movers and faders do.
class NudgeModifier : public Modifier {
public:
    NudgeModifier() : Modifier(1000, L"") {}
    void Step(double t, double curved) override { sum_ += curved; }

private:
    double sum_ = 0.0;
};

struct Tree {
    RootItem root;
    std::vector<std::unique_ptr<Item>> items;
};

// 50 panels of 99 leaves (5,000 items with the panels and the root's
// children), three modifiers on each, priorities scrambled.
void BuildTree(Tree& tree) {
    tree.root.SetPaused(false);
    int n = 0;
    for (int p = 0; p < 50; ++p) {
        tree.items.push_back(std::make_unique<Item>());
        Item* panel = tree.items.back().get();
        panel->SetPriority((p * 7) % 13);
        tree.root.AddChild(panel);
        for (int i = 0; i < 99; ++i, ++n) {
            tree.items.push_back(std::make_unique<Item>());
            Item* leaf = tree.items.back().get();
            leaf->SetPriority((n * 31) % 17);
            leaf->SetPosition(ts::Point(i, p));
            panel->AddChild(leaf);
            for (int m = 0; m < 3; ++m) leaf->AddModifier(new NudgeModifier, nullptr);
        }
    }
}

void BM_UpdateAndDrawFrame(benchmark::State& state) {
    Tree tree;
    BuildTree(tree);
    for (auto _ : state) {
        tree.root.Update();
        tree.root.DrawRoot(nullptr);
    }
    state.counters["items"] = double(tree.items.size());
}
BENCHMARK(BM_UpdateAndDrawFrame)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy10k(benchmark::State& state) {
    RootItem root;
    root.SetPaused(false);
    for (auto _ : state) {
        std::vector<Item*> items;
        items.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            items.push_back(new Item);
            items.back()->SetPriority(i % 97);
            root.AddChild(items.back());
        }
        root.Update();
        for (Item* item : items) delete item;
    }
}
BENCHMARK(BM_CreateAndDestroy10k)->Unit(benchmark::kMillisecond);

// The same through the deletion queue (RemoveSelf path), with the live-item
// registry on.
void BM_QueuedDeletion10k(benchmark::State& state) {
    ItemLeakDetector::Initialize();
    RootItem root;
    root.SetPaused(false);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            Item* item = new Item;
            root.AddChild(item);
            root.QueueDelete(item);
        }
        root.Update();
    }
}
BENCHMARK(BM_QueuedDeletion10k)->Unit(benchmark::kMillisecond);

}  // namespace
