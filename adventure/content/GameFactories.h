// The game's item and modifier factories: they know the game's own XML type
// names and hand every other name to the framework's.  Installed in
// gItemFactory and gModifierFactory by the game's initialisation.
#pragma once

#include "scene/Actor.h"
#include "scene/ItemFactory.h"
#include "scene/ModifierFactory.h"

// "itemType" "MyButton" and "MainMenuBackground".
class MinGameItemFactory : public BlocksItemFactory {
public:
    MinGameItemFactory();
    // Null for an element without "itemType".
    Item* Create(XmlData& element) override;
};

// "type" "BezierMoveTo" and "Rotator".
class MinGameModifierFactory : public BlocksModifierFactory {
public:
    MinGameModifierFactory();
    // Null for an element without "type".
    Modifier* CreateModifier(XmlData& element) override;
    TimeShift* CreateTimeShift(const std::wstring& name) override;
};

// The main menu's background: an actor whose "transitionScript" property
// runs the named script at once.
class MainMenuBackgroundItem : public Actor {
public:
    MainMenuBackgroundItem() = default;
    ~MainMenuBackgroundItem() override = default;

    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
};
