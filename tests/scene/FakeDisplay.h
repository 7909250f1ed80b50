// A display that draws nothing: the tree only hands it down, so the tests
// check that every item is drawn with the display the root was given.
#pragma once

#include "tests/support/NullDisplay.h"

class FakeDisplay : public kxtest::NullDisplay {};
