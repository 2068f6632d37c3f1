// The shipped programs as files on disk: stripped of their symbol table and debug sections,
// linked without a time stamp, and naming their debug information beside them by file name
// and checksum.
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFileBytes(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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

struct SSection {
    std::string strName;
    std::string data;
};

class CPeFile {
public:
    explicit CPeFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    const IMAGE_NT_HEADERS32& Headers() const {
        const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(m_bytes.data());
        return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(m_bytes.data() + dos.e_lfanew);
    }

    // A name longer than eight bytes is "/offset" into the string table after the symbols.
    std::vector<SSection> Sections() const {
        const IMAGE_NT_HEADERS32& nt = Headers();
        const auto* pSection = IMAGE_FIRST_SECTION(&nt);
        const char* pStrings = m_bytes.data() + nt.FileHeader.PointerToSymbolTable +
                               nt.FileHeader.NumberOfSymbols * IMAGE_SIZEOF_SYMBOL;
        std::vector<SSection> sections;
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++pSection) {
            std::string strName(reinterpret_cast<const char*>(pSection->Name),
                                strnlen(reinterpret_cast<const char*>(pSection->Name), 8));
            if (strName[0] == '/')
                strName = pStrings + std::stoul(strName.substr(1));
            sections.push_back(
                {strName, m_bytes.substr(pSection->PointerToRawData, pSection->SizeOfRawData)});
        }
        return sections;
    }

    bool HasSection(const std::string& strName) const {
        for (const SSection& section : Sections())
            if (section.strName == strName)
                return true;
        return false;
    }

private:
    std::string m_bytes;
};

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

} // namespace
