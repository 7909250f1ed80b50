/*
 * Splits a notice's text into a few bounded lines and, when asked, breaks these to a pixel width
 * with a measuring function from the caller. Show discards the earlier wrapping; WrappedLines
 * rebuilds it and keeps it for that width, so repeated calls measure nothing.
 */
#include "shell/DisplayNotice.h"

namespace ts {

void DisplayNotice::Show(const std::wstring& text, uint32_t nowMs)
{
    lines_.clear();
    wrapped_.clear();
    wrappedWidth_ = -1;
    size_t start = 0;
    // Blank lines are dropped and do not count towards kMaxLines. For "a\n" the second pass starts
    // at the text's end, finds an empty piece and ends the loop.
    while (start <= text.size() && lines_.size() < kMaxLines) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // The dots count too: 237 characters and "..." make 240.
        if (line.size() > kMaxLineLength)
            line = line.substr(0, kMaxLineLength - 3) + L"...";
        if (!line.empty())
            lines_.push_back(line);
        start = end + 1;
    }
    shownAtMs_ = nowMs;
}

namespace {

// The longest start of text that fits maxWidth: whole words where the
// first word fits, else as many letters as fit (at least one).
size_t FittingLength(const std::wstring& text, int maxWidth, const DisplayNotice::Measure& measure)
{
    if (measure(text) <= maxWidth)
        return text.size();
    size_t fits = 0;
    for (size_t space = text.find(L' '); space != std::wstring::npos; space = text.find(L' ', space + 1)) {
        // Leading spaces and runs of spaces offer no break, so a piece never ends in a blank.
        if (space == 0 || text[space - 1] == L' ')
            continue;
        if (measure(text.substr(0, space)) > maxWidth)
            break;
        fits = space;
    }
    if (fits > 0)
        return fits;
    // Starting at one letter guarantees progress in WrappedLines, even if no letter fits.
    fits = 1;
    while (fits < text.size() && measure(text.substr(0, fits + 1)) <= maxWidth)
        ++fits;
    return fits;
}

}  // namespace

const std::vector<std::wstring>& DisplayNotice::WrappedLines(int maxWidth, const Measure& measure)
{
    if (maxWidth == wrappedWidth_)
        return wrapped_;
    wrapped_.clear();
    wrappedWidth_ = maxWidth;
    bool cut = false;
    for (const std::wstring& line : lines_) {
        std::wstring rest = line;
        while (!rest.empty()) {
            // Reached only with text left over, so exactly six full lines get no dots.
            if (wrapped_.size() == kMaxWrappedLines) {
                cut = true;
                break;
            }
            const size_t length = maxWidth > 0 ? FittingLength(rest, maxWidth, measure) : rest.size();
            wrapped_.push_back(rest.substr(0, length));
            const size_t next = rest.find_first_not_of(L' ', length);
            rest = next == std::wstring::npos ? std::wstring() : rest.substr(next);
        }
        if (cut)
            break;
    }
    if (cut && !wrapped_.empty()) {
        std::wstring& last = wrapped_.back();
        while (!last.empty() && measure(last + L"...") > maxWidth)
            last.pop_back();
        last += L"...";
    }
    return wrapped_;
}

}  // namespace ts
