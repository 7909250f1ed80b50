#include "match3/flow/Jewel.h"

#include <cstdio>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/JoystickXInput.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Cast.h"
#include "match3/board/JewelGame.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {
// Pad 0's control buttons the game keeps for itself.
constexpr int kUnmappedPadButtons[] = {205, 140, 141, 142, 143};
constexpr int kDefaultAudioBufferSize = 2048;
// The record of the rich saved game being written on this thread, when its
// writer handed one (WriteRichSavedGameWithRecord).
thread_local const Jewel::RichRecord* tRecordBeingWritten = nullptr;
}  // namespace

Jewel::Jewel() {
  DebugVar2(0, L"Kestrel Cross III");
  SetName(L"Kestrel Cross III");
  Debug::SetProductVersion(L"1.11");
  Debug::SetProductName(L"KestrelCrossIII");
  Debug::SetProductNameShort(L"KX3");
  // The game always stretches its full screen: the setting and the video
  // layer's switch, which took the settings' value when they were read.
  if (ConfigFileGame* game = GetGameConfig()) game->stretchwidescreen = 1;
  SDL_VideoWrapper::ForceStretch(1);
  SetPauseOnTitleBarClick(false);
}

Jewel::~Jewel() { DeleteScript(); }

void Jewel::DeleteScript() {
  // The script runs on the engine's managers: it goes first.
  if (AnimationManager* manager = GetMainAnimationManager()) {
    if (manager->GetScript() == _script.get()) manager->SetScript(nullptr);
  }
  _script.reset();
}

std::unique_ptr<JewelScript> Jewel::MakeScript() {
  AnimationManager* manager = GetMainAnimationManager();
  return std::make_unique<JewelScript>(this, manager ? manager->GetGameTime() : nullptr);
}

bool Jewel::OnInit(int argc, char** argv) {
  Application::AllowDropShadows(true);
  if (!Framework::OnInit(argc, argv)) return false;
  ConfigFile::SetFastFailure(false);
  _script = MakeScript();
  if (AnimationManager* manager = GetMainAnimationManager()) manager->SetScript(_script.get());
  for (int button : kUnmappedPadButtons) JoystickXInput::UnMapControlButton(0, button);
  if (Application::GetJoystick(0)) JoystickXInput::Enable(true);
  _script->ChangeState(JewelState::kStart);
  return true;
}

void Jewel::PrepareStartAhead() {
  if (_script) _script->PrepareStartAhead();
}

void Jewel::OnExit() {
  // The saves still being written end first: they call on this object,
  // which its deletion takes apart next.
  if (_script) _script->WaitForSaves();
  Framework::OnExit();
  if (_script) {
    // No dim stays behind, and no dialog stays attached to a cast that goes.
    if (_script->IsPaused()) _script->UndimScreenAtOnce();
    for (Cast* cast : {_script->GetMenuCast(), _script->GetGameCast()}) {
      if (cast) cast->AttachDialog(nullptr, false, false);
    }
  }
  DebugVar2(0, L"Jewel::OnExit()");
}

void Jewel::OnInputFocus() {
  Framework::OnInputFocus();
  if (_script) _script->ResumeFromDim(true);
}

void Jewel::OnInputBlur() {
  // The script dims the screen first; once the dim is in place it hands
  // over to the engine's own handling (OnFocusLost).
  if (_script) {
    _script->PauseWithDim(true, BlurWithMinimize());
    return;
  }
  Framework::OnInputBlur();
}

void Jewel::OnFocusLost() { Framework::OnInputBlur(); }

void Jewel::OnMinimize() {
  // A tournament game keeps running when the window is minimised.
  if (_script && _script->IsTournamentMode()) return;
  Framework::OnMinimize();
}

void Jewel::OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) {
  Framework::OnKeyDown(key, mod, unicode);
  // Holding Left Ctrl lets the player look behind the board.
  JewelGame* board = _script ? _script->GetBoardView() : nullptr;
  if (key == SDLK_LCTRL && board && !board->IsStopped()) board->FadeOutBoard(false);
}

void Jewel::OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) {
  Framework::OnKeyUp(key, mod, unicode);
  JewelGame* board = _script ? _script->GetBoardView() : nullptr;
  if (key == SDLK_LCTRL && board && !board->IsStopped()) _script->ShowBoardFaded();
}

int Jewel::LoadOtherResources(int type, bool threaded) {
  if (!_script) return 0;
  _script->LoadImageSet(type, threaded);
  return 1;
}

int Jewel::LoadGameResources(bool threaded) { return _script ? _script->LoadGameResources(threaded) : 0; }

int Jewel::GetAudioBufferSize() {
  ConfigFileGame* game = GetGameConfig();
  if (game && game->ValueExists(L"game", L"audiobuffersize")) return Framework::GetAudioBufferSize();
  return kDefaultAudioBufferSize;
}

Jewel::RichRecord Jewel::BuildRichRecord() const {
  RichRecord record{};
  if (!_script) return record;
  const JewelGameLogic* logic = _script->GetLogic();
  const uint32_t losses = logic ? static_cast<uint32_t>(logic->GetConsecutiveLosses()) : 0;
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(losses >> (8 * i));
  record[4] = _script->IsBlacklisted() ? 1 : 0;
  const unsigned char* hints = _script->GetHintsShown();
  for (int hint = 1; hint <= kRichHintFlags; ++hint) record[5 + hint] = hints && hints[hint] ? 1 : 0;
  return record;
}

void Jewel::WriteRichSavedGameAppData(void* fileHandle) {
  if (!fileHandle || GetOSVersion() < OS_VERSION_VISTA) return;
  // The handle is the open stream of the rich saved game being written.
  const RichRecord record = tRecordBeingWritten ? *tRecordBeingWritten : BuildRichRecord();
  if (std::fwrite(record.data(), 1, record.size(), static_cast<FILE*>(fileHandle)) != record.size()) {
    DebugVar2(-1, L"The game's saved-game record could not be written.");
  }
}

int Jewel::WriteRichSavedGameWithRecord(const RichRecord& record, const std::wstring& name,
                                        const std::wstring& extension, const std::wstring& subFolder, int appDataSize,
                                        const std::wstring& gameIdText, const std::wstring& thumbnailFile) {
  tRecordBeingWritten = &record;
  const int written = WriteRichSavedGame(name, extension, subFolder, appDataSize, gameIdText, thumbnailFile);
  tRecordBeingWritten = nullptr;
  return written;
}
