// The sample game's tips that are shown where the level list places them
// (not fitted to the screen nor set beside an object): laid out from the
// sample's own level list, each panel lies whole on the screen, so that a
// player can read it and reach its OK button.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/adventure/support/EffectsFixture.h"

namespace {

using effectstest::EffectsTest;

std::string SampleLevelList() {
    std::ifstream in(std::string(KX_CONTENT_DIR) + "/xml/scripts/levels.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleToolTipsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        script->CreateToolTip();
        const std::string list = SampleLevelList();
        ASSERT_FALSE(list.empty());
        WriteScript("xml/scripts/levels.xml", list);
        script->ReadLevelList();
        ASSERT_TRUE(script->hogTips && script->guiTips && script->mapTips && script->upgradeTips &&
                    script->advTips && script->timerTip && script->spotlightTip);
    }
};

TEST_F(SampleToolTipsTest, TipsShownAtTheirOwnPlaceLieWholeOnTheScreen) {
    // Which tips the game lays out at the place their data gives: the
    // timer's, the dark scene's, the scene's third (it points at no object), every tip of the
    // purse, the map and the shop, and the adventure item's first two.
    struct Shown {
        std::string which;
        const ToolTipRecord* tip;
    };
    std::vector<Shown> shown = {{"timer", script->timerTip.get()}, {"spotlight", script->spotlightTip.get()}};
    ASSERT_GT(script->hogTips->tips.size(), 2u);
    shown.push_back({"search 2", &script->hogTips->tips[2]});
    ASSERT_GT(script->advTips->tips.size(), 1u);
    for (size_t i = 0; i < 2; ++i) shown.push_back({"adventure " + std::to_string(i), &script->advTips->tips[i]});
    for (auto* set : {script->guiTips.get(), script->mapTips.get(), script->upgradeTips.get()})
        for (const ToolTipRecord& tip : set->tips) shown.push_back({"screen", &tip});
    for (const Shown& s : shown) {
        script->LayoutToolTip(*s.tip);
        const ts::Point at = script->toolTipBack->GetPosition();
        const int w = script->toolTipBack->GetWidth(), h = script->toolTipBack->GetHeight();
        ASSERT_EQ(w, effectstest::kPanelWidth);
        EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + w <= 800 && at.y + h <= 600)
            << s.which << " \"" << std::string(s.tip->text.begin(), s.tip->text.end()) << "\" at " << at.x << ","
            << at.y;
    }
}

}  // namespace
