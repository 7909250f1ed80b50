// The item that shows something: one surface (a still image or the current
// cel of an animation), a modulation colour and alpha, a blend mode, and a
// 2-D transform made of position, origin, rotation about a rotation point and
// scale.  It draws its surface, then its children inside its own transform
// and alpha, and tells whether a point hits one of its opaque pixels.  The
// root item, the widgets, the hosted-game item and the movie item derive
// from it; the modifiers animate actors through these setters.
//
// Depends on the shell's display, surfaces and matrices and on the resource
// manager for animations (borrowed, never owned).  Main thread, except
// construction and destruction.
#pragma once

#include "scene/Item.h"
#include "shell/Color.h"
#include "shell/Matrix4.h"
#include "shell/RefPtr.h"
#include "shell/Surface.h"

class ResAnim;

class Actor : public Item {
public:
    Actor();
    Actor(const Actor& source);
    // Releases the surface.
    ~Actor() override;

    bool IsA(int typeId) const override {
        return typeId == kTypeBase || typeId == kTypeItem || typeId == kTypeActor;
    }
    // The item's text, then " [Actor] alpha=A scale=X,Y".
    std::wstring Describe(bool withModifiers) const override;
    // Children are placed through the transform.
    ts::Point GetChildOrigin() const override { return ts::Point(0, 0); }
    // The surface's size when there is one, else the item's.
    int GetHeight() const override;
    int GetContentHeight() const override { return Actor::GetHeight(); }
    int GetWidth() const override;
    int GetContentWidth() const override { return Actor::GetWidth(); }
    // Visible flag set and alpha not 0.
    bool IsVisible() const override;
    void SetPosition(const ts::Point& position) override;
    void SetPositionF(const ts::PointF& position) override;
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    Item* Clone(int arg) const override;
    // Through the transform (to the parent) or its inverse, truncated.
    ts::Point TransformPoint(const ts::Point& point, bool toParent) const override;
    void Draw(const DrawContext& context) override;
    Matrix4 GetTransform() const override;
    bool IsOpaqueAt(const ts::Point& point) const override { return GetAlphaAt(point) != 0; }
    // The origin scaled by size / content size (unchanged when the content
    // has no size).
    ts::Point GetScaledOrigin() const override;

    // The alpha of the surface pixel under the point (main root item
    // coordinates): 0 outside the local rectangle, 255 with isOnIgnoresTrans
    // or when the pixel cannot be read, 0 without a surface.
    virtual int GetAlphaAt(const ts::Point& point) const;
    virtual int GetAlpha() const { return alpha_; }
    virtual ResAnim* GetAnim() const { return anim_; }
    virtual int GetCel() const { return cel_; }
    virtual int GetLoop() const { return loop_; }
    virtual ts::Point GetOrigin() const { return origin_; }
    virtual double GetRotation() const { return rotation_; }
    virtual ts::Point GetRotationPoint() const { return rotationPoint_; }
    virtual double GetScaleX() const { return scaleX_; }
    virtual double GetScaleY() const { return scaleY_; }
    virtual ts::Color GetColor() const { return color_; }
    virtual RefPtr<ts::Surface> GetSurface() const { return surface_; }
    virtual void SetOrigin(const ts::Point& origin);
    virtual void SetRotationPoint(const ts::Point& point);
    // Origin and rotation point := the centre (integer halves).
    virtual void CenterOrigin();
    // Scale 1, rotation 0, alpha 255; position, origin and rotation point
    // stay.
    virtual void ResetTransform();
    // Clamped to 0 .. 255; returns the stored alpha.
    virtual int SetAlpha(int alpha);
    // -1 for loop or cel keeps the current value; both are clamped again.
    virtual void SetAnim(ResAnim* anim, int loop, int cel);
    // The resource manager's animation of that id; its first cel's centre
    // becomes the rotation point.  An unknown id is logged and leaves no
    // animation (the surface stays).
    virtual void SetAnimByName(const std::wstring& id, int loop, int cel);
    virtual void SetBlendMode(int mode) { blendMode_ = mode; }
    // Clamped to the animation's cels; shows the cel.  Nothing without an
    // animation.
    virtual void SetCel(int cel);
    virtual void SetColor(const ts::Color& color) { color_ = color; }
    // Stored with alpha 0: the display's add colour while the actor draws.
    virtual void SetShadowColor(const ts::Color& color);
    virtual void ResetColors();
    // Clamped to the animation's loops; then the cel again.
    virtual void SetLoop(int loop);
    // Angles of 360 and more are reduced below 360 (negative ones stay); a
    // non-finite angle keeps the current rotation.
    virtual void SetRotation(double degrees);
    virtual void SetScale(double x, double y);
    virtual void SetScale(double s) { SetScale(s, s); }
    // Told by a pointer-following mover after each drag step; the knobs of
    // sliders read their value here.
    virtual void OnDragged(int flag) {}
    virtual void SetSurface(const RefPtr<ts::Surface>& surface);

    int GetBlendMode() const { return blendMode_; }
    ts::Color GetShadowColor() const { return shadowColor_; }
    // Sets the display up for this actor (modulation colour with the alpha
    // product, add colour, world transform, blend mode) and fills the
    // children's context; false when nothing of the actor can be seen.
    bool PrepareDraw(const DrawContext& received, DrawContext& child);
    // Recomputes the cached transform.
    void UpdateTransform() const;

private:
    int alpha_ = 255;
    int blendMode_ = 1;
    int cel_ = 0;
    int loop_ = 0;
    ResAnim* anim_ = nullptr;
    RefPtr<ts::Surface> surface_;
    ts::Color color_{255, 255, 255, 255};
    ts::Color shadowColor_{0, 0, 0, 0};
    double rotation_ = 0.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    ts::Point origin_;
    ts::Point rotationPoint_;
    mutable Matrix4 transform_;
    mutable bool transformDirty_ = true;
};
