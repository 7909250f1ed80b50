// Control: one control of a dialog description, built from a control
// section of a settings file.  A control reads its section (Load), adds one
// or more items to a dialog (AddTo) and keeps the item it made so that the
// dialog's layout can size, move and combine it.  The kinds are
// ControlAnimation, ControlBackground, ControlButton, ControlLabel and its
// family (check box, radio button, radio set, input, text box),
// ControlSlider, ControlLine and ControlListBox; CreateControlFromConfig
// picks one from the section's "type".
//
// Ownership: the dialog owns its controls and deletes them; a control owns
// the images and the font it loads, never its item (the dialog's).  Copying
// is deleted (it would share the owned images).  Main thread only.
#pragma once

#include <string>

#include "framework/core/FrPoint.h"

class CastMemberDialog;
class ConfigFile;
class DialogItem;
class Image;

class Control {
 public:
  // Kind codes, stored in the control.
  enum Kind {
    kNone = 0,
    kAnimation = 1,
    kBackground = 2,
    kButton = 3,
    kCheckBox = 4,
    kInput = 5,
    kLabel = 6,
    kRadio = 7,
    kRadioSet = 8,
    kSlider = 9,
    kTextBox = 10,
    kLine = 11,
    kListBox = 12,
  };

  Control() = default;
  explicit Control(int kind) : _kind(kind) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  // The control of the section's "type" (names compared exactly), made but
  // neither loaded nor added; null for a missing or unknown type.
  static Control* CreateControlFromConfig(ConfigFile* file, const std::wstring& section);

  // The base logs an error: every kind adds its own items.
  virtual void AddTo(CastMemberDialog* dialog);
  // The room the control needs in the dialog's layout.
  virtual int GetH() { return 0; }
  virtual int GetW() { return 0; }
  // Remembers the item and hands it the control's settings; a null item
  // (the dialog refused to make one) is kept as none and takes nothing.
  virtual void SetItem(DialogItem* item);
  // The keys every control reads; true.
  virtual bool Load(ConfigFile* file, const std::wstring& section);
  // Moves the item and repaints the dialog; the control's own position
  // stays what its section gave.
  virtual void Move(int x, int y);

  // One frame of an image: the view of a sheet is one frame, an image
  // without a sheet is its whole picture.
  static int FrameW(Image* image);
  static int FrameH(Image* image);

  DialogItem* GetItem() const { return _item; }
  int GetKind() const { return _kind; }
  int GetID() const { return _id; }
  int GetPin() const { return _pin; }
  bool GetNoMargins() const { return _noMargins; }
  const FrPoint& GetPos() const { return _pos; }
  int GetVisible() const { return _visible; }
  bool GetEnabled() const { return _enabled; }
  bool GetCombine() const { return _combine; }
  const std::wstring& GetTooltip() const { return _tooltip; }

 protected:
  // The key's image from the file (with its frames) in place of `old`,
  // which is deleted when a new one comes; otherwise `old` unchanged.
  virtual Image* NewImage(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& key,
                          bool perPixel, int columns, int rows);
  // The image keys: the shared image the name key names when it is not
  // empty, else the file key's file ("perpixel" for its alpha).  A new
  // image replaces (and frees) `old` in both forms.
  Image* LoadImageKeys(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& nameKey,
                       const std::wstring& fileKey, int columns, int rows);
  // The shared image the name key names in place of `old` (freed when a
  // new one comes).
  Image* SharedImage(ConfigFile* file, Image* old, const std::wstring& section, const std::wstring& nameKey);

  // True for an image with a picture (a missing file gives an empty one).
  static bool Loaded(Image* image);
  // Typed look-ups with the current value as default.
  static int Int(ConfigFile* file, const std::wstring& section, const std::wstring& key, int def);
  static std::wstring Text(ConfigFile* file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& def);

  // Fields in the order of the engine's control record.
  bool _enabled = true;
  int _id = 0;
  int _pin = 0;
  bool _noMargins = false;
  FrPoint _pos{-1, -1};
  int _visible = 1;
  int _kind = kNone;
  std::wstring _tooltip;
  bool _combine = false;
  std::wstring _clickSound, _overSound, _downSound, _upSound;
  DialogItem* _item = nullptr;
};
