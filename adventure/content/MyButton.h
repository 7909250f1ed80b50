// The button of every game screen: a framework Button that also drops its
// highlighted look when the pixel under a still mouse is no longer opaque
// (the mouse left the window, the screen moved under it, the button moved),
// which no mouse motion would report.
#pragma once

#include "scene/Button.h"

class MyButton : public Button {
public:
    MyButton() = default;
    ~MyButton() override = default;

    // The button's update, then the roll-out check under the mouse.
    void Update() override;
};
