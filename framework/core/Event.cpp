/*
 * Gives each constructor's missing values a fixed default: -1 for position, button and pad value,
 * except that the constructor with four numbers sets the pad value to 0.
 */
#include "framework/core/Event.h"

Event::Event(int type, int x, int y, int padValue, int button)
    : Debug(L"EVENT JOY"), _type(type), _x(x), _y(y), _button(button), _padValue(padValue) {}

Event::Event(int type, int x, int y, int button)
    : Debug(L"EVENT 1"), _type(type), _x(x), _y(y), _button(button), _padValue(0) {}

Event::Event(int type, SDLKey& key)
    : Debug(L"EVENT 2"), _type(type), _x(-1), _y(-1), _button(-1), _key(key), _padValue(-1) {}

Event::Event(int type) : Debug(L"EVENT 3"), _type(type), _x(-1), _y(-1), _button(-1), _padValue(-1) {}
