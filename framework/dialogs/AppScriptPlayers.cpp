// The application script's side of the chosen player: the welcome line's
// joining rule, whether a player is chosen, the play-as box's answer, the
// framework's player names and the player a saved game names.  Depends on
// the players list and the menu's lines.
#include <cwchar>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/CastMemberText.h"

namespace {

constexpr wchar_t kPlayersInfo[] = L"info";

}  // namespace

bool AppScript::WelcomeFirst() const {
  return _playAsLayout && static_cast<double>(_playAsLayout->Value(L"text", L"placement", 0.0)) != 0;
}

std::wstring AppScript::JoinWelcome(const std::wstring& name) const {
  return WelcomeFirst() ? _welcomeText + L" " + name : name + L" " + _welcomeText;
}

std::wstring AppScript::FromLocation(const std::wstring& location) {
  std::wstring from = ConfigFile::GetString(L"From");
  if (from.empty()) from = L"From";
  return L" " + from + L" " + location;
}

bool AppScript::PlayerIsSelected(int) {
  if (!_playerNameText) return true;
  const std::wstring text = _playerNameText->GetText();
  return text != _welcomeText && !text.empty();
}

bool AppScript::PlayAsDialogClosed(bool ok, std::wstring name) {
  if (!_playerNameText || !ok) return true;
  _playerNameText->SetText(JoinWelcome(name));
  if (_players) _players->SetCurrentPlayer(name);
  if (_showLocation && _players) {
    const std::wstring location = static_cast<std::wstring>(_players->Value(kPlayersInfo, L"curplayerloc", L""));
    if (!location.empty()) {
      if (_framework) _framework->SetPlayerLocation(location);
      if (_appendLocation) _playerNameText->SetText(_playerNameText->GetText() + FromLocation(location));
    }
  }
  if (_showRating && _players) {
    const double stored = static_cast<double>(_players->Value(kPlayersInfo, L"curplayerrating", -1.0));
    const int rating = stored >= -2147483648.0 && stored <= 2147483647.0 ? static_cast<int>(stored) : -1;
    if (rating != -1) {
      if (_framework) _framework->SetPlayerRating(rating);
      if (_ratingText) {
        _ratingText->SetText(L"");
        if (_showRatingText) _ratingText->SetText(_ratingTitle + L" " + std::to_wstring(rating));
      }
    }
  }
  return true;
}

void AppScript::SetPlayAsNames() {
  if (!_playerNameText) return;
  const std::wstring line = _playerNameText->GetText();
  std::wstring name;
  if (WelcomeFirst()) {
    // "Welcome Abc": as many characters as the welcome text has go.
    name = line.size() > _welcomeText.size() ? line.substr(_welcomeText.size()) : std::wstring();
  } else {
    // "Abc Welcome ...": the blank and the welcome text after the name go,
    // whatever follows them stays.
    name = line;
    const std::wstring joined = L" " + _welcomeText;
    const size_t at = _welcomeText.empty() ? std::wstring::npos : line.find(joined);
    if (at != std::wstring::npos) name = line.substr(0, at) + line.substr(at + joined.size());
  }
  const std::wstring current = _players ? _players->GetCurrentName() : std::wstring();
  if (_framework) {
    _framework->SetPlayerName(name);
    _framework->SetPlayerFileName(current + L".plr");
    _framework->SetPlayerNameOnly(current);
  }
}

void AppScript::SplitSaveName(const std::wstring& path, std::wstring& name, std::wstring& mode) {
  // Only the file name is read: a folder may hold dots and parentheses.
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
  mode.clear();
  const size_t open = file.rfind(L'(');
  if (open != std::wstring::npos && open > 0) {
    // The character before the "(" (normally a blank) is dropped.
    name = file.substr(0, open - 1);
    const size_t close = file.rfind(L')');
    mode = close != std::wstring::npos && close > open ? file.substr(open + 1, close - open - 1)
                                                       : file.substr(open + 1);
  } else {
    name = file.substr(0, file.find(L'.'));
  }
}

bool AppScript::SetPlayAsNamesFromSave(std::wstring path) {
  if (path.empty()) return false;
  _saveGameMode.clear();
  std::wstring name;
  SplitSaveName(path, name, _saveGameMode);
  const std::wstring found = _players ? _players->ContainsPlayer(name) : std::wstring();
  if (found.empty()) {
    SetPlayAsNames();
    return false;
  }
  _players->SetCurrentPlayer(found);
  SetPlayAsNames();
  const std::wstring location = static_cast<std::wstring>(_players->Value(kPlayersInfo, L"curplayerloc", L""));
  if (_playerNameText) {
    if (_showLocation && _appendLocation && !location.empty()) {
      if (_framework) _framework->SetPlayerLocation(location);
      _playerNameText->SetText(found + FromLocation(location));
    } else {
      _playerNameText->SetText(JoinWelcome(found));
    }
  } else if (_showLocation && _appendLocation && !location.empty() && _framework) {
    _framework->SetPlayerLocation(location);
  }
  return true;
}
