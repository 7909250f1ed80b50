// The name entry's message line (the text under the panel's title that says
// a name is taken or missing): shows the text there, centred across the
// name entry's panel.  A character the name cannot take shows the entry's
// rule line there for a moment instead of vanishing without a word.
#pragma once

#include <string>

class MinGameScript;

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text);

// A typed character that a name cannot take: the message line shows what a
// name takes (the text of the screen's rule line) until `now` +
// kNameEntryRuleNoteMs, or until another message replaces it.
void ShowNameEntryRuleNote(MinGameScript& script, int now);
// Each frame: hides the rule note once its moment is over.
void UpdateNameEntryRuleNote(MinGameScript& script, int now);

constexpr int kNameEntryRuleNoteMs = 3000;
