#include "framework/scene/Font.h"

#include <exception>
#include <mutex>
#include <set>

#include "framework/core/DamagedGameFiles.h"
#include "framework/core/NativePath.h"

namespace {

// The letters of plain text that every font of the game must draw: a file
// that cannot give one of them is damaged (a file cut short still opens,
// and would fail letter by letter as text is drawn).
constexpr Uint16 kFirstPlainLetter = 0x20;
constexpr Uint16 kLastPlainLetter = 0x7E;

// How many plain letters the open font cannot give.
int MissingPlainLetters(TTF_Font* font) {
  int missing = 0;
  for (Uint16 c = kFirstPlainLetter; c <= kLastPlainLetter; ++c) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) ++missing;
  }
  return missing;
}

// A font file is opened once per size and style: it is checked and told
// about once.
bool FirstOpenOf(const std::wstring& path) {
  static std::mutex lock;
  static std::set<std::wstring> opened;
  std::lock_guard<std::mutex> guard(lock);
  return opened.insert(path).second;
}

// Lines of a text cut at line feeds; a trailing line feed gives a last,
// empty line.
std::vector<std::wstring> SplitAtLineFeeds(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::recursive_mutex& Font::TtfLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<Uint16> Font::ToUtf16(const std::wstring& text) {
  std::vector<Uint16> out;
  out.reserve(text.size() + 1);
  for (wchar_t c : text) {
    const auto code = static_cast<uint32_t>(c);
    out.push_back(code > 0xFFFF ? static_cast<Uint16>(0xFFFD) : static_cast<Uint16>(code));
  }
  out.push_back(0);
  return out;
}

Font::Font() : Debug(L"Font 0") {}

Font::Font(const std::wstring& path, int size) : Debug(L"Font 1") { Init(path, size, 0); }

Font::Font(const std::wstring& path, int size, int style) : Debug(L"Font 2") { Init(path, size, style); }

Font::~Font() { Close(); }

void Font::Init(const std::wstring& path, int size, int style) {
  Close();
  try {
    const std::string native = NativePath::ForReading(path);
    std::lock_guard<std::recursive_mutex> lock(TtfLock());
    // Before the text library starts, opening would fail and keep the
    // file's stream open: such a font stays empty.
    if (TTF_WasInit()) _font = TTF_OpenFont(native.c_str(), size);
    if (_font) TTF_SetFontStyle(_font, style);
    if (_font && FirstOpenOf(path)) {
      const int missing = MissingPlainLetters(_font);
      if (missing > 0) DamagedGameFiles::Note(path);
      if (missing > 0)
        DebugVar2(-1, L"Font %ls is damaged: %d of the %d letters of plain text cannot be read from it", path.c_str(),
                  missing, int(kLastPlainLetter - kFirstPlainLetter + 1));
    }
  } catch (const std::exception&) {
    _font = nullptr;
  }
  if (!_font && FirstOpenOf(path)) DebugVar2(-1, L"Cannot create %ls font of size: %d", path.c_str(), size);
  // A font file of the game's that is there and does not open is damaged.
  if (!_font && TTF_WasInit() && DamagedGameFiles::IsGameFolderFile(path)) DamagedGameFiles::Note(path);
}

void Font::Close() {
  if (!_font) return;
  std::lock_guard<std::recursive_mutex> lock(TtfLock());
  TTF_CloseFont(_font);
  _font = nullptr;
}

void Font::SetStyle(int style) {
  if (!_font) return;
  std::lock_guard<std::recursive_mutex> lock(TtfLock());
  TTF_SetFontStyle(_font, style >= 0 && style <= 7 ? style : 0);
}

// One metric of the open font under the TTF lock; 0 without a font.
template <typename Metric>
static int FontMetric(TTF_Font* font, Metric metric) {
  if (!font) return 0;
  std::lock_guard<std::recursive_mutex> lock(Font::TtfLock());
  return metric(font);
}

int Font::Ascent() { return FontMetric(_font, TTF_FontAscent); }
int Font::Descent() { return FontMetric(_font, TTF_FontDescent); }
int Font::GetH() { return FontMetric(_font, TTF_FontHeight); }
int Font::LineSkip() { return FontMetric(_font, TTF_FontLineSkip); }
int Font::Monospaced() { return FontMetric(_font, TTF_FontFaceIsFixedWidth); }

bool Font::SizeLine(const std::wstring& line, int& w, int& h) {
  w = 0;
  h = 0;
  if (!_font) return false;
  const std::vector<Uint16> text = ToUtf16(line);
  std::lock_guard<std::recursive_mutex> lock(TtfLock());
  if (TTF_SizeUNICODE(_font, text.data(), &w, &h) != 0) {
    w = 0;
    h = 0;
    return false;
  }
  return true;
}

Dimension Font::TextDim(const std::wstring& text) {
  Dimension dim(0, 0);
  if (!_font) return dim;
  for (const std::wstring& line : SplitAtLineFeeds(text)) {
    int w = 0, h = 0;
    SizeLine(line, w, h);
    if (w > dim.w) dim.w = w;
    dim.h += h;
  }
  return dim;
}

void Font::ParseStr(const std::wstring& text, std::vector<std::wstring>& lines) {
  Dimension unused;
  ParseStr(text, lines, unused);
}

void Font::ParseStr(const std::wstring& text, std::vector<std::wstring>& lines, Dimension& dim) {
  dim.Set(0, 0);
  int lastH = 0;
  for (const std::wstring& line : SplitAtLineFeeds(text)) {
    lines.push_back(line);
    int w = 0;
    SizeLine(line, w, lastH);
    if (w > dim.w) dim.w = w;
  }
  if (!_font) return;
  dim.h = lastH + LineSkip() * (static_cast<int>(lines.size()) - 1);
}
