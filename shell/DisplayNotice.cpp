#include "shell/DisplayNotice.h"

namespace ts {

void DisplayNotice::Show(const std::wstring& text, uint32_t nowMs)
{
    lines_.clear();
    size_t start = 0;
    while (start <= text.size() && lines_.size() < kMaxLines) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.size() > kMaxLineLength)
            line = line.substr(0, kMaxLineLength - 3) + L"...";
        if (!line.empty())
            lines_.push_back(line);
        start = end + 1;
    }
    shownAtMs_ = nowMs;
}

}  // namespace ts
