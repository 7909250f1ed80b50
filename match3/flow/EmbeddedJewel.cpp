#include "match3/flow/EmbeddedJewel.h"

#include <string>
#include <utility>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/DamagedGameFiles.h"
#include "framework/core/Sound.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/CastMemberCursor.h"
#include "match3/flow/EmbeddedJewelScript.h"
#include "match3/flow/FrameworkGame.h"
#include "host/FrameworkGameAbi.h"

namespace {
constexpr int kWandCursor = 2;   // the cursor kind of the free-gold wand
constexpr int kArrowMode = 1;    // free-gold modes: the arrow, the wand
constexpr int kWandMode = 2;
constexpr int kCompleteText = 8;  // the big text "complete"
void* const kGameValueA = reinterpret_cast<void*>(intptr_t{1});
void* const kGameValueB = reinterpret_cast<void*>(intptr_t{2});
}  // namespace

EmbeddedJewelScript* EmbeddedJewel::GetEmbeddedScript() const {
  return static_cast<EmbeddedJewelScript*>(_script.get());
}

std::unique_ptr<JewelScript> EmbeddedJewel::MakeScript() {
  AnimationManager* manager = GetMainAnimationManager();
  return std::make_unique<EmbeddedJewelScript>(this, manager ? manager->GetGameTime() : nullptr);
}

EmbeddedJewel::EmbeddedJewel() { KeepHostedSettings(); }

// The host shows its own start and owns the player's way online: the
// hosted board skips the splash pages and the title, no update check (with
// its news) runs at start and no tournament is offered.  The values hold in
// memory only, so the files keep what the stand-alone game reads.  Every
// later request (usage tracking, mail) ends in CreateNewWebUpdater below.
void EmbeddedJewel::KeepHostedSettings() {
  if (ConfigFileGame* game = GetGameConfig()) {
    game->splashbypass = true;
    game->allowwebupdater = false;
    for (const auto& [key, value] : {std::pair{L"splashbypass", L"1"}, std::pair{L"allowwebupdater", L"0"},
                                     std::pair{L"tournament", L"0"}, std::pair{L"disabletournament", L"1"}}) {
      game->SetRunTimeValue(L"game", key, value);
    }
  }
  if (ConfigFile* distributor = GetDistributorConfig()) distributor->SetRunTimeValue(L"distributor", L"canConnect", L"0");
}

void EmbeddedJewel::CreateNewWebUpdater(int mode, std::wstring, std::wstring) {
  DebugVar2(1, L"The hosted game reaches no web service (request %d not made).", mode);
}

void EmbeddedJewel::SendKXN2HostEvent(int event, void* a, void* b) {
  DebugVar2(0, L"Send KXN2 Host Event %d", event);
  // The host hears once, at its first event after the finding, that some of
  // the game's files are damaged.
  std::wstring damaged;
  if (_callback && DamagedGameFiles::TakeUntold(damaged))
    _callback(_context, kHostEventFilesDamaged, reinterpret_cast<intptr_t>(damaged.c_str()), 0);
  if (_callback) _callback(_context, event, reinterpret_cast<intptr_t>(a), reinterpret_cast<intptr_t>(b));
}

void EmbeddedJewel::OnEvent(SDL_Event* event) {
  if (_script && event && event->type == SDL_USEREVENT) {
    // The host's record: the code at byte 4, pointer-sized data words at 8
    // and 16, integers travelling as their values.
    const int code = event->user.code;
    const intptr_t data1 = reinterpret_cast<intptr_t>(event->user.data1);
    const intptr_t data2 = reinterpret_cast<intptr_t>(event->user.data2);
    DebugVar2(0, L"Recieved Event %d, %d, %d", code, static_cast<int>(data1), static_cast<int>(data2));
    OnHostUserEvent(code, data1, data2);
  }
  Framework::OnEvent(event);
}

void EmbeddedJewel::OnHostUserEvent(int code, intptr_t data1, intptr_t data2) {
  EmbeddedJewelScript* script = GetEmbeddedScript();
  switch (code) {
    case kHostUserPlayBoard:
      script->RequestStartLevel(static_cast<int>(data1), static_cast<int>(data2));
      break;
    case kHostUserFreeGoldClick:
      if (!script->GetBoardView()) DebugVar2(0, L"Free gold arrived with no board on screen.");
      script->ApplyHostFreeGold(static_cast<int>(data1), static_cast<int>(data2));
      break;
    case kHostUserUpgradeLevel:
      script->SetUpgradeLevel(static_cast<int>(data1));
      break;
    case kHostUserFreeGoldButton:
      FreeGoldButton();
      break;
    case kHostUserVolumes:
      SetVolumeSounds(static_cast<int>(data1));
      SetVolumeMusic(static_cast<int>(data2));
      break;
    case kHostUserBoardOut:
      BoardOut();
      break;
    case kHostUserComplete:
      script->ShowBigText(kCompleteText);
      SendKXN2HostEvent(kHostEventBoardComplete, kGameValueA, kGameValueB);
      break;
    case kHostUserPlayerName:
      SelectPlayer(reinterpret_cast<const wchar_t*>(data1));
      break;
    case kHostUserShowTips:
      script->SetHintsOn(data1 != 0);
      break;
    case kHostUserAbort:
      script->RequestAbort();
      break;
    case kHostUserLeaveOnTimeout:
      script->RequestLeave();
      break;
    default:
      break;
  }
}

void EmbeddedJewel::FreeGoldButton() {
  EmbeddedJewelScript* script = GetEmbeddedScript();
  CastMemberCursor* cursor = GetCursor();
  if (cursor && cursor->GetCursor() == kWandCursor) {
    // The host took a hint for this press too: "not applied" gives it back,
    // and putting the unspent wand away gives back the one that took it out.
    SendKXN2HostEvent(kHostEventFreeGoldNotApplied, kGameValueA, kGameValueB);
    if (script) script->SetFreeGoldMode(kArrowMode);
    return;
  }
  Sound::Play(L"AU_FREE_GOLD_BUTTON", nullptr, 0, 0);
  script->SetFreeGoldMode(kWandMode);
  if (cursor) cursor->Loop(32, -1, 0, 0);
  // The hint the player spent shows a swap as well.
  script->MarkHintSwap();
}

void EmbeddedJewel::BoardOut() {
  // Between boards there may be no board image to move: the room's
  // background is restored either way.
  DebugVar2(1, L"The host took the board out: the room's background is shown again.");
  GetEmbeddedScript()->HandOverBoardImage();
}

void EmbeddedJewel::SelectPlayer(const wchar_t* name) {
  if (!name) {
    DebugVar2(0, L"The host named no player: the player stays as it was.");
    return;
  }
  // The host owns the text: it is copied before the handler returns.  The
  // script checks that it can name a profile file and opens the profile.
  GetEmbeddedScript()->OpenHostedPlayerFile(std::wstring(name));
}

extern "C" void FrameworkGame_UseJewelGame() {
  FrameworkGame_SetGameMaker([]() -> Framework* { return new EmbeddedJewel(); });
}
