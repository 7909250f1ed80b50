// The screens that are not boards: the title, the frame overlays around the
// screen, the museum's menu button, the win banner and celebration, and the
// game logo of the board screens.
#include <string>

#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/CastMemberText.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Sound.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/core/ImageResources.h"
#include "match3/flow/JewelScript.h"

namespace {

// Builds and removes the sprites of the title, the screen frame, the museum's menu button and the
// win screens. Positions come from the menu configuration or are fixed here, while movement comes
// from numbered states in the animation files that ScreenSettings finds. _celebrationDue switches
// both the title and the win banner between two versions. Several methods may be called
// repeatedly: one stored pointer, such as _winBanner or _characters, tells whether its whole group
// has been made.
constexpr const wchar_t* kTitleAnimation = L"cfg/animations/titlescreen.cfg";
constexpr const wchar_t* kCelebrationAnimation = L"cfg/animations/wincelebration.cfg";
constexpr int kTitleLogoState = 1, kThanksState = 51, kLogoShineState = 14, kThanksShineState = 15;
constexpr int kBannerClickableState = 1, kBannerCelebrationState = 0, kCharactersState = 20;
constexpr int kFlashStates[3] = {30, 31, 32};
constexpr int kMuseumMenuButtonId = 100, kWinBannerId = 162, kNewspaperCloseId = 161;
constexpr unsigned kFadeMs = 1000;
constexpr int kOverlayPriority = -7, kLogoPriority = 100;
constexpr const wchar_t* kOverlayImages[4] = {L"img_overlay_top", L"img_overlay_left", L"img_overlay_bottom",
                                              L"img_overlay_right"};
// Runs parallel to kOverlayImages: index i must name the same side in both, since ShowOverlays
// pairs them by index.
constexpr const wchar_t* kOverlayKeys[4] = {L"toppos", L"leftpos", L"bottompos", L"rightpos"};

FrPoint MenuPoint(ConfigFile* layout, const wchar_t* section, const wchar_t* key) {
  // A missing layout puts the member at the origin instead of failing.
  return layout ? layout->ValueAsPoint(section, key, FrPoint(0, 0)) : FrPoint(0, 0);
}

// A hidden image member that fades in.
CastMemberImage* FadingIn(Cast* cast, const wchar_t* image, int x, int y, int priority) {
  // Hidden before the fade starts, so it does not appear at full strength first.
  auto* m = new CastMemberImage(cast, std::wstring(image), x, y, priority, false);
  m->Hide();
  m->FadeShow(255, kFadeMs, nullptr);
  return m;
}

}  // namespace

ConfigFile* JewelScript::ScreenSettings(const wchar_t* name) const {
  // The names and _settings share their index. The result is null for an unlisted name or an empty
  // slot, and the script keeps ownership of the file.
  for (int i = 0; i < kSettingsFiles; ++i)
    if (std::wstring(kSettingsFileNames[i]) == name) return _settings[i].get();
  return nullptr;
}

void JewelScript::ShowTitle() {
  Cast* menu = GetMenuCast();
  ConfigFile* title = ScreenSettings(kTitleAnimation);
  const bool thanks = _celebrationDue;
  _titleLogo = new CastMemberImage(menu, std::wstring(thanks ? L"img_bigtext_thanks" : L"img_title_logo"), 100, 100,
                                   50, false);
  _titleLogo->Hide();
  // The logo's animation is given the script as its listener; the shine's below gets none, so the
  // script hears of the title's progress from one member alone.
  _titleLogo->ContinueAnimation(title, this, thanks ? kThanksState : kTitleLogoState, 1);
  _titleShowing = true;
  _titleShine = new CastMemberImage(
      menu, std::wstring(thanks ? L"img_bigtext_thanks_shine" : L"img_title_logo_shine"), 100, 100, 49, false);
  _titleShine->Hide();
  _titleShine->ContinueAnimation(title, nullptr, thanks ? kThanksShineState : kLogoShineState, 1);
  _titleChannel = Sound::Play(L"AU_TITLE_THEME", this, -1, 1);
}

void JewelScript::ShowOverlays(Cast* cast) {
  ConfigFile* layout = GetMenuConfig();
  FrPoint at[4];
  for (int i = 0; i < 4; ++i) at[i] = MenuPoint(layout, L"overlays", kOverlayKeys[i]);
  // Anything other than the menu cast counts as the game: its overlays go to the game cast, even
  // if a third cast was passed in.
  const bool menu = cast == GetMenuCast();
  CastMemberImage** overlays = menu ? _menuOverlays : _gameOverlays;
  // The first pointer answers for the whole set, because the loop below fills all four together.
  if (overlays[0]) return;
  Cast* target = menu ? GetMenuCast() : GetGameCast();
  for (int i = 0; i < 4; ++i) {
    auto* m = new CastMemberImage(target, std::wstring(kOverlayImages[i]), at[i].x, at[i].y, kOverlayPriority, false);
    // The frame is decoration, so it takes neither clicks nor mouse moves.
    m->AllowClicks(false);
    m->AllowMouseMoves(false);
    if (menu) {
      m->Hide();
      m->FadeShow(255, kFadeMs, nullptr);
    } else {
      m->Show();
    }
    overlays[i] = m;
  }
}

void JewelScript::FadeOutOverlays() {
  // Falls back to the game's set when another cast is current, or when the menu's set was never
  // made. The pointers are kept after the fade.
  CastMemberImage** overlays = GetCast() == GetMenuCast() && _menuOverlays[0] ? _menuOverlays : _gameOverlays;
  if (!overlays[0]) return;
  for (CastMemberImage* m : {overlays[0], overlays[1], overlays[2], overlays[3]})
    if (m) m->FadeOut(0, kFadeMs, nullptr);
}

void JewelScript::ShowPlayerLines() {
  // Signed in means that a player list exists and its current name is not empty. The rating also
  // needs _showRatingText.
  const bool signedIn = _players && !_players->GetCurrentName().empty();
  if (_playerNameText) _playerNameText->Show(signedIn);
  if (_ratingText) _ratingText->Show(signedIn && _showRatingText);
}

void JewelScript::CreateMenuObjects() {
  AnimatedAppScript::CreateMenuObjects();
  ShowPlayerLines();
  if (_hostButton) _hostButton->Hide();
  // The lines above run on every call, refreshing the player lines and hiding the host button
  // again; the button below is made once.
  if (_museumMenuButton) return;
  ConfigFile* layout = GetMenuConfig();
  const FrPoint at = MenuPoint(layout, L"menubutton", L"pos");
  const int priority = layout ? static_cast<int>(static_cast<double>(layout->Value(L"menubutton", L"pri", 0.0))) : 0;
  const std::wstring image =
      layout ? static_cast<std::wstring>(layout->Value(L"menubutton", L"imgname", L"NoDefault")) : L"NoDefault";
  _museumMenuButton = new CastMemberButton(GetCast(), image, kMuseumMenuButtonId, at.x, at.y, priority);
  _museumMenuButton->SetButtonListener(this);
  _museumMenuButton->UseTransparency(true);
  _museumMenuButton->SetName(L"EntrywayMenuButton");
  _museumMenuButton->SetMouseClickSound(L"AU_MENU_CLICK");
  _museumMenuButton->SetMouseOverSound(L"AU_BUTTON_OVER");
  _museumMenuButton->SetMouseUpSound(L"AU_MENU_CLICK");
  // Left hidden: making the button does not put it on the screen.
  _museumMenuButton->Hide();
}

void JewelScript::ShowWinBanner() {
  // The image group is loaded before the members that name its images are made.
  ImageResources::Load(L"win_celebration_banner");
  Cast* menu = GetMenuCast();
  // The banner stands for its two ropes as well. DeleteWinBanner clears all three, so a later call
  // builds the set again.
  if (!_winBanner) {
    _winBanner = FadingIn(menu, L"img_win_banner", 379, 220, 50);
    _leftRope = FadingIn(menu, L"img_win_ropeLeft", 291, 186, 45);
    _rightRope = FadingIn(menu, L"img_win_ropeRight", 567, 238, 45);
  }
  // While the celebration is still due the banner gets no id or listener, so it cannot report a
  // click to the script; a later call with the flag cleared adds them to the same banner.
  if (!_celebrationDue) {
    // Its click replays the celebration.
    _winBanner->SetMouseClickSound(L"AU_SELECT");
    _winBanner->SetMouseOverSound(L"AU_BUTTON_OVER");
    _winBanner->AllowMouseMoves(true);
    _winBanner->SetID(kWinBannerId);
    _winBanner->SetButtonListener(this);
  }
  _winBanner->ContinueAnimation(ScreenSettings(kCelebrationAnimation), nullptr,
                                _celebrationDue ? kBannerCelebrationState : kBannerClickableState, 1);
}

void JewelScript::BlockWinBanner(bool blocked) {
  if (!_winBanner) return;
  // Clicks and input are switched together, so that unblocking restores both.
  _winBanner->AllowClicks(!blocked);
  _winBanner->AllowInput(!blocked);
}

void JewelScript::ShowWinCelebration() {
  ImageResources::Load(L"win_celebration");
  Cast* menu = GetMenuCast();
  // A repeated call skips the building and just restarts the animations below, which replays the
  // celebration with the same members.
  if (!_characters) {
    _characters = FadingIn(menu, L"img_win_mainCharacters", 429, 398, 40);
    _characters->SetFrame(2, 0);
    _photographers = FadingIn(menu, L"img_win_photographers", 296, 397, 30);
    const FrPoint flashes[3] = {FrPoint(280, 282), FrPoint(426, 307), FrPoint(288, 313)};
    for (int i = 0; i < 3; ++i) {
      _photoFlashes[i] = new CastMemberImage(menu, std::wstring(L"img_win_photoflash"), flashes[i].x, flashes[i].y, 20,
                                             false);
      _photoFlashes[i]->Hide();
    }
    _newspaper = new CastMemberImage(menu, std::wstring(L"img_win_newspaper"), 108, 81, 3, false);
    // The newspaper and its close button are prepared here but stay hidden; the animations started
    // below do not include them.
    _newspaper->Hide();
    _newspaperClose =
        new CastMemberButton(menu, std::wstring(L"img_win_newspaper_close_button"), kNewspaperCloseId, 575, 491, 2);
    _newspaperClose->SetButtonListener(this);
    _newspaperClose->Hide();
    _newspaperClose->SetMouseClickSound(L"AU_SELECT");
    _newspaperClose->SetMouseOverSound(L"AU_BUTTON_OVER");
  }
  ConfigFile* celebration = ScreenSettings(kCelebrationAnimation);
  _characters->ContinueAnimation(celebration, nullptr, kCharactersState, 1);
  // Flash i plays its own state, 30 to 32. No null test is needed, as the flashes are made along
  // with the characters.
  for (int i = 0; i < 3; ++i) _photoFlashes[i]->ContinueAnimation(celebration, nullptr, kFlashStates[i], 1);
}

void JewelScript::DeleteWinBanner() {
  Cast* menu = GetMenuCast();
  // Goes through the addresses of the fields, so that the fields themselves are cleared and not
  // copies of them.
  for (CastMemberImage** m : {&_winBanner, &_leftRope, &_rightRope}) {
    if (*m) menu->SafeDelete(*m);
    *m = nullptr;
  }
}

void JewelScript::DeleteNewspaper() {
  Cast* menu = GetMenuCast();
  if (_newspaper) menu->SafeDelete(_newspaper);
  if (_newspaperClose) menu->SafeDelete(_newspaperClose);
  // Cleared so that a second call finds nothing to delete.
  _newspaper = nullptr;
  _newspaperClose = nullptr;
}
