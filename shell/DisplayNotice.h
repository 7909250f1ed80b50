// A notice the display draws over the picture for a while: a band of the
// game's panel colours along the foot of the picture with a few lines of
// text (a link that could not be opened, and its address).  It asks
// nothing: the game's loop goes on, and the band goes after kShownMs.
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ts {

class DisplayNotice {
public:
    static constexpr uint32_t kShownMs = 10000;
    // At most this many lines are kept, each cut to kMaxLineLength characters.
    static constexpr size_t kMaxLines = 4;
    static constexpr size_t kMaxLineLength = 240;
    // Broken to the band's width, the lines make at most this many.
    static constexpr size_t kMaxWrappedLines = 6;
    // A text's width in pixels, as the band's font draws it.
    using Measure = std::function<int(const std::wstring&)>;

    // The text's lines (blank lines dropped) from nowMs on; a new notice
    // takes the place of one still shown.
    void Show(const std::wstring& text, uint32_t nowMs);
    void Hide() { lines_.clear(); }
    // Shown until kShownMs after Show (the clock may wrap).
    bool IsShown(uint32_t nowMs) const { return !lines_.empty() && nowMs - shownAtMs_ < kShownMs; }
    const std::vector<std::wstring>& Lines() const { return lines_; }
    // The lines broken between words so that each fits maxWidth pixels (a
    // word wider than that is broken between letters), at most
    // kMaxWrappedLines, the last ending in "..." when some text is left
    // over.  Kept until the next Show or another width.
    const std::vector<std::wstring>& WrappedLines(int maxWidth, const Measure& measure);

private:
    std::vector<std::wstring> lines_;
    std::vector<std::wstring> wrapped_;
    int wrappedWidth_ = -1;
    uint32_t shownAtMs_ = 0;
};

}  // namespace ts
