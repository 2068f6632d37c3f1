// A program file as it lies on disk, taken apart by its own headers rather than by the
// loader, so that what a test reads is what ships.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::string ReadFileBytes(const std::string& strPath);

struct SSection {
    std::string strName;
    DWORD nRva;
    DWORD nVirtualSize;
    DWORD nCharacteristics;
    std::string data;
};

class CPeFile {
public:
    explicit CPeFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    const IMAGE_NT_HEADERS32& Headers() const;
    std::vector<SSection> Sections() const;
    bool HasSection(const std::string& strName) const;
    // The names of the functions imported from the DLL strModule (any letter case).
    std::vector<std::string> ImportedFunctions(const std::string& strModule) const;
    // The addresses the base relocations fix up, as offsets from the image's base.
    std::vector<DWORD> RelocatedRvas() const;

private:
    const char* AtRva(DWORD nRva) const;

    std::string m_bytes;
};
