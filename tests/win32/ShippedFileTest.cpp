// The shipped programs as files on disk: stripped of their symbol table and debug sections,
// linked without a time stamp, naming their debug information beside them by file name and
// checksum, and carrying Windows' own protections of a program file.
#include "CodeScan.h"
#include "LoadedModule.h"
#include "PeFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The CRC-32 of zlib (reflected, polynomial 0xEDB88320), the one a debug link carries.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

const SSection* SectionHolding(const std::vector<SSection>& sections, DWORD nRva) {
    for (const SSection& section : sections)
        if (nRva >= section.nRva &&
            nRva - section.nRva < std::max<size_t>(section.nVirtualSize, section.data.size()))
            return &section;
    return nullptr;
}

class ShippedFile : public testing::TestWithParam<const char*> {
protected:
    std::string Path() const { return TestProgramFolder() + GetParam(); }
};

TEST_P(ShippedFile, HasNoSymbolTableNoDebugSectionsAndNoTimeStamp) {
    const CPeFile file(ReadFileBytes(Path()));
    const IMAGE_NT_HEADERS32& nt = file.Headers();
    ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.FileHeader.NumberOfSymbols, 0u);
    EXPECT_EQ(nt.FileHeader.TimeDateStamp, 0u);
    // A debug directory would carry a time stamp and a path of its own.
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG].Size, 0u);
    for (const SSection& section : file.Sections())
        EXPECT_NE(section.strName.rfind(".debug", 0), 0u) << section.strName;
}

TEST_P(ShippedFile, LinksItsDebugInformationBesideItByNameAndChecksum) {
    const CPeFile file(ReadFileBytes(Path()));
    const std::string debugBytes = ReadFileBytes(Path() + ".debug");
    ASSERT_TRUE(CPeFile(debugBytes).HasSection(".debug_info"));

    // The link: the file name, NUL padded to four bytes, then the file's CRC-32.
    std::string expected = std::string(GetParam()) + ".debug";
    expected.resize((expected.size() + 4) & ~std::size_t{3}, '\0');
    const std::uint32_t crc = Crc32(debugBytes);
    expected.append(reinterpret_cast<const char*>(&crc), sizeof crc);
    for (const SSection& section : file.Sections())
        if (section.strName == ".gnu_debuglink") {
            EXPECT_EQ(section.data.substr(0, expected.size()), expected);
            return;
        }
    ADD_FAILURE() << "no debug link";
}

// What the loader is asked for: a base of its own choosing, no execution of data, and no
// structured exception handler in the file (it has none), so that none can be planted.
TEST_P(ShippedFile, AsksForAMovableBaseNoExecutableDataAndNoExceptionHandlers) {
    const WORD nFlags = CPeFile(ReadFileBytes(Path())).Headers().OptionalHeader.DllCharacteristics;
    const struct {
        WORD nFlag;
        const char* pszName;
    } flags[] = {
        {IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, "DYNAMIC_BASE"},
        {IMAGE_DLLCHARACTERISTICS_NX_COMPAT, "NX_COMPAT"},
        {IMAGE_DLLCHARACTERISTICS_NO_SEH, "NO_SEH"},
    };
    for (const auto& flag : flags)
        EXPECT_EQ(nFlags & flag.nFlag, flag.nFlag) << flag.pszName;
}

// The premise of NO_SEH: a handler the code registered would never be called.
TEST_P(ShippedFile, RegistersNoStructuredExceptionHandler) {
    for (DWORD nAddress : HandlerRegistrations(CPeFile(ReadFileBytes(Path()))))
        ADD_FAILURE() << "a handler registered at 0x" << std::hex << nAddress;
}

// The loader can move the base only where the relocations say what to fix.
TEST_P(ShippedFile, CarriesTheRelocationsToMoveItsBase) {
    const CPeFile file(ReadFileBytes(Path()));
    EXPECT_EQ(file.Headers().FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0);
    EXPECT_FALSE(file.RelocatedRvas().empty());
}

TEST_P(ShippedFile, HasNoSectionBothWritableAndExecutable) {
    const DWORD nBoth = IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_EXECUTE;
    for (const SSection& section : CPeFile(ReadFileBytes(Path())).Sections())
        EXPECT_NE(section.nCharacteristics & nBoth, nBoth) << section.strName << " is both";
}

// Functions with an array or a local whose address is taken check a guard word as they
// return. The word is writable data, seeded at load from the system's random numbers
// through advapi32, which the file takes nothing else from.
TEST_P(ShippedFile, ChecksAStackGuardSeededAtLoad) {
    const CPeFile file(ReadFileBytes(Path()));
    const std::vector<DWORD> guards = StackGuardChecks(file);
    ASSERT_FALSE(guards.empty()) << "no function checks a stack guard";
    EXPECT_EQ(static_cast<size_t>(std::count(guards.begin(), guards.end(), guards.front())),
              guards.size())
        << "checks against more than one word";
    const SSection* pSection =
        SectionHolding(file.Sections(), guards.front() - file.Headers().OptionalHeader.ImageBase);
    ASSERT_NE(pSection, nullptr) << "the guard lies outside the image";
    EXPECT_NE(pSection->nCharacteristics & IMAGE_SCN_MEM_WRITE, 0u) << pSection->strName;
    EXPECT_EQ(pSection->nCharacteristics & IMAGE_SCN_MEM_EXECUTE, 0u) << pSection->strName;

    std::vector<std::string> seed = file.ImportedFunctions("ADVAPI32.dll");
    std::sort(seed.begin(), seed.end());
    EXPECT_EQ(seed, (std::vector<std::string>{"CryptAcquireContextA", "CryptGenRandom",
                                              "CryptReleaseContext"}));
}

// A copy into a buffer of a size the compiler knows, with a length it does not, is checked
// against that size as it runs (_FORTIFY_SOURCE): in both files the join of a short string
// into its buffer on the stack (CString::AssignJoined), so at least that one is.
TEST_P(ShippedFile, ChecksCopiesIntoBuffersOfAKnownSize) {
    EXPECT_FALSE(CheckedCopyCalls(CPeFile(ReadFileBytes(Path()))).empty()) << "no copy is checked";
}

INSTANTIATE_TEST_SUITE_P(Package, ShippedFile, testing::Values("Tarvimo.dll", "tarvimo-check.exe"));

TEST(ShippedModule, ExportTableCarriesNoTimeStamp) {
    const CLoadedModule module("Tarvimo.dll");
    const auto* pBase = reinterpret_cast<const BYTE*>(module.Handle());
    const auto& nt = *reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        pBase + reinterpret_cast<const IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
    const auto& exports = *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        pBase + nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
    EXPECT_EQ(exports.TimeDateStamp, 0u);
}

// The guard word of the loaded module differs from one load to the next: neither the zero
// it starts as nor the fixed word the runtime falls back to without random numbers.
TEST(ShippedModule, SeedsItsStackGuardAfreshAtEachLoad) {
    const CPeFile file(ReadFileBytes(TestProgramFolder() + "Tarvimo.dll"));
    const std::vector<DWORD> guards = StackGuardChecks(file);
    ASSERT_FALSE(guards.empty());
    const DWORD nRva = guards.front() - file.Headers().OptionalHeader.ImageBase;
    DWORD words[2] = {};
    for (DWORD& word : words) {
        ASSERT_EQ(::GetModuleHandleA("Tarvimo.dll"), nullptr) << "not unloaded in between";
        const CLoadedModule module("Tarvimo.dll");
        std::memcpy(&word, reinterpret_cast<const BYTE*>(module.Handle()) + nRva, sizeof word);
    }
    EXPECT_NE(words[0], 0u);
    EXPECT_NE(words[0], words[1]);
}

} // namespace
