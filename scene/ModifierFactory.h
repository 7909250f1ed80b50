// Makes modifiers from XML elements by their "type" attribute, and time-shift
// curves by name.  The base level knows the core modifiers, the blocks level
// adds the stock ones and falls back on the base; the game derives its own
// factory from the blocks level and installs it in gModifierFactory.  Type
// names are case-sensitive, curve names are not.  What is made belongs to
// the caller.
#pragma once

#include <string>

#include "scene/Base.h"
#include "scene/TypeIds.h"

class Modifier;
class TimeShift;
class XmlData;

class ModifierFactory : public Base {
public:
    bool IsA(int typeId) const override { return typeId == kTypeBase || typeId == kTypeModifierFactory; }
    // "MoveTo", "Cycler"; null (with a log line for an unknown name)
    // otherwise.
    virtual Modifier* CreateModifier(XmlData& element);
    // "accelerate", "decelerate" in any case; an empty name gives null
    // quietly, an unknown one with a log line.
    virtual TimeShift* CreateTimeShift(const std::wstring& name);
};

class BlocksModifierFactory : public ModifierFactory {
public:
    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeModifierFactory || typeId == kTypeBlocksModifierFactory;
    }
    Modifier* CreateModifier(XmlData& element) override;
    // "crest", "pendulum", "overshoot", "trough" in any case, then the base.
    TimeShift* CreateTimeShift(const std::wstring& name) override;
};

// Lower-cases the ASCII letters, as the curve names are compared.
std::wstring LowerCurveName(const std::wstring& name);

// The process-wide modifier factory: set by the game's initialisation,
// cleared at its shutdown.
extern ModifierFactory* gModifierFactory;
