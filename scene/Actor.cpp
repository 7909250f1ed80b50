/*
 * Draws a surface, usually one cel of an animation, under a scale, rotation and alpha that its
 * children inherit. Choosing an animation, loop or cel ends in SetSurface, and the surface then
 * gives the actor its size. The setters for position, origin, rotation and scale only mark the
 * matrix dirty; UpdateTransform rebuilds it when GetTransform or PrepareDraw next needs it. Draw
 * has PrepareDraw combine matrix and alpha with the parent's context, draws the surface, then
 * passes the combined context to the children.
 */
#include "scene/Actor.h"

#include <cmath>
#include <sstream>

#include "scene/AttributeNumbers.h"
#include "scene/DragHandler.h"
#include "scene/ResAnim.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "shell/DebugStream.h"
#include "shell/Display.h"
#include "shell/ImageData.h"
#include "shell/TextUtils.h"

Actor::Actor() : Item(L"Actor") { transform_.SetIdentity(); }

// The copy refers to the same surface as the source; no pixels are duplicated. The matrix and its
// dirty flag are copied together, so a stale matrix is still rebuilt in the copy.
Actor::Actor(const Actor& source)
    : Item(source),
      alpha_(source.alpha_),
      blendMode_(source.blendMode_),
      cel_(source.cel_),
      loop_(source.loop_),
      anim_(source.anim_),
      surface_(source.surface_),
      color_(source.color_),
      shadowColor_(source.shadowColor_),
      rotation_(source.rotation_),
      scaleX_(source.scaleX_),
      scaleY_(source.scaleY_),
      origin_(source.origin_),
      rotationPoint_(source.rotationPoint_),
      transform_(source.transform_),
      transformDirty_(source.transformDirty_) {}

Actor::~Actor() { surface_.Reset(); }

Item* Actor::Clone(int arg) const {
    Actor* copy = new Actor(*this);
    CloneContentsInto(copy, arg);
    return copy;
}

std::wstring Actor::Describe(bool withModifiers) const {
    std::wostringstream text;
    text << Item::Describe(withModifiers) << L" [Actor] alpha=" << alpha_ << L" scale=" << scaleX_ << L","
         << scaleY_;
    return text.str();
}

// ---- size and visibility -------------------------------------------------

int Actor::GetHeight() const { return surface_ ? surface_->GetHeight() : Item::GetHeight(); }

int Actor::GetWidth() const { return surface_ ? surface_->GetWidth() : Item::GetWidth(); }

bool Actor::IsVisible() const { return Item::IsVisible() && alpha_ != 0; }

// Scales the origin by the ratio of actual to content size, truncating: origin x 10 with content
// width 50 and width 100 gives 20.
ts::Point Actor::GetScaledOrigin() const {
    const int contentWidth = GetContentWidth();
    const int contentHeight = GetContentHeight();
    // A content without size gives no ratio: the origin as it is.
    const int x = contentWidth == 0 ? origin_.x : int(double(origin_.x) * GetWidth() / contentWidth);
    const int y = contentHeight == 0 ? origin_.y : int(double(origin_.y) * GetHeight() / contentHeight);
    return ts::Point(x, y);
}

// ---- setters -------------------------------------------------------------

void Actor::SetPosition(const ts::Point& position) {
    // The position is part of the matrix's last row, so a move makes the cached matrix stale.
    transformDirty_ = true;
    Item::SetPosition(position);
}

void Actor::SetPositionF(const ts::PointF& position) {
    transformDirty_ = true;
    Item::SetPositionF(position);
}

void Actor::SetOrigin(const ts::Point& origin) {
    origin_ = origin;
    transformDirty_ = true;
}

void Actor::SetRotationPoint(const ts::Point& point) {
    rotationPoint_ = point;
    transformDirty_ = true;
}

// Uses the size at the time of the call; a surface set later does not move the centre. Halves
// truncate, so a width of 101 gives 50.
void Actor::CenterOrigin() {
    origin_ = ts::Point(GetWidth() / 2, GetHeight() / 2);
    rotationPoint_ = origin_;
    transformDirty_ = true;
}

// Position, origin and rotation point keep their values.
void Actor::ResetTransform() {
    SetScale(1.0, 1.0);
    SetRotation(0.0);
    SetAlpha(255);
}

int Actor::SetAlpha(int alpha) {
    if (alpha == alpha_) return alpha_;
    // Clamped to 0..255: 300 becomes 255 and -5 becomes 0. The matrix does not depend on alpha, so
    // it is not marked dirty.
    alpha_ = alpha >= 256 ? 255 : alpha < 0 ? 0 : alpha;
    return alpha_;
}

void Actor::SetRotation(double degrees) {
    // An infinite or NaN angle would spread through sine and cosine into the whole matrix, so the
    // old angle stays.
    if (!std::isfinite(degrees)) {
        ts::DebugStream() << GetName() << L": rotation " << degrees << L" is not a number of degrees; kept "
                          << rotation_;
        return;
    }
    // One remainder instead of subtracting 360 at a time, which never ends
    // for huge angles.
    if (degrees >= 360.0) degrees = std::fmod(degrees, 360.0);
    // Only angles from 360 up have been folded: 725 is now 5, while -90 is still -90.
    if (degrees != rotation_) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
}

void Actor::SetScale(double x, double y) {
    if (x == scaleX_ && y == scaleY_) return;
    scaleX_ = x;
    scaleY_ = y;
    transformDirty_ = true;
}

// The given alpha is dropped, so a shadow colour set here does not make PrepareDraw keep a fully
// transparent actor.
void Actor::SetShadowColor(const ts::Color& color) { shadowColor_ = ts::Color(color.r, color.g, color.b, 0); }

void Actor::ResetColors() {
    SetColor(ts::Color(255, 255, 255, 255));
    SetShadowColor(ts::Color(0, 0, 0, 0));
}

void Actor::SetSurface(const RefPtr<ts::Surface>& surface) { surface_ = surface; }

// ---- animation -----------------------------------------------------------

void Actor::SetAnim(ResAnim* anim, int loop, int cel) {
    anim_ = anim;
    // -1 means keep the current number, here and for the cel.
    if (loop != -1) loop_ = loop;
    if (cel != -1) cel_ = cel;
    // The numbers stored above are still unchecked; these calls clamp them to the new animation
    // and fetch the surface. With a null animation both return at once, leaving the numbers and
    // the last surface in place.
    SetLoop(loop_);
    SetCel(cel_);
}

// A failed load is logged and still reaches SetAnim as null, so the actor loses its animation but
// goes on showing its last surface.
void Actor::SetAnimByName(const std::wstring& id, int loop, int cel) {
    ResAnim* anim = gResourceManager ? gResourceManager->LoadAnim(id) : nullptr;
    if (anim) {
        RefPtr<ts::Surface> first = anim->GetCel(0, 0);
        if (first) rotationPoint_ = ts::Point(first->GetWidth() / 2, first->GetHeight() / 2);
    } else {
        ts::DebugStream() << L"Error: Unable to load: " << id;
    }
    SetAnim(anim, loop, cel);
}

// With a count of 4, 7 becomes 3 and -2 becomes 0. An empty range also gives 0.
static int ClampIndex(int value, int count) {
    if (value < 0 || count <= 0) return 0;
    return value >= count ? count - 1 : value;
}

void Actor::SetLoop(int loop) {
    if (!anim_) return;
    loop_ = ClampIndex(loop, anim_->GetLoops());
    // Each loop has its own surfaces, so the cel is fetched again. `loop_` must be set first,
    // because SetCel reads it.
    SetCel(cel_);
}

void Actor::SetCel(int cel) {
    // Without an animation the number is dropped, not remembered for a later one.
    if (!anim_) return;
    cel_ = ClampIndex(cel, anim_->GetCels());
    SetSurface(anim_->GetCel(loop_, cel_));
}

// ---- transform -----------------------------------------------------------

void Actor::UpdateTransform() const {
    // T(-rotation point) x S x R x T(+rotation point) x T(-origin) x
    // T(position), multiplied out: a pixel p lands at
    // (p - rotation point) scaled and rotated + rotation point - origin +
    // position.
    const float theta = float(rotation_ / 180.0 * 3.1415927);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float sx = float(scaleX_);
    const float sy = float(scaleY_);
    const float rx = float(rotationPoint_.x);
    const float ry = float(rotationPoint_.y);
    const ts::PointF position = GetPositionF();
    // Points are row vectors, so the translation sits in the last row. With scale 2, no rotation,
    // rotation point (10,10), origin (0,0) and position (100,50), tx is -20 + 10 + 100 = 90 and ty
    // is 40; pixel (10,10) lands at (110,60), unmoved by the scaling.
    const float m00 = sx * c, m01 = sx * s;
    const float m10 = -sy * s, m11 = sy * c;
    const float tx = -(rx * m00 + ry * m10) + rx - float(origin_.x) + position.x;
    const float ty = -(rx * m01 + ry * m11) + ry - float(origin_.y) + position.y;
    transform_.Set(m00, m01, 0.0f, 0.0f,
                   m10, m11, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f,
                   tx, ty, 0.0f, 1.0f);
    transformDirty_ = false;
}

Matrix4 Actor::GetTransform() const {
    if (transformDirty_) UpdateTransform();
    return transform_;
}

ts::Point Actor::TransformPoint(const ts::Point& point, bool toParent) const {
    Matrix4 m = GetTransform();
    // The matrix maps local points to the parent, so the other direction needs its inverse.
    if (!toParent) {
        Matrix4 inverse;
        Matrix4::Inverse(inverse, m);
        m = inverse;
    }
    Vector3 out;
    Matrix4::TransformPoint(out, Vector3(float(point.x), float(point.y), 0.0f), m);
    // Truncated like the item coordinates; far-off points are clamped.
    auto truncate = [](float v) {
        // Only NaN differs from itself. The limits below are the largest floats inside the int
        // range; converting anything beyond it is undefined.
        if (!(v == v)) return 0;
        if (v >= 2147483520.0f) return 2147483520;
        if (v <= -2147483520.0f) return -2147483520;
        return int(v);
    };
    return ts::Point(truncate(out.x), truncate(out.y));
}

// ---- drawing -------------------------------------------------------------

bool Actor::PrepareDraw(const DrawContext& received, DrawContext& child) {
    child = received;
    // Three 0..255 factors, divided twice to return to that range: 255, 128 and 128 give 64. Even
    // the largest product, about 16.6 million, fits an int.
    child.alpha = ((int(color_.a) * alpha_ * received.alpha) / 255) / 255;
    if (transformDirty_) UpdateTransform();
    transform_.Multiply(child.transform, received.transform);
    // Without a display the child context is still filled in, so the result does not depend on
    // having one.
    if (ts::Display* display = received.display) {
        display->SetModulationColor(color_.r, color_.g, color_.b, uint8_t(child.alpha));
        display->SetBlendState(shadowColor_.r, shadowColor_.g, shadowColor_.b, 0);
        display->SetWorldTransform(child.transform);
        display->SetBlendMode(blendMode_);
    }
    // False makes Draw skip the children as well as the surface.
    return child.alpha != 0 || shadowColor_.a != 0;
}

void Actor::Draw(const DrawContext& context) {
    // Stored before the early return, so an actor too transparent to draw still records its latest
    // context.
    SetCachedContext(context);
    DrawContext child;
    if (!PrepareDraw(context, child)) return;
    if (surface_ && context.display) surface_->Draw(context.display, nullptr, GetLocalRect());
    DrawChildren(child);
    // The children's context stays with DrawChildren; this actor keeps the
    // one it was drawn with.
    SetCachedContext(context);
}

// ---- pixel test ----------------------------------------------------------

int Actor::GetAlphaAt(const ts::Point& point) const {
    const ts::Point local = ConvertPointInTree(point, gRootItem, this, false);
    if (!GetLocalRect().Contains(local)) return 0;
    // Tested after the rectangle: the whole rectangle then counts as opaque, but nothing outside
    // it does.
    if (GetIsOnIgnoresTrans()) return 255;
    if (!surface_) return 0;
    ts::Surface* surface = surface_.Get();
    // A point outside the surface's own grid has no pixel to read, like a
    // lock that fails: it counts as opaque.  Nothing outside is touched.
    if (local.x >= surface->GetWidth() || local.y >= surface->GetHeight()) return 255;
    // Only one pixel is locked, so `bits` points straight at it and the pitch is not needed. The
    // value is the pixel's own alpha; `alpha_` plays no part.
    const ts::Rect one(local.x, local.y, 1, 1);
    int pitch = 0;
    uint8_t* bits = nullptr;
    if (!surface->Lock(ts::kLockRead, &one, &pitch, &bits)) return 255;
    const int alpha = bits ? ts::ReadPixel(bits, surface->GetFormat()).a : 255;
    surface->Unlock();
    return alpha;
}

// ---- properties ----------------------------------------------------------

bool Actor::SetProperty(const std::wstring& name, const std::wstring& value) {
    if (name == L"alpha") {
        SetAlpha(LeadingInt(value));
    } else if (name == L"color") {
        SetColor(ts::ParseColor(value));
    } else if (name == L"anim") {
        // The -1 values keep the current loop and cel, clamped to the new animation.
        SetAnimByName(value, -1, -1);
    } else if (name == L"cel") {
        SetCel(LeadingInt(value));
    } else if (name == L"loop") {
        SetLoop(LeadingInt(value));
    } else if (name == L"origin") {
        SetOrigin(ts::ParsePoint(value));
    } else if (name == L"rotationPoint") {
        SetRotationPoint(ts::ParsePoint(value));
    } else if (name == L"scale") {
        SetScale(ts::ParseFloat(value));
    } else if (name == L"scaleX") {
        SetScale(ts::ParseFloat(value), GetScaleY());
    } else if (name == L"scaleY") {
        SetScale(GetScaleX(), ts::ParseFloat(value));
    } else if (name == L"shadowColor" || name == L"shadowOffset") {
        // Accepted and ignored.
    } else if (name == L"confines" || name == L"snapTo") {
        // Either makes the actor draggable: its first drag handler, or a
        // new one.
        DragHandler* drag = static_cast<DragHandler*>(FindHandler(kTypeDragHandler));
        // Both properties configure the same handler, so setting one after the other adds only
        // one.
        if (!drag) {
            drag = new DragHandler;
            AddHandler(drag);
        }
        if (name == L"confines")
            drag->SetConfines(ts::ParseRect(value));
        else
            drag->SetSnapTo(LeadingInt(value));
    } else if (name == L"rotation") {
        SetRotation(LeadingDouble(value));
    } else {
        return Item::SetProperty(name, value);
    }
    return true;
}
