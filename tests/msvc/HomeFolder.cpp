/*
 * Makes the temporary home tree, writes and reads the observer file in it with Win32 calls, and
 * takes the tree down again.
 */
#include "HomeFolder.h"

#include "Handles.h"

CHomeFolder::CHomeFolder() {
    char szTemp[260] = {};
    GetTempPathA(sizeof szTemp, szTemp);
    m_directory.Append(szTemp)
        .Append("tarvimo-msvc-host-")
        .AppendUnsigned(GetCurrentProcessId())
        .Append("\\");
    CreateDirectoryA(m_directory.Get(), nullptr);
    // The parent must exist first: CreateDirectory makes only the last folder of a path.
    CreateDirectoryA(Settings().Get(), nullptr);
}

CHomeFolder::~CHomeFolder() {
    // Inside out, because RemoveDirectory fails on a folder that is not empty.
    DeleteFileA(ObserverFile().Get());
    RemoveDirectoryA(Settings().Get());
    RemoveDirectoryA(m_directory.Get());
}

void CHomeFolder::WriteObserverFile(const CText& bytes) const {
    CFile file(CreateFileA(ObserverFile().Get(), win32::kGenericWrite, 0, nullptr,
                           win32::kCreateAlways, 0, nullptr));
    DWORD nWritten = 0;
    WriteFile(file.Get(), bytes.Get(), static_cast<DWORD>(bytes.Length()), &nWritten, nullptr);
}

CText CHomeFolder::ReadObserverFile() const {
    CFile file(CreateFileA(ObserverFile().Get(), win32::kGenericRead, 0, nullptr,
                           win32::kOpenExisting, 0, nullptr));
    char sz[CText::kCapacity];
    DWORD nRead = 0;
    CText bytes;
    // A missing file leaves the handle invalid and the text empty; at most kCapacity bytes are
    // read.
    if (file.Get() != CCloseFile::Invalid() && ReadFile(file.Get(), sz, sizeof sz, &nRead, nullptr))
        bytes.Append(sz, static_cast<int>(nRead));
    return bytes;
}
