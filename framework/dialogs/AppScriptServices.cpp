// The application script's services around the menu: the loading text, the
// usage tracker, the menu music, the player's rating line, the dialogs a
// cast forgets, and the two process-wide multi-line values.
#include <cwchar>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/Music.h"
#include "framework/core/Tracker.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/CastMemberText.h"
#include "framework/scene/CastMemberTextImage.h"

namespace {

// Looks after the script's loading text, tracker, menu music and rating line, next to two
// multi-line values shared by the whole process. The loading layout, its texts and the tracker are
// made on first use and then kept. ShowLoadingText and EndLoadingText work as a pair through
// _loadingTextShown, which lets a polling state ask for the text repeatedly without restarting it.
int gMultilineSplit = 0;
// A function-local static is built on first use, so code that runs during static initialisation
// can already reach it.
std::wstring& MultilineEnd() {
  static std::wstring end;
  return end;
}

}  // namespace

int AppScript::GetMultilineSplit() { return gMultilineSplit; }

std::wstring AppScript::GetMultilineEnd() { return MultilineEnd(); }

void AppScript::SetMultiline(int split, const std::wstring& end) {
  gMultilineSplit = split;
  MultilineEnd() = end;
}

void AppScript::ShowLoadingText() {
  if (_loadingUnavailable) return;
  if (!_loadingLayout) {
    _loadingLayout = new ConfigFile(L"cfg/loading.cfg", false, false, false, true, false);
    if (_loadingLayout->NumErrors() > 0) {
      delete _loadingLayout;
      _loadingLayout = nullptr;
      _loadingUnavailable = true;  // tried once for the run
      return;
    }
  }
  if (_loadingTextShown) return;
  Cast* cast = GetCast();
  if (!cast) return;
  // The reference picks the slot itself, so a new text is stored for its own cast; a cast other
  // than the menu's uses the game slot.
  CastMemberTextImage*& text = cast == &_menuCast ? _menuLoadingText : _gameLoadingText;
  if (!text) {
    text = new CastMemberTextImage(L"", _loadingLayout, nullptr, nullptr);
    text->SetCast(cast);
  }
  text->StartAnimation(0, false);
  _loadingTextShown = true;
}

void AppScript::EndLoadingText() {
  constexpr int kTakeAway = 100;  // the loading script's last state
  if (GetCast() == &_menuCast && _menuLoadingText && _menuCast.Contains(_menuLoadingText)) {
    _menuLoadingText->ChangeState(kTakeAway);
  } else if (_gameCast && _gameLoadingText && _gameCast->Contains(_gameLoadingText)) {
    _gameLoadingText->ChangeState(kTakeAway);
  }
  _loadingTextShown = false;
}

Tracker* AppScript::GetTracker() {
  ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
  if (!game || !game->betatracker) return nullptr;
  if (!_tracker) _tracker = new Tracker(_framework, this);
  return _tracker;
}

void AppScript::StartMenuMusic() { Music::FadeIn(_menuMusic, kMenuMusicFadeMs, -1, 0.0); }

void AppScript::UpdatePlayerRating(int rating) {
  if (!_showRating) return;
  if (_framework) _framework->SetPlayerRating(rating);
  // The prefix comes from the string table; it is kept whole.
  if (_ratingText) _ratingText->SetText(_ratingTitle + L" " + std::to_wstring(rating));
  // The rating is stored under the bare name, not under the displayed line with its welcome text.
  if (_players && _framework) _players->AddRating(_framework->GetPlayerNameOnly(), rating);
}

// Empties the slot without deleting the box. Otherwise ShowRules or OpenOptionsDialog would later
// delete through a stale pointer.
void AppScript::OptionsRulesCheck(CastMember* member) {
  if (!member) return;
  if (member == _optionsDialog) _optionsDialog = nullptr;
  if (member == _rulesDialog) _rulesDialog = nullptr;
}
