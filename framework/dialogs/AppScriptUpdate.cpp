// The application script's update offer and the answers of its own
// dialogs: the fields of a version reply, the offer (dialog 60) or the
// promotion and news message (61), and the buttons of dialogs 60 to 63.
// Accepting an update hands it to the updater program of the game folder
// when there is one (the game quits for it), else opens its address
// through ShowURL's check and the game goes on.
// Depends on the menu description, the resizable dialog and the web
// request of the framework.
#include <algorithm>
#include <string>

#include "framework/core/Application.h"
#include "framework/core/AutoUpdater.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/AppScript.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "framework/scene/Font.h"

namespace {

constexpr int kUpdateDialogId = 60;
constexpr int kMessageDialogId = 61;
constexpr int kAcceptButton = 1;
constexpr int kAcceptLink = 5;  // the message's link, clickable text 5
constexpr size_t kShortestMessage = 5;
constexpr int kUpdateShowLast = 200;
const Color kUpdateBlack(0, 0, 0, 255);
// The updater program, looked for in the current (the game's) folder.
constexpr const wchar_t* kUpdaterProgram = L"Pellow.exe";

}  // namespace

bool AppScript::ReplyHasStars(const std::wstring& reply, int n) {
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = reply.find(L'*', i == 0 ? 0 : at + 1);
    if (at == std::wstring::npos) return false;
  }
  return n > 0;
}

std::wstring AppScript::ReplyField(const std::wstring& reply, int n) {
  if (n < 1) return std::wstring();
  size_t start = std::wstring::npos;
  for (int i = 0; i < n; ++i) {
    start = reply.find(L'*', start == std::wstring::npos ? 0 : start + 1);
    if (start == std::wstring::npos) return std::wstring();
  }
  const size_t end = reply.find(L'*', start + 1);
  return reply.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
}

void AppScript::ShowUpdaterDialog(std::wstring reply) {
  _updateRequired = false;
  std::wstring message;
  const std::wstring title;
  auto has = [&reply](const wchar_t* marker) { return reply.find(marker) != std::wstring::npos; };
  if (has(L"oof*")) _updateRequired = true;
  int id = kUpdateDialogId;
  if (!has(L"ood*") && !has(L"oof*")) {
    message = ReplyField(reply, 1);
    _updateUrl = ReplyField(reply, 2);
    id = kMessageDialogId;
  } else {
    _updateUrl = ReplyField(reply, 1);
    if (ReplyHasStars(reply, 2)) message = ReplyField(reply, 2);
    if (HandleUpdate(_updateRequired, message, _updateUrl)) return;
    if (message.size() < kShortestMessage) {
      message = _menuConfig ? static_cast<std::wstring>(
                                  _updateRequired ? _menuConfig->Value(L"update", L"newerversionrequired",
                                                                       L"The latest version of the game is required.")
                                                  : _menuConfig->Value(L"update", L"newerversion",
                                                                       L"A newer version of the game is available."))
                            : std::wstring(_updateRequired ? L"The latest version of the game is required."
                                                           : L"A newer version of the game is available.");
    }
  }
  Cast* cast = GetCast();
  if (!_menuConfig || !cast) {
    DebugVar2(0, L"ShowUpdaterDialog - %ls", !_menuConfig ? L"no menu description" : L"no cast");
    return;
  }
  if (_currentCast) _currentCast->ForceDialogsDispose(false);
  CastMemberDialog* old = _updateDialog;
  _updateDialog = nullptr;
  DeleteBox(old);
  auto* dialog = new CastMemberDialogResizable(_menuConfig, cast, id, nullptr, this);
  _updateDialog = dialog;
  dialog->SetName(L"updateDialog");
  dialog->Init(_menuConfig, _updateRequired ? L"updaterequireddialog" : L"updatedialog");
  // The fonts of the last offer go before this one's are made.
  ConfigFile::SafeFontDelete(_updateFont);
  ConfigFile::SafeFontDelete(_updateTextFont);
  _updateFont = _menuConfig->GetFont(L"update");
  _updateTextFont = _menuConfig->GetFont(L"update");
  const Color colour = _menuConfig->ValueAsColor(L"update", L"textcolor", kUpdateBlack);
  const FrPoint shadow = _menuConfig->ValueAsPoint(L"update", L"textshadow", FrPoint(0, 0));
  dialog->SetHTMLText(message, title, colour, shadow, _updateFont, _updateTextFont);
  dialog->Show(0, 0, -1, -1, false, kUpdateShowLast);
}

std::wstring AppScript::GetUpdaterParameters() const {
  std::wstring version = Debug::GetProductVersion();
  version.erase(std::remove(version.begin(), version.end(), L'.'), version.end());
  return _updateUrl + L"updater" + version + L".ini";
}

void AppScript::HandOverUpdate() {
  if (!Debug::FileExists(kUpdaterProgram)) {
    DebugVar2(1, L"No updater program: the update's address opens.");
    ShowURL(_updateUrl);
    return;
  }
  // The game ends after this frame, whether or not the updater starts.
  Application::quit = true;
  Application::quitCode = 0;
  if (!AutoUpdater::HandleUpdateNew(GetUpdaterParameters())) {
    DebugVar2(0, L"The updater program did not start: the update's address opens.");
    ShowURL(_updateUrl);
  }
}

void AppScript::DialogButtonClicked(int dialog, int button, int) {
  DialogButtonClickSound();
  const bool accept = button == kAcceptButton || button == kAcceptLink;
  switch (dialog) {
    case kUpdateDialogId:
      if (accept) {
        HandOverUpdate();
      } else if (_updateRequired) {
        ChangeState(State::kQuitRequested);
      } else if (_updateButton) {
        _updateButton->Show();
      }
      break;
    case kMessageDialogId:
      if (accept) ShowURL(_updateUrl);
      break;
    case kConnectDialogId:
      ChangeState(State::kQuitRequested);
      break;
    case kConnectProblemDialogId:
      if (button == kAcceptButton) {
        if (_framework) _framework->CreateNewWebUpdater(0, L"", L"");
        ChangeState(State::kNetworkCheck, kNetworkPollMs);
      } else {
        ChangeState(State::kQuitRequested);
      }
      break;
    default:
      break;
  }
}
