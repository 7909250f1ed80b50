// EnterNameDialog: the box in which a new player's name is typed (kind 0),
// or a name and a location (kind 2).  OK (button 1, exit 1) is refused with
// a message on the message line for 2000 ms when the name is empty, already
// in use (A to Z folded to a to z, nothing else), or, for kind 2, the
// location is empty; then state 20 puts the length hint back.  Its frame
// and its OK and Cancel buttons come from the layout's "dialog" section.
// Results go to the outside listener (the play-as box).
//
// Both inputs have item id 6; the box reads them through its own handles.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "framework/dialogs/CastMemberDialogResizable.h"

class ConfigFileEnterNameDialog;

class EnterNameDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kNameKind = 0;
  static constexpr int kNameAndLocationKind = 2;
  static constexpr int kInputId = 6;
  // The state that puts the message line back, and when.
  static constexpr int kRestoreState = 20;
  static constexpr int kMessageMs = 2000;

  EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, const std::wstring& name,
                  const std::vector<std::wstring>& namesInUse, DialogListener* listener);
  EnterNameDialog(ConfigFileEnterNameDialog* layout, Cast* cast, int id, const std::wstring& name,
                  const std::vector<std::wstring>& namesInUse, const std::wstring& location,
                  DialogListener* listener);
  ~EnterNameDialog() override;

  // ---- added operations, in slot order --------------------------------------
  virtual void SetupDialog(ConfigFileEnterNameDialog* layout, const std::wstring& name);
  // The name input's text without blanks at either end; "" without input.
  virtual std::wstring GetTextInputString();
  virtual void SetTextInputString(const std::wstring& text);
  virtual std::wstring GetLocationInputString();
  virtual void ResetName();
  virtual void SetUppercaseOnly(bool on);
  virtual void SetType(int kind) { _kind = kind; }
  virtual int GetType() { return _kind; }

  void DoState(int state) override;
  bool ValidateCloseDialog(int button) override;
  // Every key clicks ("AU_KEY_CLICK") when the layout's "sound"/"playclick"
  // is not 0, then goes as in every dialog.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) override;

  // A to Z become a to z; every other character stays.
  static std::wstring FoldAsciiCase(const std::wstring& text);

  DialogItem* GetNameInput() const { return _nameInput; }
  DialogItem* GetLocationInput() const { return _locationInput; }
  DialogItem* GetMessageLine() const { return _message; }
  const std::wstring& GetLengthHint() const { return _hint; }

 private:
  void Construct(ConfigFileEnterNameDialog* layout, const std::wstring& name,
                 const std::vector<std::wstring>& namesInUse, int kind);
  // An input of the layout, input method attached when there is one.
  DialogItem* AddInput(const std::wstring& text, int which);
  // The message for kMessageMs, then state 20.
  bool Refuse(const std::wstring& text);
  // Ends input-method input on the item.
  static void EndInput(DialogItem* item);

  ConfigFileEnterNameDialog* _layout = nullptr;  // not owned
  int _kind = kNameKind;
  DialogItem* _nameInput = nullptr;
  DialogItem* _prompt = nullptr;
  DialogItem* _message = nullptr;
  DialogItem* _locationPrompt = nullptr;
  DialogItem* _locationInput = nullptr;
  std::wstring _initialName;
  std::wstring _hint;
  std::vector<std::wstring> _namesInUse;
};
