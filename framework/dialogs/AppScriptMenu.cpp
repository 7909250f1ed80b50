// The application script's main menu: loading the menu description and
// the stock layouts, building the menu's members (buttons, links, the
// welcome and rating lines, animations, extra buttons), the news lines,
// the menu's buttons and opening outside addresses.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFileDeleteNameDialog.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/ConfigFileHighDetailDialog.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/ConfigFilePlayAsDialog.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/dialogs/ConfigFileRulesDialog.h"
#include "framework/dialogs/ConfigFileTellAFriendDialog.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/Font.h"
#include "platform/urlopen/UrlOpener.h"

namespace {

constexpr wchar_t kMenuDescriptionFile[] = L"cfg/menu.cfg";
constexpr wchar_t kOptionsLayoutFile[] = L"cfg/doptions.cfg";
constexpr wchar_t kMenuPlayersInfo[] = L"info";
constexpr int kMenuShadowAlpha = 64;
constexpr int kMenuLinkPriority = 1;
// A refused address is logged only this far: it may come from a server.
constexpr size_t kLoggedAddressChars = 120;

// The format must hold exactly one %d, and the result with its terminator must fit the 64
// characters, because the outcome of swprintf is not checked. The longest format used here gives
// names like "newsCastMember 19".
std::wstring MenuNumbered(const wchar_t* format, int i) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, format, i);
  return buffer;
}

const Color kMenuShadowBlack(0, 0, 0, 255);

}  // namespace

// ---- loading -----------------------------------------------------------------------

int AppScript::LoadMenuResources(bool threaded) {
  // A framework that does not allow loading threads turns the flag off for every loader below.
  // Without a framework the caller's flag stands.
  if (threaded && _framework && !_framework->AllowLoadingThread()) threaded = false;
  // A script without a menu skips all the files but still raises the flag at the end, so a caller
  // polling MenuLoaded can go on.
  if (!NoMenu()) {
    ConfigFile* theme = _framework ? _framework->GetThemeConfig() : nullptr;
    // A second call keeps what the first made.
    if (!_menuConfig) _menuConfig = new ConfigFileMenu(kMenuDescriptionFile, theme, threaded);
    // The two multi-line values are process-wide, so they are set again on each call, even when
    // the description was kept. The description must exist by this point.
    SetMultiline(_menuConfig->multilineSplit, _menuConfig->multilineEnd);
    if (!_optionsLayout) _optionsLayout = new ConfigFile(kOptionsLayoutFile, theme, threaded, false, false, false, false);
    // The stock player and rules boxes' layouts, shared by every box.
    if (!_enterNameLayout) _enterNameLayout = new ConfigFileEnterNameDialog(L"cfg/dentername.cfg", theme, threaded);
    if (!_deleteNameLayout) _deleteNameLayout = new ConfigFileDeleteNameDialog(L"cfg/ddelname.cfg", theme, threaded);
    if (!_playAsLayout) {
      // The typed pointer is needed because the field holds only the ConfigFile base, which has no
      // welcome member. The text is taken in the same branch, so it changes only when the layout
      // is made.
      auto* playAs = new ConfigFilePlayAsDialog(L"cfg/dplayas.cfg", theme, threaded);
      _playAsLayout = playAs;
      // The menu's player line while no player is chosen, and what a chosen
      // player's line is told apart from.
      _welcomeText = playAs->welcome;
    }
    if (!_rulesLayout) _rulesLayout = new ConfigFileRulesDialog(L"cfg/drules.cfg", theme, threaded);
    // The options box's two boxes; the login box only in a multiplayer game.
    if (!_highDetailLayout) {
      _highDetailLayout = new ConfigFileHighDetailDialog(L"cfg/dhighdetail.cfg", theme, threaded);
    }
    if (!_tellAFriendLayout) {
      _tellAFriendLayout = new ConfigFileTellAFriendDialog(L"cfg/dtellfriend.cfg", theme, threaded);
    }
    if (!_loginLayout && _framework && _framework->MultiplayerGame()) {
      _loginLayout = new ConfigFileLoginDialog(L"cfg/dlogin.cfg", theme, threaded);
    }
  }
  // The pointers set above are plain fields. The release store here makes them visible to a thread
  // that reads the flag as true, so an assignment moved below this line could be missed by the
  // main thread.
  SetMenuLoaded();
  return 1;
}

// ---- the menu's members ------------------------------------------------------------------

CastMemberButton* AppScript::CreateMenuButton(const MenuImageDesc* desc, int id, const wchar_t* name) {
  // The description decides which buttons exist: an entry it lacks leaves the caller's slot null,
  // so users of those slots must expect null. The cast is not checked here; CreateMenuObjects has
  // done that.
  if (!desc) return nullptr;
  auto* button = new CastMemberButton(_currentCast, desc->image, id, desc->pos.x, desc->pos.y, desc->priority);
  button->SetDropShadow(desc->shadow.x, desc->shadow.y, kMenuShadowBlack, kMenuShadowAlpha);
  button->SetButtonListener(this);
  button->SetAlpha(desc->alpha);
  button->UseTransparency(true);
  button->UsePerPixelAccuracy(desc->perPixelAccuracy);
  button->SetName(name);
  return button;
}

// The position is looked up in the menu description under the link's own name, so the link must
// have been read from the distributor settings before this call.
CastMemberButton* AppScript::CreateLinkButton(MenuLink& link, const wchar_t* section, int id, const wchar_t* name) {
  link.pos = _menuConfig->ValueAsPoint(section, link.name, FrPoint(-1, -1));
  // An x of -1 marks a link the menu description does not place, and no button is made. Only x is
  // tested, so a position of (5, -1) still gives a button.
  if (link.pos.x == -1) return nullptr;
  auto* button = new CastMemberButton(_currentCast, link.image, id, link.pos.x, link.pos.y, kMenuLinkPriority);
  if (link.url.empty()) {
    // A link without an address still shows its picture, but disabled and without a listener, so
    // no click on it reaches ButtonClicked.
    button->SetEnabled(false);
  } else {
    button->SetButtonListener(this);
  }
  if (!link.noShadow) button->SetDropShadow(link.shadow.x, link.shadow.y, kMenuShadowBlack, kMenuShadowAlpha);
  button->UseTransparency(link.transparency);
  button->SetName(name);
  button->UsePerPixelAccuracy(link.perPixelAccuracy);
  return button;
}

// Runs before the welcome, location and rating lines are built, since they read the current player
// from the same "info" data. The player list is keyed by escaped names, so the name is escaped
// before the lookup.
void AppScript::CheckCurrentPlayer() {
  if (!_players) return;
  const std::wstring current = _players->GetCurrentName();
  if (current.empty() || _players->ValueExists(L"players", ConfigFilePlayers::EscapeName(current))) return;
  DebugVar2(0, L"The current player \"%ls\" is not in the player list: no player is chosen", current.c_str());
  _players->SetCurrentPlayer(L"");
  // The location and rating are read straight from these keys. Left in place, they would show the
  // details of a player who is no longer in the list; once gone, the rating falls back to -1 and
  // the location to empty.
  for (const wchar_t* key : {L"curplayer", L"curplayerid", L"curplayerloc", L"curplayerrating"}) {
    _players->DeleteKey(kMenuPlayersInfo, key);
  }
  _players->Flush();
}

void AppScript::CreateWelcomeLine() {
  ConfigFileMenu& menu = *_menuConfig;
  // Without a welcome font there is no line and _playerNameText stays null, which is why the
  // location code tests it before appending.
  if (!menu.welcomeFont) return;
  std::wstring text = _welcomeText;
  const std::wstring name = _players ? _players->GetCurrentName() : std::wstring();
  if (!name.empty()) {
    // A non-zero placement puts the name after the welcome text. With "Welcome" and "Ann", 1 gives
    // "Welcome Ann" and 0 gives "Ann Welcome". Without a name the line is the welcome text alone,
    // which is how an unchosen player is recognised.
    const bool after = _playAsLayout && static_cast<double>(_playAsLayout->Value(L"text", L"placement", 0.0)) != 0;
    text = after ? _welcomeText + L" " + name : name + L" " + _welcomeText;
  }
  _playerNameText = new CastMemberText(_currentCast, text, menu.welcomeFont, menu.welcomeColor, menu.welcomeColor,
                                       menu.welcomeShadowColor, menu.welcomeWidth, menu.welcomePos.x,
                                       menu.welcomePos.y, menu.welcomePriority);
  _playerNameText->Justify(menu.welcomeJustify, true);
  _playerNameText->SetDropShadow(menu.welcomeShadow.x, menu.welcomeShadow.y, kMenuShadowBlack, kMenuShadowAlpha);
  _playerNameText->SetName(L"PlayerNameCastMember");
}

void AppScript::CreateRatingLine() {
  ConfigFileMenu& menu = *_menuConfig;
  // -1 stands for no rating, whether the key or the whole player file is missing. A fractional
  // value is cut to a whole number.
  const int rating = _players ? static_cast<int>(static_cast<double>(_players->Value(kMenuPlayersInfo, L"curplayerrating", -1.0)))
                              : -1;
  if (_framework) _framework->SetPlayerRating(rating);
  // The prefix stays as the string table gives it: later ratings are
  // written after it (UpdatePlayerRating).
  _ratingTitle = ConfigFile::GetString(L"PlayerRating");
  std::wstring text = _ratingTitle;
  // With the title "Rating" and a value of 1500 the line reads "Rating 1500"; with -1 it is the
  // title alone.
  if (rating != -1) text += L" " + std::to_wstring(rating);
  const FrPoint pos = menu.ValueAsPoint(L"rating", L"pos", FrPoint(0, 0));
  const int priority = static_cast<int>(static_cast<double>(menu.Value(L"rating", L"pri", L"NoDefault")));
  _ratingText = new CastMemberText(GetCast(), text, menu.welcomeFont, menu.welcomeColor, menu.welcomeColor,
                                   menu.welcomeShadowColor, menu.welcomeWidth, pos.x, pos.y, priority);
  _ratingText->Justify(menu.welcomeJustify, true);
  _ratingText->SetDropShadow(menu.welcomeShadow.x, menu.welcomeShadow.y, kMenuShadowBlack, kMenuShadowAlpha);
  _ratingText->SetName(L"PlayerRatingCastMember");
  // The line is hidden, not left out, so _ratingText is still there for later updates and the
  // framework has been given the rating either way.
  if (!_showRatingText) _ratingText->Hide();
}

void AppScript::CreateExtras() {
  // Each key's value names the section that describes one control. Sorting makes the creation
  // order depend on the key names alone; they compare as text, so "b10" comes before "b2".
  std::vector<std::wstring> keys = _menuConfig->GetKeysInSection(L"extras");
  std::sort(keys.begin(), keys.end());
  // The extras have no priority of their own here: they share the rules button's, or 1 when the
  // menu has no rules button.
  const int priority = _menuConfig->rulesButton ? _menuConfig->rulesButton->priority : 1;
  for (const std::wstring& key : keys) {
    const std::wstring section = static_cast<std::wstring>(_menuConfig->Value(L"extras", key, L"_end_"));
    Control* control = Control::CreateControlFromConfig(_menuConfig, section);
    if (!control) {
      DebugVar2(0, L"Menu extra \"%ls\": section [%ls] names no control", key.c_str(), section.c_str());
      continue;
    }
    control->Load(_menuConfig, section);
    // Every control is kept, but only those of the button kind get a cast member below. The cast
    // to ControlButton is valid only after that kind test.
    _extraControls.push_back(control);
    if (control->GetKind() != Control::kButton) continue;
    auto* face = static_cast<ControlButton*>(control);
    auto* button = new CastMemberButton(_currentCast, face->GetImage(), control->GetID(), control->GetPos().x,
                                        control->GetPos().y, priority);
    // Clicks arrive in ButtonClicked under the control's configured id. An id from 1 to 17
    // therefore acts like the stock button of that number, and others are left to a derived
    // script.
    button->SetButtonListener(this);
    button->UseTransparency(true);
    button->SetName(L"menu extra button");
    _extraButtons.push_back(button);
  }
}

void AppScript::CreateMenuObjects() {
  // Nothing is built twice once there is a quit button. The other two tests matter to the helpers
  // below, several of which use the description and the cast without checking them.
  if (_quitButton || !_menuConfig || !_currentCast) return;
  ConfigFileMenu& menu = *_menuConfig;
  // 1-2. The start buttons, then rules, options and quit.
  const int starts = std::min<int>(static_cast<int>(menu.startButtons.size()), kStartButtons);
  // Ids start at 1 while names count from 0: the first description gives id 1 and "startButton 0".
  // Descriptions past the tenth are ignored, as the array has ten slots and ids from 11 belong to
  // other buttons.
  for (int i = 0; i < starts; ++i) {
    _startButtons[i] = CreateMenuButton(menu.startButtons[i].get(), i + 1, MenuNumbered(L"startButton %d", i).c_str());
  }
  // The fixed ids in this method must match the cases in ButtonClicked, which knows a button only
  // by its number.
  _rulesButton = CreateMenuButton(menu.rulesButton.get(), 13, L"RulesButton");
  _optionsButton = CreateMenuButton(menu.optionsButton.get(), 12, L"OptionsButton");
  _quitButton = CreateMenuButton(menu.quitButton.get(), 11, L"QuitButton");
  // 3-4. The two outside links.
  _hostLink.Read(_distributorSettings, L"hostlink");
  _distributorLink.Read(_distributorSettings, L"distlink");
  // Both links have been read by now; their addresses also stay in the fields for ButtonClicked to
  // open later.
  _hostButton = CreateLinkButton(_hostLink, L"hostlink", 14, L"host button");
  _distributorButton = CreateLinkButton(_distributorLink, L"distlink", 17, L"dist button");
  // 5-6. The update button waits hidden for an announced update.
  _updateButton = CreateMenuButton(menu.updateButton.get(), 16, L"UpdateButton");
  if (_updateButton) _updateButton->Hide();
  _playerButton = CreateMenuButton(menu.playerButton.get(), 15, L"PlayerButton");
  // 7-10. The player, the greeting, the location and the rating.
  CheckCurrentPlayer();
  // Comes after the player check, so a dropped player is not greeted, and before the location,
  // which is appended to this line's text.
  CreateWelcomeLine();
  if (_showLocation && _players) {
    const std::wstring location = static_cast<std::wstring>(_players->Value(kMenuPlayersInfo, L"curplayerloc", L""));
    if (!location.empty()) {
      // The framework learns the location even when it is not appended to the line.
      if (_framework) _framework->SetPlayerLocation(location);
      std::wstring from = ConfigFile::GetString(L"From");
      if (from.empty()) from = L"From";
      // "Welcome Ann" with the location Oslo becomes "Welcome Ann From Oslo".
      if (_appendLocation && _playerNameText) {
        _playerNameText->SetText(_playerNameText->GetText() + L" " + from + L" " + location);
      }
    }
  }
  if (_showRating) CreateRatingLine();
  // 11-13.
  CreateMenuAnimations(0);
  CreateExtras();
  _menuObjectsCreated = true;
}

void AppScript::CreateMenuAnimations(int state) {
  if (!_menuConfig) return;
  int i = 0;
  for (const auto& desc : _menuConfig->animations) {
    CastMemberImage* anim = nullptr;
    // An entry with a config runs a sprite script and takes the state; any other is a plain
    // looping image, for which the state has no effect.
    if (!desc->config.empty()) {
      anim = new CastMemberImage(desc->config, nullptr, nullptr, nullptr);
      // The menu's own cast shows it, whichever cast is on screen now.
      anim->SetCast(_currentCast);
      anim->StartAnimation(state, false);
      // A position of (0, 0) counts as none given, so the animation stays where its script puts
      // it.
      if (desc->pos.x != 0 || desc->pos.y != 0) anim->Move(desc->pos.x, desc->pos.y, true);
    } else {
      anim = new CastMemberImage(_currentCast, desc->image, desc->pos.x, desc->pos.y, desc->priority, false);
      anim->SetDropShadow(desc->shadow.x, desc->shadow.y, kMenuShadowBlack, kMenuShadowAlpha);
      if (desc->transparency) anim->UseTransparency(true);
      // Loop counts of zero or less are passed on as -1: 3 stays 3, 0 becomes -1.
      anim->Loop(desc->speed, desc->loops > 0 ? desc->loops : -1, desc->beginDelay, desc->loopDelay);
    }
    anim->SetName(MenuNumbered(L"anAnimation %d", i));
    _menuAnimations.push_back(anim);
    ++i;
  }
}

void AppScript::CreateNewsLines() {
  if (!_menuConfig || !_currentCast) return;
  ConfigFileMenu& menu = *_menuConfig;
  // This test comes before the deletion, so an empty news text or a missing font leaves the lines
  // already shown in place.
  if (menu.newsText.empty() || !menu.newsFont) return;
  // The old members go through the cast that holds them, and the list is cleared at once so that
  // no pointer to them remains.
  for (CastMemberText* line : _newsLines) _currentCast->SafeDelete(line);
  _newsLines.clear();
  std::vector<std::wstring> lines;
  StringUtils::WordWrap(menu.newsText, lines, menu.newsLineLength, menu.newsFont);
  if (lines.size() > static_cast<size_t>(kMaxNewsLines)) {
    // Logged before the cut, while the full number of lines is still known.
    DebugVar2(0, L"The news has %d lines: the first %d are shown", static_cast<int>(lines.size()), kMaxNewsLines);
    lines.resize(kMaxNewsLines);
  }
  int y = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* text = new CastMemberText(_currentCast, lines[i], menu.newsFont, menu.newsColor, menu.newsColor,
                                    menu.newsShadowColor, menu.newsWidth, menu.newsPos.x, menu.newsPos.y + y,
                                    menu.newsPriority);
    text->Justify(menu.newsJustify, true);
    text->SetDropShadow(menu.newsShadow.x, menu.newsShadow.y, kMenuShadowBlack, kMenuShadowAlpha);
    text->SetName(MenuNumbered(L"newsCastMember %d", static_cast<int>(i)));
    _newsLines.push_back(text);
    // Each line starts where the one above ends, by its real height: heights of 14, 14 and 20 give
    // offsets of 0, 14 and 28.
    y += text->GetH();
  }
}

// ---- the menu's buttons ---------------------------------------------------------------

void AppScript::ButtonClicked(int id, int arg) {
  ButtonClickSound();
  if (id >= 1 && id <= kStartButtons) {
    // Without a chosen player the wanted game is remembered first, then the click is passed on as
    // the player button's. Case 15 hands that variant to the play-as box, so the order of these
    // two calls matters.
    if (!PlayerIsSelected(_gameVariant)) {
      SetGameVariant(id);
      ButtonClicked(15, arg);
      return;
    }
    // A saved game waiting to be launched decides the player by its file name; otherwise the
    // current player is used. Either way the names are set before the hook below runs.
    if (Framework::_saveGameToLaunch.empty()) {
      SetPlayAsNames();
    } else {
      SetPlayAsNamesFromSave(std::wstring(Framework::_saveGameToLaunch));
    }
    // A derived script that returns true takes over the start: neither the variant nor the state
    // is changed here. Otherwise the variant is set before the state change, so it is in place
    // when the start is handled.
    if (!HandleOptionalStartButtonBehavior()) {
      SetGameVariant(id);
      ChangeState(State::kStartRequested);
    }
    return;
  }
  switch (id) {
    case 11: ChangeState(State::kQuitRequested); break;
    case 12: ShowOptions(); break;
    case 13: ShowRules(); break;
    case 14: ShowURL(_hostLink.url); break;
    case 15: ShowPlayAsDialog(_gameVariant); break;
    case 16: ShowUpdaterDialog(_menuConfig ? _menuConfig->promoLink : std::wstring()); break;
    case 17: ShowURL(_distributorLink.url); break;
    default: break;
  }
}

void AppScript::ShowURL(std::wstring url) {
  // Blanks, tabs and line ends around the address are not part of it.
  const size_t first = url.find_first_not_of(L" \t\r\n");
  const size_t last = url.find_last_not_of(L" \t\r\n");
  // An address of blanks alone has no first character, and substr would throw on that position, so
  // it becomes empty. For two blanks, "abc" and a line end, first is 2, last is 4 and the length
  // is 3.
  const std::wstring address = first == std::wstring::npos ? std::wstring() : url.substr(first, last - first + 1);
  // The browser opens beside the game's window: a refused address keeps
  // the game full screen.
  if (urlopen::IsWebAddress(address)) SetFullScreen(false);
  const urlopen::Result result = urlopen::Open(address);
  // Only a refusal or a browser that fails to start is logged. The address is cut to its first 120
  // characters before control characters are replaced, so the log line stays short.
  if (result == urlopen::Result::kRefused) {
    std::wstring shown = address.substr(0, kLoggedAddressChars);
    for (wchar_t& c : shown) {
      if (c < 0x20 || c == 0x7f) c = L'?';  // one log line, whatever came
    }
    DebugVar2(0, L"ShowURL: \"%ls\" is not an http or https address with a host: not opened", shown.c_str());
  } else if (result == urlopen::Result::kSpawnFailed) {
    DebugVar2(0, L"ShowURL: the web browser could not be started");
  }
}
