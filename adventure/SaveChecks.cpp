// The soundness checks of the saved-data files.
#include "adventure/SaveChecks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "adventure/SaveDocument.h"

namespace savecheck {

namespace {

// A whole decimal number: an optional '-' and digits, nothing else.
bool ParseWhole(const char* text, long long& value) {
    if (!text || !*text) return false;
    const char* p = text + (*text == '-' ? 1 : 0);
    if (!*p || std::strlen(p) > 10) return false;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9') return false;
    value = std::strtoll(text, nullptr, 10);
    return true;
}

std::string Key(const char* prefix, int index, const char* field) {
    return prefix + std::to_string(index) + "__" + field;
}

}  // namespace

bool IsSaveRoot(TiXmlNode* root) {
    const TiXmlElement* element = root ? root->ToElement() : nullptr;
    if (!element || std::strcmp(element->Value(), "KXN2") != 0) return false;
    for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
        if (!e->Attribute("data")) return false;
    return true;
}

bool Has(TiXmlNode* root, const char* key) { return FirstKey(root, key) != nullptr; }

bool IntIn(TiXmlNode* root, const char* key, int lo, int hi, bool required) {
    bool seen = false;
    for (TiXmlElement* e = FirstKey(root, key); e; e = NextKey(e, key)) {
        long long v = 0;
        if (!ParseWhole(e->Attribute("data"), v) || v < lo || v > hi) return false;
        seen = true;
    }
    return seen || !required;
}

bool IsBool(TiXmlNode* root, const char* key, bool required) {
    bool seen = false;
    for (TiXmlElement* e = FirstKey(root, key); e; e = NextKey(e, key)) {
        const char* data = e->Attribute("data");
        if (!data || (std::strcmp(data, "true") != 0 && std::strcmp(data, "false") != 0)) return false;
        seen = true;
    }
    return seen || !required;
}

bool SoundProfiles(TiXmlNode* root) {
    if (!IsSaveRoot(root) || !IntIn(root, "_playerProfiles", 0, INT32_MAX, false)) return false;
    const int count = ReadIntDataOrDefault(root, "_playerProfiles", 0);
    for (int i = 0; i < count; ++i) {
        const std::string name = Key("_playerProfiles", i, "name");
        // Profiles the file does not hold are not read (the count is only
        // believed as far as the keys go).
        if (!Has(root, name.c_str())) break;
        for (const char* flag : {"fullscreen", "toolTipsOn"})
            if (!IsBool(root, Key("_playerProfiles", i, flag).c_str(), false)) return false;
        for (const char* volume : {"optionsMusicVolume", "optionsEnvironmentVolume", "optionsSFXVolume"})
            if (!IntIn(root, Key("_playerProfiles", i, volume).c_str(), 0, kMaxVolume, false)) return false;
    }
    return true;
}

bool SoundLatestUser(TiXmlNode* root) {
    if (!IsSaveRoot(root)) return false;
    return IntIn(root, "_hintsLevel", 0, kMaxUpgradeLevel, false) && IsBool(root, "FullScreen", false) &&
           IsBool(root, "_toolTipsEnabled", false) && IntIn(root, "_optionsMusicVolume", 0, kMaxVolume, false) &&
           IntIn(root, "_optionsEnvironmentVolume", 0, kMaxVolume, false) &&
           IntIn(root, "_optionsSFXVolume", 0, kMaxVolume, false);
}

bool SoundHighScores(TiXmlNode* root) {
    if (!IsSaveRoot(root)) return false;
    for (int i = 0; i < 10; ++i) {
        const std::string score = "highScore" + std::to_string(i) + "__score";
        const std::string level = "highScore" + std::to_string(i) + "__level";
        if (!IntIn(root, score.c_str(), 0, INT32_MAX, false) || !IntIn(root, level.c_str(), 0, kFinishedLevel, false))
            return false;
    }
    return true;
}

bool SoundGameSave(TiXmlNode* root, int levelCount) {
    if (!IsSaveRoot(root)) return false;
    const int levels = levelCount > 0 ? levelCount : kMaxLevels;
    if (!IntIn(root, "_currentLevel", 1, levels, true)) return false;
    for (const char* key : {"_hintsLevel", "_jewelBoardLevel", "_jewelSenseLevel", "_dragonflyLevel",
                            "_freezeTimeLevel"})
        if (!IntIn(root, key, 0, kMaxUpgradeLevel, false)) return false;
    // The level clock goes below zero once the time is up.
    if (!IntIn(root, "_freezeTimeRemaining", 0, kMaxClockMs, false) ||
        !IntIn(root, "_timeLeft", -kMaxClockMs, kMaxClockMs, false))
        return false;
    for (const char* key : {"_jewelNum", "_levelJewelNum", "_coinNum", "_currentHints", "_numShards",
                            "_hogTips__tipIndex", "_mapTips__tipIndex", "_guiTips__tipIndex", "_upgradeTips__tipIndex"})
        if (!IntIn(root, key, 0, INT32_MAX, false)) return false;
    int elements = 0;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) ++elements;
    if (!IntIn(root, "_levelItems", 0, elements, false)) return false;
    const int groups = ReadIntDataOrDefault(root, "_levelItems", 0);
    for (int g = 0; g < groups; ++g) {
        if (!IntIn(root, Key("_levelItems", g, "locID").c_str(), 0, INT32_MAX, false)) return false;
        for (const char* list : {"foundItems", "notFoundItems"}) {
            const std::string countKey = Key("_levelItems", g, list);
            if (!IntIn(root, countKey.c_str(), 0, elements, false)) return false;
            // Every listed name is there.
            const int n = ReadIntDataOrDefault(root, countKey.c_str(), 0);
            const std::string item = Key("_levelItems", g, list);
            const std::string stem = item.substr(0, item.size() - 1);  // "...foundItem"
            for (int j = 0; j < n; ++j)
                if (!Has(root, (stem + std::to_string(j)).c_str())) return false;
        }
    }
    // -1: saved before any state was entered.
    if (!IntIn(root, "_loadedGameState", -1, kMaxState, false)) return false;
    // Every award element holds a state: each is checked where it stands,
    // not looked up again by its name (that would walk the file once for
    // every award).
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        long long v = 0;
        if (e->ValueStr().compare(0, 6, "_award") == 0 &&
            (!ParseWhole(e->Attribute("data"), v) || v < 0 || v > kMaxAwardState))
            return false;
    }
    return true;
}

}  // namespace savecheck
