/*
 * Takes a 32-bit PE image apart from its bytes in memory. Headers finds the NT headers, and the
 * section, import and relocation readers start from them. The directories hold RVAs, so AtRva
 * turns these into places in the file through the section table. The pointers it gives, like the
 * reference from Headers, point into m_bytes and last no longer than the object.
 */
#include "PeFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadFileBytes(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const IMAGE_NT_HEADERS32& CPeFile::Headers() const {
    const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(m_bytes.data());
    return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(m_bytes.data() + dos.e_lfanew);
}

// A name longer than eight bytes is "/offset" into the string table after the symbols.
std::vector<SSection> CPeFile::Sections() const {
    const IMAGE_NT_HEADERS32& nt = Headers();
    const auto* pSection = IMAGE_FIRST_SECTION(&nt);
    // The string table follows the symbol records directly: a symbol table at 0x400 with 10
    // records of 18 bytes puts it at 0x4B4.
    const char* pStrings = m_bytes.data() + nt.FileHeader.PointerToSymbolTable +
                           nt.FileHeader.NumberOfSymbols * IMAGE_SIZEOF_SYMBOL;
    std::vector<SSection> sections;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++pSection) {
        // A name of exactly eight bytes has no terminating null, so the length is capped.
        std::string strName(reinterpret_cast<const char*>(pSection->Name),
                            strnlen(reinterpret_cast<const char*>(pSection->Name), 8));
        if (strName[0] == '/')
            strName = pStrings + std::stoul(strName.substr(1));
        sections.push_back({strName, pSection->VirtualAddress, pSection->Misc.VirtualSize,
                            pSection->Characteristics,
                            m_bytes.substr(pSection->PointerToRawData, pSection->SizeOfRawData)});
    }
    return sections;
}

bool CPeFile::HasSection(const std::string& strName) const {
    for (const SSection& section : Sections())
        if (section.strName == strName)
            return true;
    return false;
}

// The section's size on disk, not its virtual size, bounds the match, as a zero-filled tail has no
// bytes in the file. With a section at RVA 0x1000 and raw data at 0x400, RVA 0x1010 gives file
// offset 0x410.
const char* CPeFile::AtRva(DWORD nRva) const {
    const IMAGE_NT_HEADERS32& nt = Headers();
    const auto* pSection = IMAGE_FIRST_SECTION(&nt);
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++pSection)
        if (nRva >= pSection->VirtualAddress &&
            nRva - pSection->VirtualAddress < pSection->SizeOfRawData)
            return m_bytes.data() + pSection->PointerToRawData + (nRva - pSection->VirtualAddress);
    throw std::out_of_range("no section holds RVA " + std::to_string(nRva));
}

std::vector<std::string> CPeFile::ImportedFunctions(const std::string& strModule) const {
    const IMAGE_DATA_DIRECTORY& dir =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    for (auto* pImport =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(AtRva(dir.VirtualAddress));
         pImport->Name != 0; ++pImport) {
        if (_stricmp(AtRva(pImport->Name), strModule.c_str()) != 0)
            continue;
        // OriginalFirstThunk leads to the lookup table of names. Imports by ordinal are passed
        // over, since they carry no name.
        for (auto* pThunk =
                 reinterpret_cast<const IMAGE_THUNK_DATA32*>(AtRva(pImport->OriginalFirstThunk));
             pThunk->u1.AddressOfData != 0; ++pThunk)
            if (!IMAGE_SNAP_BY_ORDINAL32(pThunk->u1.Ordinal))
                names.emplace_back(
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(AtRva(pThunk->u1.AddressOfData))
                        ->Name);
    }
    return names;
}

// Blocks of a page's RVA and size, then 16-bit entries: a type in the top four bits, an
// offset into the page below. Padding entries have type IMAGE_REL_BASED_ABSOLUTE.
std::vector<DWORD> CPeFile::RelocatedRvas() const {
    const IMAGE_DATA_DIRECTORY& dir =
        Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC];
    std::vector<DWORD> rvas;
    for (DWORD nOffset = 0; nOffset < dir.Size;) {
        const auto& block =
            *reinterpret_cast<const IMAGE_BASE_RELOCATION*>(AtRva(dir.VirtualAddress + nOffset));
        // The block size advances nOffset, so a size of zero would never end the loop, and one
        // below eight would wrap the unsigned subtraction below.
        if (block.SizeOfBlock < sizeof block)
            throw std::runtime_error("a relocation block shorter than its header");
        const auto* pEntries = reinterpret_cast<const WORD*>(&block + 1);
        // A block of 12 bytes holds two entries. On page 0x2000 the entry 0x3010 has type 3,
        // IMAGE_REL_BASED_HIGHLOW, and gives 0x2010.
        for (DWORD i = 0; i < (block.SizeOfBlock - sizeof block) / sizeof(WORD); ++i)
            if (pEntries[i] >> 12 == IMAGE_REL_BASED_HIGHLOW)
                rvas.push_back(block.VirtualAddress + (pEntries[i] & 0xFFF));
        nOffset += block.SizeOfBlock;
    }
    return rvas;
}
