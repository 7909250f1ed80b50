// TrophyDialog: the three trophy pages of the tournament room.  The pages
// stand in the layout file itself, sections "trophy0" to "trophy2" (the
// trophy types 1, 3 and 2), read once at construction: a picture, a title
// and two texts, "text" for a trophy the player has won and "text_empty"
// for one not won yet.  The room's trophy buttons 117 to 119 open them.
// Paging wraps round the three pages.  While it is open the tournament
// room takes no input.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "match3/meta/MetaNumbers.h"
#include "match3/meta/CollectionDialog.h"

class CastMemberTextImage;
class Image;

class TrophyDialog : public CollectionDialog {
 public:
  static constexpr int kPages = 3;
  static constexpr int kFirstTrophyButtonId = MetaButton::kFirstTrophy;
  static constexpr int kTitleWidth = 530, kTextWidth = 350;

  struct Page {
    std::wstring image, title, text, textEmpty;
    std::unique_ptr<Image> picture;  // loaded at the page's first display
  };

  TrophyDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout, std::wstring background);
  ~TrophyDialog() override;

  // Opens on the page of the trophy button `buttonId`.
  virtual void Open(int buttonId);
  // Any index: below 0 gives the last page, 3 or more the first.
  void ShowPage(int index) override;
  int PageCount() const override { return kPages; }
  // The room gets its input back, then the dialog closes.
  void Close() override;
  // The trophy type each page stands for.
  static int TrophyType(int page);

  const Page& GetPage(int index) const { return _pages[index]; }
  CastMemberTextImage* GetTitleMember() const { return _titleMember; }
  CastMemberTextImage* GetTextMember() const { return _textMember; }
  CastMemberImage* GetImageMember() const { return _imageMember; }

 protected:
  // The tournament room's input.
  void BlockRoom() override;
  // The room's menu button only; the room itself came back at the closing.
  void GiveRoomInputBack() override;
  void ReleasePictures() override;

 private:
  Page _pages[kPages];
  CastMemberTextImage* _titleMember = nullptr;
  CastMemberTextImage* _textMember = nullptr;
  CastMemberImage* _imageMember = nullptr;
  FrPoint _imagePos;
};
