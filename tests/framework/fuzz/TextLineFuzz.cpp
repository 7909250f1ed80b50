// Feeds arbitrary wide text and letter spacings to the line renderer and the
// measuring of DejaVu Sans: cut lines, composed and stock renderings, fades
// and silhouettes.  Byte 0 is the spacing (signed), byte 1 the alpha, the
// rest are 32-bit characters (any value, so beyond U+FFFF and negative too).
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/Debug.h"
#include "framework/scene/Font.h"
#include "framework/scene/TextSurface.h"
#include "tests/support/TestFonts.h"
#include "tests/framework/fuzz/FuzzQuietLog.h"

namespace {

// A line longer than this shows nothing new: every pass over a line's
// pixels (fade, shadow) only takes longer.
constexpr size_t kMaxChars = 64;
Font* gFont = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kxtest::QuietEngineLog();
  TTF_Init();
  gFont = new Font(kxtest::kDejaVuSansWide, 14, 0);
  Application::AllowDropShadows(true);
  // Use every debug-object name slot once, so the leak check sees only
  // real leaks of an input.
  for (int i = 0; i <= Debug::kMaxId; ++i) Debug slot(L"Text Surface");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || !gFont || !gFont->IsOpen()) return 0;
  const int spacing = static_cast<int8_t>(data[0]);
  const int alpha = data[1];
  std::wstring text;
  for (size_t i = 2; i + 4 <= size && text.size() < kMaxChars; i += 4) {
    int32_t c;
    std::memcpy(&c, data + i, 4);
    text.push_back(static_cast<wchar_t>(c));
  }
  gFont->TextDim(text);
  std::vector<std::wstring> lines = {L"x"};
  Dimension dim;
  gFont->ParseStr(text, lines, dim);
  for (const std::wstring& line : lines) {
    TextSurface surface(line, gFont, Color(200, 100, 50, 255), alpha, spacing);
    Color shadow(0, 0, 0, 255);
    surface.CreateDropShadow(shadow, 255 - alpha);
    surface.SetAlpha(alpha / 2);
    surface.SetAlpha(255);
  }
  return 0;
}
