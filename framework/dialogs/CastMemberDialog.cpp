// The dialog: construction, the look, Clear, the listener and its notices,
// the list box's arrows and attaching.  Depends on Cast (the dialog slots),
// AnimationManager (its clock and dialog dragging), DialogAttributes,
// DialogItem, Image and Font.
#include "framework/dialogs/CastMemberDialog.h"

#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/ControlButton.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/AnimationManager.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/Font.h"
#include "framework/scene/Image.h"

// Both offsets are static, so one SetCenterOffset call changes them for every dialog in the
// program, and they stay until the next call.
int CastMemberDialog::s_centerOffsetX = 0;
int CastMemberDialog::s_centerOffsetY = 0;
bool CastMemberDialog::s_bAlphaDialogBackgrounds_ = false;

// Init runs before SetAttributes because SetAttributes passes through SetButtonImages, which reads
// the button items Init has just set to null. Virtual calls made here reach this class's versions,
// so a subclass that overrides SetListener or SetAttributes doesn't see these first calls. With
// null attributes the dialog keeps the border width of 1 set below.
CastMemberDialog::CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener)
    : CastMember(cast, 200, 200, 1) {
  SetName(L"Dialog");
  AnimationManager* main = GetDefaultAnimationManager();
  // The time comes from the default animation manager, not from the cast's manager that the dialog
  // keeps for dragging.
  _constructionTime = main ? main->GetTime() : 0;
  _pauseable = false;
  Init();
  _dialogManager = cast ? cast->GetAnimationManager() : nullptr;
  _borderWidth = 1;
  _fadeOutTime = 1;
  _id = id;
  SetListener(listener);
  _fadeInTime = 0;
  _configuredFadeOutTime = 0;
  _closing = _detaching = false;
  SetAttributes(attributes);
  AllowInput(true);
  AllowKeystrokes(true);
  AllowDragging(_dialogManager && _dialogManager->DefaultDialogDragging());
}

// By the time this runs any subclass part is gone, so this class's Clear is the one called; a
// subclass must release its own resources in its own destructor.
CastMemberDialog::~CastMemberDialog() { Clear(); }

// Frees the canvas and resets the showing state but leaves the items and controls in their lists,
// so it doesn't replace Clear.
void CastMemberDialog::Init() {
  _moveOnShowPending = false;
  _canvas.reset();
  _firstButtonItem = _secondButtonItem = nullptr;
  _shown = false;
  _pressedItem = nullptr;
  _buttonRow = false;
  _modeless = _savedModeless = false;
  _rect.Set(0, 0, 0, 0);
  _enterItem = _escItem = _upArrowItem = _downArrowItem = _sliderItem = _listBoxItem = nullptr;
  _upArrowShown = _downArrowShown = _sliderShown = false;
  _caretTime = 0;
  _caretPhase = false;
  _scaledRectFollowsSurface = true;
  _backgroundDirty = true;
  _overlayImage = nullptr;
  _overlayChanged = false;
  _moveOnShowOffset = FrPoint(0, 0);
  _moveOnShowMs = 0;
  _fadeInAlpha = 255;
  _disposeOnOutsideClick = false;
}

void CastMemberDialog::Clear() {
  _buttons.clear();
  _textInputs.clear();
  // Controls go before the items because a control can hold a pointer to its item; this way no
  // control outlives the item it refers to.
  for (Control* c : _controls) delete c;
  _controls.clear();
  _recordedButtons.clear();
  _recordedItems.clear();
  for (DialogItem* item : _items) delete item;
  _items.clear();
  _canvas.reset();
  // These pointers don't own their items, which were deleted just above; left set, they would
  // dangle.
  _pressedItem = _focusedInput = _firstButtonItem = _secondButtonItem = nullptr;
  _enterItem = _escItem = _upArrowItem = _downArrowItem = _sliderItem = _listBoxItem = nullptr;
}

// ---- the look ---------------------------------------------------------------------

void CastMemberDialog::SetListener(DialogListener* listener) {
  // Notices already go to the dialog's own DialogItemSet before the listener, so a dialog
  // listening to itself would get each one twice.
  _listener = listener == static_cast<DialogListener*>(this) ? nullptr : listener;
}

// Colours and border width are copied, so a later change to them in the attributes shows only
// after another call. The text font, its shadow and both border settings from earlier Init calls
// are overwritten, while the title colour and its shadow stay.
void CastMemberDialog::SetAttributes(DialogAttributes* a) {
  if (!a) return;
  _attributes = a;
  _foreColor = a->GetForeColor();
  _textShadowColor = a->GetTextShadowColor();
  _outerBorderColor = a->GetOuterBorderColor();
  _innerBorderColor = a->GetInnerBorderColor();
  // The width is kept within 0 to 10: 14 becomes 10 and -3 becomes 0.
  _borderWidth = std::clamp(a->GetBorderWidth(), 0, kMaxBorderWidth);
  _textFont = a->GetTextFont();
  _titleFont = a->GetTitleFont();
  _textShadowDepth = a->GetTextShadowDepth();
  _backgroundImage = a->GetBackImage();
  SetButtonImages(a->GetFirstButtonImage(), a->GetSecondButtonImage());
  _checkBoxImage = a->GetCheckBoxImage();
  SetTransparency(_checkBoxImage);
  _radioImage = a->GetRadioImage();
  SetTransparency(_radioImage);
  _iconImage = a->GetIconImage();
  SetTransparency(_iconImage);
  Repaint();
}

void CastMemberDialog::SetTransparency(Image* image) {
  if (image) image->UseTransparency(true, false);
}

void CastMemberDialog::SetButtonImages(Image* first, Image* second) {
  _firstButtonImage = first;
  _secondButtonImage = second;
  SetTransparency(first);
  SetTransparency(second);
  // Standard buttons that already exist take the new image at once; before they are made, only the
  // stored images change.
  if (_firstButtonItem) _firstButtonItem->SetImage(first);
  if (_secondButtonItem) _secondButtonItem->SetImage(second);
  Repaint();
}

void CastMemberDialog::SetBackImage(Image* image) {
  _backgroundImage = image;
  UpdateBackground();
  RepaintAll(nullptr);
}

// Unlike SetBackImage, this neither redraws the background nor asks for a repaint.
void CastMemberDialog::InitBackground(Image* image, bool transparent) {
  _backgroundImage = image;
  if (transparent) UseTransparentBackground();
}

void CastMemberDialog::SetOverlayImage(Image* image, int x, int y) {
  _overlayImage = image;
  // Zero or less keeps the earlier coordinate, so a call with (0, 40) moves the overlay only in y.
  // InitOverlay can set a coordinate to 0.
  if (x > 0) _overlayPosition.x = x;
  if (y > 0) _overlayPosition.y = y;
  _backgroundDirty = true;
  _overlayChanged = true;
}

void CastMemberDialog::InitOverlay(Image* image, FrPoint position) {
  _overlayImage = image;
  _overlayPosition = position;
}

// Only records the button; no item is made here, and the image stays the caller's to keep alive.
void CastMemberDialog::InitButton(Image* image, FrPoint position, int id, int exitCode) {
  _recordedButtons.push_back(RecordedButton{image, position, id, exitCode});
}

void CastMemberDialog::InitTextFont(Font* font, Color colour, int depth, Color shadow) {
  _textFont = font;
  // Both colours start equal, but a later SetAttributes replaces only _foreColor, and likewise
  // only _textShadowColor of the two shadow colours.
  _textColor = _foreColor = colour;
  _textShadowDepth = depth;
  _fontShadowColor = _textShadowColor = shadow;
}

void CastMemberDialog::InitTitleFont(Font* font, Color colour, int depth, Color shadow) {
  _titleFont = font;
  _titleColor = colour;
  _titleShadowDepth = depth;
  _titleShadowColor = shadow;
}

void CastMemberDialog::InitBorders(Color outer, Color inner, int width) {
  _outerBorderColor = outer;
  _innerBorderColor = inner;
  _borderWidth = std::clamp(width, 0, kMaxBorderWidth);
}

void CastMemberDialog::InitFade(int fadeInTime, int fadeOutTime, int fadeInAlpha) {
  SetFadeInTime(fadeInTime);
  SetFadeOutTime(fadeOutTime);
  _fadeInAlpha = fadeInAlpha;
}

void CastMemberDialog::SetFadeInTime(int ms) {
  _fadeInTime = std::min(ms, kMaxFadeMs);
  // Zero also cancels the pending first fade, and a later nonzero time doesn't bring it back.
  if (ms == 0) _firstFadePending = false;
}

// Sets the working and the configured time together; the constructor starts them apart, at 1 and
// 0.
void CastMemberDialog::SetFadeOutTime(int ms) { _fadeOutTime = _configuredFadeOutTime = std::min(ms, kMaxFadeMs); }

void CastMemberDialog::InitMoveToOnShow(FrPoint offset, int ms) {
  _moveOnShowOffset = offset;
  // The stored duration is at least 1, so this call never leaves the 0 that Init sets.
  _moveOnShowMs = ms <= 0 ? 1 : ms;
}

void CastMemberDialog::InitCheckBox(Image* image) {
  _checkBoxImage = image;
  SetTransparency(image);
}

void CastMemberDialog::InitRadio(Image* image) {
  _radioImage = image;
  SetTransparency(image);
}

void CastMemberDialog::InitIcon(Image* image) {
  _iconImage = image;
  SetTransparency(image);
}

void CastMemberDialog::SetCenterOffset(int dx, int dy) {
  s_centerOffsetX = dx;
  s_centerOffsetY = dy;
}

int CastMemberDialog::GetFontSize() { return _textFont ? _textFont->GetH() : 0; }

// ---- notices ----------------------------------------------------------------------

void CastMemberDialog::ImmediateAction(DialogItem* item) {
  if (!item) return;
  // The dialog's own operation runs first. The item is read again for the listener, which
  // therefore sees any change made here, and an override must not delete the item.
  DialogItemSet(_id, item->GetID(), item->GetSubID(), item->GetState());
  if (_listener) _listener->DialogItemSet(_id, item->GetID(), item->GetSubID(), item->GetState());
}

void CastMemberDialog::SliderSet(int itemId, int value) {
  // The value travels where ImmediateAction passes the sub-id, and the state is false for both
  // receivers.
  DialogItemSet(_id, itemId, value, false);
  RepaintAll(nullptr);
  if (_listener) _listener->DialogItemSet(_id, itemId, value, false);
}

// ---- the list box's arrows -----------------------------------------------------------

bool CastMemberDialog::HidesItem(const DialogItem* item) const {
  if (!item) return false;
  // The null check above matters here: a null item would otherwise match an arrow or slider that
  // was never set.
  return (item == _upArrowItem && !_upArrowShown) || (item == _downArrowItem && !_downArrowShown) ||
         (item == _sliderItem && !_sliderShown);
}

void CastMemberDialog::CheckArrows() {
  if (!_listBoxItem) return;
  const int s = _listBoxItem->GetListBoxScrollPos();
  _upArrowShown = s > 0;
  // The furthest scroll position: 12 entries in 5 visible lines give 7. It is zero or negative
  // when all entries fit.
  const int r = static_cast<int>(_listBoxEntries.size()) - _listBoxItem->GetListBoxNumLines();
  _downArrowShown = s < r;
  if (!_upArrowShown && !_downArrowShown) {
    _sliderShown = false;
    RepaintAll(nullptr);
    return;
  }
  // Once the list can scroll either way, all three parts show, even the arrow pointing past an end
  // already reached.
  _upArrowShown = _downArrowShown = _sliderShown = true;
  // The test on r prevents a division by zero below.
  if (_sliderItem && r > 0) {
    // The slider runs opposite to the scroll position: with r = 7, position 0 gives 100, position
    // 2 gives 100 - 28 = 72, and position 7 gives 0.
    _sliderItem->SetSliderValue(100 - s * 100 / r);
    _sliderItem->SetDirty();
    DebugVar2(0, L"Range: %d   pos: %d   thumbPos: %d", r, s, s * 100 / r);
  }
  RepaintAll(nullptr);
}

// ---- attaching; the controls of a dialog description come later ----------------------

bool CastMemberDialog::AttachDialog(bool onTop) {
  if (!_cast) return false;
  _detaching = false;
  return _cast->AttachDialog(this, _modeless, onTop);
}

// ---- the controls of a dialog description ------------------------------------------

int CastMemberDialog::AddControlsFromConfig(ConfigFile* file, std::wstring section) {
  if (!file) return 0;
  std::vector<std::wstring> keys = file->GetKeysInSection(section);
  // This is text order, so a key "10" comes before "2"; numbered keys need leading zeros to keep
  // their numeric order.
  if (_sortControls) std::sort(keys.begin(), keys.end());
  if (keys.size() > kMaxControls) {
    DebugVar2(-1, L"Controls section [%ls] has %d keys; the first %d are built", section.c_str(),
              static_cast<int>(keys.size()), kMaxControls);
    keys.resize(kMaxControls);
  }
  for (const std::wstring& key : keys) {
    // The key's value is the name of another section, the one that describes the control.
    const std::wstring controlSection = file->Value(section, key, L"_end_").Text();
    Control* control = Control::CreateControlFromConfig(file, controlSection);
    if (!control) {
      DebugVar2(-1, L"Control %ls of [%ls]: section [%ls] names no control type; skipped", key.c_str(),
                section.c_str(), controlSection.c_str());
      continue;
    }
    control->Load(file, controlSection);
    control->AddTo(this);
    // From here the dialog owns the control, and Clear deletes it.
    _controls.push_back(control);
  }
  // This must follow the loop, since it searches the finished control list for the Enter and Esc
  // buttons.
  SetKeyEquivalentsFromConfig();
  // Skipped keys count too, so the answer can exceed the number of controls built; 600 keys give
  // 512, the limit.
  return static_cast<int>(keys.size());
}

// When several buttons claim the same key, the last in the list wins. If none claims it, the
// earlier Enter or Esc item stays.
void CastMemberDialog::SetKeyEquivalentsFromConfig() {
  for (Control* control : _controls) {
    auto* button = control->GetKind() == Control::kButton ? dynamic_cast<ControlButton*>(control) : nullptr;
    if (!button || !button->GetItem()) continue;
    if (button->GetEscKey()) SetEscKeyItem(button->GetItem());
    if (button->GetEnterKey()) SetEnterKeyItem(button->GetItem());
  }
}

Control* CastMemberDialog::GetBackgroundControl() {
  for (Control* control : _controls) {
    if (control->GetKind() == Control::kBackground) return control;
  }
  return nullptr;
}
