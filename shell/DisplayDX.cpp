// The display's life: construction, Init, window and device creation, mode
// switches and destruction.
#include "shell/DisplayDXPlatform.h"

#include <cmath>
#include <string>

#include "shell/DebugStream.h"
#include "shell/Log.h"
#include "shell/PixelFormat.h"
#include "shell/Random.h"
#include "platform/d3d8/PresentFit.h"

namespace ts {

namespace {

// Registration, both CreateWindowExW calls and UnregisterClassW must use the same name.
const wchar_t kWindowClass[] = L"TovoShell";
constexpr WORD kIconResource = 101;
// Without a sizing border or a maximise box. The same value goes to AdjustWindowRect and to the
// window itself; if they differed, the client area would miss the logical size.
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP;

LRESULT DefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void ShowError(const wchar_t* text)
{
    MessageBoxW(nullptr, text, L"error", MB_OK | MB_ICONERROR);
}

std::wstring Widen(const char* text)
{
    std::wstring out;
    // The cast to unsigned char keeps bytes above 127 from being sign-extended. Each byte becomes
    // one character, which suits plain ASCII such as the format names.
    for (const char* p = text; *p; ++p)
        out += wchar_t(static_cast<unsigned char>(*p));
    return out;
}

}  // namespace

// Names the three formats that FillPresentParams can ask for; another format is logged as unknown.
const char* PresentFormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: return "D3DFMT_A8R8G8B8";
    case D3DFMT_R5G6B5: return "D3DFMT_R5G6B5";
    case D3DFMT_X8R8G8B8: return "D3DFMT_X8R8G8B8";
    default: return "unknown";
    }
}

// Registers the window class and publishes the display in gDisplay. The window and the device do
// not exist until Init.
DisplayDX::DisplayDX(WindowProc windowProc) : windowProc_(windowProc)
{
    // Shared ownership lets the link outlive the display; the destructor sets its pointer to null,
    // so holders of the link can tell that the display is gone.
    link_ = std::make_shared<DisplayLink>();
    link_->display = this;
    fitTransform_.SetIdentity();
    // The Direct3D stand-in is given window handles; it draws into the SDL
    // window behind them.
    D3D8SetWindowResolver([](void* window) { return Win32GetSdlWindow(static_cast<HWND>(window)); });

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = windowProc_ ? reinterpret_cast<WNDPROC>(windowProc_) : &DefaultProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = nullptr;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kWindowClass;
    // Remembered so that the destructor unregisters the class only if this object registered it.
    classRegistered_ = RegisterClassExW(&wc) != 0;
    gDisplay = this;
    // Takes over notices meant for the game's own window and draws them through ShowNotice. It
    // declines, by returning false, while there is no device or when the owner is missing or
    // another window.
    Win32SetNoticeSink(
        [](void* context, HWND owner, LPCWSTR text, LPCWSTR) {
            auto* display = static_cast<DisplayDX*>(context);
            if (!display->GetDevice() || !owner || owner != display->GetWindowHandle())
                return false;
            display->ShowNotice(text);
            return true;
        },
        this);
}

// Tears down in order of dependence: what was made with the device, the device, the Direct3D
// object, the window, and last the window class, which cannot be unregistered while a window of it
// exists.
DisplayDX::~DisplayDX()
{
    // Goes first because the sink holds a raw pointer to this object.
    Win32SetNoticeSink(nullptr, nullptr);
    if (font_)
        font_->Release();
    font_ = nullptr;
    ReleaseOffscreen();
    if (cursorLevel_)
        cursorLevel_->Release();
    cursorLevel_ = nullptr;
    cursorSurface_.Reset();
    {
        // The pool is emptied and the link cut under one lock, so a thread that takes the same
        // mutex finds either a complete display or a null pointer.
        std::lock_guard<std::mutex> lock(link_->mutex);
        if (!defaultPool_.empty())
            WriteLog(L"Some default pool resources are not deleted. size: " + std::to_wstring(defaultPool_.size()) +
                     L"\n");
        defaultPool_.clear();
        // Surfaces that outlive the display find it gone.
        link_->display = nullptr;
    }
    if (rttSavedTarget_)
        rttSavedTarget_->Release();
    if (rttSavedDepth_)
        rttSavedDepth_->Release();
    if (device_)
        device_->Release();
    device_ = nullptr;
    if (d3d_)
        d3d_->Release();
    d3d_ = nullptr;
    // Another display may have been constructed since and taken the global; its pointer is left
    // alone.
    if (gDisplay == this)
        gDisplay = nullptr;
    if (window_)
        DestroyWindow(window_);
    window_ = nullptr;
    if (classRegistered_)
        UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
}

// Tries up to four setups and stops at the first that works: full screen fitted to the monitor,
// full screen at the logical size, then a window with and without the aspect search. The
// full-screen tries are skipped when a window is wanted and fits.
bool DisplayDX::Init(int width, int height, bool fullScreen, bool fitToMonitor, bool depthBuffer)
{
    fitToMonitor_ = fitToMonitor;
    // Kept between calls, so a second Init reuses the object.
    if (!d3d_)
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d_) {
        ShowError(L"can't create Direct3D, is dx8.1 installed?");
        return false;
    }
    gScreenWidth = width;
    gScreenHeight = height;
    // Has to be set before WindowFitsScreen, which measures a window of this size. That test also
    // needs d3d_ to find the adapter's monitor.
    logicalWidth_ = width;
    logicalHeight_ = height;
    if (!fullScreen && !WindowFitsScreen()) {
        // A window cut off by the screen's edges cannot be played.
        WriteLog(L"the " + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                 L" window does not fit the screen: the game starts full screen\n");
        fullScreen = true;
    }
    bool ok = false;
    if (fullScreen) {
        if (fitToMonitor)
            ok = CreateWindowAndDevice(width, height, true, true, depthBuffer);
        if (!ok)
            ok = CreateWindowAndDevice(width, height, true, false, depthBuffer);
    }
    if (!ok)
        ok = CreateWindowAndDevice(width, height, false, true, depthBuffer);
    if (!ok)
        ok = CreateWindowAndDevice(width, height, false, false, depthBuffer);
    if (!ok) {
        ShowError(L"Direct3D functionality not available.  You should verify that the driver is a final version "
                  L"from the hardware manufacturer.");
        return false;
    }
    return true;
}

// Collects the adapter's modes and lets FindFitMode choose one for the monitor's present shape and
// the logical size; the choice goes into modeWidth_ and modeHeight_. On false the callers leave
// scaling_ off, and the logical size is used as the full-screen back buffer size.
bool DisplayDX::RunAspectSearch()
{
    if (!d3d_)
        return false;
    HMONITOR monitor = static_cast<HMONITOR>(d3d_->GetAdapterMonitor(D3DADAPTER_DEFAULT));
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return false;
    std::vector<DisplayModeSize> modes;
    UINT count = d3d_->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        // A mode that cannot be read is left out and does not end the search.
        if (SUCCEEDED(d3d_->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode)))
            modes.push_back(DisplayModeSize{int(mode.Width), int(mode.Height), int(mode.Format)});
    }
    // Right minus left, because a monitor need not start at 0: one that spans 1920 to 3840 is 1920
    // wide.
    return FindFitMode(info.rcMonitor.right - info.rcMonitor.left, info.rcMonitor.bottom - info.rcMonitor.top,
                       modes, logicalWidth_, logicalHeight_, &modeWidth_, &modeHeight_);
}

// Depends on fullScreen_, scaling_ and both sizes, so it has to run again after a change to any of
// them. A window gets the identity even when the aspect search succeeded.
void DisplayDX::ComputeTransform()
{
    if (fullScreen_ && scaling_)
        fitTransform_ = ComputeFitTransform(logicalWidth_, logicalHeight_, modeWidth_, modeHeight_);
    else
        fitTransform_.SetIdentity();
}

// Works in a fixed order: the mode fields, the transform, the window, then the device, since each
// step reads what the ones before it set. A failed device destroys the window again, so the next
// attempt in Init starts without one.
bool DisplayDX::CreateWindowAndDevice(int width, int height, bool fullScreen, bool fitToMonitor, bool depthBuffer)
{
    if (!d3d_)
        return false;
    fullScreen_ = fullScreen;
    logicalWidth_ = width;
    logicalHeight_ = height;
    scaling_ = false;
    depthFormat_ = depthBuffer ? uint32_t(D3DFMT_D16) : 0u;
    // Must follow the logical size above, which the search reads.
    if (fitToMonitor)
        scaling_ = RunAspectSearch();
    ComputeTransform();

    if (!CreateTheWindow())
        return false;
    PresentParams params;
    FillPresentParams(params, true);
    bool ok = CreateDevice(params);
    if (!ok) {
        // Second try with a 16-bit back buffer. The call resets the whole structure, so nothing of
        // the failed attempt carries over.
        FillPresentParams(params, false);
        ok = CreateDevice(params);
    }
    if (!ok) {
        DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // Taken from the parameters that succeeded, so it reflects whether the 32-bit or the 16-bit
    // try won.
    backBufferFormat_ = params.p.BackBufferFormat;
    caps_ = std::make_unique<D3DCAPS8>();
    device_->GetDeviceCaps(caps_.get());
    textureCaps_ = TextureCaps{int(caps_->MaxTextureWidth), int(caps_->MaxTextureHeight), false};
    // An old font belongs to the device just replaced. Failing to make a new one leaves font_ null
    // and does not fail the display.
    if (font_)
        font_->Release();
    font_ = nullptr;
    // The overlay's font: "Arial", 16 pixels, default weight.
    if (FAILED(D3DXCreateFontFromFace(device_, L"Arial", 16, 0, &font_)))
        font_ = nullptr;
    // No black frame is shown here: the window system paints a new window
    // black itself (Win32PaintBlackBeforeFirstFrame), and the first frame
    // to present is the game's, whose first draw pays for the renderer's
    // start-up (a software renderer compiles its shaders then), while the
    // loading thread works.
    RestoreDeviceState(false);
    return true;
}

// Destroys an earlier window first, so the display owns at most one. Everything it reads, above
// all fullScreen_ and scaling_, must be set before the call.
bool DisplayDX::CreateTheWindow()
{
    if (window_)
        DestroyWindow(window_);
    window_ = nullptr;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (fullScreen_) {
        const Rect r = FullScreenWindowRect();
        window_ = CreateWindowExW(WS_EX_TOPMOST, kWindowClass, L"", kFullScreenStyle, r.x, r.y, r.width, r.height,
                                  nullptr, nullptr, instance, nullptr);
    } else {
        RECT r{0, 0, logicalWidth_, logicalHeight_};
        // Grows the client rectangle to the outer one, so left and top can turn negative. With a
        // 3-pixel frame, 0 to 800 becomes -3 to 803, and the width to ask for is 806.
        AdjustWindowRect(&r, kWindowedStyle, FALSE);
        window_ = CreateWindowExW(0, kWindowClass, L"", kWindowedStyle, CW_USEDEFAULT, 0, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, instance, nullptr);
        if (window_) {
            // Start at the default horizontal position and the top edge.
            RECT outer{};
            GetWindowRect(window_, &outer);
            // Only the position is applied; SWP_NOSIZE makes the two zero sizes meaningless.
            SetWindowPos(window_, nullptr, outer.left, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PlaceWindowOnMonitor();
        }
    }
    if (!window_) {
        WriteLog(L"DisplayDX: the main window could not be created\n");
        return false;
    }
    RECT outer{};
    GetWindowRect(window_, &outer);
    // ApplyWindowStyle puts the window back at this corner when it returns from full screen.
    windowLeft_ = outer.left;
    windowTop_ = outer.top;
    ShowWindow(window_, SW_SHOW);
    // Set after creation, so messages sent while the window is created and first shown reach the
    // window procedure before this pointer is in place.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

namespace {

BOOL LogMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        DebugStream() << "monitor: " << int(info.rcMonitor.left) << ", " << int(info.rcMonitor.top) << ", "
                      << int(info.rcMonitor.right - info.rcMonitor.left) << " x "
                      << int(info.rcMonitor.bottom - info.rcMonitor.top) << ", flags " << unsigned(info.dwFlags);
    }
    // TRUE keeps the enumeration going, also past a monitor whose data could not be read.
    return TRUE;
}

// Moves the window without resizing it. In a work area 1920 wide that starts at 0, a window of 806
// lands at x = 557. A window larger than the area gets a negative offset and sticks out equally on
// both sides.
bool CentreInWorkArea(HWND window, HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return false;
    RECT outer{};
    if (!GetWindowRect(window, &outer))
        return false;
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    int x = info.rcWork.left + ((info.rcWork.right - info.rcWork.left) - w) / 2;
    int y = info.rcWork.top + ((info.rcWork.bottom - info.rcWork.top) - h) / 2;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

}  // namespace

namespace {

Rect ToRect(const RECT& r)
{
    return Rect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
}

// Touching edges count as inside, since a RECT's right and bottom lie one past the last pixel,
// just as x + width does.
bool Inside(const RECT& inner, const Rect& outer)
{
    return inner.left >= outer.x && inner.top >= outer.y && inner.right <= outer.x + outer.width &&
           inner.bottom <= outer.y + outer.height;
}

}  // namespace

// Either output may be null when the caller does not need it. On false neither is written, and an
// empty monitor rectangle counts as a failure.
bool DisplayDX::AdapterScreen(Rect* monitor, Rect* work) const
{
    if (!d3d_)
        return false;
    HMONITOR adapterMonitor = static_cast<HMONITOR>(d3d_->GetAdapterMonitor(D3DADAPTER_DEFAULT));
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!adapterMonitor || !GetMonitorInfoW(adapterMonitor, &info))
        return false;
    if (info.rcMonitor.right <= info.rcMonitor.left || info.rcMonitor.bottom <= info.rcMonitor.top)
        return false;
    if (monitor)
        *monitor = ToRect(info.rcMonitor);
    if (work)
        *work = ToRect(info.rcWork);
    return true;
}

// Compares the outer size, frame and caption included, with the work area: an 800 x 600 picture
// does not fit a work area of 800 x 600. When the work area is unknown the answer is true, so a
// lack of data does not force full screen.
bool DisplayDX::WindowFitsScreen() const
{
    Rect work;
    if (!AdapterScreen(nullptr, &work) || work.width <= 0 || work.height <= 0)
        return true;
    RECT outer{0, 0, logicalWidth_, logicalHeight_};
    AdjustWindowRect(&outer, kWindowedStyle, FALSE);
    return outer.right - outer.left <= work.width && outer.bottom - outer.top <= work.height;
}

Rect DisplayDX::FullScreenWindowRect() const
{
    Rect monitor;
    if (AdapterScreen(&monitor, nullptr))
        return monitor;
    // Without monitor data the window takes the back buffer's size at the origin.
    return Rect(0, 0, scaling_ ? modeWidth_ : logicalWidth_, scaling_ ? modeHeight_ : logicalHeight_);
}

// Leaves a window alone that lies wholly in the work area of the adapter's monitor, and otherwise
// centres it there. If that fails, the monitors are logged and the one at the origin, or else the
// primary, is used.
void DisplayDX::PlaceWindowOnMonitor()
{
    if (!window_ || !d3d_)
        return;
    HMONITOR adapterMonitor = static_cast<HMONITOR>(d3d_->GetAdapterMonitor(D3DADAPTER_DEFAULT));
    // MonitorFromWindow gives null for a window that touches no monitor. The second test keeps two
    // nulls from counting as a match.
    if (MonitorFromWindow(window_, MONITOR_DEFAULTTONULL) == adapterMonitor && adapterMonitor) {
        // On the monitor but over its edge (a top above the screen): centred
        // in the work area, where its title bar can be reached.
        RECT outer{};
        Rect work;
        if (GetWindowRect(window_, &outer) && AdapterScreen(nullptr, &work) && !Inside(outer, work))
            CentreInWorkArea(window_, adapterMonitor);
        return;
    }
    if (CentreInWorkArea(window_, adapterMonitor))
        return;
    EnumDisplayMonitors(nullptr, nullptr, &LogMonitor, 0);
    POINT origin{0, 0};
    CentreInWorkArea(window_, MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
}

// Reads fullScreen_, scaling_, the sizes, depthFormat_ and window_, so all of them must be
// current. The back buffer size chosen here has to agree with the one CurrentWindowFit reports, or
// mouse positions would be mapped wrongly.
void DisplayDX::FillPresentParams(PresentParams& out, bool thirtyTwoBits)
{
    D3DPRESENT_PARAMETERS& p = out.p;
    p = D3DPRESENT_PARAMETERS{};
    if (fullScreen_) {
        p.BackBufferWidth = UINT(scaling_ ? modeWidth_ : logicalWidth_);
        p.BackBufferHeight = UINT(scaling_ ? modeHeight_ : logicalHeight_);
        p.BackBufferFormat = thirtyTwoBits ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.FullScreen_RefreshRateInHz = 60;
        p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        p.Windowed = FALSE;
    } else {
        p.BackBufferWidth = UINT(logicalWidth_);
        p.BackBufferHeight = UINT(logicalHeight_);
        p.BackBufferFormat = thirtyTwoBits ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5;
        p.SwapEffect = D3DSWAPEFFECT_FLIP;
        // Direct3D 8 accepts only the default refresh rate and interval for a windowed device.
        p.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
        p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        p.Windowed = TRUE;
    }
    p.BackBufferCount = 2;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.EnableAutoDepthStencil = depthFormat_ ? TRUE : FALSE;
    p.AutoDepthStencilFormat = depthFormat_ ? D3DFMT_D16 : D3DFMT_UNKNOWN;
    p.hDeviceWindow = window_;
    WriteLog(L"InitPresentParams\n width = " + std::to_wstring(p.BackBufferWidth) + L"\n height = " +
             std::to_wstring(p.BackBufferHeight) + L"\nwindowed=" + std::to_wstring(p.Windowed ? 1 : 0) +
             L"\nformat=" + Widen(PresentFormatName(p.BackBufferFormat)) + L"\n");
}

bool DisplayDX::CreateDevice(PresentParams& params)
{
    D3DCAPS8 caps{};
    // Surfaces may be created on loading threads, which needs the multithreaded flag. The FPU flag
    // stops Direct3D from lowering the floating-point precision of the calling thread.
    DWORD flags = D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
    // Hardware vertex processing needs both transform and lighting support and vertex shader 1.1;
    // a failed query also falls back to software.
    if (SUCCEEDED(d3d_->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) &&
        (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && caps.VertexShaderVersion >= D3DVS_VERSION(1, 1))
        flags |= D3DCREATE_HARDWARE_VERTEXPROCESSING;
    else
        flags |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    Direct3DDevice8* device = nullptr;
    HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, flags, &params.p, &device);
    if (FAILED(hr) || !device) {
        WriteLog(L"CreateDevice failed\n");
        return false;
    }
    WriteLog(L"CreateDevice succes\n");
    // The old device is released only once the new one exists, so a failed call leaves device_ as
    // it was.
    if (device_)
        device_->Release();
    device_ = device;
    // Fitted to the monitor, and in full screen (the window covers the
    // whole screen, whatever its size), the picture keeps its shape in a
    // window of another size; otherwise it is stretched over it.
    device_->SetPresentKeepsAspect(PresentKeepsAspect());
    return true;
}

// Restyles the existing window instead of making a new one, so the handle the device was created
// with stays valid.
void DisplayDX::ApplyWindowStyle()
{
    if (!window_)
        return;
    if (fullScreen_) {
        const Rect r = FullScreenWindowRect();
        // Setting GWL_STYLE replaces every style bit, so WS_VISIBLE has to be included. The new
        // frame takes effect through SWP_FRAMECHANGED in the next call.
        SetWindowLongPtrW(window_, GWL_STYLE, LONG_PTR(kFullScreenStyle | WS_VISIBLE));
        SetWindowPos(window_, HWND_TOPMOST, r.x, r.y, r.width, r.height, SWP_FRAMECHANGED);
    } else {
        RECT r{0, 0, logicalWidth_, logicalHeight_};
        AdjustWindowRect(&r, kWindowedStyle, FALSE);
        SetWindowLongPtrW(window_, GWL_STYLE, LONG_PTR(kWindowedStyle | WS_VISIBLE));
        // HWND_NOTOPMOST undoes the topmost state of full screen. The saved corner may lie off the
        // work area, for instance after a start in full screen, which PlaceWindowOnMonitor then
        // corrects.
        SetWindowPos(window_, HWND_NOTOPMOST, windowLeft_, windowTop_, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED);
        PlaceWindowOnMonitor();
    }
    UpdateWindow(window_);
    ShowWindow(window_, SW_SHOW);
}

// Switches mode on the existing device through Reset. The result is true on every path, so it does
// not tell whether the wanted mode was reached.
bool DisplayDX::SetFullScreen(int width, int height, bool fullScreen)
{
    if (!fullScreen && fullScreen_ && width == logicalWidth_ && height == logicalHeight_ && !WindowFitsScreen()) {
        // The window would be cut off by the screen's edges: full screen stays.
        WriteLog(L"the window does not fit the screen: the game stays full screen\n");
        return true;
    }
    if (fullScreen == fullScreen_ && width == logicalWidth_ && height == logicalHeight_)
        return true;
    WriteLog(L"change screen mode: width = " + std::to_wstring(width) + L", height = " + std::to_wstring(height) +
             L", fullscreen = " + std::to_wstring(int(fullScreen)) + L"\n");
    fullScreen_ = fullScreen;
    logicalWidth_ = width;
    logicalHeight_ = height;
    scaling_ = false;
    if (fitToMonitor_)
        scaling_ = RunAspectSearch();
    ComputeTransform();
    // With no device there is nothing to reset; only the fields have changed.
    if (!device_)
        return true;
    // Two passes at most. If Reset fails in full screen, the second pass tries a window.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ApplyWindowStyle();
        device_->SetPresentKeepsAspect(PresentKeepsAspect());
        if (Reset()) {
            // Back in a window: the frame and the place are set again now
            // that the window has left full screen (a window in full screen
            // keeps neither a frame nor a place of its own).
            if (!fullScreen_)
                ApplyWindowStyle();
            break;
        }
        if (fullScreen_) {
            WriteLog(L"DisplayDX::SetFullScreen - failed - attempting windowed mode\n");
            fullScreen_ = false;
            // With fullScreen_ now false this yields the identity, although scaling_ keeps its
            // value.
            ComputeTransform();
        }
    }
    return true;
}

void DisplayDX::GetScreenSize(int* width, int* height)
{
    if (width)
        *width = modeWidth_;
    if (height)
        *height = modeHeight_;
}

int DisplayDX::GetSupportedFormat(int format)
{
    return SupportedTextureFormat(format);
}

int DisplayDX::GetBackBufferFormat()
{
    return FromD3DFormat(int(backBufferFormat_));
}

// Put together anew for each call, so a resize of the window counts at once. The mode size applies
// only in full screen with scaling on.
WindowFit DisplayDX::CurrentWindowFit() const
{
    WindowFit fit;
    D3D8WindowSizes(window_, &fit.windowWidth, &fit.windowHeight, &fit.drawableWidth, &fit.drawableHeight);
    const bool scaled = fullScreen_ && scaling_;
    fit.backWidth = scaled ? modeWidth_ : logicalWidth_;
    fit.backHeight = scaled ? modeHeight_ : logicalHeight_;
    fit.keepAspect = PresentKeepsAspect();
    fit.scaling = scaled;
    fit.fitTransform = fitTransform_;
    return fit;
}

void DisplayDX::WindowToLogical(Point* out, const Point& point)
{
    if (!out)
        return;
    // Through the rectangles the frame is drawn with, whatever size the
    // window has now (a mode switch, the window manager's resize, a maximise).
    float x = 0.0f, y = 0.0f;
    WindowToLogicalPoint(CurrentWindowFit(), float(point.x), float(point.y), &x, &y);
    // Truncated toward zero, so a point just outside the picture (in a
    // letterbox bar) within one logical pixel of its edge maps onto the edge.
    *out = Point(int(x), int(y));
}

void DisplayDX::SetDebugOverlay(bool on)
{
    overlay_ = on;
    if (!on)
        return;
    // The remainder is below 32767, so the channel stays below 1; 8192, for example, gives about
    // 0.25. Each switch-on draws new colours, while the alpha stays at 1.
    overlayColor_[0] = float(Rand() % 32767) / 32767.0f;
    overlayColor_[1] = float(Rand() % 32767) / 32767.0f;
    overlayColor_[2] = float(Rand() % 32767) / 32767.0f;
    overlayColor_[3] = 1.0f;
}

}  // namespace ts
