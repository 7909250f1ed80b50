// JewelScript: the level's room picture, copied ahead on a loading thread.
//
// Reading the room's sheet and copying it into the default pixel format
// costs more than a frame has.  The round's set-up asks for the copy as it
// starts (PrepareRoomBackground); a loading thread makes it and hands it
// over under the canvas lock; the frame that shows the room takes it over
// (LoadRoomBackground) or, when no copy of that picture was made, makes it
// itself as before.  The same thread then reads the sheets of the round's
// HUD into the image registry, which state 122 (waiting for the copy)
// builds the HUD from.
#include <cwchar>
#include <string>
#include <vector>

#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/LoadingThread.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/levels/JewelLevelRecord.h"
#include "match3/flow/JewelScript.h"

std::vector<std::wstring> JewelScript::RoundHudSheets(int level) {
  wchar_t menu[40];
  std::swprintf(menu, 40, kMenuButtonSheet, level);
  // The label's sheet follows the round's game mode, read after this: both.
  return {menu, kFreeGoldButtonSheet, kSpecialLabelSheet, kTournamentSpecialLabelSheet};
}

ImageResource* JewelScript::MakeRoomSheet(const std::wstring& name) {
  Image source(name, false);
  const int w = source.GetW();
  const int h = source.GetH();
  if (w <= 0 || h <= 0) return nullptr;
  auto* sheet = new ImageResource(1, 1, w, h, Canvas::GetDefaultPixelFormat(), false);
  if (!sheet->IsValid()) {
    delete sheet;
    return nullptr;
  }
  sheet->AllowImageDelete(true);  // the Image made over it owns it
  source.Blit(sheet, 0, 0);
  return sheet;
}

void JewelScript::PrepareRoomBackground() {
  const std::wstring key = RoomPictureKey();
  if (key.empty() || IsRoomBackgroundBeingPrepared()) return;
  if (!_framework || !_framework->AllowLoadingThread()) return;
  Canvas::LockAll();
  const bool ready = _preparedRoom && _preparedRoomName == key;
  std::unique_ptr<ImageResource> stale;
  if (!ready) {
    stale = std::move(_preparedRoom);  // a copy of another room's picture
    _preparedRoomName.clear();
    _roomPictureWanted = key;
    _roundSheetsWanted = RoundHudSheets(_logic ? _logic->GetLevelNumber() : 0);
  }
  Canvas::UnlockAll();
  if (ready) return;
  _roomPicturePending.store(true, std::memory_order_release);
  auto thread = std::make_unique<LoadingThread>(_framework, kRoomPictureJob, true);
  if (!thread->GetThread()) {
    // No thread: the frame that shows the room makes the copy itself.
    _roomPicturePending.store(false, std::memory_order_release);
    return;
  }
  _loadingThreads.push_back(std::move(thread));
}

int JewelScript::PrepareRoomBackgroundJob() {
  Canvas::LockAll();
  const std::wstring name = _roomPictureWanted;
  const std::vector<std::wstring> hud = _roundSheetsWanted;
  Canvas::UnlockAll();
  ImageResource* sheet = name.empty() ? nullptr : MakeRoomSheet(name);
  for (const std::wstring& key : hud) ImageResources::Get(key);
  Canvas::LockAll();
  // Only this job writes the copy while the pending flag is up, and the
  // main thread cleared it before raising the flag.
  _preparedRoom.reset(sheet);
  _preparedRoomName = sheet ? name : std::wstring();
  Canvas::UnlockAll();
  _roomPicturePending.store(false, std::memory_order_release);
  return sheet ? 1 : 0;
}

ImageResource* JewelScript::TakePreparedRoomBackground(const std::wstring& name) {
  if (IsRoomBackgroundBeingPrepared()) return nullptr;  // the job still owns it
  Canvas::LockAll();
  std::unique_ptr<ImageResource> sheet = std::move(_preparedRoom);
  const bool same = sheet && _preparedRoomName == name;
  _preparedRoomName.clear();
  Canvas::UnlockAll();
  return same ? sheet.release() : nullptr;
}

const ImageResource* JewelScript::GetPreparedRoomBackground() const {
  if (IsRoomBackgroundBeingPrepared()) return nullptr;
  Canvas::LockAll();
  const ImageResource* sheet = _preparedRoom.get();
  Canvas::UnlockAll();
  return sheet;
}
