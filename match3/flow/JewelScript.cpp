// JewelScript's skeleton: construction, InitGame, destruction, quitting,
// resource loading, the DoState frame and the per-frame work.
#include "match3/flow/JewelScript.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/Music.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelLevelRecord.h"
#include "framework/core/Sound.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/opponents/VersusAI.h"
#include "match3/flow/JewelScriptRoundBoardHost.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/FreeGoldButton.h"

const wchar_t* const JewelScript::kSettingsFileNames[kSettingsFiles] = {
    L"cfg/animations/freegoldsparkle.cfg",
    L"cfg/menudialog.cfg",
    L"cfg/animations/burieditemrandomanims.cfg",
    L"cfg/animations/burieditemrevealed.cfg",
    L"cfg/animations/spaceanimations.cfg",
    L"cfg/animations/curseanimations.cfg",
    L"cfg/animations/dust.cfg",
    L"cfg/animations/special.cfg",
    L"cfg/animations/silver.cfg",
    L"cfg/animations/goallock.cfg",
    L"cfg/animations/ice.cfg",
    L"cfg/animations/monkeytrap.cfg",
    L"cfg/animations/jewelawarded.cfg",
    L"cfg/animations/trophyawarded.cfg",
    L"cfg/animations/KX3CustomDialogsAnim.cfg",
    L"cfg/animations/wincelebration.cfg",
    L"cfg/animations/titlescreen.cfg",
    L"cfg/animations/bigtextbounce.cfg",
    L"cfg/animations/bigtextquickfadein.cfg",
    L"cfg/animations/bigtextquickfadeout.cfg",
    L"cfg/animations/opponentdisplay.cfg",
    L"cfg/animations/avatars.cfg",
    L"cfg/animations/mapexitquestbuttonslide.cfg",
    L"cfg/animations/mapquestlocationtransition.cfg",
    L"cfg/animations/mapquesttextappear.cfg",
    L"cfg/animations/mapquesttextdisappear.cfg",
    L"cfg/map/maptooltip.cfg",
    L"cfg/animations/gear.cfg",
    L"cfg/animations/eastasiaglow.cfg",
};

namespace {

// The level end a quit reports: the board was given up.
constexpr int kLevelEndQuit = 2;

// A game setting of section "game" as an integer, or `def`.
int GameSetting(Framework* framework, const wchar_t* key, int def) {
  ConfigFileGame* game = framework ? framework->GetGameConfig() : nullptr;
  if (!game) return def;
  return static_cast<int>(static_cast<double>(game->Value(L"game", key, static_cast<double>(def))));
}

}  // namespace

JewelScript::JewelScript(Framework* framework, GameTime* time)
    : AnimatedAppScript(framework, time), _hintsShown(new unsigned char[kHintFlags]()) {
  SetName(L"JewelScript");
  // A missing file leaves an empty settings object; look-ups give defaults.
  for (int i = 0; i < kSettingsFiles; ++i) {
    _settings[i] = std::make_unique<ConfigFile>(kSettingsFileNames[i], false, true);
  }
  ConfigFile* distributor = framework ? framework->GetDistributorConfig() : nullptr;
  const bool canConnect =
      distributor && static_cast<double>(distributor->Value(L"distributor", L"canConnect", 1.0)) != 0;
  _tournamentAvailable = canConnect || GameSetting(framework, L"tournament", 0) != 0;
  if (_tournamentAvailable && GameSetting(framework, L"disabletournament", 0) != 0) _tournamentAvailable = false;
  LoadContestSettings();
  Sound::UsePreventNewSoundsFromPlaying(true);
  // The game keeps player ratings: a new player starts with one.
  _showRating = true;
  InitGame();
}

JewelScript::~JewelScript() {
  // The menu and game loading threads run this script's loaders: they end
  // before any of it goes (the engine's own wait comes too late for that).
  WaitOnThreads();
  // A title slide still under way is the main screen's transition: the
  // screen forgets it before it goes with the script.
  if (AnimationManager* manager = MainManager()) manager->ForgetScreenTransition(_titleSlide.get());
  // The game cast outlives the script: it must not tell a script that went.
  if (Cast* game = GetGameCast()) game->SetDialogAttachListener(nullptr);
  if (_freeGoldButton) _freeGoldButton->ForgetScript();
  // A tournament board left after its first move counts as played: the
  // rating the server never heard of is kept (the player file is still open).
  if (_board && _moveMade && _tournamentMode) UpdateTournamentRating();
  // The quitting steps first: they write the saved game through the player
  // file and take down the members that the deletions below would free.
  PrepareToQuit();
  // Every save made (the quitting steps' too) is on disk before the script
  // goes: the writer's jobs call on the application, which goes next.
  _saveWriter.Wait();
  DeleteContest();
  SetPlayerFile(nullptr);
  delete _titleMusic;
  _titleMusic = nullptr;
  // The board's picture, once baked into the background, and the level's
  // music are the script's alone.
  if (_boardImageMember) {
    if (_boardImageMember->GetCast()) _boardImageMember->SetCast(nullptr);
    delete _boardImageMember;
    _boardImageMember = nullptr;
  }
  delete _levelMusic;
  _levelMusic = nullptr;
  _messageBoxLayout.reset();
  _levels.reset();
  for (auto& file : _settings) file.reset();
  _hintsShown.reset();
}

void JewelScript::InitGame() {
  DeleteBoard();
  _showHints = GameSetting(_framework, L"showhints", 1) != 0;
  _showPoints = GameSetting(_framework, L"showpoints", 1) != 0;
}

void JewelScript::DeleteBoard() {
  _sweepRunning = false;
  _shimmerChecks = 0;
  _swapsLeft = -1;
  _catchUp = false;
  _recordingMoves = false;
  _playerMove.Clear();
  _opponentMove.Clear();
  // No round is in play on a board that went, and a leave or restart
  // asked for on it is carried out.
  _roundInPlay = false;
  _moveMadeFlag = false;
  _leaving = false;
  _boardRestart = false;
  if (Cast* game = GetGameCast()) {
    game->SetInputCatcher(nullptr);
  }
  if (_logic) _logic->SetListener(nullptr);
  _opponent.reset();
  // The items the script still points at go with the board.
  _lastFallingItem = nullptr;
  for (JewelItem*& item : _firstItems) item = nullptr;
  _hintedItems[0] = _hintedItems[1] = nullptr;
  // The versus rival works on the board view: it goes first.
  _versusRival.reset();
  _board = nullptr;
  _roundBoard.reset();
  // A board picture made ahead for this board view goes with it, and so do
  // the popup hints' pictures read for its first turns.
  _pictureAhead.Drop();
  _hintPicturesAhead.Clear();
}

void JewelScript::SetPlayerFile(std::unique_ptr<ConfigFile> file) {
  _saveWriter.Wait();  // a flush still being written goes first
  _playerFileStore = std::move(file);
}

void JewelScript::EnsureLogic() {
  if (!_levels) LoadGameResources(false);  // the logic reads the level description
  if (!_logic) _logic = std::make_unique<JewelGameLogic>(_framework, this, _levels.get(), true);
}

void JewelScript::PrepareToQuit() {
  RemoveVersusMembers();
  // The room's members go with the room: the casts outlive the script.
  DeleteRoomMemberList();
  // A board left by quitting ends as given up (reported once a level start).
  ReportLevelEnd(kLevelEndQuit);
  // A round in progress with 5 or more moves leaves its saved game.
  if (_roundInProgress && _logic && _logic->GetSwapCount() >= kMovesToSave) {
    _roundInProgress = false;
    WriteSavedGameInfo();
  }
  // No image set is still being read for a board or a room that goes.
  StopLoadingThreads();
  DeleteBoard();
  _logic.reset();
  DeleteCollectionPages();
  // The museum's dialogs go with their members.
  DeleteSignInDialog();
  DeleteBrochuresAtQuit();
  DeleteMapLocationCard();
  DeleteTournamentDialogs();
}

int JewelScript::LoadGameResources(bool threaded) {
  if (_framework && !_framework->AllowLoadingThread()) threaded = false;
  if (!_messageBoxLayout) _messageBoxLayout = std::make_unique<ConfigFile>(L"cfg/messagebox.cfg", threaded);
  if (_gameResourcesLoaded) return 0;
  ImageResources::Load(L"gameimages");
  if (!_levels) _levels = std::make_unique<JewelConfigFile>(L"cfg/jewel.cfg", threaded);
  // The board's spaces show their pictures unchanged until a space animates
  // or changes: the spaces of one picture share one canvas of each frame.
  for (Image* space : {_levels->normalSpaceImage, _levels->silverSpaceImage, _levels->goldSpaceImage})
    if (ImageResource* sheet = space ? space->GetImageResource() : nullptr) sheet->ShareFramesWithCopies(true);
  _gameResourcesLoaded.store(true, std::memory_order_release);  // last: a reader that sees it sees _levels
  if (!_titleMusic && _levels) _titleMusic = Music::LoadMusic(_levels->endRoundMusic);
  return 1;
}

int JewelScript::LoadMenuResources(bool threaded) {
  if (!_menuImagesLoaded) {
    ImageResources::Load(L"mainmenuimages");
    _menuImagesLoaded = true;
  }
  return AnimatedAppScript::LoadMenuResources(threaded);
}

void JewelScript::DoState(int state) {
  AnimatedAppScript::DoState(state);
  if (state == JewelState::kMapRoom) {  // waits for input: not even the contest check
    ShowMapRoom();
    return;
  }
  if (state >= 0 && state <= kLastOwnJewelState) {
    if (state == JewelState::kCreateLogic) {
      DoCreateLogicState();
    } else if (!DoRoomState(state) && !DoRoundSetUpState(state) && !DoVersusState(state) && !DoPlayState(state) &&
               !DoPauseState(state) && !DoRoundEndState(state)) {
      DoTournamentState(state);
    }
    // What the frame adds to the areas' states: the script's input catcher
    // on the menu cast from the start and for the celebration; the periodic
    // shimmer from a round's end to the next round's set-up.
    if (state == JewelState::kStart || state == JewelState::kCelebrate) {
      if (Cast* menu = GetMenuCast()) menu->SetInputCatcher(&_inputCatcher);
    } else if (state == JewelState::kRoundEnded) {
      SetPeriodicShimmer(true);
    } else if (state == JewelState::kPlayerState) {
      SetPeriodicShimmer(false);
    }
  }
  CheckContestPrompt(state);
}

void JewelScript::DoCreateLogicState() {
  // Waits (polling) for the game's resources and the map room's pictures.
  if (!WaitForGameResources()) {
    ChangeState(JewelState::kCreateLogic, kRoomPollMs);
    return;
  }
  StartUsageTracking();
  _musicState = 0;
  _restartAllowed = false;
  _gameObjectsMade = false;
  if (Cast* game = GetGameCast()) game->SetDialogAttachListener(&_dialogAttach);
  EnsureLogic();
  ChangeState(JewelState::kMapRoom);
}

void JewelScript::LoadRoomBackground(bool force) {
  Cast* game = GetGameCast();
  const JewelLevelRecord* level = CurrentLevelRecord();
  if (!game || !level || (game->GetBackground() && !force)) return;
  const std::wstring key = RoomPictureKey();
  // The copy a loading thread made ahead, else one made now.
  ImageResource* sheet = TakePreparedRoomBackground(key);
  if (!sheet) sheet = MakeRoomSheet(key);
  if (!sheet) {
    DebugVar2(-1, L"The room picture \"%ls\" of level %d could not be loaded.", key.c_str(), level->number);
    return;
  }
  Image* old = _background;
  _background = new Image(sheet, 0, 0, true, true);
  game->SetBackground(_background);
  delete old;
}

std::wstring JewelScript::RoomPictureKey() const {
  const JewelLevelRecord* level = CurrentLevelRecord();
  return level ? level->image : std::wstring();
}

void JewelScript::DisposeDialogs() {
  Cast* current = GetCast();
  Cast* menu = GetMenuCast();
  if (current) current->ForceDialogsDispose(true);
  if (menu && menu != current) menu->ForceDialogsDispose(true);
}

void JewelScript::ShowBoardFaded() {
  if (_board && !_boardShown) _board->FadeInBoard(false);
}

void JewelScript::HideBoardFaded() {
  if (_board) _board->FadeOutBoard(false);
}

void JewelScript::OnDialogOpen(CastMemberDialog*) { Sound::Play(L"AU_MESSAGEBOX_OPEN", nullptr, 0, 0); }
