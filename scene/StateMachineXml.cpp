/*
 * Runs state machines written in XML. RunFromPath fetches a script and RunFromXml reads its
 * header, joins a parent, loads the states and runs init commands at once, then starts the base
 * machine, whose updates call EnterState to execute a state's commands. Commands find their items
 * through ResolveTarget or ResolveByParent, and may start further scripts or end this machine. For
 * that reason the walks go over private copies of the XML and test a MachineWatch after each
 * command.
 */
#include "scene/StateMachineXml.h"

#include "scene/ItemFactory.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"
#include "shell/TextUtils.h"

namespace {

// Scripts being loaded right now, one inside the other.
int gLoadDepth = 0;

// Counts only while a script loads, so scripts started by init commands nest, while those started
// later from an update begin again at depth 0.
struct LoadDepthScope {
    LoadDepthScope() { ++gLoadDepth; }
    ~LoadDepthScope() { --gLoadDepth; }
};

}  // namespace

StateMachineXml::StateMachineXml() { SetName(L"StateMachineXml"); }

StateMachineXml::~StateMachineXml() {
    // LoadStates hands the state elements over to this list, which owns them until here.
    for (XmlData* state : states_) delete state;
}

// State names are tried first; a value that matches none, such as a plain number, goes on to the
// base, which reads it as a state number.
bool StateMachineXml::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"state") {
        const int index = FindStateIndex(value);
        if (index != -1) {
            SetState(index, 0);
            return true;
        }
    }
    return StateMachine::SetProperty(name, value);
}

// A missing attribute gives def, and so does a name that is not found. For "$item3" slot 3 is
// read; one digit is enough for the ten slots.
Item* StateMachineXml::ResolveTarget(XmlData& element, const std::wstring& attribute, Item* def) {
    std::wstring value;
    if (!element.GetString(attribute, value, std::wstring())) return def;
    if (value == L"$this") return this;
    if (value == L"$parent") return GetParent();
    if (value.compare(0, 5, L"$item") == 0) {
        // A slot holding a number, or an item deleted since, names nothing.
        if (value.size() > 5 && value[5] >= L'0' && value[5] <= L'9') {
            Item* item = GetVariableItem(int(value[5] - L'0'));
            if (item) return item;
        }
        return def;
    }
    // The parent, its direct children, then the whole main tree.
    Item* parent = GetParent();
    Item* found = parent ? parent->LookUpItem(value) : nullptr;
    return found ? found : def;
}

// Calls Item's own version on the parent, bypassing any override, so a parent that is itself a
// script does not apply its own slots and "$this". Gives null without a parent.
Item* StateMachineXml::ResolveByParent(XmlData& element, const std::wstring& attribute) {
    Item* parent = GetParent();
    return parent ? parent->Item::ResolveTarget(element, attribute, nullptr) : nullptr;
}

// Going past the last state is how a script ends: with three states, 0 to 2, entering state 3
// finishes the machine. A script without states finishes on its first entry.
void StateMachineXml::EnterState() {
    const int state = GetState();
    if (states_.empty() || state < 0 || size_t(state) >= states_.size()) {
        Finish();
        return;
    }
    RunState(*states_[size_t(state)]);
}

void StateMachineXml::Finish() { StateMachine::Finish(); }

void StateMachineXml::Run(Item* parent, const std::wstring& cueName) { RunFromPath(scriptPath_, parent, cueName); }

void StateMachineXml::RunFromPath(const std::wstring& address, Item* parent, const std::wstring& cueName) {
    if (gResourceManager) {
        RunFromXml(*gResourceManager->GetXml(address), parent, cueName);
        return;
    }
    // An empty script still runs: its first update finds no states and finishes, so whoever waits
    // for the cue is not left hanging.
    ts::DebugStream() << L"No resource manager: script " << address << L" runs empty";
    XmlData empty;
    RunFromXml(empty, parent, cueName);
}

// The order matters: the header supplies the parent's name for AttachTo, and the parent must be
// joined before loading, because init commands resolve their targets through it.
void StateMachineXml::RunFromXml(XmlData& script, Item* parent, const std::wstring& cueName) {
    if (gLoadDepth >= kMaxLoadDepth) {
        // A script that starts itself while loading would never end.
        ts::DebugStream() << L"Scripts nested deeper than " << kMaxLoadDepth << L" while loading " << GetName()
                          << L" (a script that starts itself?): not run";
        // Marked finished by hand, so that leaving the parent below does not send the cue of a
        // script that never ran.
        finished_ = true;
        if (GetAutoDelete()) {
            if (Item* current = GetParent()) current->RemoveChild(this);
            if (gRootItem)
                gRootItem->QueueDelete(this);
            else
                delete this;
        }
        return;
    }
    MachineWatch watch(destroyedFlag_);
    ReadHeader(script);
    AttachTo(parent);
    {
        LoadDepthScope depth;
        LoadStates(script);
    }
    if (watch.Gone() || IsFinished()) return;  // an init command ended it
    // The caller's cue name wins over the script's own. Run resets the states and requests state
    // 0, so a state change requested by an init command does not outlast loading.
    StateMachine::Run(GetParent(), cueName.empty() ? scriptCue_ : cueName);
}

void StateMachineXml::ReadHeader(XmlData& script) {
    script.GetString(L"parent", parentName_, std::wstring());
    script.GetString(L"cue", scriptCue_, std::wstring());
    std::wstring cue;
    if (script.GetString(L"cue", cue, std::wstring())) SetName(cue);
}

// The parent passed in comes first, then the item the script names, then the main root. Without a
// main root and a given parent the machine stays detached.
void StateMachineXml::AttachTo(Item* parent) {
    if (!parent) {
        parent = gRootItem;
        if (!parentName_.empty() && gRootItem) {
            if (Item* named = gRootItem->FindItem(parentName_)) parent = named;
        }
    }
    if (parent) parent->AddChild(this);
}

// The first of several states with the same name wins. The -1 for an unknown name is also what
// SetState takes as "the next state".
int StateMachineXml::FindStateIndex(const std::wstring& name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->GetName() == name) return int(i);
    }
    return -1;
}

bool StateMachineXml::LoadStates(XmlData& script) {
    MachineWatch watch(destroyedFlag_);
    // The parent applies the properties to this machine; a detached machine applies them itself.
    Item* applier = GetParent() ? GetParent() : this;
    applier->ApplyProperties(script, this);
    // A private copy to walk: an init may start this same script again,
    // which walks the cached element's own cursor.
    XmlData* copy = script.CreateFromPath(L"");
    if (!copy) return true;
    for (XmlData* child = copy->CreateFromFirstChild(L""); child; child = copy->CreateFromNextChild()) {
        const std::wstring element = child->GetElementName();
        std::wstring name;
        if (element == L"state") {
            child->GetString(L"name", name, L"unnamed machine state");
            child->SetName(name);
            // The element is kept, not deleted like the others. Its place in the list is its state
            // number, so unnamed states can still be reached by counting.
            states_.push_back(child);
            continue;
        }
        if (element == L"init") {
            child->GetString(L"name", name, L"StateMachine init state");
            child->SetName(name);
            // Runs during the walk, so the command can name only states that stand above this init
            // in the script.
            RunState(*child);
            delete child;
            // When the machine is gone only the local copy may still be touched; the short circuit
            // keeps Stopped from being called on it.
            if (watch.Gone() || Stopped()) break;
            continue;
        }
        delete child;
    }
    delete copy;
    return true;
}

void StateMachineXml::RunState(XmlData& state) {
    MachineWatch watch(destroyedFlag_);
    // A state's element may be deleted with the machine while it runs: the
    // walk is over a copy.
    XmlData* copy = state.CreateFromPath(L"");
    if (!copy) return;
    for (XmlData* command = copy->CreateFromFirstChild(L""); command; command = copy->CreateFromNextChild()) {
        RunCommand(*command);
        // The command's element belongs to this loop, so it can be freed even when the command has
        // deleted the machine.
        delete command;
        if (watch.Gone() || Stopped()) break;
    }
    delete copy;
}

// Dispatches on the element's name. Done, and cues or scripts that lead back here, may delete this
// machine, so branches use no member after such a call.
bool StateMachineXml::RunCommand(XmlData& element) {
    const std::wstring command = element.GetElementName();
    Item* parent = GetParent();
    Item* applier = parent ? parent : this;
    if (command == L"ChangeState") {
        std::wstring next;
        element.GetString(L"nextState", next, std::wstring());
        int interval = 0;
        element.GetInt(L"interval", interval, 0);
        // A missing or unknown nextState becomes -1 and moves on to the following state: from
        // state 2 to state 3, after the interval if one is given.
        SetState(FindStateIndex(next), interval);
    } else if (command == L"AddModifier") {
        Item* target = ResolveTarget(element, L"target", DefaultTarget());
        // Only the name of the cued item is passed on, so the cue is looked up by name when it is
        // due.
        Item* cued = ResolveTarget(element, L"cue", nullptr);
        // Item's own AddModifierFromXml deletes a modifier it cannot attach.
        AddModifierFromXml(element, target, cued ? cued->GetName() : std::wstring());
    } else if (command == L"AddItem") {
        CmdAddItem(element);
    } else if (command == L"Command") {
        CommandFromXml(element, ResolveTarget(element, L"target", DefaultTarget()));
    } else if (command == L"Cue") {
        CmdCue(element);
    } else if (command == L"DeleteItem") {
        CmdDeleteItem(element);
    } else if (command == L"Done") {
        // The properties go in before Finish, so a cueData given on this element is the one the
        // target receives.
        applier->ApplyProperties(element, this);
        Finish();
    } else if (command == L"NewItem") {
        CmdNewItem(element);
    } else if (command == L"PostEvent") {
        int type = 24, code = 0, data1 = 0, data2 = 0;
        element.GetInt(L"type", type, 24);
        element.GetInt(L"code", code, 0);
        element.GetInt(L"data1", data1, 0);
        element.GetInt(L"data2", data2, 0);
        if (gRootItem) gRootItem->PostEvent(type, code, data1, data2);
    } else if (command == L"RemoveItem") {
        CmdRemoveItem(element);
    } else if (command == L"RunScript") {
        Item* target = ResolveTarget(element, L"target", parent);
        std::wstring script;
        element.GetString(L"script", script, std::wstring());
        Item* cued = ResolveTarget(element, L"cue", nullptr);
        // The script runs as a machine of its own: its init commands execute within this call, its
        // states in later updates, and this script goes on without waiting.
        if (target)
            target->RunScript(script, cued ? cued->GetName() : std::wstring());
        else
            ts::DebugStream() << GetName() << L": no item to run script " << script << L" on";
    } else if (command == L"SetProperties") {
        applier->ApplyProperties(element, ResolveTarget(element, L"target", DefaultTarget()));
    } else if (command == L"Define") {
        if (gResourceManager) gResourceManager->SetStringsFromXml(element);
    } else {
        ts::DebugStream() << command << L":unknown StateMachineXml element";
    }
    return true;
}

void StateMachineXml::CmdAddItem(XmlData& element) {
    Item* item = ResolveByParent(element, L"target");
    if (!item) {
        ts::DebugStream() << L"Could not find item to add.";
        return;
    }
    Item* container = ResolveTarget(element, L"target", GetParent());
    if (!container) return;
    // Either case would make a loop in the tree, which a walk through parents or children could
    // not leave.
    if (container == item || container->IsDescendantOf(item)) {
        // An item cannot hold itself or an ancestor of its own.
        ts::DebugStream() << GetName() << L": " << item->GetName() << L" cannot be added inside itself";
        return;
    }
    std::wstring name;
    if (element.GetString(L"name", name, std::wstring())) item->SetName(name);
    // An item already in this container is not taken out first, so it does not go through a
    // removal.
    if (Item* old = item->GetParent(); old && old != container) old->RemoveChild(item);
    container->AddChild(item);
    container->ApplyProperties(element, item);
}

// The item named by the machine's own cue is the default, used both when no target is given and
// when the given one is not found.
void StateMachineXml::CmdCue(XmlData& element) {
    Item* def = nullptr;
    if (!GetCue().empty() && gRootItem) def = gRootItem->FindItem(GetCue());
    Item* target = ResolveTarget(element, L"target", def);
    if (!target) {
        std::wstring text;
        element.GetString(L"target", text, std::wstring());
        ts::DebugStream() << L"Cue target not found! " << GetName() << L" is trying to cue " << text;
        return;
    }
    int type = 0, data = 0;
    element.GetInt(L"type", type, 0);
    element.GetInt(L"data", data, 0);
    target->OnCue(this, type, data);
}

void StateMachineXml::CmdDeleteItem(XmlData& element) {
    Item* item = ResolveByParent(element, L"target");
    if (!item) return;
    // Checked before anything is detached, since deletions are queued on this very item.
    if (item == gRootItem) {
        ts::DebugStream() << GetName() << L": the main root item is not deleted by a script";
        return;
    }
    // The item may hold this machine, or be in the middle of an update:
    // it leaves the tree now and is deleted after the frame's update.
    ItemLink link(item);
    if (Item* owner = item->GetParent()) {
        // The aux list comes first because RemoveChild may delete the item, after which its
        // pointer must not be used.
        owner->TakeFromAuxList(item);
        owner->RemoveChild(item);
    }
    if (!link.Get()) return;  // deleted on leaving (this machine, without a main root)
    if (gRootItem)
        gRootItem->QueueDelete(item);
    else
        delete item;
}

// Builds the item, joins it to its container, then names it and applies its properties. Nested
// elements run last, as scripts on an item that is already in the tree.
void StateMachineXml::CmdNewItem(XmlData& element) {
    Item* item = CreateItemFromXml(element);
    if (!item) return;
    Item* container = ResolveTarget(element, L"target", GetParent());
    if (!container) {
        ts::DebugStream() << GetName() << L": no container for the new item";
        // No container has taken the item yet, so it is still owned here.
        delete item;
        return;
    }
    container->AddChild(item);
    container->AddToAuxList(item);
    std::wstring name;
    element.GetString(L"name", name, std::wstring());
    item->SetName(name);
    container->ApplyProperties(element, item);
    int counter = 0;
    // The new item's link: one of its scripts may delete it.
    ItemLink link(item);
    for (XmlData* child = element.CreateFromFirstChild(L""); child; child = element.CreateFromNextChild()) {
        // Once a script has deleted the item, the remaining elements are only freed, not run.
        if (link.Get()) {
            StateMachineXml* script = new StateMachineXml;
            // The number keeps the scripts of one item apart: an item "door" gets "door:1",
            // "door:2" and so on.
            script->SetName(item->GetName() + L":" + ts::IntToString(++counter));
            script->SetAutoDelete(true);
            script->RunFromXml(*child, item, std::wstring());
        }
        // The element can go at once, as the script keeps states taken from its own copy.
        delete child;
    }
}

// Takes the item out of its container without queueing it for deletion; an item without a parent
// is left as it is.
void StateMachineXml::CmdRemoveItem(XmlData& element) {
    Item* item = ResolveByParent(element, L"target");
    if (!item) return;
    if (Item* owner = item->GetParent()) {
        owner->RemoveChild(item);
        owner->TakeFromAuxList(item);
    }
}

// The pointer is not kept: with autoDelete the machine disposes of itself, possibly before
// RunFromPath returns.
void Item::RunScript(const std::wstring& scriptPath, const std::wstring& cueName) {
    StateMachineXml* script = new StateMachineXml;
    script->SetName(scriptPath);
    script->SetAutoDelete(true);
    script->RunFromPath(scriptPath, this, cueName);
}
