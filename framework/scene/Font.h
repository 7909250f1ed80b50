// Font: one TrueType font opened with SDL_ttf at one point size and style,
// and the measuring of wide text with it.
//
// SDL_ttf is not thread-safe and loading threads render text while the main
// thread does, so every SDL_ttf call of the engine runs under the one
// process-wide TTF lock (Font::TtfLock).  Text reaches SDL_ttf as UTF-16;
// characters beyond U+FFFF become U+FFFD.  A font whose file did not open
// measures 0 x 0 and renders nothing.
//
// Whoever creates a Font deletes it; shared fonts live in the settings
// layer's registered-font map (ConfigFile::RegisterFont) and are deleted
// there.  Depends on: SDL_ttf, Debug, Dimension, NativePath.
#pragma once

#include <SDL_ttf.h>

#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Dimension.h"

class Font : public Debug {
 public:
  Font();
  Font(const std::wstring& path, int size);
  Font(const std::wstring& path, int size, int style);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Closes an open font and opens `path` (through NativePath::ForReading) at
  // `size` points with `style` (applied unchecked).  On failure the handle
  // stays null and "Cannot create %s font of size: %d" is logged.
  void Init(const std::wstring& path, int size, int style);
  void Close();
  // Styles 0..7 (1 bold, 2 italic, 4 underline); anything else is 0.
  void SetStyle(int style);

  int Ascent();
  int Descent();
  int GetH();
  int LineSkip();
  int Monospaced();
  TTF_Font* GetRawFont() const { return _font; }
  bool IsOpen() const { return _font != nullptr; }

  // Widest line by the sum of the line heights; lines end at line feeds.
  Dimension TextDim(const std::wstring& text);
  // Appends the text's lines to `lines` (not cleared first); `dim` is the
  // widest line by the last line's height plus LineSkip() per further entry.
  void ParseStr(const std::wstring& text, std::vector<std::wstring>& lines);
  void ParseStr(const std::wstring& text, std::vector<std::wstring>& lines, Dimension& dim);

  // Size of one line as SDL_ttf measures it (0 x 0 without a font).
  bool SizeLine(const std::wstring& line, int& w, int& h);

  // ---- process-wide ------------------------------------------------------
  // The lock held around every SDL_ttf call (re-entrant).
  static std::recursive_mutex& TtfLock();
  // `text` as the zero-terminated UTF-16 that SDL_ttf's UNICODE calls take.
  static std::vector<Uint16> ToUtf16(const std::wstring& text);

 private:
  TTF_Font* _font = nullptr;
};
