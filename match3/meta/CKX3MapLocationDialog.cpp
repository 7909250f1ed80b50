// The map location card: construction, filling and opening, the miniature
// board, buttons and keys, closing.
#include "match3/meta/CKX3MapLocationDialog.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/meta/CKX3MapLocationDialogConfigFile.h"
#include "match3/meta/CKX3MapLocationDialogScript.h"
#include "match3/meta/WorldMap.h"
#include "match3/meta/MuseumHost.h"

namespace {

constexpr int kCardPriority = 10;
constexpr int kCardSpacesPriority = 990;
constexpr int kCardPictureAlpha = 200;
constexpr int kCardQuestLineRise = 5;
constexpr int kCardRibbonHeight = 30;  // the miniature's bottom strip the board stands on
constexpr int kCardGlowDelay = 1000;
constexpr int kCardKeyEnter = 13, kCardKeyPadEnter = 271, kCardKeyEscape = 27;
constexpr const wchar_t* kCardClickSound = L"AU_SELECT";
constexpr const wchar_t* kCardOverSound = L"AU_BUTTON_OVER";

// A null font counts as width 0, so a layout whose font key found nothing still gets a position.
int TextWidth(Font* font, const std::wstring& text) { return font ? font->TextDim(text).w : 0; }

}  // namespace

CKX3MapLocationDialog::CKX3MapLocationDialog(MuseumHost* script, int enterValue, ConfigFile* locationConfig,
                                             int location)
    : CKX3CustomDialog(script->GetFramework(), script->GetGameCast(),
                       std::wstring(L"img_map_location_dialog_back"), 0, 0, kCardPriority, true),
      _script(script),
      _enterValue(enterValue),
      _locationConfig(locationConfig),
      _location(location) {
  // The range test comes before the cast because converting an out-of-range double to int is
  // undefined; such a value, or NaN, gives region 0. Without location settings the region also
  // stays 0.
  if (_locationConfig) {
    const double region = static_cast<double>(_locationConfig->Value(L"map", L"region", 0.0));
    _region = region > -2147483649.0 && region < 2147483648.0 ? static_cast<int>(std::trunc(region)) : 0;
  }
  _config = std::make_unique<CKX3MapLocationDialogConfigFile>();
  _animConfig = script->GetCustomDialogAnimations();
  AnimationManager* scene = GetSecondaryAnim();
  // Made even when there is no scene, since BuildMembers registers it as the buttons' listener and
  // changes its state.
  _cardScript = std::make_unique<CKX3MapLocationDialogScript>(this, scene ? scene->GetGameTime() : nullptr);
  if (scene) scene->SetScript(_cardScript.get());
  UseTransparency(true);
  AllowMouseMoves(true);
  AllowClicks(true);
  AllowInput(true);
  AllowKeystrokes(true);
  AllowDragging(true);
  // Must come last: it reads the layout, the region and the card's script, all set above. Called
  // from a constructor, it runs this class's version even if a derived class overrides it.
  BuildMembers();
}

// The card's script is a member and is destroyed before the base class part, so the scene has to
// drop its raw pointer first.
CKX3MapLocationDialog::~CKX3MapLocationDialog() {
  if (AnimationManager* scene = GetSecondaryAnim()) scene->SetScript(nullptr);
}

// Location 4 reads section "location4". The longest int gives 19 characters and the terminator, so
// 32 is enough. Without settings each text is empty, which ShowLocation treats as no picture.
std::wstring CKX3MapLocationDialog::LocationString(const wchar_t* key) {
  if (!_locationConfig) return L"";
  wchar_t section[32];
  std::swprintf(section, 32, L"location%d", _location);
  return static_cast<std::wstring>(_locationConfig->Value(section, key, L""));
}

void CKX3MapLocationDialog::TakeQuestFlags() {
  _questOpen = _script->IsQuestAvailable(_region, _location, 1);
  _goldRound = _script->IsGoldQuestRound(_region, _location);
  _regionQuestOpen = _script->IsQuestAvailable(_region, _location, 3);
}

// True in the stretch where the region's quest 1 is done, quest 3 is not, and the region is open
// for quest 2. ShowLocation then swaps the silver texts and post-its for the hidden ones, unless
// the round is gold.
bool CKX3MapLocationDialog::HiddenQuestApplies() {
  return _script->IsRegionQuestComplete(_region, 1) && !_script->IsRegionQuestComplete(_region, 3) &&
         _script->IsRegionOpen(_region, 2);
}

// Creates the texts and buttons once, at 0, 0; ShowLocation fills and places them on each opening.
// The pictures start as null because they depend on the quest state, and the miniature is made by
// the first DrawMiniBoard.
void CKX3MapLocationDialog::BuildMembers() {
  TakeQuestFlags();
  _script->LoadLevelImages(_region, true);
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3MapLocationDialogConfigFile& c = *_config;
  auto text = [&](const std::wstring& shown, Font* font, const Color& colour, int width) {
    auto* t = new CastMemberTextImage(own, shown, font, colour, 0, 0, kCardPriority, width, 0);
    // The member is deleted when it leaves the cast, so the card keeps plain pointers and must not
    // delete them itself.
    t->DeleteOnRemovedFromCast(true);
    return t;
  };
  _captionText = text(c.captionText, c.captionFont, c.captionColor, 0);
  _nameText = text(L"", c.nameFont, c.nameColor, 0);
  _nameText->SetBold(true);
  _nameText->Justify(1, true);
  _questText = text(L"", c.questFont, c.questColor, 0);
  _questText->Justify(1, true);
  _descriptionText = text(L"", c.descriptionFont, c.descriptionColor, c.descriptionWidth);
  _descriptionText->SetWrap(true);
  _descriptionText->SetBold(true);
  _descriptionText->Justify(1, true);
  _statusText = text(L"", c.statusFont, c.statusColor, 0);
  _statusText->Justify(1, true);
  _pictureImage = _postItImage = _goalImage = _goalGlowImage = nullptr;
  auto button = [&](const std::wstring& image, int id) {
    auto* b = new CastMemberButton(own, image, id, 0, 0, kCardPriority);
    b->SetButtonListener(_cardScript.get());
    b->SetMouseClickSound(kCardClickSound);
    b->SetMouseUpSound(kCardClickSound);
    b->SetMouseOverSound(kCardOverSound);
    b->DeleteOnRemovedFromCast(true);
    return b;
  };
  _cancelButton = button(c.cancelButtonImg, kCancelButtonId);
  _enterButton = button(c.enterButtonImg, kEnterButtonId);
  _okButton = button(c.okButtonImg, kOkButtonId);
  _okButton->UseTransparency(true);
  // Opens the way for ShowLocation, which returns at once while this is false.
  _membersBuilt = true;
  _cardScript->ChangeState(CKX3MapLocationDialogScript::kBuilt);
}

// Disposes of the old member, which may be null as on the first opening, and returns null for an
// empty name. The caller must store the result over the old pointer, which is no longer valid. A
// new image stands at 0, 0 until it is moved.
CastMemberImage* CKX3MapLocationDialog::ReplaceImage(CastMemberImage* old, const std::wstring& name) {
  CastMember::Dispose(old);
  if (name.empty()) return nullptr;
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  auto* image = new CastMemberImage(own, name, 0, 0, kCardPriority, false);
  image->DeleteOnRemovedFromCast(true);
  return image;
}

int CKX3MapLocationDialog::PostItJewelType(const std::wstring& name) {
  // A name of fewer than two characters names no jewel.
  if (name.size() < 2) return 0;
  // A name ending in "07" gives 0 * 10 + 7 = 7. Both characters must be digits, so an ending of
  // "a7" gives 0, and so does "00".
  const wchar_t a = name[name.size() - 2], b = name[name.size() - 1];
  if (a < L'0' || a > L'9' || b < L'0' || b > L'9') return 0;
  return (a - L'0') * 10 + (b - L'0');
}

// Works in a fixed order: refresh region and quest flags, choose texts and pictures, set the
// buttons, draw the miniature, show the members, place them, then open. It can run again on the
// same card, as the pictures are replaced and the other members reused.
void CKX3MapLocationDialog::ShowLocation(bool informationOnly) {
  if (!_membersBuilt) return;
  AnimationManager* scene = GetSecondaryAnim();
  // Close turns this off, and OnButton and KeyDown ignore input while it is off, so a reopened
  // card needs it on again.
  if (scene) scene->SetMasterInput(true);
  if (_locationConfig) {
    const double region = static_cast<double>(_locationConfig->Value(L"map", L"region", 0.0));
    _region = region > -2147483649.0 && region < 2147483648.0 ? static_cast<int>(std::trunc(region)) : 0;
  }
  TakeQuestFlags();
  const CKX3MapLocationDialogConfigFile& c = *_config;
  // The region quest counts here, for the quest line and the buttons; status, goal and description
  // below look at the other two flags.
  const bool anyQuest = _questOpen || _goldRound || _regionQuestOpen;
  const bool hidden = HiddenQuestApplies();
  _nameText->SetText(LocationString(L"tooltipname"), true);
  std::wstring quest;
  // Gold wins over hidden, and hidden over silver. With no quest the line stays empty.
  if (anyQuest) quest = _goldRound ? c.questTextGold : hidden ? c.questTextHidden : c.questTextSilver;
  _questText->SetText(quest, true);
  std::wstring status = c.statusLocked;
  if (_goldRound) {
    status = _script->IsQuestCompleted(_region, _location, 2) ? c.statusCompleted : c.statusOpened;
  } else if (_questOpen) {
    status = _script->IsQuestCompleted(_region, _location, 1) ? c.statusCompleted : c.statusOpened;
  }
  _statusText->SetText(status, true);

  std::wstring postItColour, postItSketch, picture, description, goal, glow;
  if (_goldRound) {
    // Colour and sketch get the same name here, so the jewel test further down shows the same
    // post-it whether or not the jewel was awarded. Regions 9 and 10 keep their gold post-its even
    // when complete.
    if (_script->IsRegionQuestComplete(_region, 2) && _region != 9 && _region != 10) {
      postItColour = postItSketch = LocationString(L"postit_complete_color");
    } else {
      postItColour = LocationString(L"postit_gold_color");
      postItSketch = LocationString(L"postit_gold_sketch");
    }
    picture = LocationString(L"picture_gold");
    description = LocationString(L"desc_gold");
    goal = LocationString(L"goal_gold");
  } else {
    postItColour = LocationString(hidden ? L"postit_hidden_color" : L"postit_silver_color");
    postItSketch = LocationString(hidden ? L"postit_hidden_sketch" : L"postit_silver_sketch");
    picture = LocationString(L"picture_silver");
    description = LocationString(L"desc_silver");
    // Only an unfinished quest gets a glow. A finished one shows the silver goal once all regions
    // are complete, otherwise the hidden goal where that quest applies. If the quest is not open,
    // the goal stays empty and no goal image is made.
    if (_questOpen) {
      if (!_script->IsQuestCompleted(_region, _location, 1)) {
        goal = LocationString(L"goal_silver");
        glow = LocationString(L"goal_silver_bright");
      } else if (_script->AllRegionsComplete()) {
        goal = LocationString(L"goal_silver");
      } else {
        goal = LocationString(hidden ? L"goal_hidden" : L"goal_silver");
      }
    }
  }
  // Replaces just the description; the silver picture and post-it chosen above remain on a locked
  // card.
  if (!_goldRound && !_questOpen) description = c.descriptionLockedText;
  _descriptionText->SetText(description, true);

  _pictureImage = ReplaceImage(_pictureImage, picture);
  // The jewel number comes from the colour name, or from the sketch name if that is empty. With
  // names ending in "12", jewel 12 decides: awarded shows the colour picture, otherwise the
  // sketch. A number of 0 leaves the card without a post-it.
  const int jewel = PostItJewelType(postItColour.empty() ? postItSketch : postItColour);
  _postItName.clear();
  if (jewel != 0) _postItName = _script->GetJewelAwarded(jewel) ? postItColour : postItSketch;
  _postItImage = ReplaceImage(_postItImage, _postItName);
  _goalImage = ReplaceImage(_goalImage, goal);
  CastMember::Dispose(_goalGlowImage);
  // The glow is made again only in some cases, so the pointer must be cleared or the loops below
  // would use a disposed member.
  _goalGlowImage = nullptr;
  if (_goalImage && !glow.empty()) {
    _goalGlowImage = ReplaceImage(nullptr, glow);
    // Goal and glow share one position; priority 9 against 10 fixes their order. The glow starts
    // at alpha 0 and its animation takes over from there.
    _goalGlowImage->SetPriority(kCardPriority - 1);
    _goalGlowImage->SetAlpha(0);
    _goalGlowImage->ContinueAnimation(_animConfig, nullptr, kGlowState, kCardGlowDelay);
  }

  if (informationOnly) {
    _cancelButton->SetEnabled(false);
    _enterButton->SetEnabled(false);
    _okButton->SetEnabled(true);
  } else {
    // With a quest to play, Cancel and Enter are enabled; with none, OK alone. This has to precede
    // the Show calls, which take each button's enabled state.
    _cancelButton->SetEnabled(anyQuest);
    _enterButton->SetEnabled(anyQuest);
    _okButton->SetEnabled(!anyQuest);
  }
  // Has to run before the miniature is shown and moved, since its first call creates the member.
  DrawMiniBoard();

  for (CastMember* t : {static_cast<CastMember*>(_captionText), static_cast<CastMember*>(_nameText),
                        static_cast<CastMember*>(_questText), static_cast<CastMember*>(_descriptionText),
                        static_cast<CastMember*>(_statusText)}) {
    t->Show();
  }
  for (CastMemberImage* image : {_pictureImage, _postItImage, _goalImage, _goalGlowImage}) {
    if (image) image->Show();
  }
  for (CastMemberButton* b : {_cancelButton, _enterButton, _okButton}) b->Show(b->GetEnabled());
  if (_miniBoard) _miniBoard->Show();

  // Caption and name on one line centred on the name's x, both ending on
  // the same bottom line; the quest line centred under it.
  // A blank between caption and name: the settings reader trims the one a
  // caption's text ends with.
  const bool blankAfter = !c.captionText.empty() && c.captionText.back() != L' ';
  const int captionW = TextWidth(c.captionFont, c.captionText) + (blankAfter ? TextWidth(c.captionFont, L" ") : 0);
  const int nameW = TextWidth(c.nameFont, _nameText->GetText());
  // With a caption of 60, a blank of 5, a name of 100 and name x 400, the line is 165 wide: it
  // starts at 400 - 82 = 318 and the name at 318 + 65 = 383.
  const int captionX = c.namePos.x - (captionW + nameW) / 2;
  _captionText->Move(captionX, c.namePos.y, true);
  // Aligns the bottoms of two font sizes: a caption at y 50 with height 20 ends at 70, so a name
  // 30 high goes to y 40. The quest line then starts at 70 - 5 = 65, slightly inside the name's
  // box.
  _nameText->Move(captionX + captionW, _captionText->GetY() + _captionText->GetH() - _nameText->GetH(), true);
  const int questW = TextWidth(c.questFont, quest);
  _questText->Move(c.namePos.x - questW / 2, _nameText->GetY() + _nameText->GetH() - kCardQuestLineRise, true);
  // The layout gives the vertical middle of the description, so the text must already be set for
  // its wrapped height to count.
  _descriptionText->Move(c.descriptionPos.x, c.descriptionPos.y - _descriptionText->GetH() / 2, true);
  _statusText->Move(c.statusPos.x, c.statusPos.y, true);
  if (_pictureImage) {
    _pictureImage->Move(c.picturePos.x, c.picturePos.y, true);
    _pictureImage->SetPriority(_descriptionText->GetPriority() + 1);
    _pictureImage->SetAlpha(kCardPictureAlpha);
  }
  if (_postItImage) _postItImage->Move(c.postItPos.x, c.postItPos.y, true);
  if (_goalImage) _goalImage->Move(c.goalPos.x, c.goalPos.y, true);
  if (_goalGlowImage) _goalGlowImage->Move(c.goalPos.x, c.goalPos.y, true);
  _cancelButton->Move(c.cancelButtonPos.x, c.cancelButtonPos.y, true);
  _enterButton->Move(c.enterButtonPos.x, c.enterButtonPos.y, true);
  _okButton->Move(c.okButtonPos.x, c.okButtonPos.y, true);
  if (_miniBoard) _miniBoard->Move(c.boardPos.x, c.boardPos.y, true);

  Hide();
  AnimationManager* shownIn = _script->GetFramework() ? _script->GetFramework()->GetMainAnimationManager() : nullptr;
  // The place is settled while the card is hidden and before the script starts the opening.
  // Without a main scene the card stays where it is.
  MoveToPointer(shownIn);
  SetPriority(0, false);
  _cardScript->ChangeState(CKX3MapLocationDialogScript::kOpening);
  _cancelButton->SetEnabled(true);
}

CKX3MapLocationDialog::SpaceTable CKX3MapLocationDialog::ReadSpaces(ConfigFile* levels, int region, int round,
                                                                    bool gold) {
  SpaceTable table;
  if (!levels) return table;
  wchar_t section[32];
  std::swprintf(section, 32, L"level%d", region);
  auto row = [&](bool goldRows, int r) {
    wchar_t key[48];
    // The row number is hexadecimal: row 10 of round 3 has key "r3rowa", or "r3gqrowa" for the
    // gold rows.
    std::swprintf(key, 48, goldRows ? L"r%dgqrow%x" : L"r%drow%x", round, r);
    return static_cast<std::wstring>(levels->Value(section, key, L""));
  };
  // Row 0 decides for the whole board. If its gold version is empty, the ordinary rows are read,
  // but still with the gold meaning of the characters.
  const bool goldRows = gold && !row(true, 0).empty();
  for (int r = 0; r < kRows; ++r) {
    const std::wstring cells = row(goldRows, r);
    for (int col = 0; col < kColumns; ++col) {
      // The end of a short row is no space.
      if (col >= static_cast<int>(cells.size())) break;
      const wchar_t ch = cells[col];
      // Characters 3 and 6 are spaces on both boards, 1 and 4 only on an ordinary one, 2 and 5
      // only on a gold one. The row "0123456" thus gives columns 1, 3, 4, 6 or, on gold, 2, 3, 5,
      // 6.
      const bool space = ch == L'3' || ch == L'6' || (!gold && (ch == L'1' || ch == L'4')) ||
                         (gold && (ch == L'2' || ch == L'5'));
      if (!space) continue;
      table.cells[col][r] = true;
      // The first space sets all four bounds; starting from the zeros would hold the minimums at 0
      // for a board that begins in column 4.
      if (!table.used) {
        table.minColumn = table.maxColumn = col;
        table.minRow = table.maxRow = r;
        table.used = true;
      }
      table.minColumn = std::min(table.minColumn, col);
      table.maxColumn = std::max(table.maxColumn, col);
      table.minRow = std::min(table.minRow, r);
      table.maxRow = std::max(table.maxRow, r);
    }
  }
  return table;
}

void CKX3MapLocationDialog::DrawMiniBoard() {
  _goldRound = _script->IsGoldQuestRound(_region, _location);
  Cast* own = GetSecondaryAnim() ? GetSecondaryAnim()->GetCurrentCast() : nullptr;
  const CKX3MapLocationDialogConfigFile& c = *_config;
  // The member is created once and kept; later calls give it a newly drawn picture.
  if (!_miniBoard) {
    _miniBoard = new CastMemberImage(own, std::wstring(L"img_map_boardbacking"), c.boardPos.x, c.boardPos.y,
                                     kMiniBoardPriority, false);
    _miniBoard->DeleteOnRemovedFromCast(true);
    _miniBoard->UseTransparency(false);
    _miniBoard->SetAlpha(255);
  }
  const int W = _miniBoard->GetW(), H = _miniBoard->GetH();
  if (W <= 0 || H <= 0) return;  // no backing picture: nothing to draw on
  auto* picture = new ImageResource(1, 1, W, H, Canvas::GetDefaultPixelFormat(), true);
  if (!picture->GetSurface()) {  // no screen format yet: nothing to draw on
    delete picture;
    return;
  }
  picture->AllowImageDelete(true);
  // The picture is drawn whole before the member takes it (the member's
  // frame copy is made as it takes the picture).
  {
    // Belongs to no cast: it serves to load the backing and copy it into the picture, and goes at
    // the end of the block.
    CastMemberImage backing(nullptr, std::wstring(L"img_map_boardbacking"), 0, 0, kMiniBoardPriority, false);
    if (Image* image = backing.GetImage()) image->Blit(picture, 0, 0);
  }
  const SpaceTable table = ReadSpaces(_script->GetLevelSettings(), _region, _location, _goldRound);
  if (table.used) {
    CastMemberImage spaces(nullptr, std::wstring(L"img_map_boardspaces"), 0, 0, kCardSpacesPriority, false);
    Image* sheet = spaces.GetImage();
    ImageResource* resource = sheet ? sheet->GetImageResource() : nullptr;
    if (resource && resource->GetMyW() > 0 && resource->GetMyH() > 0) {
      const int w = resource->GetMyW(), h = resource->GetMyH();
      // The sheet is walked as far as it goes, never past the board's 13 by 11.
      const int columns = std::min(resource->GetNumFrames(), static_cast<int>(kColumns));
      const int rows = std::min(resource->GetNumRows(), static_cast<int>(kRows));
      // Centres the used columns, not the whole 13. With W 260, cells 20 wide and columns 2 to 5,
      // x0 is 130 - (2 + 2) * 20 = 50; column 2 then starts at 90 and column 5 ends at 170, with
      // 130 in the middle.
      const double x0 =
          W / 2 - ((table.maxColumn - table.minColumn + 1) * 0.5 + table.minColumn) * static_cast<double>(w);
      // This is the top of row 0, from which higher rows go up. With H 250, cells 20 high and rows
      // 1 to 4, y0 is 110 - 20 + 30 + 60 = 180; the rows cover 100 to 180, around 140.
      const double y0 = (H - kCardRibbonHeight) / 2 - h + kCardRibbonHeight +
                        ((table.maxRow - table.minRow + 1) * 0.5 + table.minRow) * static_cast<double>(h);
      // Cut to whole pixels once, before the loop, so neighbouring cells stay exactly one cell
      // size apart.
      const int left = static_cast<int>(x0), bottom = static_cast<int>(y0);
      for (int r = 0; r < kRows; ++r) {
        // The table counts rows from the bottom and the sheet from the top, so row 0 uses sheet
        // row 10. A sheet of 8 rows leaves table rows 0 to 2 undrawn.
        const int sheetRow = kRows - 1 - r;
        if (sheetRow >= rows) continue;
        for (int col = 0; col < columns; ++col) {
          if (!table.cells[col][r]) continue;
          spaces.SetFrame(col, sheetRow);
          if (Image* frame = spaces.GetImage()) frame->Blit(picture, left + col * w, bottom - r * h);
        }
      }
    }
  }
  _miniBoard->SetImageResource(picture, 0, 0, false);
  _miniBoard->Repaint();
}

// Any id closes the card; Cancel and OK share one id, and Enter only adds its sound. Since Close
// turns the master input off, a second press while the card is closing stops at the test below.
void CKX3MapLocationDialog::OnButton(int id) {
  AnimationManager* scene = GetSecondaryAnim();
  if (!scene || !scene->MasterInput()) return;
  _lastButton = id;
  if (id == kEnterButtonId) {
    // Entering hands the location to the world map; the game makes none,
    // so only the sound tells of it.
    Sound::Play(L"AU_ENTER_LOCATION", nullptr, 0, 0);
  }
  Close();
  // Runs after Close, and only if there is a world map to give the input back to.
  if (WorldMap* map = _script->GetWorldMap()) map->RestoreInput();
}

// Returns true on each path, for keys it does not use and while input is off as well. The keys
// play the click sound themselves because they call OnButton directly, without a button being
// pressed.
bool CKX3MapLocationDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  AnimationManager* scene = GetSecondaryAnim();
  if (!scene || !scene->MasterInput()) return true;
  const int k = static_cast<int>(key);
  if (k == kCardKeyEnter || k == kCardKeyPadEnter) {
    Sound::Play(kCardClickSound, nullptr, 0, 0);
    OnButton(_questOpen || _goldRound || _regionQuestOpen ? kEnterButtonId : kOkButtonId);
  } else if (k == kCardKeyEscape) {
    Sound::Play(kCardClickSound, nullptr, 0, 0);
    OnButton(kCancelButtonId);
  }
  return true;
}

// Turns the input off first, so no further button or key is handled, then enables the menu button
// and ends the dimming. The card is not deleted here; its script takes over in the closing state.
void CKX3MapLocationDialog::Close() {
  if (AnimationManager* scene = GetSecondaryAnim()) scene->SetMasterInput(false);
  if (CastMemberButton* menu = _script->GetMenuButton()) menu->SetEnabled(true);
  _script->ResumeFromDim(false);
  _cardScript->ChangeState(CKX3MapLocationDialogScript::kClosing);
}
