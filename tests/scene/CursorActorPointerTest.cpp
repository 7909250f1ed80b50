// The cursor actor's picture: one that loads is drawn and the system
// cursor is hidden; one that is missing, cannot be decoded or is not
// defined at all is not drawn (no placeholder square under the pointer),
// and the system's own pointer shows while the actor would.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActorTestSupport.h"
#include "WidgetDrawSupport.h"
#include "scene/CursorActor.h"
#include "scene/RootItem.h"

namespace {

std::vector<bool> gSystemCursorShown;
void RecordSystemCursor(bool visible) { gSystemCursorShown.push_back(visible); }

// Counts the frames in which its parent draws what it holds.
class DrawProbe : public Item {
public:
    void Draw(const DrawContext&) override { ++draws; }
    int draws = 0;
};

class CursorActorPointerTest : public ActorSceneTest {
protected:
    void SetUp() override {
        ActorSceneTest::SetUp();
        gSystemCursorShown.clear();
        CursorActor::SetCursorVisibility(&RecordSystemCursor);
    }
    void TearDown() override {
        CursorActor::SetCursorVisibility(nullptr);
        ActorSceneTest::TearDown();
    }
};

struct PointerCase {
    const char* what;
    const char* definition;  // null: "pointer" is not defined
    const char* file;        // null: no file
    bool systemPointer;
};

const PointerCase kPointerCases[] = {
    {"a picture that loads", "<image id='pointer' file='img/pointer.png'/>", "png", false},
    {"a missing picture", "<image id='pointer' file='img/pointer.png'/>", nullptr, true},
    {"a picture that cannot be decoded", "<image id='pointer' file='img/pointer.png'/>", "not a picture", true},
    {"no picture defined", nullptr, nullptr, true},
};

TEST_F(CursorActorPointerTest, APointerPictureThatCannotBeLoadedLeavesTheSystemPointerShown) {
    for (const PointerCase& c : kPointerCases) {
        SCOPED_TRACE(c.what);
        gSystemCursorShown.clear();
        // A manager of its own: each case loads its picture anew.
        manager = std::make_unique<ResourceManager>(&loader, &display, &fileSystem);
        gResourceManager = manager.get();
        std::error_code ignored;
        restest::fs::remove(restest::ResourceTest::root.path() + "/img/pointer.png", ignored);
        if (c.file) Write("img/pointer.png", std::string(c.file) == "png" ? restest::MakePng(32, 32) : c.file);
        if (c.definition) {
            XmlData list;
            ASSERT_TRUE(list.Parse(std::string("<r>") + c.definition + "</r>", L""));
            manager->LoadDefinitions(list, nullptr);
        }
        restest::LogWatch log;

        CursorActor cursor;
        cursor.SetAnimByName(L"pointer", -1, -1);
        DrawProbe probe;
        cursor.AddChild(&probe);
        root->AddChild(&cursor);
        EXPECT_EQ(cursor.UsesSystemPointer(), c.systemPointer);
        EXPECT_EQ(gSystemCursorShown, std::vector<bool>{c.systemPointer});
        widgettest::RecordingDisplay screen;
        root->DrawRoot(&screen);
        EXPECT_EQ(probe.draws, c.systemPointer ? 0 : 1) << "the cursor actor's picture is drawn only when it loaded";
        if (c.definition && c.systemPointer)
            EXPECT_EQ(log.Count(L"ERROR: can't load or find animation:\nid: 'pointer' path: 'img/pointer.png'\n"), 1);

        // The game hides its pointer (an object held) and shows it again;
        // the system's pointer follows only when it stands in.
        cursor.SetVisible(false);
        cursor.SetVisible(true);
        cursor.SetVisible(true);
        const std::vector<bool> afterHiding =
            c.systemPointer ? std::vector<bool>{true, false, true} : std::vector<bool>{false};
        EXPECT_EQ(gSystemCursorShown, afterHiding);
        root->RemoveChild(&cursor);
        EXPECT_TRUE(gSystemCursorShown.back());
        cursor.RemoveChild(&probe);
    }
}

TEST_F(CursorActorPointerTest, APictureThatLoadsLaterHidesTheSystemPointerAgain) {
    Write("img/pointer.png", restest::MakePng(32, 32));
    XmlData list;
    ASSERT_TRUE(list.Parse("<r><image id='pointer' file='img/pointer.png'/>"
                           "<image id='gone' file='img/gone.png'/></r>",
                           L""));
    manager->LoadDefinitions(list, nullptr);
    CursorActor cursor;
    cursor.SetAnimByName(L"gone", -1, -1);
    root->AddChild(&cursor);
    cursor.SetAnimByName(L"pointer", -1, -1);
    EXPECT_FALSE(cursor.UsesSystemPointer());
    EXPECT_EQ(gSystemCursorShown, (std::vector<bool>{true, false}));
    root->RemoveChild(&cursor);
}

}  // namespace
