// ImeHandler: the engine's consumer of the input-method queue
// (InputMethod.h).  While a dialog's text item is being edited it shows the
// composition in progress as a red text member over the item, appends
// committed text to the item (at most 12 characters in all), holds back
// the keys that belong to the editor and turns the item's caret red while
// the editor is on.  The engine makes no handler of its own
// (Application::GetIme stays null); the class is part of the library's
// interface for games that do.
//
// Ownership: the composition member belongs to its cast (the handler hands
// it back for deletion and forgets it when the cast removes it); not the
// item or the font.  Main thread only.
#pragma once

#include <SDL.h>

#include <string>

#include "framework/core/Color.h"
#include "framework/core/Debug.h"
#include "framework/scene/Listeners.h"

class CastMemberText;
class DialogItem;
class Font;

class ImeHandler : public Debug, public RemoveListener {
 public:
  // Committed text gathers in a buffer of this many UTF-16 units, the
  // terminator included.
  static constexpr int kResultBufferUnits = 500;
  // An item's text and what the editor adds hold at most this many.
  static constexpr int kMaxItemChars = 12;
  static constexpr int kCompositionWidth = 500;
  static constexpr int kCompositionPriority = -10;

  // Available exactly when InputMethod_Init answers 0.
  ImeHandler();
  ~ImeHandler() override;
  ImeHandler(const ImeHandler&) = delete;
  ImeHandler& operator=(const ImeHandler&) = delete;

  // 1 when editing of the item starts; 0 when another item is being edited
  // or the handler is not available.
  virtual int StartInput(DialogItem* item, Font* font);
  // 1 when the item's editing ends (the shown composition is kept); 0 for
  // another item or an unavailable handler.
  virtual int EndInput(DialogItem* item);
  // 0 when the key belongs to the editor (the engine drops it), else 1.
  virtual int OnKeyDown(SDLKey key, SDLMod mod, unsigned short character);
  virtual int OnKeyUp(SDLKey key, SDLMod mod, unsigned short character);
  // Red while the editor is on; otherwise the colour stays.
  virtual void GetCaretColor(Color& color);
  virtual CastMemberText* GetCastMemberText() { return _compositionText; }
  virtual void CloseIme();
  // One queued event a call (the main loop calls it once per pass).
  virtual void ImeCheck();

  bool IsAvailable() const { return _available; }
  bool IsImeOpen() const { return _imeOpen; }
  int GetCompositionLength() const { return _compositionLength; }
  DialogItem* GetItem() const { return _item; }
  static std::wstring ResultBuffer() { return std::wstring(_resultBuffer); }

  // RemoveListener: the cast completed the composition member's removal.
  void Remove(CastMember* member, bool deleted) override;

 protected:
  void MessageChange(int cursor);

 private:
  // Appends to the result buffer, stopping at its end.
  static void AppendResult(const wchar_t* text);
  static void ClearResult() { _resultBuffer[0] = L'\0'; }
  // Room left beside the item's text, in characters.
  int RoomBesideItem();
  void ReleaseComposition();

  DialogItem* _item = nullptr;
  Font* _font = nullptr;
  CastMemberText* _compositionText = nullptr;
  int _compositionLength = 0;
  bool _available = false;
  bool _imeOpen = false;

  static wchar_t _resultBuffer[kResultBufferUnits];
  static bool _clearResultAtFirstCheck;
};
