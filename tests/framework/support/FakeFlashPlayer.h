// A Flash player library of the test's own: windows are numbers, messages
// are noted with their texts and values, frames are bitmaps whose pixels
// tell the frame and the bitmap row they came from, and a paint request
// calls the window's listener with the frame's bits.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/scene/FlashPlayerControl.h"

namespace flashtest {

// The pixel of bitmap row `row` of frame `frame`: 0xAARRGGBB with the
// frame in red and the row in green.
inline uint32_t FakeFramePixel(int frame, int row) {
  // Frame 2, row 3 gives 0xFF020311. Frame and row keep their low eight bits, so frame 256 looks
  // like frame 0.
  return 0xFF000000u | (static_cast<uint32_t>(frame & 0xFF) << 16) | (static_cast<uint32_t>(row & 0xFF) << 8) | 0x11u;
}

// State is kept per window handle, and a message both acts on that state and leaves a note in
// sent. A test sets the public fields to choose sizes and failures, runs the control, then reads
// the notes and counters.
class FakeFlashPlayer : public FlashPlayerControl {
 public:
  struct Window {
    int width = 0, height = 0;
    bool layered = false;
    FlashListener listener = nullptr;
    intptr_t parameter = 0;
    int frame = 0;
    uint32_t background = 0;
    bool playing = false;
  };
  // The value starts as wParam; messages that carry their number in a record replace it with that
  // number.
  struct Sent {
    FlashWindow window;
    unsigned message;
    std::string text;
    int value;
  };

  int RegisterFlashWindowClassEx(const void*, size_t) override { return 1; }
  int IsFlashInstalled() override { return 1; }
  int RegisterFlashWindowClass() override { return 1; }
  void UnregisterFlashWindowClass() override {}
  uint32_t GetUsingFlashVersion() override { return version; }
  FlashWindow CreatePlayerWindow(FlashWindow, int width, int height, bool layered) override {
    // A refused window is not counted, so windowsMade tells how many handles were given out.
    // Handles run 1, 2, 3 and are not reused, which keeps them apart from null.
    if (refuseWindows) return nullptr;
    FlashWindow w = reinterpret_cast<FlashWindow>(static_cast<intptr_t>(++windowsMade));
    windows[w] = Window{width, height, layered};
    return w;
  }
  void DestroyPlayerWindow(FlashWindow window) override {
    windows.erase(window);
    ++windowsDestroyed;
  }
  intptr_t SendPlayerMessage(FlashWindow window, unsigned message, uintptr_t wParam, void* lParam) override {
    // A handle that is not in the map gets a fresh default window here instead of an error. The
    // reference stays good if a listener adds windows, since map entries do not move.
    Window& w = windows[window];
    Sent note{window, message, "", static_cast<int>(wParam)};
    switch (message) {
      case FlashMessages::kLoadMovie:
      case FlashMessages::kPutWindowMode:
      case FlashMessages::kPutVariables:
      case FlashMessages::kScriptAccess: {
        auto* r = static_cast<FlashTextRecord*>(lParam);
        note.text = r->text ? r->text : "";
        // With failTexts set the text is still noted, and just the result tells the caller that it
        // failed.
        r->result = failTexts ? -1 : 0;
        break;
      }
      case FlashMessages::kPutVariablesW: {
        auto* r = static_cast<FlashWideTextRecord*>(lParam);
        // Each wide character is cut to one char, so ASCII texts are noted as they were sent.
        for (const wchar_t* c = r->text; c && *c; ++c) note.text += static_cast<char>(*c);
        r->result = 0;
        break;
      }
      case FlashMessages::kGotoFrame: {
        auto* r = static_cast<FlashIntRecord*>(lParam);
        // The frame is taken as given, without a check against totalFrames; later bitmaps and
        // paints take their red value from it.
        w.frame = r->value;
        note.value = r->value;
        r->result = 0;
        break;
      }
      case FlashMessages::kCurrentFrame: {
        auto* r = static_cast<FlashIntRecord*>(lParam);
        r->value = w.frame;
        r->result = 0;
        break;
      }
      case FlashMessages::kTotalFrames: {
        auto* r = static_cast<FlashIntRecord*>(lParam);
        r->value = totalFrames;
        // A negative totalFrames makes the query itself fail, while 0 is a valid answer.
        r->result = totalFrames < 0 ? -1 : 0;
        break;
      }
      case FlashMessages::kIsPlaying: {
        auto* r = static_cast<FlashShortRecord*>(lParam);
        // True is -1 here, as in COM's VARIANT_BOOL, so a caller that compares with 1 would see a
        // stopped movie.
        r->value = w.playing ? -1 : 0;
        r->result = 0;
        break;
      }
      case FlashMessages::kPutBackground: {
        auto* r = static_cast<FlashColorRecord*>(lParam);
        w.background = r->color;
        note.value = static_cast<int>(r->color);
        r->result = 0;
        break;
      }
      case FlashMessages::kGetBackground: {
        auto* r = static_cast<FlashColorRecord*>(lParam);
        r->color = w.background;
        r->result = 0;
        break;
      }
      case FlashMessages::kGetFrameBitmap: {
        auto* r = static_cast<FlashBitmapRecord*>(lParam);
        // Each request makes a new bitmap that stays until DeleteBitmap is called with it. A
        // window 40 wide with bitmapWidthError 1 yields a bitmap 41 wide, which lets a test supply
        // a size that disagrees with the window.
        r->bitmap = NewBitmap(w.frame, w.width + bitmapWidthError, w.height);
        break;
      }
      case FlashMessages::kPaint: {
        // The painted frame stays the player's until its next paint.
        if (painted_) DeleteBitmap(painted_);
        painted_ = NewBitmap(w.frame, w.width, w.height);
        FlashNotification n;
        n.window = window;
        n.code = FlashNotifications::kPainted;
        // The bits point into the stored bitmap and last until the next paint of any window,
        // because painted_ is shared by the windows.
        n.bits = bitmaps[painted_].data();
        // The listener runs before this paint is noted, so messages it sends itself stand ahead of
        // the paint in sent.
        if (w.listener) w.listener(window, w.parameter, n);
        break;
      }
      case FlashMessages::kPutLoop:
      case FlashMessages::kQuality:
      case FlashMessages::kGoForward:
      case FlashMessages::kGoBackward:
      case FlashMessages::kRewind:
        if (message == FlashMessages::kQuality) note.value = static_cast<FlashIntRecord*>(lParam)->value;
        break;
      default:
        note.value = static_cast<int>(wParam);
        // The pointer argument is noted as a decimal number: an lParam of 5 becomes the text "5".
        note.text = std::to_string(reinterpret_cast<uintptr_t>(lParam));
        break;
    }
    sent.push_back(note);
    return 0;
  }
  int SetEventListener(FlashWindow window, FlashListener listener, intptr_t parameter) override {
    windows[window].listener = listener;
    windows[window].parameter = parameter;
    return 1;
  }
  void Play(FlashWindow window) override {
    windows[window].playing = true;
    ++plays;
  }
  void Stop(FlashWindow window) override { windows[window].playing = false; }
  void PutAudioVolume(int) override {}
  // The request is noted and answered with the same string result each time; reply must point to a
  // string.
  long CallFunction(FlashWindow, const std::wstring& request, std::wstring* reply) override {
    requests.push_back(request);
    *reply = L"<string>ok</string>";
    return 0;
  }
  void SetReturnValue(FlashWindow, const char* answer) override { returned.push_back(answer ? answer : ""); }
  bool DescribeBitmap(void* bitmap, FlashBitmapInfo* info) override {
    auto it = bitmaps.find(bitmap);
    // Unknown and already deleted handles are refused, and info is left untouched.
    if (it == bitmaps.end()) return false;
    *info = bitmapInfo[bitmap];
    return true;
  }
  void DeleteBitmap(void* bitmap) override {
    // Pixels and description go together, since the description points into the pixels. An unknown
    // handle does nothing.
    bitmaps.erase(bitmap);
    bitmapInfo.erase(bitmap);
  }

  // Texts sent with one message, in order.
  std::vector<std::string> Texts(unsigned message) const {
    std::vector<std::string> out;
    for (const Sent& s : sent) {
      if (s.message == message) out.push_back(s.text);
    }
    return out;
  }
  int Count(unsigned message) const {
    int n = 0;
    for (const Sent& s : sent) n += s.message == message;
    return n;
  }

  uint32_t version = 0x0A000000;
  int totalFrames = 1;
  bool refuseWindows = false;
  bool failTexts = false;
  int bitmapWidthError = 0;
  int windowsMade = 0, windowsDestroyed = 0, plays = 0;
  std::map<FlashWindow, Window> windows;
  std::vector<Sent> sent;
  std::vector<std::wstring> requests;
  std::vector<std::string> returned;

 private:
  // The handle is just a counter value used as a key, never an address to read through. The pixels
  // live in the map, whose entries do not move, so the stored pointer holds until DeleteBitmap.
  void* NewBitmap(int frame, int w, int h) {
    void* handle = reinterpret_cast<void*>(static_cast<intptr_t>(++bitmapsMade));
    std::vector<uint32_t>& pixels = bitmaps[handle];
    // A negative side counts as 0; converted directly it would become a huge size.
    pixels.resize(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0));
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(row) * w + x] = FakeFramePixel(frame, row);
    // The pointer is taken after the resize, which may move the pixels. A row is w * 4 bytes with
    // no padding.
    bitmapInfo[handle] = FlashBitmapInfo{w, h, w * 4, pixels.data()};
    return handle;
  }
  int bitmapsMade = 0;
  void* painted_ = nullptr;
  std::map<void*, std::vector<uint32_t>> bitmaps;
  std::map<void*, FlashBitmapInfo> bitmapInfo;
};

// Registers and binds the fake for the test's life.
class BoundFakePlayer {
 public:
  BoundFakePlayer() {
    // The fake is registered first so that binding has a player to find.
    RegisterFlashPlayerControl(&player);
    BindFlashPlayerControl();
  }
  ~BoundFakePlayer() {
    // The control is unbound and the registration cleared while player still exists; as a member
    // it is destroyed after this body.
    UnbindFlashPlayerControl();
    RegisterFlashPlayerControl(nullptr);
  }
  FakeFlashPlayer player;
};

}  // namespace flashtest
