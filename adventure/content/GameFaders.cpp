/*
 * Runs a follow-up on the game-flow object when a fade ends, before Fader::Done, and skips it when
 * there is no owner.
 */
#include "adventure/content/GameFaders.h"

#include "adventure/flow/MinGameScript.h"

AdvFader::AdvFader(int duration, MinGameScript* owner) : Fader(duration, std::wstring(), 0, 1, 1), owner_(owner) {}

void AdvFader::Done() {
    if (owner_) owner_->SetAdventureItemArrived();
    Fader::Done();
}

MyFader::MyFader(int duration, MinGameScript* owner, int value)
    : Fader(duration, std::wstring(), 0, 1, 1), owner_(owner), value_(value) {}

void MyFader::Done() {
    if (owner_) owner_->RemoveFromSceneNode(GetTarget());
    Fader::Done();
}

// The point is copied, so the caller's own need not outlive the fade.
MapLocFader::MapLocFader(int duration, const ts::Point& mapPoint, MinGameScript* owner)
    : Fader(duration, std::wstring(), 0, 1, 1), mapPoint_(mapPoint), owner_(owner) {}

void MapLocFader::Done() {
    if (owner_) owner_->ScrollMapTo(mapPoint_.x, mapPoint_.y);
    Fader::Done();
}
