// CastMemberButton: the engine's push button, a sprite whose sheet holds its
// looks side by side: frame 0 normal, 1 pressed (also while a press on it is
// dragged back over it), 2 hover, 3 disabled.  It follows the pointer
// events its cast routes to it, reports clicks, hover changes and releases
// to its ButtonListener with its id, and blinks between frames 1 and 0.
//
// CastMemberButtonText: a button whose four faces are built at run time from
// a settings section: a four-frame background image with a caption drawn
// centred on each frame in its own colour, offset, alpha and shadow.
//
// Ownership: a button owns the sheet given to its resource constructor and
// the faces sheet of a text button (each released when replaced and when the
// button goes); not its listener or its settings file.  Main thread only.
#pragma once

#include <string>

#include "framework/scene/CastMemberImage.h"

class ConfigFile;
class ImageResource;

class CastMemberButton : public CastMemberImage {
 public:
  static constexpr int kFrameNormal = 0;
  static constexpr int kFramePressed = 1;
  static constexpr int kFrameHover = 2;
  static constexpr int kFrameDisabled = 3;
  static constexpr int kBlinkOnMs = 100;

  // In the default cast, id 0, without an image.
  CastMemberButton();
  CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority);
  // With the image registry's sheet of that name.
  CastMemberButton(Cast* cast, const std::wstring& imageName, int id, int x, int y, int priority);
  // With a sheet the button then owns.
  CastMemberButton(Cast* cast, int id, int x, int y, int priority, ImageResource* resource);
  // Driven by an animation script (not started); id 0.
  CastMemberButton(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                   RemoveListener* removeListener);
  ~CastMemberButton() override;

  void DoBlinkState(int state) override;
  int GetClassMemberType() override { return 2; }
  void OnMouseEnter(int x, int y) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMouseUp(int x, int y, int button) override;
  void OnMouseOver(int x, int y, bool over) override;
  // Tells the listener when enabled; never takes the click for a receiver.
  bool Clicked(Receiver* receiver, int button) override;
  bool GetEnabled() override { return _enabled; }
  void SetButtonListener(ButtonListener* listener) override { _buttonListener = listener; }
  // Frame 0 when enabled, 3 when disabled.
  virtual void SetEnabled(bool enabled);

  bool IsHovered() const { return _hovered; }
  ImageResource* GetOwnedResource() const { return _ownedResource; }

 protected:
  // The sheet the button owns from now on; an earlier one goes once the
  // sprite no longer shows it.
  void AdoptResource(ImageResource* resource);

  bool _enabled = true;
  bool _hovered = false;
  ImageResource* _ownedResource = nullptr;

 private:
  void InitButton();
  void ShowFrame(int frame) { SetFrame(frame, 0); }
};

class CastMemberButtonText : public CastMemberButton {
 public:
  // Joins the cast; id, caption, position and priority from the section.
  CastMemberButtonText(Cast* cast, ConfigFile* config, const std::wstring& section);
  ~CastMemberButtonText() override;

  int GetClassMemberType() override { return 13; }
  // Builds the four faces from the section's image and the caption.
  virtual void SetText(std::wstring text);
  const std::wstring& GetText() const { return _text; }

 private:
  std::wstring _text;
  ConfigFile* _config;  // not owned
  std::wstring _section;
};
