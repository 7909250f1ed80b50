#include "adventure/app/MinGame.h"

#include <algorithm>
#include <tinyxml.h>

#include "adventure/app/WebCore.h"
#include "adventure/content/GameFactories.h"
#include "adventure/content/MyCursorActor.h"
#include "adventure/flow/MinGameScript.h"
#include "platform/win32/Win32Ending.h"
#include "platform/win32/Win32Time.h"
#include "scene/ItemFactory.h"
#include "scene/ItemLeakDetector.h"
#include "scene/ModifierFactory.h"
#include "scene/ProgressBar.h"
#include "scene/ResourceManager.h"
#include "scene/RootItem.h"
#include "shell/ApplicationWin32.h"
#include "shell/ConfigSection.h"
#include "shell/Display.h"
#include "shell/Exception.h"
#include "shell/FileSystem.h"
#include "shell/InputEvent.h"
#include "shell/Log.h"
#include "shell/Thread.h"
#include "shell/ShellSettings.h"
#include "shell/TextUtils.h"

namespace {

// The latest user's file, which also holds the display mode.
constexpr const wchar_t* kGameLatestUserPath = L"Saved Games\\LatestUser.xml";
// How long a close whose save failed tells it in the window before the end.
constexpr uint32_t kNotSavedNoticeMs = 4000;
// The focus kinds of an activation change: input focus and activation.
constexpr int kGameFocusActivation = 6;
// The resource list every screen is built from: without it there is no game.
constexpr const wchar_t* kResourcesFile = L"xml/Resources.xml";
// Told when it cannot be read: the data file beside the program, in words a
// player can act on (the game's own texts are in that file).
constexpr const wchar_t* kDataDamagedText =
    L"The game cannot start: its data file (data.zip, in the game's folder) is damaged or missing.\n\n"
    L"Please install the game again.";
// Told when a screen cannot be built from one of the game's data files,
// with the file's name for whoever helps the player.
constexpr const wchar_t* kDataFileDamagedPre = L"The game cannot go on: one of its data files (";
constexpr const wchar_t* kDataFileDamagedPost =
    L", in data.zip in the game's folder) is damaged or missing.\n\n"
    L"Please install the game again.";

}  // namespace

MinGame::MinGame() = default;

MinGame::~MinGame() {
    // A loading run calls into this object and its script: it ends first.
    if (script_) script_->StopLoadingThreads();
}

const wchar_t* MinGame::Title() { return L"Kestrel Cross Nocturnes: The Sunstone Road"; }

int MinGame::Initialize(ts::Application2* application) {
    application_ = application;
    application->SingleInstance("KXN2");

    // The archive's password comes from the shell's settings, never from here.
    application->InitFileSystem(nullptr, L"data.zip", ts::ShellSettings::Get().ArchivePassword().c_str());
    // Without its data (a damaged or missing archive) the game could show
    // nothing at all: it says so and ends.
    ts::ByteVector resources;
    ts::FileSystem* files = application->GetFileSystem();
    if (!files || !files->ReadAll(resources, kResourcesFile) || resources.empty()) {
        ts::NoticeBox(Title(), kDataDamagedText, true);
        throw ts::Exception("the game's data file is damaged or missing", ts::kExceptionError, ts::kBoxNever);
    }

    ts::ConfigSection vendor(L"CFG/vendor.cfg");
    vendor.Load(L"vendor");
    std::wstring distributor = vendor.GetString(L"name", L"");
    if (distributor.empty()) distributor = L"Tovo";
    application->SetUserFolder(distributor.c_str(), L"KXN2");
    if (ts::FileSystem* fs = application->GetFileSystem()) fs->CreateDir(L"Saved Games", 0);

    application->InitDisplay(800, 600, ReadFullScreenSetting(), true);
    application->SetTitle(Title());

    CreateWebCore(application->GetFileSystem());
    ItemLeakDetector::Initialize();

    gModifierFactory = new MinGameModifierFactory();
    gItemFactory = new MinGameItemFactory();
    gRootItem = new RootItem();
    gResourceManager =
        new ResourceManager(application->GetImageLoader(), application->GetDisplay(), application->GetFileSystem());
    ResourceManager::SetInfoTextLookup(&ResourceManager::RunningGameInfoText);
    return 0;
}

void MinGame::Start() {
    SetLoading(false);
    startedMarker_ = kStartedMarker;
    if (gResourceManager) {
        gResourceManager->LoadDefinitionsFile(L"xml/Resources.xml:appResources");
        gResourceManager->LoadDefinitionsFile(L"xml/scripts/openingScript.xml:openingResources");
    }
    SetLoadingStep(0);
    loadingRoot_ = std::make_unique<RootItem>();
    script_ = std::make_unique<MinGameScript>(this);
    if (gRootItem) gRootItem->AddChild(script_.get());
    if (gRootItem) gRootItem->SetPaused(false);
    loadingRoot_->SetPaused(false);
    EndIfDataDamaged();
}

void MinGame::EndIfDataDamaged() {
    ResourceManager::DataDamage damage;
    if (!gResourceManager || !gResourceManager->TakeDamagedData(damage)) return;
    // The loop runs no more while the box waits: an end signal ends the
    // program there and then (a game in progress cannot be rebuilt from
    // the damaged data anyway).
    win32::ReleaseEndSignals();
    ts::NoticeBox(Title(), kDataFileDamagedPre + damage.file + kDataFileDamagedPost, true);
    throw ts::Exception("a data file of the game is damaged or missing", ts::kExceptionError, ts::kBoxNever);
}

void MinGame::Update() {
    if (quitDueMs_ != 0 && int32_t(GetTickCount() - quitDueMs_) >= 0) QuitApplication();
    // Loading threads note damaged files too: checked on both roads.
    EndIfDataDamaged();
    if (IsLoading() && startedMarker_ == kStartedMarker) {
        if (fadeOutRequested_.exchange(false, std::memory_order_acq_rel) && script_) script_->StartLoadingFadeOut();
        if (loadingRoot_) loadingRoot_->Update();
        return;
    }
    if (gRootItem) {
        updatingMainRoot_ = true;
        gRootItem->Update();
        updatingMainRoot_ = false;
    }
    PumpWebCore();
    // Threads asked for during the update start now, with the main tree at rest.
    std::vector<ts::Thread*> starts;
    starts.swap(pendingThreadStarts_);
    for (ts::Thread* thread : starts) thread->Start();
}

void MinGame::StartLoadingThread(ts::Thread* thread) {
    if (!thread) return;
    if (updatingMainRoot_)
        pendingThreadStarts_.push_back(thread);
    else
        thread->Start();
}

void MinGame::CancelLoadingThreadStart(ts::Thread* thread) {
    pendingThreadStarts_.erase(std::remove(pendingThreadStarts_.begin(), pendingThreadStarts_.end(), thread),
                               pendingThreadStarts_.end());
}

int MinGame::Render(ts::Display* display) {
    if (!display || !display->BeginScene(nullptr)) return 0;
    RootItem* root = IsLoading() ? loadingRoot_.get() : gRootItem;
    // The loading thread only writes the atomic step; the bar takes it here,
    // on the drawing thread, just before it is drawn.
    if (IsLoading() && loadingBar_) loadingBar_->SetPercentage(float(GetLoadingStep()));
    if (root) root->DrawRoot(display);
    display->EndScene();
    return 0;
}

int MinGame::OnEvent(InputEvent* event) {
    if (!event) return 0;
    if (IsLoading()) {
        if (loadingRoot_) loadingRoot_->DispatchEvent(*event);
    } else if (gRootItem) {
        if (event->GetType() == kEventActivation && event->GetInt(1) == kGameFocusActivation && script_) {
            if (event->GetInt(0) != 0)
                script_->OnActivate();
            else
                script_->OnDeactivate();
        }
        gRootItem->DispatchEvent(*event);
    }
    if (event->GetType() == kEventQuitRequest) {
        // The game in progress is saved before the window goes.  A save that
        // failed is told in the window for a few seconds before the game
        // ends (no box: it could wait unseen under a full-screen window); a
        // second close meanwhile ends it at once.
        if (quitDueMs_ == 0 && script_ && !script_->SaveIfPlaying()) {
            ts::ApplicationWin32::GetInstance()->GetDisplayDX().ShowNotice(script_->NotSavedOnCloseText());
            // The band says it: the game's own note of the failed save,
            // asking for an OK in a game that is ending, is not shown too.
            script_->pendingNotice.clear();
            quitDueMs_ = std::max<uint32_t>(1, GetTickCount() + kNotSavedNoticeMs);
            return 0;
        }
        QuitApplication();
    }
    return 0;
}

void MinGame::Shutdown() {
    // A loading run still building into the script ends before the script goes.
    pendingThreadStarts_.clear();
    if (script_) script_->StopLoadingThreads();
    script_.reset();
    delete gItemFactory;
    gItemFactory = nullptr;
    delete gModifierFactory;
    gModifierFactory = nullptr;
    delete gResourceManager;
    gResourceManager = nullptr;
    delete gRootItem;
    gRootItem = nullptr;
    DeleteLoadingScreen();
    DestroyWebCore();
    ItemLeakDetector::ReportLeaks();
}

void MinGame::DeleteLoadingScreen() {
    // A root's destruction only detaches its children: the items go one by one.
    loadingRoot_.reset();
    loadingBar_.reset();
    loadingCursor_.reset();
    loadingCoin_.reset();
    loadingBack_.reset();
    loadingFrame_.reset();
}

void MinGame::DeleteSelf() { delete this; }

intptr_t MinGame::OnWindowMessage(HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam) {
    if (message >= kFirstKeyMessage && message <= kLastKeyMessage) QueueKeyMessage(window, message, wParam, lParam);
    return 0;
}

bool MinGame::ReadFullScreenSetting() {
    ts::FileSystem* fs = application_ ? application_->GetFileSystem() : nullptr;
    if (!fs) fs = ts::ActiveFileSystem();
    ts::ByteVector bytes;
    if (!fs || !(fs->ReadAll(bytes, kGameLatestUserPath) || fs->ReadUserFile(bytes, kGameLatestUserPath, true))) return true;
    TiXmlDocument doc;
    // Zero bytes after the end: TinyXML steps over a whole UTF-8 sequence by
    // its lead byte, also when the text ends inside it.
    std::string text(bytes.begin(), bytes.end());
    text.append(4, '\0');
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (doc.Error() || !doc.RootElement()) return true;
    return ReadDataAttribute(doc.RootElement(), "FullScreen", true);
}

bool MinGame::ReadDataAttribute(TiXmlElement* parent, const char* name, bool def) {
    if (!parent || !name) return def;
    for (TiXmlElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        const char* data = child->Attribute("data");
        if (data) return ts::ToWide(data) == L"true";
    }
    return def;
}

void MinGame::SetLoadingBar(std::unique_ptr<ProgressBar> bar) { loadingBar_ = std::move(bar); }
void MinGame::SetLoadingCursor(std::unique_ptr<MyCursorActor> cursor) { loadingCursor_ = std::move(cursor); }
void MinGame::SetLoadingCoin(std::unique_ptr<Actor> coin) { loadingCoin_ = std::move(coin); }
void MinGame::SetLoadingBack(std::unique_ptr<Actor> back) { loadingBack_ = std::move(back); }
void MinGame::SetLoadingFrame(std::unique_ptr<Actor> frame) { loadingFrame_ = std::move(frame); }

ts::Game* CreateGame() { return new MinGame(); }

void QuitApplication() { ts::ApplicationWin32::GetInstance()->Quit(); }
