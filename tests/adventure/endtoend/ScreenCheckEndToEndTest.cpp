// The screen check itself, on the real main menu of the sample set: the
// menu as shipped shows no fault, and each way a screen falls apart, made
// by hand on the live item tree for a few frames, is reported: a label
// pushed half past the screen's edge, one pushed half out of its button,
// a part of the search scene's side controls shown on the menu, and the
// menu's pictures gone, leaving a screen of one flat colour.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "adventure/flow/GameFlowNames.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"
#include "tests/adventure/endtoend/EndToEndInput.h"
#include "tests/adventure/endtoend/ScreenCheck.h"
#include "tests/support/FrontBuffer.h"

#ifdef KX_HAS_SAMPLE_SET

namespace {

// A shown text of the menu that sits on a button or panel.
TextBlock* LabelOnAPanel(MinGameScript& s) {
    std::vector<Item*> items;
    screencheck::Walk(&s, items);
    for (Item* item : items) {
        auto* text = dynamic_cast<TextBlock*>(item);
        ts::Rect box;
        if (!text || !screencheck::Shown(text) || !screencheck::TextBox(*text, box)) continue;
        if (!screencheck::PanelUnder(items, *text, box)) continue;
        return text;
    }
    return nullptr;
}

struct Breaking {
    const char* name;
    // Breaks the screen and answers how to put it back; null: not possible.
    std::function<std::function<void()>(MinGameScript&)> apply;
    const char* fault;  // a part of the fault the check must report
};

class ScreenCheckEndToEndTest : public e2etest::GameFolderTest {};

TEST_F(ScreenCheckEndToEndTest, TheShippedMenuPassesAndEachBrokenScreenIsReported) {
    const std::vector<Breaking> breakings = {
        {"a label pushed half past the right edge",
         [](MinGameScript& s) -> std::function<void()> {
             TextBlock* text = LabelOnAPanel(s);
             ts::Rect box;
             if (!text || !screencheck::TextBox(*text, box)) return nullptr;
             const ts::Point was = text->GetPosition();
             text->SetPosition(ts::Point(was.x + (screencheck::kWidth - box.width / 2) - box.x, was.y));
             return [text, was] { text->SetPosition(was); };
         },
         "runs off the screen"},
        {"a label pushed half out of its button",
         [](MinGameScript& s) -> std::function<void()> {
             TextBlock* text = LabelOnAPanel(s);
             ts::Rect box;
             if (!text || !screencheck::TextBox(*text, box)) return nullptr;
             std::vector<Item*> items;
             screencheck::Walk(&s, items);
             const Actor* panel = screencheck::PanelUnder(items, *text, box);
             if (!panel) return nullptr;
             const ts::Rect r = panel->GetScreenRect();
             const ts::Point was = text->GetPosition();
             // Its middle still on the button, its right half beyond it.
             text->SetPosition(ts::Point(was.x + (r.x + r.width - box.width / 2 - 2) - box.x, was.y));
             return [text, was] { text->SetPosition(was); };
         },
         "runs out of the button or panel under it"},
        {"a part of the search scene's side controls shown on the menu",
         [](MinGameScript& s) -> std::function<void()> {
             Item* part = nullptr;
             for (Item* candidate : {static_cast<Item*>(s.counterText1.get()), static_cast<Item*>(s.inventoryBack.get()),
                                     static_cast<Item*>(s.jewelCounter.get()), static_cast<Item*>(s.clockBack.get())})
                 if (!part && candidate) part = candidate;
             if (!part) return nullptr;
             std::vector<Item*> hidden;
             for (Item* i = part; i; i = i->GetParent())
                 if (!i->IsVisible()) hidden.push_back(i);
             for (Item* i : hidden) i->SetVisible(true);
             return [hidden] {
                 for (Item* i : hidden) i->SetVisible(false);
             };
         },
         "is drawn here"},
        {"the menu's pictures gone, leaving the screen one flat colour",
         [](MinGameScript& s) -> std::function<void()> {
             Item* menu = &s.mainMenuScriptItem;
             if (!menu->IsVisible()) return nullptr;
             menu->SetVisible(false);
             return [menu] { menu->SetVisible(true); };
         },
         "one flat colour"},
    };

    auto* game = new e2etest::GuardedGame(6000);
    std::vector<std::string> shippedFaults;
    std::vector<std::vector<std::string>> found(breakings.size());
    std::vector<bool> applied(breakings.size(), false);
    size_t next = 0;
    int still = 0, wait = 0;
    bool shippedRead = false;
    std::function<void()> restore;
    game->afterFrame = [&]() {
        MinGameScript* s = game->GetScript();
        if (!s || game->IsLoading() || !e2etest::InState(*s, State::kMainMenu)) {
            still = 0;
            return;
        }
        if (++still < 90) return;  // the menu's fades are over
        std::vector<uint32_t> picture;
        if (!shippedRead) {
            kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
            shippedFaults = screencheck::Faults(*s, picture);
            shippedRead = true;
            return;
        }
        if (next >= breakings.size()) {
            ts::ApplicationWin32::GetInstance()->PostQuit();
            return;
        }
        if (!restore && wait == 0) {
            restore = breakings[next].apply(*s);
            applied[next] = restore != nullptr;
            if (!restore) {
                ++next;
                return;
            }
            wait = 3;  // drawn before it is read
            return;
        }
        if (--wait > 0) return;
        kxtest::ReadFrontBuffer(ts::ApplicationWin32::GetInstance()->GetDisplayDX(), picture);
        found[next] = screencheck::Faults(*s, picture);
        restore();
        restore = nullptr;
        ++next;
    };
    ts::ApplicationWin32::GetInstance()->Run(game, "");

    ASSERT_TRUE(shippedRead) << "the main menu never stood still";
    EXPECT_TRUE(shippedFaults.empty()) << ::testing::PrintToString(shippedFaults);
    for (size_t i = 0; i < breakings.size(); ++i) {
        SCOPED_TRACE(breakings[i].name);
        ASSERT_TRUE(applied[i]) << "the menu has nothing to break this way";
        bool reported = false;
        for (const std::string& fault : found[i]) reported = reported || fault.find(breakings[i].fault) != std::string::npos;
        EXPECT_TRUE(reported) << "expected \"" << breakings[i].fault << "\" among " << ::testing::PrintToString(found[i]);
    }
}

}  // namespace

#endif
