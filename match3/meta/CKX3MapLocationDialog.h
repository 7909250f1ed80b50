// CKX3MapLocationDialog: the card that describes one location of a map
// region (a round of a level): its name, the quest to play there, its
// status, a description, a post-it, a picture, the goal and a miniature of
// the board's spaces.  It follows the museum dialogs' pattern with its own
// script (CKX3MapLocationDialogScript) driving the open and close
// animations and hearing its buttons.  In information mode only OK is
// offered; entering hands the location to the world map, which the game
// never makes, so entering closes the card with its own sound.
//
// Ownership: the card owns its layout and its script; its members live in
// its own scene and go with it; the location settings are its opener's.
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "match3/meta/CKX3CustomDialog.h"

class CastMemberButton;
class CastMemberTextImage;
class CKX3MapLocationDialogConfigFile;
class CKX3MapLocationDialogScript;
class ConfigFile;
class MuseumHost;

class CKX3MapLocationDialog : public CKX3CustomDialog {
 public:
  static constexpr int kCancelButtonId = 501, kOkButtonId = 501, kEnterButtonId = 502;
  static constexpr int kColumns = 13, kRows = 11;
  static constexpr int kMiniBoardPriority = 999;
  static constexpr int kGlowState = 170;

  // The board's spaces: cell (column, row) true for a space; row 0 is the
  // bottom row.  `used` is false when no cell is a space.
  struct SpaceTable {
    bool cells[kColumns][kRows] = {};
    bool used = false;
    int minColumn = 0, maxColumn = 0, minRow = 0, maxRow = 0;
  };

  CKX3MapLocationDialog(MuseumHost* script, int enterValue, ConfigFile* locationConfig, int location);
  ~CKX3MapLocationDialog() override;
  CKX3MapLocationDialog(const CKX3MapLocationDialog&) = delete;
  CKX3MapLocationDialog& operator=(const CKX3MapLocationDialog&) = delete;

  virtual void BuildMembers();
  // Fills, lays out and opens the card; `informationOnly` offers OK alone.
  virtual void ShowLocation(bool informationOnly);
  virtual void OnButton(int id);
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  virtual void Close();
  virtual void DrawMiniBoard();
  ConfigFile* GetAnimConfig() const { return _animConfig; }

  // The spaces of the round's rows in section "level<region>" of `levels`:
  // the gold-quest rows on a gold board when they exist.  A short row has
  // no space past its end.
  static SpaceTable ReadSpaces(ConfigFile* levels, int region, int round, bool gold);
  // The jewel type that a post-it image name ends in (its last two
  // characters as a decimal number); 0 for none.
  static int PostItJewelType(const std::wstring& name);

  bool MembersBuilt() const { return _membersBuilt; }
  CKX3MapLocationDialogScript* GetCardScript() const { return _cardScript.get(); }
  CKX3MapLocationDialogConfigFile* GetLayout() const { return _config.get(); }
  int GetRegion() const { return _region; }
  bool IsQuestOpen() const { return _questOpen; }
  bool IsGoldRound() const { return _goldRound; }
  bool IsRegionQuestOpen() const { return _regionQuestOpen; }
  CastMemberTextImage* GetCaptionText() const { return _captionText; }
  CastMemberTextImage* GetNameText() const { return _nameText; }
  CastMemberTextImage* GetQuestText() const { return _questText; }
  CastMemberTextImage* GetDescriptionText() const { return _descriptionText; }
  CastMemberTextImage* GetStatusText() const { return _statusText; }
  CastMemberImage* GetPictureImage() const { return _pictureImage; }
  CastMemberImage* GetPostItImage() const { return _postItImage; }
  CastMemberImage* GetGoalImage() const { return _goalImage; }
  CastMemberImage* GetGoalGlowImage() const { return _goalGlowImage; }
  CastMemberImage* GetMiniBoard() const { return _miniBoard; }
  CastMemberButton* GetCancelButton() const { return _cancelButton; }
  CastMemberButton* GetEnterButton() const { return _enterButton; }
  CastMemberButton* GetOkButton() const { return _okButton; }
  // The post-it picture last chosen, and the last button handled.
  const std::wstring& GetPostItName() const { return _postItName; }
  int GetLastButton() const { return _lastButton; }

 private:
  std::wstring LocationString(const wchar_t* key);
  void TakeQuestFlags();
  bool HiddenQuestApplies();
  CastMemberImage* ReplaceImage(CastMemberImage* old, const std::wstring& name);

  bool _membersBuilt = false;
  MuseumHost* _script;
  std::unique_ptr<CKX3MapLocationDialogConfigFile> _config;
  ConfigFile* _animConfig = nullptr;
  std::unique_ptr<CKX3MapLocationDialogScript> _cardScript;
  int _enterValue;
  ConfigFile* _locationConfig;
  int _region = 0;
  int _location;
  bool _questOpen = false, _goldRound = false, _regionQuestOpen = false;
  CastMemberTextImage* _captionText = nullptr;
  CastMemberTextImage* _nameText = nullptr;
  CastMemberTextImage* _questText = nullptr;
  CastMemberTextImage* _descriptionText = nullptr;
  CastMemberTextImage* _statusText = nullptr;
  CastMemberImage* _pictureImage = nullptr;
  CastMemberImage* _postItImage = nullptr;
  CastMemberImage* _goalImage = nullptr;
  CastMemberImage* _goalGlowImage = nullptr;
  CastMemberImage* _miniBoard = nullptr;
  CastMemberButton* _cancelButton = nullptr;
  CastMemberButton* _enterButton = nullptr;
  CastMemberButton* _okButton = nullptr;
  std::wstring _postItName;
  int _lastButton = 0;
};
