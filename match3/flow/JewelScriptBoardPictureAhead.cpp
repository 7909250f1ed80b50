// JewelScript: the round's board picture made ahead of state 127 (the plan
// is BoardPictureAhead.h's).  State 123 names the sheets; the frames of the
// wait between the end of the screen's fade-in and state 127 (the pause
// before the board picture, the versus set-up, a tournament's request
// exchange) then take one step each: a loading thread asked to read the
// sheets (or, without one, a sheet read here a frame), the board's sounds
// (a sound a frame), the picture (its parts a frame each), and then the
// pictures of the popup hints the first turns may open (one a frame).  The
// sheets read include the round's opening big texts.
#include <cwchar>
#include <string>

#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/Sound.h"
#include "match3/board/JewelGame.h"
#include "match3/board/JewelSpace.h"
#include "match3/levels/RoundRecord.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"

namespace {

using S = JewelState;
using L = JewelGameLogic;
using Step = BoardPictureAhead::Step;

// The states of the wait before the board picture: the round set-up's and
// the versus set-up's before 127, and a tournament board's request exchange
// (which goes on to 127).  State 123 is left out: its frames draw the fade.
bool InWaitBeforeBoardPicture(int state) {
  return (state >= S::kGameModeBranch && state < S::kBoardImage) ||
         (state >= S::kTournamentExchange && state <= S::kTournamentDone);
}

void AddSheet(std::vector<std::wstring>& sheets, const std::wstring& key) {
  if (key.empty()) return;
  for (const std::wstring& known : sheets)
    if (known == key) return;
  sheets.push_back(key);
}

// Whether the image registry holds `key` already (looked up, never read).
bool IsRead(const std::wstring& key) { return ImageResources::_self && ImageResources::_self->GetAsset(key); }

}  // namespace

BoardPictureAhead::For JewelScript::BoardPictureFor(const std::wstring& key, FrPoint at) const {
  BoardPictureAhead::For made;
  made.board = _board;
  made.round = CurrentRound();
  made.questType = _logic ? _logic->GetQuestType() : 0;
  made.key = key;
  made.x = at.x;
  made.y = at.y;
  if (!_logic) return made;
  made.cells.reserve(kGridColumns * kGridRows);
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      if (_logic->GetItem(c, r) == L::kNoCell) {
        made.cells.push_back(BoardPictureAhead::kNoCellMark);
        continue;
      }
      const JewelSpace* space = _board ? _board->GetSpace(c, r) : nullptr;
      const int opening = space && space->IsGoalLockOpening() ? BoardPictureAhead::kGoalLockOpeningMark : 0;
      made.cells.push_back(_logic->GetSpace(c, r) + opening);
    }
  return made;
}

void JewelScript::StartBoardPictureAhead() {
  _pictureAhead.Drop();
  NameHintPicturesAhead();
  const RoundRecord* round = CurrentRound();
  if (!round || !_logic || !_board) return;
  // The same board set up again keeps its picture: state 127 makes none.
  if (_boardImageMember && _boardImageRound == round) return;
  // A thread still reads an earlier board's sheets: this board's picture is
  // made in its own state.
  if (_pictureAhead.IsPending()) return;
  const std::wstring& key =
      IsGoldQuest() && !round->goldQuestBackImageKey.empty() ? round->goldQuestBackImageKey : round->backImageKey;
  _pictureAhead.made = BoardPictureFor(key, GetBoardPicturePosition());
  std::vector<std::wstring>& sheets = _pictureAhead.sheets;
  sheets.clear();
  AddSheet(sheets, key);
  AddSheet(sheets, round->boardImageKey);
  AddSheet(sheets, round->shadowsImageKey);
  // The special cells' overlays: the picture's part and the members' part.
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      if (_logic->GetItem(c, r) == L::kNoCell) continue;
      wchar_t name[40];
      switch (_logic->GetSpace(c, r)) {
        case L::kCatcher:
          std::swprintf(name, 40, L"img_space4_%dbottom", c + 1);
          AddSheet(sheets, name);
          std::swprintf(name, 40, L"img_space4_%dtop", c + 1);
          AddSheet(sheets, name);
          break;
        case L::kGoalLock:
          AddSheet(sheets, L"img_space5_goallock");
          break;
        case L::kTrap:
          AddSheet(sheets, L"img_space3_trap");
          break;
        default:
          break;
      }
    }
  // The round's opening big texts, shown over the board once it is in.
  for (const std::wstring& image : OpeningBigTextImages()) AddSheet(sheets, image);
  // A rival's or opponent's pictures, which a loading thread decodes once
  // the round's mode is known: without one they are read here, a frame each.
  if (!_framework || !_framework->AllowLoadingThread())
    for (const std::wstring& image : VersusPictureNames()) AddSheet(sheets, image);
  // The board's sound; with hints on, the popup hint's, and on the first
  // board (where the tutorial's move hint is given) the move hint's.
  std::vector<const wchar_t*>& sounds = _pictureAhead.sounds;
  sounds = {BoardPictureAhead::kSound};
  if (_showHints) {
    sounds.push_back(BoardPictureAhead::kPopupHintSound);
    if (_logic->IsTutorialRound()) {
      sounds.push_back(BoardPictureAhead::kMoveHintSound);
    }
  }
  _pictureAhead.nextSound = 0;
  _pictureAhead.step = Step::kReadSheets;
  _pictureAhead.threadAsked = false;
}

bool JewelScript::AskForBoardSheetsThread() {
  // Decoding takes a lock that the frames of the fade would wait on: the
  // thread starts once they are over.
  if (!_framework || !_framework->AllowLoadingThread()) return false;
  _pictureAhead.pending.store(true, std::memory_order_release);
  auto thread = std::make_unique<LoadingThread>(_framework, kBoardSheetsJob, true);
  if (!thread->GetThread()) {
    _pictureAhead.pending.store(false, std::memory_order_release);
    return false;
  }
  _loadingThreads.push_back(std::move(thread));
  return true;
}

int JewelScript::ReadBoardSheetsJob() {
  // Only this job touches the list while the pending flag is up, and the
  // main thread wrote it before raising the flag.
  for (const std::wstring& key : _pictureAhead.sheets) ImageResources::Get(key);
  _pictureAhead.pending.store(false, std::memory_order_release);
  return 1;
}

void JewelScript::StepBoardPictureAhead() {
  HandOverBoardSounds();
  BoardPictureAhead& ahead = _pictureAhead;
  const bool pictureDone = ahead.step == Step::kNone || ahead.step == Step::kReady;
  if (pictureDone && !_hintPicturesAhead.HasUnread()) return;
  if (!InWaitBeforeBoardPicture(GetState())) {
    ahead.waitFrames = 0;
    return;
  }
  // The wait's first frame is the fade's last (its cue asked for the wait):
  // the steps begin in the next.
  if (ahead.waitFrames++ == 0) return;
  if (pictureDone) {
    // Then the popup hints' pictures, one a frame; not while a thread still
    // decodes an earlier board's sheets (this frame would wait on it).
    if (!ahead.IsPending()) _hintPicturesAhead.ReadNext(_framework ? _framework->GetSWPixelFormat() : nullptr);
    return;
  }
  const FrPoint at(ahead.made.x, ahead.made.y);
  switch (ahead.step) {
    case Step::kReadSheets:
      if (!ahead.threadAsked) {
        ahead.threadAsked = true;
        if (AskForBoardSheetsThread()) return;
      }
      if (ahead.IsPending()) return;
      // Without a thread (or after one), the first sheet still unread is
      // read in this frame; the next frames read the others.
      for (const std::wstring& key : ahead.sheets) {
        if (IsRead(key)) continue;
        ImageResources::Get(key);
        return;
      }
      ahead.step = Step::kSound;
      return;
    case Step::kSound:
      if (ahead.nextSound < ahead.sounds.size()) Sound::Init(ahead.sounds[ahead.nextSound++]);
      if (ahead.nextSound >= ahead.sounds.size()) ahead.step = Step::kCompose;
      return;
    case Step::kCompose:
      if (BoardPictureFor(ahead.made.key, at) != ahead.made) {
        ahead.Drop();  // the board changed since its sheets were named
        return;
      }
      ahead.picture.reset(ComposeBoardPicture(ahead.made.key, at, 0));
      ahead.step = ahead.picture ? Step::kCells : Step::kNone;
      return;
    case Step::kCells:
    case Step::kBorders:
    case Step::kOverlays: {
      // The board model and the view stay as they were named until state
      // 127 (checked again there): each part is drawn in a frame of its own.
      const int part = ahead.step == Step::kCells     ? BoardPictureAhead::kCellsPart
                       : ahead.step == Step::kBorders ? BoardPictureAhead::kBordersPart
                                                      : BoardPictureAhead::kOverlaysPart;
      PaintBoardDecorations(ahead.picture.get(), 0, 0, false, part);
      ahead.step = ahead.step == Step::kCells     ? Step::kBorders
                   : ahead.step == Step::kBorders ? Step::kOverlays
                                                  : Step::kReady;
      return;
    }
    default:
      return;
  }
}

ImageResource* JewelScript::TakeBoardPictureAhead(const std::wstring& key, FrPoint at) {
  std::unique_ptr<ImageResource> picture = std::move(_pictureAhead.picture);
  const bool same = picture && _pictureAhead.step == Step::kReady && BoardPictureFor(key, at) == _pictureAhead.made;
  _pictureAhead.Drop();
  return same ? picture.release() : nullptr;
}

void JewelScript::PrepareBoardSounds() {
  // A thread still decoding keeps its list; what one decoded is handed over.
  if (HandOverBoardSounds()) return;
  if (_soundsAhead.Name(kBoardSoundsFolder) > 0 || !IsRead(kMapRoomPicture)) {
    if (_framework && _framework->AllowLoadingThread()) {
      _soundsAheadPending.store(true, std::memory_order_release);
      auto thread = std::make_unique<LoadingThread>(_framework, kBoardSoundsJob, true);
      if (thread->GetThread()) {
        _loadingThreads.push_back(std::move(thread));
        return;
      }
      _soundsAheadPending.store(false, std::memory_order_release);
    }
    _soundsAhead.HandOver();  // nothing decoded: the list goes
  }
  PrepareMapRoomPicture();
  for (const wchar_t* name :
       {BoardPictureAhead::kSound, BoardPictureAhead::kPopupHintSound, BoardPictureAhead::kMoveHintSound}) {
    Sound::Init(name);
  }
}

int JewelScript::DecodeBoardSoundsJob() {
  // Only this job touches the list while the pending flag is up, and the
  // main thread named it before raising the flag.
  PrepareMapRoomPicture();
  _soundsAhead.Decode();
  _soundsAheadPending.store(false, std::memory_order_release);
  return 1;
}

bool JewelScript::HandOverBoardSounds() {
  if (IsDecodingBoardSounds()) return true;
  if (_soundsAhead.GetNamedCount() > 0) _soundsAhead.HandOver();
  return false;
}

const ImageResource* JewelScript::GetBoardPictureAhead() const {
  return _pictureAhead.step == Step::kReady ? _pictureAhead.picture.get() : nullptr;
}
