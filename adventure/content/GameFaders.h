// The game's faders: Fader subclasses (cycle type 1, one loop, empty cue)
// whose ends book an effect on the game-flow object.
//
// Depends on the scene's Fader and on MinGameScript.  Main thread only.
#pragma once

#include "scene/Fader.h"
#include "shell/Point.h"

class MinGameScript;

// Fades the flying adventure item out (to alpha 0); its end marks the item
// arrived, with a 300 ms delay.
class AdvFader : public Fader {
public:
    AdvFader(int duration, MinGameScript* owner);
    void Done() override;

private:
    MinGameScript* owner_;
};

// Fades a transient item out (to alpha 0) and takes it off the scene node.
// The int is kept and not read.
class MyFader : public Fader {
public:
    MyFader(int duration, MinGameScript* owner, int value);
    void Done() override;

private:
    MinGameScript* owner_;
    int value_;
};

// Fades a map location out (to alpha 0), then scrolls the map to its point.
class MapLocFader : public Fader {
public:
    MapLocFader(int duration, const ts::Point& mapPoint, MinGameScript* owner);
    void Done() override;

    const ts::Point& GetMapPoint() const { return mapPoint_; }

private:
    ts::Point mapPoint_;
    MinGameScript* owner_;
};
