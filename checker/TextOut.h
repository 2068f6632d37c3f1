// The checker's UTF-8 text, written to a stream so that it reads right where it lands.
#pragma once

#include <cstdio>
#include <string>

namespace checker {

// Writes the text (up to a NUL, as fputs does). On Windows, a stream that is a console gets
// it as characters (WriteConsoleW), which a console shows whatever its code page; a Chinese
// Windows console works in code page 936 and would show UTF-8 bytes as other characters. A
// file or a pipe gets the UTF-8 bytes as they are, as on every other system.
void WriteText(std::FILE* pStream, const std::string& strText);

// Text gathered and written in large pieces, each ending where a piece given to Write does:
// a long report written a line at a time spends most of its time in the calls.
class CBufferedText {
public:
    explicit CBufferedText(std::FILE* pStream) : m_pStream(pStream) {}
    ~CBufferedText() { Flush(); }
    CBufferedText(const CBufferedText&) = delete;
    CBufferedText& operator=(const CBufferedText&) = delete;

    void Write(const std::string& strText);
    void Flush();

private:
    std::FILE* const m_pStream;
    std::string m_strText;
};

// Whether the stream is a console (never on other systems).
bool IsConsole(std::FILE* pStream);

} // namespace checker
