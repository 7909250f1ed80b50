// CKX3BrochureDialog: a picture page of the museum's entryway, opened from
// one of its kiosks.  A brochure is one background picture with a close
// button; it pops up centred on the mouse, blocks the museum while it is
// open and goes away with the close animation (state 100 of the custom
// dialogs' animations), whose cue point 2 tells the game script to delete
// it.  Return, Escape and keypad Enter press its close button; no key gets
// past it.  The four brochures differ only in their Kind: background,
// close button id, open state and layout class.
//
// Ownership: the close button lives in the brochure's own cast (its
// secondary animation manager's); DeleteMembers takes it out (the cast
// deletes it) and deletes the layout.  After DeleteMembers the brochure
// is an empty shell that its owner removes at once.
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "match3/meta/CKX3CustomDialog.h"
#include "match3/meta/CKX3BrochureDialogConfigFile.h"

class CastMemberButton;
class ConfigFile;
class MuseumHost;

class CKX3BrochureDialog : public CKX3CustomDialog {
 public:
  static constexpr int kPriority = 10;
  static constexpr int kCloseState = 100;
  static constexpr const wchar_t* kCloseSound = L"AU_BROCHURE_CLOSE";
  static constexpr const wchar_t* kMouseOverSound = L"AU_BROCHURE_MOUSE_OVER";

  // What sets one brochure apart from the others.
  struct Kind {
    const wchar_t* background;  // the image that gives the brochure its size
    int closeButtonId;
    int openState;  // of the custom dialogs' animations
    std::unique_ptr<CKX3BrochureDialogConfigFile> (*makeLayout)();
  };

  // Builds the brochure in the script's current cast and opens it.
  CKX3BrochureDialog(MuseumHost* script, const Kind& kind);
  ~CKX3BrochureDialog() override;
  CKX3BrochureDialog(const CKX3BrochureDialog&) = delete;
  CKX3BrochureDialog& operator=(const CKX3BrochureDialog&) = delete;

  // Always true: the keys stop here, acted on or not.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;

  // Shows the brochure again over the blocked museum.
  virtual void Open(MuseumHost* script);
  // Closes on the brochure's own close button id while it takes input.
  virtual void OnButton(int id);
  // Gives the museum back and starts the close animation.
  virtual void Close();
  virtual void DeleteMembers();

  int GetCloseButtonId() const { return _kind.closeButtonId; }
  int GetOpenState() const { return _kind.openState; }
  bool MembersBuilt() const { return _membersBuilt; }
  CKX3BrochureDialogConfigFile* GetLayout() const { return _config.get(); }
  CastMemberButton* GetCloseButton() const { return _closeButton; }

 private:

  const Kind& _kind;
  bool _membersBuilt = false;
  MuseumHost* _script = nullptr;
  std::unique_ptr<CKX3BrochureDialogConfigFile> _config;
  ConfigFile* _animConfig = nullptr;  // the script's
  CastMemberButton* _closeButton = nullptr;
};
