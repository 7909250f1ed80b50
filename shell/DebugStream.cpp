/*
 * Gathers inserted values in a wide string stream and passes the text to WriteLog on Flush or,
 * with a line end added, on destruction. The inserters return the stream itself so that they
 * chain. Narrow text goes through ToWide, and null text pointers print as (null).
 */
#include "shell/DebugStream.h"

#include <cinttypes>
#include <cstdio>
#include <locale>

#include "shell/Log.h"
#include "shell/TextUtils.h"

namespace ts {

// The classic locale keeps digit grouping out of numbers: 1234567 never becomes 1,234,567.
DebugStream::DebugStream() : stream_(std::ios_base::out) { stream_.imbue(std::locale::classic()); }

DebugStream::~DebugStream() {
    // After a Flush with nothing inserted since, no lone line end is written.
    if (!stream_.str().empty()) {
        stream_ << L"\n";
        Flush();
    }
}

void DebugStream::Flush() {
    std::wstring text = stream_.str();
    if (text.empty()) return;
    WriteLog(text);
    stream_.str(std::wstring());
    // Replacing the text does not reset the error bits, and a stream in error ignores later
    // inserts.
    stream_.clear();
}

DebugStream& DebugStream::operator<<(unsigned int value) { stream_ << value; return *this; }

DebugStream& DebugStream::operator<<(const void* pointer) {
    char buffer[32];
    // Eight is a minimum width: 0x1a2b prints as 0x00001a2b, while longer addresses keep all their
    // digits.
    std::snprintf(buffer, sizeof buffer, "0x%08" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
    stream_ << buffer;
    return *this;
}

DebugStream& DebugStream::operator<<(const std::wstring& text) { stream_ << text; return *this; }

DebugStream& DebugStream::operator<<(const wchar_t* text) {
    stream_ << (text ? text : L"(null)");
    return *this;
}

DebugStream& DebugStream::operator<<(const std::string& text) { stream_ << ToWide(text); return *this; }

DebugStream& DebugStream::operator<<(const Rect& rect) {
    stream_ << rect.x << L',' << rect.y << L',' << rect.width << L',' << rect.height;
    return *this;
}

DebugStream& DebugStream::operator<<(const Point& point) {
    stream_ << point.x << L',' << point.y;
    return *this;
}

DebugStream& DebugStream::operator<<(int value) { stream_ << value; return *this; }
DebugStream& DebugStream::operator<<(double value) { stream_ << value; return *this; }
DebugStream& DebugStream::operator<<(float value) { stream_ << value; return *this; }

DebugStream& DebugStream::operator<<(std::wostream& (*)(std::wostream&)) {
    Flush();
    // Flush returns early when no text is held, so the error state is cleared here as well.
    stream_.clear();
    return *this;
}

DebugStream& DebugStream::operator<<(const char* text) {
    stream_ << (text ? ToWide(text) : std::wstring(L"(null)"));
    return *this;
}

DebugStream& DebugStream::operator<<(long value) { stream_ << value; return *this; }
DebugStream& DebugStream::operator<<(unsigned long value) { stream_ << value; return *this; }
DebugStream& DebugStream::operator<<(long long value) { stream_ << value; return *this; }
DebugStream& DebugStream::operator<<(unsigned long long value) { stream_ << value; return *this; }

}  // namespace ts
