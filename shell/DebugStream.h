// One log line under construction.  Chain inserters on a temporary:
//     ts::DebugStream() << L"cannot read " << name;
// and the line (with "\n" appended) reaches ts::WriteLog when the stream is
// destroyed.  Flush writes what is held so far without the "\n".
#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "shell/Point.h"
#include "shell/Rect.h"

namespace ts {

class DebugStream {
public:
    DebugStream();
    DebugStream(const DebugStream&) = delete;
    DebugStream& operator=(const DebugStream&) = delete;
    // Writes the held text followed by "\n"; an untouched stream writes
    // nothing.
    virtual ~DebugStream();

    virtual DebugStream& operator<<(unsigned int value);
    // "0x" and at least eight lower-case hexadecimal digits.
    virtual DebugStream& operator<<(const void* pointer);
    virtual DebugStream& operator<<(const std::wstring& text);
    virtual DebugStream& operator<<(const wchar_t* text);
    virtual DebugStream& operator<<(const std::string& text);
    // x,y,width,height
    virtual DebugStream& operator<<(const Rect& rect);
    // x,y
    virtual DebugStream& operator<<(const Point& point);
    virtual DebugStream& operator<<(int value);
    virtual DebugStream& operator<<(double value);
    virtual DebugStream& operator<<(float value);
    // Any manipulator (std::endl, std::flush): flushes the held text and
    // clears the stream's error state; the manipulator itself is not applied.
    virtual DebugStream& operator<<(std::wostream& (*manipulator)(std::wostream&));
    virtual DebugStream& operator<<(const char* text);
    // Hands the held text to ts::WriteLog and empties the stream.
    virtual void Flush();

    // 64-bit integers (sizes, counts), decimal.
    DebugStream& operator<<(long value);
    DebugStream& operator<<(unsigned long value);
    DebugStream& operator<<(long long value);
    DebugStream& operator<<(unsigned long long value);

    // The text held so far.
    std::wstring GetText() const { return stream_.str(); }

private:
    std::wostringstream stream_;
};

}  // namespace ts
