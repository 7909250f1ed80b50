/*
 * Sets up one surface that a secondary AnimationManager draws on and the member paints from. The
 * constructors that take a framework go through Init, which settles the background, creates the
 * surface, gives it to the manager and wraps it in the member's picture. From then on changes flow
 * outward: SceneRendered hands the sub-scene's dirty areas to the parent manager, and Paint draws
 * the surface, scaled or rotated, on the parent's canvas. Position and pause state flow inward
 * through Move, ForceOnScreen, OnPause and OnResume. Since manager and picture share the surface,
 * the destructor has to take them apart in a fixed order.
 */
#include "framework/scene/CastMemberAnimationManager.h"

#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/Framework.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"

CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* cast, const std::wstring& key,
                                                       int x, int y, int priority, bool startNow)
    : CastMemberImage(cast, nullptr, x, y, priority, false),
      _framework(framework),
      _backgroundKey(key),
      _size(0, 0),
      _startNow(startNow) {
  Init();
}

// _backgroundKey stays empty here, which makes Init take the image the base class already holds.
CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* cast, Image* image, int x, int y,
                                                       int priority, bool startNow)
    : CastMemberImage(cast, image, x, y, priority, false), _framework(framework), _size(0, 0), _startNow(startNow) {
  Init();
}

CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* cast, Dimension size, int x, int y,
                                                       int priority, bool startNow)
    : CastMemberImage(cast, nullptr, x, y, priority, false), _framework(framework), _size(size), _startNow(startNow) {
  Init();
}

// Skips Init, so there is no background, no shared picture and no framework. Without a framework
// StartAnimationManager and StopAnimationManager do nothing, and _ownsManager being false keeps
// the destructor from deleting the manager.
CastMemberAnimationManager::CastMemberAnimationManager(AnimationManager* manager)
    : CastMemberImage(nullptr, L"CastMemberAnimationManager"), _secondary(manager), _ownsManager(false) {
  if (_secondary) _secondary->SetOwner(this);
}

// Runs inside the constructors, so the virtual calls below resolve to this class's versions, even
// when a subclass is being built.
void CastMemberAnimationManager::Init() {
  _background = nullptr;
  _secondary = nullptr;
  _imageSet = false;
  _ownsBackground = false;
  if (!_backgroundKey.empty()) {
    _background = new Image(_backgroundKey, false);
    _ownsBackground = true;
  } else {
    _background = _image;
  }
  const bool hasPicture = _background && _background->GetCanvas() && _background->GetW() > 0 &&
                          _background->GetH() > 0;
  if (!hasPicture && (_size.w <= 0 || _size.h <= 0)) {
    // Nothing to size the shared surface from: a tiny plain scene stands in.
    DebugVar2(-1, L"Sub-scene without a background (key \"%ls\"): a 1 x 1 plain background is used",
              _backgroundKey.c_str());
    if (_ownsBackground) delete _background;
    if (_background == _image) DeleteImage();
    _background = nullptr;
    _ownsBackground = false;
    _size = Dimension(1, 1);
  }
  // Reached by the size constructor and by the fallback above, which has just set the size to 1 x
  // 1. A key whose picture came out empty still has its Image here if a size was given, so that
  // one is deleted before being replaced.
  if (!hasPicture && _size.w > 0 && _size.h > 0) {
    if (_background && _ownsBackground) delete _background;
    auto* canvas = new Canvas(_size.w, _size.h, nullptr);
    canvas->SetName(L"CastMemberAnimationManager Canvas - 1");
    canvas->Clear(GetBackgroundColor());
    _background = new Image(canvas);
    _background->ForceCanvasDelete();
    _ownsBackground = true;
  }
  const int w = _background->GetW();
  const int h = _background->GetH();
  SDL_Surface* s = CreateSurface(w, h, nullptr);
  _background->Blit(s, 0, 0);

  bool transparent = false;
  ImageResource* sheet = _background->GetImageResource();
  // A plain background has a positive _size and so gets a colour key; a loaded picture keeps _size
  // at 0 x 0 and gets one only if its sheet has transparency. The key is the top-left pixel: with
  // the default fill of (1, 2, 3), whatever the sub-scene leaves unpainted lets the outer scene
  // show through.
  if (s && (_size.w > 0 || (sheet && sheet->HasTransparency()))) {
    Canvas* bg = _background->GetCanvas();
    const Color key = bg->GetPixel(0, 0);
    const Uint32 rle = bg->HasRLE() ? SDL_RLEACCEL : 0;
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | rle, SDL_MapRGB(s->format, key.GetR(), key.GetG(), key.GetB()));
    transparent = true;
  }

  _secondary = new AnimationManager(_framework, s, false, false);
  _secondary->GetCurrentCast()->SetBackground(_background);
  _secondary->SetX(GetX());
  _secondary->SetY(GetY());
  _secondary->SetOwner(this);

  _image = nullptr;  // a background taken from the member is the sub-scene cast's now
  auto* picture = new Canvas(s);
  picture->SetName(L"CastMemberAnimationManager Canvas - 2");
  auto* image = new Image(picture, Fr::Rectangle(0, 0, static_cast<short>(w), static_cast<short>(h)));
  image->ForceCanvasDelete();
  // The flag is raised for this one call and then put back, so the member's own setting survives.
  // The call also uses up the single SetImage that gets through, which fixes the shared picture
  // for good.
  const bool given = _useGivenImage;
  _useGivenImage = true;
  SetImage(image);
  _useGivenImage = given;
  UseTransparency(transparent);
  // A member without an image was hidden by its sprite part: it shows its
  // scene from the start, as any member placed in a cast does.
  if (_cast) Show();
  if (_startNow) StartAnimationManager();
}

// A borrowed manager is only released, and only if its owner is still this member, since another
// member may have taken it over meanwhile.
CastMemberAnimationManager::~CastMemberAnimationManager() {
  if (!_ownsManager) {
    if (_secondary && _secondary->GetOwner() == this) _secondary->SetOwner(nullptr);
    return;
  }
  if (_secondary && _secondary->GetCurrentCast()) _secondary->GetCurrentCast()->EndAnimationCycle();
  // The secondary manager frees the shared surface, so the picture's canvas must let go of it
  // first; otherwise the surface would be freed again along with the image.
  if (_image && _image->GetCanvas()) _image->GetCanvas()->SetSurface(nullptr);
  // The framework has to forget the manager before it is deleted, or it would go on holding a
  // dangling pointer.
  if (_framework && _secondary) _framework->RegisterSecondaryAnimationManager(_secondary, false);
  // The sub-scene's cast deletes its background with it, unless the member
  // made that background and deletes it itself.
  if (_secondary && _ownsBackground && _secondary->GetCast()) _secondary->GetCast()->SetBackground(nullptr);
  delete _secondary;
  _secondary = nullptr;
  if (_ownsBackground) delete _background;
  _background = nullptr;
}

void CastMemberAnimationManager::StartAnimationManager() {
  if (_framework && _secondary) _framework->RegisterSecondaryAnimationManager(_secondary, true);
}

void CastMemberAnimationManager::StopAnimationManager() {
  if (_framework && _secondary) _framework->RegisterSecondaryAnimationManager(_secondary, false);
}

SDL_Surface* CastMemberAnimationManager::CreateSurface(int w, int h, SDL_PixelFormat* format) {
  // The format is compared by address, as a marker, and its fields are not read. This branch puts
  // red in the lowest byte and alpha in the highest; the fallback below has red above green and
  // blue, and no alpha.
  if (format == Canvas::kPerPixelAlphaFormat) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  }
  SDL_PixelFormat* f = GetSWPixelFormat();
  if (!f) return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

// Climbs from cast to manager to the member owning that manager, and on to that member's cast. For
// a member in cast A, shown by a member in cast B whose manager has no owner, the first round
// moves from A to B and the second returns B. If the links form a loop, the climb ends after
// kMaxNesting rounds with the cast reached by then.
Cast* CastMemberAnimationManager::GetTopmostCast() const {
  Cast* cast = GetCast();
  for (int depth = 0; cast && depth < kMaxNesting; ++depth) {
    AnimationManager* shownBy = cast->GetAnimationManager();
    CastMemberAnimationManager* owner = shownBy ? shownBy->GetOwner() : nullptr;
    if (!owner || !owner->GetCast()) return cast;
    cast = owner->GetCast();
  }
  return cast;
}

bool CastMemberAnimationManager::Active() const { return GetCast() && IsVisible(); }

void CastMemberAnimationManager::SetImage(Image* image) {
  if (!_imageSet) CastMemberImage::SetImage(image);
  _imageSet = true;
}

void CastMemberAnimationManager::SceneRendered() {
  // Scaled rectangles would not match a rotated picture. Animate asks for a full repaint in that
  // case instead.
  if (_rotation != 0.0f || !_secondary) return;
  AnimationManager* parent = CastMember::GetAnimationManager();
  if (!parent) return;
  const float s = GetScale();
  const int sx = GetScaledX();
  const int sy = GetScaledY();
  for (Fr::Rectangle* r : _secondary->GetDirtyRects()) {
    // Positions and sizes are cut to whole pixels, so 2 is added to cover the lost fractions. At
    // scale 0.5 with the member at x 100, an area at x 5 and 5 wide becomes x 102 and width 4: it
    // spans 102 to 106 and covers the exact 102.5 to 105.
    auto* up = new Fr::Rectangle(static_cast<short>(sx + static_cast<int>(s * r->x)),
                                 static_cast<short>(sy + static_cast<int>(s * r->y)),
                                 static_cast<short>(s * r->w + 2), static_cast<short>(s * r->h + 2));
    up->tag = 2;
    // A rectangle the parent refuses still belongs to this method and is deleted here.
    if (!parent->AddDirtyRect(up, false)) delete up;
  }
}

// The sub-scene may have drawn since the last paint, so a scaled or rotated copy is never reused:
// the old one is freed and a new one made from the current surface. The drop shadow is redone
// after each of these changes. At scale 1 without rotation no copy is left.
void CastMemberAnimationManager::Paint(Canvas* canvas, Fr::Rectangle* area) {
  if (_scaledSurface) {
    FreeScaledSurface();
    RefactorDropShadow();
  }
  if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f) {
    _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
    RefactorDropShadow();
  }
  _scaledRect.w = static_cast<short>(GetScaledWidth());
  _scaledRect.h = static_cast<short>(GetScaledHeight());
  CastMemberImage::Paint(canvas, area);
}

void CastMemberAnimationManager::Animate(unsigned now) {
  CastMemberImage::Animate(now);
  if (GetRotation() != 0.0f) Repaint();
}

void CastMemberAnimationManager::Move(int x, int y, bool notify) {
  if (_secondary) {
    _secondary->SetX(x);
    _secondary->SetY(y);
  }
  CastMember::Move(x, y, notify);
}

bool CastMemberAnimationManager::ForceOnScreen(bool doIt) {
  // The base class may shift the member, so the sub-scene's position is read only afterwards.
  const bool moved = CastMember::ForceOnScreen(doIt);
  if (_secondary) {
    _secondary->SetX(GetX());
    _secondary->SetY(GetY());
  }
  return moved;
}

void CastMemberAnimationManager::OnPause() {
  if (_secondary) _secondary->PauseMode(true, false);
}

void CastMemberAnimationManager::OnResume() {
  if (_secondary) _secondary->PauseMode(false, false);
}

namespace {
// Gives null when there is no manager, which lets the mouse methods below fall through to the
// sprite's own handling.
Cast* SubSceneCast(AnimationManager* m) { return m ? m->GetCurrentCast() : nullptr; }
}  // namespace

// The sub-scene comes first: if its current cast reports the press as handled, the sprite's
// handler is not called at all. The other three mouse methods follow the same order.
bool CastMemberAnimationManager::MouseDown(int x, int y, int button) {
  Cast* c = SubSceneCast(_secondary);
  return (c && c->MouseDownHandled()) || CastMemberImage::MouseDown(x, y, button);
}

bool CastMemberAnimationManager::MouseUp(int x, int y, int button) {
  Cast* c = SubSceneCast(_secondary);
  return (c && c->MouseUpHandled()) || CastMemberImage::MouseUp(x, y, button);
}

bool CastMemberAnimationManager::MouseDrag(int x, int y) {
  Cast* c = SubSceneCast(_secondary);
  return (c && c->MouseDragHandled()) || CastMemberImage::MouseDrag(x, y);
}

bool CastMemberAnimationManager::MouseMove(int x, int y, bool inside) {
  Cast* c = SubSceneCast(_secondary);
  return (c && c->MouseMoveHandled()) || CastMemberImage::MouseMove(x, y, inside);
}
