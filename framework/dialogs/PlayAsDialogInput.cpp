// The play-as box's input: list clicks (two on one line within 500 ms act
// as Return), the slider, the Delete and arrow keys, and the one automatic
// opening of name entry when there is no player.  Depends on the engine's
// clock (Debug::Ticks).
#include <algorithm>

#include "framework/core/Debug.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/PlayAsDialog.h"
#include "framework/scene/Cast.h"

namespace {
constexpr int kPlayAsReturnKey = 13;
}  // namespace

void PlayAsDialog::DialogItemSet(int dialog, int item, int value, bool) {
  if (dialog != kPlayAsDialogId || !_list) return;
  if (item == kSliderId) {
    // The slider runs the other way from the list: 100 is the top and 0 the end. With a last
    // position of 12, value 25 gives 12 * 75 / 100 = 9. Multiplying first matters, as 75 / 100
    // alone would be 0 in integers.
    _list->SetListBoxScrollPos(LastScrollPos() * (kSliderRange - value) / kSliderRange);
    CheckArrows();
    RepaintAll(nullptr);
    return;
  }
  if (item != kListId) return;
  if (OnClickHereLine()) {
    OpenEnterName();
    return;
  }
  if (_deleteButton) _deleteButton->SetInactive(false);
  const int line = _list->GetListBoxIndex();
  const unsigned now = Debug::Ticks();
  // Clicks at 1000 and 1400 ms are 400 apart and make a pair. The unsigned subtraction stays right
  // when the tick counter wraps round.
  if (line == _lastClicked && now - _lastClickTime < kDoubleClickMs) {
    KeyDown(static_cast<SDLKey>(kPlayAsReturnKey), static_cast<SDLMod>(0), kPlayAsReturnKey, true);
    return;
  }
  _lastClicked = line;
  _lastClickTime = now;
}

bool PlayAsDialog::DelKeyPressed() {
  DialogButtonClicked(kPlayAsDialogId, kDeleteId, 1);
  return true;
}

bool PlayAsDialog::ArrowKeyPressed(int key) {
  if (!_list) return true;
  const int count = static_cast<int>(_listBoxEntries.size());
  if (key == kKeyUp) {
    const int line = std::max(_list->GetListBoxIndex() - 1, 0);
    _list->SetListBoxIndex(line);
    _lastClicked = line;
    if (line < count - _list->GetListBoxNumLines() && _list->GetListBoxScrollPos() > 0) {
      _list->ListBoxScrollUp();
      CheckArrows();
    }
  } else if (key == kKeyDown) {
    const int line = std::min(_list->GetListBoxIndex() + 1, count - 1);
    // An empty list gives min(..., -1), so no index is set.
    if (line < 0) return true;
    _list->SetListBoxIndex(line);
    _lastClicked = line;
    if (line >= _list->GetListBoxNumLines()) _list->ListBoxScrollDown();
  }
  return true;
}

void PlayAsDialog::Animate(unsigned now) {
  CastMemberDialogResizable::Animate(now);
  if (_playerDeleted || _autoOpened || Fading()) return;
  // The click-here line counts as a line, so without an Add button one line still means no player.
  const bool noPlayer = _hasAdd ? _listBoxEntries.empty() : _listBoxEntries.size() <= 1;
  if (!noPlayer || !_cast || _cast->GetDialog() != this) return;
  // The simulated OK goes through DialogItemSet to OpenEnterName; the flag makes sure this happens
  // once in the life of the box.
  _autoOpened = true;
  DialogButtonClicked(kPlayAsDialogId, kOkId, 1);
}
