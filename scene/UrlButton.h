// A button that opens a web link in the user's browser.  Its image, link,
// position and priority come from a section of "CFG/vendor.cfg"
// ("hostlink" or "distlink"), and "CFG/menu.cfg" may move it, so that a
// distributor can place its own logo and link without changing the game.
// The image is four cels in one row: normal, pressed, rolled over and
// disabled.  A click opens the link through the application, which opens
// only http: and https: addresses.
#pragma once

#include <string>

#include "scene/Button.h"

namespace ts {
class ConfigSection;
}

class UrlButton : public Button {
public:
    // Opens a web address; the application's OpenUrl by default.
    using UrlOpener = void (*)(const wchar_t* url);

    UrlButton() = default;
    ~UrlButton() override = default;

    bool IsA(int typeId) const override { return typeId == kTypeUrlButton || Button::IsA(typeId); }
    // The button's names, then "url".
    bool SetProperty(const std::wstring& name, const std::wstring& value) override;
    // The click sound (with a link), then the link is opened; no click event.
    void OnClick(int button) override;
    void OnDoubleClick(int button) override { OnClick(button); }

    virtual std::wstring GetImageName() const { return imageName_; }
    virtual std::wstring GetUrl() const { return url_; }
    virtual void SetUrl(const std::wstring& url) { url_ = url; }
    // The "distlink" section: the distributor's logo, shown but never a link.
    virtual bool LoadDistributorLink();
    // The "hostlink" section.
    virtual bool LoadHostLink();
    // Image, link, position, priority and the "relpos" override of a loaded
    // section; false, changing nothing, when it names no image.
    virtual bool ConfigureFromSection(ts::ConfigSection& section);

    // Tests put their own (null restores the application's).
    static void SetUrlOpener(UrlOpener opener);

private:
    std::wstring imageName_;
    std::wstring url_;
};
