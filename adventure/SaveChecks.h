// Whether a parsed saved-data document reads as a whole, sound file of its
// kind: its root is the element "KXN2", every key carries "data", the keys
// its kind cannot do without are there, and every value lies in its range.
// A document that fails is treated as damaged, never played or written
// over.  The limits are named here; the readers clamp to the same ranges.
#pragma once

#include <tinyxml.h>

#include "adventure/SaveKeys.h"

namespace savecheck {

// Volumes are stored as whole percent.
constexpr int kMaxVolume = 100;
// No upgrade has more levels than this (the price lists hold a handful).
constexpr int kMaxUpgradeLevel = 100;
// The level list is never longer than this.
constexpr int kMaxLevels = 1000;
// Clocks (milliseconds) never run longer than a day.
constexpr int kMaxClockMs = 24 * 60 * 60 * 1000;
// Award states: 0 none, 1 earned, 2 reported.
constexpr int kMaxAwardState = 2;
// The game's states are numbered below this.
constexpr int kMaxState = 1000;
// A finished game's level in the high-score table.
constexpr int kFinishedLevel = 666;

// The file's root is the element "KXN2" and each of its child elements has
// a "data" attribute.
bool IsSaveRoot(TiXmlNode* root);

// Every element named key holds a whole decimal number within lo..hi; with
// required, at least one exists.
bool IntIn(const SaveKeys& keys, const char* key, int lo, int hi, bool required);
// Every element named key holds "true" or "false".
bool IsBool(const SaveKeys& keys, const char* key, bool required);
// The key exists (with data).
bool Has(const SaveKeys& keys, const char* key);

// The ranges of the files the game writes.  levelCount is the number of
// levels the game knows (0: not known yet, kMaxLevels is taken).  Each
// check reads the document through keys, the root's index, which its
// reader then reads the values through.
bool SoundProfiles(TiXmlNode* root, const SaveKeys& keys);
bool SoundLatestUser(TiXmlNode* root, const SaveKeys& keys);
bool SoundHighScores(TiXmlNode* root, const SaveKeys& keys);
bool SoundGameSave(TiXmlNode* root, const SaveKeys& keys, int levelCount);

}  // namespace savecheck
