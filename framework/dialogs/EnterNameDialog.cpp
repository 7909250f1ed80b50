// The enter-name box.  Depends on its layout, the string table
// ("CannotBeEmpty2"), the input-method handler of the application and the
// string utilities.
#include "framework/dialogs/EnterNameDialog.h"

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/ConfigFileEnterNameDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/ImeHandler.h"

namespace {
// Runs a box that asks for a name and, in one variant, also for a location. Construct stores the
// kind and the names in use, and SetupDialog then builds the inputs and texts from the layout. On
// closing, ValidateCloseDialog checks the input; Refuse shows the reason in the message line, and
// DoState later replaces it. The input method is attached to the inputs when they are built and
// has to be released before they go away.
enum InputKind { kNameInput, kLocationInput };
}  // namespace

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, const std::wstring& name,
                                 const std::vector<std::wstring>& namesInUse, DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, nullptr, listener) {
  Construct(layout, name, namesInUse, kNameKind);
}

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, const std::wstring& name,
                                 const std::vector<std::wstring>& namesInUse, const std::wstring&,
                                 DialogListener* listener)
    : CastMemberDialogResizable(layout, cast, id, nullptr, listener) {
  // The location input starts empty whatever the caller passes.
  Construct(layout, name, namesInUse, kNameAndLocationKind);
}

EnterNameDialog::~EnterNameDialog() {
  // An input method must not keep an item of this box.
  EndInput(_nameInput);
  EndInput(_locationInput);
}

void EnterNameDialog::Construct(ConfigFileEnterNameDialog* layout, const std::wstring& name,
                                const std::vector<std::wstring>& namesInUse, int kind) {
  _namesInUse = namesInUse;
  _kind = kind;
  // The kind must be set before this call, because SetupDialog reads it to decide whether to add
  // the location prompt and input.
  SetupDialog(layout, name);
  // Clears the hint that SetupDialog has just put there, so the box opens with an empty message
  // line.
  if (_message) _message->SetText(L"");
}

// Needs _layout to be set. Both inputs get the same kInputId, so they are told apart by their
// pointers.
DialogItem* EnterNameDialog::AddInput(const std::wstring& text, int which) {
  ConfigFileEnterNameDialog::Input& in = which == kNameInput ? _layout->name : _layout->location;
  DialogItem* item = AddTextInput(text, in.pos.x, in.pos.y, in.dim.w, in.dim.h, kInputId, in.font, in.colour,
                                  in.backColour, in.limit, true, 0);
  if (item && Application::GetIme()) item->GetIme(Application::GetIme());
  return item;
}

void EnterNameDialog::SetupDialog(ConfigFileEnterNameDialog* layout, const std::wstring& name) {
  SetName(L"EnterNameDialog");
  // Kept as a plain pointer and read again on refusals, state changes and key presses, so the
  // layout must live as long as the box is in use.
  _layout = layout;
  _initialName = name;
  if (!layout) return;
  _nameInput = AddInput(name, kNameInput);

  ConfigFileEnterNameDialog::Text& body = layout->body;
  _prompt = AddText(L"", body.pos.x, body.pos.y, 0, body.colour, body.font, body.justify, body.width);
  if (_prompt) {
    _prompt->SetShadowDepth(body.shadowDepth);
    _prompt->SetText(body.str);
  }

  // Joins the layout's two phrases around the limit of the name: with a limit of 12, " 12 " stands
  // between them.
  _hint = layout->enter1 + L" " + std::to_wstring(layout->name.limit) + L" " + layout->enter2;

  ConfigFileEnterNameDialog::Text& info = layout->info;
  _message = AddText(L"", info.pos.x, info.pos.y, 0, info.colour, info.font, info.justify, info.width);
  if (_message) {
    _message->SetShadowDepth(info.shadowDepth);
    _message->SetText(_hint);
  }

  if (_kind == kNameAndLocationKind) {
    ConfigFileEnterNameDialog::Text& where = layout->bodyLocation;
    _locationPrompt = AddText(L"", where.pos.x, where.pos.y, 0, where.colour, where.font, where.justify, where.width);
    if (_locationPrompt) {
      _locationPrompt->SetShadowDepth(where.shadowDepth);
      _locationPrompt->SetText(where.str);
    }
    _locationInput = AddInput(L"", kLocationInput);
  }
}

// Gives the name without surrounding blanks, so a name made only of blanks counts as empty.
std::wstring EnterNameDialog::GetTextInputString() {
  return _nameInput ? StringUtils::Trim(_nameInput->GetText()) : L"";
}

void EnterNameDialog::SetTextInputString(const std::wstring& text) {
  if (_nameInput) _nameInput->SetText(text);
}

std::wstring EnterNameDialog::GetLocationInputString() {
  return _locationInput ? StringUtils::Trim(_locationInput->GetText()) : L"";
}

void EnterNameDialog::ResetName() { SetTextInputString(_initialName); }

void EnterNameDialog::SetUppercaseOnly(bool on) {
  if (_nameInput) _nameInput->SetUppercaseOnly(on);
}

// Changes only A to Z, whatever the locale: "Bob" and "BOB" become equal, while accented capitals
// remain different from their small letters.
std::wstring EnterNameDialog::FoldAsciiCase(const std::wstring& text) {
  std::wstring folded = text;
  for (wchar_t& c : folded) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return folded;
}

void EnterNameDialog::EndInput(DialogItem* item) {
  if (item && item->GetImeHandler()) item->ReleaseIme();
}

// Shows the reason and starts the state in which DoState replaces it. It always returns false, so
// a check can report and refuse in one statement.
bool EnterNameDialog::Refuse(const std::wstring& text) {
  if (_message && _layout) _message->SetTextProperties(text, _layout->info.font, _layout->info.colour, 1);
  ChangeState(kRestoreState, kMessageMs);
  return false;
}

// Returns true to let the box close. The checks run in order, and the first that fails decides the
// message: empty name, name in use, then empty location.
bool EnterNameDialog::ValidateCloseDialog(int) {
  const std::wstring name = GetTextInputString();
  // Without a layout there is no name input, so the name is empty and closing is refused with a
  // blank message.
  if (name.empty()) return Refuse(_layout ? _layout->cannotBeEmpty : L"");
  const std::wstring folded = FoldAsciiCase(name);
  for (const std::wstring& used : _namesInUse) {
    // Both sides are folded, so a name that differs only in ASCII case is taken as a duplicate.
    // Only the typed name has been trimmed; the stored ones are compared as given.
    if (FoldAsciiCase(used) == folded) return Refuse(_layout ? _layout->alreadyInUse : L"");
  }
  EndInput(_nameInput);
  if (_kind == kNameAndLocationKind) {
    // The untrimmed text: a location of blanks is taken (and stored empty).
    // A layout that made no location input cannot be refused for it.
    if (_locationInput && _locationInput->GetText().empty()) {
      return Refuse(ConfigFile::GetString(L"CannotBeEmpty2"));
    }
    EndInput(_locationInput);
  }
  return true;
}

void EnterNameDialog::DoState(int state) {
  // The base class handles each state first; what follows concerns kRestoreState alone.
  CastMemberDialogResizable::DoState(state);
  if (state != kRestoreState) return;
  if (_message && _layout) {
    _message->SetTextProperties(_hint, _layout->info.font, _layout->info.colour, 1);
    // With a location input the line goes back to a blank instead of the hint, which speaks of the
    // name's limit only.
    if (_kind == kNameAndLocationKind) _message->SetText(L" ");
  }
  ChangeState(1);
}

bool EnterNameDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  // The click is off unless the layout turns it on, as the value defaults to 0. It sounds before
  // the key is handled, so a key that adds no text clicks too.
  if (_layout && static_cast<double>(_layout->Value(L"sound", L"playclick", 0.0)) != 0) PlayNamedSound(L"AU_KEY_CLICK");
  return CastMemberDialogResizable::KeyDown(key, mod, unicode, alphanumeric);
}
