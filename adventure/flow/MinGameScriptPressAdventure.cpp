// The search scene's presses that concern adventure objects: the use, wrong
// use or drop of the object held on the pointer, and the press on the
// adventure target without an object.
#include "adventure/flow/MinGameScript.h"

void MinGameScript::PressWithHeldObject(InputEvent& /*event*/) {}

void MinGameScript::PressAdventureTarget(InputEvent& /*event*/) {}

// Holds the panel's place until the inventory panel lays itself out.
void MinGameScript::ShowInventory() {}
