// The awards' report to the game-services interface: each earned award is
// passed on once, in table order, and marked reported before the call.
#include "adventure/flow/GameServices.h"
#include "adventure/flow/MinGameScript.h"

const char* const MinGameScript::kAwardIds[kAwardCount] = {
    "awardyourespecial",       "awardcoinpurse",         "awardwindowshopper",
    "awardmasterofintuition",  "awardmasterofthejewelboard", "awardmasteroftime",
    "awardmasterofthedragonfly", "awardmasterofjewelsense", "awardmasterpurchaser",
    "awardloosechange",        "awardhourlywages",       "awardbigmoney",
    "awardclearskies",         "awardexpertdiver",       "awardontrack",
    "awardthejourneybegins",   "awardeagleeye",          "awardontarget",
    "awardwrappingthingsup",   "awardearn250000",        "awardearn700000",
    "awardearn100000000",
};

void MinGameScript::ReportAwards() {
    // Without the library earned awards stay at 1, so the save keeps them
    // reportable.
    if (!GameAPI) return;
    for (int i = 0; i < kAwardCount; ++i) {
        if (awards[size_t(i)] != 1) continue;
        awards[size_t(i)] = 2;
        GameAPI->ReportAward(kAwardIds[i], 0);
    }
}
