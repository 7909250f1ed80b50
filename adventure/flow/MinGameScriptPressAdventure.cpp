// The search scene's presses that concern adventure objects: the use, wrong
// use or drop of the object held on the pointer, and the press on the
// adventure target without an object (MinGameScriptAdvItems.cpp).
#include "adventure/flow/MinGameScript.h"
#include "shell/InputEvent.h"

void MinGameScript::PressWithHeldObject(InputEvent& event) { UseHeldObject(event.w2, event.GetPoint(8)); }

void MinGameScript::PressAdventureTarget(InputEvent& event) { PressTargetWithoutObject(event.GetPoint(8)); }
