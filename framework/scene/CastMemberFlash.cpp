// The Flash member: its canvas and player window, the changed-rectangle
// queue and the periodic copy, the bottom-up frame copy, input forwarding
// and calls into the movie.  Depends on the Flash binding
// (FlashPlayerControl.h), the sprite, Canvas and Image (its picture), the
// cast (dirty areas) and the game settings ("useflashalpha").
#include "framework/scene/CastMemberFlash.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/scene/Image.h"

namespace {

constexpr int kMaxFlashCallArguments = 64;

bool FlashHighDetail() {
  // Without a Framework the detail counts as high.
  Framework* app = Framework::GetApp();
  return !app || app->GetHighDetail();
}

// Frames arrive four bytes a pixel: the canvas is 32-bit whatever format
// was asked for (a 16-bit canvas would be overrun).
Canvas* FlashCanvas(int w, int h, SDL_PixelFormat* format) {
  // This format is a marker compared by address, so it is handed to Canvas before anything looks
  // inside it.
  if (format == Canvas::kPerPixelAlphaFormat) return new Canvas(w, h, format);
  SDL_PixelFormat* f = format ? format : Canvas::GetDefaultPixelFormat();
  if (f && f->BytesPerPixel == 4) return new Canvas(w, h, f);
  return new Canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, std::max(w, 0), std::max(h, 0), 32, 0x00FF0000, 0x0000FF00,
                                         0x000000FF, 0));
}

// The queued rectangle clipped to (0, 0, w, h); empty when nothing is left.
Fr::Rectangle FlashClip(const Fr::Rectangle& r, int w, int h) {
  // Works in int so that adding two shorts cannot overflow. For example (-5, 10, 20, 20) clipped
  // to 100 by 25 gives (0, 10, 15, 15).
  const int x0 = std::max<int>(r.x, 0), y0 = std::max<int>(r.y, 0);
  const int x1 = std::min<int>(r.x + r.w, w), y1 = std::min<int>(r.y + r.h, h);
  if (x1 <= x0 || y1 <= y0) return Fr::Rectangle(0, 0, 0, 0);
  return Fr::Rectangle(static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x1 - x0),
                       static_cast<short>(y1 - y0));
}

// Shared edges count as inside, so a rectangle is inside its equal.
bool FlashInside(const Fr::Rectangle& inner, const Fr::Rectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

CastMemberFlash::CastMemberFlash(Cast* cast, int x, int y, int width, int height, int priority,
                                 SDL_PixelFormat* format)
    : CastMemberImage(cast, nullptr, x, y, priority, false) {
  SetName(L"CastMemberFlash");
  Init(x, y, width, height, priority, format);
}

CastMemberFlash::CastMemberFlash(Cast* cast, const std::wstring& movie, int x, int y, int width, int height,
                                 int priority, SDL_PixelFormat* format)
    : CastMemberFlash(cast, x, y, width, height, priority, format) {
  FlashLoadMovie(movie);
}

CastMemberFlash::~CastMemberFlash() { FlashFree(); }

// Sets up the canvas and picture first, then the player window. Without a player or a window the
// member stays an ordinary sprite with its canvas, and the later calls return early on the missing
// _flashWindow.
void CastMemberFlash::Init(int x, int y, int width, int height, int priority, SDL_PixelFormat* format) {
  // Counted in Animate calls: 1 copies the frame at each call, 3 at each third one.
  _imageUpdateFrequency = FlashHighDetail() ? 1 : 3;
  _updateCountdown = 0;
  Canvas* canvas = FlashCanvas(width, height, format);
  canvas->SetName(L"imgCanvas");
  {
    // The view lives only in this block, so the sprite has to hold its own Image of the canvas
    // once SetImage returns.
    Image view(canvas, Fr::Rectangle(0, 0, static_cast<short>(width), static_cast<short>(height)));
    SetImage(&view);
  }
  // The canvas needs one owner: the sprite's image when there is one, otherwise it is freed here.
  if (GetImage()) {
    GetImage()->ForceCanvasDelete();
  } else {
    delete canvas;
  }
  Move(x, y, true);
  // The marker is compared before Amask is read, so it is not dereferenced. The answer follows the
  // requested format, not the canvas that FlashCanvas made.
  _canvasHasAlpha = format == Canvas::kPerPixelAlphaFormat || (format && format->Amask != 0);
  SetPriority(priority, false);
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player) return;
  // Version 9 and later paint with alpha on their own; the display here is
  // taken to blend per pixel.
  const int capable = (player->GetUsingFlashVersion() >> 24) >= 9 ? 1 : 0;
  Framework* app = Framework::GetApp();
  ConfigFileGame* game = app ? app->GetGameConfig() : nullptr;
  const int setting =
      game ? static_cast<int>(static_cast<double>(game->Value(L"game", L"useflashalpha", static_cast<double>(capable))))
           : capable;
  // Only a setting of exactly 1 turns the player's own alpha on; without the entry, the version
  // test above decides.
  _useFlashAlpha = setting == 1;
  // The last argument is true in just the case in which UpdateFrame fetches a bitmap instead of
  // asking the player to paint.
  _flashWindow = player->CreatePlayerWindow(FlashParentWindow(), width, height, !_useFlashAlpha && _canvasHasAlpha);
  if (!_flashWindow) return;
  FlashBackGroundColor(Color(0, 0, 0, 255));
  // The player keeps a raw pointer to this member, so the window must be destroyed before the
  // member goes; the destructor does that through FlashFree.
  player->SetEventListener(_flashWindow, &CastMemberFlash::PlayerListener, reinterpret_cast<intptr_t>(this));
}

// May be called again: the handle is cleared, so a second call does nothing more.
void CastMemberFlash::FlashFree() {
  if (_flashWindow && BoundFlashPlayer()) BoundFlashPlayer()->DestroyPlayerWindow(_flashWindow);
  _flashWindow = nullptr;
  _movieLoaded = false;
}

// ---- movies -------------------------------------------------------------------------

void CastMemberFlash::FlashLoadMovie(const std::wstring& movie) { FlashLoadMovieEx(movie, nullptr, L"variables"); }

// Variables, script access and window mode are sent before the load, so they are in place when the
// movie starts. Detail, play and looping follow it. Looping is switched off at the end, so a
// caller who wants it must call FlashLoop(true) after loading.
void CastMemberFlash::FlashLoadMovieEx(const std::wstring& movie, ConfigFile* settings, const std::wstring& section) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!_flashWindow || !player) return;
  if (settings) SetFlashVariablesFromCfgSection(settings, section);
  FlashTextRecord access;
  access.text = "always";
  if (!FlashSend(_flashWindow, FlashMessages::kScriptAccess, access)) DebugVar2(1, L"FPCM_PUT_ALLOWSCRIPTACCESS - failed?");
  FlashTextRecord mode;
  // Follows _canvasHasAlpha, the flag that also helps UpdateFrame choose how frames are fetched.
  mode.text = _canvasHasAlpha ? "Transparent" : "Window";
  if (!FlashSend(_flashWindow, FlashMessages::kPutWindowMode, mode)) DebugVar2(1, L"FPCM_PUT_WMODE - failed?");
  const std::string path = FlashMoviePath(movie);
  _moviePath = S2WS(path);
  FlashTextRecord load;
  // The record holds a bare pointer into path, which must live until FlashSend returns.
  load.text = path.c_str();
  FlashSend(_flashWindow, FlashMessages::kLoadMovie, load);
  player->Stop(_flashWindow);
  // Marks that a load was requested; the result of the message is not read. Playback and frame
  // calls do nothing until this is set.
  _movieLoaded = true;
  FlashIntRecord quality;
  quality.value = FlashHighDetail() ? 1 : 0;
  FlashSend(_flashWindow, FlashMessages::kQuality, quality);
  player->Play(_flashWindow);
  FlashShortRecord loop;
  loop.value = 0;
  FlashSend(_flashWindow, FlashMessages::kPutLoop, loop);
}

// Joins the section into one string: lives 3 and level 2 become "lives=3&level=2&". Nothing is
// escaped here, so keys and values must not contain an & of their own. A key without a value is
// sent as NoDefault.
void CastMemberFlash::SetFlashVariablesFromCfgSection(ConfigFile* settings, const std::wstring& section) {
  if (!settings || !_flashWindow) return;
  std::wstring text;
  for (const std::wstring& key : settings->GetKeysInSection(section)) {
    text += key + L"=" + static_cast<std::wstring>(settings->Value(section, key, L"NoDefault")) + L"&";
  }
  FlashWideTextRecord record;
  record.text = text.c_str();
  if (FlashSend(_flashWindow, FlashMessages::kPutVariablesW, record)) {
    DebugVar2(1, L"Parameters to the CastMemberFlash sent successfully - %ls", text.c_str());
  } else {
    DebugVar2(1, L"Failed to send parameters to the CastMemberFlash - %ls", text.c_str());
  }
}

void CastMemberFlash::FlashPlay() {
  if (Loaded() && BoundFlashPlayer()) BoundFlashPlayer()->Play(_flashWindow);
}

void CastMemberFlash::FlashStop() {
  if (Loaded() && BoundFlashPlayer()) BoundFlashPlayer()->Stop(_flashWindow);
}

// Returns -1 both when no movie is loaded and when the player does not answer.
int CastMemberFlash::FlashCurrentFrame() {
  if (!Loaded()) return -1;
  FlashIntRecord r;
  return FlashSend(_flashWindow, FlashMessages::kCurrentFrame, r) ? r.value : -1;
}

int CastMemberFlash::FlashTotalFrames() {
  if (!Loaded()) return -1;
  FlashIntRecord r;
  return FlashSend(_flashWindow, FlashMessages::kTotalFrames, r) ? r.value : -1;
}

// For messages without an argument; the answer is dropped.
void CastMemberFlash::SendSimple(unsigned message) {
  if (!Loaded()) return;
  FlashResultRecord r;
  FlashSend(_flashWindow, message, r);
}

void CastMemberFlash::FlashGoForward() { SendSimple(FlashMessages::kGoForward); }
void CastMemberFlash::FlashGoBackward() { SendSimple(FlashMessages::kGoBackward); }
void CastMemberFlash::FlashRewind() { SendSimple(FlashMessages::kRewind); }

// The frame number is passed on as given, without a range check against FlashTotalFrames.
void CastMemberFlash::FlashGotoFrame(int frame) {
  if (!Loaded()) return;
  FlashIntRecord r;
  r.value = frame;
  FlashSend(_flashWindow, FlashMessages::kGotoFrame, r);
}

bool CastMemberFlash::FlashIsPlaying() {
  if (!Loaded()) return false;
  FlashShortRecord r;
  // The player's booleans are 16-bit with -1 for true, so a test against 1 would fail.
  // FlashLoop(bool) writes the same values.
  return FlashSend(_flashWindow, FlashMessages::kIsPlaying, r) && r.value == -1;
}

bool CastMemberFlash::FlashLoop() {
  if (!Loaded()) return false;
  FlashShortRecord r;
  return FlashSend(_flashWindow, FlashMessages::kGetLoop, r) && r.value == -1;
}

void CastMemberFlash::FlashLoop(bool loop) {
  if (!Loaded()) return;
  FlashShortRecord r;
  r.value = loop ? -1 : 0;
  FlashSend(_flashWindow, FlashMessages::kPutLoop, r);
}

void CastMemberFlash::FlashBackGroundColor(Color color) {
  if (!_flashWindow) return;
  FlashColorRecord r;
  // Packs to 0xRRGGBB: (255, 128, 0) becomes 0xFF8000. Alpha is dropped, and the getter reports
  // 255. Only the window is needed, so Init can call this before a movie is loaded.
  r.color = (static_cast<uint32_t>(color.GetR()) << 16) | (static_cast<uint32_t>(color.GetG()) << 8) | color.GetB();
  FlashSend(_flashWindow, FlashMessages::kPutBackground, r);
}

Color CastMemberFlash::FlashBackGroundColor() {
  FlashColorRecord r;
  if (!_flashWindow || !FlashSend(_flashWindow, FlashMessages::kGetBackground, r)) return Color(0, 0, 0, 255);
  return Color(static_cast<unsigned char>((r.color >> 16) & 0xFF), static_cast<unsigned char>((r.color >> 8) & 0xFF),
               static_cast<unsigned char>(r.color & 0xFF), 255);
}

std::wstring CastMemberFlash::FlashCallFunction(const std::wstring& name, const std::wstring& first,
                                                const std::wstring& second) {
  // Two empty strings mean a call without arguments. If just one is empty, both are still sent, so
  // the positions hold.
  if (first.empty() && second.empty()) return FlashCallFunctionEx(name, 0);
  return FlashCallFunctionEx(name, 2, first.c_str(), second.c_str());
}

// The variable arguments must be count pointers of type const wchar_t*; a std::wstring passed
// directly would be misread. Null is sent as an empty string, and arguments past the 64th are left
// out. An empty result can mean no movie, a failed call or an empty reply.
std::wstring CastMemberFlash::FlashCallFunctionEx(const std::wstring& name, int count, ...) {
  if (!Loaded()) return std::wstring();
  std::vector<std::wstring> arguments;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count && i < kMaxFlashCallArguments; ++i) {
    const wchar_t* a = va_arg(args, const wchar_t*);
    arguments.emplace_back(a ? a : L"");
  }
  va_end(args);
  FlashPlayerControl* player = BoundFlashPlayer();
  const std::wstring request = FlashInvokeRequest(name, arguments.data(), static_cast<int>(arguments.size()));
  std::wstring reply;
  if (player->CallFunction(_flashWindow, request, &reply) < 0) {
    DebugVar2(1, L"FlashCallFunction - failed?");
    return std::wstring();
  }
  return reply;
}

// ---- frames ---------------------------------------------------------------------------

void CastMemberFlash::SetImageUpdateFrequency(int frequency, bool now) {
  _imageUpdateFrequency = frequency;
  if (now) _updateCountdown = 0;
  // Keeps the wait within the new frequency: with 3 calls left and a new frequency of 1, the wait
  // becomes 1. With now set, the next Animate updates.
  _updateCountdown = std::clamp(_updateCountdown, 0, std::max(0, frequency));
}

// Queues an area relative to the member's top left corner, clipped to its size. One that lies
// inside a queued area adds nothing; one that covers a queued area takes its place. This keeps the
// queue short when the player reports the same region repeatedly.
void CastMemberFlash::AddUpdateRect(const Fr::Rectangle& rect) {
  if (_imageUpdatingOff) return;
  const Fr::Rectangle r = FlashClip(rect, GetW(), GetH());
  if (r.IsEmpty()) return;
  for (Fr::Rectangle& queued : _updateRects) {
    if (FlashInside(r, queued)) return;
    if (FlashInside(queued, r)) {
      queued = r;
      return;
    }
  }
  _updateRects.push_back(r);
}

void CastMemberFlash::FlashUpdate() {
  if (_imageUpdatingOff) {
    // With updating off AddUpdateRect queues nothing, so the whole area is queued here to force a
    // full copy. With updating on, only the areas already queued are refreshed.
    _updateRects.assign(1, Fr::Rectangle(0, 0, static_cast<short>(GetW()), static_cast<short>(GetH())));
  }
  UpdateFrame();
  Repaint();
}

void CastMemberFlash::Animate(unsigned now) {
  CastMemberImage::Animate(now);
  // After an update the countdown is set back to the frequency, so 3 gives 2, 1, 0 and updates on
  // the third call. Frequencies 0 and 1 both update every time.
  if (--_updateCountdown <= 0) {
    if (!_imageUpdatingOff && _cast) {
      const Fr::Rectangle& total = GetTotalScreenRect();
      for (const Fr::Rectangle& q : _updateRects) {
        Fr::Rectangle moved(q);
        // Queued areas are relative to the member, while the cast's dirty areas are on screen.
        // This loop must come before UpdateFrame, which empties the queue.
        moved.Offset(static_cast<short>(GetX()), static_cast<short>(GetY()));
        const Fr::Rectangle r = moved - total;
        if (r.IsEmpty()) continue;
        auto* dirty = new Fr::Rectangle(r);
        // The cast keeps the rectangle when it accepts it; a refused one is still ours to free.
        if (!_cast->AddDirtyRect(dirty, false)) delete dirty;
      }
    }
    UpdateFrame();
    _updateCountdown = _imageUpdateFrequency;
  }
  if (Loaded()) {
    FlashIntRecord r;
    // Asked at each Animate, not only when the picture is updated.
    _currentFrame = FlashSend(_flashWindow, FlashMessages::kCurrentFrame, r) ? r.value : -1;
  }
}

// Brings the canvas up to date by one of two routes, both ending in
// CopyUpdatedRectsFromUpsideDownDIB. That copy reads _updateRects, so the queue may be emptied
// only after the paint message or the bitmap copy has returned.
void CastMemberFlash::UpdateFrame() {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!Loaded() || !player || _updateRects.empty()) return;
  if (_useFlashAlpha || !_canvasHasAlpha) {
    // The player paints now; its paint notification copies the rectangles.
    player->SendPlayerMessage(_flashWindow, FlashMessages::kPaint, 0, nullptr);
  } else {
    CopyUpdatedRectFromFlashPlayer();
  }
  _updateRects.clear();
}

void CastMemberFlash::CopyUpdatedRectFromFlashPlayer() {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!player || !_flashWindow) return;
  FlashBitmapRecord record;
  player->SendPlayerMessage(_flashWindow, FlashMessages::kGetFrameBitmap, 0, &record);
  if (!record.bitmap) return;
  FlashBitmapInfo info;
  SDL_Surface* s = GetImage() && GetImage()->GetCanvas() ? GetImage()->GetCanvas()->GetSurface() : nullptr;
  // Rows are read the canvas's width long: a bitmap of another size is skipped.
  if (player->DescribeBitmap(record.bitmap, &info) && info.bits && s && info.width == s->w && info.height == s->h) {
    CopyUpdatedRectsFromUpsideDownDIB(info.bits);
  }
  // The bitmap is released even when its size did not match and nothing was copied.
  player->DeleteBitmap(record.bitmap);
}

// Expects rows of four-byte pixels, bottom row first, exactly as wide and high as the canvas. The
// bitmap route checks this before calling; the paint notification passes its bits straight in, so
// the player window must match the canvas size.
void CastMemberFlash::CopyUpdatedRectsFromUpsideDownDIB(const void* bits) {
  if (_updateRects.empty() || !bits || !GetImage() || !GetImage()->GetCanvas()) return;
  SDL_Surface* s = GetImage()->GetCanvas()->GetSurface();
  if (!s || s->format->BytesPerPixel != 4) return;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const auto* source = static_cast<const unsigned char*>(bits);
  // The source rows carry no padding, while the surface may, hence s->pitch for the target only.
  const size_t sourcePitch = static_cast<size_t>(s->w) * 4;
  for (const Fr::Rectangle& q : _updateRects) {
    // Clipped again, to the surface this time, since the queue was clipped to the member's size.
    const Fr::Rectangle r = FlashClip(q, s->w, s->h);
    if (r.IsEmpty()) continue;
    for (int y = r.y; y < r.y + r.h; ++y) {
      unsigned char* to = static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch + r.x * 4;
      // Flips the rows: in a canvas 100 high, row 0 comes from source row 99 and row 99 from
      // source row 0.
      const unsigned char* from = source + static_cast<size_t>(s->h - 1 - y) * sourcePitch + r.x * 4;
      std::memcpy(to, from, static_cast<size_t>(r.w) * 4);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// ---- the player's notifications -----------------------------------------------------

void CastMemberFlash::PlayerListener(FlashWindow, intptr_t parameter, const FlashNotification& notification) {
  // The parameter is the this pointer given to SetEventListener in Init.
  auto* member = reinterpret_cast<CastMemberFlash*>(parameter);
  if (member) member->Notified(notification);
}

// Receives what the player reports: calls and commands from the movie go to the overridable
// handlers, changed areas to the queue, and painted frames to the canvas. Null strings are read as
// empty.
void CastMemberFlash::Notified(const FlashNotification& n) {
  switch (n.code) {
    case FlashNotifications::kExternalCall: {
      const std::wstring answer = OnFlashExternalInterfaceCall(S2WS(n.request ? n.request : ""));
      FlashPlayerControl* player = BoundFlashPlayer();
      if (player && player->HasSetReturnValue()) player->SetReturnValue(_flashWindow, WS2S(answer).c_str());
      break;
    }
    case FlashNotifications::kFSCommand:
      OnFlashFSCommand(S2WS(n.command ? n.command : ""), S2WS(n.arguments ? n.arguments : ""));
      break;
    case FlashNotifications::kUpdateRect: {
      // Only the low 16 bits count, taken as signed: a left of 0xFFFE is -2. With a right of 10
      // the width is 12, which AddUpdateRect clips to 10 pixels from x 0.
      const short left = static_cast<short>(n.left & 0xFFFF), top = static_cast<short>(n.top & 0xFFFF);
      const short right = static_cast<short>(n.right & 0xFFFF), bottom = static_cast<short>(n.bottom & 0xFFFF);
      AddUpdateRect(Fr::Rectangle(left, top, static_cast<short>(right - left), static_cast<short>(bottom - top)));
      break;
    }
    case FlashNotifications::kPainted:
      CopyUpdatedRectsFromUpsideDownDIB(n.bits);
      break;
    default:
      break;
  }
}

// ---- input ----------------------------------------------------------------------------

int CastMemberFlash::VirtualKeyOf(int key) {
  switch (key) {
    case 8: case 9: case 13: case 19: case 27: case 32: return key;
    case 273: return 38;  // up
    case 274: return 40;  // down
    case 275: return 39;  // right
    case 276: return 37;  // left
    case 277: return 45;  // insert
    case 278: return 36;  // home
    case 279: return 35;  // end
    default: break;
  }
  if (key >= '0' && key <= '9') return key;
  // SDL letters are lower case, virtual keys use the capitals: 'c' (99) becomes 67.
  if (key >= 'a' && key <= 'z') return key - 'a' + 65;
  // Keypad digits: 256 to 265 become 96 to 105.
  if (key >= 256 && key <= 265) return key - 256 + 96;
  // Function keys F1 to F15: F5 is 286 and becomes 116.
  if (key >= 282 && key <= 296) return key - 282 + 112;
  return 0;
}

bool CastMemberFlash::KeyDown(SDLKey key, SDLMod, unsigned short unicode, bool) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!_flashWindow || !player) return false;
  const int vk = VirtualKeyOf(static_cast<int>(key));
  if (vk != 0) {
    // The low word is a repeat count of 1; the virtual key itself fills the bits above it.
    player->SendPlayerMessage(_flashWindow, FlashMessages::kKeyDown, static_cast<uintptr_t>(vk),
                              reinterpret_cast<void*>(static_cast<intptr_t>((vk << 16) | 1)));
  }
  // The movie's text input needs a character message as well. An arrow key has unicode 0 and so
  // sends none, while a character of 128 or above is replaced by the low byte of the key code.
  const unsigned ch = unicode < 128 ? unicode : (static_cast<unsigned>(key) & 0xFF);
  if (ch != 0) player->SendPlayerMessage(_flashWindow, FlashMessages::kChar, ch, nullptr);
  return false;
}

bool CastMemberFlash::KeyUp(SDLKey key, SDLMod, unsigned short, bool) {
  FlashPlayerControl* player = BoundFlashPlayer();
  if (!_flashWindow || !player) return false;
  const int vk = VirtualKeyOf(static_cast<int>(key));
  if (vk != 0) {
    // The top bit marks a release, as in Windows key messages. Unsigned types keep it from
    // spreading into the upper half of a 64-bit pointer.
    const uint32_t lParam = (static_cast<uint32_t>(vk) << 16) | 1u | 0x80000000u;
    player->SendPlayerMessage(_flashWindow, FlashMessages::kKeyUp, static_cast<uintptr_t>(vk),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(lParam)));
  }
  return false;
}

namespace {
void* FlashPointerParam(int x, int y) {
  // y goes in the high word and x in the low one. The mask stops a negative x from overwriting y:
  // (-1, 2) gives 0x0002FFFF.
  return reinterpret_cast<void*>(static_cast<uintptr_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF)));
}
}  // namespace

// Each button reaches the movie as the left one. The sprite's own handling follows and decides the
// result, so listeners still work on a Flash member.
bool CastMemberFlash::MouseDown(int x, int y, int button) {
  if (_flashWindow && BoundFlashPlayer())
    BoundFlashPlayer()->SendPlayerMessage(_flashWindow, FlashMessages::kLButtonDown, 1, FlashPointerParam(x, y));
  return CastMember::MouseDown(x, y, button);
}

bool CastMemberFlash::MouseUp(int x, int y, int button) {
  if (_flashWindow && BoundFlashPlayer())
    BoundFlashPlayer()->SendPlayerMessage(_flashWindow, FlashMessages::kLButtonUp, 0, FlashPointerParam(x, y));
  return CastMember::MouseUp(x, y, button);
}

bool CastMemberFlash::MouseMove(int x, int y, bool inside) {
  if (_flashWindow && BoundFlashPlayer())
    BoundFlashPlayer()->SendPlayerMessage(_flashWindow, FlashMessages::kMouseMove, 0, FlashPointerParam(x, y));
  return CastMember::MouseMove(x, y, inside);
}

// Sent as a move with flag 1, the left button held, so the movie can tell a drag from the plain
// move of MouseMove.
bool CastMemberFlash::MouseDrag(int x, int y) {
  if (_flashWindow && BoundFlashPlayer())
    BoundFlashPlayer()->SendPlayerMessage(_flashWindow, FlashMessages::kMouseMove, 1, FlashPointerParam(x, y));
  return CastMember::MouseDrag(x, y);
}

// Shifts only the member's own timers; the player is not told of the pause.
void CastMemberFlash::AdjustPauseTimes(unsigned pauseMs) { CastMemberImage::AdjustPauseTimes(pauseMs); }

// Draws the canvas as last copied; the player is not asked for a frame here.
void CastMemberFlash::Paint(Canvas* canvas, Fr::Rectangle* dirty) { CastMemberImage::Paint(canvas, dirty); }
