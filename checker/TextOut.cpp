#include "TextOut.h"

#ifdef _WIN32
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstring>
#include <vector>
#endif

namespace checker {

namespace {

#ifdef _WIN32
// The console behind the stream; null when it is a file, a pipe or nothing.
HANDLE ConsoleOf(std::FILE* pStream) {
    const intptr_t nHandle = _get_osfhandle(_fileno(pStream));
    if (nHandle == -1)
        return nullptr;
    const HANDLE hOut = reinterpret_cast<HANDLE>(nHandle);
    DWORD dwMode = 0;
    return ::GetConsoleMode(hOut, &dwMode) ? hOut : nullptr;
}

void WriteToConsole(HANDLE hConsole, const char* pszText) {
    const int cchText = static_cast<int>(std::strlen(pszText));
    if (cchText == 0)
        return;
    // A byte sequence that is not UTF-8 becomes U+FFFD.
    const int cchWide = ::MultiByteToWideChar(CP_UTF8, 0, pszText, cchText, nullptr, 0);
    if (cchWide <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<size_t>(cchWide));
    ::MultiByteToWideChar(CP_UTF8, 0, pszText, cchText, wide.data(), cchWide);
    // In pieces that older consoles take in one call, never between the two halves of a
    // surrogate pair.
    constexpr size_t kPiece = 8192;
    size_t nDone = 0;
    while (nDone < wide.size()) {
        size_t nPiece = std::min(kPiece, wide.size() - nDone);
        if (nDone + nPiece < wide.size() && IS_HIGH_SURROGATE(wide[nDone + nPiece - 1]))
            --nPiece;
        DWORD nWritten = 0;
        if (!::WriteConsoleW(hConsole, wide.data() + nDone, static_cast<DWORD>(nPiece), &nWritten,
                             nullptr) ||
            nWritten == 0)
            return;
        nDone += nWritten;
    }
}
#endif

} // namespace

void WriteText(std::FILE* pStream, const std::string& strText) {
#ifdef _WIN32
    if (const HANDLE hConsole = ConsoleOf(pStream)) {
        WriteToConsole(hConsole, strText.c_str());
        return;
    }
#endif
    std::fputs(strText.c_str(), pStream);
}

void CBufferedText::Write(const std::string& strText) {
    m_strText += strText;
    constexpr size_t kPiece = 64 * 1024;
    if (m_strText.size() >= kPiece)
        Flush();
}

void CBufferedText::Flush() {
    WriteText(m_pStream, m_strText);
    m_strText.clear();
}

bool IsConsole(std::FILE* pStream) {
#ifdef _WIN32
    return ConsoleOf(pStream) != nullptr;
#else
    (void)pStream;
    return false;
#endif
}

} // namespace checker
