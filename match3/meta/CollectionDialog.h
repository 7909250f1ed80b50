// CollectionDialog: what the three collection dialogs (the jewel, artifact
// and trophy pages) share.  One large framed dialog over the room, centred
// on the mouse, with a done, a previous and a next button, a looping title
// animation while it is shown, and a small script on its own scene
// (JewelDialogScript or one of its namesakes) that runs the opening and
// closing animations of "cfg/animations/maproomappear.cfg" and hears the
// buttons.  The pages themselves are the collections' own.
//
// Life: the game script makes a dialog at its first opening and opens the
// same one again on every later click; the dialog closes itself.  Closing
// turns its input off and sends it away; the close animation hides it.  The
// page pictures stay until then: the page members draw them through the
// close animation.
//
// Ownership: the dialog owns its script, its animation settings and the
// members of its own scene (buttons, title animation, page members); the
// page layout file and the game script are its owner's.  It is a member of
// the owner's cast.  Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/CastMemberAnimationManager.h"
#include "match3/meta/JewelDialogScript.h"

class CastMemberButton;
class ConfigFile;
class Font;
class FrPoint;
class Framework;
class CollectionHost;

class CollectionDialog : public CastMemberAnimationManager, public JewelDialogOwner {
 public:
  static constexpr int kDoneButtonId = 0, kPreviousButtonId = 1, kNextButtonId = 2;
  static constexpr const wchar_t* kFrameImage = L"img_dialog_xlg";
  static constexpr const wchar_t* kAppearFile = L"cfg/animations/maproomappear.cfg";
  // Every page text is shown behind this indent (five blanks, not a tab).
  static constexpr const wchar_t* kTextIndent = L"     ";
  static constexpr int kPriority = 2, kMemberPriority = 1;

  ~CollectionDialog() override;
  CollectionDialog(const CollectionDialog&) = delete;
  CollectionDialog& operator=(const CollectionDialog&) = delete;

  // Return and keypad Enter act as the done button, Escape closes; every
  // key is taken, also while the dialog's input is off.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  // The appear animation's "Show": the title animation starts, then the
  // dialog shows.
  void Show() override;
  using CastMember::Show;
  // The title animation goes, then the dialog hides; after a closing the
  // page pictures go too, once the page members have let go of them.
  void Hide() override;

  // 0 done, 1 previous, 2 next (both wrap round the pages); other ids and
  // clicks while the dialog's input is off do nothing.
  void OnButton(int id) override;
  // The dialog's input goes off, "AU_DIALOG_AWAY" plays and the script
  // sends the dialog away.
  virtual void Close();
  virtual void ShowPage(int index) = 0;
  virtual int PageCount() const = 0;

  // ---- JewelDialogOwner ---------------------------------------------------
  ConfigFile* GetAnimationSettings() override { return _appear.get(); }
  CastMemberImage* GetDialogMember() override { return this; }
  bool IsDialogPaused() override;
  // The room's menu button and, when there is one, the world map.
  void GiveRoomInputBack() override;

  CollectionHost* GetOwner() const { return _owner; }
  JewelDialogScript* GetDialogScript() const { return _script.get(); }
  ConfigFile* GetLayout() const { return _layout; }
  int GetCurrentPage() const { return _currentPage; }
  CastMemberButton* GetDoneButton() const { return _doneButton; }
  CastMemberButton* GetNextButton() const { return _nextButton; }
  CastMemberButton* GetPreviousButton() const { return _previousButton; }
  CastMemberImage* GetTitleAnimation() const { return _titleAnimation; }
  // True between a closing and the moment its pictures go.
  bool ArePicturesReleasePending() const { return _releasePending; }

  // Reads of the page layout: numbers truncated toward zero; "NoDefault"
  // makes a missing key read as 0 with the file's missing-value line.
  static int ReadInt(ConfigFile* file, const std::wstring& section, const wchar_t* key, const wchar_t* def);
  static int ReadInt(ConfigFile* file, const std::wstring& section, const wchar_t* key, int def);
  static std::wstring ReadText(ConfigFile* file, const std::wstring& section, const wchar_t* key,
                               const wchar_t* def);

 protected:
  CollectionDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                   const std::wstring& background);

  // Makes `script` the script of the dialog's own scene and builds the
  // three buttons with it as their listener.
  void InstallScript(std::unique_ptr<JewelDialogScript> script);
  // Opening: input on, the room blocked, hidden, centred on the mouse, the
  // script's opening asked for and the done button enabled.
  void BeginOpening();
  // The room behind the dialog takes no input while it is open.
  virtual void BlockRoom();
  // The page members let go of the page pictures, which then go.
  virtual void ReleasePictures() {}
  // A font of the layout, released with the dialog.
  Font* KeepFont(Font* font);
  Cast* OwnCast();
  // Takes a member of the dialog's own scene out (it is deleted) and forgets it.
  template <typename T>
  static void DropMember(T*& member) {
    CastMember::Dispose(member);
    member = nullptr;
  }
  // The room's menu button gets the four input switches.
  void SetMenuButtonInput(bool on);

  CollectionHost* _owner;
  std::unique_ptr<ConfigFile> _appear;
  ConfigFile* _layout;
  int _currentPage = 0;
  CastMemberButton* _doneButton = nullptr;
  CastMemberButton* _nextButton = nullptr;
  CastMemberButton* _previousButton = nullptr;
  CastMemberImage* _titleAnimation = nullptr;
  bool _releasePending = false;

 private:
  std::unique_ptr<JewelDialogScript> _script;
  std::vector<Font*> _fonts;
};
