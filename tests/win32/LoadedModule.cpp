/*
 * Loads a module by its full path in the test program's own folder; construction throws on
 * failure, so a finished object holds one load that its destructor releases.
 */
#include "LoadedModule.h"

#include <stdexcept>

std::string TestProgramFolder() {
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath(szPath);
    return strPath.substr(0, strPath.find_last_of('\\') + 1);
}

CLoadedModule::CLoadedModule(const char* pszFileName)
    : m_strPath(TestProgramFolder() + pszFileName), m_hModule(::LoadLibraryA(m_strPath.c_str())) {
    if (!m_hModule)
        throw std::runtime_error("cannot load " + m_strPath);
}

CLoadedModule::~CLoadedModule() {
    ::FreeLibrary(m_hModule);
}
