// What the built module file itself must hold: one undecorated export, imports of system
// DLLs only, the version block and the DLL's manifest.
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// An HMODULE is the address where the image is mapped, so the headers are read from memory, not
// from the file. The 32-bit layout fits because the module is loaded into a 32-bit process.
const IMAGE_NT_HEADERS32* NtHeaders(HMODULE hModule) {
    const auto* pBase = reinterpret_cast<const BYTE*>(hModule);
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase);
    return reinterpret_cast<const IMAGE_NT_HEADERS32*>(pBase + pDos->e_lfanew);
}

// An RVA counts from the load address, so it needs no translation through the section table as an
// offset into the file would. The pointer is good only while the module stays loaded.
template <class T> const T* AtRva(HMODULE hModule, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(hModule) + rva);
}

// Lists names only: a function exported by ordinal alone has no entry here. The strings are
// copies, so they outlive the module.
std::vector<std::string> ExportedNames(HMODULE hModule) {
    const auto& dir =
        NtHeaders(hModule)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const auto* pExports = AtRva<IMAGE_EXPORT_DIRECTORY>(hModule, dir.VirtualAddress);
    const auto* pNames = AtRva<DWORD>(hModule, pExports->AddressOfNames);
    std::vector<std::string> names;
    for (DWORD i = 0; i < pExports->NumberOfNames; ++i)
        names.emplace_back(AtRva<char>(hModule, pNames[i]));
    return names;
}

std::vector<std::string> ImportedModules(HMODULE hModule) {
    const auto& dir =
        NtHeaders(hModule)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    // The import table carries no count; a descriptor whose Name is 0 ends it.
    for (const auto* pImport = AtRva<IMAGE_IMPORT_DESCRIPTOR>(hModule, dir.VirtualAddress);
         pImport->Name != 0; ++pImport)
        names.emplace_back(AtRva<char>(hModule, pImport->Name));
    return names;
}

// The lambda takes an unsigned char because tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Each test gets its own load of the module, released when the test ends. If the load fails, the
// member's constructor throws and the test fails before its body runs.
class ModuleBinary : public testing::Test {
protected:
    CLoadedModule m_module{"Tarvimo.dll"};
};

TEST_F(ModuleBinary, ExportsExactlyTheUndecoratedEntry) {
    const auto* pExports = AtRva<IMAGE_EXPORT_DIRECTORY>(
        m_module.Handle(), NtHeaders(m_module.Handle())
                               ->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT]
                               .VirtualAddress);
    // This count includes exports by ordinal alone, which the list of names below would not show.
    EXPECT_EQ(pExports->NumberOfFunctions, 1u);
    EXPECT_EQ(ExportedNames(m_module.Handle()), std::vector<std::string>{"DllGetPluginObject2017"});
    // The stdcall decorations of the entry: two int arguments of 4 bytes each give the suffix @8.
    // Neither form may resolve, with or without the leading underscore.
    EXPECT_EQ(::GetProcAddress(m_module.Handle(), "DllGetPluginObject2017@8"), nullptr);
    EXPECT_EQ(::GetProcAddress(m_module.Handle(), "_DllGetPluginObject2017@8"), nullptr);
}

TEST_F(ModuleBinary, ImportsOnlySystemModules) {
    char szSystem[MAX_PATH] = {};
    ::GetSystemDirectoryA(szSystem, MAX_PATH);
    const std::vector<std::string> imports = ImportedModules(m_module.Handle());
    ASSERT_FALSE(imports.empty());
    for (const std::string& name : imports) {
        const std::string lower = Lower(name);
        // With a start position of 0, rfind matches only at the beginning: "libgcc.dll" gives 0
        // and fails, while a name with "lib" further on gives npos and passes.
        EXPECT_NE(lower.rfind("lib", 0), 0u) << name << ": a compiler runtime DLL";
        const std::string strSystemCopy = std::string(szSystem) + "\\" + name;
        EXPECT_NE(::GetFileAttributesA(strSystemCopy.c_str()), INVALID_FILE_ATTRIBUTES)
            << name << " is not in the system folder";
    }
    // The comparison is case-sensitive and uses the name as the import table spells it, not the
    // lowered copy.
    EXPECT_NE(std::find(imports.begin(), imports.end(), "KERNEL32.dll"), imports.end());
}

TEST_F(ModuleBinary, VersionBlockNamesTheReleaseInChinesePrc) {
    DWORD dwHandle = 0;
    const DWORD nSize = ::GetFileVersionInfoSizeA(m_module.Path().c_str(), &dwHandle);
    ASSERT_GT(nSize, 0u);
    std::vector<BYTE> block(nSize);
    ASSERT_TRUE(::GetFileVersionInfoA(m_module.Path().c_str(), 0, nSize, block.data()));

    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT nLength = 0;
    // The query returns a pointer into block rather than a copy, so block must outlive every value
    // read from it.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&pFixed), &nLength));
    EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two parts of the version, the first in the high word: 22 and 313 here, 1000
    // and 31773 in the LS half, together 22.313.1000.31773.
    EXPECT_EQ(pFixed->dwFileVersionMS, (22u << 16) | 313u);
    EXPECT_EQ(pFixed->dwFileVersionLS, (1000u << 16) | 31773u);
    EXPECT_EQ(pFixed->dwProductVersionMS, (22u << 16) | 313u);
    EXPECT_EQ(pFixed->dwProductVersionLS, (1000u << 16) | 31773u);
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    WORD* pTranslation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&pTranslation), &nLength));
    // Four bytes are exactly one pair of WORDs, language then code page, so the block declares a
    // single translation.
    ASSERT_EQ(nLength, 4u);
    EXPECT_EQ(pTranslation[0], 0x0804);
    EXPECT_EQ(pTranslation[1], 936);

    char* pszVersion = nullptr;
    // The key joins the translation's two values in hexadecimal: language 0804, then 03a8, which
    // is 936.
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\StringFileInfo\\080403a8\\FileVersion",
                                 reinterpret_cast<void**>(&pszVersion), &nLength));
    EXPECT_STREQ(pszVersion, "22.313.1000.31773");

    // The translation above is data inside the block; this checks the language under which the
    // resource itself is filed. Type 16 is RT_VERSION.
    EXPECT_NE(::FindResourceExA(m_module.Handle(), MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1),
                                MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
              nullptr);
}

// What a user sees in the file's properties: every text of the project's own, and each
// one a text that code page 936 holds, so that it reads the same through the ANSI calls.
TEST_F(ModuleBinary, VersionBlockTextsAreTheProjectsOwnInCodePage936) {
    const std::wstring strPath(m_module.Path().begin(), m_module.Path().end());
    const DWORD nSize = ::GetFileVersionInfoSizeW(strPath.c_str(), nullptr);
    ASSERT_GT(nSize, 0u);
    std::vector<BYTE> block(nSize);
    ASSERT_TRUE(::GetFileVersionInfoW(strPath.c_str(), 0, nSize, block.data()));

    const struct {
        const wchar_t* pszKey;
        const wchar_t* pszText;
    } cases[] = {
        {L"CompanyName", L"Tarvimo 项目"},
        {L"FileDescription", L"Tarvimo 指标数值角页"},
        {L"FileVersion", L"22.313.1000.31773"},
        {L"InternalName", L"Tarvimo"},
        {L"LegalCopyright", L"版权所有 (C) 2026 Tarvimo 项目"},
        {L"OriginalFilename", L"Tarvimo.dll"},
        {L"ProductName", L"Tarvimo"},
        {L"ProductVersion", L"22.313.1000.31773"},
    };
    for (const auto& c : cases) {
        const std::wstring strQuery = std::wstring(L"\\StringFileInfo\\080403a8\\") + c.pszKey;
        wchar_t* pszValue = nullptr;
        UINT nLength = 0;
        // A missing key must stop the test here, since pszValue would still be null for the
        // comparison and the conversion below.
        ASSERT_TRUE(::VerQueryValueW(block.data(), strQuery.c_str(),
                                     reinterpret_cast<void**>(&pszValue), &nLength))
            << c.pszKey;
        EXPECT_STREQ(pszValue, c.pszText);
        BOOL bDefaultUsed = FALSE;
        // With no output buffer the call only measures and reports whether a default character was
        // needed. WC_NO_BEST_FIT_CHARS matters: without it a character absent from the code page
        // could be swapped for a similar one and bDefaultUsed would stay FALSE. The length -1
        // takes in the terminator, so success gives more than 0 even for an empty text.
        EXPECT_GT(::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, pszValue, -1, nullptr, 0,
                                        nullptr, &bDefaultUsed),
                  0);
        EXPECT_FALSE(bDefaultUsed) << c.pszText << " does not fit code page 936";
    }
}

TEST_F(ModuleBinary, ManifestAsksForTheInvokersLevelAndDeclaresDpiAwareness) {
    // Type 24 is RT_MANIFEST. Id 2 is the one for a DLL; id 1 is the one for a program that
    // creates a process.
    HRSRC hResource = ::FindResourceA(m_module.Handle(), MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24));
    ASSERT_NE(hResource, nullptr) << "no manifest with the id of a DLL's own";
    const auto* pData =
        static_cast<const char*>(::LockResource(::LoadResource(m_module.Handle(), hResource)));
    // The resource's size bounds the string, because manifest data need not end in a null
    // character.
    const std::string manifest(pData, ::SizeofResource(m_module.Handle(), hResource));
    // Both searches compare raw text, not parsed XML: another order of attributes, other quotes or
    // extra spaces would fail here even if the meaning were the same.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
              std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">true</dpiAware>"),
              std::string::npos);
}

} // namespace
