// Latin1Text: the game's texts travel as single bytes (the low byte of
// each character); the service keeps them as UTF-8 in its store.  Texts
// put into a reply line are also cleaned of what would break the line
// ("|" separates tokens, "," the move record, line ends end the line).
#pragma once

#include <string>

namespace Latin1Text {

// Each byte as the character of that number, in UTF-8.
std::string ToUtf8(const std::string& latin1);
// UTF-8 back to bytes; a character above 255 or a broken sequence gives "?".
std::string FromUtf8(const std::string& utf8);
// Control characters and "|" become blanks; blanks at both ends go; the
// text is cut to `limit` bytes.
std::string Clean(const std::string& latin1, size_t limit);

}  // namespace Latin1Text
