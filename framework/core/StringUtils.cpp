/*
 * Splits, wraps, trims, encodes and formats strings, keeping no state between calls apart from one
 * constant table. WordWrap cuts its text with Tokenize and asks the caller's function for widths.
 * The functions that fill a vector append to it, so earlier entries stay.
 */
#include "framework/core/StringUtils.h"

#include <cwchar>
#include <cwctype>

void StringUtils::Tokenize(const std::wstring& text, std::vector<std::wstring>& out,
                           const std::wstring& delimiters, bool keepDelimiters) {
  size_t pos = text.find_first_not_of(delimiters);
  while (pos != std::wstring::npos) {
    size_t end = text.find_first_of(delimiters, pos);
    out.push_back(text.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos));
    if (end == std::wstring::npos) break;
    // The next token starts after the whole run of delimiters. With blank and "-" as delimiters,
    // "a - b" gives "a" and "b", or "a", " - " and "b" when delimiters are kept.
    size_t next = text.find_first_not_of(delimiters, end);
    if (next != std::wstring::npos && keepDelimiters) out.push_back(text.substr(end, next - end));
    pos = next;
  }
}

void StringUtils::WordWrap(const std::wstring& text, std::vector<std::wstring>& lines, int width,
                           const Measure& measure) {
  std::vector<std::wstring> tokens;
  Tokenize(text, tokens, L" -", true);
  std::wstring line;
  int lineWidth = 0;
  std::wstring tail;  // the cut-off end of a word, wrapped before the next token
  size_t next = 0;
  for (;;) {
    std::wstring token;
    if (!tail.empty()) {
      token.swap(tail);
    } else if (next < tokens.size()) {
      token = tokens[next++];
    } else {
      break;
    }
    int tokenWidth = measure(token);
    // The test is strict: a token that would make the line exactly as wide as the limit starts a
    // new line.
    if (lineWidth + tokenWidth < width) {
      line += token;
      lineWidth += tokenWidth;
      continue;
    }
    lines.push_back(line);
    // A lone blank that does not fit ends the line and is dropped, so the next line does not begin
    // with it.
    if (token == L" " || token == L"-") {
      line.clear();
      lineWidth = 0;
    } else if (tokenWidth <= width) {
      line = token;
      lineWidth = tokenWidth;
    } else {
      // Cut the word: keep the longest start that fits, at least one character.
      size_t keep = token.size();
      while (keep > 1 && measure(token.substr(0, keep)) > width) --keep;
      // With a width of 50 and 10 pixels per character, a word of 7 characters leaves 5 here and 2
      // in the tail, which the next pass puts on a line of their own.
      line = token.substr(0, keep);
      lineWidth = width;  // the next token always finishes this line
      tail = token.substr(keep);
    }
  }
  // A line of width 0 is kept when it holds text (a cut at a width of 0 or
  // less, or characters the font measures as 0), so no text is lost.
  if (lineWidth > 0 || !line.empty()) lines.push_back(line);
}

void StringUtils::ToUpper(std::wstring& s) {
  // Works character by character under the C library's current locale, so the length of the text
  // never changes.
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

void StringUtils::ToLower(std::wstring& s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

std::wstring StringUtils::Trim(const std::wstring& s) {
  size_t start = s.find_first_not_of(L" \t");
  if (start == std::wstring::npos) return std::wstring();
  size_t end = s.find_last_not_of(L" \t");
  return s.substr(start, end - start + 1);
}

const std::wstring& StringUtils::UrlSpecialCharacters() {
  static const std::wstring chars = L"\"<>%\\^[]`+$,@:;/!#?=&";
  return chars;
}

std::wstring StringUtils::URLEncode(const std::wstring& s) {
  const std::wstring& special = UrlSpecialCharacters();
  std::wstring out;
  for (wchar_t c : s) {
    auto code = static_cast<unsigned int>(c);
    // A blank (32) becomes "%20" and "{" (123) becomes "%7B", while "z" (122) stays as it is.
    if (special.find(c) != std::wstring::npos || code < 33 || code > 122) {
      wchar_t hex[16];
      std::swprintf(hex, 16, L"%%%02X", code);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string StringUtils::URLDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%') {
      // "%41" gives 16 * 4 + 1 = 65, the letter A. Digits missing at the end count as 0, so a
      // final "%4" gives 64, and the skip past the end just finishes the loop.
      int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : 0;
      int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : 0;
      out += static_cast<char>(16 * hi + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::wstring StringUtils::FormatNum(int n, const std::locale& loc) {
  if (n == 0) return L"0";
  wchar_t separator = std::use_facet<std::numpunct<wchar_t>>(loc).thousands_sep();
  // Negating in unsigned arithmetic also handles the smallest int, whose magnitude does not fit in
  // an int.
  unsigned long long value = n < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(n))
                                   : static_cast<unsigned long long>(n);
  std::wstring out;
  while (value > 0) {
    unsigned group = static_cast<unsigned>(value % 1000);
    value /= 1000;
    wchar_t text[8];
    // The value is already divided, so above 0 means more digits follow to the left and this group
    // needs its zeros: 1005 gives "005", then "1".
    std::swprintf(text, 8, value > 0 ? L"%03u" : L"%u", group);
    out = value > 0 ? std::wstring(1, separator) + text + out : text + out;
  }
  return n < 0 ? L"-" + out : out;
}

// Empty parts count: "a,,b" split at "," gives "a", "" and "b" and returns 3, or "a", "," and ",b"
// with the separators kept. An empty text adds nothing and returns 0.
int StringUtils::SplitString(const std::wstring& text, const std::wstring& separator,
                             std::vector<std::wstring>& out, bool keepSeparator) {
  size_t match = separator.empty() ? std::wstring::npos : text.find(separator);
  if (match == std::wstring::npos) {
    if (text.empty()) return 0;
    out.push_back(text);
    return 1;
  }
  int count = 0;
  size_t start = 0;
  bool first = true;
  while (true) {
    size_t end = match == std::wstring::npos ? text.size() : match;
    std::wstring part = text.substr(start, end - start);
    if (!first && keepSeparator) part = separator + part;
    out.push_back(part);
    ++count;
    first = false;
    if (match == std::wstring::npos) break;
    start = match + separator.size();
    match = text.find(separator, start);
  }
  return count;
}
