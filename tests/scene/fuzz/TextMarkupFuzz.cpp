// Feeds arbitrary text, as text shown by labels and text blocks comes from
// scripts and string tables, to the markup stripper and tokenizer, the line
// renderer with every batch and stack, the word wrapping at a width taken
// from the input, and a text block and a label that lay it out, draw it and
// look for clickable spans in it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/RootItem.h"
#include "scene/TextBlock.h"
#include "scene/TextLayout.h"
#include "tests/scene/TextTestSupport.h"
#include "tests/support/NullDisplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResFont* font = texttest::MakeTestFont(true).release();
    if (size < 2) return 0;
    const int width = int(data[0]) * 2;
    const ts::Point hit(data[1] % 128, data[1] / 2);
    // Bytes as characters; a byte pair above 0xF0 makes a character beyond
    // the atlas.
    std::wstring text;
    for (size_t i = 2; i < size; ++i) {
        if (data[i] >= 0xF0 && i + 1 < size) {
            text += wchar_t(0x100 + data[i + 1] * 37);
            ++i;
        } else {
            text += wchar_t(data[i]);
        }
    }

    const std::wstring plain = StripMarkup(text);
    if (plain.size() > text.size()) std::abort();
    MarkupTokenizer tokens(text, false);
    size_t guard = 0;
    while (tokens.NextToken().kind != kTokenEnd)
        if (++guard > text.size() + 1) std::abort();  // every token consumes something

    TextBatch glyphs, outlines;
    TextColorStack colors{ts::Color(255, 255, 255, 255)};
    TextClickStack clicks;
    int result = -1;
    const ts::Color outline(0, 0, 0, 255);
    RenderTextLine(&glyphs, &outlines, font, 1 + data[0] % 5, width, ts::Point(3, 4), data[1] % 8, data[0] % 3, &colors,
                   &outline, 200, &clicks, &result, hit, text);
    if (glyphs.size() % 6 != 0 || outlines.size() != glyphs.size() || colors.empty()) std::abort();

    std::vector<std::wstring> lines;
    WrapLines(text, lines, width, 0, font);
    for (const std::wstring& line : lines)
        if (line.empty()) std::abort();

    RootItem root;
    gRootItem = &root;
    root.SetPaused(false);
    TextBlock block;
    block.SetFont(font);
    block.SetSize(ts::Point(width, 60));
    block.SetVAlign(1 + data[1] % 3);
    block.SetIndent(data[1] % 16);
    block.SetText(text);
    Label label;
    label.SetFont(font);
    label.SetSize(ts::Point(width, 12));
    label.SetAlign(1 + data[0] % 4, data[1] % 6);
    label.SetText(text);
    root.AddChild(&block);
    root.AddChild(&label);
    kxtest::NullDisplay display;
    root.DrawRoot(&display);
    int id = 0;
    block.HitTestClick(hit, &id);
    InputEvent press;
    press.type = 6;
    press.w2 = 1;
    press.w4 = hit.x;
    press.w5 = hit.y;
    root.DispatchEvent(press);
    InputEvent release = press;
    release.type = 7;
    root.DispatchEvent(release);
    root.ProcessEventQueue();
    root.RemoveChild(&block);
    root.RemoveChild(&label);
    gRootItem = nullptr;
    return 0;
}
