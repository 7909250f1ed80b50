// The soundness checks of the saved-data files.
#include "adventure/SaveChecks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "adventure/SaveDocument.h"
#include "adventure/SaveKeyName.h"

namespace savecheck {

namespace {

// A whole decimal number: an optional '-' and digits, nothing else.
bool ParseWhole(const char* text, long long& value) {
    // An element without "data" gives a null text, which fails here, so IntIn refuses it instead
    // of taking it for 0 as ReadIntData does.
    if (!text || !*text) return false;
    const char* p = text + (*text == '-' ? 1 : 0);
    // A lone "-" leaves nothing after the sign and fails. Ten digits are enough for INT32_MAX
    // (2147483647) and keep strtoll far from overflow: "9999999999" still converts and is left to
    // the caller's range check, while eleven digits fail even if they are leading zeros.
    if (!*p || std::strlen(p) > 10) return false;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9') return false;
    value = std::strtoll(text, nullptr, 10);
    return true;
}

}  // namespace

bool IsSaveRoot(TiXmlNode* root) {
    // SaveDocument::Parse hands back the first node whatever it is, so a file that opens with a
    // declaration or a comment gives null here and counts as unsound.
    const TiXmlElement* element = root ? root->ToElement() : nullptr;
    if (!element || std::strcmp(element->Value(), "KXN2") != 0) return false;
    for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
        if (!e->Attribute("data")) return false;
    return true;
}

bool Has(const SaveKeys& keys, const char* key) { return key && keys.Has(key); }

// Duplicates are checked one by one, because ReadIntData takes the last element of a name while
// the flag and text readers take the first with data. A null key is treated like a missing one.
bool IntIn(const SaveKeys& keys, const char* key, int lo, int hi, bool required) {
    if (!key) return !required;
    bool seen = false;
    for (const SaveKeys::Entry& entry : keys.Named(key)) {
        long long v = 0;
        if (!ParseWhole(entry.element->Attribute("data"), v) || v < lo || v > hi) return false;
        seen = true;
    }
    return seen || !required;
}

// Stricter than ReadBoolData, which would quietly read "TRUE" or "1" as false; here either makes
// the document unsound.
bool IsBool(const SaveKeys& keys, const char* key, bool required) {
    if (!key) return !required;
    bool seen = false;
    for (const SaveKeys::Entry& entry : keys.Named(key)) {
        const char* data = entry.element->Attribute("data");
        if (!data || (std::strcmp(data, "true") != 0 && std::strcmp(data, "false") != 0)) return false;
        seen = true;
    }
    return seen || !required;
}

bool SoundProfiles(TiXmlNode* root, const SaveKeys& keys) {
    if (!IsSaveRoot(root)) return false;
    // Must come before the count is read: ReadIntDataOrDefault clamps and accepts loose text, so
    // only a checked value can be relied on as a loop limit.
    if (!IntIn(keys, "_playerProfiles", 0, INT32_MAX, false)) return false;
    const int count = ReadIntDataOrDefault(keys, "_playerProfiles", 0);
    // With a count of 5 but names for profiles 0 and 1 only, those two are checked and the loop
    // ends at 2; the document can still be sound.
    for (int i = 0; i < count; ++i) {
        // Profiles the file does not hold are not read (the count is only
        // believed as far as the keys go).
        if (!Has(keys, SaveKeyName("_playerProfiles", i, "name").c_str())) break;
        for (const char* flag : {"fullscreen", "toolTipsOn"})
            if (!IsBool(keys, SaveKeyName("_playerProfiles", i, flag).c_str(), false)) return false;
        for (const char* volume : {"optionsMusicVolume", "optionsEnvironmentVolume", "optionsSFXVolume"})
            if (!IntIn(keys, SaveKeyName("_playerProfiles", i, volume).c_str(), 0, kMaxVolume, false)) return false;
    }
    return true;
}

// No key is required, so a bare root passes and its reader falls back on defaults; a key that is
// present must be in range.
bool SoundLatestUser(TiXmlNode* root, const SaveKeys& keys) {
    if (!IsSaveRoot(root)) return false;
    return IntIn(keys, "_hintsLevel", 0, kMaxUpgradeLevel, false) && IsBool(keys, "FullScreen", false) &&
           IsBool(keys, "_toolTipsEnabled", false) && IntIn(keys, "_optionsMusicVolume", 0, kMaxVolume, false) &&
           IntIn(keys, "_optionsEnvironmentVolume", 0, kMaxVolume, false) &&
           IntIn(keys, "_optionsSFXVolume", 0, kMaxVolume, false);
}

// Gaps in the ten entries are accepted, as neither key is required.
bool SoundHighScores(TiXmlNode* root, const SaveKeys& keys) {
    if (!IsSaveRoot(root)) return false;
    for (int i = 0; i < 10; ++i) {
        if (!IntIn(keys, SaveKeyName("highScore", i, "score").c_str(), 0, INT32_MAX, false) ||
            !IntIn(keys, SaveKeyName("highScore", i, "level").c_str(), 0, kFinishedLevel, false))
            return false;
    }
    return true;
}

bool SoundGameSave(TiXmlNode* root, const SaveKeys& keys, int levelCount) {
    if (!IsSaveRoot(root)) return false;
    // WritePlayerSave passes 0, so its check of the earlier file uses the wide limit.
    const int levels = levelCount > 0 ? levelCount : kMaxLevels;
    // The one key a game save must have; without it an empty root would pass.
    if (!IntIn(keys, "_currentLevel", 1, levels, true)) return false;
    for (const char* key : {"_hintsLevel", "_jewelBoardLevel", "_jewelSenseLevel", "_dragonflyLevel",
                            "_freezeTimeLevel"})
        if (!IntIn(keys, key, 0, kMaxUpgradeLevel, false)) return false;
    // The level clock goes below zero once the time is up.
    if (!IntIn(keys, "_freezeTimeRemaining", 0, kMaxClockMs, false) ||
        !IntIn(keys, "_timeLeft", -kMaxClockMs, kMaxClockMs, false))
        return false;
    for (const char* key : {"_jewelNum", "_levelJewelNum", "_coinNum", "_currentHints", "_numShards",
                            "_hogTips__tipIndex", "_mapTips__tipIndex", "_guiTips__tipIndex", "_upgradeTips__tipIndex"})
        if (!IntIn(keys, key, 0, INT32_MAX, false)) return false;
    // A list cannot have more entries than the document has elements, so this caps the counts
    // below and keeps a damaged number from driving a huge loop.
    const int elements = keys.ElementCount();
    if (!IntIn(keys, "_levelItems", 0, elements, false)) return false;
    const int groups = ReadIntDataOrDefault(keys, "_levelItems", 0);
    for (int g = 0; g < groups; ++g) {
        if (!IntIn(keys, SaveKeyName("_levelItems", g, "locID").c_str(), 0, INT32_MAX, false)) return false;
        // Each list's count, and its entries by their own names.
        for (const auto& [count, entry] : {std::pair{"foundItems", "foundItem"}, std::pair{"notFoundItems", "notFoundItem"}}) {
            const SaveKeyName countKey("_levelItems", g, count);
            if (!IntIn(keys, countKey.c_str(), 0, elements, false)) return false;
            // Every listed name is there.
            const int n = ReadIntDataOrDefault(keys, countKey.c_str(), 0);
            // Unlike the profiles, a shortfall is damage: foundItems of 3 with entries 0 and 1
            // only fails at j = 2.
            for (int j = 0; j < n; ++j)
                if (!Has(keys, SaveKeyName("_levelItems", g, entry, j).c_str())) return false;
        }
    }
    // -1: saved before any state was entered.
    if (!IntIn(keys, "_loadedGameState", -1, kMaxState, false)) return false;
    // Every award element holds a state: each is checked where it stands,
    // not looked up again by its name (that would walk the file once for
    // every award).
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // The match is on the first six characters, so whatever follows "_award" in the name is
        // covered; a shorter name simply compares unequal.
        long long v = 0;
        if (e->ValueStr().compare(0, 6, "_award") == 0 &&
            (!ParseWhole(e->Attribute("data"), v) || v < 0 || v > kMaxAwardState))
            return false;
    }
    return true;
}

}  // namespace savecheck
