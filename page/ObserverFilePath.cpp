#include "ObserverFilePath.h"
#include "FormatRuleFile.h"

#include <windows.h>

#include <vector>

namespace {

// Room for the longest path the system takes, in bytes of the ANSI code page.
constexpr int kHomeBufferSize = 32768;

constexpr char kObserverFileName[] = "observers.txt";

// True when the text's last character (not the second byte of a double-byte one) is a
// path separator.
bool EndsWithSeparator(const CString& str) {
    int nLast = -1;
    for (int i = 0; i < str.GetLength(); i = NextCharacter(str.GetString(), str.GetLength(), i))
        nLast = i;
    return nLast >= 0 && nLast == str.GetLength() - 1 &&
           (str.GetAt(nLast) == '\\' || str.GetAt(nLast) == '/');
}

bool IsSeparator(char ch) {
    return ch == '\\' || ch == '/';
}

// A drive and its root, or a share: the path names the same file whatever the current
// folder is.
bool IsAbsolute(const CString& str) {
    if (str.GetLength() >= 2 && IsSeparator(str.GetAt(0)) && IsSeparator(str.GetAt(1)))
        return true;
    const char chDrive = str.GetLength() >= 3 ? str.GetAt(0) : '\0';
    return ((chDrive >= 'A' && chDrive <= 'Z') || (chDrive >= 'a' && chDrive <= 'z')) &&
           str.GetAt(1) == ':' && IsSeparator(str.GetAt(2));
}

// An empty or relative home names a file below the current folder, which a file dialog of
// the host's may change before the page is released: the page keeps the file it read. A
// path the system cannot make absolute is kept as it is.
CString MadeAbsolute(const CString& strPath) {
    if (IsAbsolute(strPath))
        return strPath;
    const DWORD cchFull = ::GetFullPathNameA(strPath, 0, nullptr, nullptr);
    if (cchFull == 0)
        return strPath;
    std::vector<char> full(cchFull, '\0');
    const DWORD cchWritten = ::GetFullPathNameA(strPath, cchFull, full.data(), nullptr);
    if (cchWritten == 0 || cchWritten >= cchFull)
        return strPath;
    return CString(full.data());
}

} // namespace

CString ObserverFilePath(IPluginHost* pHost) {
    if (!pHost)
        return CString();
    // Zeroed and terminated here, so that a host that writes no terminator, or fills the
    // whole buffer, cannot make the page read past it.
    std::vector<char> home(kHomeBufferSize, '\0');
    pHost->GetHomeDirectory(home.data(), kHomeBufferSize - 1);
    home.back() = '\0';
    CString strPath(home.data());
    if (!strPath.IsEmpty() && !EndsWithSeparator(strPath))
        strPath += "\\";
    strPath += "Settings\\";
    strPath += kObserverFileName;
    return MadeAbsolute(strPath);
}

CString FormatFilePath(const CString& strObserverFile) {
    const int nFolder =
        strObserverFile.GetLength() - static_cast<int>(sizeof kObserverFileName - 1);
    CString strPath = strObserverFile.Left(nFolder);
    strPath += kFormatFileName;
    return strPath;
}
