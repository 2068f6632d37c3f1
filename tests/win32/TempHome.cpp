#include "TempHome.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void RemoveTree(const std::string& strFolder) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((strFolder + "*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = strFolder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    ::RemoveDirectoryA(strFolder.c_str());
}

} // namespace

CTempHome::CTempHome(bool bWithSettings) {
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    static unsigned s_nSerial = 0;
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
    RemoveTree(m_strDirectory);
}

bool CTempHome::Exists(const std::string& strPath) const {
    return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string CTempHome::Read(const std::string& strPath) const {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CTempHome::Write(const std::string& strPath, const std::string& bytes) const {
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << bytes;
}
