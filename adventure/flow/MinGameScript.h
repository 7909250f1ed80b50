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

#include "scene/ItemLink.h"
#include "scene/StateMachine.h"

class HtmlActor;
class WebListener;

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

private:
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
