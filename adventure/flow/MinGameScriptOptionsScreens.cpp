// The options and help screens: both are drawn by XML scripts on their
// script items; the options screen reads its check boxes, slider places and
// the version from script variables set just before its scripts run.  The
// display mode changes only when the options close.
#include <charconv>

#include "adventure/app/SoundSystemVela.h"
#include "adventure/content/GameSound.h"
#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/TextBlock.h"
#include "shell/ApplicationWin32.h"

namespace {

constexpr const wchar_t* kOptionsShowScript = L"xml/scripts/optionsScript.xml:showOptionsScript";
constexpr const wchar_t* kOptionsInitScript = L"xml/scripts/optionsScript.xml:setInitScript";
constexpr const wchar_t* kOptionsHideScript = L"xml/scripts/optionsScript.xml:hideOptionsScript";
// The line over the volumes that says the game has no sound device.
constexpr const wchar_t* kOptionsNoSoundName = L"options_no_sound";
constexpr const wchar_t* kHelpShowScript = L"xml/scripts/helpScript.xml:showHelpScript";
constexpr const wchar_t* kHelpHideScript = L"xml/scripts/helpScript.xml:hideHelpScript";

// The slider band: the indicator's x at volume 0 and the pixels per whole
// volume; the bar's x is 431 - (100 - 50 * scale), 331 at scale 0.
constexpr int kOptionsIndicatorLeft = 367;
constexpr int kOptionsIndicatorSpan = 100;
constexpr int kOptionsBarRight = 431;
constexpr int kOptionsBarSpan = 50;
// The rows of the three sliders: indicator y, bar y.
// The word on a screen too small for the window, under the two boxes and
// over the buttons, centred on the panel, in the labels' colour.
// The note under the check boxes, in the options' label font so that it
// still reads on a small screen the picture is scaled down to; one line
// across the panel.
constexpr const wchar_t* kFullScreenRefusedText = L"The screen is too small for a window.";
constexpr const wchar_t* kOptionsNoteFont = L"WayfarerFont";
const ts::Point kOptionsNoteAt(200, 398);
const ts::Point kOptionsNoteSize(400, 22);
constexpr int kOptionsNoteAlign = 2;
constexpr int kOptionsNotePriority = 39500;
const ts::Color kOptionsNoteColour(221, 208, 129, 255);
constexpr int kOptionsSfxIndicatorY = 174, kOptionsSfxBarY = 196;
constexpr int kOptionsMusicIndicatorY = 224, kOptionsMusicBarY = 246;
constexpr int kOptionsEnvironmentIndicatorY = 274, kOptionsEnvironmentBarY = 296;

const wchar_t* OptionsAlpha(bool shown) { return shown ? L"255" : L"0"; }

void OptionsSet(const wchar_t* name, const std::wstring& value) {
    if (gResourceManager) gResourceManager->SetString(name, value);
}

void OptionsShowLabel(TextBlock* label, bool shown) {
    if (!label) return;
    label->SetVisible(shown);
    label->SetEnabled(shown);
}

}  // namespace

MinGameScript::OptionsSliderPlace MinGameScript::PlaceOptionsSlider(double volume) {
    OptionsSliderPlace place{};
    place.indicatorX = static_cast<int>(volume * kOptionsIndicatorSpan + kOptionsIndicatorLeft);
    place.barScale = (place.indicatorX - kOptionsIndicatorLeft) / double(kOptionsIndicatorSpan);
    place.barX = static_cast<int>(kOptionsBarRight - (kOptionsIndicatorSpan - kOptionsBarSpan * place.barScale));
    return place;
}

std::wstring MinGameScript::FormatOptionsPoint(int x, int y) { return std::to_wstring(x) + L"," + std::to_wstring(y); }

std::wstring MinGameScript::FormatOptionsScale(double scale) {
    // "%f": six decimals, always with a point whatever the process locale.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, scale, std::chars_format::fixed, 6);
    std::wstring text(digits, result.ptr);
    return text + L",1";
}

void MinGameScript::ShowHelp() {
    SendGameSound("Pop-up_dialog");
    helpPage = 1;
    helpScriptItem.RunScript(kHelpShowScript, L"");
}

void MinGameScript::HideHelp() { helpScriptItem.RunScript(kHelpHideScript, L""); }

void MinGameScript::ShowFullScreenRefusal(bool shown) {
    if (!shown) {
        if (fullScreenRefusedText) fullScreenRefusedText->SetVisible(false);
        return;
    }
    if (!fullScreenRefusedText) {
        fullScreenRefusedText = std::make_unique<TextBlock>();
        fullScreenRefusedText->SetFontByName(kOptionsNoteFont);
        fullScreenRefusedText->SetAlign(kOptionsNoteAlign);
        fullScreenRefusedText->SetSize(kOptionsNoteSize);
        fullScreenRefusedText->SetPosition(kOptionsNoteAt);
        fullScreenRefusedText->SetPriority(kOptionsNotePriority);
        fullScreenRefusedText->SetColor(kOptionsNoteColour);
        fullScreenRefusedText->SetText(kFullScreenRefusedText);
        if (sceneNode) sceneNode->AddChild(fullScreenRefusedText.get());
    }
    fullScreenRefusedText->SetVisible(true);
}

void MinGameScript::ShowOptions() {
    SendGameSound("Pop-up_dialog");
    ShowFullScreenRefusal(false);
    SendGameSound("Search_Screen1");
    SendGameSound("Ambience_2");
    OptionsShowLabel(fullScreenLabel.get(), true);
    OptionsShowLabel(toolTipsLabel.get(), true);

    ts::ApplicationWin32* app = ts::ApplicationWin32::GetInstance();
    optionFullScreen = app->IsFullScreen();
    optionFullScreenAtOpen = app->IsFullScreen();

    const bool fullScreen = app->IsFullScreen();
    OptionsSet(L"_OPTIONS_CHECKEDBOX_ALPHA_", OptionsAlpha(fullScreen));
    OptionsSet(L"_OPTIONS_UNCHECKEDBOX_ALPHA_", OptionsAlpha(!fullScreen));
    OptionsSet(L"_OPTIONS_TOOLTIP_CHECKEDBOX_ALPHA_", OptionsAlpha(toolTipsEnabled));
    OptionsSet(L"_OPTIONS_TOOLTIP_UNCHECKEDBOX_ALPHA_", OptionsAlpha(!toolTipsEnabled));
    struct Row {
        double volume;
        const wchar_t* indicator;
        const wchar_t* scale;
        const wchar_t* bar;
        int indicatorY, barY;
    };
    const Row rows[] = {
        {sfxVolume, L"_OPTIONS_INDICATOR_POS_", L"_OPTIONS_BAR_SCALE_X_", L"_OPTIONS_BAR_POS_", kOptionsSfxIndicatorY,
         kOptionsSfxBarY},
        {musicVolume, L"_OPTIONS_MUSIC_INDICATOR_POS_", L"_OPTIONS_MUSIC_BAR_SCALE_X_", L"_OPTIONS_MUSIC_BAR_POS_",
         kOptionsMusicIndicatorY, kOptionsMusicBarY},
        {environmentsVolume, L"_OPTIONS_ENVIRONMENT_INDICATOR_POS_", L"_OPTIONS_ENVIRONMENT_BAR_SCALE_X_",
         L"_OPTIONS_ENVIRONMENT_BAR_POS_", kOptionsEnvironmentIndicatorY, kOptionsEnvironmentBarY},
    };
    for (const Row& row : rows) {
        const OptionsSliderPlace place = PlaceOptionsSlider(row.volume);
        OptionsSet(row.indicator, FormatOptionsPoint(place.indicatorX, row.indicatorY));
        OptionsSet(row.scale, FormatOptionsScale(place.barScale));
        OptionsSet(row.bar, FormatOptionsPoint(place.barX, row.barY));
    }
    OptionsSet(L"_OPTIONS_VERSION_", versionString);

    draggingSfxSlider = false;
    draggingMusicSlider = false;
    draggingEnvironmentSlider = false;
    optionsScriptItem.RunScript(kOptionsShowScript, L"");
    optionsScriptItem.RunScript(kOptionsInitScript, L"");
    // The volumes change nothing a player hears without a device: the
    // screen says so over them.
    Item* noSound = optionsScriptItem.FindItem(kOptionsNoSoundName);
    if (!noSound) noSound = FindItem(kOptionsNoSoundName);
    if (noSound) noSound->SetVisible(GameAudioHasNoDevice());
}

void MinGameScript::HideOptions() {
    SendGameSound("Stop Music");
    SendGameSound("Stop Environments");
    SendGameSound("Stop Sfx");
    // The only place the display mode changes.
    ts::ApplicationWin32::GetInstance()->SetFullScreen(optionFullScreen);
    OptionsShowLabel(fullScreenLabel.get(), false);
    OptionsShowLabel(toolTipsLabel.get(), false);
    ShowFullScreenRefusal(false);
    SaveLatestUser();
    optionsScriptItem.RunScript(kOptionsHideScript, L"");
}
