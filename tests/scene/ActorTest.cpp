// The actor: clamped setters, the transform and its inverse, drawing with
// the alpha product, cels of an animation, the pixel test and clones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActorTestSupport.h"

namespace {

// Checks what an actor stores, how it maps points and what it sends to a display. Setters are
// called directly and through text properties, often with input out of range, and the result is
// read back. Drawing runs against a display and surfaces that log calls, so the order, alphas and
// transforms can be compared without a picture. Tests that put a local actor under the shared root
// take it out again before it goes out of scope, since the root would otherwise keep a pointer to
// a dead object.
class ActorTest : public ActorSceneTest {};

// Records what the actors set up and draw.
class RecordingDisplay : public kxtest::NullDisplay {
public:
    // Only the alpha is kept; the colour channels are not checked through this display.
    void SetModulationColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override { alphas.push_back(a); }
    // The fourth argument is dropped and 0 stored in its place, so a comparison with addColors
    // says nothing about it.
    void SetBlendState(uint8_t r, uint8_t g, uint8_t b, uint8_t) override { addColors.push_back(ts::Color(r, g, b, 0)); }
    void SetBlendMode(int mode) override { modes.push_back(mode); }
    void SetWorldTransform(const Matrix4& m) override { transforms.push_back(m); }

    std::vector<int> alphas;
    std::vector<ts::Color> addColors;
    std::vector<int> modes;
    std::vector<Matrix4> transforms;
};

// A memory surface that counts the draws it is asked for.
class CountingSurface : public ts::MemorySurface {
public:
    // The log is borrowed and must outlive the surface. Surfaces share one log so that the order
    // of draws between them can be seen.
    CountingSurface(int w, int h, std::vector<std::wstring>* log, const wchar_t* name)
        : ts::MemorySurface(w, h), log_(log), name_(name) {}
    void Draw(ts::Display*, const ts::Rect*, const ts::Rect& destination) override {
        // Writes the name and the destination size, such as parent:30x20; the position is left
        // out.
        log_->push_back(name_ + L":" + std::to_wstring(destination.width) + L"x" + std::to_wstring(destination.height));
    }

private:
    std::vector<std::wstring>* log_;
    std::wstring name_;
};

TEST_F(ActorTest, AlphaIsClampedAndZeroHidesTheActor) {
    const struct {
        int in, stored;
    } cases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128}, {0, 0}, {-5, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        // A new actor for each case, so a value left by the previous one cannot hide a setter that
        // did nothing.
        Actor actor;
        EXPECT_EQ(actor.SetAlpha(c.in), c.stored) << c.in;
        EXPECT_EQ(actor.GetAlpha(), c.stored) << c.in;
        EXPECT_EQ(actor.IsVisible(), c.stored != 0) << c.in;
    }
    Actor actor;
    actor.SetProperty(L"alpha", L"1e300");  // a leading integer: 1
    EXPECT_EQ(actor.GetAlpha(), 1);
    // Too big for a 32-bit integer, it must still end at the upper limit and not wrap to some
    // other alpha.
    actor.SetProperty(L"alpha", L"99999999999");
    EXPECT_EQ(actor.GetAlpha(), 255);
}

TEST_F(ActorTest, RotationIsReducedBelowAFullTurnAndNeverHangs) {
    // Only values of a full turn or more are reduced: 725 - 2 x 360 = 5, and 360 becomes 0, while
    // negative angles stay as given. For 1e300 the remainder must be computed directly, because
    // taking 360 from so large a double leaves it unchanged and a subtracting loop would never
    // end.
    const struct {
        const char* what;
        double in;
        double stored;
    } cases[] = {
        {"725", 725.0, 5.0},
        {"360", 360.0, 0.0},
        {"359.5", 359.5, 359.5},
        {"negative stays", -30.0, -30.0},
        {"far negative stays", -725.0, -725.0},
        {"1e300", 1e300, std::fmod(1e300, 360.0)},
        {"infinity keeps", HUGE_VAL, 17.0},
        {"minus infinity keeps", -HUGE_VAL, 17.0},
        {"not a number keeps", std::nan(""), 17.0},
    };
    for (const auto& c : cases) {
        Actor actor;
        // A known earlier value, so that keeping the old rotation can be told from falling back to
        // 0.
        actor.SetRotation(17.0);
        actor.SetRotation(c.in);
        EXPECT_DOUBLE_EQ(actor.GetRotation(), c.stored) << c.what;
        EXPECT_GE(actor.GetRotation(), -1e301) << c.what;
        EXPECT_LT(actor.GetRotation(), 360.0) << c.what;
    }
    // The same through the attribute, with a log line for the non-number.
    restest::LogWatch log;
    Actor actor;
    actor.SetProperty(L"rotation", L"inf");
    // The refused text leaves the new actor's rotation of 0 alone.
    EXPECT_EQ(actor.GetRotation(), 0.0);
    EXPECT_EQ(log.Count(L"rotation inf is not a number"), 1);
    actor.SetProperty(L"rotation", L"1e300");
    EXPECT_DOUBLE_EQ(actor.GetRotation(), std::fmod(1e300, 360.0));
    actor.SetProperty(L"rotation", L"90.5");
    EXPECT_DOUBLE_EQ(actor.GetRotation(), 90.5);
}

TEST_F(ActorTest, TheTransformTurnsAboutTheRotationPoint) {
    Actor actor;
    // Origin and rotation point coincide, so this pixel stays on the actor's position at any
    // angle.
    actor.SetOrigin(ts::Point(10, 10));
    actor.SetRotationPoint(ts::Point(10, 10));
    actor.SetPosition(ts::Point(100, 100));
    // Unturned: the origin lands on the position.
    EXPECT_EQ(actor.TransformPoint(ts::Point(10, 10), true), ts::Point(100, 100));
    EXPECT_EQ(actor.TransformPoint(ts::Point(20, 10), true), ts::Point(110, 100));
    actor.SetRotation(90.0);  // clockwise on the screen
    EXPECT_EQ(actor.TransformPoint(ts::Point(10, 10), true), ts::Point(100, 100));
    // The point is 10 to the right of the pivot. With y pointing down, a clockwise quarter turn
    // moves it to 10 below, so (110, 100) becomes (100, 110).
    EXPECT_EQ(actor.TransformPoint(ts::Point(20, 10), true), ts::Point(100, 110));
    // 10 below the pivot turns to 10 left of it.
    EXPECT_EQ(actor.TransformPoint(ts::Point(10, 20), true), ts::Point(90, 100));
    // Back through the inverse (a half pixel in, so truncation is exact).
    Vector3 back;
    Matrix4 inverse;
    Matrix4::Inverse(inverse, actor.GetTransform());
    Matrix4::TransformPoint(back, Vector3(100.0f, 110.0f, 0.0f), inverse);
    EXPECT_NEAR(back.x, 20.0f, 1e-4);
    EXPECT_NEAR(back.y, 10.0f, 1e-4);
    // Passing false maps from the screen back to the actor. (95, 105) is (-5, 5) from the pivot;
    // undoing the quarter turn gives (5, 5), and adding the origin gives (15, 15).
    EXPECT_EQ(actor.TransformPoint(ts::Point(95, 105), false), ts::Point(15, 15));

    // Scale about a centred rotation point.
    Actor scaled;
    scaled.SetSurface(MakeSurface(20, 10));
    scaled.CenterOrigin();
    EXPECT_EQ(scaled.GetOrigin(), ts::Point(10, 5));
    EXPECT_EQ(scaled.GetRotationPoint(), ts::Point(10, 5));
    scaled.SetPosition(ts::Point(50, 50));
    scaled.SetScale(2.0);
    EXPECT_EQ(scaled.TransformPoint(ts::Point(10, 5), true), ts::Point(50, 50));
    // The corner is (10, 5) from the centre; doubled that is (20, 10), added to the position (50,
    // 50).
    EXPECT_EQ(scaled.TransformPoint(ts::Point(20, 10), true), ts::Point(70, 60));
    // The cache follows every setter.
    scaled.SetPositionF(ts::PointF(60.0f, 50.0f));
    EXPECT_EQ(scaled.TransformPoint(ts::Point(10, 5), true), ts::Point(60, 50));
    scaled.ResetTransform();
    // The reset drops the scale but keeps position and origin: 60 + 10 = 70 and 50 + 5 = 55.
    EXPECT_EQ(scaled.TransformPoint(ts::Point(20, 10), true), ts::Point(70, 55));

    // Scale attributes keep the other axis.
    Actor attrs;
    attrs.SetScale(1.0, 3.0);
    attrs.SetProperty(L"scaleX", L"2");
    EXPECT_EQ(attrs.GetScaleX(), 2.0);
    EXPECT_EQ(attrs.GetScaleY(), 3.0);
    attrs.SetProperty(L"scaleY", L"0.5");
    EXPECT_EQ(attrs.GetScaleX(), 2.0);
    EXPECT_EQ(attrs.GetScaleY(), 0.5);
    attrs.SetProperty(L"scale", L"4");
    EXPECT_EQ(attrs.GetScaleX(), 4.0);
    EXPECT_EQ(attrs.GetScaleY(), 4.0);
}

TEST_F(ActorTest, HitsAndConversionsSeeTheTransformOfEveryActor) {
    Actor outer;
    outer.SetPosition(ts::Point(100, 100));
    outer.SetScale(2.0);
    Actor inner;
    inner.SetSurface(MakeSurface(10, 10));
    inner.SetPosition(ts::Point(5, 5));
    outer.AddChild(&inner);
    root->AddChild(&outer);
    // inner's pixel (1, 1) sits at 100 + 2 x (5 + 1) on the screen.
    EXPECT_EQ(ConvertPoint(&inner, ts::Point(1, 1), 2, 0), ts::Point(112, 112));
    // With the last two arguments swapped the conversion runs backwards: (112 - 100) / 2 - 5 = 1.
    EXPECT_EQ(ConvertPoint(&inner, ts::Point(112, 112), 0, 2), ts::Point(1, 1));
    EXPECT_EQ(inner.GetAlphaAt(ts::Point(129, 129)), 255);  // pixel (9.5, 9.5)
    EXPECT_EQ(inner.GetAlphaAt(ts::Point(131, 120)), 0);    // pixel (10.5, ..): outside
    root->RemoveChild(&outer);
}

TEST_F(ActorTest, DrawingMultipliesTheAlphasAndSetsAllFourStates) {
    RecordingDisplay display;
    std::vector<std::wstring> drawn;
    Actor parent;
    parent.SetSurface(RefPtr<ts::Surface>(new CountingSurface(30, 20, &drawn, L"parent")));
    parent.SetColor(ts::Color(10, 20, 30, 128));
    parent.SetAlpha(128);
    parent.SetShadowColor(ts::Color(1, 2, 3, 200));
    parent.SetBlendMode(2);
    parent.SetPosition(ts::Point(7, 9));
    Actor child;
    child.SetSurface(RefPtr<ts::Surface>(new CountingSurface(4, 5, &drawn, L"child")));
    child.SetPosition(ts::Point(1, 1));
    parent.AddChild(&child);
    root->AddChild(&parent);
    root->DrawRoot(&display);
    // The parent is drawn before its child, so the child ends up on top.
    EXPECT_EQ(drawn, (std::vector<std::wstring>{L"parent:30x20", L"child:4x5"}));
    // 128 x 128 x 255 / 255 / 255 = 64; the child passes 64 on.
    EXPECT_EQ(display.alphas, (std::vector<int>{64, 64}));
    // The alpha of 200 given with the shadow colour is not kept; it is stored as 0.
    EXPECT_EQ(parent.GetShadowColor(), ts::Color(1, 2, 3, 0));
    EXPECT_EQ(display.addColors[0], ts::Color(1, 2, 3, 0));
    // The blend mode is not handed down: the child sets its own 1 although its parent uses 2.
    EXPECT_EQ(display.modes, (std::vector<int>{2, 1}));
    ASSERT_EQ(display.transforms.size(), 2u);
    // The fourth matrix row holds the translation, here the two positions added: 7 + 1 and 9 + 1.
    EXPECT_EQ(display.transforms[1].m[3][0], 8.0f);  // the child inside the parent
    EXPECT_EQ(display.transforms[1].m[3][1], 10.0f);
    // After the draw the parent's cached context still reads 255, not the product of 64 sent to
    // the display.
    EXPECT_EQ(parent.GetCachedContext().alpha, 255);

    // An alpha of 0 draws neither the actor nor its children.
    drawn.clear();
    parent.SetAlpha(0);
    root->DrawRoot(&display);
    EXPECT_TRUE(drawn.empty());
    // Drawn straight (not through the root's visibility test): the states
    // are set, nothing is drawn.
    parent.SetAlpha(1);
    // Neither alpha is 0, so the actor counts as visible, but 1 x 1 / 255 falls to 0 in whole
    // numbers. This reaches the case where the product alone stops the drawing.
    parent.SetColor(ts::Color(255, 255, 255, 1));
    DrawContext context;
    context.display = &display;
    parent.Draw(context);
    EXPECT_TRUE(drawn.empty());
    root->RemoveChild(&parent);
}

TEST_F(ActorTest, CelsAndLoopsAreClampedToTheAnimation) {
    // Four cels in each of two loops, so the highest valid indices are cel 3 and loop 1.
    auto anim = MakeAnim(4, 2);
    Actor actor;
    actor.SetCel(2);  // no animation: nothing
    EXPECT_EQ(actor.GetCel(), 0);
    EXPECT_FALSE(actor.GetSurface());
    // Both indices are out of range: the loop of -1 becomes 0 and the cel of 9 becomes 3, the last
    // one.
    actor.SetAnim(anim.get(), -1, 9);
    EXPECT_EQ(actor.GetCel(), 3);
    EXPECT_EQ(actor.GetSurface().Get(), anim->GetCel(0, 3).Get());
    const struct {
        int loop, cel, expectLoop, expectCel;
    } cases[] = {{-1, -2, 0, 0}, {1, 1, 1, 1}, {5, 4, 1, 3}, {-7, -1, 0, 0}};
    for (const auto& c : cases) {
        actor.SetLoop(c.loop);
        actor.SetCel(c.cel);
        EXPECT_EQ(actor.GetLoop(), c.expectLoop) << c.loop << "," << c.cel;
        EXPECT_EQ(actor.GetCel(), c.expectCel) << c.loop << "," << c.cel;
        // Compares pointers, so the actor must show the animation's own surface for that loop and
        // cel, refreshed after the setters.
        EXPECT_EQ(actor.GetSurface().Get(), anim->GetCel(c.expectLoop, c.expectCel).Get());
    }
    EXPECT_EQ(actor.GetWidth(), 8);  // the cel's size
    EXPECT_EQ(actor.GetHeight(), 8);
    actor.SetProperty(L"cel", L"2");
    actor.SetProperty(L"loop", L"0");
    EXPECT_EQ(actor.GetCel(), 2);
    EXPECT_EQ(actor.GetLoop(), 0);
}

TEST_F(ActorTest, AnimationsByIdComeFromTheResourceManager) {
    Write("img/strip.png", restest::MakePng(40, 12));
    auto list = ParseElement("<resources><image id='strip' file='img/strip.png' cels='4'/></resources>");
    manager->LoadDefinitions(*list);
    Actor actor;
    actor.SetProperty(L"anim", L"strip");
    ASSERT_NE(actor.GetAnim(), nullptr);
    // The strip is 40 x 12 with 4 cels, so a cel is 10 x 12, and its centre (5, 6) becomes the
    // rotation point.
    EXPECT_EQ(actor.GetRotationPoint(), ts::Point(5, 6));
    EXPECT_EQ(actor.GetWidth(), 10);
    // Holding a reference keeps this surface alive, so the pointer comparison after the failed
    // load is meaningful.
    RefPtr<ts::Surface> shown = actor.GetSurface();
    restest::LogWatch log;
    actor.SetAnimByName(L"nothing", -1, -1);
    EXPECT_EQ(log.Count(L"Error: Unable to load: nothing"), 1);
    EXPECT_EQ(actor.GetAnim(), nullptr);
    EXPECT_EQ(actor.GetSurface().Get(), shown.Get());  // the surface stays
}

// An actor wider than its surface.
class WideActor : public Actor {
public:
    // Wider than the 10 pixel surfaces it is given below, so x from 10 to 19 is inside the item
    // but beyond its pixels.
    int GetWidth() const override { return 20; }
};

TEST_F(ActorTest, ThePixelTestReadsOnePixelOfTheSurface) {
    Actor actor;
    RefPtr<ts::Surface> surface = MakeSurface(10, 10);
    SetPixelAlpha(surface.Get(), 3, 4, 0);
    // An unusual alpha in the corner shows that the last pixel itself is read, since its
    // neighbours are opaque.
    SetPixelAlpha(surface.Get(), 9, 9, 17);
    actor.SetSurface(surface);
    actor.SetPosition(ts::Point(50, 50));
    root->AddChild(&actor);
    // The actor sits at (50, 50), so (53, 54) is its pixel (3, 4) and (59, 59) its pixel (9, 9).
    // The right and bottom edges are exclusive: 60 is already outside.
    const struct {
        const char* what;
        int x, y, alpha;
    } cases[] = {
        {"opaque", 50, 50, 255},   {"transparent", 53, 54, 0},   {"last pixel", 59, 59, 17},
        {"right edge", 60, 55, 0}, {"bottom edge", 55, 60, 0},   {"left of it", 49, 55, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actor.GetAlphaAt(ts::Point(c.x, c.y)), c.alpha) << c.what;
        EXPECT_EQ(actor.IsOpaqueAt(ts::Point(c.x, c.y)), c.alpha != 0) << c.what;
    }
    // From here any point inside counts as 255 whatever its pixel holds; points outside the bounds
    // still give 0.
    actor.SetIsOnIgnoresTrans(true);
    EXPECT_EQ(actor.GetAlphaAt(ts::Point(53, 54)), 255);
    EXPECT_EQ(actor.GetAlphaAt(ts::Point(60, 55)), 0);
    root->RemoveChild(&actor);

    // Inside the item but outside its surface: nothing is read there, and
    // it counts as a pixel that cannot be read.
    WideActor wide;
    // The surface is fully transparent, so the 255 expected at x = 15 cannot have come from a
    // pixel.
    wide.SetSurface(MakeSurface(10, 10, 0));
    EXPECT_EQ(wide.GetAlphaAt(ts::Point(5, 5)), 0);
    EXPECT_EQ(wide.GetAlphaAt(ts::Point(15, 5)), 255);
    EXPECT_EQ(wide.GetAlphaAt(ts::Point(20, 5)), 0);
    // Without a surface nothing is opaque.
    Actor bare;
    // The size puts the tested point inside the actor, so the 0 is due to having no surface and
    // not to the bounds.
    bare.SetSize(ts::Point(10, 10));
    EXPECT_EQ(bare.GetAlphaAt(ts::Point(5, 5)), 0);
}

class ContentlessActor : public Actor {
public:
    // An empty content would make the ratio of size to content a division by zero; the origin must
    // then come back unscaled.
    int GetContentWidth() const override { return 0; }
    int GetContentHeight() const override { return 0; }
};

TEST_F(ActorTest, ScaledOriginFollowsTheContentSize) {
    Actor plain;
    plain.SetOrigin(ts::Point(3, 4));
    EXPECT_EQ(plain.GetScaledOrigin(), ts::Point(3, 4));
    ContentlessActor empty;
    empty.SetSize(ts::Point(0, 0));
    empty.SetOrigin(ts::Point(3, 4));
    EXPECT_EQ(empty.GetScaledOrigin(), ts::Point(3, 4));
    WideActor wide;
    wide.SetSurface(MakeSurface(10, 10));
    // Each axis is scaled by size over content: 3 x 20 / 10 = 6, and 4 x 10 / 10 = 4.
    wide.SetOrigin(ts::Point(3, 4));
    // Width 20 over a content (the surface) 10 wide.
    EXPECT_EQ(wide.GetScaledOrigin(), ts::Point(6, 4));
}

TEST_F(ActorTest, ACloneSharesTheSurfaceAndOutlivesTheOriginal) {
    auto* original = new Actor;
    RefPtr<ts::Surface> surface = MakeSurface(6, 6, 99);
    original->SetSurface(surface);
    original->SetName(L"orig");
    original->SetAlpha(77);
    original->SetRotation(30.0);
    original->SetScale(2.0, 3.0);
    original->SetColor(ts::Color(1, 2, 3, 4));
    original->SetOrigin(ts::Point(1, 2));
    // Gives the clone a child to copy. The test owns these children and frees them itself.
    original->AddChild(new Actor);
    surface.Reset();  // the actor holds the only reference
    Item* item = original->Clone(0);
    ASSERT_TRUE(item->IsA(kTypeActor));
    auto* clone = static_cast<Actor*>(item);
    EXPECT_EQ(clone->GetSurface().Get(), original->GetSurface().Get());
    EXPECT_EQ(clone->GetAlpha(), 77);
    EXPECT_EQ(clone->GetRotation(), 30.0);
    EXPECT_EQ(clone->GetScaleY(), 3.0);
    EXPECT_EQ(clone->GetColor(), ts::Color(1, 2, 3, 4));
    EXPECT_EQ(clone->GetOrigin(), ts::Point(1, 2));
    EXPECT_EQ(clone->GetChildren().size(), 1u);
    // The child is deleted before its parent, here and for the clone below. Deleting one in both
    // places is valid only because cloning made a second child and did not share the first.
    delete original->GetChildren()[0];
    delete original;
    // Still readable after the original released its reference.
    EXPECT_EQ(clone->GetAlphaAt(ts::Point(2, 2)), 99);
    delete clone->GetChildren()[0];
    delete clone;
}

TEST_F(ActorTest, DescribeAndTheRootAsAnActor) {
    Actor actor;
    actor.SetScale(1.0, 1.5);
    actor.SetSize(ts::Point(20, 10));
    // The item's description comes first and the actor's part follows it; scale factors print
    // without trailing zeros.
    EXPECT_EQ(actor.Describe(false), L"Actor [Item] pri=0 pos=0,0 vis=1 size=20x10 [Actor] alpha=255 scale=1,1.5");
    EXPECT_TRUE(actor.IsA(kTypeActor));
    EXPECT_FALSE(actor.IsA(kTypeModifier));
    EXPECT_TRUE(root->IsA(kTypeActor));
    EXPECT_EQ(root->GetAlpha(), 255);
    EXPECT_EQ(root->GetName(), L"RootItem");
    // Accepted names that do nothing yet.
    EXPECT_TRUE(actor.SetProperty(L"shadowOffset", L"3,3"));
    // Three numbers are enough; the alpha is then 255.
    EXPECT_TRUE(actor.SetProperty(L"color", L"10,20,30"));
    EXPECT_EQ(actor.GetColor(), ts::Color(10, 20, 30, 255));
    // Item names still reach the item.
    EXPECT_TRUE(actor.SetProperty(L"x", L"4"));
    EXPECT_EQ(actor.GetX(), 4);
    actor.SetProperty(L"origin", L"2,3");
    actor.SetProperty(L"rotationPoint", L"4,5");
    EXPECT_EQ(actor.GetOrigin(), ts::Point(2, 3));
    EXPECT_EQ(actor.GetRotationPoint(), ts::Point(4, 5));
}

}  // namespace
