#include "HomeDirectory.h"

#include "ProgramFolder.h"
#include "classlib/Win32Handles.h"

#include <windows.h>

#include <cstdio>

namespace devhost {

namespace {

std::string FreshTemporaryFolder() {
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(sizeof szTemp, szTemp);
    // The process id keeps two runs apart; the counter, two attempts of one run.
    for (unsigned nTry = 0;; ++nTry) {
        const std::string strFolder = std::string(szTemp) + "tarvimo-devhost-" +
                                      std::to_string(::GetCurrentProcessId()) + "-" +
                                      std::to_string(nTry);
        if (::CreateDirectoryA(strFolder.c_str(), nullptr))
            return strFolder + "\\";
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return strFolder + "\\"; // Prepare then says what failed
    }
}

bool IsFile(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a program could open the file to write it now; nothing is written.
bool IsWritable(const std::string& strPath) {
    const DWORD dwAttributes = ::GetFileAttributesA(strPath.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const CKernelHandle file(::CreateFileA(strPath.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    return file.IsValid();
}

// Whether the two paths name one file, however each is spelt: the same volume and file index.
bool IsSameFile(const std::string& strPath, const std::string& strOther) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const std::string* paths[2] = {&strPath, &strOther};
    for (int i = 0; i < 2; ++i) {
        const CKernelHandle file(::CreateFileA(
            paths[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, 0, nullptr));
        if (!file.IsValid() || !::GetFileInformationByHandle(file.Get(), &info[i]))
            return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

std::string CurrentFolder() {
    char szFolder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof szFolder, szFolder);
    return szFolder;
}

// strPath, or with "-2", "-3", ... after it, whichever names nothing yet.
std::string FreeName(const std::string& strPath) {
    std::string strName = strPath;
    for (int n = 2; ::GetFileAttributesA(strName.c_str()) != INVALID_FILE_ATTRIBUTES; ++n)
        strName = strPath + "-" + std::to_string(n);
    return strName;
}

bool CopyList(const std::string& strSource, const std::string& strFile) {
    if (::CopyFileA(strSource.c_str(), strFile.c_str(), FALSE))
        return true;
    std::fprintf(stderr, "devhost: cannot copy %s to %s\n", strSource.c_str(), strFile.c_str());
    return false;
}

void RemoveTree(const std::string& strFolder) {
    WIN32_FIND_DATAA data;
    const CFindHandle find(::FindFirstFileA((strFolder + "*").c_str(), &data));
    if (find.IsValid()) {
        do {
            const std::string strName = data.cFileName;
            if (strName == "." || strName == "..")
                continue;
            const std::string strPath = strFolder + strName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(strPath + "\\");
            } else {
                ::SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(strPath.c_str());
            }
        } while (::FindNextFileA(find.Get(), &data));
    }
    ::RemoveDirectoryA(strFolder.c_str());
}

} // namespace

std::vector<std::string> MakeFolders(const std::string& strFolder) {
    std::vector<std::string> made;
    const auto make = [&](const std::string& strPath) {
        if (::CreateDirectoryA(strPath.c_str(), nullptr))
            made.push_back(strPath);
    };
    for (size_t nPos = strFolder.find_first_of("\\/"); nPos != std::string::npos;
         nPos = strFolder.find_first_of("\\/", nPos + 1))
        make(strFolder.substr(0, nPos));
    make(strFolder);
    return made;
}

CRunHome::CRunHome(const std::string& strNamed)
    : m_strDirectory(strNamed.empty() ? FreshTemporaryFolder() : strNamed),
      m_bTemporary(strNamed.empty()) {}

CRunHome::~CRunHome() {
    if (m_bTemporary)
        RemoveTree(m_strDirectory);
}

std::string CRunHome::WhyNoSettings() const {
    const std::string strHome = m_strDirectory.substr(0, m_strDirectory.size() - 1);
    if (IsFile(strHome))
        return m_strDirectory + " is a file, not a folder";
    if (!IsFolder(strHome))
        return m_strDirectory + " does not exist";
    return m_strDirectory + " has no Settings folder";
}

bool CRunHome::Prepare(const std::string& strObservers, bool bReplaceList) const {
    if (!strObservers.empty() && IsFolder(strObservers)) {
        std::fprintf(stderr, "devhost: %s is a folder, not an observer file\n",
                     strObservers.c_str());
        return false;
    }
    if (!strObservers.empty() && !IsFile(strObservers)) {
        std::fprintf(stderr,
                     "devhost: no such file: %s (paths are as Windows programs see them; "
                     "relative paths start at %s)\n",
                     strObservers.c_str(), CurrentFolder().c_str());
        return false;
    }
    const std::string strSettings = m_strDirectory + "Settings";
    const std::string strFile = ObserverFile();
    if (m_bTemporary) {
        const std::string strSample = SampleObservers();
        if (strObservers.empty() && !IsFile(strSample)) {
            std::fprintf(stderr,
                         "devhost: the sample observer file %s is missing (the defaults are found "
                         "from devhost.exe's folder, %s); give --observers FILE\n",
                         strSample.c_str(), ProgramFolder().c_str());
            return false;
        }
        MakeFolders(strSettings);
        return CopyList(strObservers.empty() ? strSample : strObservers, strFile);
    }
    if (!IsFolder(strSettings)) {
        if (!strObservers.empty()) {
            std::fprintf(stderr,
                         "devhost: cannot put %s in as the home's list (Settings\\observers.txt): "
                         "%s; nothing was touched\n",
                         strObservers.c_str(), WhyNoSettings().c_str());
            return false;
        }
        std::fprintf(stderr,
                     "devhost: %s: the page starts with an empty list and saves nothing, as the "
                     "application does; nothing is made there\n",
                     WhyNoSettings().c_str());
        return true;
    }
    if (strObservers.empty())
        return true;
    const bool bHasList = IsFile(strFile);
    if (!bReplaceList) {
        std::fprintf(stderr,
                     bHasList ? "devhost: --home %s holds its own list, which --observers would "
                                "replace: add --replace-list to replace it (the old file is kept "
                                "beside it)\n"
                              : "devhost: --home %s has no list yet: add --replace-list to make "
                                "--observers FILE its list\n",
                     m_strDirectory.c_str());
        return false;
    }
    if (bHasList && IsSameFile(strObservers, strFile)) {
        std::fprintf(stderr,
                     "devhost: --observers %s is the list of --home %s itself: nothing to "
                     "replace; nothing was touched (leave out --observers and --replace-list "
                     "to start from it)\n",
                     strObservers.c_str(), m_strDirectory.c_str());
        return false;
    }
    if (bHasList) {
        const std::string strKept = FreeName(strFile + ".before-devhost");
        if (!::CopyFileA(strFile.c_str(), strKept.c_str(), TRUE)) {
            std::fprintf(stderr, "devhost: cannot keep the old list as %s; nothing replaced\n",
                         strKept.c_str());
            return false;
        }
        std::fprintf(stderr, "devhost: the old list is kept as %s\n", strKept.c_str());
    }
    return CopyList(strObservers, strFile);
}

bool CRunHome::ReadList(std::string& bytes) const {
    bytes.clear();
    const CKernelHandle file(::CreateFileA(ObserverFile().c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    char buffer[64 * 1024];
    DWORD nRead = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
        bytes.append(buffer, nRead);
    return true;
}

void CRunHome::ReportList(bool bHadList, const std::string& before) const {
    const std::string strFile = ObserverFile();
    std::string after;
    const bool bHasList = ReadList(after);
    if (m_bTemporary && bHasList && bHadList && after == before)
        std::printf("the page had no change to save; its temporary home is removed now\n");
    else if (m_bTemporary)
        std::printf("the page saved its list in a temporary home, removed now "
                    "(--home DIR keeps it)\n");
    else if (bHasList && (!bHadList || after != before))
        std::printf("observer list saved to %s\n", strFile.c_str());
    else if (!bHasList)
        std::printf("no observer list was saved: %s\n", WhyNoSettings().c_str());
    else if (!IsWritable(strFile))
        std::printf("%s is as it was: the module cannot write it (read-only, or held by another "
                    "program), so a list changed in the editor was not saved and the list on "
                    "disk is the old one. To save an edit, clear the file's read-only flag "
                    "(attrib -r %s, or untick Read-only in its Properties) or close the program "
                    "that holds it, then edit the list again\n",
                    strFile.c_str(), strFile.c_str());
    else
        std::printf("%s is as it was: the page had no change to save\n", strFile.c_str());
}

} // namespace devhost
