// CastMemberDialog: the engine's dialog, a cast member with a canvas of its
// own and a list of items (DialogItem) painted onto it.  Its user's doings
// reach the dialog's own DialogListener operations first (empty here;
// subclasses override them) and then its external listener.  The cast's
// routing relies on the modeless flag (a dialog that is not modeless keeps
// input from the members below it), the notice of a press outside the
// dialog, its detachment from the cast's dialog slot and the repaint of its
// items when a top dialog covers it.
//
//   CastMemberDialog.cpp        construction, the look, Clear, listeners,
//                               the notices, CheckArrows, the hooks
//   CastMemberDialogShow.cpp    PreShow, Show and its layout, Center, the
//                               state script (time-out, attention blink),
//                               attaching, closing, the priority, fades
//   CastMemberDialogInput.cpp   presses, drags, releases, pointer moves, the
//                               hover, tooltip and caret steps, keys, the
//                               dialog's own dragging
//   CastMemberDialogItems.cpp   the add operations, look-ups, removals
//   CastMemberDialogPaint.cpp   the canvas, background, painting, the
//                               scaled geometry and the per-pixel hit test
//
// Ownership: the dialog owns its items, controls, recorded buttons and
// canvas; not its fonts, images (an item may own its own), attributes,
// listener or animation manager.  Copying is deleted.  Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Color.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/CastMember.h"
#include "framework/core/CueListener.h"
#include "framework/scene/Listeners.h"

class AnimationManager;
class Canvas;
class Cast;
class ConfigFile;
class Control;
class DialogAttributes;
class DialogItem;
class Font;
class Image;

class CastMemberDialog : public CastMember, public CueListener, public DialogListener {
 public:
  // Member type code of GetClassMemberType.
  static constexpr int kMemberType = 6;
  // Standard button ids and exit codes: 1 confirms, 2 cancels.
  static constexpr int kConfirmId = 1;
  static constexpr int kCancelId = 2;
  static constexpr int kMaxBorderWidth = 10;
  static constexpr int kMaxFadeMs = 5000;
  // Controls one description builds at most.
  static constexpr size_t kMaxControls = 512;

  // A button recorded by InitButton for the dialogs with a background image.
  struct RecordedButton {
    Image* image;
    FrPoint position;
    int id;
    int exitCode;
  };

  CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
  ~CastMemberDialog() override;
  CastMemberDialog(const CastMemberDialog&) = delete;
  CastMemberDialog& operator=(const CastMemberDialog&) = delete;

  // ---- CastMember --------------------------------------------------------------
  int GetClassMemberType() override { return kMemberType; }
  bool MouseDown(int x, int y, int button) override;
  bool MouseUp(int x, int y, int button) override;
  bool MouseDrag(int x, int y) override;
  bool MouseMove(int x, int y, bool inside) override;
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;
  bool Dragged(Receiver* receiver) override;
  void Paint(Canvas* target, Fr::Rectangle* area) override;
  Fr::Rectangle& GetScaledRect() override;
  void SetPriority(int priority, bool allowNegative = false) override;
  void MoveEnded() override;
  void Animate(unsigned now) override;
  void DoState(int state) override;
  void SetAlpha(int alpha) override;
  void FadeIn(int alpha, unsigned ms, CueListener* listener) override;
  void FadeOut(int alpha, unsigned ms, CueListener* listener) override;
  // Nothing while a fade-out close runs.
  void FadeShow(int alpha, unsigned ms, CueListener* listener) override;
  void FadeHide(unsigned ms, CueListener* listener) override;
  bool OnPixel(int x, int y) override;
  int GetScaledX() override;
  int GetScaledY() override;
  int GetScaledWidth() override;
  int GetScaledHeight() override;
  SDL_Surface* CreateScaledSurface(float angle, float zoomX, float zoomY, bool smooth) override;
  void RefactorDropShadow() override;
  bool IsADialog() override { return true; }
  // CueListener.
  using CueListener::Cue;
  void Cue(CastMember* member, int cue, int value) override;

  // ---- the dialog's own operations --------------------------------------------
  virtual void SetKeyEquivalentsFromConfig();
  // Transparent drawing for the image (nothing for null).
  virtual void SetTransparency(Image* image);
  // Deletes the controls, recorded buttons, items and canvas and forgets
  // every reference to an item.
  virtual void Clear();
  // The dialog itself is refused: the listener becomes null.
  virtual void SetListener(DialogListener* listener);
  // Null changes nothing.
  virtual void SetAttributes(DialogAttributes* attributes);
  virtual void SetButtonImages(Image* first, Image* second);
  virtual void SetBackImage(Image* image);
  virtual void SetOverlayImage(Image* image, int x, int y);
  virtual Color& GetForeColor() { return _foreColor; }
  virtual int GetFontSize();
  virtual DialogItem* GetItemByID(int id);
  virtual DialogItem* GetActiveRadioItem(int id);
  virtual int GetActiveRadioItemSubID(int id);
  virtual bool PreShow();
  using CastMember::Show;
  virtual void Show(int buttonMode, int timeoutMs, int x, int y, bool onTop);
  // True when the item has a text and a font.
  virtual bool ValidateText(DialogItem* item);
  virtual DialogItem* AddText(std::wstring text, int x, int y, int id, Color& colour, Font* font, int alignment,
                              int width);
  virtual DialogItem* AddText(std::wstring text, int y, int alignment, int width);
  virtual DialogItem* AddText(std::wstring text, int y);
  virtual DialogItem* AddText(std::wstring text, int x, int y, int alignment, int width);
  virtual DialogItem* AddText(std::wstring text, int x, int y);
  virtual DialogItem* AddText(std::wstring text, int x, int y, int id, Color& colour, Font* font);
  virtual DialogItem* AddClickableText(std::wstring text, int x, int y, Color& colour, Font* font, int alignment,
                                       int width, int id);
  virtual DialogItem* AddClickableText(std::wstring text, int x, int y, Color& colour, Font* font, int id);
  virtual DialogItem* AddCheckBox(std::wstring text, int x, int y, int id, bool state, int indent, Color& colour,
                                  Font* font, bool immediate, Image* image, int textOffset);
  virtual DialogItem* AddCheckBox(std::wstring text, int x, int y, int id, bool state, int indent, bool immediate,
                                  Image* image);
  // The controls of a dialog description: one control for each key of the
  // section (in key order while sorting is on), loaded, added and kept; a
  // key whose section makes no control is logged and skipped.  Then the
  // Enter and Esc buttons.  Answers the number of keys read.
  virtual int AddControlsFromConfig(ConfigFile* file, std::wstring section);
  virtual DialogItem* AddRadioButton(std::wstring text, int x, int y, int id, int subId, bool selected, Color& colour,
                                     Font* font, bool immediate, Image* image);
  virtual DialogItem* AddRadioButton(std::wstring text, int x, int y, int id, int subId, bool selected,
                                     bool immediate);
  virtual void UpdateRadioButton(int id, int subId, bool on);
  virtual void UpdateCheckbox(int id, bool on) { UpdateRadioButton(id, 0, on); }
  virtual DialogItem* AddLine(int x, int y, int w, int h, Color& colour, int thickness);
  virtual DialogItem* AddLine(int x, int y, int w, int h);
  virtual DialogItem* AddImage(Image* image, int x, int y, int framesAcross, int frame, bool transparent, int id,
                               int rows, int row);
  virtual DialogItem* AddImage(std::wstring path, int x, int y, int framesAcross, int frame, bool transparent, int id,
                               int rows, int row);
  virtual DialogItem* AddIcon(int index);
  virtual DialogItem* AddButton(Image* image, int x, int y, int id, int exitCode);
  virtual DialogItem* AddButton(std::wstring path, int x, int y, int id, int exitCode);
  virtual DialogItem* AddCustomButton(Image* image, int x, int y, int id, int framesAcross, int exitCode);
  virtual DialogItem* AddCustomButton(std::wstring path, int x, int y, int id, int framesAcross, int exitCode);
  virtual DialogItem* AddTextInput(std::wstring text, int x, int y, int w, int h, int id, Font* font,
                                   Color& textColour, Color& boxColour, int maxChars, bool alphanumericOnly,
                                   wchar_t maskChar);
  virtual DialogItem* AddListBox(std::vector<std::wstring> entries, int selected, int x, int y, int w, int h, int id,
                                 Font* font, Color& textColour, Color& boxColour, Color& highlightColour,
                                 int arrowWidth);
  virtual DialogItem* AddSlider(Image* track, Image* fill, Image* thumb, int value, bool horizontal, int margin, int x,
                                int y, int id);
  virtual DialogItem* AddSlider(std::wstring trackPath, std::wstring fillPath, std::wstring thumbPath, int value,
                                bool horizontal, int margin, int x, int y, int id);
  virtual DialogItem* AddTextBox(std::wstring text, int x, int y, Color& colour, Font* font, int alignment,
                                 Dimension size, int verticalAlignment, int id);
  virtual void SetCheckBox(int id, bool on);
  virtual bool GetCheckBox(int id);
  // The first background control (a ControlBackground), or null.
  virtual Control* GetBackgroundControl();
  virtual DialogItem* GetListboxItem() { return _listBoxItem; }
  virtual int GetRadioSetting(int) { return _radioSetting; }
  virtual DialogItem* DoAddButton(DialogItem* item, Image* image, int exitCode, int framesAcross);
  virtual void SetModeless(bool on) { _modeless = on; }
  virtual void MouseDownOutsideOfDialog();
  virtual bool RefuseMouse();
  virtual bool ValidateCloseDialog(int) { return true; }
  virtual void SliderSet(int itemId, int value);
  virtual bool ProcessDialogClosing(DialogItem* item, int value);
  virtual bool EnterKeyPressed();
  virtual bool EscKeyPressed();
  virtual bool DelKeyPressed() { return false; }
  virtual bool ArrowKeyPressed(int) { return false; }
  virtual void Center();
  virtual void PinAdjust(int left, int right, int top, int bottom, int topExtra, int bottomExtra);
  virtual void PinAdjust(int margin, int topExtra, int bottomExtra) {
    PinAdjust(margin, margin, margin, margin, topExtra, bottomExtra);
  }
  // False without a cast; otherwise the cast's answer.
  virtual bool AttachDialog(bool onTop);
  virtual void DetachDialog();
  virtual void Detach();
  virtual void ChangeToOKButton();
  // Removes the item and deletes it, forgetting every reference to it.
  virtual void RemoveElementFromItems(DialogItem* item);
  // Removes the item from the buttons without deleting it.
  virtual void RemoveElementFromButtons(DialogItem* item);
  virtual DialogAttributes* GetAttributes() { return _attributes; }
  // DialogItemSet (bool form) to the dialog, then to the listener.
  virtual void ImmediateAction(DialogItem* item);
  // A new canvas the caller stores; null (and a log line) without a size.
  virtual Canvas* CreateCanvas(int w, int h);
  virtual void InitCanvas();
  virtual Canvas* GetCanvas() { return _canvas.get(); }
  virtual void CheckDropShadow();
  virtual void SetMembersDirty();
  virtual void SetFadeInTime(int ms);
  virtual void SetFadeOutTime(int ms);
  virtual void UpdateBackground();
  virtual bool IsModeless() const { return _modeless; }
  virtual void SetEnterKeyItem(DialogItem* item) { _enterItem = item; }
  virtual void SetEscKeyItem(DialogItem* item) { _escItem = item; }
  virtual void SetUpArrowItem(DialogItem* item) { _upArrowItem = item; }
  virtual void SetDownArrowItem(DialogItem* item) { _downArrowItem = item; }
  virtual void SetSliderItem(DialogItem* item) { _sliderItem = item; }
  // Shows or hides the list box's arrows and slider by its scroll position.
  virtual void CheckArrows();
  // Marks the background dirty; null repaints the member, an area (dialog
  // coordinates) goes to the cast's dirty list.
  virtual void RepaintAll(Fr::Rectangle* area);
  virtual void SliderStart() {}
  virtual void SliderStop() {}

  // ---- the look and settings ----------------------------------------------------
  void InitBackground(Image* image, bool transparent);
  void InitOverlay(Image* image, FrPoint position);
  void InitButton(Image* image, FrPoint position, int id, int exitCode);
  void InitTextFont(Font* font, Color colour, int depth, Color shadow);
  void SetTextShadowDepth(int depth) { _textShadowDepth = depth; }
  void InitTitleFont(Font* font, Color colour, int depth, Color shadow);
  void InitBorders(Color outer, Color inner, int width);
  void InitFade(int fadeInTime, int fadeOutTime, int fadeInAlpha);
  void InitMoveToOnShow(FrPoint offset, int ms);
  // The check-box, radio and icon images (made transparent).
  void InitCheckBox(Image* image);
  void InitRadio(Image* image);
  void InitIcon(Image* image);
  void DisposeOnMouseDownOutside() { _disposeOnOutsideClick = true; }
  void SetExitOnAnyClick(bool on) { _exitOnAnyClick = on; }
  // Whether AddControlsFromConfig takes the keys in text order (on).
  void SetSortControls(bool on) { _sortControls = on; }
  bool GetSortControls() const { return _sortControls; }
  const std::vector<Control*>& GetControls() const { return _controls; }
  static void SetCenterOffset(int dx, int dy);
  static void EnableAlphaBlendedDialogBackgrounds(bool on) { s_bAlphaDialogBackgrounds_ = on; }
  static bool AlphaBlendedDialogBackgroundsEnabled() { return s_bAlphaDialogBackgrounds_; }
  // A background image into a canvas: raw while alpha backgrounds are on,
  // else blended.
  static void AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y);

  // ---- what items read --------------------------------------------------------
  const Color& GetTextShadowColor() const { return _textShadowColor; }
  std::vector<std::wstring>& GetListBoxEntries() { return _listBoxEntries; }
  void SetRadioSetting(int subId) { _radioSetting = subId; }
  // True for the up-arrow, down-arrow or slider item while hidden.
  bool HidesItem(const DialogItem* item) const;
  const std::vector<DialogItem*>& GetItems() const { return _items; }
  std::vector<DialogItem*>* GetItemList() { return &_items; }
  const std::vector<DialogItem*>& GetButtons() const { return _buttons; }
  const std::vector<DialogItem*>& GetTextInputs() const { return _textInputs; }
  DialogListener* GetListener() const { return _listener; }
  DialogItem* GetFocusedInput() const { return _focusedInput; }
  DialogItem* GetFirstButtonItem() const { return _firstButtonItem; }
  DialogItem* GetSecondButtonItem() const { return _secondButtonItem; }
  DialogItem* GetEnterKeyItem() const { return _enterItem; }
  DialogItem* GetEscKeyItem() const { return _escItem; }
  bool UpArrowShown() const { return _upArrowShown; }
  bool DownArrowShown() const { return _downArrowShown; }
  bool SliderShown() const { return _sliderShown; }
  bool IsShown() const { return _shown; }
  bool BackgroundDirty() const { return _backgroundDirty; }
  int GetBorderWidth() const { return _borderWidth; }
  const Color& GetOuterBorderColor() const { return _outerBorderColor; }
  const Color& GetInnerBorderColor() const { return _innerBorderColor; }
  Font* GetTextFont() const { return _textFont; }
  Font* GetTitleFont() const { return _titleFont; }
  int GetTextShadowDepth() const { return _textShadowDepth; }
  Image* GetBackImage() const { return _backgroundImage; }
  Image* GetCheckBoxImage() const { return _checkBoxImage; }
  Image* GetRadioImage() const { return _radioImage; }
  Image* GetIconImage() const { return _iconImage; }
  int GetFadeInTime() const { return _fadeInTime; }
  int GetFadeOutTime() const { return _fadeOutTime; }
  const std::vector<RecordedButton>& GetRecordedButtons() const { return _recordedButtons; }

 protected:
  // Confirming: each check box's and radio button's state becomes its
  // committed state and is reported, with each text input's trimmed text, to
  // the dialog and then its listener (skipImmediate leaves out the boxes
  // that reported when clicked).
  void CommitItemValues(bool skipImmediate);
  // Cancelling: boxes and radios go back to their committed states.
  void RestoreItemValues();
  // Resets the showing state.
  void Init();
  // Show's layout: the size from the items, cut to 800 by 600 and 20 wider,
  // and the standard buttons in a row from right to left.
  void LayOut();
  // Deletes the standard buttons an earlier Show added.
  void RemoveStandardButtons();
  // States 11 to 16: the Enter item's blink, or the dip without one.
  void AttentionBlink(int state);
  // The hover, tooltip and caret steps of a frame.
  void AnimateInput(unsigned now);
  bool HoverAllowed();
  // The focused input's caret takes `on`; every other input shows none.
  void DrawCarets(bool on);
  // The last item (in painting order) under the point that can be hit.
  DialogItem* ItemAt(int x, int y);
  // Plays a named sound of the item (nothing for an empty name) and marks
  // it played, so the item's next over sound is skipped once.
  void PlayItemSound(DialogItem* item, const std::wstring& name);
  // The animation manager's screen.
  void ScreenSize(int& w, int& h) const;
  // Marks the background clean, redraws it and marks every item dirty.
  void UpdateAll();
  // Appends an item the dialog made (and now owns).
  DialogItem* Append(DialogItem* item);
  // Clears every reference the dialog keeps to the item.
  void ForgetItem(DialogItem* item);
  // The front dialog of the dialog's cast (the top dialog, else the modal).
  bool IsFrontDialog() const;
  // An image loaded from a path for an item that owns it.
  Image* LoadItemImage(const std::wstring& path);

  // Fields in the order of the engine's dialog record.
  std::unique_ptr<Canvas> _canvas;
  std::vector<Control*> _controls;
  std::vector<DialogItem*> _items;
  std::vector<DialogItem*> _buttons;
  std::vector<DialogItem*> _textInputs;
  std::vector<RecordedButton> _recordedButtons;
  DialogListener* _listener = nullptr;
  AnimationManager* _dialogManager = nullptr;
  DialogAttributes* _attributes = nullptr;
  Color _foreColor{0, 0, 0, 255};
  Color _textShadowColor{0, 0, 0, 255};
  Color _outerBorderColor{0, 0, 0, 255};
  Color _innerBorderColor{0, 0, 0, 255};
  Font* _textFont = nullptr;
  Color _textColor{0, 0, 0, 255};
  int _textShadowDepth = 0;
  Color _fontShadowColor{0, 0, 0, 255};
  Font* _titleFont = nullptr;
  Color _titleColor{0, 0, 0, 255};
  int _titleShadowDepth = 0;
  Color _titleShadowColor{0, 0, 0, 255};
  Image* _backgroundImage = nullptr;
  Image* _firstButtonImage = nullptr;
  Image* _secondButtonImage = nullptr;
  Image* _iconImage = nullptr;
  Image* _checkBoxImage = nullptr;
  Image* _radioImage = nullptr;
  int _radioSetting = 0;
  int _timeout = 0;
  bool _modeless = false;
  DialogItem* _pressedItem = nullptr;
  DialogItem* _firstButtonItem = nullptr;
  DialogItem* _secondButtonItem = nullptr;
  DialogItem* _focusedInput = nullptr;
  unsigned _caretTime = 0;
  bool _caretPhase = false;
  DialogItem* _enterItem = nullptr;
  DialogItem* _escItem = nullptr;
  DialogItem* _upArrowItem = nullptr;
  DialogItem* _downArrowItem = nullptr;
  DialogItem* _sliderItem = nullptr;
  DialogItem* _listBoxItem = nullptr;
  bool _upArrowShown = false, _downArrowShown = false, _sliderShown = false;
  int _borderWidth = 1;
  bool _shown = false;
  int _buttonMode = 0;
  bool _buttonRow = false;
  int _fadeInAlpha = 255;
  int _fadeInTime = 0;
  int _fadeOutTime = 1, _configuredFadeOutTime = 0;
  bool _closing = false;
  bool _savedModeless = false;
  bool _backgroundDirty = true;
  int _savedAlpha = 255, _dipAlpha = 255;
  Image* _overlayImage = nullptr;
  FrPoint _overlayPosition{0, 0};
  bool _overlayChanged = false;
  bool _moveOnShowPending = false;
  FrPoint _moveOnShowOffset{0, 0};
  int _moveOnShowMs = 0;
  bool _disposeOnOutsideClick = false;
  unsigned _constructionTime = 0;
  bool _firstFadePending = true;
  bool _sortControls = true;
  bool _exitOnAnyClick = false;
  std::vector<std::wstring> _listBoxEntries;
  bool _detaching = false;
  // The items the picture dialog's last Show made of the recorded buttons
  // (not owning; forgotten with the items, so a later Show never takes a
  // new item for one of them).
  std::vector<DialogItem*> _recordedItems;

  static int s_centerOffsetX;
  static int s_centerOffsetY;
  static bool s_bAlphaDialogBackgrounds_;
};
