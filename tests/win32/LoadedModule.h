// A module of the build folder, loaded as the host loads the plug-in.
#pragma once

#include <windows.h>

#include <string>

class CLoadedModule {
public:
    explicit CLoadedModule(const char* pszFileName);
    ~CLoadedModule();
    CLoadedModule(const CLoadedModule&) = delete;
    CLoadedModule& operator=(const CLoadedModule&) = delete;

    HMODULE Handle() const { return m_hModule; }
    const std::string& Path() const { return m_strPath; }
    template <class Fn> Fn Export(const char* pszName) const {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_hModule, pszName)));
    }

private:
    std::string m_strPath;
    HMODULE m_hModule;
};

// The folder of the running test program, ending in a backslash.
std::string TestProgramFolder();

using GetPluginObjectFn = void*(__stdcall*)(int nKind, int nInterfaceId);
