// MultiType: the value a settings lookup answers, held as wide text, read
// as text or as a number.  Numbers are written and read in the "C" locale.
#pragma once

#include <string>
#include <utility>

class MultiType {
 public:
  MultiType() = default;
  MultiType(const std::wstring& text) : _text(text) {}  // NOLINT: implicit by design
  MultiType(std::wstring&& text) : _text(std::move(text)) {}  // NOLINT: implicit by design
  MultiType(const wchar_t* text) : _text(text ? text : L"") {}
  // "%g": six significant digits (64 gives 64, 0.25 gives 0.25).
  explicit MultiType(double number);
  ~MultiType() = default;
  MultiType(const MultiType&) = default;
  MultiType& operator=(const MultiType&) = default;
  MultiType& operator=(const std::wstring& text);
  MultiType& operator=(double number);

  operator std::wstring() const { return _text; }
  // The text read as atof reads it (0 when it is no number); a character
  // outside 7-bit ASCII ends the number.
  operator double() const;
  const std::wstring& Text() const& { return _text; }
  // A look-up's answer hands its text over rather than copying it.
  std::wstring Text() && { return std::move(_text); }
  bool operator==(const std::wstring& text) const { return _text == text; }

 private:
  std::wstring _text;
};
