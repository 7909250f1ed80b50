// One frame's update of 2,000 actors, each with a straight move and a fade
// running, next to the same tree with two plain modifiers per actor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/RootItem.h"

namespace {

// A plain modifier with a little work per step.
class NudgeModifier : public Modifier {
public:
    NudgeModifier() : Modifier(1000000000, L"") {}
    void Step(double t, double curved) override { sum_ += curved; }

private:
    double sum_ = 0.0;
};

constexpr int kActors = 2000;
// Long enough that nothing ends while the benchmark runs.
constexpr int kDuration = 1000000000;

struct Tree {
    RootItem root;
    std::vector<std::unique_ptr<Actor>> actors;
};

void BuildTree(Tree& tree, bool stock) {
    tree.root.SetPaused(false);
    for (int i = 0; i < kActors; ++i) {
        tree.actors.push_back(std::make_unique<Actor>());
        Actor* actor = tree.actors.back().get();
        actor->SetPosition(ts::Point(i % 800, i / 800));
        tree.root.AddChild(actor);
        if (stock) {
            actor->AddModifier(new MoveTo(kDuration, L"", ts::Point(800 - i % 800, 600)), nullptr);
            actor->AddModifier(new Fader(kDuration, L"", 0, 1, 1), nullptr);
        } else {
            actor->AddModifier(new NudgeModifier, nullptr);
            actor->AddModifier(new NudgeModifier, nullptr);
        }
    }
    tree.root.Update();  // the modifiers take their start times
}

void BM_UpdateMoversAndFaders(benchmark::State& state) {
    Tree tree;
    BuildTree(tree, true);
    for (auto _ : state) tree.root.Update();
    state.counters["actors"] = kActors;
}
BENCHMARK(BM_UpdateMoversAndFaders)->Unit(benchmark::kMicrosecond);

void BM_UpdatePlainModifiers(benchmark::State& state) {
    Tree tree;
    BuildTree(tree, false);
    for (auto _ : state) tree.root.Update();
    state.counters["actors"] = kActors;
}
BENCHMARK(BM_UpdatePlainModifiers)->Unit(benchmark::kMicrosecond);

}  // namespace
