// PagedCollectionDialog: a collection dialog whose pages come from a
// contents file, one page per item, each item with a page per page variant
// (the jewels: owned and not yet earned; the artifacts: levels 0 to 2).  At
// every opening the profile picks, per item, the variant that the page list
// shows.  Each variant has its own page style from the layout and its own
// image, title and text members, made at the first page display and then
// only refilled, shown and hidden.
//
// Pages: the entries are the one owners of their pictures.  A picture is
// loaded the first time its page shows and freed with the entries, after
// the page members have let go of it: when the close animation hides the
// dialog, at the next opening, or with the dialog.
//
// A contents file without items gives no page: the dialog does not open.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "match3/meta/JewelPageEntry.h"
#include "match3/meta/CollectionDialog.h"

class CastMemberTextImage;

class PagedCollectionDialog : public CollectionDialog {
 public:
  static constexpr int kMaxVariants = 3;
  // Items beyond this many in a contents file are left out (logged).
  static constexpr int kMaxItems = 256;

  // What tells one paged collection from another.
  struct Kind {
    const wchar_t* listSection;  // "jewels"
    const wchar_t* countKey;     // "jewelcount"
    const wchar_t* itemFormat;   // "jewel_%d", numbered from 1
    int variants;
    // The suffix of the page keys and style sections of each variant.
    const wchar_t* suffixes[kMaxVariants];
    // The order in which the variants' styles are read.
    int styleOrder[kMaxVariants];
    const wchar_t* pageKeyDefault;  // "" or "NoDefault"
    int firstButtonId;              // the first item's exhibit button
    bool placeMembers;  // centre a title of justification 2, put the text between picture and buttons
    bool justifyText;   // every text member gets justification 1
  };

  // One page variant's style, read from the layout at construction.
  struct PageStyle {
    FrPoint imagePos;
    Font* titleFont = nullptr;
    Color titleColour{0, 0, 0, 255};
    FrPoint titlePos;
    int titleWidth = 0;
    int titleJustify = 0;
    Color titleShadowColour{0, 0, 0, 255};
    FrPoint titleShadowOffset{1, 1};
    int titleShadowAlpha = 255;
    Font* textFont = nullptr;
    Color textColour{0, 0, 0, 255};
    FrPoint textPos;
    Dimension textSize;
    int textJustify = 0;
    Color textShadowColour{0, 0, 0, 255};
    FrPoint textShadowOffset{1, 1};
    int textShadowAlpha = 255;
  };

  ~PagedCollectionDialog() override;

  // Opens on the page of the exhibit `buttonId`, or on the page shown last
  // when the id names no item of the contents file.
  virtual void Open(ConfigFile* contents, int buttonId);
  // Makes the variant lists from the contents file.
  virtual void BuildPages(ConfigFile* contents);
  void ShowPage(int index) override;
  // Deletes every entry with its picture; the page members must have let
  // go of the pictures first (ReleasePictures).
  virtual void ClearPages();
  int PageCount() const override { return static_cast<int>(_pages.size()); }

  // The number of items the contents file lists, within 0 and kMaxItems.
  int ItemCount(ConfigFile* contents);
  const Kind& GetKind() const { return _kind; }
  const PageStyle& GetStyle(int variant) const { return _styles[variant]; }
  const std::vector<JewelPageEntry*>& GetPages() const { return _pages; }
  size_t VariantListSize(int variant) const { return _variantLists[variant].size(); }
  CastMemberImage* GetImageMember(int variant) const { return _imageMembers[variant]; }
  CastMemberTextImage* GetTitleMember(int variant) const { return _titleMembers[variant]; }
  CastMemberTextImage* GetTextMember(int variant) const { return _textMembers[variant]; }

 protected:
  PagedCollectionDialog(const Kind& kind, CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                        const std::wstring& background);
  // Reads the page styles of every variant (after the script is in).
  void ReadStyles();
  // The page variant the profile picks for item `item` (from 1), always
  // within 0 and the number of variants.
  virtual int VariantOf(ConfigFile* contents, int item) = 0;
  void ReleasePictures() override;
  std::wstring ItemSection(int item) const;

 private:
  void ReadStyle(int variant);
  void MakeMembers(JewelPageEntry* entry);
  void PlaceMembers(int variant);

  Kind _kind;
  std::vector<std::unique_ptr<JewelPageEntry>> _variantLists[kMaxVariants];
  std::vector<JewelPageEntry*> _pages;  // not owned: entries of the variant lists
  CastMemberTextImage* _titleMembers[kMaxVariants] = {};
  CastMemberTextImage* _textMembers[kMaxVariants] = {};
  CastMemberImage* _imageMembers[kMaxVariants] = {};
  bool _membersMade = false;
  PageStyle _styles[kMaxVariants];
};
