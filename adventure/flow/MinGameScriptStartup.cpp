// The persistent screens, built once per run on the main loading thread
// after every screen's resources are loaded: the board's leave button and
// dialog, the sunstone reveal, the main menu's texts, backdrop, links and
// player list, the inventory panel, the overlays, the shard sequence
// actors, the logo, the promotion pop-up, the map reveal, the delete-player
// dialog, the pause menu, the options, help and GUI scripts and the search
// list's texts.  The loading step runs from 30 to 100.
//
// Runs while the game's loading flag keeps the main thread off sceneNode;
// the three volume events are the only calls into the audio library from
// this thread (its own lock serialises them).
#include <set>

#include "adventure/BoardPlayerFiles.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/GameSound.h"
#include "adventure/content/MyButton.h"
#include "adventure/flow/ClearScreenItem.h"
#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ClockHandler.h"
#include "scene/DecodeAhead.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ConfigSection.h"

namespace {

constexpr const wchar_t* kStartupMainMenuBoot = L"xml/scripts/mainmenuScript.xml:bootMainMenuScript";
constexpr const wchar_t* kStartupFinishOpening = L"xml/scripts/openingScript.xml:finishOpeningScript";
constexpr const wchar_t* kStartupOptionsBoot = L"xml/scripts/optionsScript.xml:bootOptionsScript";
constexpr const wchar_t* kStartupOptionsHide = L"xml/scripts/optionsScript.xml:hideOptionsScript";
constexpr const wchar_t* kStartupHelpBoot = L"xml/scripts/helpScript.xml:bootHelpScript";
constexpr const wchar_t* kStartupHelpHide = L"xml/scripts/helpScript.xml:hideHelpScript";
constexpr const wchar_t* kStartupGuiBoot = L"xml/scripts/guiScript.xml:bootguiScript";
constexpr const wchar_t* kStartupVendorFile = L"CFG/vendor.cfg";
constexpr const wchar_t* kStartupMenuFile = L"CFG/menu.cfg";

// The value that tells LoadLevels the game data has not been read yet.
constexpr int kStartupBeforeFirstLoad = -13;
constexpr int kStartupMainMenuPriority = 5000;
constexpr int kStartupScreenScriptPriority = 35500;
// The link buttons show loop 1, cel 4 of their image.
constexpr int kStartupLinkLoop = 1;
constexpr int kStartupLinkCel = 4;
constexpr int kStartupCentred = 2;
// The width of the leave question's text box.
constexpr int kStartupLeaveTextWidth = 360;

const ts::Color kStartupDialogText{221, 208, 129, 255};

// The table entries' common settings.
struct StartupPlace {
    int priority = 0;
    bool visible = false;
    bool enabled = true;
    bool added = true;
};

template <typename T>
T& StartupPlaceItem(MinGameScript& script, T& item, const ts::Point& position, const StartupPlace& place) {
    item.SetPosition(position);
    item.SetPriority(place.priority);
    item.SetVisible(place.visible);
    item.SetEnabled(place.enabled);
    if (place.added) script.sceneNode->AddChild(&item);
    return item;
}

// An actor of the image (none for an empty name).
std::unique_ptr<Actor> StartupActor(const wchar_t* image) {
    auto actor = std::make_unique<Actor>();
    if (image && *image) actor->SetAnimByName(image, -1, -1);
    return actor;
}

std::unique_ptr<MyButton> StartupButton(const wchar_t* image, int clickId, const wchar_t* sound) {
    auto button = std::make_unique<MyButton>();
    button->SetAnimByName(image, -1, -1);
    button->SetClickID(clickId);
    if (sound) button->SetClickSound(sound);
    return button;
}

// The main menu's text with the current player's name.
constexpr const wchar_t* kMainMenuPlayerNameItem = L"mainmenu_player_name";

template <typename T = TextBlock>
std::unique_ptr<T> StartupText(const wchar_t* font, const std::wstring& text, const ts::Color& color) {
    auto block = std::make_unique<T>();
    block->SetFontByName(font);
    block->SetText(text);
    block->SetColor(color);
    return block;
}

// x and y of an item centred on a point (the halves cut toward zero).
ts::Point StartupCentredOn(const Actor& item, int x, int y) {
    return ts::Point(x - item.GetWidth() / 2, y - item.GetHeight() / 2);
}

// "x,y" from a settings value; (0, 0) for an empty or unreadable text.
ts::Point StartupPlacement(ts::ConfigSection& menu, const std::wstring& key) {
    if (key.empty()) return ts::Point(0, 0);
    return menu.GetPoint(key, ts::Point(0, 0));
}


}  // namespace

void MinGameScript::PlaceMenuLinkButtons() {
    // The host link: its section is read whether or not it exists, so a
    // missing file leaves an empty link at (0, 0) and the image as it was.
    {
        ts::ConfigSection vendor(kStartupVendorFile);
        vendor.Load(L"hostlink");
        const std::wstring relpos = vendor.GetString(L"relpos", L"");
        const std::wstring url = vendor.GetString(L"url", L"");
        const std::wstring image = vendor.GetString(L"img", L"");
        ts::ConfigSection menu(kStartupMenuFile);
        menu.Load(L"hostlink");
        const ts::Point place = StartupPlacement(menu, relpos);
        hostUrlButton.SetUrl(url);
        if (Item* button = mainMenuScriptItem.FindItem(L"mainmenu_hostbutton")) {
            if (!image.empty() && button->IsA(kTypeActor))
                static_cast<Actor*>(button)->SetAnimByName(image, kStartupLinkLoop, kStartupLinkCel);
            button->SetPosition(place);
        }
    }
    // The distributor's button only shows its logo: it gets no link and
    // stays disabled.
    ts::ConfigSection vendor(kStartupVendorFile);
    if (!vendor.Load(L"distlink")) return;
    const std::wstring relpos = vendor.GetString(L"relpos", L"");
    const std::wstring image = vendor.GetString(L"img", L"");
    ts::ConfigSection menu(kStartupMenuFile);
    menu.Load(L"distlink");
    const ts::Point place = StartupPlacement(menu, relpos);
    if (Item* button = mainMenuScriptItem.FindItem(L"mainmenu_distbutton")) {
        if (!image.empty() && button->IsA(kTypeActor))
            static_cast<Actor*>(button)->SetAnimByName(image, kStartupLinkLoop, kStartupLinkCel);
        button->SetPosition(place);
        button->SetEnabled(false);
    }
}

namespace {

// The attributes of a script's elements that name an image.
constexpr const wchar_t* kStartupImageAttributes[] = {L"anim", L"image"};
// The journal screen's build reads its whole file and, in it, this element.
constexpr const wchar_t* kStartupJournalFile = L"xml/scripts/journalScript.xml";
constexpr const wchar_t* kStartupJournalScreen = L"journalScreen";

// Appends the images that `element` and everything under it name.
void CollectStartupImages(XmlData& element, std::vector<std::wstring>& ids, std::set<std::wstring>& seen) {
    for (const wchar_t* attribute : kStartupImageAttributes) {
        std::wstring id;
        if (element.GetString(attribute, id, L"") && !id.empty() && seen.insert(id).second) ids.push_back(id);
    }
    std::unique_ptr<XmlData> child(element.CreateFromFirstChild(L""));
    while (child) {
        CollectStartupImages(*child, ids, seen);
        child.reset(element.CreateFromNextChild());
    }
}

}  // namespace

std::vector<std::wstring> MinGameScript::StartupImageIds() {
    // The tables' images before and after the main menu's script, in the
    // build's order; the screens' scripts follow in theirs.
    static const wchar_t* const kTablesFirst[] = {L"djb_sfx", L"sunstone_reveal", L"btn_skip", L"SSSDialog",
                                                  L"exit_yes", L"exit_no"};
    static const wchar_t* const kTablesThen[] = {
        L"options_sliderIndicator", L"arrow_up", L"arrow_down", L"paper_bg", L"tab_jb_btn", L"tab_items_btn",
        L"tab_adv_btn", L"blackImage", L"mainmenu_background", L"mainmenu_mist_anim", L"mainmenu_lightrays",
        L"mainmenu_leaves_l_anim", L"mainmenu_leaves_r_anim", L"djb_dragonfly", L"djb_shard", L"Tovo_logo",
        L"BtnOK", L"map_reveal", L"delete_players", L"paper_line"};
    std::vector<std::wstring> ids;
    std::set<std::wstring> seen;
    auto add = [&](const wchar_t* id) {
        if (seen.insert(id).second) ids.push_back(id);
    };
    // The documents the build reads itself (and caches: the same entries),
    // each walked in a copy, so that the cached one stays as it was.
    auto scan = [&](const wchar_t* address, const wchar_t* element = L"") {
        XmlData* script = gResourceManager ? gResourceManager->GetXml(address) : nullptr;
        std::unique_ptr<XmlData> copy(script && script->IsValid() ? script->CreateFromPath(element) : nullptr);
        if (copy) CollectStartupImages(*copy, ids, seen);
    };
    for (const wchar_t* id : kTablesFirst) add(id);
    scan(kStartupMainMenuBoot);
    scan(kStartupFinishOpening);
    for (const wchar_t* id : kTablesThen) add(id);
    for (const wchar_t* address : {kStartupOptionsBoot, kStartupOptionsHide, kStartupHelpBoot, kStartupHelpHide})
        scan(address);
    scan(kStartupJournalFile, kStartupJournalScreen);
    scan(kStartupGuiBoot);
    return ids;
}

void MinGameScript::BuildStartupScreens() {
    // The images decode on workers while the build goes on; the build's own
    // requests find them decoded or wait for the decode under way.  All are
    // done when it ends (the destructor waits).
    std::unique_ptr<DecodeAhead> decodeAhead;
    if (gResourceManager)
        decodeAhead = std::make_unique<DecodeAhead>(*gResourceManager, StartupImageIds(),
                                                    DecodeAhead::WorkersForThisMachine());
    // 1. Profiles and the settings scripts' texts and values; a finished
    // game an earlier run left unsettled is recorded, and the board's
    // leftover temporary files go (the adventure's went with the folder's
    // opening).
    LoadProfiles();
    SettleFinishedGames();
    BoardPlayerFiles::RemoveLeftoverTemps();
    BoardPlayerFiles::MoveFormerRecords();
    SetLoadingProgress(30);
    boardMuted = false;
    playerListTop = 0;
    LoadUpgradeText();
    LoadMiscText();
    LoadCheats();
    LoadMapScrollVariables();
    LoadStringVariables();
    LoadSSSoundVariables();
    SetLoadingProgress(31);

    // 2. Table A: the board's leave button and dialog and the sunstone.
    sunstoneGlow = StartupActor(nullptr);
    StartupPlaceItem(*this, *sunstoneGlow, ts::Point(0, 0), {4410, false, false, true});
    SetLoadingProgress(32);
    sunstoneSfx = StartupActor(L"djb_sfx");
    StartupPlaceItem(*this, *sunstoneSfx, ts::Point(0, 0), {4405, false, false, true});
    SetLoadingProgress(33);
    sunstoneReveal = StartupActor(L"sunstone_reveal");
    StartupPlaceItem(*this, *sunstoneReveal, ts::Point(170, 500), {400, false, false, true});
    SetLoadingProgress(34);
    boardSkipButton = StartupButton(L"btn_skip", ClickId::kBoardSkip, L"Click_1");
    StartupPlaceItem(*this, *boardSkipButton, skipButtonPos, {1000, false, false, true});
    SetLoadingProgress(35);
    exitDialog = StartupActor(L"SSSDialog");
    StartupPlaceItem(*this, *exitDialog, ts::Point(277, 167), {2000, false, false, true});
    SetLoadingProgress(36);
    // The question's lines are centred in a box centred on the panel, so
    // that they stand inside it over the yes and no buttons (a box at the
    // panel's left would start left of the panel).
    exitDialogText = StartupText(L"BigWayfarerFont", skipButtonText, kStartupDialogText);
    exitDialogText->SetWidth(kStartupLeaveTextWidth);
    exitDialogText->SetAlign(kStartupCentred);
    StartupPlaceItem(*this, *exitDialogText,
                     ts::Point(exitDialog->GetPosition().x + (exitDialog->GetWidth() - kStartupLeaveTextWidth) / 2, 300),
                     {2100, false, false, true});
    SetLoadingProgress(37);
    exitYesButton = StartupButton(L"exit_yes", ClickId::kLeaveBoardYes, L"Click_1");
    StartupPlaceItem(*this, *exitYesButton, ts::Point(400 - exitYesButton->GetWidth() / 2, 370),
                     {2200, false, false, true});
    SetLoadingProgress(38);
    exitNoButton = StartupButton(L"exit_no", ClickId::kLeaveBoardNo, L"Click_1");
    StartupPlaceItem(*this, *exitNoButton, ts::Point(550 - exitNoButton->GetWidth() / 2, 370),
                     {2200, false, false, true});

    // 3. Table B: the main menu's texts, added with the player list.
    SetLoadingProgress(39);
    auto nameText = StartupText(L"BigWayfarerFont", playerName, ts::Color(253, 236, 172, 255));
    nameText->SetAlign(kStartupCentred);
    // Named, so that the main menu's script gives it the box its name is
    // centred in (a text block's own box is the whole screen).
    nameText->SetName(kMainMenuPlayerNameItem);
    StartupPlaceItem(*this, *nameText, ts::Point(493, 10), {5500, false, true, false});
    playerDialogItem1 = std::move(nameText);
    SetLoadingProgress(42);
    auto caret = StartupText(L"BigWayfarerFont", L"_", ts::Color(48, 34, 1, 255));
    caret->SetAlign(kStartupCentred);
    StartupPlaceItem(*this, *caret, ts::Point(0, 253), {45000, false, true, false});
    playerDialogItem2 = std::move(caret);
    SetLoadingProgress(44);
    auto entry = StartupText(L"fntZero14", L"", ts::Color(255, 255, 255, 255));
    StartupPlaceItem(*this, *entry, ts::Point(200, 210), {45000, false, true, false});
    playerDialogItem3 = std::move(entry);

    // 4. The main menu's script.
    sceneNode->AddChild(&mainMenuScriptItem);
    mainMenuScriptItem.SetPriority(kStartupMainMenuPriority);
    mainMenuScriptItem.RunScript(kStartupMainMenuBoot, L"");

    // 5 and 6. The host and distributor links.
    PlaceMenuLinkButtons();

    // 7. The opening's end; the opening item leaves the tree.
    openingScriptItem.RunScript(kStartupFinishOpening, GetName());
    SetLoadingProgress(47);
    versionString = L"Ver 0.99f.17";
    itemsLeft = 0;
    hintsLevel = 2;
    hintCapacity = 2;
    hints = 1;
    ClearScreenItem(openingScriptItem);
    if (Item* parent = openingScriptItem.GetParent()) parent->RemoveChild(&openingScriptItem);
    SetLoadingProgress(48);

    // 8. Table C: the inventory panel.
    struct SlotRow {
        std::unique_ptr<Actor> MinGameScript::*field;
        int step;
        int y;
        int priority;
        int clickId;
    };
    const SlotRow slots[] = {
        {&MinGameScript::inventorySlot1, 48, 285, 8005, ClickId::kInventorySlot1},
        {&MinGameScript::inventorySlot2, 51, 325, 8010, ClickId::kInventorySlot2},
        {&MinGameScript::inventorySlot3, 54, 365, 8000, ClickId::kInventorySlot3},
    };
    for (const SlotRow& row : slots) {
        SetLoadingProgress(row.step);
        auto slot = StartupButton(L"options_sliderIndicator", row.clickId, nullptr);
        StartupPlaceItem(*this, *slot, StartupCentredOn(*slot, 75, row.y), {row.priority, false, true, true});
        this->*row.field = std::move(slot);
    }
    itemNameLabel = StartupText(L"WayfarerFontWShadow", L"", ts::Color(255, 255, 255, 255));
    itemNameLabel->SetShadowColor(ts::Color(0, 0, 0, 170));
    StartupPlaceItem(*this, *itemNameLabel, ts::Point(-400, -400), {15000, true, true, true});
    SetLoadingProgress(57);
    {
        auto spare = StartupButton(L"options_sliderIndicator", ClickId::kInventorySlot3, nullptr);
        StartupPlaceItem(*this, *spare, StartupCentredOn(*spare, 75, 395), {8000, false, true, true});
        inventorySlotSpare = std::move(spare);
    }
    SetLoadingProgress(60);
    inventoryArrowUp = StartupButton(L"arrow_up", ClickId::kInventoryUp, nullptr);
    StartupPlaceItem(*this, *inventoryArrowUp, StartupCentredOn(*inventoryArrowUp, 75, 245), {8000, false, true, true});
    SetLoadingProgress(63);
    inventoryArrowDown = StartupButton(L"arrow_down", ClickId::kInventoryDown, nullptr);
    StartupPlaceItem(*this, *inventoryArrowDown, StartupCentredOn(*inventoryArrowDown, 75, 405),
                     {8000, false, true, true});
    SetLoadingProgress(66);
    inventoryBack = StartupActor(L"paper_bg");
    StartupPlaceItem(*this, *inventoryBack, ts::Point(0, 213), {7100, false, true, true});
    SetLoadingProgress(69);
    tabShardsButton = StartupButton(L"tab_jb_btn", ClickId::kInventoryTab0, L"Inventory_Switch");
    StartupPlaceItem(*this, *tabShardsButton, ts::Point(1, 182), {7110, false, true, true});
    SetLoadingProgress(72);
    tabItemsButton = StartupButton(L"tab_items_btn", ClickId::kInventoryTab1, L"Inventory_Switch");
    StartupPlaceItem(*this, *tabItemsButton, ts::Point(48, 182), {7110, false, true, true});
    SetLoadingProgress(73);
    tabAdventureButton = StartupButton(L"tab_adv_btn", ClickId::kInventoryTab2, L"Inventory_Switch");
    StartupPlaceItem(*this, *tabAdventureButton, ts::Point(97, 183), {7110, false, true, true});
    SetLoadingProgress(74);
    heldObjectActor = StartupActor(L"arrow_up");
    StartupPlaceItem(*this, *heldObjectActor, ts::Point(-400, -400), {25000, true, true, true});
    inventoryTop = 0;
    heldObjectId = 0;
    inventoryScrolling = false;
    inventoryScrollTimer = 120;
    SetLoadingProgress(75);

    // 9. The HUD's texts come later; the player's volumes go to the audio.
    inventoryTitle.reset();
    counterText1.reset();
    counterText2.reset();
    counterText3.reset();
    counterText4.reset();
    SendGameSound("Music Volume", musicVolume);
    SendGameSound("Environments Volume", environmentsVolume);
    SendGameSound("Sfx Volume", sfxVolume);
    SetLoadingProgress(77);

    // 10. Table D: overlays, the main menu's backdrop and other actors.
    struct BackdropRow {
        std::unique_ptr<Actor> MinGameScript::*field;
        int step;
        const wchar_t* image;
        int x, y;
        int priority;
    };
    const BackdropRow backdrop[] = {
        {&MinGameScript::mapRevealShade, 77, L"blackImage", 0, 0, 450},
        {&MinGameScript::blackOverlay2, 80, L"blackImage", 0, 0, 1950},
        {&MinGameScript::blackOverlay, 82, L"blackImage", 0, 0, 34000},
        {&MinGameScript::mainMenuBackground, 84, L"mainmenu_background", 0, 0, 34100},
        {&MinGameScript::mainMenuMist, 84, L"mainmenu_mist_anim", 49, 329, 34200},
        {&MinGameScript::mainMenuLightRays, 84, L"mainmenu_lightrays", 0, 0, 34202},
        {&MinGameScript::mainMenuLeavesLeft, 84, L"mainmenu_leaves_l_anim", 0, 285, 34201},
        {&MinGameScript::mainMenuLeavesRight, 84, L"mainmenu_leaves_r_anim", 571, 278, 34201},
    };
    for (const BackdropRow& row : backdrop) {
        SetLoadingProgress(row.step);
        this->*row.field = StartupActor(row.image);
        StartupPlaceItem(*this, *(this->*row.field), ts::Point(row.x, row.y), {row.priority, false, true, true});
    }
    // The piece sequence's first actors; the scene may link others later.
    SetLoadingProgress(85);
    startupPieceGlow = StartupActor(L"djb_sfx");
    StartupPlaceItem(*this, *startupPieceGlow, ts::Point(0, 0), {30000, false, true, false});
    pieceGlowActor.Set(startupPieceGlow.get());
    SetLoadingProgress(86);
    startupPieceSource = StartupActor(L"djb_dragonfly");
    StartupPlaceItem(*this, *startupPieceSource, ts::Point(0, 0), {31000, false, true, false});
    pieceSourceActor.Set(startupPieceSource.get());
    SetLoadingProgress(87);
    startupPieceFly = StartupActor(L"djb_shard");
    StartupPlaceItem(*this, *startupPieceFly, ts::Point(0, 0), {30500, false, true, false});
    pieceFlyActor.Set(startupPieceFly.get());
    SetLoadingProgress(88);
    logoItem = StartupActor(L"Tovo_logo");
    StartupPlaceItem(*this, *logoItem, ts::Point(0, 0), {14000, false, false, false});
    promoPopupLogo = StartupActor(L"Tovo_logo");
    StartupPlaceItem(*this, *promoPopupLogo, ts::Point(447, 277), {30100, false, false, true});
    promoPopupBack = StartupActor(L"SSSDialog");
    StartupPlaceItem(*this, *promoPopupBack, ts::Point(277, 207), {30000, false, false, true});
    promoPopupText = StartupText(L"WayfarerFont", L"", kStartupDialogText);
    promoPopupText->SetWidth(320);
    StartupPlaceItem(*this, *promoPopupText, ts::Point(320, 245), {30100, false, false, true});
    promoPopupButton = StartupButton(L"BtnOK", ClickId::kPromotionOk, L"Click_1");
    StartupPlaceItem(*this, *promoPopupButton, ts::Point(480 - promoPopupButton->GetWidth() / 2, 410),
                     {30200, false, false, true});
    SetLoadingProgress(89);
    mapReveal = StartupActor(L"map_reveal");
    StartupPlaceItem(*this, *mapReveal, ts::Point(0, 0), {10000, false, true, false});

    // 11. The player list, filled from the profiles; the menu's texts join.
    SetLoadingProgress(90);
    CreatePlayerList();
    RefreshPlayerList();
    nameEntryMakesCurrent = false;
    SetLoadingProgress(91);
    playerDialogItem1->SetVisible(true);
    for (Item* text : {playerDialogItem1.get(), playerDialogItem2.get(), playerDialogItem3.get()})
        sceneNode->AddChild(text);

    // 12. Table E: the delete-player dialog.
    deletePlayersItem = StartupActor(L"delete_players");
    StartupPlaceItem(*this, *deletePlayersItem, ts::Point(90, 80), {40000, false, true, true});
    SetLoadingProgress(92);
    exitYesButton2 = StartupButton(L"exit_yes", ClickId::kDeleteYes, L"Click_1");
    StartupPlaceItem(*this, *exitYesButton2, ts::Point(170, 290), {40005, false, true, true});
    SetLoadingProgress(93);
    exitNoButton2 = StartupButton(L"exit_no", ClickId::kDeleteNo, L"Click_1");
    StartupPlaceItem(*this, *exitNoButton2, ts::Point(470, 290), {40005, false, true, true});
    SetLoadingProgress(94);
    exitDialogBack = StartupText(L"BigWayfarerFont", L"", kStartupDialogText);
    exitDialogBack->SetAlign(kStartupCentred);
    StartupPlaceItem(*this, *exitDialogBack, ts::Point(0, 120), {41000, true, true, true});
    pieceFromAdvItem = false;
    SetLoadingProgress(95);

    // 13. The search list's cross-out strokes (the scene adds them).
    crossOutStrokes.clear();
    for (int y = 255; y <= 375; y += 15) {
        auto stroke = StartupActor(L"paper_line");
        stroke->SetPriority(8005);
        stroke->SetPosition(ts::Point(15, y));
        crossOutStrokes.push_back(std::move(stroke));
    }
    SetLoadingProgress(96);

    // 14 and 15. The pause menu, then the options and help screens, booted
    // and hidden at once.
    currentLevel = kStartupBeforeFirstLoad;
    CreatePauseMenu();
    sceneNode->AddChild(&optionsScriptItem);
    optionsScriptItem.SetPriority(kStartupScreenScriptPriority);
    optionsScriptItem.RunScript(kStartupOptionsBoot, L"");
    optionsScriptItem.RunScript(kStartupOptionsHide, L"");
    sceneNode->AddChild(&helpScriptItem);
    helpScriptItem.SetPriority(kStartupScreenScriptPriority);
    helpScriptItem.RunScript(kStartupHelpBoot, L"");
    helpScriptItem.RunScript(kStartupHelpHide, L"");

    // 16 and 17. The journal screen; the scrolling screens' clock; the GUI.
    LoadJournalScreen();
    SetLoadingProgress(97);
    scrollingScreenScriptItem.AddHandler(new ClockHandler());
    sceneNode->RunScript(kStartupGuiBoot, L"");
    SetLoadingProgress(98);

    // 18. The list's arrows stay off until the menu scrolls.
    playerListArrowDown->SetVisible(false);
    playerListArrowDown->SetEnabled(false);
    playerListArrowUp->SetVisible(false);
    playerListArrowUp->SetEnabled(false);
    // The inventory's shard actors, hidden on the scene node.
    CreateShardActors();
    SetLoadingProgress(99);

    // 20. Table F: the search list's texts.
    outOfTimeText.reset();
    exitDialogOpen = false;
    inventoryText1 = StartupText<MyTextBlock>(L"fntZero14", guiString1, ts::Color(0, 0, 0, 255));
    StartupPlaceItem(*this, *inventoryText1, ts::Point(20, 385), {8000, false, true, true});
    SetLoadingProgress(100);
    inventoryText2 = StartupText<MyTextBlock>(L"fntZero14", std::to_wstring(itemsLeft), ts::Color(0, 0, 0, 255));
    StartupPlaceItem(*this, *inventoryText2, ts::Point(65, 400), {8000, false, true, true});
    advTipShowing = false;
}
