// The game-flow object: the state machine that runs every screen of the
// adventure.  This header starts it with what the game's small items use:
// the GUI item that the movies fade in, the web page's flags, the current
// web-page listener (owned) and the web-view item, and the exit survey's
// address.  The game-flow code adds the states, screens and the rest of its
// fields in files named by topic beside MinGameScript.cpp.
//
// Depends on the scene's state machine and item links.  Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/SaveFiles.h"
#include "adventure/content/GameItems.h"
#include "scene/CursorActor.h"
#include "scene/ItemLink.h"
#include "scene/StateMachine.h"

class Actor;
class HtmlActor;
class MinGame;
class TextBlock;
class WebListener;
namespace ts {
class Thread;
}

class MinGameScript : public StateMachine {
public:
    MinGameScript();
    MinGameScript(const MinGameScript&) = delete;
    MinGameScript& operator=(const MinGameScript&) = delete;
    // Detaches the listeners from the web view, then frees them.
    ~MinGameScript() override;

    // The screens' states come with the game flow; none yet.
    void EnterState() override;
    // Frees a listener replaced since the last update, then the machine's
    // update.
    void Update() override;

    // The item that the intro and outro screens fade in; null when none.
    Item* GetGuiItem() const { return guiItem_.Get(); }
    void SetGuiItem(Item* item) { guiItem_.Set(item); }

    // While set, the screens' clicks are kept away from the page.
    bool IsWebPageShown() const { return webPageShown_; }
    void SetWebPageShown(bool shown) { webPageShown_ = shown; }
    // Saved with the player's game.
    bool IsSurveySeen() const { return surveySeen_; }
    void SetSurveySeen(bool seen) { surveySeen_ = seen; }
    // Both page-loaded flags are set together by the page's "PageLoaded".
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

    // ---- the game object's script: construction, cues, activation, the
    // input frame and the latest player (MinGameScriptCore.cpp,
    // MinGameScriptInput.cpp, MinGameScriptUsers.cpp) ----------------------
    static constexpr int kAwardCount = 22;

    // The script of a running game: the loading screen built into the game
    // object's loading root, the latest player's options read, the audio
    // started, state 100 requested.
    explicit MinGameScript(MinGame* owner);

    // The opening script's cue (an item under openingScriptItem) requests
    // state 104; every other cue is ignored.
    void OnCue(Item* source, int type, int data) override;
    // The frame of the input handling: the map reveal's skip, the dispatch by
    // kind, the player rows' double click and the exit message's quit; the
    // answer is the script's own handlers'.
    bool HandleEvent(InputEvent& event) override;
    // The application is active again / lost its activation.
    void OnActivate();
    void OnDeactivate();
    // All award states and both bookkeeping flags to 0.
    void ClearAwards();
    // "Saved Games\LatestUser.xml" and "Saved Games\Profiles.xml".
    void LoadLatestUser();
    void LoadProfiles();
    bool SaveLatestUser();
    bool SaveProfiles();
    // True from the start of the destructor: the flights deleted then book
    // nothing.
    bool IsBeingDestroyed() const { return beingDestroyed_; }
    // A player row's text without its click markup: what lies after the
    // first "}" and before the next "{".
    static std::wstring StripNameMarkup(const std::wstring& text);

    MinGame* game = nullptr;
    CursorActor cursor;
    std::unique_ptr<MinGameNode> sceneNode;
    // The maker's logo on the loading root; owned.
    std::unique_ptr<Actor> loadingLogo;
    // The loading threads; owned.
    ts::Thread* mainLoadingThread = nullptr;
    ts::Thread* levelLoadingThread = nullptr;
    ts::Thread* levelToLevelLoadingThread = nullptr;
    Item openingScriptItem;
    Item scrollingScreenScriptItem;
    // The awards interface; no library is loaded, so it stays null.
    void* GameAPI = nullptr;
    int awards[kAwardCount] = {};
    bool timePenaltyTaken = false;
    bool awardBookkeeping = false;

    std::wstring playerName;
    ProfileList profiles;
    double musicVolume = 0.5;
    double environmentsVolume = 0.5;
    double sfxVolume = 0.5;
    bool toolTipsEnabled = true;
    bool optionFullScreen = true;
    // The display mode the latest user's file asked for (full screen when
    // it says nothing).
    bool latestUserFullScreen = true;
    int hintsLevel = 0;
    bool cheatsEnabled = false;
    bool skipRunningSequence = false;
    bool pausedByDeactivation = false;
    bool boardMuted = false;
    bool inventoryRestorePending = false;
    bool tutorialTipBusy = false;
    bool tipSuppressed = false;

    int currentLevel = 0;
    int coins = 0;
    int hints = 0;
    int timeLeft = 0;
    int stateBeforePause = 0;
    bool holdingObject = false;
    Actor* heldObjectActor = nullptr;
    bool inventoryScrolling = false;
    bool pieceFromAdvItem = false;
    int pieceStep = 0;
    int advFoundStep = 0;
    bool levelCompleteShown = false;
    bool levelComplete = false;
    bool sceneInputLocked = false;
    Actor* pieceSourceActor = nullptr;
    // The running flights; owned.
    std::vector<Item*> flights;
    Actor* coinAnims[3] = {};
    Actor* coinIcons[2] = {};

    Actor* mapRevealShade = nullptr;
    int mapRevealIndex = 0;
    std::vector<Actor*> mapSlotGlows;
    std::vector<Actor*> mapSlotGlitters;
    std::vector<Actor*> mapRevealItems;
    Actor* mapItem5 = nullptr;
    Actor* mapItem6 = nullptr;
    Actor* mapItem7 = nullptr;

    int playerListTop = 0;
    TextBlock* playerDialogItem1 = nullptr;
    Actor* playerListHighlight = nullptr;
    Actor* playerListArrowUp = nullptr;
    Actor* playerListArrowDown = nullptr;
    TextBlock* playerSlots[5] = {};
    // ---- end of the game object's script block ---------------------------

private:
    // The destructor's first steps: flights first, then the loading threads.
    void TearDown();
    // The five player rows' double click (click ids 2072 to 2076).
    void ChoosePlayerRow(int clickId);
    // A press while the map's reveal runs: ends the reveal at once.
    void SkipMapReveal();
    bool beingDestroyed_ = false;
    ItemLink guiItem_;
    bool webPageShown_ = false;
    bool surveySeen_ = false;
    bool pageLoaded_ = false;
    bool surveyPageLoaded_ = false;
    std::unique_ptr<WebListener> webListener_;
    std::unique_ptr<WebListener> replacedWebListener_;
    ItemLink htmlActor_;
    std::string surveyUrl_;
};
