// The game-flow object: the state machine that runs every screen of the
// adventure and holds all of the game's state (player, options, counters,
// level data, the items of every screen, tips and awards).  Its members
// live in files named by topic beside MinGameScript.cpp
// (MinGameScriptMap.cpp, MinGameScriptHud.cpp, ...).
//
// Fields are public and carry the names the game flow uses everywhere.  A
// few parts of the game know some of them by other names:
//   gameNode        = sceneNode
//   playerNameText  = playerDialogItem1
//   responsePage    = htmlActor (GetHtmlActor / SetHtmlActor)
//   openingScreen   = openingScriptItem
//   blackCover      = blackOverlay
//   the tooltip widgets: panel = toolTipBack, arrow = toolTipPart2,
//   tip text = toolTipPart3, hide-tips label = toolTipPart4,
//   done button = toolTipPart5, checkbox = toolTipPart6
//   (FadeOutToolTip = HideToolTip).
//   awardYoureSpecial .. awardEarn100000000 = awards[kAwardYoureSpecial ..]
// The web page's fields (guiItem, the page flags, webListener, htmlActor,
// the survey address) keep their accessors below.
//
// Owned items are std::unique_ptr members; declaration order is slot order.
// Items of the screens are children of sceneNode (or of their screen) and
// leave their parent when deleted.
//
// Depends on the scene's state machine, actors, text blocks and resource
// manager.  Main thread only, except what the loading threads build while
// the game's loading flag is set.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "adventure/SaveFiles.h"
#include "adventure/content/GameItems.h"
#include "adventure/content/HighScoreTable.h"
#include "adventure/content/HogScreen.h"
#include "adventure/content/LevelItemsRecord.h"
#include "adventure/content/LevelRecords.h"
#include "adventure/content/MapItems.h"
#include "adventure/content/ScrollingLayerState.h"
#include "adventure/content/ScrollingScreen.h"
#include "adventure/flow/BoardLibraryOpener.h"
#include "scene/Actor.h"
#include "scene/ColorRect.h"
#include "scene/CursorActor.h"
#include "scene/ItemLink.h"
#include "scene/StateMachine.h"
#include "scene/TextBlock.h"
#include "scene/UrlButton.h"
#include "shell/Point.h"

class HtmlActor;
class FrameworkGameItem;
class GameServices;
class MinGame;
class MyButton;
class MyFlashPlayer;
class WebListener;
namespace ts {
class Thread;
}
class KX3WrapperItem;
class InputEvent;

class MinGameScript : public StateMachine {
public:
    // One upgrade of the shop: hints, jewel board, jewel sense, dragonfly,
    // freeze time.
    // The level itself is hintsLevel .. freezeTimeLevel (UpgradeLevel).
    struct Upgrade {
        // Jewels for the next level: 0 past the end of the price list, -1
        // once a purchase reached the top.
        int price = 0;
        // The number of levels: the price list's size.
        int maxLevel = 0;
        // The shop's two texts; shopItemA owns levelText ("%d/%d" on a
        // fresh visit), shopItemB owns priceText.
        TextBlock* levelText = nullptr;
        TextBlock* priceText = nullptr;
        std::unique_ptr<Item> shopItemA;
        std::unique_ptr<Item> shopItemB;
        // "level1", "level2", ... of "upgradeCosts": the price of each level.
        std::vector<int> priceList;
    };
    enum UpgradeIndex { kHintsUpgrade, kJewelBoardUpgrade, kJewelSenseUpgrade, kDragonflyUpgrade, kFreezeTimeUpgrade };
    static constexpr int kUpgradeCount = 5;

    // The award states, in save order; saved as "_award" + name.
    enum AwardIndex {
        kAwardYoureSpecial, kAwardCoinPurse, kAwardWindowShopper, kAwardMasterOfIntuition,
        kAwardMasterOfTheJewelBoard, kAwardMasterOfTime, kAwardMasterOfTheDragonfly,
        kAwardMasterOfJewelSense, kAwardMasterPurchaser, kAwardLooseChange, kAwardHourlyWages,
        kAwardBigMoney, kAwardClearSkies, kAwardExpertDiver, kAwardOnTrack, kAwardTheJourneyBegins,
        kAwardEagleEye, kAwardOnTarget, kAwardWrappingThingsUp, kAwardEarn250000, kAwardEarn700000,
        kAwardEarn100000000
    };
    static constexpr int kAwardCount = 22;
    // The names after "_award", in AwardIndex order.
    static const wchar_t* const kAwardNames[kAwardCount];

    // The slot bar: one slot per level, at most this many; the map shows as
    // many as the game has levels.
    static constexpr int kMapSlotCount = 20;
    // The main menu's player rows.
    static constexpr int kPlayerRowCount = 5;
    // The numbered interface texts "string1" .. "string20".
    static constexpr int kGuiStringCount = 20;

    // Names the item, adds the cursor and the scene node and sets the
    // defaults that need no game object; `game` may be null (tests).
    explicit MinGameScript(MinGame* game = nullptr);
    MinGameScript(const MinGameScript&) = delete;
    MinGameScript& operator=(const MinGameScript&) = delete;
    // Detaches the listeners from the web view, then frees them.
    ~MinGameScript() override;

    // The entry actions of the state just made current (State::kFirst to
    // State::kLast; any other number does nothing).  MinGameScriptStates.cpp.
    void EnterState() override;
    // Frees a listener replaced since the last update, then the machine's
    // update.
    void Update() override;

    // ---- State entry (MinGameScriptStates.cpp and the
    //      MinGameScriptStates<Topic>.cpp files) ----------------------------
    // Each takes the state being entered; the dispatch calls the one that
    // owns it.
    // State::kJournal to State::kJournalToMainMenu, State::kScoreTally to
    // State::kAfterTally, State::kUpgradeShop, State::kLeaveShop
    // (MinGameScriptStatesJournal.cpp).
    void EnterJournalTallyShopState(int state);
    // State::kMap to State::kIntroEnd, State::kLevelReady, State::kLevelChange
    // (MinGameScriptStatesMap.cpp).
    void EnterMapState(int state);
    // State::kEnterBoard to State::kBoardPlay, State::kRevealStart to
    // State::kBoardTimeOutRestart (MinGameScriptStatesBoard.cpp).
    void EnterBoardState(int state);
    // State::kMapToSearchScene, State::kMapToSearchSceneStop,
    // State::kMapToScrolling to State::kSearchScene,
    // State::kScrollingToJournal to State::kScrollingDone,
    // State::kMapToSearchSceneTeardown, State::kMapToScrollingTeardown,
    // State::kScrollingRelease (MinGameScriptStatesScene.cpp).
    void EnterSearchSceneState(int state);
    // State::kMapToMainMenu, State::kSearchSceneStop,
    // State::kSearchSceneToBoard to State::kLevelRestart, State::kCoinFlights,
    // State::kLeaveJournalForMap to State::kMenuCreditsWait
    // (MinGameScriptStatesOutcome.cpp).
    void EnterSceneOutcomeState(int state);
    // The opening, the main menu, the players and the ways back to the main
    // menu: State::kOpening to State::kMainMenuFromJournal but
    // State::kClosingMovie, State::kQuitBoardToMenu to State::kLoadLevel
    // (MinGameScriptStatesMenus.cpp).
    void EnterMenuState(int state);
    // The loading picture, opaque and shown, over the screen it replaces.
    void ShowLoadingLogo();
    // Options, credits from the options, help, high scores, exit and pause:
    // State::kCreditsClosed, State::kOptionsFromPause to State::kExitDeclined,
    // State::kPauseMenu (MinGameScriptStatesOptions.cpp).
    void EnterOptionsState(int state);
    // The movies, the credits and the response page: State::kClosingMovie,
    // State::kCredits, State::kLeaveCredits, State::kResponsePage,
    // State::kOpeningMovie, State::kAfterOpeningMovie
    // (MinGameScriptStatesMovies.cpp).
    void EnterMovieState(int state);

    // The screens of the menus are the script runners; known in the state
    // entries as:
    //   openingScreen = openingScriptItem, mainMenuScreen = mainMenuScriptItem,
    //   changePlayerScreen = changePlayerScriptItem,
    //   playerNameScreen = changePlayerNameScriptItem,
    //   optionsScreen = optionsScriptItem, helpScreen = helpScriptItem,
    //   highScoreScreen = dialogScriptItem, exitScreen = scriptItem2,
    //   creditsScreen = scriptItem3, mapScreen = mapScriptItem,
    //   scrollingScreen = scrollingScreenScriptItem,
    //   hostLinkButton = hostUrlButton, blackCover = blackOverlay,
    //   dialogBackdrop = blackOverlay2,
    //   playerListUpArrow / DownArrow = playerListArrowUp / Down,
    //   playerListLines = playerSlots, playerListScroll = playerListTop,
    //   firstPlayerEntry = nameEntryMakesCurrent,
    //   deleteConfirmBackground = deletePlayersItem,
    //   deleteConfirmYes / No = exitYesButton2 / exitNoButton2,
    //   deleteConfirmText = exitDialogBack,
    //   deletePromptBefore / After = guiString3Pre / guiString3Post,
    //   fullScreenChoice = optionFullScreen,
    //   fullScreenAtOpen = optionFullScreenAtOpen,
    //   thousandsSeparator = guiString20, completedLevelText = guiString4,
    //   responsePage = htmlActor, responsePageListener = webListener,
    //   responsePageShown = webPageShown, responsePageAddress = surveyUrl.
    static constexpr int kMainMenuScreenPriority = 5000;
    static constexpr const wchar_t* kBootMainMenuScript = L"xml/scripts/mainmenuScript.xml:bootMainMenuScript";
    static constexpr const wchar_t* kEnableButtonsScript = L"xml/scripts/mainmenuScript.xml:enableButtonsScript";
    // Attaches the screen to the scene node with the priority and runs its
    // boot script (empty cue).
    void ShowScreen(Item& screen, int priority, const wchar_t* bootScript);
    // Detaches the screen from its parent and clears it, so that the next
    // boot builds it afresh.
    void RemoveScreen(Item& screen);
    // The main menu's screen and its two link logos.
    void BootMainMenu();
    // The profile named playerName (the last of that name) gives the volumes,
    // the tips and the display mode; nothing when none matches.
    void ApplyPlayerProfile();
    // Selection and scroll of the player list for playerName; after a
    // deletion the selection stays within the first three lines.
    void PlacePlayerList(bool afterDeletion);
    // The highlight at the selected line, or hidden and disabled.
    void PlacePlayerListHighlight();
    // The delete question's background, yes, no and text.
    std::array<Item*, 4> DeleteDialogItems() const;
    // The ways back to the main menu (MinGameScriptStatesExits.cpp):
    // State::kMainMenuFromJournal, the board part of State::kQuitBoardToMenu,
    // the scene parts of State::kQuitSceneToMenu and State::kQuitScrollingToMenu.
    void EnterMenuFromJournalOrInventory();
    void LeaveBoardForMenu();
    void LeaveSearchSceneForMenu();
    void LeaveScrollingScreenForMenu();
    // The high-score table's rows (MinGameScriptStatesOptions.cpp).
    void ShowHighScoreRows();
    void DeleteHighScoreRows();
    // A movie actor of the full screen under the scene node, playing.
    std::unique_ptr<MyFlashPlayer> MakeMovie(int movieNumber);
    // The response page: its view, listener and address; hidden.
    void MakeResponsePage();
    // The installation's response page address from "CFG/vendor.cfg"
    // (section "response", key "url"), when it gives a usable one.
    void ReadResponsePageAddress();

    std::vector<std::unique_ptr<TextBlock>> highScorePlaceTexts;
    std::vector<std::unique_ptr<TextBlock>> highScoreNameTexts;
    std::vector<std::unique_ptr<TextBlock>> highScoreScoreTexts;
    std::vector<std::unique_ptr<TextBlock>> highScoreLevelTexts;
    // The full-screen choice set aside while the credits run from the
    // options.
    bool fullScreenKept = false;
    bool creditsFromOptions = false;
    std::unique_ptr<MyFlashPlayer> openingMovie;
    std::unique_ptr<MyFlashPlayer> closingMovie;
    // ---- end of state entry -------------------------------------------

    // ---- Web page (exit survey) --------------------------------------

    // The item that the intro and outro screens fade in; null when none.
    Item* GetGuiItem() const { return guiItem_.Get(); }
    void SetGuiItem(Item* item) { guiItem_.Set(item); }

    // Set while the page is on screen (the logo's sparkle shows it); while
    // set, the screens' presses are kept away from the page.  The
    // page's "HtmlClose" marks the promotion found (marketingHasBeenFound,
    // saved with the player's game).
    bool IsWebPageShown() const { return webPageShown_; }
    void SetWebPageShown(bool shown) { webPageShown_ = shown; }
    // Both page-loaded flags are set together by the page's "PageLoaded";
    // the response page's state clears both and starts the load's time-out,
    // whose end sets the second (the wait is over) and clears the first.
    bool IsPageLoaded() const { return pageLoaded_; }
    bool IsSurveyPageLoaded() const { return surveyPageLoaded_; }
    void SetPageLoaded(bool loaded) {
        pageLoaded_ = loaded;
        surveyPageLoaded_ = loaded;
    }

    // The current listener of the web view.  A replaced one is kept until
    // the next update (or the next replacement, or destruction), since the
    // replacement happens inside its own callback.
    WebListener* GetWebListener() const { return webListener_.get(); }
    void SetWebListener(std::unique_ptr<WebListener> listener);
    // Frees the replaced listener now; never call it from a listener's callback.
    void ReleaseReplacedWebListener();
    bool HasReplacedWebListener() const { return replacedWebListener_ != nullptr; }

    // The web-view item of the exit screen; null when none.
    HtmlActor* GetHtmlActor() const;
    void SetHtmlActor(HtmlActor* actor);

    // The exit survey's address (a setting).
    const std::string& GetSurveyUrl() const { return surveyUrl_; }
    void SetSurveyUrl(const std::string& url) { surveyUrl_ = url; }

    // ---- Records (MinGameScriptRecords.cpp) ---------------------------

    // x1 - dx <= x2 <= x1 + dx and y1 - dy <= y2 <= y1 + dy.
    static bool IsNear(int x1, int y1, int x2, int y2, int dx, int dy);

    // ---- Menus, players, name entry, options, help, exit; the map's,
    //      journal's, board's and pause menu's buttons; keys, cheat keys,
    //      sliders and screen presses (MinGameScriptClicksMenus.cpp,
    //      MinGameScriptClicksMapBoard.cpp, MinGameScriptMenuPlayers.cpp,
    //      MinGameScriptKeys.cpp, MinGameScriptSliders.cpp) ---------------

    // The state becomes current and requested at once without its entry
    // (the screen is built, or still built, by the caller).
    void MakeStateCurrent(int state);
    // The main menu's buttons: the player list (ClickId::kMenuPlayers) and
    // play (ClickId::kPlay).
    void OpenPlayerList();
    void PlayCurrentOrFirstPlayer();
    // The player list's lines, arrows and highlight hidden and disabled.
    void HidePlayerListParts();
    // The highlight beside visible line 1 .. 5.
    void PlaceListHighlight(int line);
    // The name entry's OK button (ClickId::kNameAccept): the volumes now
    // running go into the new profile.
    void AcceptNameEntry();
    // A new player named `name` (already checked): the menu shows it, the
    // profile is appended with these volumes (percent) and saved, and the
    // name entry leaves for State::kFirstNameAccepted (first player) or
    // State::kNameAccepted.
    void AddEnteredPlayer(const std::wstring& name, int music, int environments, int sfx);
    // A name entered for a new player that is one of the game's own files
    // (SaveFiles::PlayerNameRefusal): the name box says why, the edit line
    // is emptied, and true is returned; false leaves the entry as it is.
    bool RefuseEnteredPlayerName(const std::wstring& name);
    // The delete question's yes (ClickId::kDeleteYes): profiles, saved game
    // and, for the
    // current player, the latest-user file.
    void DeleteSelectedPlayer();
    // The options' check boxes (ClickId::kFullScreenCheckBox,
    // ClickId::kTipsCheckBox).
    void ToggleOptionBox(int clickId);
    // The help page back (-1) or forward (+1), kept to the pages whose
    // script exists.
    void TurnHelpPage(int step);
    // The board's leave dialog opened and closed (ClickId::kLeaveBoardYes
    // leaves).
    void OpenBoardLeaveDialog();
    void CloseBoardLeaveDialog(bool leave);
    // The pause menu's main-menu button (ClickId::kPauseMainMenu) and resume
    // (ClickId::kPauseResume).
    void LeavePauseForMainMenu();
    void ResumeFromPause();

    // Keys (kind 2), typed characters (kind 4) and the wheel (kind 8).
    void HandleKeyPress(InputEvent& event);
    void HandleEscapeKey();
    // The keyboard focus's keys on the screen shown (KeyFocus.h); true when
    // the key was used.
    bool HandleFocusKey(int keyCode, int modifiers);
    // The map's places (a place off the map's window by its arrow) and the
    // options' volume knobs, which take the focus beside the buttons, and a
    // key's press on a place (as a click on its marker or its arrow).
    std::vector<Item*> KeyFocusPlaces();
    void PressMapPlaceByKey(Item* item);
    // The player list's chosen row a row down (step > 0) or up, by a key.
    void MovePlayerRowByKey(int step);
    void HandleTypedCharacter(InputEvent& event);
    void HandlePlayerListWheel(InputEvent& event);
    void HandleCheatKey(int character);
    // The "c" cheat: the sparkles circle a coin still in the scene.
    void ShowCoinLocation();

    // The pointer on the screens that are not scenes: presses (kind 6) on
    // the options' sliders, the movies, the tally, the journal and the
    // board; moves (kind 5) and releases (kinds 7 and 32) of a slider.
    void HandleScreenPress(InputEvent& event);
    void HandleSliderMove(InputEvent& event);
    void HandleSliderRelease();
    // Slider 0 sound effects, 1 music, 2 environments at pointer x.
    void ApplySliderPosition(int slider, int x);
    // The slider's knob a key's step (a tenth of the bar) to the right
    // (step > 0) or left, within the bar.
    void StepSliderByKey(int slider, int step);

    // The player left the board through its leave dialog (cleared when the
    // next board starts).
    bool boardLeftByPlayer = false;
    // ---- end of menus, keys and sliders -------------------------------

    // ---- Script-variable blocks (MinGameScriptVariables.cpp) ----------
    // Each reads its block of its settings script through gResourceManager.

    void LoadUpgradeText();
    void LoadMiscText();
    void LoadCheats();
    void LoadMapScrollVariables();
    void LoadStringVariables();
    void LoadSSSoundVariables();
    void LoadAdventureItemVariables();
    void LoadMarketingVariables();
    void LoadScoreSpeed();
    // The local time lies strictly inside the promotion window.
    bool IsMarketingActive() const;
    // As IsMarketingActive, at the given local time (year, month, day,
    // hour, minute, second).
    bool IsMarketingActiveAt(const int now[6]) const;
    // Publishes "_JOURNAL_CLUES_TO_FIND_" and "_JOURNAL_JEWEL_BOARD_PIECES_".
    void UpdateJournalCounters();

    // ---- HUD counters (MinGameScriptHud.cpp) --------------------------

    void ShowCoinIcons();
    void UpdateItemsLeftText();
    void ResetUpgrades();
    void CreateJewelCounter();
    void UpdateJewelCounter();
    void DetachUpgradeItems();
    void CreateScoreDisplay();
    // n with guiString20 between groups of three digits.
    std::wstring FormatNumber(int n) const;
    void UpdateScoreDisplay();
    void AddScore(int points);
    void CreateScrollingLabels();
    void UpdateScrollingFoundText();
    void CreateSceneLabels();
    void CreateBoardLabels();

    // ---- World map (MinGameScriptMap.cpp) ------------------------------

    // 5001 .. 5019, or -1 for a name not in the table (exact compare).
    static int GetLocationId(const std::wstring& name);
    static bool IsLocationName(const std::wstring& name, int id);
    // Starts the eased scroll that brings the map point to the screen
    // centre; the distance used for the timing (at least 100).
    int ScrollMapTo(int x, int y);
    void SetMapPosition();
    void PlaceMapLocations();
    void ApplyMapLocationVisibility();
    void HideMapSlots();
    // The actor's alpha above 200 at a point of the main root.
    bool IsActorOpaqueAt(const Actor* actor, const ts::Point& point) const;
    void CreateMapSlots();
    void ShowMapSlots();

    // ---- Main menu player list (MinGameScriptPlayers.cpp) --------------

    void RefreshPlayerList();

    // ---- Clicks, search-scene presses, the search list and hints
    //      (MinGameScriptClicks.cpp and its MinGameScriptClicks<Topic>.cpp
    //      hooks, MinGameScriptHogInput.cpp, MinGameScriptSearchList.cpp,
    //      MinGameScriptHints.cpp; the held-object hooks in
    //      MinGameScriptPressAdventure.cpp) -----------------------------------

    // A button's click (kind 24, and a double click after its own cases):
    // the shared steps under their state gates, then the one block of the
    // current state.  The caller offers the event to the base handling.
    void HandleClick(InputEvent& event);
    // The block that answers clicks in a state (kNone: the shared steps
    // only), and the shared steps a click runs (bit n - 1 for step n).
    enum class ClickBlock { kNone, kMenus, kShopTally, kMapBoardPause, kSearchScene };
    static ClickBlock ClickBlockFor(int state);
    static unsigned ClickSharedSteps(int state, int clickId, bool sceneLocked, bool sceneOver, bool sceneInPlay);
    // The shared steps of the in-game screens (MinGameScriptClicksShared.cpp).
    void ClickDismissToolTip(int clickId);
    void ClickInventoryPanel(int clickId);
    void ClickInventoryEntry(int clickId);
    void ClickToolTipButtons(int clickId);
    // The per-state blocks: search scenes State::kScrollingScreen to
    // State::kSearchScene (MinGameScriptClicksSearch.cpp); map, board, journal
    // and pause (MinGameScriptClicksMapBoard.cpp); the menus
    // (MinGameScriptClicksMenus.cpp); shop and tally
    // (MinGameScriptClicksShop.cpp).
    void ClickSearchSceneBlock(int state, int clickId);
    void ClickMapBoardPauseBlock(int state, int clickId);
    void ClickMenuBlock(int state, int clickId);
    void ClickShopTallyBlock(int state, int clickId);

    // A mouse button press: the open tooltip's dismissal, in every state;
    // true when the press lay on the fading tooltip and goes no further.
    bool DismissToolTipOnPress(InputEvent& event);
    // A press in the hidden-object scene (State::kSearchScene): the gate, the
    // dragonfly, the logo and the item search, topmost first.
    void HandleHogPress(InputEvent& event);
    // The held object's use, wrong use or drop, and the press on the
    // adventure target without an object (MinGameScriptPressAdventure.cpp).
    void PressWithHeldObject(InputEvent& event);
    void PressAdventureTarget(InputEvent& event);
    // Lays the inventory panel out for the state and tab (with the panel;
    // MinGameScriptPressAdventure.cpp holds its place until then).
    void ShowInventory();
    // The index in sceneItems of the item that takes a press at the point
    // (topmost first), -1 for none; *decoy tells a decoy from a find.
    int FindPressedSceneItem(const ts::Point& at, bool* decoy) const;
    // A find of sceneItems[index]: its kind's effects, the common tail and
    // the completion test.
    void OnSceneItemFound(int index);
    // Nothing of the search list, the dragonfly or the adventure task left.
    bool IsSearchDone() const;
    // A press on a decoy; every third in a row costs 30 seconds.
    void OnIncorrectClick();
    // The adventure-item sequence goes on once its tip has closed.
    void RevealAdventureItemAfterTip();
    // The panel's tab once the adventure object's tip is closed: the
    // inventory while the object's target waits in this scene, else the
    // list while anything is left to find, else none.
    int TabAfterAdventureTip() const;
    // Where the coin or jewel tip's panel goes: the first acceptable point
    // of the spiral from start (fits), or its last point once the steps ran
    // out.
    struct TipPlace {
        ts::Point at;
        bool fits;
        int steps;
    };
    static TipPlace FindTipPlace(const ts::Point& start, int backWidth, int backHeight, const ts::Point& itemAt,
                                 int itemWidth, int itemHeight);
    // Lays the tip out beside the item and pops it in without its arrow.
    void ShowFindTip(const ToolTipRecord& tip, const HOGItem& item);

    // The search list of the hidden-object scene.
    void BuildSearchList();
    // The nine strokes (made by the first list when nothing made them).
    void CreateCrossOutStrokes();
    // Line `lineNumber` of the list (y step), appended to searchListLines.
    MyTextBlock* AddSearchListLine(const std::wstring& text, int lineNumber);
    // Strikes the line through with its own stroke, `drop` px below its top;
    // lines past the strokes stay unmarked.
    void PlaceCrossOutStroke(size_t lineIndex, int drop);
    void CrossOffSearchListLine(int itemIndex);
    // Only for the name "djb": crosses off the dragonfly's (last) line.
    void CrossOffDragonflyLine(const std::wstring& name);
    // Hides the HUD and removes the list; the strokes are kept.
    void ClearSearchList();
    void HideGuiButtons();
    // One find of the scrolling scene; the last one wins it
    // (State::kScrollingResult).
    void CountScrollingFind(Item* item);
    // Edges included.
    static bool RectanglesOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
    void HideJournalTitle();

    // Points the sparkles at one thing still to find.
    void UseHint();
    // Sparkle `number` (1 to 20) of the ring around the target.
    static ts::Point HintSparklePoint(const ts::Point& target, int number);
    // The hint row: capacity, hints held, and whether a hint can help now
    // (sceneCheck false: it cannot).
    void RefreshHintButton(bool sceneCheck);

    std::vector<std::unique_ptr<MyTextBlock>> searchListLines;
    // The nine "paper_line" strokes; stroke i belongs to line i.
    std::vector<std::unique_ptr<Actor>> crossOutStrokes;
    // A hint was used during the level.
    bool hintUsed = false;
    // 8002 train, 8003 boat, 8004 airship.
    int scrollingScreenId = 0;
    // The last time penalty's effect.
    ItemLink timeLossEffect;
    // ---- end of clicks, presses, search list and hints ---------------------

    // ---- Effects (MinGameScriptEffects.cpp, MinGameScriptFreeze.cpp,
    //      MinGameScriptToolTips.cpp) --------------------------------------
    // What the game's cyclers, flights and faders book when they end, the
    // particle bursts the flights leave, the freeze clock and the tooltip.

    // One particle (2000 ms drift and fade-out) at p + (50, 85), p + (50, 85)
    // and p respectively.
    void BurstCoinParticle(ts::Point point);
    void BurstCoinParticle2(ts::Point point);
    void BurstJewelParticle(ts::Point point);
    // Takes ownership of a transient effect item (kept until the script goes).
    void AppendFlight(Item* item);
    void RemoveFromSceneNode(Item* item);
    // A new actor of the animation on the scene node, kept in flights.
    Actor* AddEffectActor(const wchar_t* animation, int priority, const ts::Point& position);
    // One particle of the animation at start, drifting to destination.
    void Burst(const wchar_t* animation, const ts::Point& start, const ts::Point& destination);
    // The jewel pulse and the dragonfly's boom, each played once.
    void StartJewelPulse(const ts::Point& position);
    void StartDragonflyBoom(const ts::Point& position);
    // Takes the sparkle off the scene and out of senseSparkles; it is
    // deleted after the update.
    void RemoveSenseSparkle(Sparkle* sparkle);
    // One jewel: 100 points, the counters and the jewel awards.
    void BookJewel();
    // LooseChange at 100 jewels, HourlyWages at 300, BigMoney at 500.
    void EarnJewelAwards();
    void OnScrollingItemFound(Item* item);
    // The ride's finds as jewels, with their awards (the result's token
    // brings them; a close before it lands books them once).
    void BookRideJewels();
    // The coin meter and its award.
    void HideCoinParts();
    void ShowCoinPartWithDelay(Actor* part, bool last);
    void StartCoinPartAnimations();
    void OnCoinDelayDone(bool last);
    // Lays out and pops in tip `tipIndex` of guiTips and sets its flag;
    // false when the set has no such tip.
    bool ShowCoinAwardTip(int tipIndex, int flagIndex);
    void PayCoinHint();
    void OnSceneCoinArrived(int slot, Item* coin);
    void OnBoardCoinArrived(int slot, Item* coin);
    // A score token's amount booked: on the board in play as the board's
    // points (a coin of the purse spent when the token is one), elsewhere as
    // the search score.
    void BookScoreFlight(int amount, bool fromPurse = true);
    void OnScoreArrived(int amount, bool endsTally, Item* token, bool fromPurse = true);
    // The adventure item.
    Actor* FindInventorySlotOf(const std::wstring& image) const;
    void StartAdventureItemTimer();
    void SetAdventureItemArrived();
    // The freeze clock.
    void CreateFreezeClock();
    void ShowClockTime();
    void StartClockFreeze();
    void StartClockMelt();
    // The tooltip (HideToolTip is also known as FadeOutToolTip).
    void CreateToolTip();
    void LayoutToolTip(const ToolTipRecord& tip);
    bool FitToolTip(const ts::Point& point);
    void ShowToolTip(bool panel, bool arrow, bool text, bool label, bool done, bool checkbox);
    void HideToolTip();
    // Panel, arrow, tip text, hide-tips label, done button, checkbox.
    std::array<Actor*, 6> ToolTipWidgets() const;

    // Fields of the effects.
    std::vector<std::unique_ptr<Sparkle>> senseSparkles;
    ItemLink jewelPulse;
    ItemLink dragonflyBoom;
    std::wstring scrollingVehicle;  // "train", "boat" or "airship"
    ItemLink dialogItem6;           // the scrolling-screen dialog's "BtnOK"
    ItemLink dialogRetryButton;
    // The dim drawn over the ride's screen, side panel and buttons, under
    // its start and result boxes: the box is the one thing to answer.
    ItemLink dialogDim;
    bool coinAnimPendingA = false;  // the coin award waits on tip 1
    bool coinAnimPendingB = false;  // the coin award waits on tip 0
    std::array<bool, 4> clockDigitRolling = {};
    bool advItemTimerRunning = false;
    int advItemTimerElapsed = 0;
    int advItemArrived = 0;
    int advItemArrivalDelay = 0;
    // Set once the script's own items start going (see closingMark).
    bool effectsClosed = false;
    // Raises a flag when destroyed.
    struct ClosingMark {
        bool* flag;
        ~ClosingMark() {
            if (flag) *flag = true;
        }
    };

    // ---- Level data and loading (MinGameScriptLevels.cpp,
    //      MinGameScriptHogScreens.cpp, MinGameScriptScrolling.cpp) ---------
    // The first level load of a run reads the level list, the hidden-object
    // and scrolling screen files and creates the HUD actors of the run;
    // every load resets the per-game state.  Level loading thread only.

    void LoadLevels();
    void RebuildLocation();
    // After a saved game is read: the purse's coins (three become a hint)
    // and the request of the state the game resumes in.
    void ResumeSavedGame(int loadedGameState);
    // "xml/scripts/levels.xml": the levels, adventure items and tips.
    void ReadLevelList();
    // Appends one record to hogScreens and fills it from the file.
    void LoadHogScreen(const std::wstring& path, int locationId);
    // Appends one record to scrollingScreens and fills it from the file.
    void LoadScrollingScreen(std::wstring path, std::wstring name);
    // The voice lines of the current location's scrolling screen.
    void PickVoiceLine();
    // The next voice line and the time until it is due.
    void ScheduleVoiceLine();
    // The ten hidden hint buttons (ClickId::kHint).
    void CreateHintButtons();
    // At least 2000 ms left and something still to find.
    bool IsSceneInPlay() const;
    // The loading screen's progress: MinGame's loading step (the main
    // thread gives the bar that value before drawing).
    void SetLoadingProgress(int step);

    std::vector<std::unique_ptr<HogScreenRecord>> hogScreens;
    std::vector<std::unique_ptr<ScrollingScreenRecord>> scrollingScreens;
    std::vector<std::unique_ptr<LevelItemsRecord>> levelItems;
    std::vector<std::unique_ptr<HOGItem>> sceneItems;
    std::vector<AdvItemRecord*> inventory;  // records of adventureItems
    std::vector<std::wstring> voiceLinePool;
    std::wstring voiceLineEvent;
    int voiceClock = 0;
    int voiceDue = 0;
    int scrollingScreenScore = 0;
    int timeRemainingScore = 0;
    int freezeTimeRemainingScore = 0;
    int hintsRemainingScore = 0;
    int totalScoreToCount = 0;
    bool mapDragging = false;
    int mapDragLastX = 0;
    int mapDragLastY = 0;
    bool arrivedFromScrolling = false;
    int chosenScrollingLocation = 0;
    int levelJournalFound = 0;
    int levelJournalTotal = 6;
    bool isNewGame = false;
    bool logoAnimating = false;
    bool upgradeShopVisited = false;
    bool mapRevealPending = false;
    int hudReady = 0;

    // ====================================================================
    // Fields.

    // Links and fixed children.
    MinGame* game = nullptr;
    CursorActor cursor;
    std::unique_ptr<MinGameNode> sceneNode;
    std::unique_ptr<Actor> loadingLogo;
    std::unique_ptr<ts::Thread> mainLoadingThread;
    std::unique_ptr<ts::Thread> levelLoadingThread;
    std::unique_ptr<ts::Thread> levelToLevelLoadingThread;
    std::unique_ptr<FrameworkGameItem> boardHost;  // the match-three board host
    // The board library opened ahead while a won scene that completes the
    // level stands, before the first board's host opens it.
    BoardLibraryOpener boardLibraryOpener;

    // Script runners: the parents that named XML scripts run under.
    Item scoreScriptItem;
    Item optionsScriptItem;
    Item changePlayerScriptItem;
    Item changePlayerNameScriptItem;
    Item helpScriptItem;
    Item dialogScriptItem;
    Item openingScriptItem;
    Item mainMenuScriptItem;
    Item mapScriptItem;
    Item journalScriptItem;
    Item upgradeScriptItem;
    Item scrollingScreenScriptItem;
    Item scriptItem2;
    Item scriptItem3;
    Item scriptItem14;
    Item scriptItem15;
    UrlButton hostUrlButton;
    UrlButton distributorUrlButton;

    // Player and options.
    std::wstring playerName;
    ProfileList profiles;
    double musicVolume = 0.5;
    double environmentsVolume = 0.5;
    double sfxVolume = 0.5;
    bool toolTipsEnabled = true;
    bool optionFullScreen = true;
    bool draggingMusicSlider = false;
    bool draggingEnvironmentSlider = false;
    bool draggingSfxSlider = false;
    bool cheatsEnabled = false;
    int helpPage = 0;

    // Counters, scores and clock.
    int currentLevel = 0;
    int locationId = 0;
    int coins = 0;
    // The purse and the hints as a board deal began (BeginBoardDeal): a deal
    // dealt again gives back what its coins made.
    int dealStartCoins = 0;
    int dealStartHints = 0;
    int jewels = 0;
    int levelJewels = 0;
    int hints = 0;
    int hintCapacity = 0;
    int levelScore = 0;
    int totalScore = 0;
    int searchScreenScore = 0;
    int boardScore = 0;
    int numShards = 0;
    int itemsLeft = 0;
    int timeLeft = 0;
    int freezeTimeRemaining = 0;
    bool freezeActive = false;
    bool advItemFound = false;
    bool advItemFinished = false;
    bool marketingHasBeenFound = false;
    // The map's promotion pop-up has been shown in this game (not saved;
    // a new game clears it).  Apart from marketingHasBeenFound, which the
    // response page sets when it is closed and which hides the scenes' logo.
    bool marketingShown = false;
    bool launchJournalFirstTime = false;

    // Upgrades: the levels ("_hintsLevel", ...), then per upgrade in
    // UpgradeIndex order its shop record, the shop's row lists and icons.
    int hintsLevel = 0;
    int jewelBoardLevel = 0;
    int jewelSenseLevel = 0;
    int dragonflyLevel = 0;
    int freezeTimeLevel = 0;
    std::array<Upgrade, kUpgradeCount> upgrades;
    std::array<std::vector<std::unique_ptr<Item>>, kUpgradeCount> upgradeRows;
    std::array<std::unique_ptr<Actor>, kUpgradeCount> upgradeIcons;

    // Awards: 0 not earned, 1 earned, 2 reported.
    std::array<int, kAwardCount> awards = {};
    bool awardBookkeeping = false;
    bool timePenaltyTaken = false;

    // Tips.
    std::unique_ptr<ToolTipRecord> timerTip;
    // The tip of a scene lit only around the pointer, shown once a game at
    // the first such scene (MinGameScriptSceneEffects.cpp).
    std::unique_ptr<ToolTipRecord> spotlightTip;
    void UpdateSpotlightTip(int elapsed);
    std::unique_ptr<ToolTipSet> hogTips;
    std::unique_ptr<ToolTipSet> mapTips;
    std::unique_ptr<ToolTipSet> guiTips;
    std::unique_ptr<ToolTipSet> advTips;
    std::unique_ptr<ToolTipSet> upgradeTips;
    bool tutorialTipBusy = false;
    bool tipVisible = false;
    bool tipSuppressed = false;
    bool tutorialTipShown = false;
    bool glitterTipShown = false;
    bool advTipShowing = false;
    ItemLink tipItem;

    // Level data.
    std::vector<std::unique_ptr<LevelEntry>> levels;
    std::vector<std::unique_ptr<AdvItemRecord>> adventureItems;
    std::vector<std::unique_ptr<JournalEntryRecord>> journalEntries;
    std::vector<ScaleStep> scaleSteps;

    // Search scene.
    std::vector<std::unique_ptr<Item>> flights;
    int inventoryTop = 0;  // index of the first entry the three slots show
    std::unique_ptr<Actor> inventorySlot1;
    std::unique_ptr<Actor> inventorySlot2;
    std::unique_ptr<Actor> inventorySlot3;
    std::unique_ptr<Actor> inventorySlotSpare;
    std::unique_ptr<MyButton> inventoryArrowUp;
    std::unique_ptr<MyButton> inventoryArrowDown;
    bool inventoryScrolling = false;
    int inventoryScrollTimer = 0;
    bool holdingObject = false;
    int heldObjectId = 0;
    std::unique_ptr<Actor> heldObjectActor;
    bool advTargetActive = false;
    std::wstring advTargetName;
    int requiredObjectId = 0;
    int advFoundStep = 0;
    int advFoundTimer = 0;
    int pieceStep = 0;
    int pieceTimer = 0;
    bool pieceFromAdvItem = false;
    ItemLink pieceFlyActor;
    ItemLink pieceGlowActor;
    ItemLink pieceSourceActor;
    // The note under a shard on its way to the panel (MinGameScriptPieceNote.cpp):
    // a shard scores nothing, and the note says so while it flies.
    void ShowPieceNote();
    void HidePieceNote();
    std::unique_ptr<TextBlock> pieceNote;
    // The finished game's score over the closing movie
    // (MinGameScriptEndOfGame.cpp); it leaves with the movie.
    void ShowFinalScore();
    void HideFinalScore();
    std::unique_ptr<TextBlock> finalScoreText;
    // The player who has just finished the game: her Play asks before a new
    // game starts over (MinGameScriptMenuPlayers.cpp).  The question stands
    // on the main menu with the delete dialog's panel and buttons.
    std::wstring finishedGamePlayer;
    bool newGameQuestionOpen = false;
    std::pair<ts::Point, int> newGameTextWas{ts::Point(0, 0), 0};
    void AskForNewGame();
    void AnswerNewGame(bool start);
    bool sceneInputLocked = false;
    int wrongClicks = 0;
    std::unique_ptr<Actor> dragonfly;
    int dragonflyTimer = 0;
    ts::Point dragonflyTarget{0, 0};
    std::unique_ptr<Actor> levelCompleteText;  // the "complete" banner
    bool levelComplete = false;
    bool levelCompleteShown = false;
    std::unique_ptr<Actor> outOfTimeText;      // the "out of time" banner
    bool outOfTime = false;
    bool loseShown = false;
    int scrollingTimeLeft = 0;
    int scrollingElapsed = 0;
    int scrollingFound = 0;
    // The ride's finds are booked as jewels (reset at each ride's start).
    bool rideJewelsBooked = false;
    int scrollingToFind = 0;

    // HUD: the coin purse, score, jewels, labels and the clock.
    std::unique_ptr<Actor> coinAnim1;
    std::unique_ptr<Actor> coinAnim2;
    std::unique_ptr<Actor> coinAnim3;
    std::unique_ptr<Actor> coinPulse1;
    std::unique_ptr<Actor> coinPulse2;
    std::unique_ptr<Actor> coinPulse3;
    std::unique_ptr<Actor> coinIcon1;
    std::unique_ptr<Actor> coinIcon2;
    std::unique_ptr<TextBlock> scoreDisplay;
    std::unique_ptr<TextBlock> jewelCounter;
    std::unique_ptr<TextBlock> counterText1;
    std::unique_ptr<TextBlock> counterText2;
    std::unique_ptr<TextBlock> counterText3;
    std::unique_ptr<TextBlock> counterText4;
    std::unique_ptr<TextBlock> inventoryText1;
    std::unique_ptr<TextBlock> inventoryText2;
    std::unique_ptr<Actor> inventoryBack;
    std::unique_ptr<MyButton> tabItemsButton;
    std::unique_ptr<MyButton> tabAdventureButton;
    std::unique_ptr<MyButton> tabShardsButton;
    std::unique_ptr<TextBlock> inventoryTitle;
    std::unique_ptr<Actor> clockBack;
    std::unique_ptr<Actor> clockFront;
    std::unique_ptr<Actor> clockDigit1;
    std::unique_ptr<Actor> clockDigit2;
    std::unique_ptr<Actor> clockDigit3;
    std::unique_ptr<Actor> clockDigit4;
    std::wstring clockText1 = L"%d%d%d%d";
    std::wstring clockText2 = L"%d%d%d%d";
    std::unique_ptr<MyButton> freezeButton;
    std::unique_ptr<Actor> frozenClockAnim1;
    std::unique_ptr<Actor> frozenClockAnim2;
    std::unique_ptr<Actor> frozenClockAnim3;
    std::unique_ptr<Actor> freezeBars1;
    std::unique_ptr<Actor> freezeBars2;
    std::unique_ptr<Actor> freezeButtonOverlay1;
    std::unique_ptr<Actor> freezeButtonOverlay2;
    std::unique_ptr<Actor> freezeButtonOverlay3;
    std::vector<std::unique_ptr<MyButton>> hintButtons;

    // The tooltip widgets (see the name map above).
    std::unique_ptr<Actor> toolTipBack;
    std::unique_ptr<Actor> toolTipPart2;
    std::unique_ptr<TextBlock> toolTipPart3;
    std::unique_ptr<TextBlock> toolTipPart4;
    std::unique_ptr<MyButton> toolTipPart5;
    std::unique_ptr<MyButton> toolTipPart6;

    // Dialogs, pause menu and the board's skip button.
    std::unique_ptr<Actor> pauseMenu;
    std::unique_ptr<MyButton> pauseResumeButton;
    std::unique_ptr<MyButton> pauseOptionsButton;
    std::unique_ptr<MyButton> pauseRulesButton;
    std::unique_ptr<MyButton> pauseMainMenuButton;
    std::unique_ptr<Actor> exitDialog;
    std::unique_ptr<TextBlock> exitDialogText;
    std::unique_ptr<MyButton> exitYesButton;
    std::unique_ptr<MyButton> exitNoButton;
    std::unique_ptr<MyButton> boardSkipButton;
    std::unique_ptr<Item> playerDialogItem1;
    std::unique_ptr<Item> playerDialogItem2;
    std::unique_ptr<Item> playerDialogItem3;
    std::unique_ptr<Actor> blackOverlay;
    std::unique_ptr<Actor> blackOverlay2;

    // Main menu.
    std::unique_ptr<Actor> mainMenuBackground;
    std::unique_ptr<Actor> mainMenuLightRays;
    std::unique_ptr<Actor> mainMenuMist;
    std::unique_ptr<Actor> mainMenuLeavesLeft;
    std::unique_ptr<Actor> mainMenuLeavesRight;
    std::unique_ptr<Actor> logoItem;
    std::unique_ptr<Actor> sunstoneReveal;

    // The main menu's player list: rows top to bottom, scroll offset.
    std::unique_ptr<Actor> playerListHighlight;
    std::unique_ptr<MyButton> playerListArrowUp;
    std::unique_ptr<MyButton> playerListArrowDown;
    std::array<std::unique_ptr<TextBlock>, kPlayerRowCount> playerSlots;
    int playerListTop = 0;
    int playerListSelection = 0;

    // The world map: its actor, overlay, per-location lists (index i of
    // each belongs together), the slot bar, position and scroll curve.
    std::unique_ptr<Actor> mapActor;
    std::unique_ptr<Actor> mapOverlay;
    std::vector<std::unique_ptr<MapLocItem>> mapLocItems;
    std::vector<std::unique_ptr<MapItem>> mapItems;
    std::vector<std::unique_ptr<SpokeNode>> mapSpokes;
    std::vector<std::unique_ptr<MapShardLeft>> mapShardsLeft;
    std::vector<std::unique_ptr<MapCluesLeftText>> mapCluesLeft;
    std::vector<std::unique_ptr<MapArrowItem>> mapArrows;
    std::vector<std::unique_ptr<Actor>> mapSlots;
    std::vector<std::unique_ptr<Actor>> mapSlotGlows;
    std::vector<std::unique_ptr<Actor>> mapSlotGlitters;
    std::vector<std::unique_ptr<Actor>> mapSlotBrackets;
    int mapPositionX = 0;
    int mapPositionY = 0;
    int mapMinX = 0;
    int mapMaxX = 0;
    int mapMinY = 0;
    int mapMaxY = 0;
    double mapScrollTimeTakenMultiplier = 1.8;
    double mapScrollAccelerateUntil = 0.3;
    double mapScrollDecelerateFrom = 0.7;
    double mapScrollTimeDistortion = 1.9;

    // Journal.
    std::array<std::unique_ptr<Item>, 19> journalItems;
    std::array<ts::Point, 6> journalPositions = {};
    int journalPage = 0;
    int cluesToFind = 0;
    int shardsFound = 0;
    int shardsTotal = 6;

    // Texts of the settings scripts.
    // "string1" .. "string20"; 3 and 5 .. 8 give a text before and after a
    // number.
    std::wstring guiString1;
    std::wstring guiString2;
    std::wstring guiString3;
    std::wstring guiString4;
    std::wstring guiString5;
    std::wstring guiString6;
    std::wstring guiString7;
    std::wstring guiString8;
    std::wstring guiString9;
    std::wstring guiString10;
    std::wstring guiString11;
    std::wstring guiString12;
    std::wstring guiString13;
    std::wstring guiString14;
    std::wstring guiString15;
    std::wstring guiString16;
    std::wstring guiString17;
    std::wstring guiString18;
    std::wstring guiString19;
    std::wstring guiString20;  // the thousands separator
    std::wstring guiString3Pre;
    std::wstring guiString3Post;
    std::wstring guiString5Pre;
    std::wstring guiString5Post;
    std::wstring guiString6Pre;
    std::wstring guiString6Post;
    std::wstring guiString7Pre;
    std::wstring guiString7Post;
    std::wstring guiString8Pre;
    std::wstring guiString8Post;
    // Upgrade shop: hints before/after the number, jewel board before/after,
    // jewel sense, dragonfly, freeze before/after/after-singular, cost
    // before/after.
    std::wstring upgradeText1;
    std::wstring upgradeText2;
    std::wstring upgradeText3;
    std::wstring upgradeText4;
    std::wstring upgradeText5;
    std::wstring upgradeText6;
    std::wstring upgradeText7;
    std::wstring upgradeText8;
    std::wstring upgradeText9;
    std::wstring upgradeText10;
    std::wstring upgradeText11;
    std::wstring skipButtonText;
    ts::Point skipButtonPos{0, 0};
    std::wstring fullScreenText;
    ts::Point fullScreenTextPos{0, 0};
    std::wstring toolTipsText;
    ts::Point toolTipsTextPos{0, 0};
    std::unique_ptr<TextBlock> fullScreenLabel;
    // The options' word on a screen too small for the window (made on first
    // use): why "Full screen" stays ticked.
    std::unique_ptr<TextBlock> fullScreenRefusedText;
    // Shows or hides that word.
    void ShowFullScreenRefusal(bool shown);
    std::unique_ptr<TextBlock> toolTipsLabel;
    std::wstring versionString;

    // The promotion window: day, month, year, hour, minute, second.
    std::array<int, 6> marketingStart = {};
    std::array<int, 6> marketingEnd = {};
    bool marketingDisabled = false;
    std::wstring marketingText;

    // Tuning values.
    int advItemNumParticles = 0;
    int advItemDelayTime = 0;
    int advItemSpawnDelay = 0;
    int advItemRandMinDistance = 0;
    int advItemRandMaxDistance = 0;
    int advItemParticleFlyTime = 0;
    int advItemFadeTime = 0;
    int scoreSpeed = 0;
    int scoreSpeedMultiplier = 0;
    int minTimeToNextSound = -1;
    int minVariance = -1;
    int maxVariance = -1;

    // Activation and pause.
    int stateBeforePause = 0;
    // The clock of the previous frame's delayed-request test: while the
    // pause menu stands, a delayed request's deadline moves on with it.
    int delayTestClock = 0;
    bool pausedByDeactivation = false;
    bool boardMuted = false;
    bool inventoryRestorePending = false;
    bool skipRunningSequence = false;

    // ---- The running game: construction, cues, activation, the input
    // frame and the latest player (MinGameScriptCore.cpp,
    // MinGameScriptInput.cpp, MinGameScriptUsers.cpp) ----------------------

    // With a game object: the loading screen built into its loading root,
    // the latest player's options read, the audio started, State::kOpening
    // requested.
    void StartRunningGame();
    // The opening script's cue (an item under openingScriptItem) requests
    // State::kOpeningScriptDone; every other cue is ignored.
    void OnCue(Item* source, int type, int data) override;
    // The frame of the input handling: the map reveal's skip, the dispatch by
    // kind, the player rows' double click and the exit message's quit; the
    // answer is the script's own handlers'.
    bool HandleEvent(InputEvent& event) override;
    // While a box that asks for an answer stands, an event passes the screen
    // with the buttons behind the box taking neither the pointer nor keys
    // (KeyAnswers.h).
    bool DispatchEvent(InputEvent& event) override;
    // The buttons of the box that stands now, empty when none does.
    const std::vector<int>& StandingBoxClicks();
    // The application is active again / lost its activation.
    void OnActivate();
    void OnDeactivate();
    // All award states and both bookkeeping flags to 0.
    void ClearAwards();
    // "Saved Games\LatestUser.xml" and "Saved Games\Profiles.xml".
    void LoadLatestUser();
    void LoadProfiles();
    // Damaged player files (MinGameScriptNotices.cpp): a file that did not
    // read whole was replaced by its backup (restored) or had none left; the
    // player is told once, by a tip, what came back or was lost.  player
    // names the saved game's owner.
    enum class DamagedFile { kProfiles, kLatestUser, kHighScores, kSavedGame };
    void NoteDamagedFile(DamagedFile file, bool restored, const std::wstring& player = std::wstring());
    // Shows the notes gathered so far in the tooltip, once a screen that
    // can show it is up and no other tip is open.  Main thread.
    void ShowPendingNotice();
    // The texts of the notes ("damageNotices" of guiScript.xml): per file,
    // restored then lost, each a text before and after the player's name.
    void LoadDamageNotices();
    std::wstring damageNoticeTexts[4][2][2];
    // "rebuilt" of the profiles' notice and "saveFailed"'s text.
    std::wstring profilesRebuiltText;
    std::wstring saveFailedText;
    // The board's library file is damaged and was not loaded: the player is
    // told once ("boardLibrary"'s text) that the board was skipped.
    void NoteDamagedBoardLibrary();
    std::wstring boardLibraryDamagedText;
    // Names of "Profiles.xml" left out of the list: those that cannot name
    // a saved game, and one that names the same saved game as the name
    // `kept` before it.  The player is told, once, in a note short enough
    // for its panel.
    void NoteUnusableListNames(const std::vector<std::wstring>& names);
    void NoteSameFileListName(const std::wstring& name, const std::wstring& kept);
    // A new player whose list could not be written: she plays, and the held
    // list is written once there is room; the note says she is not saved yet
    // (in place of the failed save's note, which speaks of a last save).
    void NoteNewPlayerNotSaved(const std::wstring& name);
    // Shows the gathered notes now, centred on `centre`, whatever screen is
    // up (the player list and the name entry, which the notes otherwise
    // wait out): the caller picks a point clear of that screen's panel.
    void ShowNoticeNow(const ts::Point& centre);
    // The board could not be set up from one of its files (named by the
    // board): the player is told once ("boardFiles"'s texts, around the
    // file's name) that the board was skipped; the board goes as skipped.
    void NoteBoardNotSetUp(const std::wstring& file);
    void LoadBoardFileNotices();
    void SkipBoardNotSetUp(const std::wstring& file);
    std::wstring boardFilesDamagedText[2];
    // Some of the board's files were found damaged (the first named by the
    // board, for the log): the player is told once in the run ("gameFiles"'s
    // text) to install the game again; a board that could not be set up
    // at all tells it in its own note.
    void NoteDamagedGameFiles(const std::wstring& first);
    std::wstring gameFilesDamagedText;
    bool gameFilesDamageTold = false;
    std::wstring pendingNotice;
    // A save of the player's files did not reach the disk: told once on a
    // screen, and again at the next failed save of a later screen (her play
    // since is still not on the disk), or once a save succeeded again.
    void NoteSaveResult(bool written);
    bool saveFailureTold = false;
    // "saveFailed"'s "retry": what the player can do while the game runs
    // (the close tells the failure alone).
    std::wstring saveRetryText;
    // "saveWritten"'s text: the saves that failed reached the disk after all.
    std::wstring saveWrittenText;
    // The saves that failed are written again every kHeldSaveRetryMs of the
    // game's time while the game runs, so that room made on the disk saves
    // the game by itself; `now` is the parent's time.  Told once they are
    // all written.
    static constexpr int kHeldSaveRetryMs = 2000;
    void RetryHeldSaves(int now);
    int heldSaveRetryAt = 0;
    // On the jewel board a note stands in the side panel, on a card over
    // the inventory paper, clear of the board's cells (they start at x 150):
    // shown for kBoardNoticeMs, then faded; it goes with the board's screen.
    static constexpr int kBoardNoticeMs = 12000;
    void ShowBoardNotice(const std::wstring& text);
    void UpdateBoardNotice(int now);
    std::unique_ptr<ColorRect> boardNoticeBack;
    std::unique_ptr<TextBlock> boardNoticeText;
    int boardNoticeUntil = 0;
    bool boardNoticeShown = false;
    // The name entry's rule note stands until this time (0: none shown).
    int nameEntryRuleNoteUntil = 0;
    // The states entered so far (EnterState): a later screen has a higher
    // count; saveFailureToldAt is the count when a failure was last told.
    int stateEntries = 0;
    int saveFailureToldAt = 0;
    // Where no good copy of the players list was left: the players with a
    // saved game in the folder, and the current one, listed again (sorted,
    // default options) and written at once.  How many were listed.
    int RebuildProfiles();
    bool SaveLatestUser();
    bool SaveProfiles();
    // True from the start of the destructor: the flights deleted then book
    // nothing.
    bool IsBeingDestroyed() const { return effectsClosed; }
    // A player row's text without its click markup: what lies after the
    // first "}" and before the next "{".
    static std::wstring StripNameMarkup(const std::wstring& text);

    // The awards interface; no library is loaded, so it stays null in the
    // program (tests set their own).  Not owned.
    GameServices* GameAPI = nullptr;
    // The display mode the latest user's file asked for (full screen when
    // it says nothing).
    bool latestUserFullScreen = true;
    // The map's reveal: its dark shade, the next slot to reveal, the items
    // each slot fades in, and the three map items that follow a skip.
    std::unique_ptr<Actor> mapRevealShade;
    int mapRevealIndex = 0;
    std::vector<std::unique_ptr<Actor>> mapRevealItems;
    std::unique_ptr<Actor> mapItem5;
    std::unique_ptr<Actor> mapItem6;
    std::unique_ptr<Actor> mapItem7;

    // ---- The location scene build, saved games and high scores
    //      (MinGameScriptScene.cpp, MinGameScriptSaves.cpp) -----------------
    // Every location of the current level into its record, objects and
    // finds; restoring leaves the finds to LoadGame.  Loading threads or
    // State::kLevelRestart.
    void BuildLocationScene(bool restoring);
    // The layers and SSSItem pairs of the record's scrolling screen.
    void BuildScrollingLayers(LevelItemsRecord& record);
    // Deletes the previous build's items, layers, flights and resources.
    void TearDownLocationScene();
    // The current player's game: "Saved Games\<playerName>.xml".
    bool SaveGame();
    // The same, recording `resumeState` as the state the game goes on from.
    bool SaveGameResumingIn(int resumeState);
    // The save file alone (no high score, nothing told), at `level`.
    bool WriteSaveFile(int resumeState, int level);
    void FillSaveDocument(SaveDocument& doc, int resumeState, int level);
    // False when no saved game was taken: none, or a damaged one whose
    // backup was not sound either (the game then starts afresh).
    bool LoadGame();
    // Reduces playerName to its plain text, then looks the file up in the
    // user folder.
    bool SavedGameExists();
    // On quitting: saves in the states of the close table (the search
    // scene, the board, the journal, the shop or the tally, between a
    // scene's or a ride's end and the next save, and while the scene's coins
    // fly), each resuming where its row says.  False when the save it made
    // failed (the window then tells NotSavedOnCloseText before the game
    // ends).
    bool SaveIfPlaying();
    // The pause menu, or a screen opened from it, stands over a board.
    bool IsPausedOverBoard() const;
    // A step of play that the player would not want to play again (the
    // level's last scene won, the board's outcome, the tally paid, a level
    // begun) saves as it is entered, resuming as a close there would, so a
    // program killed there loses no more than the screen in hand.  Called
    // by EnterState before (`entered` false) and after the state's entry.
    void SaveAtStep(int state, bool entered);
    // Each purchase in the shop is kept at once: the save resumes in it.
    void SaveAfterPurchase();
    std::wstring NotSavedOnCloseText();
    // A deal of the board that is dealt again gives back what it gave: its
    // points, the coins it put in the purse and the hints they made.
    void GiveBackBoardDeal();
    // A deal of the board begins: the purse and the hints it gives back to;
    // the first deal of a board resumed from a save says that it starts
    // over.
    void BeginBoardDeal();
    // A save made on a board resumes it: its deal is dealt again (the close
    // gave back what it had paid), told at the first deal.
    bool resumedBoardStartsOver = false;
    // A close while score flights are in the air: each pays its points now,
    // as its landing would, and is taken off so that it cannot pay twice.
    void LandScoreFlightsNow();
    // A close after a ride's result: its finds booked as jewels (when the
    // result's token has not yet brought them) and its place ridden.
    void KeepRideForSave();
    HighScoreTable LoadHighScores();
    // Both true only when the table was written.
    bool UpdateHighScore(const HighScoreEntry& entry);
    bool AddHighScore(const std::wstring& name, int score);
    // The one record of a finished game: the high scores take it at its
    // score unless they hold it already, then her save and her parked save
    // go.  False (both kept) when the table cannot be written.
    bool RecordFinishedGame(const std::wstring& name, int score);

    std::vector<std::wstring> advItemNames;
    ts::Point advTargetPos{0, 0};
    ts::Point pieceStartPoint{0, 0};
    std::wstring advTargetSound;
    int logoLocationId = 0;
    std::vector<std::wstring> sceneResources;
    int selectedMapLocation = -1;
    bool mapFirstPassDone = false;
    ts::Point storedPosition{0, 0};
    int loadedGameState = 0;
    // Owners of what the build makes: the records list them.
    std::vector<std::unique_ptr<ScrollingLayerState>> sceneLayers;

    // ---- The frame (MinGameScriptFrame.cpp, MinGameScriptCompletion.cpp,
    //      MinGameScriptJournal.cpp) ----------------------------------------
    // The per-frame flow: state changes, the level clock and its digits,
    // running out, the piece sequence, the end-of-scene test and the one
    // completion both paths share; the journal screen's build.
    struct AnimCueDelay {
        int delay = 0;      // ms left
        int itemIndex = 0;  // in sceneItems
        int extra = 0;
    };
    // Search scene and board frame (State::kSearchScene and
    // State::kBoardPlay).
    void UpdateSceneFrame(int now);
    // Counting, ticking, running out and the new digits.
    void UpdateLevelClock(int elapsed);
    // One step of the flip digits every 67 ms.
    void UpdateDigitRoll(int elapsed);
    void RunOutOfTime();
    void UpdatePieceSequence(int elapsed);
    void UpdateInventoryReveal(int elapsed);
    void UpdateAdventureItemCues(int elapsed);
    // The bar moves one entry up the list every 110 ms while it scrolls.
    void UpdateInventoryScroll(int elapsed);
    void ScrollInventoryOneEntry();
    // The item-name label: the frame's own test (State::kMap,
    // State::kScrollingScreen, State::kSearchScene) and the search scene's.
    void UpdateItemNameLabel();
    void UpdateSceneItemNameLabel();
    void HideItemNameLabel();
    // Shows the label for the first slot opaque at the pointer.
    void PlaceItemNameLabel(bool onlyWithTopSlotShown);
    // The end of the piece sequence and of the inventory reveal.
    void TestSceneEnd(bool setsTab);
    // A found item's pulse has ended (the last scaler of its chain).
    void OnFoundItemShrunk(int itemIndex);
    // Some record of the location has a dragonfly piece not yet found.
    bool IsPieceOpen() const;
    // Something of the search list remains (coins and jewels never count).
    bool IsAnythingLeftToFind() const;
    // The level-complete sequence; nothing when the banner is already up.
    void CompleteSearchScene();
    void LoadJournalScreen();
    void ShowJournalTitleSpread();
    bool IsJournalEntryOfLevel(unsigned index) const;
    void HideJewelBoardShards();

    int lastFrameTime = 0;
    int inventoryTab = 0;  // 0, 1 the list to find, 2 the inventory
    // The name of the inventory entry under the pointer; made with the HUD.
    std::unique_ptr<TextBlock> itemNameLabel;
    int pageLoadTimeLeft = 0;
    int pageLoadLastTime = 0;
    int secondsLeft = 0;
    int lastTickSecond = -1;
    int clockLastSecond = -1;
    int clockRollTimer = 0;
    bool exitDialogOpen = false;
    bool boardOutcomeA = false;
    bool boardOutcomeB = false;
    ts::Point pieceStartOffset{0, 0};
    std::vector<AnimCueDelay> animCueDelays;
    // The journal screen (see MinGameScriptJournal.cpp for the roles).
    struct JournalScreen {
        Actor* background = nullptr;
        Actor* titleBackground = nullptr;
        Actor* pageTurn = nullptr;
        MyButton* nextButton = nullptr;
        MyButton* prevButton = nullptr;
        MyButton* closeButton = nullptr;
        Actor* illustration = nullptr;
        std::array<Actor*, 2> lowerIllustrations = {};
        Actor* overlay = nullptr;
        std::array<Actor*, 2> lowerOverlays = {};
        std::array<TextBlock*, 2> upperTexts = {};
        std::array<TextBlock*, 2> lowerTexts = {};
        std::array<TextBlock*, 2> upperNumbers = {};
        std::array<TextBlock*, 2> lowerNumbers = {};
        ts::Point illustrationLeft{0, 0}, illustrationRight{0, 0};
        ts::Point overlayLeft{0, 0}, overlayRight{0, 0};
        ts::Point frontLeft{0, 0}, frontRight{0, 0};
        int lineSkip = 150;
        std::wstring fontId;
    };
    JournalScreen journal;
    Item journalTextLayer;
    std::vector<std::unique_ptr<Item>> journalOwned;
    // The inventory's jewel-board shard display.
    Actor* shardOutline = nullptr;
    Actor* shard1 = nullptr;
    std::array<std::vector<Actor*>, 5> shardSegments;

    // ---- The scrolling scene's play and presses, the search scenes'
    //      buttons and the jewel board's coins (MinGameScriptScrollingPlay.cpp,
    //      MinGameScriptScrollingInput.cpp, MinGameScriptClicksSearch.cpp,
    //      MinGameScriptBoardHost.cpp) ---------------------------------------

    // State::kScrollingScreen's frame: the clock and its ticking, the voice
    // lines, running out (State::kScrollingResult) and the timed copies of the
    // layers.
    void UpdateScrollingScene(int now);
    // One appearance time of a timed layer: a copy of every first item
    // still in play, then the whole row of copies moves one step.
    void SpawnScrollingCopies(ScrollingLayerState& layer);
    // A button press in State::kScrollingScreen: the layers topmost first, one
    // find per layer, scenery blocking.
    void HandleScrollingPress(InputEvent& event);
    void PressScrollingLayers(const ts::Point& point);
    // The start dialog's close: every layer gets its speed and starts to
    // move (the band pair R apart; the timed layer entering at x 810).
    void StartScrollingLayers();
    // Leaving the hidden-object scene: three coins become one hint.
    void SettleSceneCoins();
    // The freeze switch: freezes or thaws while freeze time is left.
    void ToggleFreezeTime();
    // One coin the board reports at (x, y) (host event 668).
    void OnBoardCoinEvent(int x, int y);
    // The board host as the game's own item; null before the first board.
    KX3WrapperItem* GetBoardHost() const;

    // The layers of the running scrolling screen, in drawing order (the
    // location's record owns them).
    std::vector<ScrollingLayerState*> scrollingLayers;
    int scrollingSecondsLeft = 0;
    int scrollingTickSecond = -1;
    // The scrolling scene's start or result dialog is up.
    bool scrollDialogOpen = false;
    // The board's free-gold choice is pending: another name of the one flag
    // boardHintBusy (below), set when the free-gold request is sent, cleared
    // by host events 1000 and 1001 and by State::kBoardAttempt.  While set, a
    // press on the board is a free-gold click and its sparkles run.  (The
    // pointer on the board is kept in sensePointer, below.)
    bool& freeGoldArmed = boardHintBusy;
    // The scrolling scene's dialog (OK is dialogItem6).
    ItemLink dialogItem1;
    ItemLink dialogItem2;
    ItemLink dialogItem3;
    ItemLink dialogItem4;
    // ---- end of scrolling play, search-scene buttons and board coins ------

    // ---- Start-up: the loading threads, the persistent screens, the pause,
    //      options and help screens and the player list
    //      (MinGameScriptLoading.cpp, MinGameScriptStartup.cpp,
    //      MinGameScriptPause.cpp, MinGameScriptOptionsScreens.cpp,
    //      MinGameScriptPlayerList.cpp) -------------------------------------
    // Known elsewhere as: blackImage2 = blackOverlay2, playerSlot1 ..
    // playerSlot5 = playerSlots[0 .. 4].

    // State::kOpening: only while mainLoadingThread is null, raises the
    // loading flag, then creates, stores and starts the main loading thread.
    // True when it started one.  Main thread.
    bool StartMainLoadingThread();
    // State::kLoadLevel: joins and frees the previous (finished) level loading
    // thread, raises the loading flag, then creates, stores and starts a new
    // one.  Main thread.
    void StartLevelLoadingThread();
    // State::kLevelChange: as StartLevelLoadingThread, for the level-to-level
    // thread.
    void StartLevelToLevelLoadingThread();
    // Waits for every loading thread still running (a run cannot be cut
    // short).  The game object calls it before it deletes this object, so
    // no run is still inside it when its destruction begins.  Main thread.
    void StopLoadingThreads();
    // The loading screen's fade-out after a level load (the bar's 500 ms
    // LoadingToIntroFader, whose end clears the flag, and four Faders).  The
    // level loading thread only asks for it; MinGame::Update starts it on
    // the main thread.
    void StartLoadingFadeOut();
    // The main loading run's groups (loading step before each, in order)
    // and the start-up build: what MainLoadingThread runs.
    struct LoadingGroup {
        int step;
        const wchar_t* address;
    };
    static const std::vector<LoadingGroup>& MainLoadingGroups();
    void LoadMainResourceGroups();
    // Every persistent screen, once per run, on the main loading thread
    // (steps 30 to 100).  Its images decode ahead on worker threads
    // (StartupImageIds) while it builds.
    void BuildStartupScreens();
    // The images BuildStartupScreens asks for, in about the order it asks:
    // those its tables name, and those its scripts and the journal screen
    // name ("anim" and "image" attributes), without repeats.
    static std::vector<std::wstring> StartupImageIds();
    // The main menu's host and distributor link buttons from "CFG/vendor.cfg"
    // and "CFG/menu.cfg" (part of BuildStartupScreens).
    void PlaceMenuLinkButtons();
    // The pause menu: built once (hidden, disabled), faded in by
    // State::kPauseMenu and out by its clicks.
    void CreatePauseMenu();
    void ShowPauseMenu();
    void HidePauseMenu();
    // The eleven faded items in the order both pause operations treat them
    // (the last five are the pause items); null for one not made.
    std::array<Actor*, 11> PauseFadedItems() const;
    // The options screen (State::kOptionsFromPause from the pause menu,
    // State::kOptionsFromMenu from the main menu; State::kOptionsClosedToPause
    // and State::kOptionsClosedToMenu close it) and the help screen
    // (State::kHelpFromMenu, State::kHelpFromPause; State::kHelpClosedToMenu,
    // State::kHelpClosedToPause).
    void ShowOptions();
    void HideOptions();
    void ShowHelp();
    void HideHelp();
    // Where a volume slider stands: the indicator's x, the bar's scale and
    // the bar's x (the slider drag writes the same).
    struct OptionsSliderPlace {
        int indicatorX;
        double barScale;
        int barX;
    };
    static OptionsSliderPlace PlaceOptionsSlider(double volume);
    // "%d,%d" of a point and "%f,%d" of (scale, 1), in the "C" locale.
    static std::wstring FormatOptionsPoint(int x, int y);
    static std::wstring FormatOptionsScale(double scale);
    // The main menu's player list: two arrows, five lines, the highlight;
    // built once, hidden and disabled.
    void CreatePlayerList();

    // Persistent items the start-up build makes (the rest are declared
    // with their screens above).
    std::unique_ptr<Actor> sunstoneGlow;
    std::unique_ptr<Actor> sunstoneSfx;
    std::unique_ptr<Actor> promoPopupLogo;
    std::unique_ptr<Actor> promoPopupBack;
    std::unique_ptr<TextBlock> promoPopupText;
    std::unique_ptr<MyButton> promoPopupButton;
    std::unique_ptr<Actor> mapReveal;
    std::unique_ptr<Actor> deletePlayersItem;
    std::unique_ptr<MyButton> exitYesButton2;
    std::unique_ptr<MyButton> exitNoButton2;
    std::unique_ptr<TextBlock> exitDialogBack;
    // The owners of the start-up piece actors that pieceGlowActor,
    // pieceSourceActor and pieceFlyActor first link to.
    std::unique_ptr<Actor> startupPieceGlow;
    std::unique_ptr<Actor> startupPieceSource;
    std::unique_ptr<Actor> startupPieceFly;
    // The display's full-screen state when the options last opened.
    bool optionFullScreenAtOpen = false;
    // The next name entry makes its player current.
    bool nameEntryMakesCurrent = false;
    // ---- Between scenes: the journal's pages, the frame rules of the map,
    //      the journal and the score tally, the tally's and the shop's values
    //      and buttons, and the awards (MinGameScriptJournalPages.cpp,
    //      MinGameScriptBetweenFrames.cpp, MinGameScriptShop.cpp,
    //      MinGameScriptClicksShop.cpp, MinGameScriptAwards.cpp) -------------
    // Other names: hintsPrice, hintsMaxLevel, hintsPriceList, hintsLevelText,
    // hintsPriceText (and the same of jewelBoard, jewelSense, dragonfly,
    // freezeTime) = upgrades[k].price, .maxLevel, .priceList, .levelText,
    // .priceText; journalItem1 .. journalItem19, journalPos1, journalPos2 =
    // the fields of `journal` (the map is in MinGameScriptJournalPages.cpp);
    // mapSpokeButtons, mapIcons, mapShardLocations, mapLocationLabels,
    // mapLocationNames = mapSpokes, mapItems, mapShardsLeft, mapCluesLeft,
    // mapLocItems (a location's `open` is its `shown`, a spoke's `available`
    // its `value`); journalAtLastPage = journalRightPageBlank,
    // journalRevealDelay = journalTurnTimer, revealedIllustrations =
    // sceneResources; scoreScreen = scoreScriptItem, upgradeScreen =
    // upgradeScriptItem, scoreExitButton = scoreExitButtonText.

    // "xml/scripts/journalScript.xml": the two fixed entries "E0_1" and
    // "E0_2", then every "entry" of "journalData" that has a text.
    void LoadJournalData();
    // The level an entry's id carries (its digits between "E" and "_"); -1
    // for an index past the list or an id too short to carry one.
    int JournalEntryLevel(int index) const;
    // The first entry of a level above currentLevel; the list's size when
    // every entry is reached.
    int FirstUnreachedJournalEntry() const;
    // One spread back or forward (the buttons and the journal's own turn).
    void TurnJournalPageBack();
    void TurnJournalPageForward();
    // The end of the page-turn animation: lays the new spread out.
    void FinishJournalPageTurn();
    // The entries before the book's first written page: the cover's two
    // sides, which carry no page number.
    static constexpr int kJournalCoverSides = 2;
    // guiString2 followed by the page's number in the book (the entry's
    // index less the cover's sides, from 1); a blank for a side of the
    // cover.
    std::wstring JournalPageNumber(int page) const;
    bool journalRightPageShown = false;
    bool journalRightPageBlank = false;
    // The journal's own turn (State::kJournal): ms until it turns; negative
    // idle.
    int journalTurnTimer = -100;

    // The frame rules of the map (State::kMap to State::kSunstoneSequenceEnd),
    // the journal (State::kJournal) and the score tally (State::kScoreTally),
    // each called by UpdateMapJournalTally for its states.
    void UpdateMapJournalTally(int now);
    void UpdateMapHover(int now);
    void UpdateMapTips(int elapsed);
    void UpdateJournalTurnTimer(int now);
    void UpdateTallyCount(int now);
    // The promotion pop-up is on the map: the locations do not light up.
    bool promoPopupOpen = false;
    // A press on the map; the flag drops 200 ms later.
    bool mapPressed = false;
    int mapPressTimer = 0;

    // The score tally: seven pairs of an amount still to count and the
    // amount shown, counted in this order: searchScreenScore,
    // boardScore, scrollingScreenScore, timeRemainingScore,
    // freezeTimeRemainingScore, hintsRemainingScore (the bonuses) and
    // totalScoreToCount (the level's total).
    static constexpr int kTallyPairCount = 7;
    struct TallyPair {
        int* remaining;
        int* shown;
    };
    std::array<TallyPair, kTallyPairCount> TallyPairs();
    // The seven shown amounts and the exit button's text to the tally's
    // script variables, then "xml/scripts/scoreScript.xml:updateScore".
    void UpdateScoreTally();
    // ClickId::kFinishTally: every amount counted at once; requests
    // State::kLeaveTally.
    void FinishScoreTally();
    int searchScreenTally = 0;
    int jewelBoardTally = 0;
    int scrollingScreenTally = 0;
    int timeRemainingTally = 0;
    int freezeTimeRemainingTally = 0;
    int hintsRemainingTally = 0;
    int totalTally = 0;
    // "true" once the tally has finished (the scripts show the exit button).
    std::wstring scoreExitButtonText;
    int tallyStep = 0;   // amount moved per tick
    int tallyKey = 0;    // the time key of the last tick
    int tallyPause = 0;  // ticks to wait
    int tallyTicks = 0;  // counting ticks until the next "Score_tally"

    // The upgrade shop (State::kUpgradeShop).
    // hintsLevel .. freezeTimeLevel by UpgradeIndex.
    int& UpgradeLevel(int upgrade);
    // The price lists from "upgradeCosts", prices and maximum levels, and
    // the ten text blocks (the previous visit's deleted).
    void BuildUpgradeShop();
    // The shop's texts, the five "_UPGRADE_..._PURCHASE_" variables, the
    // buttons' script and the award report.
    void UpdatePurchaseButtons();
    // ClickId::kBuyHints to ClickId::kBuyFreezeTime: one level of the upgrade,
    // when it can be bought.
    void BuyUpgrade(int upgrade);
    // The price lists of upgradeScript.xml, in upgrade order; false (all
    // empty) when the document is not loaded.
    static bool ReadUpgradePriceLists(std::array<std::vector<int>, kUpgradeCount>& lists);
    // The top level of each upgrade: its price list's length, or the
    // saved-data limit while the price lists are not loaded.
    static std::array<int, kUpgradeCount> UpgradeTopLevels();
    // ClickId::kShopContinue: the black cover fades in and State::kLeaveShop
    // follows.
    void LeaveUpgradeShop();

    // Every earned award (state 1) once to GameAPI, in AwardIndex order,
    // marked reported (2) first; nothing without GameAPI.
    void ReportAwards();
    // The ids the awards are reported by ("awardyourespecial", ...).
    static const char* const kAwardIds[kAwardCount];
    // ---- end of between scenes ------------------------------------------

    // ---- The world map's screen (State::kMap), its sunstone and first-visit
    //      sequences (State::kSunstoneFlies to State::kIntroEnd), the level change (State::kLevelReady, State::kLevelChange) and the map's
    //      pointer input (MinGameScriptStatesMap.cpp,
    //      MinGameScriptMapScreen.cpp, MinGameScriptMapSequences.cpp,
    //      MinGameScriptMapInput.cpp) ----------------------------------------
    // Other names of the fields these use: mapOffset = (mapPositionX,
    // mapPositionY); mapScreen = mapScriptItem; the six per-location lists
    // mapLocations, mapMarkers, mapArrows, mapSpokes, mapShards,
    // mapClueCounters (also mapLocationNames, mapIcons, mapSpokeButtons,
    // mapShardLocations, mapLocationLabels) = mapLocItems, mapItems,
    // mapArrows, mapSpokes, mapShardsLeft, mapCluesLeft; a location's
    // `shown` (`active`) is MapLocItem::shown, its `scrollingVehicle`
    // MapLocItem::scrollingSceneName, its `clueCount` MapLocItem::clueCount;
    // a marker's hogIcon, sssIcon, sssClickId, hogMapLocation,
    // sssMapLocation are MapItem::textA, textB, value, hiddenObjectMapPoint,
    // scrollingSceneMapPoint;
    // a spoke's `ready` (`available`) is SpokeNode::value; mapBuilt =
    // mapReady; mapOverlay = mapItem2; mapLights = mapItem5, mapItem6,
    // mapItem7; lastLocation = selectedMapLocation; revealLocation =
    // chosenScrollingLocation; revealPending = mapRevealPending; mapCentred
    // = mapFirstPassDone; savedMapActorPosition = storedPosition;
    // firstMapVisit = isNewGame; sequenceSkippable = skipRunningSequence;
    // marketingOpen = promoPopupOpen; marketingShown =
    // marketingHasBeenFound; the pop-up's parts marketingLogo,
    // marketingDialog, marketingText, marketingOkButton = promoPopupLogo,
    // promoPopupBack, promoPopupText, promoPopupButton; marketingMessage =
    // the string marketingText; responsePageLoaded = IsPageLoaded();
    // mapRevealActor = mapReveal; bigSunstone = sunstoneGlow;
    // sunstoneGlowFx = sunstoneSfx; dimCover = mapRevealShade;
    // sunstoneGlows = mapRevealItems; slotIndex = mapRevealIndex;
    // slotFrames, slotFills, slotGlows = mapSlotBrackets, mapSlotGlows,
    // mapSlotGlitters; level = currentLevel; cluesLeft = itemsLeft;
    // advItemId = requiredObjectId; foundAdvItems = inventory;
    // inventoryPanel = inventoryBack; inventoryTabButtons = tabShardsButton,
    // tabItemsButton, tabAdventureButton; scoreText = scoreDisplay;
    // freezeClockParts = clockBack, clockFront; clockDigits = clockDigit1 ..
    // clockDigit4; freezeClockText, freezeClockShownText = clockText1,
    // clockText2; toolTipShowing = tipVisible, the tooltip-due flag =
    // tutorialTipBusy; timeTakenMultiplier = mapScrollTimeTakenMultiplier;
    // timeRemainingMs = timeLeft; freezeTimeRemainingMs =
    // freezeTimeRemaining; freezeLevel = freezeTimeLevel; upgradeScreen =
    // upgradeScriptItem; levelToLevelThread = levelToLevelLoadingThread.

    // State::kMap: builds the map (or goes to the board when the level is
    // done) and starts what follows (MinGameScriptMapScreen.cpp).
    void EnterMapScreen();
    // The layout of "xml/scripts/mapScript.xml" "mapLocationInfo": the map,
    // its decorations and the six per-location lists.
    void BuildMapLayout();
    // Which locations still matter, their counters, icons and centring.
    void ApplyMapLocationActivity();
    // One glow per completed level in the row near the top of the screen.
    void CreateSunstoneGlows();
    // A location's objects: deleted with their modifiers stopped; the lists
    // emptied.
    void DeleteMapLocations();
    // Turns every spoke into its button animation keeping its centre, marks
    // it ready and stores the marker's spoke offset.
    void ReanchorMapSpoke(size_t index);
    // The sunstone sequence and the first-visit intro, State::kSunstoneFlies
    // to State::kIntroEnd, and the level change, State::kLevelReady and
    // State::kLevelChange (MinGameScriptMapSequences.cpp).
    void EnterMapSequenceState(int state);
    // State::kSunstoneSitesAppear and State::kIntroSitesAppear: the shown
    // locations' markers and spokes appear.
    void RevealShownMapLocations(bool withSound);
    // The four freeze-clock digits and texts for a level time in ms.
    void SetClockFromTime(int timeMs);

    // The map's pointer input in State::kMap, State::kMapToSearchScene and
    // State::kMapToScrolling (MinGameScriptMapInput.cpp): the press (kind 6),
    // the move (kind 5) and the release (kinds 7 and 32).
    void HandleMapPress(InputEvent& event);
    void HandleMapMove(InputEvent& event);
    void HandleMapRelease();
    // The window of the map in which presses count.
    static bool IsInMapWindow(const ts::Point& point);

    // State::kMap has finished building the map (the map takes input).
    bool mapReady = false;
    // The map's frame and gear wheel; the overlay is mapOverlay and the
    // three lights mapItem5 .. mapItem7.
    std::unique_ptr<Actor> mapFrame;
    std::unique_ptr<Actor> mapGears;
    // The first other active location that State::kMap found.
    int nextLocation = -1;
    bool nextLocationFound = false;
    // A level was just completed: the next map plays the sunstone sequence
    // (set by State::kLevelReady, consumed by State::kMap).
    bool sunstonePending = false;
    // The map point the sunstone sequence scrolls to.
    ts::Point sunstoneTarget{0, 0};
    // ---- end of the world map's screen, sequences and input ---------------
    // ---- The inventory panel, the adventure objects and the search scene's
    //      living parts (MinGameScriptInventory.cpp, MinGameScriptAdvItems.cpp,
    //      MinGameScriptSceneEffects.cpp, MinGameScriptClicksShared.cpp) ------
    // The panel's tabs for the current state, the shards tab, the strip and
    // its carousel; the object carried on the pointer and its use on the
    // scene's target; the flashlight and fog; the per-frame cues, tips,
    // glitter, dragonfly, jewel sense and board sparkles.

    // ShowInventory (declared with the presses above) lays the panel out
    // for the current state and inventoryTab.
    // The outline and the collected pieces (or the whole board).
    void ShowShardsTab();
    // The outline, the whole board and the five piece lists, hidden, on the
    // scene node (once, with the start-up screens).
    void CreateShardActors();
    // Hides the shards tab's outline, board and pieces.
    void HideInventoryTabs();
    // The three slots from inventoryTop and both arrows, without animation.
    void LayoutInventorySlots();
    void SetInventoryArrows();
    // One 100 ms carousel step of the strip (down: inventoryTop + 1).
    void ScrollInventoryStep(bool down);
    // The pointer side of the adventure objects: mouse moves (the held
    // object, flashlight and fog) and the wheel; every other kind is left
    // alone.  Never consumes the event.
    void HandleAdventureObjectInput(const InputEvent& event);
    void MoveHeldObject(const ts::Point& pointer);
    void MoveSceneEffect(const ts::Point& pointer);
    void TurnInventoryWheel(int direction);
    // A press in the search scene while an object is held: the drop (right
    // button) or the use test on the adventure target.
    void UseHeldObject(int button, const ts::Point& press);
    // A press on the adventure target without an object.
    void PressTargetWithoutObject(const ts::Point& press);
    // The first opaque pixel of the object (column by column) at which the
    // target's own hit test is opaque too.
    static bool ObjectOverlapsTarget(const Actor& object, const Item& target);
    // The object leaves the pointer: hidden, the cursor back, the panel.
    void DropHeldObject(bool forgetId);
    // The search scene's per-frame effects; called once per frame before
    // the state's block.
    void UpdateSearchSceneEffects(int now);
    void UpdateAnimCues(int elapsed);
    void UpdateTutorialTips(int elapsed);
    void UpdateAdventureGlitter(int now, int elapsed);
    void UpdateDragonfly(int elapsed);
    void UpdateJewelSense(int now);
    void UpdateBoardSparkles(int now);
    // One "jsparticle" sparkle of 1350 ms at the point.
    void EmitSenseSparkle(const ts::Point& at);

    int previousInventoryTab = 0;
    // The panel's shard actors (shardOutline, shard1 and shardSegments
    // point into this list).
    std::vector<std::unique_ptr<Actor>> shardActors;
    // The adventure target's glitter.
    ts::Point advGlitterPoint{0, 0};
    int advGlitterCount = 0;
    int advGlitterPauseLeft = 0;
    int advGlitterTick = 0;
    int advGlitterTipDelay = 0;
    // The scene's pointer effect.
    bool sceneEffectActive = false;
    bool flashlightActive = false;
    bool fogActive = false;
    std::unique_ptr<Actor> flashlightOverlay;
    std::vector<std::unique_ptr<Actor>> fogParticles;
    // The jewel sense.
    bool senseActive = false;
    ts::Point sensePointer{0, 0};
    ts::Point senseItemPos{0, 0};
    int senseBest = 2000;
    int senseDistance = 0;
    bool senseCloser = false;
    int senseRangeX = 0;
    int senseRangeY = 0;
    int senseEmitState = 1;  // 0 ready, 1 waiting
    int senseNextTime = 0;
    // The jewel board's free-gold power is armed (a press on the board is a
    // free-gold click; its sparkles run).
    bool boardHintBusy = false;

    // ---- Search scenes on screen: leaving the map, the hidden-object scene's
    //      and the scrolling screen's start, the scrolling result and the ways
    //      out of it (MinGameScriptStatesScene.cpp, MinGameScriptSceneStart.cpp,
    //      MinGameScriptScrollingStart.cpp, MinGameScriptScrollingResult.cpp)
    // Known elsewhere as: blackCover = blackOverlay, dialogBackdrop =
    // blackOverlay2, mapScreen = mapScriptItem, scrollingScreen =
    // scrollingScreenScriptItem, mapRevealActor = mapReveal,
    // savedMapActorPosition = storedPosition, revealPending =
    // mapRevealPending (arrivedFromScrolling follows it), sceneLogo =
    // logoItem, dragonflyActor / dragonflyFx / shardActor = pieceSourceActor
    // / pieceGlowActor / pieceFlyActor, effectActors = flights,
    // currentLocation = locationId,
    // inputLocked = sceneInputLocked, sceneCompleted / sceneEnding =
    // levelCompleteShown / levelComplete, effectOn / mistOn / flashlightOn
    // = sceneEffectActive / fogActive / flashlightActive, mistParticles =
    // fogParticles, scrollingTimeLimit = scrollingTimeLeft, voiceLines =
    // voiceLinePool, advTargetPresent = advTargetActive, advTargetPoint =
    // advGlitterPoint, advTargetOffset = advTargetPos, foundAdvItems =
    // inventory, advItemId = requiredObjectId, cluesLeft = itemsLeft.
    // The scrolling dialog's seven parts: scrollingTitleText = dialogItem3,
    // scrollingBodyText = dialogItem2, scrollingDialog = dialogItem1, the
    // two scrollingPictures = dialogItem4 and dialogItem5, scrollingOkButton
    // = dialogItem6, scrollingRetryButton = dialogRetryButton.

    // The steps every change of screen shares (the scene outcomes use them
    // too): the black cover shown at alpha 0 and faded to 255 in 600 ms, or
    // faded back to 0 (its visibility kept); "Stop Environments" then "Stop
    // Sfx".
    void FadeCoverIn();
    void FadeCoverOut();
    void StopAmbientSounds();
    // The map's release when a scene or the journal replaces it: the slot
    // bar hidden, storedPosition taken from mapActor, (with
    // revealAndAmbient) mapReveal detached and the ambient stopped, then
    // ReleaseMapItems and mapScriptItem detached and cleared.
    void TearDownMap(bool revealAndAmbient);
    // The map's own items: its lights, frame, gears, overlay and actor, the
    // sunstone glows and the six per-location lists, detached and deleted.
    void ReleaseMapItems();
    // The panel, its tabs, the freeze switch, the score, the jewels and the
    // clock shown (both scene starts).
    void ShowSearchSceneHud();
    // State::kSearchScene: the hidden-object scene of locationId on screen.
    void StartHogScene();
    // State::kScrollingScreen: the scrolling screen of locationId with its
    // start dialog.
    void StartScrollingScreen();
    // The first step of every item's animation (the hidden-object start).
    void StartSceneItemAnimations();
    // "mist" (70 to 80 fog particles) or "flashlight" (the overlay at the
    // pointer); any other word, none.
    void StartSceneEffect(const std::wstring& word);
    // State::kScrollingResult: the result dialog (passed at 20 found).
    void ShowScrollingResult();
    // State::kScrollingToJournalTeardown, State::kScrollingToMapTeardown,
    // State::kScrollingRetry: the dialog, the copies and the layers released,
    // every item back at its start, the screen detached; revealPending
    // cleared.
    void TearDownScrollingScreen(bool hideGuiButtons);
    // The release of TearDownScrollingScreen without the map's two flags;
    // also the quit to the main menu (State::kQuitScrollingToMenu).
    void ResetScrollingScreen(bool hideGuiButtons);
    // State::kScrollingRelease: the same released in short, items left where
    // they stopped; the map follows with revealPending set.
    void ReleaseScrollingScreen();
    // The seven dialog parts off the scene node, stopped and deleted.
    void DeleteScrollingDialog();
    // The text with the number written in at its first "%d"; every other
    // "%" stays text (the texts come from a settings file).
    static std::wstring FormatFirstNumber(const std::wstring& text, int value);
    // A location's music or environment event: logged ("Music: ",
    // "Environmental: ") and sent as 8-bit text of any length.
    static void SendLocationSound(const wchar_t* logLabel, const std::wstring& name);

    // Cleared on leaving the map for a hidden-object scene; both set when
    // the scene starts with nothing to find (the scene's win then earns
    // neither "awardeagleeye" nor "awardontarget").
    bool eagleEyeBlocked = false;
    bool onTargetBlocked = false;
    // The parent clock's time when the scene or the screen started.
    int sceneStartTime = 0;
    // The adventure target of the scene: ms until it is revealed, and where
    // the object is dropped (the target plus advTargetPos).
    int advRevealCountdown = 0;
    ts::Point advDropPoint{0, 0};
    // The scrolling screen's words from its location record: what to find
    // (plural and singular) and the dialog's picture.
    std::wstring scrollingFindWord;
    std::wstring scrollingFindWordSingular;
    std::wstring scrollingPictureName;
    // The scrolling dialog's second picture.
    ItemLink dialogItem5;
    // Owners of the scrolling dialog's eight parts: title, body, panel, the
    // two pictures, OK, retry and the dim under them.
    std::array<std::unique_ptr<Item>, 8> scrollingDialogParts;
    // The level's items of the other locations while a hidden-object scene
    // runs: sceneItems then holds the current location's items only.
    std::vector<std::unique_ptr<HOGItem>> offSceneItems;
    // ---- end of search scenes on screen ----------------------------------

    // ---- The road through a level: a hidden-object scene's outcomes and
    //      ways out, the jewel board and its sunstone reveal, the journal's
    //      opening, the score tally, the shop and the end of the game
    //      (MinGameScriptStatesOutcome.cpp, MinGameScriptSceneOutcome.cpp,
    //      MinGameScriptStatesBoard.cpp, MinGameScriptStatesJournal.cpp,
    //      MinGameScriptJournalSpread.cpp, MinGameScriptEndOfGame.cpp) -------
    // Other names: cluesLeft = itemsLeft, completeBanner = levelCompleteText,
    // coinAnimActors = coinAnim1 .. 3, advCounters = advFoundStep and
    // advFoundTimer, dragonflyActor / dragonflyFx / shardActor =
    // pieceSourceActor / pieceGlowActor / pieceFlyActor, sceneLogo =
    // logoItem, effectOn / mistOn / flashlightOn / mistParticles =
    // sceneEffectActive / fogActive / flashlightActive / fogParticles,
    // sceneCompleted = levelCompleteShown (the scene's awards are also
    // blocked by hintUsed and timePenaltyTaken), foundAdvItems = inventory,
    // inputLocked = sceneInputLocked, freezeLevel = freezeTimeLevel,
    // boardItem = boardHost, bigSunstone = sunstoneGlow, sunstoneGlowFx =
    // sunstoneSfx, volumesPaused = boardMuted, the board-skipped flag =
    // boardLeftByPlayer, freezeClockText / freezeClockShownText = clockText1
    // / clockText2, timeRemainingMs = timeLeft, freezeTimeRemainingMs =
    // freezeTimeRemaining, searchScore = searchScreenScore, scrollingScore =
    // scrollingScreenScore, tallyTimeBonus / tallyFreezeBonus /
    // tallyHintBonus / tallyLevelTotal = timeRemainingScore /
    // freezeTimeRemainingScore / hintsRemainingScore / totalScoreToCount,
    // tallyStartTime / tallyInterval / tallyPhase = tallyKey / tallyPause /
    // tallyTicks, the coin tooltip = tip 2 of guiTips (its shown mark:
    // flag 2).

    // Nothing of the level's search lists, adventure task or dragonflies is
    // left: the level goes on to its board.
    bool IsLevelComplete() const;
    // The scene's release on leaving it: effects, banners (the completion
    // banner too, by every way out), the scene's transient actors and its
    // items off the screen.
    void TearDownSearchScene();
    // State::kSceneJudgement: the per-scene awards and the way on.
    void JudgeSearchScene();
    // State::kCoinToolTip: the coin tooltip once, else State::kCoinFlights
    // after 50 ms.
    void OfferCoinToolTip();
    // State::kCoinFlights: at most three coins fly to the score, 25 points
    // each.
    void FlySceneCoins();
    // State::kLevelRestart: the level as it stood when it began, and the
    // journal.
    void RestartLevel();
    // The adventure items obtained before the current level
    // (State::kLevelRestart).
    void RebuildFoundAdvItemsForLevelStart();
    // State::kEnterBoard to State::kBoardPlay and State::kRevealStart to
    // State::kBoardTimeOutRestart.
    void EnterJewelBoard();
    void StartBoardAttempt();
    void StartBoardPlay();
    void RestartBoardAfterTimeOut();
    // The board's interface: counters, panel, clock and hint row.
    void ShowBoardInterface();
    // The clock's text and digits from timeLeft.
    void SetLevelClockFromTimeLeft() { ShowClockTime(); }
    // State::kJournal: the journal at the level's spread.
    void OpenJournalAtLevel();
    // The right-hand page the journal opens at: 1 for the front spread.
    int JournalOpeningPage() const;
    // The first entry of level + 1, or -1 when there is none.
    int FirstJournalEntryOfNextLevel() const;
    // Lays out the spread of journalPage (2 or more) on opening.
    void FillOpeningJournalSpread();
    // State::kScoreTally: the tally's bonuses, totals, first step and score
    // awards.
    void StartScoreTally();
    // The game's number of levels: the level list's, read from
    // "xml/scripts/levels.xml" while no level is loaded yet; 0 without one.
    int GameLevelCount() const;
    // The seconds the tally pays as time left: what the clock shows (its
    // raw value when the clock stands at or below zero), none for a board
    // the player left.
    int TallyTimeSeconds() const;
    // The player skipped the level's board (a board that could not run is
    // no skip): the tally pays no bonus and says so.
    bool BoardSkipped() const { return boardLeftByPlayer && !boardUnavailable; }
    // A found object flies to the panel (the adventure object into the
    // inventory before its reveal, or the dragonfly's piece): the scene
    // still takes finds of the listed objects.
    bool IsFindFlightRunning() const;
    // The first tally step: the search score, else the board score, else the
    // time bonus, over 50 ticks; 20 when none is positive.
    static int FirstTallyStep(int searchScore, int boardScoreNow, int timeBonus);
    // State::kUpgradeShop: the upgrade shop with its five looping icons.
    void OpenUpgradeShop();
    // State::kAfterTally and State::kLeaveShop: the next level (the shop, or
    // the level change) or the end of the game.
    void GoOnAfterTally();
    void GoOnAfterShop();
    // The game is complete: the high score, the save deleted, the award and
    // the closing movie.
    void FinishGame();
    // At start: a finished game whose run ended before its save was settled
    // (SaveFiles::ParkFinishedSave) is recorded once, and its save dropped.
    void SettleFinishedGames();
    // The board host could not run a board: the level goes on as after a
    // skipped board.
    bool boardUnavailable = false;
    // ---- end of the road through a level --------------------------------

    // ---- Effects: the last member, so it goes first and a jewel flight cut
    // short by the script's own destruction books nothing.
    ClosingMark closingMark{&effectsClosed};

private:
    // The destructor's first steps: flights first, then the loading threads.
    void TearDown();
    // The five player rows' double click (ClickId::kPlayerLine1 to
    // ClickId::kPlayerLine5).
    void ChoosePlayerRow(int clickId);
    // A press while the map's reveal runs: ends the reveal at once.
    void SkipMapReveal();
    // pieceSourceActor as an actor; null when it is gone or none.
    Actor* PieceSource() const;
    // The volumes (percent) to the match-three board, when it is hosted.
    void SendBoardVolumes(int sfx, int music);
    ItemLink guiItem_;
    bool webPageShown_ = false;
    bool pageLoaded_ = false;
    bool surveyPageLoaded_ = false;
    std::unique_ptr<WebListener> webListener_;
    std::unique_ptr<WebListener> replacedWebListener_;
    ItemLink htmlActor_;
    std::string surveyUrl_;
};
