// The application singleton's life and its settings calls.
#include "shell/ApplicationWin32.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/win32/Win32Ending.h"
#include "shell/DebugStream.h"
#include "shell/DisplayDXPlatform.h"
#include "shell/DisplayPresence.h"
#include "shell/Game.h"
#include "shell/TextUtils.h"
#include "shell/UserFolder.h"

namespace ts {

namespace {

ApplicationWin32* gInstance = nullptr;
bool gExitRegistered = false;

// A folder name from outside text: separators and the dot names cannot
// lead out of the user data folder.
std::string FolderName(const std::wstring& name)
{
    std::string out = ToNarrow(name);
    for (char& c : out)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (out == "." || out == "..")
        out = "_";
    return out;
}

}  // namespace

ApplicationWin32* ApplicationWin32::GetInstance()
{
    if (!gInstance) {
        gInstance = new ApplicationWin32;
        if (!gExitRegistered)
            std::atexit(&ApplicationWin32::DestroyInstance);
        gExitRegistered = true;
    }
    return gInstance;
}

void ApplicationWin32::DestroyInstance()
{
    // A window destroyed under the program (its X window gone) cannot be
    // closed again: the game has saved and shut down, and the process ends
    // here rather than wait for ever on the server.
    if (win32::DisplayWasLost()) {
        std::fflush(nullptr);
        ::_exit(0);
    }
    // Still the singleton while it goes: the window procedure checks for it.
    delete gInstance;
    gInstance = nullptr;
}

ApplicationWin32* ApplicationWin32::GetExisting()
{
    return gInstance;
}

ApplicationWin32::ApplicationWin32() : display_(&ts::WindowProc), imageLoader_(this) {}

ApplicationWin32::~ApplicationWin32()
{
    // The window procedure stays inert from here on; the members go in
    // reverse order: file system, input queue, image loader, display.
    closing_ = true;
    if (ActiveFileSystem() == &fileSystem_)
        SetActiveFileSystem(nullptr);
}

void ApplicationWin32::SingleInstance(const char* name)
{
    if (!instanceLock_.Acquire(name ? name : "")) {
        throw Exception("Only one game instance can be launched at the same time!", kExceptionError, kBoxByKind);
    }
}

void ApplicationWin32::InitDisplay(int width, int height, bool fullScreen, bool fitToMonitor)
{
    // Without a display the window would open nowhere: the game says so and ends.
    if (!SessionHasDisplay())
        throw Exception(kNoDisplayMessage, kExceptionError, kBoxByKind);
    if (!display_.Init(width, height, fullScreen, fitToMonitor, false))
        throw Exception("display initialization failed", kExceptionError, kBoxByKind);
    display_.SetDebugOverlay(debugOverlay_);
    imageLoader_.SetDevice(display_.GetDevice());
}

void ApplicationWin32::InitFileSystem(const wchar_t* root, const wchar_t* archive, const char* password)
{
    std::wstring dataRoot;
    if (root && std::wcslen(root) > 1) {
        dataRoot = root;
    } else {
        std::error_code ec;
        dataRoot = std::filesystem::current_path(ec).wstring();
    }
    fileSystem_.SetDataRoot(dataRoot);
    if (archive && std::wcslen(archive) > 1)
        fileSystem_.MountArchive(password, archive);
    SetActiveFileSystem(&fileSystem_);
}

void ApplicationWin32::SetUserFolder(const wchar_t* distributor, const wchar_t* game)
{
    if (!distributor || !game || std::wcslen(distributor) <= 1 || std::wcslen(game) <= 1) {
        fileSystem_.SetUserRoot(nullptr);
        return;
    }
    const std::string path = UserFolder::DataHome() + "/" + FolderName(distributor) + "/" + FolderName(game);
    if (!UserFolder::CreateFolders(path))
        DebugStream() << "cannot create the user folder " << path;
    fileSystem_.SetUserRoot(ToWide(path).c_str());
}

void ApplicationWin32::GetCursorPos(int* x, int* y)
{
    POINT p{0, 0};
    ::GetCursorPos(&p);
    ::ScreenToClient(GetWindowHandle(), &p);
    Point logical;
    display_.WindowToLogical(&logical, Point(p.x, p.y));
    if (x)
        *x = logical.x;
    if (y)
        *y = logical.y;
}

void ApplicationWin32::SetDebugOverlay(bool on)
{
    debugOverlay_ = on;
    display_.SetDebugOverlay(on);
}

void ApplicationWin32::SetFullScreen(bool fullScreen)
{
    display_.SetFullScreen(display_.GetModeWidth(), display_.GetModeHeight(), fullScreen);
}

void ApplicationWin32::SetScreenMode(int width, int height, bool fullScreen)
{
    display_.SetFullScreen(width, height, fullScreen);
}

void ApplicationWin32::SetTitle(const wchar_t* title)
{
    SetWindowTextW(GetWindowHandle(), title ? title : L"");
}

void ApplicationWin32::OpenUrl(const wchar_t* url)
{
    if (!url || !*url)
        return;
    const std::wstring address = Trim(url);
    // Only web addresses are opened: no outside text names a program or file.
    if (!Win32IsWebAddress(address.c_str())) {
        DebugStream() << "OpenUrl: not an http or https address, not opened: '" << address << "'";
        return;
    }
    const intptr_t result =
        reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > kShellExecuteFailureLimit)
        return;
    TellLinkNotOpened(address, L"This link cannot be opened here: no program to open web pages was found "
                               L"(install xdg-utils).",
                      "no program to open web pages: xdg-open could not be started");
}

// An opener that was started may still find no browser: the loop asks after
// each frame, so the click does not wait for it.
void ApplicationWin32::ReportFailedLinks()
{
    std::wstring address;
    while (Win32TakeFailedOpen(&address))
        TellLinkNotOpened(address, L"This link could not be opened: no web browser took it.",
                          "the opener ended in failure: no web browser took it");
}

// Without a browser nothing would happen on the click: the person is told
// once a run (a box over the game), later failures only go to the log.
void ApplicationWin32::TellLinkNotOpened(const std::wstring& address, const std::wstring& why, const char* logged)
{
    DebugStream() << "the link " << address << " could not be opened (" << logged << ")"
                  << (linkFailureShown_ ? "" : "; the player is told");
    if (linkFailureShown_)
        return;
    linkFailureShown_ = true;
    const std::wstring text = why + L"\n\nThe address is " + address;
    MessageBoxW(GetWindowHandle(), text.c_str(), L"Link", MB_OK | MB_ICONINFORMATION);
}

void ApplicationWin32::Quit()
{
    throw Exception(nullptr, kExceptionQuit, kBoxByKind);
}

void ApplicationWin32::PostQuit()
{
    PostQuitMessage(0);
}

Game* GetGame()
{
    return ApplicationWin32::GetInstance()->GetGame();
}

void SetCursorVisible(bool visible)
{
    ApplicationWin32::GetInstance()->SetCursorVisible(visible);
}

Point GetMousePos()
{
    return ApplicationWin32::GetInstance()->GetInputQueue()->GetLastPosition();
}

}  // namespace ts
