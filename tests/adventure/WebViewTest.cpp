// The web core's key-message queue, the web-view item over the web-view
// stand-in, and the exit survey's listener replacing itself on "HtmlClose".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adventure/app/HtmlActor.h"
#include "adventure/app/WebCore.h"
#include "adventure/content/WebListener.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/webview/WebView.h"
#include "scene/RootItem.h"
#include "scene/SceneTime.h"
#include "shell/InputEvent.h"
#include "shell/ShellSettings.h"
#include "tests/scene/HostingTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

int gWebNow = 1000;
int WebNow() { return gWebNow; }

// Motion events carry the point in w3 and w4, button events in w4 and w5. So w4 is y in the one
// and x in the other, and a point read from the wrong pair lies elsewhere.
InputEvent Pointer(int kind, int x, int y) {
    InputEvent e;
    e.type = kind;
    if (kind == kEventMouseMotion) {
        e.w3 = x;
        e.w4 = y;
    } else {
        e.w2 = 1;
        e.w4 = x;
        e.w5 = y;
    }
    return e;
}

TEST(KeyMessages, OnlyKeyboardMessagesAreQueuedAndThePumpDropsThem) {
    // The queue is global and outlives a test, so messages left by an earlier one have to go
    // first.
    PumpWebCore();
    // 255 and 265 lie just outside the kept messages, and 256 and 264 are the outermost kept ones.
    // The order of the kept ones is checked too.
    for (unsigned message : {255u, 256u, 257u, 260u, 264u, 265u, 512u, 0u}) QueueKeyMessage(nullptr, message, 1, 2);
    std::vector<unsigned> queued;
    for (const KeyMessage& m : GetKeyMessages()) queued.push_back(m.message);
    EXPECT_EQ(queued, (std::vector<unsigned>{256, 257, 260, 264}));
    // Without a core (and without a view) they are dropped in the same frame.
    ASSERT_EQ(gWebCore, nullptr);
    PumpWebCore();
    EXPECT_TRUE(GetKeyMessages().empty());
}

TEST(KeyMessages, AQueueThatIsNeverPumpedStaysBounded) {
    PumpWebCore();
    // wParam carries the running index, which tells which messages survived. With 0 to max + 49
    // offered, the last one kept is max - 1: a full queue turns new messages away and does not
    // push old ones out.
    for (size_t i = 0; i < kMaxQueuedKeyMessages + 50; ++i) QueueKeyMessage(nullptr, 256, i, 0);
    EXPECT_EQ(GetKeyMessages().size(), kMaxQueuedKeyMessages);
    EXPECT_EQ(GetKeyMessages().back().wParam, kMaxQueuedKeyMessages - 1) << "the oldest are kept";
    PumpWebCore();
}

// The script owns the listener, so firstListener is a borrowed pointer. It may be used only while
// the script still holds that listener, as the current one or as the replaced one.
class WebScene : public ::testing::Test {
protected:
    void SetUp() override {
        gScreenWidth = 800;
        gScreenHeight = 600;
        SetSceneTimeSource(&WebNow);
        root = new RootItem;
        gRootItem = root;
        root->SetPaused(false);
        PumpWebCore();
        CreateWebCore(nullptr);
    }
    void TearDown() override {
        // The script and the item go first, while the core and the root still exist. Left to the
        // fixture's own destructor they would outlive both, since members are destroyed only after
        // TearDown() has returned.
        script.reset();
        actor.reset();
        DestroyWebCore();
        PumpWebCore();
        delete root;
        gRootItem = nullptr;
        SetSceneTimeSource(nullptr);
    }

    // The exit screen: the game flow in the root, the web-view item in it at
    // (100, 50) with a 200 x 100 view, the first listener in place and the
    // survey page loaded.
    void ShowSurvey() {
        script = std::make_unique<MinGameScript>();
        script->SetSurveyUrl("https://survey.test/servlet/website/ResponseForm?form=1");
        root->AddChild(script.get());
        actor = std::make_unique<HtmlActor>();
        actor->SetPosition(ts::Point(100, 50));
        actor->CreateView(&display, 200, 100, 3);
        ASSERT_NE(actor->GetView(), nullptr);
        script->AddChild(actor.get());
        script->SetHtmlActor(actor.get());
        auto first = std::make_unique<WebListener>(actor.get(), script.get());
        firstListener = first.get();
        script->SetWebListener(std::move(first));
        webview::WebView* view = actor->GetView();
        // The callback names and the listener must be in place before the load. The page reports
        // itself loaded without a pump or an update: APageLoadedSetsBothFlags finds the flags set
        // as soon as this method returns.
        view->setCallback("HtmlClose");
        view->setCallback("PageLoaded");
        view->setListener(firstListener);
        view->loadURL(script->GetSurveyUrl(), L"", "");
        script->SetWebPageShown(true);
    }

    InstalledMemoryDisplay display;
    RootItem* root = nullptr;
    std::unique_ptr<MinGameScript> script;
    std::unique_ptr<HtmlActor> actor;
    WebListener* firstListener = nullptr;
};

TEST_F(WebScene, APageLoadedSetsBothFlags) {
    ShowSurvey();
    EXPECT_TRUE(script->IsPageLoaded());
    EXPECT_TRUE(script->IsSurveyPageLoaded());
}

TEST_F(WebScene, EscClosesThePageAndTheNewListenerReplacesTheOld) {
    ShowSurvey();
    // Clears the flag left by the first load, so finding it set again below proves a second load.
    script->SetPageLoaded(false);
    webview::WebView* view = actor->GetView();
    QueueKeyMessage(nullptr, 256, 0x41, 0);  // 'A' does nothing
    QueueKeyMessage(nullptr, 256, 0x1B, 0);  // Esc
    // The update is where the item takes the queued keys, so it has to run before the pump, which
    // empties the queue.
    actor->Update();
    PumpWebCore();

    EXPECT_FALSE(script->IsWebPageShown());
    EXPECT_TRUE(script->marketingHasBeenFound);
    EXPECT_FALSE(actor->IsVisible());
    EXPECT_FALSE(actor->IsEnabled());
    WebListener* current = script->GetWebListener();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, firstListener);
    EXPECT_EQ(view->getListener(), current);
    EXPECT_EQ(current->GetItem(), actor.get());
    EXPECT_EQ(view->getURL(), script->GetSurveyUrl());
    EXPECT_TRUE(script->IsPageLoaded()) << "the form loaded again reports to the new listener";
    EXPECT_EQ(actor->GetParent(), script.get());

    // The old listener lives until the game flow's next update, then goes.
    EXPECT_TRUE(script->HasReplacedWebListener());
    // The listener is swapped out from inside its own callback, and deleting it there would
    // destroy an object whose method is still running. The script therefore holds it until this
    // update.
    script->Update();
    EXPECT_FALSE(script->HasReplacedWebListener());

    // The new listener closes the page the same way once it is shown again.
    script->marketingHasBeenFound = false;
    // Closing hid and disabled the item, and such an item ignores keys, so both have to be undone
    // before the second Esc.
    actor->SetVisible(true);
    actor->SetEnabled(true);
    QueueKeyMessage(nullptr, 256, 0x1B, 0);
    actor->Update();
    PumpWebCore();
    EXPECT_TRUE(script->marketingHasBeenFound);
    EXPECT_NE(script->GetWebListener(), current);
}

// The page waits hidden and disabled until the logo's sparkle shows it: the
// Esc keys the player presses meanwhile (the pause, the exit question) are
// not the page's and must not mark the promotion found.
TEST_F(WebScene, OnlyAShownEnabledPageTakesTheKeys) {
    // Esc is queued for all four combinations, and only visible together with enabled may close
    // the page. A close shows in two flags, which must agree with the same column.
    const struct {
        bool visible;
        bool enabled;
        bool closes;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        ShowSurvey();
        actor->SetVisible(c.visible);
        actor->SetEnabled(c.enabled);
        QueueKeyMessage(nullptr, 256, 0x1B, 0);
        actor->Update();
        PumpWebCore();
        EXPECT_EQ(script->marketingHasBeenFound, c.closes) << c.visible << c.enabled;
        EXPECT_EQ(script->IsWebPageShown(), !c.closes) << c.visible << c.enabled;
        script.reset();
        actor.reset();
    }
}

TEST_F(WebScene, AClickOnThePageClosesItToo) {
    ShowSurvey();
    // The item stands at (100, 50), so this is the point (50, 30) of the page. The press is taken
    // but leaves the page open; the release closes it.
    InputEvent press = Pointer(kEventButtonDown, 150, 80);
    InputEvent release = Pointer(kEventButtonUp, 150, 80);
    actor->HandleEvent(press);
    EXPECT_TRUE(press.handled);
    EXPECT_TRUE(script->IsWebPageShown());
    actor->HandleEvent(release);
    EXPECT_FALSE(script->IsWebPageShown());
    EXPECT_NE(script->GetWebListener(), firstListener);
}

TEST_F(WebScene, OtherCallbackNamesChangeNothing) {
    ShowSurvey();
    script->SetPageLoaded(false);
    // The listener is called directly, past the view. The second name differs from "HtmlClose"
    // only in case, so names have to match exactly.
    firstListener->onCallback(actor->GetView(), "SomethingElse", {});
    firstListener->onCallback(actor->GetView(), "htmlclose", {});
    EXPECT_TRUE(script->IsWebPageShown());
    EXPECT_FALSE(script->marketingHasBeenFound);
    EXPECT_FALSE(script->IsPageLoaded());
    EXPECT_EQ(script->GetWebListener(), firstListener);
    EXPECT_TRUE(actor->IsVisible());
}

TEST_F(WebScene, AListenerWhoseItemIsGoneOnlySetsTheFlags) {
    ShowSurvey();
    webview::WebView* view = actor->GetView();
    view->setListener(nullptr);
    actor.reset();  // the link in the listener is cleared
    // The flag is set even without an item, but no new listener takes over, because a replacement
    // would need an item to serve.
    firstListener->onCallback(nullptr, "HtmlClose", {});
    EXPECT_TRUE(script->marketingHasBeenFound);
    EXPECT_EQ(script->GetWebListener(), firstListener);
}

TEST_F(WebScene, ThePageIsRenderedIntoTheSurfaceAsAPlainPanel) {
    ShowSurvey();
    actor->Update();
    ImageData image;
    ASSERT_TRUE(ts::LockImageData(image, actor->GetSurface().Get(), nullptr, true, false));
    ASSERT_EQ(image.width, 200);
    const uint8_t* frame = image.data;
    // Row 50, column 100 at four bytes a pixel is the middle of the page, compared with its
    // corner. Rows are stepped by pitch, which may be larger than 200 * 4. Byte 3 is the alpha, so
    // both pixels must be opaque.
    const uint8_t* face = image.data + 50 * image.pitch + 100 * 4;
    EXPECT_NE(frame[0], face[0]);
    EXPECT_EQ(face[3], 255);
    EXPECT_EQ(frame[3], 255);
    actor->GetSurface()->Unlock();
}

// The first pixel of the item's surface, its four bytes.
uint32_t FirstPixel(HtmlActor& actor) {
    ImageData image;
    // This value differs from the mark 0x01020304 used below, so a failed lock cannot pass for a
    // pixel left undrawn.
    if (!ts::LockImageData(image, actor.GetSurface().Get(), nullptr, true, false)) return 0xDEADu;
    uint32_t v = 0;
    // Byte 0 becomes the lowest eight bits whatever the machine's byte order, and SetFirstPixel()
    // splits the value the same way: 0x01020304 is stored as 4, 3, 2, 1 and reads back unchanged.
    for (int i = 0; i < 4; ++i) v |= uint32_t(image.data[i]) << (8 * i);
    actor.GetSurface()->Unlock();
    return v;
}

void SetFirstPixel(HtmlActor& actor, uint32_t v) {
    ImageData image;
    ASSERT_TRUE(ts::LockImageData(image, actor.GetSurface().Get(), nullptr, false, true));
    for (int i = 0; i < 4; ++i) image.data[i] = uint8_t(v >> (8 * i));
    actor.GetSurface()->Unlock();
}

// The page is drawn only while the item is shown and only when the page
// changed: a hidden exit page left in the tree costs nothing per frame.
TEST_F(WebScene, OnlyAShownPageThatChangedIsRenderedAgain) {
    constexpr uint32_t kMark = 0x01020304u;
    // The rows build on each other and cannot be reordered. The reloads in the hidden and disabled
    // rows leave a change undrawn, which is why the fourth row draws without a reload of its own.
    // The fifth then finds nothing left to draw.
    struct Case {
        const char* what;
        bool visible, enabled;
        bool reload;   // a page loaded (or the view resized) before the update
        bool drawn;
    } cases[] = {
        {"shown, page unchanged", true, true, false, false},
        {"hidden", false, true, true, false},
        {"disabled", true, false, true, false},
        {"shown, page loaded while hidden", true, true, false, true},
        {"shown, drawn already", true, true, false, false},
        {"shown, page loaded again", true, true, true, true},
    };
    ShowSurvey();
    actor->Update();  // the first shown update draws the page
    const uint32_t panel = FirstPixel(*actor);
    // If the page's own first pixel equalled the mark, drawn and undrawn would look the same.
    ASSERT_NE(panel, kMark);
    for (const Case& c : cases) {
        SetFirstPixel(*actor, kMark);
        actor->SetVisible(c.visible);
        actor->SetEnabled(c.enabled);
        if (c.reload) actor->GetView()->loadURL(script->GetSurveyUrl(), L"", "");
        actor->Update();
        EXPECT_EQ(FirstPixel(*actor), c.drawn ? panel : kMark) << c.what;
    }
    // A page that changed while hidden is drawn once the item is shown.
    SetFirstPixel(*actor, kMark);
    actor->SetVisible(false);
    // A resize counts as a change of the page. The mark must survive the hidden update, and the
    // next shown update must replace it with no load in between.
    actor->Resize(180, 90);
    actor->Update();
    EXPECT_EQ(FirstPixel(*actor), kMark);
    actor->SetVisible(true);
    actor->Update();
    EXPECT_EQ(FirstPixel(*actor), panel) << "drawn when shown again";
}

TEST_F(WebScene, FocusFollowsPressesInsideAndOutside) {
    ShowSurvey();
    webview::WebView* view = actor->GetView();
    // The item covers x 100 to 299 and y 50 to 149. Motion inside is handled but gives no focus;
    // that takes a press.
    InputEvent move = Pointer(kEventMouseMotion, 120, 60);
    actor->HandleEvent(move);
    EXPECT_TRUE(move.handled);
    EXPECT_FALSE(actor->IsFocused());

    InputEvent inside = Pointer(kEventButtonDown, 120, 60);
    actor->HandleEvent(inside);
    EXPECT_TRUE(actor->IsFocused());
    EXPECT_TRUE(view->isFocused());

    InputEvent outside = Pointer(kEventButtonDown, 50, 60);
    actor->HandleEvent(outside);
    EXPECT_FALSE(outside.handled);
    EXPECT_FALSE(actor->IsFocused());
    EXPECT_FALSE(view->isFocused());

    // (299, 149) is the last pixel inside. x 300, used below, is the first one outside, since 100
    // + 200 is no longer part of the item.
    InputEvent again = Pointer(kEventButtonDown, 299, 149);
    actor->HandleEvent(again);
    EXPECT_TRUE(view->isFocused()) << "focused again before the button goes down";
    InputEvent pastEdge = Pointer(kEventButtonUp, 300, 60);
    actor->HandleEvent(pastEdge);
    EXPECT_FALSE(pastEdge.handled) << "the right edge is outside";
}

TEST_F(WebScene, ASecondViewIsNeverMadeAndNoCoreMakesNone) {
    ShowSurvey();
    webview::WebView* view = actor->GetView();
    const int made = display.surfacesMade;
    actor->CreateView(&display, 400, 300, 3);
    EXPECT_EQ(actor->GetView(), view);
    EXPECT_EQ(display.surfacesMade, made);

    // From here no core exists, so the second item gets neither view nor surface and has to cope
    // with events all the same. TearDown() calls DestroyWebCore() once more after this.
    DestroyWebCore();
    HtmlActor empty;
    empty.CreateView(&display, 100, 100, 3);
    EXPECT_EQ(empty.GetView(), nullptr);
    EXPECT_FALSE(empty.GetSurface());
    InputEvent press = Pointer(kEventButtonDown, 10, 10);
    empty.HandleEvent(press);
    EXPECT_FALSE(press.handled);
}

TEST_F(WebScene, AViewLargerThanATextureRendersIntoASplitSurface) {
    // 300 x 200 is over this limit in both directions, yet the surface must report its full width
    // and lock as one image.
    display.maxTexture = 128;
    HtmlActor big;
    big.CreateView(&display, 300, 200, 3);
    ASSERT_NE(big.GetView(), nullptr);
    ASSERT_TRUE(big.GetSurface());
    EXPECT_FALSE(big.GetSurface()->IsHardware());
    EXPECT_EQ(big.GetSurface()->GetWidth(), 300);
    big.Update();
    ImageData image;
    ASSERT_TRUE(ts::LockImageData(image, big.GetSurface().Get(), nullptr, true, false));
    EXPECT_EQ(image.data[size_t(199) * image.pitch + 299 * 4 + 3], 255) << "the far corner was rendered";
    big.GetSurface()->Unlock();
}

TEST(SurveySetting, AnHttpsDefaultAndOnlyWebAddressesFromTheFile) {
    ts::ShellSettings settings;
    EXPECT_EQ(settings.SurveyUrl().rfind("https://", 0), 0u);
    EXPECT_NE(settings.SurveyUrl().find("servlet/website/ResponseForm?"), std::string::npos);
    kxtest::TempDir dir;
    const std::string path = dir / "shell.cfg";
    kxtest::WriteFileBytes(path, "[shell]\nsurveyUrl=javascript:alert(1)\n");
    ASSERT_TRUE(settings.LoadFile(path));
    EXPECT_EQ(settings.SurveyUrl().rfind("https://", 0), 0u);
    // The test leaves open whether such an address is refused or altered; it only demands that no
    // space ends up in the setting.
    kxtest::WriteFileBytes(path, "[shell]\nsurveyUrl=https://a.test/x y\n");
    ASSERT_TRUE(settings.LoadFile(path));
    EXPECT_EQ(settings.SurveyUrl().find(' '), std::string::npos);
    kxtest::WriteFileBytes(path, "[shell]\nsurveyUrl=https://forms.test/servlet/website/ResponseForm?f=2\n");
    ASSERT_TRUE(settings.LoadFile(path));
    EXPECT_EQ(settings.SurveyUrl(), "https://forms.test/servlet/website/ResponseForm?f=2");
}

}  // namespace
