// The name entry's message line (the text under the edit line that says a
// name is taken or missing): shows the text there.
#pragma once

#include <string>

class MinGameScript;

void ShowNameEntryMessage(MinGameScript& script, const std::wstring& text);
