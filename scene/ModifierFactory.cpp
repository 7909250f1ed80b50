/*
 * Turns type names into modifiers and curve names into time-shift curves by comparing them one
 * after another. The blocks level tries its own names first and hands the rest to the base level,
 * which logs a name that neither knows. A null result therefore means a missing or an unknown
 * name, and callers must be ready for it.
 */
#include "scene/ModifierFactory.h"

#include "scene/Curves.h"
#include "scene/Arranger.h"
#include "scene/Cycler.h"
#include "scene/Fader.h"
#include "scene/MoveTo.h"
#include "scene/MoveWithCursor.h"
#include "scene/OffsetTo.h"
#include "scene/Orbit.h"
#include "scene/PathTo.h"
#include "scene/Scaler.h"
#include "scene/SineWaveMover.h"
#include "scene/XmlData.h"
#include "shell/DebugStream.h"

// Null until a factory is installed; Modifier::SetTimeShiftByName checks for that before using it.
ModifierFactory* gModifierFactory = nullptr;

// Only A to Z change, whatever the locale; other characters are compared as they stand.
std::wstring LowerCurveName(const std::wstring& name) {
    std::wstring lower = name;
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    }
    return lower;
}

// An element without a type gives null with no log line. The comparison is exact, so "moveto" is
// unknown.
Modifier* ModifierFactory::CreateModifier(XmlData& element) {
    std::wstring type;
    if (!element.GetString(L"type", type, std::wstring())) return nullptr;
    if (type == L"MoveTo") return new MoveTo(element);
    if (type == L"Cycler") return new Cycler(element);
    ts::DebugStream() << L"Could not create an modifier of type " << type;
    return nullptr;
}

TimeShift* ModifierFactory::CreateTimeShift(const std::wstring& name) {
    const std::wstring lower = LowerCurveName(name);
    if (lower.empty()) return nullptr;
    if (lower == L"accelerate") return new Accelerate;
    if (lower == L"decelerate") return new Decelerate;
    ts::DebugStream() << L"Could not create TimeShift " << name;
    return nullptr;
}

// A new type must be tested before the final call, since the base logs whatever it does not know.
Modifier* BlocksModifierFactory::CreateModifier(XmlData& element) {
    std::wstring type;
    if (!element.GetString(L"type", type, std::wstring())) return nullptr;
    if (type == L"Arranger") return new Arranger(element);
    if (type == L"Fader") return new Fader(element);
    if (type == L"HopTo") return new HopTo(element);
    if (type == L"MoveWithCursor") return new MoveWithCursor(element);
    if (type == L"OffsetTo") return new OffsetTo(element);
    if (type == L"Orbit") return new Orbit(element);
    if (type == L"PathTo") return new PathTo(element);
    if (type == L"Scaler") return new Scaler(element);
    if (type == L"SineWaveMover") return new SineWaveMover(element);
    return ModifierFactory::CreateModifier(element);
}

// The name goes on to the base as it was given, so the log shows the caller's spelling.
// "Accelerate" matches none of the four here, and the base lower-cases it again and makes the
// curve.
TimeShift* BlocksModifierFactory::CreateTimeShift(const std::wstring& name) {
    const std::wstring lower = LowerCurveName(name);
    if (lower.empty()) return nullptr;
    if (lower == L"crest") return new Crest;
    if (lower == L"pendulum") return new Pendulum;
    if (lower == L"overshoot") return new OverShoot;
    if (lower == L"trough") return new Trough;
    return ModifierFactory::CreateTimeShift(name);
}
