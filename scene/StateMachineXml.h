// The script machine: its states and commands come from an XML element,
// usually one of a file in "xml/scripts/", read through the resource
// manager's cache.  Each `state` child is one state, numbered from 0 in
// document order; `init` children run at once while the script loads.
// Entering a state runs its commands in order (see RunState); running past
// the last state finishes the script.
#pragma once

#include <string>
#include <vector>

#include "scene/StateMachine.h"

class XmlData;

class StateMachineXml : public StateMachine {
public:
    // Scripts started while loading other scripts (an init that runs a
    // script, which runs one in its init ...) are refused beyond this depth.
    static constexpr int kMaxLoadDepth = 16;

    StateMachineXml();
    // Deletes the states.
    ~StateMachineXml() override;

    bool IsA(int typeId) const override { return typeId == kTypeStateMachineXml || StateMachine::IsA(typeId); }
    // "state" names a state first, else a number; then the machine's names.
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // "$this", "$parent", "$item"N (slot N's item; the default when the
    // slot holds none), else a name looked up from the parent.
    Item* ResolveTarget(XmlData& element, const std::wstring& attribute, Item* def) override;
    void EnterState() override;
    void Finish() override;
    // RunFromPath with the script path.
    void Run(Item* parent, const std::wstring& cueName) override;

    virtual void SetScriptPath(const std::wstring& path) { scriptPath_ = path; }
    // Runs the state's commands in order; stops once the machine has
    // finished and is being deleted.
    virtual void RunState(XmlData& state);
    // Reads the header, attaches, loads the states (init runs here) and
    // requests state 0.  A self-deleting machine may be gone when this
    // returns (its init finished it, or the nesting was too deep).
    virtual void RunFromXml(XmlData& script, Item* parent, const std::wstring& cueName);
    virtual void RunFromPath(const std::wstring& address, Item* parent, const std::wstring& cueName);
    virtual void AttachTo(Item* parent);
    virtual void ReadHeader(XmlData& script);
    virtual int FindStateIndex(const std::wstring& name) const;
    virtual bool LoadStates(XmlData& script);

    const std::wstring& GetParentName() const { return parentName_; }
    const std::wstring& GetScriptCue() const { return scriptCue_; }
    const std::wstring& GetScriptPath() const { return scriptPath_; }
    size_t GetStateCount() const { return states_.size(); }

private:
    // One command; false when the machine is gone or being deleted.
    bool RunCommand(XmlData& command);
    // The slot-0 item, the default of several commands.
    Item* DefaultTarget() const { return GetVariableItem(0); }
    // Resolved by the parent as any item resolves names; null without one.
    Item* ResolveByParent(XmlData& element, const std::wstring& attribute);
    // The machine has finished and is no longer to run anything.
    bool Stopped() const { return IsFinished() && GetAutoDelete(); }

    void CmdAddItem(XmlData& element);
    void CmdCue(XmlData& element);
    void CmdDeleteItem(XmlData& element);
    void CmdNewItem(XmlData& element);
    void CmdRemoveItem(XmlData& element);

    std::wstring parentName_;
    std::wstring scriptCue_;
    std::wstring scriptPath_;
    std::vector<XmlData*> states_;
};
