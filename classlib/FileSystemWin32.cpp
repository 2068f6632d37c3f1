// The file system's calls on Windows: wide paths without a length limit, and each call
// open to a test build's injected failure.
#include "FileCallFault.h"
#include "FileSystem.h"
#include "HexText.h"
#include "Win32Handles.h"

#include <windows.h>

#include <cwchar>

namespace platform::fs {

namespace {

// Lets others read, write, rename and delete the file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when a test build fails this call; the thread's last error then says why.
bool Faulted(Call eCall, std::size_t& nBytes) {
    // The callers test this before the system call and skip that call on a fault. As the last
    // error is set, their usual error handling then runs unchanged.
    const unsigned long dwError = InjectedFault(eCall, nBytes);
    if (dwError == 0)
        return false;
    ::SetLastError(dwError);
    return true;
}

bool Faulted(Call eCall) {
    std::size_t nBytes = 0;
    return Faulted(eCall, nBytes);
}

// Access denied counts as Held here, together with the sharing and lock errors. Open picks out the
// cases where it means a folder or a refused creation before it asks this.
Failure FailureOf(DWORD dwError) {
    switch (dwError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Failure::Missing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Failure::Exists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
        return Failure::Held;
    default:
        return Failure::Other;
    }
}

HANDLE AsHandle(Handle hFile) {
    return reinterpret_cast<HANDLE>(hFile);
}

// Wide text for the file functions, its terminator included. Not std::wstring: its members
// come from libstdc++'s prebuilt copy of them, which would bring all of them into the module
// (about 35 KB) for these few uses.
using WideText = std::vector<wchar_t>;

WideText Widen(const char* psz) {
    // A length of -1 makes the count include the terminator: "ab" gives 3. Text that cannot be
    // converted becomes a lone terminator, so the result is never without one.
    const int cchWide = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (cchWide <= 0)
        return WideText(1, L'\0');
    WideText text(static_cast<size_t>(cchWide), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, text.data(), cchWide);
    return text;
}

// Relies on the terminator being there; an empty vector would wrap round to a huge length.
size_t LengthOf(const WideText& text) {
    return text.size() - 1;
}

bool StartsWith(const WideText& text, const wchar_t* pszStart) {
    const size_t cchStart = std::wcslen(pszStart);
    return LengthOf(text) >= cchStart && std::wmemcmp(text.data(), pszStart, cchStart) == 0;
}

// pszStart, then the text from character nFrom on.
WideText Joined(const wchar_t* pszStart, const WideText& text, size_t nFrom = 0) {
    // Takes pszStart without its terminator; the one at the end of text closes the result.
    WideText joined(pszStart, pszStart + std::wcslen(pszStart));
    joined.insert(joined.end(), text.begin() + static_cast<std::ptrdiff_t>(nFrom), text.end());
    return joined;
}

std::string Narrow(const wchar_t* psz) {
    const int cch = ::WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    if (cch <= 0)
        return std::string();
    std::string str(static_cast<size_t>(cch), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, psz, -1, &str[0], cch, nullptr, nullptr);
    // The conversion wrote its terminator into the string as a character of its own, which would
    // otherwise count in its size.
    str.pop_back();
    return str;
}

// The path in the form that has no length limit: made absolute, then given the prefix
// that tells the system to take it as it stands.
WideText LongPath(const char* pszPath) {
    const WideText wide = Widen(pszPath);
    // Empty text has no absolute form, and a path that already has the prefix must not get it
    // twice.
    if (LengthOf(wide) == 0 || StartsWith(wide, L"\\\\?\\"))
        return wide;
    // Asked with no buffer, the call returns the room needed with the terminator; the second call
    // returns the length without it. A second result not below the first means that the path no
    // longer fits, for instance because the current folder changed in between, and the path is
    // then used as given.
    const DWORD cchFull = ::GetFullPathNameW(wide.data(), 0, nullptr, nullptr);
    if (cchFull == 0)
        return wide;
    WideText full(cchFull, L'\0');
    const DWORD cchWritten = ::GetFullPathNameW(wide.data(), cchFull, full.data(), nullptr);
    if (cchWritten == 0 || cchWritten >= cchFull)
        return wide;
    full.resize(cchWritten + 1); // the terminator GetFullPathNameW wrote
    // A network path loses its two leading backslashes to the UNC form: \\server\share\x becomes
    // \\?\UNC\server\share\x, while C:\a becomes \\?\C:\a.
    if (StartsWith(full, L"\\\\"))
        return Joined(L"\\\\?\\UNC\\", full, 2);
    return Joined(L"\\\\?\\", full);
}

// Joins the two halves of a count of 100-nanosecond steps: high 1 and low 5 give 4294967301.
std::uint64_t TimeOf(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

Handle Open(const char* pszPath, Access eAccess, Failure& eFailure) {
    // These first values are the ones for Overwrite, whose case below changes nothing. OPEN_ALWAYS
    // makes a missing file but keeps the content of an existing one.
    DWORD dwAccess = GENERIC_WRITE;
    DWORD dwShare = kShareAll;
    DWORD dwDisposition = OPEN_ALWAYS;
    switch (eAccess) {
    case Access::Read:
        dwAccess = GENERIC_READ;
        dwDisposition = OPEN_EXISTING;
        break;
    case Access::CreateNew:
        // Not shared for deletion while it is written, so that no one takes it for a
        // leftover.
        dwShare = 0;
        dwDisposition = CREATE_NEW;
        break;
    case Access::Overwrite:
        break;
    }
    eFailure = Failure::None;
    const WideText strPath = LongPath(pszPath);
    HANDLE hFile = INVALID_HANDLE_VALUE;
    if (!Faulted(Call::Open))
        hFile = ::CreateFileW(strPath.data(), dwAccess, dwShare, nullptr, dwDisposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Read at once, since the attribute query below may replace the thread's last error. After
        // an injected fault it holds the error that Faulted set.
        const DWORD dwError = ::GetLastError();
        // A folder is opened only with backup semantics: without, access is denied.
        const DWORD dwAttributes = dwError == ERROR_ACCESS_DENIED
                                       ? ::GetFileAttributesW(strPath.data())
                                       : INVALID_FILE_ATTRIBUTES;
        // The order matters, as access denied has three meanings: a folder when the attributes say
        // so, else Denied when creating, else Held through FailureOf.
        eFailure =
            dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ? Failure::Folder
            : dwError == ERROR_ACCESS_DENIED && eAccess == Access::CreateNew ? Failure::Denied
                                                                             : FailureOf(dwError);
    }
    return reinterpret_cast<Handle>(hFile);
}

bool Read(Handle hFile, char* pBuffer, std::size_t nSize, std::size_t& nRead) {
    // Cleared before anything can fail, so that a false result comes with a count of 0.
    nRead = 0;
    if (Faulted(Call::Read, nSize))
        return false;
    DWORD dwRead = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB. A request for 3 GiB gets
    // no more than the first of them, and the caller reads on from there; 0 bytes with true is the
    // end of the file.
    const DWORD dwSize = static_cast<DWORD>(std::min<std::size_t>(nSize, 1u << 30));
    if (!::ReadFile(AsHandle(hFile), pBuffer, dwSize, &dwRead, nullptr))
        return false;
    nRead = dwRead;
    return true;
}

bool Write(Handle hFile, const char* pData, std::size_t nSize, std::size_t& nWritten) {
    nWritten = 0;
    if (Faulted(Call::Write, nSize))
        return false;
    DWORD dwWritten = 0;
    // The same limit holds for writing: a larger piece is written in part, and nWritten tells the
    // caller where to go on.
    const DWORD dwSize = static_cast<DWORD>(std::min<std::size_t>(nSize, 1u << 30));
    if (!::WriteFile(AsHandle(hFile), pData, dwSize, &dwWritten, nullptr))
        return false;
    nWritten = dwWritten;
    return true;
}

bool Flush(Handle hFile) {
    return !Faulted(Call::Flush) && ::FlushFileBuffers(AsHandle(hFile));
}

// The end is set at the current file position, so what was last written or read decides where the
// file is cut.
bool SetEnd(Handle hFile) {
    return !Faulted(Call::SetEnd) && ::SetEndOfFile(AsHandle(hFile));
}

bool Close(Handle hFile) {
    // The handle is closed before the fault is asked for, so that a test's failing Close does not
    // leave the file open.
    const bool bClosed = ::CloseHandle(AsHandle(hFile)) != 0;
    return !Faulted(Call::Close) && bClosed;
}

std::uint64_t Now() {
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    return TimeOf(now);
}

bool QueryState(Handle hFile, SFileState& state) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (Faulted(Call::Query) || !::GetFileInformationByHandle(AsHandle(hFile), &info))
        return false;
    state.nSize = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    state.nLastWrite = TimeOf(info.ftLastWriteTime);
    // Cleared because AppendHex adds to what is there. Volume serial number and file index make 24
    // digits, the same for every path that leads to this file.
    state.strIdentity.clear();
    AppendHex(state.strIdentity, info.dwVolumeSerialNumber, 8);
    AppendHex(state.strIdentity, info.nFileIndexHigh, 8);
    AppendHex(state.strIdentity, info.nFileIndexLow, 8);
    return true;
}

Failure Replace(const char* pszNewFile, const char* pszTarget) {
    const WideText strTarget = LongPath(pszTarget);
    // Windows refuses to replace a read-only file; Wine does not, so ask first.
    if (Faulted(Call::Query))
        return Failure::Other;
    const DWORD dwAttributes = ::GetFileAttributesW(strTarget.data());
    // A target that does not exist gives INVALID_FILE_ATTRIBUTES, which has all bits set and would
    // pass for read-only without the first test.
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return Failure::Other;
    // Write-through makes the call return only once the move is on the disk, so no flush of the
    // folder follows. Moving to another volume is not allowed for, and fails.
    if (!Faulted(Call::Replace) &&
        ::MoveFileExW(LongPath(pszNewFile).data(), strTarget.data(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failure::None;
    // Only Held is passed on as itself; a missing file, for one, becomes Other. An injected fault
    // comes this way too, with the error it set.
    return FailureOf(::GetLastError()) == Failure::Held ? Failure::Held : Failure::Other;
}

// False also covers every case that could not be examined: a fault, a missing file or one that
// cannot be opened.
bool IsLinked(const char* pszPath) {
    const WideText strPath = LongPath(pszPath);
    if (Faulted(Call::Query))
        return false;
    const DWORD dwAttributes = ::GetFileAttributesW(strPath.data());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // Symbolic links are reparse points, and so are other kinds, which count as linked as well.
    // This must come before the open below, which would follow a link to its target.
    if (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return true;
    // Asks only for the attributes and shares everything, so that a file others are using can
    // still be examined.
    CKernelHandle file(::CreateFileW(strPath.data(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    return file.IsValid() && ::GetFileInformationByHandle(file.Get(), &info) &&
           info.nNumberOfLinks > 1;
}

// Without the flag to replace, the move fails when the new name is taken.
bool Rename(const char* pszPath, const char* pszNewPath) {
    return !Faulted(Call::Rename) &&
           ::MoveFileExW(LongPath(pszPath).data(), LongPath(pszNewPath).data(),
                         MOVEFILE_WRITE_THROUGH);
}

bool Remove(const char* pszPath) {
    return !Faulted(Call::Remove) && ::DeleteFileW(LongPath(pszPath).data());
}

// Adds to files each plain file beside the path whose name is the path's own name, the infix and
// any rest, in any letter case. It is listed from the infix on: for log.txt and ".tmp",
// LOG.TXT.tmp7 gives ".tmp7".
bool ListBeside(const char* pszPath, const char* pszInfix, std::vector<SBesideFile>& files) {
    const WideText strPath = LongPath(pszPath);
    const WideText strInfix = Widen(pszInfix);
    const size_t nInfix = LengthOf(strInfix);
    size_t nNameStart = LengthOf(strPath);
    // Walks back to the character after the last backslash. In \\?\C:\d\log.txt that leaves the 7
    // characters of log.txt as the name.
    while (nNameStart > 0 && strPath[nNameStart - 1] != L'\\')
        --nNameStart;
    const size_t nName = LengthOf(strPath) - nNameStart;
    // Both terminators are left out, as one inside the pattern would end it before the star.
    WideText pattern(strPath.begin(), strPath.end() - 1);
    pattern.insert(pattern.end(), strInfix.begin(), strInfix.end() - 1);
    pattern.push_back(L'*');
    pattern.push_back(L'\0');
    WIN32_FIND_DATAW found = {};
    CFindHandle find(Faulted(Call::List) ? INVALID_HANDLE_VALUE
                                         : ::FindFirstFileW(pattern.data(), &found));
    if (!find.IsValid())
        return FailureOf(::GetLastError()) == Failure::Missing; // none there, or no folder
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    // The first entry is already in found, so it is examined before the next is asked for. The
    // length is tested first, so that the comparisons and the cut after nName stay within the
    // found name.
    do {
        // The system also matches short names; keep only long names that begin so.
        if (std::wcslen(found.cFileName) >= nName + nInfix &&
            _wcsnicmp(strPath.data() + nNameStart, found.cFileName, nName) == 0 &&
            _wcsnicmp(strInfix.data(), found.cFileName + nName, nInfix) == 0 &&
            !(found.dwFileAttributes & kNotPlain))
            files.push_back(
                {Narrow(found.cFileName + nName),
                 (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
    } while (!Faulted(Call::List) && ::FindNextFileW(find.Get(), &found));
    // The loop ends the same way after the last entry and after an error, real or injected; only
    // the last error tells whether the list is complete. Entries found before an error stay in
    // files.
    return ::GetLastError() == ERROR_NO_MORE_FILES;
}

unsigned long ProcessId() {
    return ::GetCurrentProcessId();
}

// Answers false only when the process is surely gone; whatever cannot be found out counts as
// running. nSince is a time on the scale of Now.
bool ProcessMayRun(unsigned long nProcessId, std::uint64_t nSince) {
    CKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nProcessId));
    // A process that may not be opened still exists, so access denied gives true.
    if (!process.IsValid())
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // that number names no process
    DWORD dwExit = 0;
    // A process can still be opened after its end while someone holds a handle to it, so its exit
    // code is asked too.
    if (::GetExitCodeProcess(process.Get(), &dwExit) && dwExit != STILL_ACTIVE)
        return false;
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    // A process created after nSince has merely been given the number again: created at 200 with
    // nSince 100 gives false, created at 50 gives true.
    return !::GetProcessTimes(process.Get(), &created, &exited, &kernel, &user) ||
           TimeOf(created) <= nSince;
}

} // namespace platform::fs
