// The name entry's message line (the text under the panel's title that says
// a name is taken or missing): shows the text there, centred across the
// name entry's panel.
#pragma once

#include <string>

class MinGameScript;

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text);
