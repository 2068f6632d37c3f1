#include "HomeDirectory.h"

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

void MakeFolders(const std::string& strFolder) {
    for (size_t nPos = strFolder.find_first_of("\\/"); nPos != std::string::npos;
         nPos = strFolder.find_first_of("\\/", nPos + 1))
        ::CreateDirectoryA(strFolder.substr(0, nPos).c_str(), nullptr);
    ::CreateDirectoryA(strFolder.c_str(), nullptr);
}

CRunHome::CRunHome(const std::string& strNamed)
    : m_strDirectory(strNamed.empty() ? FreshTemporaryFolder() : strNamed),
      m_bTemporary(strNamed.empty()) {}

CRunHome::~CRunHome() {
    if (m_bTemporary)
        RemoveTree(m_strDirectory);
}

bool CRunHome::Prepare(const std::string& strObservers, const std::string& strSample) const {
    MakeFolders(m_strDirectory + "Settings");
    const std::string strFile = ObserverFile();
    const bool bHasFile = ::GetFileAttributesA(strFile.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::string& strSource = !strObservers.empty() ? strObservers : strSample;
    if (strObservers.empty() && bHasFile)
        return true;
    if (!::CopyFileA(strSource.c_str(), strFile.c_str(), FALSE)) {
        std::fprintf(stderr, "devhost: cannot copy %s to %s\n", strSource.c_str(), strFile.c_str());
        return false;
    }
    return true;
}

} // namespace devhost
