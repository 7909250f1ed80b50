/*
 * Sets up a link button from configuration sections and opens its address on a click. Both loaders
 * read a section and hand it to ConfigureFromSection, which fills in image, link and place. Clicks
 * go through OpenLink, which prefers the opener set by SetUrlOpener over the application's.
 */
#include "scene/UrlButton.h"

#include "scene/ResourceManager.h"
#include "scene/SoundSystem.h"
#include "shell/ApplicationWin32.h"
#include "shell/ConfigSection.h"

namespace {

// Shared by all buttons of the process; null means the application opens the link.
UrlButton::UrlOpener gUrlOpener = nullptr;

void OpenLink(const wchar_t* url) {
    if (gUrlOpener)
        gUrlOpener(url);
    else
        ts::ApplicationWin32::GetInstance()->OpenUrl(url);
}

}  // namespace

void UrlButton::SetUrlOpener(UrlOpener opener) { gUrlOpener = opener; }

bool UrlButton::SetProperty(const std::wstring& name, const std::wstring& value) {
    // The base goes first, so a name it accepts never reaches this class.
    if (Button::SetProperty(name, value)) return true;
    if (name == L"url") {
        SetUrl(value);
        return true;
    }
    return false;
}

void UrlButton::OnClick(int) {
    if (!GetClickSound().empty() && !url_.empty()) PlayWidgetSound(GetClickSound());
    OpenLink(url_.c_str());
}

bool UrlButton::ConfigureFromSection(ts::ConfigSection& section) {
    ts::ConfigSection menu(L"CFG/menu.cfg");
    const std::wstring image = section.GetString(L"img", L"");
    if (image.empty()) return false;
    imageName_ = image;
    SetUrl(section.GetString(L"url", L""));
    SetPosition(section.GetPoint(L"pos", ts::Point(0, 0)));
    SetPriority(section.GetInt(L"pri", 0));
    ResAnim* anim = gResourceManager ? gResourceManager->LoadImage(image, L"", 4, 1, image, L"", L"default") : nullptr;
    SetAnim(anim, -1, -1);
    SetEnabled(!url_.empty());
    const std::wstring key = section.GetString(L"relpos", L"");
    // The section has the same name in both files; "relpos" holds the key of the point to read
    // there.
    if (menu.Load(section.GetName())) SetPosition(menu.GetPoint(key, ts::Point(-1, -1)));
    return true;
}

bool UrlButton::LoadHostLink() {
    ts::ConfigSection section(L"CFG/vendor.cfg");
    if (!section.Load(L"hostlink")) return false;
    return ConfigureFromSection(section);
}

bool UrlButton::LoadDistributorLink() {
    ts::ConfigSection section(L"CFG/vendor.cfg");
    if (!section.Load(L"distlink")) return false;
    const bool configured = ConfigureFromSection(section);
    // This must follow the configuration, which has just set the link and enabled the button by
    // it.
    SetUrl(L"");
    SetEnabled(false);
    return configured;
}
