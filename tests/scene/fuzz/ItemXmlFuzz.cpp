// Feeds arbitrary bytes, parsed as one XML element, to the item and actor
// attribute chains, the command chain, the modifier factory and a cycler
// made from the element, which then runs a few frames on an animated actor.
#include <cstdint>
#include <string>

#include "scene/Actor.h"
#include "scene/Cycler.h"
#include "scene/ModifierFactory.h"
#include "scene/ResAnim.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "scene/XmlData.h"
#include "shell/MemorySurface.h"

namespace {

int gNow = 1000;
int Now() { return gNow; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResAnim* anim = [] {
        SetSceneTimeSource(&Now);
        auto* a = new ResAnim;
        a->SetSurface(nullptr, RefPtr<ts::Surface>(new ts::MemorySurface(32, 16)), 4, 2);
        return a;
    }();
    static BlocksModifierFactory factory;
    gModifierFactory = &factory;

    XmlData element;
    if (!element.Parse(std::string(reinterpret_cast<const char*>(data), size), L"")) return 0;

    // Each input's items are new, and so is their clock: one that ran on
    // across millions of inputs would pass the int's end.
    gNow = 1000;
    RootItem root;
    gRootItem = &root;
    root.SetPaused(false);
    Actor parent;
    parent.SetName(L"parent");
    Actor actor;
    actor.SetAnim(anim, 0, 0);
    parent.AddChild(&actor);
    root.AddChild(&parent);

    actor.ApplyProperties(element, &actor);
    actor.CommandFromXml(element, &actor);
    actor.ResolveTarget(element, L"target", nullptr);
    std::wstring type;
    element.GetString(L"type", type, L"");
    actor.HandleCommand(type, element);
    if (actor.GetParent() != &parent) parent.AddChild(&actor);
    actor.AddModifierFromXml(element, &actor, L"parent");
    actor.AddModifier(new Cycler(element), nullptr);
    actor.SetAnim(anim, -1, -1);
    for (int i = 0; i < 8; ++i) {
        gNow += 97;
        root.Update();
    }
    for (int x = -2; x < 40; x += 7) actor.GetAlphaAt(ts::Point(x, x / 2));

    root.RemoveChild(&parent);
    gRootItem = nullptr;
    return 0;
}
