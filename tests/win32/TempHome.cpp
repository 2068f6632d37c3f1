/*
 * Makes a folder of its own under the system's temporary folder, gives tests access to the files
 * in it, and deletes the whole tree when the object is destroyed. The constructor settles the
 * folder's path, which the destructor hands to RemoveTree; the other methods change no member and
 * take full paths from the caller. Reading or listing something missing gives an empty result,
 * while a failed write or identity query throws.
 */
#include "TempHome.h"

#include "classlib/Win32Handles.h"
#include "tests/support/WholeCopyName.h"

#include <windows.h>

#include <stdexcept>

namespace {

// The path as the system takes it whatever its length: wide, with the long-path prefix.
// Every path a test gives here is absolute, below the temporary folder.
std::wstring LongPath(const std::string& strPath) {
    // A length of -1 makes the count include the ending NUL: "C:\a" gives 5, and dropping the last
    // character below leaves 4. The prefix turns off the system's path normalization, so forward
    // slashes or ".." would not be resolved.
    const int cch = ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, nullptr, 0);
    std::wstring strWide(static_cast<size_t>(cch), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, strPath.c_str(), -1, &strWide[0], cch);
    strWide.pop_back();
    return L"\\\\?\\" + strWide;
}

// The folder must end in a backslash, since names are appended directly. Contents go first because
// only an empty folder can be removed, and attributes are reset because a read-only file refuses
// deletion. Failures are passed over, so something still held open stays behind.
void RemoveTree(const std::wstring& strFolder) {
    WIN32_FIND_DATAW data;
    HANDLE hFind = ::FindFirstFileW((strFolder + L"*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = strFolder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + L"\\");
            } else {
                ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(hFind, &data));
        ::FindClose(hFind);
    }
    ::RemoveDirectoryW(strFolder.c_str());
}

} // namespace

CTempHome::CTempHome(bool bWithSettings) {
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    static unsigned s_nSerial = 0;
    // A name already taken, such as one left by an earlier process with the same id, moves on to
    // the next serial number. Any other error would recur for each number, so it throws instead of
    // looping.
    for (;;) {
        m_strDirectory = std::string(szTemp) + "tarvimo-home-" +
                         std::to_string(::GetCurrentProcessId()) + "-" +
                         std::to_string(++s_nSerial) + "\\";
        if (::CreateDirectoryA(m_strDirectory.c_str(), nullptr))
            break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make a home directory in " + std::string(szTemp));
    }
    if (bWithSettings)
        ::CreateDirectoryA((m_strDirectory + "Settings").c_str(), nullptr);
}

CTempHome::~CTempHome() {
    RemoveTree(LongPath(m_strDirectory));
}

bool CTempHome::Exists(const std::string& strPath) const {
    return ::GetFileAttributesW(LongPath(strPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CTempHome::MakeFolder(const std::string& strPath) const {
    return ::CreateDirectoryW(LongPath(strPath).c_str(), nullptr) != 0;
}

std::set<std::string> CTempHome::Names(const std::string& strFolder) const {
    std::set<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE hFind = ::FindFirstFileA((strFolder + "*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.insert(name);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// Sharing everything lets a file be read while another handle has it open for writing or deletion.
// A successful read of zero bytes marks the end.
std::string CTempHome::Read(const std::string& strPath) const {
    CKernelHandle file(::CreateFileW(LongPath(strPath).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char buffer[64 * 1024];
    DWORD nRead = 0;
    while (file.IsValid() && ::ReadFile(file.Get(), buffer, sizeof buffer, &nRead, nullptr) &&
           nRead > 0)
        bytes.append(buffer, nRead);
    return bytes;
}

// Replaces any existing content. Sharing nothing, it throws while another handle to the file is
// open for reading or writing.
void CTempHome::Write(const std::string& strPath, const std::string& bytes) const {
    CKernelHandle file(::CreateFileW(LongPath(strPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        throw std::runtime_error("cannot write " + strPath);
    DWORD nWritten = 0;
    if (!bytes.empty() && (!::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                        &nWritten, nullptr) ||
                           nWritten != bytes.size()))
        throw std::runtime_error("cannot write " + strPath);
}

// Asking for no access rights lets the query succeed even where another holder shares nothing. The
// identity survives writing in place but changes when another file is renamed over this one.
std::string CTempHome::Identity(const std::string& strPath) const {
    CKernelHandle file(::CreateFileW(LongPath(strPath).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!file.IsValid() || !::GetFileInformationByHandle(file.Get(), &info))
        throw std::runtime_error("cannot ask for the identity of " + strPath);
    return whole_copy::Hex(info.dwVolumeSerialNumber, 8) + whole_copy::Hex(info.nFileIndexHigh, 8) +
           whole_copy::Hex(info.nFileIndexLow, 8);
}
