// The collection dialogs' shared part: the frame, the buttons and keys, the
// title animation, opening and closing.
#include "match3/meta/CollectionDialog.h"

#include <algorithm>
#include <cmath>

#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/meta/WorldMap.h"
#include "match3/meta/CollectionHost.h"
#include "match3/meta/PointerPlacement.h"

namespace {

// SDL's key numbers for Return, keypad Enter and Escape, compared as plain ints in KeyDown.
constexpr int kKeyReturn = 13, kKeyPadEnter = 271, kKeyEscape = 27;
constexpr const wchar_t* kClickSound = L"AU_SELECT";
constexpr const wchar_t* kOverSound = L"AU_BUTTON_OVER";
constexpr const wchar_t* kAwaySound = L"AU_DIALOG_AWAY";
// The title animation cycles 99,999 times, 64 ms a cycle per "loop".
constexpr unsigned kTitleCycleMs = 6399936;
// Must stay the factor used in kTitleCycleMs (99,999 x 64 = 6,399,936); changing one alone alters
// the time of a single cycle.
constexpr int kTitleCycles = 99999;
constexpr int kTitleStopOnLastFrame = 2;
// The screen's size when the scene has no screen buffer yet.
constexpr int kPageScreenW = 800, kPageScreenH = 600;

// Casting a double that does not fit an int is undefined, so such values become 0. The negated
// test also catches NaN, for which both comparisons are false. For example, -3.7 gives -3 and
// 3,000,000,000 gives 0.
int Truncated(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int>(std::trunc(v));
}

}  // namespace

// No script and no buttons exist yet: they stay null until a derived class calls InstallScript,
// which is why the methods below test them. The layout is held as a plain pointer and must outlive
// the dialog's reads of it.
CollectionDialog::CollectionDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout,
                                   const std::wstring& background)
    : CastMemberAnimationManager(application, cast, background, 0, 0, kPriority, true),
      _owner(owner),
      _layout(layout) {
  AllowDragging(true);
  AllowMouseMoves(true);
  AllowClicks(true);
  AllowInput(true);
  AllowKeystrokes(true);
  UseTransparency(true);
  _appear = std::make_unique<ConfigFile>(kAppearFile, nullptr, false, false, false, false, false);
}

// Order matters here: the buttons hold the script as their listener, so they go before it, and
// every pointer to the script is cleared before it is destroyed.
CollectionDialog::~CollectionDialog() {
  DropMember(_doneButton);
  DropMember(_nextButton);
  DropMember(_previousButton);
  DropMember(_titleAnimation);
  // The animation must not report to the script that goes now.
  _animCueListener = nullptr;
  // The scene's script is cleared only if it is still this dialog's own; another one set since
  // then is left in place.
  if (AnimationManager* scene = GetSecondaryAnim()) {
    if (scene->GetScript() == _script.get()) scene->SetScript(nullptr);
  }
  _script.reset();
  // The fonts go after every member that draws with them.
  std::sort(_fonts.begin(), _fonts.end());
  // The same font may have been kept more than once, and each must be released just once.
  // std::unique drops only neighbouring duplicates, hence the sort before it.
  _fonts.erase(std::unique(_fonts.begin(), _fonts.end()), _fonts.end());
  for (Font* font : _fonts) ConfigFile::SafeFontDelete(font);
}

Cast* CollectionDialog::OwnCast() {
  AnimationManager* scene = GetSecondaryAnim();
  return scene ? scene->GetCurrentCast() : nullptr;
}

// Hands the font straight back so that a call can wrap the read of a font; null passes through and
// is not recorded.
Font* CollectionDialog::KeepFont(Font* font) {
  if (font) _fonts.push_back(font);
  return font;
}

// Without a file this overload gives 0, since its default is text; the overload below gives its
// numeric default instead.
int CollectionDialog::ReadInt(ConfigFile* file, const std::wstring& section, const wchar_t* key, const wchar_t* def) {
  if (!file) return 0;
  return Truncated(static_cast<double>(file->Value(section, key, def)));
}

int CollectionDialog::ReadInt(ConfigFile* file, const std::wstring& section, const wchar_t* key, int def) {
  if (!file) return def;
  return Truncated(static_cast<double>(file->Value(section, key, static_cast<double>(def))));
}

// Without a file the result is empty text, not `def`.
std::wstring CollectionDialog::ReadText(ConfigFile* file, const std::wstring& section, const wchar_t* key,
                                        const wchar_t* def) {
  if (!file) return L"";
  return static_cast<std::wstring>(file->Value(section, key, def));
}

// Call it once per dialog: it makes new buttons without dropping earlier ones. The scene gets only
// a plain pointer to the script, while _script keeps the ownership.
void CollectionDialog::InstallScript(std::unique_ptr<JewelDialogScript> script) {
  _script = std::move(script);
  if (AnimationManager* scene = GetSecondaryAnim()) scene->SetScript(_script.get());
  Cast* own = OwnCast();
  auto button = [&](const wchar_t* section, int id) {
    const std::wstring image = ReadText(_layout, section, L"imgname", L"NoDefault");
    // Positions are read as points and cut to whole pixels below; without a layout the button sits
    // at (0, 0).
    const FrPoint pos = _layout ? _layout->ValueAsPoint(section, L"pos", FrPoint(0, 0)) : FrPoint(0, 0);
    auto* b = new CastMemberButton(own, image, id, static_cast<int>(pos.x), static_cast<int>(pos.y),
                                   kMemberPriority);
    b->SetButtonListener(_script.get());
    b->SetMouseClickSound(kClickSound);
    b->SetMouseOverSound(kOverSound);
    b->SetMouseUpSound(kClickSound);
    return b;
  };
  _doneButton = button(L"donebutton", kDoneButtonId);
  _previousButton = button(L"prevbutton", kPreviousButtonId);
  _nextButton = button(L"nextbutton", kNextButtonId);
}

bool CollectionDialog::IsDialogPaused() {
  AnimationManager* scene = GetSecondaryAnim();
  return scene && scene->PauseMode();
}

void CollectionDialog::SetMenuButtonInput(bool on) {
  CastMemberButton* menu = _owner ? _owner->GetTournamentRoomMenuButton() : nullptr;
  if (!menu) return;
  menu->SetEnabled(on);
  menu->AllowMouseMoves(on);
  menu->AllowClicks(on);
  menu->AllowInput(on);
}

// Must stay the mirror of GiveRoomInputBack: whatever is switched off here has to be switched on
// there, or the room stays dead after the dialog closes. A missing owner, menu button or map is
// skipped.
void CollectionDialog::BlockRoom() {
  SetMenuButtonInput(false);
  if (_owner) _owner->SetMapRoomInputEnabled(false);
  if (WorldMap* map = _owner ? _owner->GetWorldMap() : nullptr) map->SetInputEnabled(false);
}

void CollectionDialog::GiveRoomInputBack() {
  SetMenuButtonInput(true);
  if (_owner) _owner->SetMapRoomInputEnabled(true);
  if (WorldMap* map = _owner ? _owner->GetWorldMap() : nullptr) map->SetInputEnabled(true);
}

void CollectionDialog::BeginOpening() {
  AnimationManager* scene = GetSecondaryAnim();
  // The same dialog is opened again after Close has turned this off; without it the buttons and
  // keys would stay ignored.
  if (scene) scene->SetMasterInput(true);
  BlockRoom();
  // If an earlier closing still has its release pending, this Hide carries it out, so the flag
  // does not reach into the new opening.
  Hide();
  // Centred on the mouse, but held inside the screen: an exhibit near an
  // edge would otherwise leave the page's buttons off the screen.
  if (AnimationManager* main = CastMember::GetAnimationManager()) {
    Canvas* screen = main->GetScreenBuffer();
    const int screenW = screen ? screen->GetW() : kPageScreenW;
    const int screenH = screen ? screen->GetH() : kPageScreenH;
    using pointerplacement::KeepInsideScreenFrame;
    // With the mouse at x 700 and a dialog 600 wide, the wished left edge is 700 - 300 = 400,
    // which would end at 1000 on a screen 800 wide.
    Move(KeepInsideScreenFrame(main->GetLastMouseX() - GetW() / 2, GetW(), screenW),
         KeepInsideScreenFrame(main->GetLastMouseY() - GetH() / 2, GetH(), screenH), true);
  }
  if (_script) _script->ChangeState(JewelDialogScript::kOpening);
  if (_doneButton) _doneButton->SetEnabled(true);
}

// With three pages, next on page 2 goes to page 0 and previous on page 0 goes to page 2. A count
// below 1 leaves nothing to show, but the done button still works then.
void CollectionDialog::OnButton(int id) {
  AnimationManager* scene = GetSecondaryAnim();
  if (!scene || !scene->MasterInput()) return;
  const int count = PageCount();
  if (id == kNextButtonId) {
    if (count < 1) return;
    int page = _currentPage + 1;
    if (page >= count) page = 0;
    ShowPage(page);
  } else if (id == kPreviousButtonId) {
    if (count < 1) return;
    int page = _currentPage - 1;
    if (page < 0) page = count - 1;
    ShowPage(page);
  } else if (id == kDoneButtonId) {
    Close();
  }
}

bool CollectionDialog::KeyDown(SDLKey key, SDLMod, unsigned short, bool) {
  AnimationManager* scene = GetSecondaryAnim();
  if (!scene || !scene->MasterInput()) return true;
  const int k = static_cast<int>(key);
  if (k == kKeyReturn || k == kKeyPadEnter) {
    // The click is played here because neither OnButton nor Close plays one; Close adds only the
    // away sound.
    Sound::Play(kClickSound, nullptr, -1, 1);
    OnButton(kDoneButtonId);
  } else if (k == kKeyEscape) {
    Sound::Play(kClickSound, nullptr, -1, 1);
    Close();
  }
  return true;
}

void CollectionDialog::Close() {
  // The pictures stay while the page members draw them through the close
  // animation; its hiding of the dialog frees them.
  _releasePending = true;
  // Input goes off before the script starts closing, so OnButton and KeyDown cannot start a second
  // closing during the animation.
  if (AnimationManager* scene = GetSecondaryAnim()) scene->SetMasterInput(false);
  Sound::Play(kAwaySound, nullptr, -1, 1);
  if (_script) _script->ChangeState(JewelDialogScript::kClosing);
}

void CollectionDialog::Show() {
  ConfigFile* layout = _layout;
  const wchar_t* section = L"title_animation";
  const FrPoint pos = layout ? layout->ValueAsPoint(section, L"pos", FrPoint(0, 0)) : FrPoint(0, 0);
  const int loop = ReadInt(layout, section, L"loop", L"NoDefault");
  const std::wstring image = ReadText(layout, section, L"img", L"NoDefault");
  const int direction = ReadInt(layout, section, L"direction", L"NoDefault");
  // A title animation left from an opening that was not hidden goes first.
  DropMember(_titleAnimation);
  _titleAnimation =
      new CastMemberImage(OwnCast(), image, static_cast<int>(pos.x), static_cast<int>(pos.y), kMemberPriority, false);
  // A "loop" of 2 gives 12,799,872 ms over 99,999 cycles, so 128 ms a cycle. Zero, a negative
  // number or a missing key gives a total of 0.
  const unsigned total = loop > 0 ? static_cast<unsigned>(loop) * kTitleCycleMs : 0;
  // Any direction below 1, including the 0 read for a missing key, runs the animation backwards
  // (-1).
  _titleAnimation->Cycle(total, kTitleCycles, direction >= 1 ? 1 : -1, kTitleStopOnLastFrame, 0);
  _titleAnimation->Show();
  CastMemberImage::Show();
}

void CollectionDialog::Hide() {
  DropMember(_titleAnimation);
  CastMemberImage::Hide();
  if (_releasePending) {
    // The flag is cleared before the call, so a Hide reached from within ReleasePictures would not
    // release a second time.
    _releasePending = false;
    ReleasePictures();
  }
}
