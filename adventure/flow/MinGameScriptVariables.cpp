// The settings scripts' blocks: tuning values and interface texts read into
// the game-flow object, the promotion window test and the journal counters.
#include <ctime>
#include <cwchar>
#include <memory>

#include "adventure/flow/MinGameScript.h"
#include "scene/ResourceManager.h"
#include "scene/XmlData.h"
#include "shell/ShellSettings.h"

namespace {

// Fills MinGameScript's fields from the named blocks of the settings scripts. The Load methods
// share one pattern: where a missing entry must be recognisable, a field is preset first, then
// ForEachBlockEntry walks the file and hands each entry to a lambda that picks it by element name
// and stores its attributes. The stored values serve later calls: the marketing dates are compared
// with the local time, while the journal counters go out to the resource manager as text. A loader
// can run again, but a field without a preset keeps its old value when its entry is absent.
constexpr const wchar_t* kGuiScriptPath = L"xml/scripts/guiScript.xml";
constexpr const wchar_t* kUpgradeScriptPath = L"xml/scripts/upgradeScript.xml";
constexpr const wchar_t* kScoreScriptPath = L"xml/scripts/scoreScript.xml";
constexpr const wchar_t* kMissingMiscText = L"error finding miscText";
constexpr const wchar_t* kMissingStringVariable = L"error finding guiScript stringVariables Text";

// Calls `read` with every child of every root child named `block`, in
// document order; later blocks of the same name overwrite earlier values.
// A missing document or block calls nothing.
template <class Read>
void ForEachBlockEntry(const wchar_t* file, const wchar_t* block, Read&& read) {
    if (!gResourceManager) return;
    XmlData* document = gResourceManager->GetXml(file);
    if (!document || !document->IsValid()) return;
    // The walk's position belongs to the parent: the next child is asked of document here and of
    // child in the inner loop. Each created node is owned by its unique_ptr.
    std::unique_ptr<XmlData> child(document->CreateFromFirstChild(L""));
    while (child) {
        if (child->GetElementName() == block) {
            std::unique_ptr<XmlData> entry(child->CreateFromFirstChild(L""));
            while (entry) {
                // The entry lives only for this call, since the reset below deletes it. A callback
                // must store what it reads and not keep the reference.
                read(entry->GetElementName(), *entry);
                entry.reset(child->CreateFromNextChild());
            }
        }
        child.reset(document->CreateFromNextChild());
    }
}

// The TextBlock of an options label, as the options screen shows it.
std::unique_ptr<TextBlock> MakeOptionsLabel(const std::wstring& text, const ts::Point& position, Item* parent) {
    auto label = std::make_unique<TextBlock>();
    label->SetFontByName(L"WayfarerFont");
    label->SetAlign(2);
    label->SetSize(ts::Point(150, 50));
    label->SetText(text);
    label->SetPosition(position);
    label->SetPriority(39500);
    label->SetColor(ts::Color(221, 208, 129, 255));
    // The parent gets a plain pointer while the returned unique_ptr owns the label, so the caller
    // has to keep it for as long as the label is to exist. With no parent the label is built
    // unattached.
    if (parent) parent->AddChild(label.get());
    // The label starts hidden and disabled, so code elsewhere has to turn it on.
    label->SetVisible(false);
    label->SetEnabled(false);
    return label;
}

// -1, 0 or 1 as a is before, equal to or after b, field by field.
int CompareTimes(const int a[6], const int b[6]) {
    // The fields must run from the most significant to the least, because the first difference
    // decides. For 2010, 3, 1 against 2010, 2, 28 the years tie, 3 > 2 gives 1, and the days are
    // never looked at.
    for (int i = 0; i < 6; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

}  // namespace

void MinGameScript::LoadUpgradeText() {
    std::wstring* spaced[] = {&upgradeText1, &upgradeText2, &upgradeText3, &upgradeText4, &upgradeText5,
                              &upgradeText6, &upgradeText7, &upgradeText8, &upgradeText9};
    // The first nine texts become a single space, so an absent entry leaves a blank instead of an
    // older text. upgradeText10 and upgradeText11 are not in the list and change only when a cost
    // entry is read.
    for (std::wstring* text : spaced) *text = L" ";
    ForEachBlockEntry(kUpgradeScriptPath, L"miscText", [this](const std::wstring& name, XmlData& e) {
        if (name == L"hints") {
            e.GetString(L"textBeforeNumber", upgradeText1, kMissingMiscText);
            e.GetString(L"textAfterNumber", upgradeText2, kMissingMiscText);
        } else if (name == L"jewelBoard") {
            e.GetString(L"textBeforeNumber", upgradeText3, kMissingMiscText);
            e.GetString(L"textAfterNumber", upgradeText4, kMissingMiscText);
        } else if (name == L"jewelSense") {
            e.GetString(L"text", upgradeText5, kMissingMiscText);
        } else if (name == L"dragonFly") {
            e.GetString(L"text", upgradeText6, kMissingMiscText);
        } else if (name == L"freeze") {
            e.GetString(L"textBeforeNumber", upgradeText7, kMissingMiscText);
            e.GetString(L"textAfterNumber", upgradeText8, kMissingMiscText);
            // The freeze entry carries a second ending, kept apart from upgradeText8 so that the
            // text after the number can differ for a singular.
            e.GetString(L"textAfterNumberNonPlural", upgradeText9, kMissingMiscText);
        } else if (name == L"cost") {
            e.GetString(L"textBeforeNumber", upgradeText10, kMissingMiscText);
            e.GetString(L"textAfterNumber", upgradeText11, kMissingMiscText);
        }
    });
}

void MinGameScript::LoadMiscText() {
    skipButtonText.clear();
    // These presets survive only when no optionsText entry is read. An entry that lacks the
    // attribute gives kMissingMiscText instead, so the text on screen tells the two cases apart.
    fullScreenText = L"Error didn't load";
    toolTipsText = L"Error didn't load";
    ForEachBlockEntry(kGuiScriptPath, L"miscText", [this](const std::wstring& name, XmlData& e) {
        if (name == L"skipButton") {
            e.GetString(L"text", skipButtonText, kMissingMiscText);
            e.GetPoint(L"position", skipButtonPos, ts::Point(0, 0));
        } else if (name == L"optionsText") {
            e.GetString(L"fullScreen", fullScreenText, kMissingMiscText);
            e.GetString(L"toolTips", toolTipsText, kMissingMiscText);
            e.GetPoint(L"fullScreenPos", fullScreenTextPos, ts::Point(0, 0));
            e.GetPoint(L"toolTipsPos", toolTipsTextPos, ts::Point(0, 0));
        }
    });
    // The labels take their text and position once, when built, so this must follow the read. On a
    // repeated load the new label is made and attached before the assignment destroys the old one.
    fullScreenLabel = MakeOptionsLabel(fullScreenText, fullScreenTextPos, sceneNode.get());
    toolTipsLabel = MakeOptionsLabel(toolTipsText, toolTipsTextPos, sceneNode.get());
}

void MinGameScript::LoadCheats() {
    std::wstring enabled;
    bool seen = false;
    ForEachBlockEntry(kGuiScriptPath, L"cheatsEnabled", [&](const std::wstring& name, XmlData& e) {
        if (name != L"cheats") return;
        e.GetString(L"enabled", enabled, L"");
        seen = true;
    });
    // Only the last value read decides; the text itself is never logged.
    cheatsEnabled = seen && enabled == ts::ShellSettings::Get().CheatsText();
}

void MinGameScript::LoadMapScrollVariables() {
    // Nothing is preset here: without a data entry the four values stay as they were. The numbers
    // in the calls are fallbacks for single attributes.
    ForEachBlockEntry(kGuiScriptPath, L"mapScrollAnimationVariables", [this](const std::wstring& name, XmlData& e) {
        if (name != L"data") return;
        e.GetDouble(L"timeTakenMultiplier", mapScrollTimeTakenMultiplier, 1.8);
        e.GetDouble(L"accelerateUntil", mapScrollAccelerateUntil, 0.3);
        e.GetDouble(L"deccelerateFrom", mapScrollDecelerateFrom, 0.7);
        e.GetDouble(L"timeDistortion", mapScrollTimeDistortion, 1.9);
    });
}

void MinGameScript::LoadStringVariables() {
    struct Slot {
        const wchar_t* element;
        std::wstring* text;   // one text
        std::wstring* pre;    // or a text before ...
        std::wstring* post;   // ... and after a number
    };
    // Each row fills either text or both pre and post. The reader tests only text, so a row with a
    // null text needs both other pointers set. A new string needs just a new row here.
    const Slot slots[] = {
        {L"string1", &guiString1, nullptr, nullptr},   {L"string2", &guiString2, nullptr, nullptr},
        {L"string3", nullptr, &guiString3Pre, &guiString3Post},
        {L"string4", &guiString4, nullptr, nullptr},
        {L"string5", nullptr, &guiString5Pre, &guiString5Post},
        {L"string6", nullptr, &guiString6Pre, &guiString6Post},
        {L"string7", nullptr, &guiString7Pre, &guiString7Post},
        {L"string8", nullptr, &guiString8Pre, &guiString8Post},
        {L"string9", &guiString9, nullptr, nullptr},   {L"string10", &guiString10, nullptr, nullptr},
        {L"string11", &guiString11, nullptr, nullptr}, {L"string12", &guiString12, nullptr, nullptr},
        {L"string13", &guiString13, nullptr, nullptr}, {L"string14", &guiString14, nullptr, nullptr},
        {L"string15", &guiString15, nullptr, nullptr}, {L"string16", &guiString16, nullptr, nullptr},
        {L"string17", &guiString17, nullptr, nullptr}, {L"string18", &guiString18, nullptr, nullptr},
        {L"string19", &guiString19, nullptr, nullptr}, {L"string20", &guiString20, nullptr, nullptr},
    };
    ForEachBlockEntry(kGuiScriptPath, L"stringVariables", [&](const std::wstring& name, XmlData& e) {
        for (const Slot& slot : slots) {
            if (name != slot.element) continue;
            if (slot.text) {
                e.GetString(L"text", *slot.text, kMissingStringVariable);
            } else {
                e.GetString(L"preVarText", *slot.pre, kMissingStringVariable);
                e.GetString(L"postVarText", *slot.post, kMissingStringVariable);
            }
            // Leaves the lambda, not the method: element names are unique in the table, so the
            // search for this entry is over and the walk goes on with the next one.
            return;
        }
    });
    LoadDamageNotices();
}

void MinGameScript::LoadSSSoundVariables() {
    // The presets equal the fallbacks below, so -1 means "not given" whether the entry or just one
    // attribute is absent.
    minTimeToNextSound = -1;
    minVariance = -1;
    maxVariance = -1;
    ForEachBlockEntry(kGuiScriptPath, L"SSSoundVariables", [this](const std::wstring& name, XmlData& e) {
        if (name != L"variables") return;
        e.GetInt(L"minTimeToNextSound", minTimeToNextSound, -1);
        e.GetInt(L"minVariance", minVariance, -1);
        e.GetInt(L"maxVariance", maxVariance, -1);
    });
}

void MinGameScript::LoadAdventureItemVariables() {
    int* fields[] = {&advItemNumParticles,    &advItemDelayTime,       &advItemSpawnDelay, &advItemRandMinDistance,
                     &advItemRandMaxDistance, &advItemParticleFlyTime, &advItemFadeTime};
    // Names and fields are paired by index, so both lists must keep the same order and length:
    // index 3 reads randMinDistance into advItemRandMinDistance.
    const wchar_t* names[] = {L"numParticles",    L"delayTime",       L"spawnDelay", L"randMinDistance",
                              L"randMaxDistance", L"particleFlyTime", L"fadeTime"};
    // Zero remains when there is no AIV entry, whereas an entry lacking an attribute yields the
    // fallback -1 for that field.
    for (int* field : fields) *field = 0;
    ForEachBlockEntry(kGuiScriptPath, L"adventureItemVariables", [&](const std::wstring& name, XmlData& e) {
        if (name != L"AIV") return;
        for (size_t i = 0; i < std::size(fields); ++i) e.GetInt(names[i], *fields[i], -1);
    });
}

void MinGameScript::LoadMarketingVariables() {
    // An all-zero end lies before any present date, so without an EndDate entry the window is
    // closed. An all-zero start lies before it too, so a missing StartDate alone leaves the window
    // open until the end.
    marketingStart.fill(0);
    marketingEnd.fill(0);
    marketingDisabled = false;
    // Stored day, month, year, hour, minute, second.
    const wchar_t* startNames[] = {L"startDay", L"startMonth", L"startYear", L"startHour", L"startMinute", L"startSecond"};
    const wchar_t* endNames[] = {L"endDay", L"endMonth", L"endYear", L"endHour", L"endMinute", L"endSecond"};
    ForEachBlockEntry(kGuiScriptPath, L"marketingVariables", [&](const std::wstring& name, XmlData& e) {
        if (name == L"StartDate") {
            // A field left at -1 sorts below every real value. With startHour at -1, the window is
            // already open at 0:00:00 on the start day, because 0 > -1.
            for (int i = 0; i < 6; ++i) e.GetInt(startNames[i], marketingStart[i], -1);
        } else if (name == L"EndDate") {
            for (int i = 0; i < 6; ++i) e.GetInt(endNames[i], marketingEnd[i], -1);
        } else if (name == L"Disabled") {
            e.GetBool(L"disabled", marketingDisabled, false);
        } else if (name == L"DialogText") {
            e.GetString(L"text", marketingText, L"");
        }
    });
}

void MinGameScript::LoadScoreSpeed() {
    scoreSpeed = 0;
    scoreSpeedMultiplier = 0;
    ForEachBlockEntry(kScoreScriptPath, L"scoreSpeed", [this](const std::wstring& name, XmlData& e) {
        if (name != L"scoreSpeedVariable") return;
        // The two fallbacks differ: a missing speed gives -1, a missing multiplier 10. Both stay 0
        // when the entry itself is absent.
        e.GetInt(L"speed", scoreSpeed, -1);
        e.GetInt(L"speedMultiplier", scoreSpeedMultiplier, 10);
    });
}

bool MinGameScript::IsMarketingActive() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, while the script's dates are plain calendar
    // numbers: 110 and 2 become 2010 and 3. The order is year first, as IsMarketingActiveAt
    // expects of its argument.
    const int fields[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour,        local.tm_min,     local.tm_sec};
    return IsMarketingActiveAt(fields);
}

bool MinGameScript::IsMarketingActiveAt(const int now[6]) const {
    // The stored order is day, month, year, ...; compare year first.
    const int start[6] = {marketingStart[2], marketingStart[1], marketingStart[0],
                          marketingStart[3], marketingStart[4], marketingStart[5]};
    const int end[6] = {marketingEnd[2], marketingEnd[1], marketingEnd[0],
                        marketingEnd[3], marketingEnd[4], marketingEnd[5]};
    // Both ends are exclusive: at the very second of the start or the end the answer is false. It
    // rests on the dates alone; marketingDisabled plays no part in it.
    return CompareTimes(now, start) > 0 && CompareTimes(now, end) < 0;
}

void MinGameScript::UpdateJournalCounters() {
    if (!gResourceManager) return;
    // Room enough for the longer format: two 32-bit numbers of up to 11 characters, the slash and
    // the terminator make 24.
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%d", cluesToFind);
    gResourceManager->SetString(L"_JOURNAL_CLUES_TO_FIND_", text);
    // With 3 shards found of 12 the text is "3/12". The strings are snapshots, so this method has
    // to run again after a counter changes.
    std::swprintf(text, std::size(text), L"%d/%d", shardsFound, shardsTotal);
    gResourceManager->SetString(L"_JOURNAL_JEWEL_BOARD_PIECES_", text);
}
