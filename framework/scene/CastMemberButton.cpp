// Buttons: the frame that follows the pointer, the listener's reports, the
// blink between the pressed and normal looks, and the text button's faces.
// Depends on the sprite (CastMemberImage), ImageResource and Image (the
// sheet and its view), the settings file, registered fonts and TextSurface.
#include "framework/scene/CastMemberButton.h"

#include <memory>

#include "framework/core/ConfigFile.h"
#include "framework/core/FrPoint.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "framework/scene/Listeners.h"
#include "framework/scene/TextSurface.h"

namespace {
// The sheet is one row of four faces, and the same number runs through the per-face settings, from
// textcol0 to textcol3.
constexpr int kButtonFaces = 4;
}  // namespace

CastMemberButton::CastMemberButton() : CastMemberImage() { InitButton(); }

CastMemberButton::CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority)
    : CastMemberImage(cast, image, x, y, priority, false) {
  SetID(id);
  InitButton();
}

CastMemberButton::CastMemberButton(Cast* cast, const std::wstring& imageName, int id, int x, int y, int priority)
    : CastMemberImage(cast, imageName, x, y, priority, false) {
  SetID(id);
  InitButton();
}

// The button takes over the resource and deletes it in its destructor. InitButton leaves
// _ownedResource alone, so setting it beforehand is fine.
CastMemberButton::CastMemberButton(Cast* cast, int id, int x, int y, int priority, ImageResource* resource)
    : CastMemberImage(cast, x, y, priority, resource, 0, 0) {
  SetID(id);
  _ownedResource = resource;
  InitButton();
}

CastMemberButton::CastMemberButton(const std::wstring& scriptName, ConfigFile* script, CueListener* listener,
                                   RemoveListener* removeListener)
    : CastMemberImage(scriptName, script, listener, removeListener) {
  InitButton();
}

CastMemberButton::~CastMemberButton() {
  // The sprite's view goes first, so the sheet is deleted exactly once,
  // here, whether or not the view was allowed to take it along.
  if (_ownedResource) {
    _ownedResource->AllowImageDelete(false);
    DeleteImage();
    delete _ownedResource;
    _ownedResource = nullptr;
  }
}

// Shared tail of the constructors. It clears the listener and turns the button on, so calling it
// later would drop a listener already set.
void CastMemberButton::InitButton() {
  SetName(L"CastMemberButton");
  AllowInput(true);
  AllowClicks(true);
  SetUseFirstFrameAsHotSpot(true);
  _blinkOnTime = kBlinkOnMs;
  _buttonListener = nullptr;
  _enabled = true;
  _hovered = false;
}

// Call this only once the sprite shows the new sheet, because the old one is deleted right away.
// Passing the sheet already owned changes nothing, and null just deletes the old one.
void CastMemberButton::AdoptResource(ImageResource* resource) {
  ImageResource* old = _ownedResource;
  _ownedResource = resource;
  if (old && old != resource) delete old;
}

// The pointer handlers below return early while the button is disabled, so they leave the disabled
// look in place.
void CastMemberButton::SetEnabled(bool enabled) {
  _enabled = enabled;
  ShowFrame(enabled ? kFrameNormal : kFrameDisabled);
}

// The result is false whether or not a listener was told.
bool CastMemberButton::Clicked(Receiver*, int button) {
  if (_enabled && _buttonListener) _buttonListener->ButtonClicked(GetID(), button);
  return false;
}

void CastMemberButton::OnMouseDown(int, int, int) {
  if (_enabled) ShowFrame(kFramePressed);
}

// Entering gives the pressed look, as OnMouseDown does; the hover look comes from OnMouseOver
// alone.
void CastMemberButton::OnMouseEnter(int, int) {
  if (_enabled) ShowFrame(kFramePressed);
}

// The look goes back to normal, not hover, even with the pointer still on the button. The frame
// changes before the listener is told.
void CastMemberButton::OnMouseUp(int, int, int) {
  if (!_enabled) return;
  ShowFrame(kFrameNormal);
  if (_buttonListener) _buttonListener->OnMouseUp(GetID());
}

void CastMemberButton::OnMouseExit(int, int) {
  if (_enabled) ShowFrame(kFrameNormal);
}

void CastMemberButton::OnMouseOver(int, int, bool over) {
  if (!_enabled) return;
  ShowFrame(over ? kFrameHover : kFrameNormal);
  // Stored before the listener is called, so code run from the listener already finds the new
  // state.
  _hovered = over;
  if (_buttonListener) _buttonListener->OnButtonOver(GetID(), over);
}

// Each call does one step and schedules the next. With a _blinkCount of 2 the states run 1, 2, 3,
// 2, 3, 0, and _blinksDone goes from 0 to 2. State 0 falls to the default branch, which schedules
// nothing, so the blink rests there.
void CastMemberButton::DoBlinkState(int state) {
  // Both halves last the on time; the button neither hides nor cues.
  switch (state) {
    case 1:
      _blinksDone = 0;
      ChangeBlinkState(2, 1);
      break;
    case 2:
      ShowFrame(kFramePressed);
      ChangeBlinkState(3, _blinkOnTime);
      break;
    case 3:
      ShowFrame(kFrameNormal);
      ++_blinksDone;
      // A count of -1 blinks without end. The count is tested after the blink, so a count of 0
      // still gives one.
      if (_blinkCount == -1 || _blinksDone < _blinkCount) {
        ChangeBlinkState(2, _blinkOnTime);
      } else {
        ChangeBlinkState(0, 1);
      }
      break;
    default:
      break;
  }
}

// ---- text button ------------------------------------------------------------------

CastMemberButtonText::CastMemberButtonText(Cast* cast, ConfigFile* config, const std::wstring& section)
    : CastMemberButton(), _config(config), _section(section) {
  SetCast(cast);
  // Without settings the button has its cast but no faces, and SetText will also do nothing later.
  if (!_config) return;
  SetID(static_cast<int>(static_cast<double>(_config->Value(_section, L"id", 0.0))));
  SetText(static_cast<std::wstring>(_config->Value(_section, L"text", L"")));
  const FrPoint pos = _config->ValueAsPoint(_section, L"pos", FrPoint(0, 0));
  Move(pos.x, pos.y, true);
  SetPriority(static_cast<int>(static_cast<double>(_config->Value(_section, L"priority", 0.0))), false);
}

CastMemberButtonText::~CastMemberButtonText() = default;

// Loads the sheet anew each time, since captions are drawn into its pixels and an old text would
// otherwise stay underneath.
void CastMemberButtonText::SetText(std::wstring text) {
  if (!_config) return;
  const std::wstring file = _config->Value(_section, L"img", L"");
  auto* faces = new ImageResource(file, kButtonFaces, 1, nullptr, true, false);
  {
    // The view lives only inside this block, so the code relies on the sprite not keeping a
    // pointer to it.
    Image view(faces, 0, 0, false, false);
    SetImage(&view);
  }
  // The sprite shows the new sheet now: the previous faces can go.
  AdoptResource(faces);
  UseTransparency(true);
  _text = std::move(text);
  // With an empty text or an unregistered font the bare faces from the sheet stay in use.
  if (_text.empty()) return;
  Font* font = ConfigFile::GetRegisteredFont(_config->Value(_section, L"registeredfont", L""));
  if (!font) return;
  const int w = GetW(), h = GetH();
  auto key = [](const wchar_t* name, int i) { return std::wstring(name) + std::to_wstring(i); };
  for (int i = 0; i < kButtonFaces; ++i) {
    const Color textColor = _config->ValueAsColor(_section, key(L"textcol", i), Color(255, 255, 255, 255));
    const FrPoint textOffset = _config->ValueAsPoint(_section, key(L"textoffset", i), FrPoint(0, 0));
    const int textAlpha = static_cast<int>(static_cast<double>(_config->Value(_section, key(L"textalpha", i), 255.0)));
    const Color shadowColor = _config->ValueAsColor(_section, key(L"shadowcol", i), Color(0, 0, 0, 255));
    const FrPoint shadowOffset = _config->ValueAsPoint(_section, key(L"shadowoffset", i), FrPoint(0, 0));
    const int shadowAlpha =
        static_cast<int>(static_cast<double>(_config->Value(_section, key(L"shadowalpha", i), 255.0)));
    // Centre of face i within the whole sheet. With faces 100 wide and 40 high, face 2 and an
    // offset of (1, 1), cx is 200 + 50 + 1 = 251 and cy is 21; a caption of 60 x 20 then starts at
    // (221, 11).
    const int cx = w * i + w / 2 + textOffset.x;
    const int cy = h / 2 + textOffset.y;
    // The shadow's offset adds to the text's, so the two move together. A zero offset, the
    // default, means no shadow; otherwise it is drawn first so that the caption lies over it.
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
      TextSurface shadow(_text, font, shadowColor, shadowAlpha, 0);
      shadow.Blit(faces, cx - shadow.GetW() / 2 + shadowOffset.x, cy - shadow.GetH() / 2 + shadowOffset.y);
    }
    TextSurface caption(_text, font, textColor, textAlpha, 0);
    caption.Blit(faces, cx - caption.GetW() / 2, cy - caption.GetH() / 2);
  }
  SetFrame(kFrameNormal, 0);
}
