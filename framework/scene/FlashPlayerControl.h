// FlashPlayerControl: the Flash hosting library as the engine uses it: the
// function table it binds (window class, version, listener, play, stop,
// audio volume, external-interface calls and their return values), the
// player windows and the window messages sent to them with their records,
// and the notifications the player sends back.
//
// The binding is module state.  BindFlashPlayerControl answers true only
// when a library has been registered with RegisterFlashPlayerControl (a
// port of the player, or a test's fake): the shipped plug-in registers
// none, so Flash is off for the whole run and every Flash feature quietly
// does nothing.
//
// Main thread, except SWFHelperLoadAsSDLSurface's use inside the image
// decode lock of a loading thread.  Depends on nothing but the standard
// library.
#pragma once

#include <cstdint>
#include <string>

// A player window (the library's window handle); null is none.
using FlashWindow = void*;

// Window messages of the player, and the records their lParam points to.
namespace FlashMessages {
constexpr unsigned kGetFrameBitmap = 0x1404;  // FlashBitmapRecord
constexpr unsigned kGoBackward = 0x1505;      // FlashResultRecord
constexpr unsigned kGoForward = 0x1506;       // FlashResultRecord
constexpr unsigned kRewind = 0x1507;          // FlashResultRecord
constexpr unsigned kGotoFrame = 0x1509;       // FlashIntRecord
constexpr unsigned kCurrentFrame = 0x150A;    // FlashIntRecord (out)
constexpr unsigned kIsPlaying = 0x150B;       // FlashShortRecord (out)
constexpr unsigned kTotalFrames = 0x1530;     // FlashIntRecord (out)
constexpr unsigned kQuality = 0x1533;         // FlashIntRecord
constexpr unsigned kPutBackground = 0x1539;   // FlashColorRecord
constexpr unsigned kGetBackground = 0x153A;   // FlashColorRecord (out)
constexpr unsigned kPutLoop = 0x153B;         // FlashShortRecord
constexpr unsigned kGetLoop = 0x153C;         // FlashShortRecord (out)
constexpr unsigned kLoadMovie = 0x153D;       // FlashTextRecord
constexpr unsigned kPutWindowMode = 0x1543;   // FlashTextRecord
constexpr unsigned kPutVariables = 0x1569;    // FlashTextRecord
constexpr unsigned kPutVariablesW = 0x156A;   // FlashWideTextRecord
constexpr unsigned kScriptAccess = 0x156D;    // FlashTextRecord
constexpr unsigned kPaint = 0x000F;           // WM_PAINT, no record
constexpr unsigned kKeyDown = 0x0100;         // WM_KEYDOWN
constexpr unsigned kKeyUp = 0x0101;           // WM_KEYUP
constexpr unsigned kChar = 0x0102;            // WM_CHAR
constexpr unsigned kMouseMove = 0x0200;       // WM_MOUSEMOVE
constexpr unsigned kLButtonDown = 0x0201;     // WM_LBUTTONDOWN
constexpr unsigned kLButtonUp = 0x0202;       // WM_LBUTTONUP
}  // namespace FlashMessages

// A negative result word means the message failed.
struct FlashResultRecord {
  int32_t result = 0;
};
struct FlashIntRecord {
  int32_t value = 0;
  int32_t result = 0;
};
struct FlashShortRecord {
  int16_t value = 0;  // -1 true, 0 false
  int32_t result = 0;
};
struct FlashColorRecord {
  uint32_t color = 0;  // 0x00RRGGBB
  int32_t result = 0;
};
struct FlashTextRecord {
  const char* text = nullptr;
  int32_t result = 0;
};
struct FlashWideTextRecord {
  const wchar_t* text = nullptr;
  int32_t result = 0;
};
struct FlashBitmapRecord {
  void* bitmap = nullptr;  // out: a frame bitmap the receiver deletes
};

// What a frame bitmap's description gives (GetObjectA's BITMAP).
struct FlashBitmapInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t widthBytes = 0;
  const void* bits = nullptr;
};

// Notification codes and their payloads.
namespace FlashNotifications {
constexpr unsigned kFSCommand = 0x12FE;      // command, arguments
constexpr unsigned kUpdateRect = 0x13F6;     // left, top, right, bottom (low 16 bits)
constexpr unsigned kPainted = 0x13F7;        // bits: the frame, 32-bit bottom-up
constexpr unsigned kExternalCall = 0x13FB;   // request
}  // namespace FlashNotifications

struct FlashNotification {
  FlashWindow window = nullptr;
  unsigned code = 0;
  const char* command = nullptr;
  const char* arguments = nullptr;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  const void* bits = nullptr;
  const char* request = nullptr;
};

using FlashListener = void (*)(FlashWindow window, intptr_t parameter, const FlashNotification& notification);

class FlashPlayerControl {
 public:
  virtual ~FlashPlayerControl() = default;
  // Start-up: the window class from a player file's bytes, or from the
  // installed player; non-zero on success.
  virtual int RegisterFlashWindowClassEx(const void* bytes, size_t size) = 0;
  virtual int IsFlashInstalled() = 0;
  virtual int RegisterFlashWindowClass() = 0;
  virtual void UnregisterFlashWindowClass() = 0;
  // Major version in the top byte, then minor, then the two lower parts.
  virtual uint32_t GetUsingFlashVersion() = 0;
  // A player window of the "FlashPlayerControl" class, hidden, at (0, 0);
  // layered: a layered pop-up rather than a child of `parent`.  Null when it
  // cannot be made.
  virtual FlashWindow CreatePlayerWindow(FlashWindow parent, int width, int height, bool layered) = 0;
  virtual void DestroyPlayerWindow(FlashWindow window) = 0;
  virtual intptr_t SendPlayerMessage(FlashWindow window, unsigned message, uintptr_t wParam, void* lParam) = 0;
  // The listener is called synchronously, on the sending thread.
  virtual int SetEventListener(FlashWindow window, FlashListener listener, intptr_t parameter) = 0;
  virtual void Play(FlashWindow window) = 0;
  virtual void Stop(FlashWindow window) = 0;
  virtual void PutAudioVolume(int volume) = 0;
  // An external-interface request; negative on failure, else the reply.
  virtual long CallFunction(FlashWindow window, const std::wstring& request, std::wstring* reply) = 0;
  // The optional FPCSetReturnValueA: false when the library lacks it.
  virtual bool HasSetReturnValue() { return true; }
  virtual void SetReturnValue(FlashWindow window, const char* answer) = 0;
  // A frame bitmap handed out by kGetFrameBitmap: its description, and its
  // release (GetObjectA, DeleteObject).
  virtual bool DescribeBitmap(void* bitmap, FlashBitmapInfo* info) = 0;
  virtual void DeleteBitmap(void* bitmap) = 0;
};

// Registers the library the binding finds (null: none).  Not owned.
void RegisterFlashPlayerControl(FlashPlayerControl* library);
// True when a library is registered: Flash is on until UnbindFlashPlayerControl.
bool BindFlashPlayerControl();
void UnbindFlashPlayerControl();
bool FlashPlayerAvailable();
// The bound library, null while Flash is off.
FlashPlayerControl* BoundFlashPlayer();
// The library's listener for another player window; 0 when Flash is off.
int SetFlashWindowListener(FlashWindow window, FlashListener listener, intptr_t parameter);
// The window the player windows are children of (the engine's window).
void SetFlashParentWindow(FlashWindow window);
FlashWindow FlashParentWindow();

// Sends a message with a record; false when Flash is off, there is no
// window, or the record's result word is negative.
bool FlashSend(FlashWindow window, unsigned message, FlashResultRecord& record);
bool FlashSend(FlashWindow window, unsigned message, FlashIntRecord& record);
bool FlashSend(FlashWindow window, unsigned message, FlashShortRecord& record);
bool FlashSend(FlashWindow window, unsigned message, FlashColorRecord& record);
bool FlashSend(FlashWindow window, unsigned message, FlashTextRecord& record);
bool FlashSend(FlashWindow window, unsigned message, FlashWideTextRecord& record);

// The 8-bit path the player loads a movie by: the current folder, "\\" and
// the movie name narrowed to 8 bits.
std::string FlashMoviePath(const std::wstring& movie);

// The external-interface request: <invoke name="..." returntype="xml">
// with an <arguments> element of <string> elements when there are any;
// names and arguments are XML-escaped.
std::wstring FlashInvokeRequest(const std::wstring& name, const std::wstring* arguments, int count);
// Calls a function of the movie in `window` with `count` wide-text
// (const wchar_t*) arguments after the count; the reply, or "" (logged).
std::wstring FlashPlayerCallFunction(FlashWindow window, const std::wstring& name, int count, ...);
// The same with the arguments in an array.
std::wstring FlashPlayerCallFunctionList(FlashWindow window, const std::wstring& name, const std::wstring* arguments,
                                         int count);
