// Controls from settings files: the factory, the common keys, each kind
// from a small description, the animation's timing, radio sets, the
// background's fades, building a description's controls in key order, and
// controls whose item could not be made.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/ControlAnimation.h"
#include "framework/dialogs/ControlBackground.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/ControlCheckBox.h"
#include "framework/dialogs/ControlLabel.h"
#include "framework/dialogs/ControlLine.h"
#include "framework/dialogs/DialogItem.h"
#include "tests/framework/dialogs/DescriptionSupport.h"

namespace {

using desctest::FontKeys;

// Builds controls from short settings texts on the base fixture's dialog. A control goes through
// three steps, which the tests examine apart: the factory picks the kind, Load reads the keys, and
// AddTo makes the dialog item.
class ControlTest : public desctest::DescriptionFixture {
 protected:
  // The control of section [c] of the text, loaded and added to the dialog.
  std::unique_ptr<Control> Build(const std::string& text, bool* loaded = nullptr) {
    cfg = Settings(text);
    std::unique_ptr<Control> control(Control::CreateControlFromConfig(cfg.get(), L"c"));
    // With no control made, *loaded keeps the value the caller gave it.
    if (!control) return control;
    const bool ok = control->Load(cfg.get(), L"c");
    if (loaded) *loaded = ok;
    // Added even when Load has failed, so tests can see what an incomplete description leaves in
    // the dialog.
    control->AddTo(dialog);
    return control;
  }
  // The file of the latest Build. The next call replaces it, even while a control from an earlier
  // call is still in use.
  std::unique_ptr<ConfigFile> cfg;
};

TEST_F(ControlTest, FactoryMakesTheKindItsTypeNamesExactly) {
  const struct {
    const char* type;
    int kind;  // 0: no control
  } cases[] = {
      {"animation", 1}, {"background", 2}, {"button", 3},  {"checkbox", 4}, {"input", 5},  {"label", 6},
      {"radio", 7},     {"radioset", 8},   {"slider", 9},  {"textbox", 10}, {"line", 11}, {"listbox", 12},
      {"Button", 0},    {"buttons", 0},    {"", 0},        {nullptr, 0},
  };
  for (const auto& c : cases) {
    // A null type leaves the key out altogether, which is a different case from the empty "type=".
    const std::string text = c.type ? std::string("[c]\ntype=") + c.type + "\n" : "[c]\nid=3\n";
    auto file = Settings(text);
    std::unique_ptr<Control> control(Control::CreateControlFromConfig(file.get(), L"c"));
    if (c.kind == 0) {
      EXPECT_EQ(control, nullptr) << (c.type ? c.type : "(no type)");
    } else {
      ASSERT_NE(control, nullptr) << c.type;
      EXPECT_EQ(control->GetKind(), c.kind) << c.type;
      // Neither Load nor AddTo has run here, and the item does not exist before AddTo.
      EXPECT_EQ(control->GetItem(), nullptr) << "made, not added";
    }
  }
}

TEST_F(ControlTest, CommonKeysReachTheItem) {
  // The two flags treat a 2 differently: nomargins takes effect at 1 but not at 2, while visible
  // is off at 0 and on at 2 or when left out.
  const struct {
    const char* keys;
    bool noMargins;
    bool visible;
  } cases[] = {
      {"nomargins=1\n", true, true},  {"nomargins=2\n", false, true}, {"visible=2\n", false, true},
      {"visible=0\n", false, false},  {"", false, true},
  };
  for (const auto& c : cases) {
    auto control = Build("[c]\ntype=label\nstr=Hello\n" + FontKeys() + c.keys);
    ASSERT_NE(control->GetItem(), nullptr) << c.keys;
    EXPECT_EQ(control->GetNoMargins(), c.noMargins) << c.keys;
    EXPECT_EQ(control->GetItem()->GetVisible(), c.visible) << c.keys;
  }
  auto control = Build("[c]\ntype=label\nstr=Hi\nid=9\npin=5\nMouseClickSound=tick\nMouseUpSound=up\n" + FontKeys());
  // Without a pos key both coordinates are -1.
  EXPECT_EQ(control->GetPos().x, -1);
  EXPECT_EQ(control->GetPos().y, -1);
  EXPECT_EQ(control->GetItem()->GetID(), 9);
  EXPECT_EQ(control->GetItem()->GetMouseClickSound(), L"tick");
  EXPECT_EQ(control->GetItem()->GetMouseUpSound(), L"up");
}

TEST_F(ControlTest, MoveKeepsTheControlsOwnPosition) {
  auto control = Build("[c]\ntype=label\nstr=Hello\npos=12,34\n" + FontKeys());
  ASSERT_NE(control->GetItem(), nullptr);
  EXPECT_EQ(control->GetItem()->GetX(), 12);
  // Move shifts the item alone. The position read from the file stays at 12,34, so it can still be
  // asked for after a move.
  control->Move(70, 80);
  EXPECT_EQ(control->GetItem()->GetX(), 70);
  EXPECT_EQ(control->GetItem()->GetY(), 80);
  EXPECT_EQ(control->GetPos().x, 12);
  EXPECT_EQ(control->GetPos().y, 34);
}

TEST_F(ControlTest, EachKindFromASmallDescription) {
  const int helloW = font->TextDim(L"Hello").w;
  const int helloH = font->TextDim(L"Hello").h;
  // A failed Load and a missing item are separate results. A label without str fails but still
  // shows one blank, and a slider without its knob fails but keeps an item of the track's size; a
  // button without its image has no item. The background loads well and has a size, yet never gets
  // an item. In the widths, the check box adds 8 between box and text, where the radio adds its
  // indent of 4. The line counts both ends: 10 to 50 is 41 high.
  const struct {
    const char* name;
    std::string text;
    bool loaded;
    int itemKind;  // 0: no item
    int w, h;
  } cases[] = {
      {"label", "type=label\nstr=Hello\n" + FontKeys(), true, DialogItem::kText, helloW, 0},
      {"label without str", "type=label\n" + FontKeys(), false, DialogItem::kText, font->TextDim(L" ").w, 0},
      {"button", "type=button\nimg=img/button.bmp\n", true, DialogItem::kButton, 60, 30},
      {"button without image", "type=button\nimg=img/none.bmp\n", false, 0, 0, 0},
      {"check box", "type=checkbox\nimg=img/box.bmp\nstr=Hello\n" + FontKeys(), true, DialogItem::kCheckBox,
       16 + helloW + 8, std::max(helloH, 16)},
      {"check box without image", "type=checkbox\nstr=Hello\n" + FontKeys(), false, 0, 0, 0},
      {"radio", "type=radio\nimg=img/box.bmp\nstr=Hello\nindent=4\n" + FontKeys(), true, DialogItem::kRadioButton,
       16 + helloW + 4, std::max(helloH, 16)},
      {"input", "type=input\nstr=Ann\ndim=120,22\n" + FontKeys(), true, DialogItem::kTextInput, 120, 22},
      {"text box", "type=textbox\nstr=Hello there\ndim=90,40\n" + FontKeys(), true, DialogItem::kTextBox, 90, 40},
      {"list box", "type=listbox\ndim=150,80\n" + FontKeys(), true, DialogItem::kListBox, 150, 80},
      {"list box without font", "type=listbox\ndim=150,80\n", false, 0, 0, 0},
      {"slider", "type=slider\nleftimage=img/track.bmp\nknobimage=img/knob.bmp\n", true, DialogItem::kSlider, 100, 8},
      {"slider without knob", "type=slider\nleftimage=img/track.bmp\n", false, DialogItem::kSlider, 100, 8},
      {"line", "type=line\nupperleft=10,10\nlowerright=10,50\n", true, DialogItem::kLine, 1, 41},
      {"animation", "type=animation\nimg=img/anim.bmp\nframes=3\n", true, DialogItem::kImage, 10, 10},
      {"animation without image", "type=animation\nframes=3\n", false, 0, 0, 0},
      {"background", "type=background\nimg=img/tile.bmp\n", true, 0, 20, 20},
  };
  for (const auto& c : cases) {
    // Starts as the wrong answer, so the check below passes only if Build has stored what Load
    // returned.
    bool loaded = !c.loaded;
    auto control = Build("[c]\n" + c.text, &loaded);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(loaded, c.loaded) << c.name;
    if (c.itemKind == 0) {
      EXPECT_EQ(control->GetItem(), nullptr) << c.name;
    } else {
      ASSERT_NE(control->GetItem(), nullptr) << c.name;
      EXPECT_EQ(control->GetItem()->GetType(), c.itemKind) << c.name;
    }
    EXPECT_EQ(control->GetW(), c.w) << c.name;
    EXPECT_EQ(control->GetH(), c.h) << c.name;
  }
}

TEST_F(ControlTest, KindDefaults) {
  auto label = Build("[c]\ntype=label\n");
  auto* l = static_cast<ControlLabel*>(label.get());
  EXPECT_EQ(l->GetText(), L" ");
  EXPECT_EQ(l->GetJustify(), 2);
  EXPECT_EQ(l->GetShadowDepth(), 2);
  // The default dim of 40 by 15 is not the room the label takes: with no item, GetW gives 0
  // further down.
  EXPECT_EQ(l->GetDim().w, 40);
  EXPECT_EQ(l->GetDim().h, 15);
  EXPECT_EQ(l->GetItem(), nullptr) << "no font: no text item";
  EXPECT_EQ(label->GetW(), 0);

  auto input = Build("[c]\ntype=input\n" + FontKeys());
  EXPECT_EQ(input->GetID(), 6);
  EXPECT_EQ(static_cast<ControlInput*>(input.get())->GetLimit(), 12);
  EXPECT_TRUE(static_cast<ControlInput*>(input.get())->GetAlphaNumeric());

  auto button = Build("[c]\ntype=button\nimg=img/button.bmp\n");
  auto* b = static_cast<ControlButton*>(button.get());
  EXPECT_EQ(b->GetExitCode(), 1);
  EXPECT_FALSE(b->GetEnterKey());
  EXPECT_EQ(b->GetItem()->GetExit(), 1);

  // An exitcode of 0 that is written out must win over the default of 1, so a zero is not the same
  // as a missing key. enabled=0 reaches the item as inactive.
  auto disabled = Build("[c]\ntype=button\nimg=img/button.bmp\nenabled=0\nexitcode=0\n");
  EXPECT_TRUE(disabled->GetItem()->GetInactive());
  EXPECT_EQ(disabled->GetItem()->GetExit(), 0);
}

TEST_F(ControlTest, LabelsStartFromTheThemesControlLabelSection) {
  // The skin is on disk before the Framework is made below. The label built from it has no font
  // key of its own, so it gets an item only if the theme supplies the font.
  std::ofstream(root / "cfg" / "skin.cfg") << "[controllabel]\njustify=3\n" << FontKeys()
                                           << "col=43,42,51,255\nshadowdepth=0\nshadowcol=1,2,3,255\n";
  Framework::UseArguments({L"game"}, false);
  {
    // Declared ahead of the controls, so it is destroyed after them; the block ends its life
    // before ExitChecks runs.
    Framework framework;
    auto control = Build("[c]\ntype=label\nstr=Hello\n");
    auto* l = static_cast<ControlLabel*>(control.get());
    EXPECT_EQ(l->GetJustify(), 3);
    EXPECT_EQ(l->GetShadowDepth(), 0);
    EXPECT_EQ(l->GetColor().r, 43);
    ASSERT_NE(l->GetFont(), nullptr) << "the theme's font";
    ASSERT_NE(l->GetItem(), nullptr);
    // The section's own keys win.
    auto own = Build("[c]\ntype=label\nstr=Hello\njustify=1\nshadowdepth=2\n");
    EXPECT_EQ(static_cast<ControlLabel*>(own.get())->GetJustify(), 1);
    EXPECT_EQ(static_cast<ControlLabel*>(own.get())->GetShadowDepth(), 2);
  }
  Framework::ExitChecks();
  // Takes back the argument list set above, which would otherwise stay in force for later tests in
  // the process.
  Framework::UseProcessCommandLine();
}

TEST_F(ControlTest, AnimationHoldsTheFirstAndLastFrames) {
  // repeatstart and repeatend multiply the time that the first and last frames are held: 2 * 100 =
  // 200 ms for frame 0 and 3 * 100 = 300 ms for frame 2. With 100 ms for frame 1, a full loop
  // takes 600 ms.
  auto control = Build("[c]\ntype=animation\nimg=img/anim.bmp\nframes=3\nspeed=100\nrepeatstart=2\nrepeatend=3\nloops=2\n");
  auto* a = static_cast<ControlAnimation*>(control.get());
  ASSERT_TRUE(a->IsRunning());
  std::vector<std::pair<unsigned, int>> changes;
  int last = a->GetCurrentFrame();
  // Runs on well past the last change at 1000, so a third loop would show up as extra entries. The
  // steps of 10 ms land exactly on every expected change.
  for (unsigned t = 0; t <= 1500; t += 10) {
    a->Animate(t);
    // The first call is recorded whether or not it changes the frame. Here it does: the step from
    // 0 to 1 is due at once, so the first hold of frame 0 is skipped.
    if (a->GetCurrentFrame() != last || changes.empty()) changes.emplace_back(t, a->GetCurrentFrame());
    last = a->GetCurrentFrame();
  }
  // Frame 1 for 100 ms, frame 2 for 300, frame 0 for 200; two loops.
  const std::vector<std::pair<unsigned, int>> expected = {{0, 1}, {100, 2}, {400, 0}, {600, 1}, {700, 2}, {1000, 0}};
  EXPECT_EQ(changes, expected);
  EXPECT_FALSE(a->IsRunning());
  EXPECT_EQ(a->GetItem()->GetCurrentFrame(), 0);

  // Reset makes the finished animation run again from the given time, and the first step is again
  // due immediately, as it was at 0.
  a->Reset(2000);
  EXPECT_TRUE(a->IsRunning());
  a->Animate(2000);
  EXPECT_EQ(a->GetCurrentFrame(), 1);
}

TEST_F(ControlTest, AnimationLoopsAndDirection) {
  auto never = Build("[c]\ntype=animation\nimg=img/anim.bmp\nframes=3\nloops=0\n");
  auto* n = static_cast<ControlAnimation*>(never.get());
  EXPECT_FALSE(n->IsRunning());
  // With loops=0 the animation counts as finished from the start, so even a late time leaves it on
  // frame 0.
  n->Animate(1000);
  EXPECT_EQ(n->GetCurrentFrame(), 0);

  // Direction 0 runs backwards, so the first step wraps from frame 0 to frame 2. Without a
  // repeatend key the last frame is held for one interval only, which brings frame 1 at 50; the
  // call at 60 comes 10 ms into the next interval.
  auto back = Build("[c]\ntype=animation\nimg=img/anim.bmp\nframes=3\ndirection=0\nspeed=50\nloops=3\n");
  auto* b = static_cast<ControlAnimation*>(back.get());
  b->Animate(0);
  EXPECT_EQ(b->GetCurrentFrame(), 2);
  b->Animate(50);
  EXPECT_EQ(b->GetCurrentFrame(), 1);
  b->Animate(60);
  EXPECT_EQ(b->GetCurrentFrame(), 1) << "not due yet";
}

TEST_F(ControlTest, RadioSetEntriesEndAtTheFirstMissingNumber) {
  // The id names the group and subid numbers its first entry; later entries count up from there.
  // Easy is 10 and Hard is 11, so setsubid=11 picks Hard.
  const std::string base = "[c]\ntype=radioset\nimg=img/box.bmp\nid=4\nsubid=10\nsetsubid=11\npos=5,5\n" + FontKeys();
  auto two = Build(base + "text1=Easy\ntext2=Hard\n");
  auto* set = static_cast<ControlRadioSet*>(two.get());
  ASSERT_EQ(set->GetEntries().size(), 2u);
  ASSERT_EQ(set->GetRadioItems().size(), 2u);
  // The set has several items, and GetItem answers the last of them.
  EXPECT_EQ(set->GetItem(), set->GetRadioItems().back());
  EXPECT_EQ(dialog->GetActiveRadioItemSubID(4), 11) << "setsubid selects the second";
  EXPECT_GT(set->GetRadioItems()[1]->GetY(), set->GetRadioItems()[0]->GetY());
  const int lineH = std::max(font->TextDim(L" ").h, 16);
  // The gap of 10 lies between the rows, with none after the last. A row is as high as the taller
  // of its text and the 16 of the box.
  EXPECT_EQ(set->GetH(), 2 * lineH + 10);

  // The first entry goes to the given point and the others are stacked below it at the same x,
  // each row starting 10 under the one before.
  set->Move(30, 40);
  EXPECT_EQ(set->GetRadioItems()[0]->GetY(), 40);
  const int firstH = std::max(set->GetRadioItems()[0]->GetFrameHeight(), set->GetRadioItems()[0]->GetTextSize().h);
  EXPECT_EQ(set->GetRadioItems()[1]->GetY(), 40 + firstH + 10);
  EXPECT_EQ(set->GetRadioItems()[1]->GetX(), 30);

  // Numbers are tried in turn from text1, so the missing text2 ends the search and text3 is not
  // reached.
  auto gap = Build(base + "text1=Easy\ntext3=Hard\n");
  EXPECT_EQ(static_cast<ControlRadioSet*>(gap.get())->GetEntries().size(), 1u);

  // Without entries the set has no item and takes no room.
  auto none = Build(base);
  EXPECT_EQ(none->GetItem(), nullptr);
  EXPECT_EQ(none->GetW(), 0);
  EXPECT_EQ(none->GetH(), 0);
}

TEST_F(ControlTest, BackgroundFadeKeys) {
  // fadetime serves both directions, and fadeintime or fadeouttime replaces it for its own one:
  // 300 with fadeintime=100 gives 100 in and 300 out. A time of 0 is raised to 1, which is also
  // the value when no key is given.
  const struct {
    const char* keys;
    int in, out;
  } cases[] = {
      {"fadetime=300\nfadeouttime=0\n", 300, 1},
      {"fadetime=300\nfadeintime=100\n", 100, 300},
      {"", 1, 1},
  };
  for (const auto& c : cases) {
    auto control = Build(std::string("[c]\ntype=background\nimg=img/tile.bmp\n") + c.keys);
    auto* b = static_cast<ControlBackground*>(control.get());
    EXPECT_EQ(b->GetFadeInTime(), c.in) << c.keys;
    EXPECT_EQ(b->GetFadeOutTime(), c.out) << c.keys;
    EXPECT_EQ(b->GetFadeTime(), c.in) << c.keys;
    // The cases share one dialog, so each background must overwrite the times left by the one
    // before; the last case has to bring 100 and 300 back to 1.
    EXPECT_EQ(dialog->GetFadeInTime(), c.in) << c.keys;
    EXPECT_EQ(dialog->GetFadeOutTime(), c.out) << c.keys;
  }
}

TEST_F(ControlTest, DescriptionBuildsControlsInKeyTextOrder) {
  // Keys sort as text, so the order is 10, 11, 12, 9. Key 11 leads to a section without a type and
  // 12 to a section that does not exist.
  auto file = Settings("[controls]\n9=nine\n10=ten\n11=untyped\n12=missing\n[nine]\ntype=line\n"
                       "[ten]\ntype=button\nimg=img/button.bmp\nid=3\nesc=1\n"
                       "[untyped]\nid=4\n[ok]\ntype=button\n");
  // The result counts the keys listed, 4, and not the 2 controls that were made.
  EXPECT_EQ(dialog->AddControlsFromConfig(file.get(), L"controls"), 4);
  const std::vector<Control*>& controls = dialog->GetControls();
  ASSERT_EQ(controls.size(), 2u) << "sections without a control are skipped";
  EXPECT_EQ(controls[0]->GetKind(), Control::kButton) << "\"10\" sorts before \"9\"";
  EXPECT_EQ(controls[1]->GetKind(), Control::kLine);
  // The key esc=1 in [ten] makes that button the item for the Escape key.
  EXPECT_EQ(dialog->GetEscKeyItem(), controls[0]->GetItem());
  EXPECT_EQ(dialog->GetBackgroundControl(), nullptr);

  // Unsorted, the keys come in the file's listing order.
  dialog->Clear();
  dialog->SetSortControls(false);
  dialog->AddControlsFromConfig(file.get(), L"controls");
  ASSERT_EQ(dialog->GetControls().size(), 2u);
  // The expected order is asked from the file itself, so the test does not depend on how a
  // settings file lists its keys.
  const bool nineFirst = file->GetKeysInSection(L"controls").front() == L"9";
  EXPECT_EQ(dialog->GetControls()[0]->GetKind(), nineFirst ? Control::kLine : Control::kButton);
}

TEST_F(ControlTest, SecondLoadFreesTheImageItReplacesInEveryForm) {
  std::ofstream(root / "cfg" / "images.cfg") << "[images]\nshared=" << (root / "img/button.bmp").string() << "\n";
  // The imgname form finds its picture in this registry by name, while img gives a path. It is
  // declared outside the loop, so it outlives every button.
  ImageResources registry(L"cfg/images.cfg", L"images", true);
  for (const char* key : {"imgname=shared\n", "img=img/button.bmp\n"}) {
    auto file = Settings(std::string("[c]\ntype=button\n") + key);
    ControlButton button;
    ASSERT_TRUE(button.Load(file.get(), L"c")) << key;
    // The old and new pointers are not compared, since the allocator may hand the second image the
    // address that the first one gave up.
    const Image* first = button.GetImage();
    ASSERT_TRUE(button.Load(file.get(), L"c")) << key;
    EXPECT_NE(button.GetImage(), nullptr);
    (void)first;  // the first image is freed (the leak check sees it)
  }
}

}  // namespace
